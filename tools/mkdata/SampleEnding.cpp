#include "SampleMissionKit.h"

namespace mkdata {

using namespace datakit;

// The last mission: a short yard to the gate that ends the campaign.
SampleMission Ending(int index)
{
    SampleMission m;
    m.fog = 0xC0A080;
    m.ambientSound = 13;
    m.blocks = {
        Ground(0, 3000, 0),
        LowWall(1200, 1260, 100, TEX_WOOD),
        PlainSolid(2900, 0, 0, 3000, COURSE_WIDTH, 400, TEX_STONE), // the gate's wall: the fall is beyond it
        StartWall(0, 0),
    };
    // A breach in the left parapet past the low wall opens on the deep fall
    // round the yard: the mission's one hazard. The camera looks over the near
    // parapet.
    for (const std::vector<SampleBlock>& rails :
         {SeenOverRail(0, 3000, 0), Rail(0, GATE_BREACH_FROM, 0, true),
          Rail(GATE_BREACH_TO, 3000, 0, true)})
        m.blocks.insert(m.blocks.end(), rails.begin(), rails.end());
    const int s = SampleStringId(index, 0);
    m.title = {"The gate home", "Das Tor nach Hause", "La porte du retour", "Il cancello di casa",
               "La puerta a casa"};
    m.texts = {
        {"Reach the gate at the end of the yard.", "Erreiche das Tor am Ende des Hofs.",
         "Atteignez la porte au bout de la cour.", "Raggiungi il cancello in fondo al cortile.",
         "Llega a la puerta al final del patio."},
        {"The way home is open. Thank you for playing.", "Der Weg nach Hause ist frei. Danke fürs Spielen.",
         "Le chemin du retour est ouvert. Merci d'avoir joué.", "La via di casa è aperta. Grazie per aver giocato.",
         "El camino a casa está abierto. Gracias por jugar."},
    };
    enum { WP_START, WP_BRIEF, WP_GATE, WP_END };
    enum { SCRIPT_GATE = 1, SCRIPT_END };
    std::vector<MissionScript> scripts = OnceEachScripts(SCRIPT_END);
    scripts[0].Message((int16_t)s, true, SAMPLE_FACE, MESSAGE_TIME)
        .AddObjective(WP_GATE, -1, 0, 0, OBJECTIVE_COLOUR, OBJECTIVE_ICON, 1);
    // The last message is read before the campaign ends (level 255) and the
    // screen fades.
    scripts[SCRIPT_GATE]
        .RemoveObjective(-1, 1)
        .Message((int16_t)(s + 1), true, SAMPLE_FACE, MESSAGE_TIME)
        .EnableWaypoint(WP_END);
    scripts.push_back(MissionScript().DisableWaypoint(WP_END).EndMission(255, 1));
    std::vector<ResWaypoint> course = {HeroStart(300, COURSE_WIDTH / 2, 0), Trigger(800, 0, 0, TRIG_START),
                                       Trigger(2600, 0, SCRIPT_GATE)};
    course[WP_GATE].links = {WP_END};
    Chain(m.resource, course, {TimedTrigger(2600, 0, SCRIPT_END, MESSAGE_TIME)}, scripts);
    return m;
}

} // namespace mkdata
