#include "SampleMissionKit.h"

namespace mkdata {

using namespace datakit;

// The movement course: start area, gap over a deep pit, low and high wall with a pendulum between them,
// wall-run wall, a lift up to the ledge, hurting drop, checkpoint, exit; orbs and a
// supply box on the way. Ground top heights: 0 up to the ledge, -600 after the drop.
// The start area reaches back 23 m before the gap, so that the gap's warning comes
// after the first orb's prompt and still gives a running hero over 2.5 s to read
// it and jump.
enum { START_AREA_X = -900 };
SampleMission MovementCourse(int index)
{
    SampleMission m;
    m.blocks = {
        Ground(START_AREA_X, 1400, 0),
        Ground(1650, 4200, 0),                               // beyond a 2.5 m gap
        Ground(1400, 1650, PIT_FLOOR),                       // the gap's deadly floor
        LowWall(2000, 2060, 100, TEX_WOOD),                  // low wall to vault
        Solid(2600, 0, 0, 2660, COURSE_WIDTH, 220, TEX_STONE), // higher wall to climb
        WallRunWall(3000, 4000, 400, TEX_PLASTER),           // wall to run along
        Solid(4200, 0, 0, 5000, COURSE_WIDTH, 240, TEX_STONE), // ledge before the drop
        Ground(5000, 7000, -600),
        PlainSolid(6900, 0, -600, 7000, COURSE_WIDTH, -300, TEX_PLASTER), // the exit's back wall, the fall beyond
        Solid(3850, 100, -20, 4150, 400, 0, TEX_WOOD), // the lift, flush with the ground
    };
    const int16_t liftInstance = (int16_t)(m.blocks.size() - 1);
    // Parapets keep the hero on the course everywhere but at the gap and the drop,
    // which are its hazards; the wall-run wall stands in for one on its stretch.
    // The camera looks over the near ones.
    for (const std::vector<SampleBlock>& rails :
         {SeenOverRails(START_AREA_X, 1400, 0), SeenOverRails(4200, 5000, 240), SeenOverRails(5000, 7000, -600),
          SeenOverRail(1650, 4200, 0), Rail(1650, 3000, 0, true), Rail(4000, 4200, 0, true)})
        m.blocks.insert(m.blocks.end(), rails.begin(), rails.end());
    m.blocks.push_back(StartWall(START_AREA_X, 0));
    // The pit's ends, from its floor up under the course's edges, and the drop's
    // face, from the ground at its foot up under the ledge: a hero in the pit or
    // at the drop's foot meets a wall there, never the open space under the course.
    // Plain sides, neither climbed nor hung from.
    for (SampleBlock wall : {Solid(1400 - RAIL_THICKNESS, 0, PIT_FLOOR - SLAB_DEPTH, 1400, COURSE_WIDTH, -SLAB_DEPTH,
                                   TEX_STONE),
                             Solid(1650, 0, PIT_FLOOR - SLAB_DEPTH, 1650 + RAIL_THICKNESS, COURSE_WIDTH, -SLAB_DEPTH,
                                   TEX_STONE),
                             Solid(5000 - RAIL_THICKNESS, 0, -600 - SLAB_DEPTH, 5000, COURSE_WIDTH, 0, TEX_STONE)}) {
        wall.codes = {0, 0, 0, 0, 0, 0};
        m.blocks.push_back(wall);
    }
    const int s = SampleStringId(index, 0);
    m.title = {"The training yard", "Der Übungshof", "La cour d'entraînement", "Il cortile d'addestramento",
               "El patio de entrenamiento"};
    m.texts = {
        {"Welcome. Walk ahead with the stick.", "Willkommen. Geh mit dem Stick nach vorn.",
         "Bienvenue. Avancez avec le stick.", "Benvenuto. Avanza con la levetta.",
         "Bienvenido. Avanza con la palanca."},
        {"Run at the gap and jump across.", "Lauf auf die Lücke zu und spring hinüber.",
         "Courez vers le vide et sautez.", "Corri verso il vuoto e salta.", "Corre hacia el hueco y salta."},
        {"Vault the low wall, then climb the higher one.", "Spring über die niedrige Mauer, dann kletter auf die höhere.",
         "Franchissez le muret, puis escaladez le mur plus haut.", "Scavalca il muretto, poi arrampicati su quello alto.",
         "Salta el muro bajo y trepa al más alto."},
        {"Run at the wall on your left and up its face.", "Lauf auf die Wand links zu und an ihr hoch.",
         "Courez vers le mur à gauche et montez le long de sa face.", "Corri verso il muro a sinistra e risalilo.",
         "Corre hacia la pared de la izquierda y sube por ella."},
        {"A long drop hurts. Jump down when you are ready.", "Ein tiefer Sprung tut weh. Spring, wenn du bereit bist.",
         "Une longue chute fait mal. Sautez quand vous êtes prêt.", "Una lunga caduta fa male. Salta quando sei pronto.",
         "Una caída larga duele. Salta cuando estés listo."},
        {"Checkpoint reached. The exit is ahead.", "Kontrollpunkt erreicht. Der Ausgang liegt vorn.",
         "Point de contrôle atteint. La sortie est devant.", "Checkpoint raggiunto. L'uscita è avanti.",
         "Punto de control alcanzado. La salida está delante."},
        {"Well done. On to the next mission.", "Gut gemacht. Weiter zur nächsten Mission.",
         "Bien joué. En route pour la mission suivante.", "Ben fatto. Alla prossima missione.",
         "Bien hecho. A la siguiente misión."},
    };
    enum { WP_START, WP_WELCOME, WP_GAP, WP_WALLS, WP_WALL_RUN, WP_DROP, WP_CHECKPOINT, WP_EXIT, COURSE_WPS };
    enum {
        WP_PENDULUM = COURSE_WPS, WP_SUPPLY, WP_ORB_1, WP_ORB_2, WP_ORB_3, WP_LIFE_ORB, WP_LIFT_DOWN, WP_LIFT_UP,
        WP_END
    };
    enum { SCRIPT_EXIT = 6, SCRIPT_END };
    const int16_t objective1 = 1, objective2 = 2, liftId = 0;
    std::vector<MissionScript> scripts = OnceEachScripts(SCRIPT_END);
    // Run at the start: the welcome, the first objective, and the lift's visible box.
    scripts[0]
        .Message((int16_t)s, true, SAMPLE_FACE, MESSAGE_TIME)
        .AddObjective(WP_CHECKPOINT, -1, 0, 0, OBJECTIVE_COLOUR, OBJECTIVE_ICON, objective1)
        .Op(OP_PLATFORM_INSTANCE, {liftId, liftInstance});
    scripts[1].Message((int16_t)(s + 1), true, SAMPLE_FACE, MESSAGE_TIME);
    scripts[2].Message((int16_t)(s + 2), true, SAMPLE_FACE, MESSAGE_TIME);
    scripts[3].Message((int16_t)(s + 3), true, SAMPLE_FACE, MESSAGE_TIME).WallRun(true);
    scripts[4].Message((int16_t)(s + 4), true, SAMPLE_FACE, MESSAGE_TIME);
    // The checkpoint keeps the mission as it stands when it is saved: the exit is
    // opened and marked first, so that a restart from it can still be finished.
    scripts[5]
        .RemoveObjective(-1, objective1)
        .EnableWaypoint(WP_EXIT)
        .AddObjective(WP_EXIT, -1, 0, 0, OBJECTIVE_COLOUR, OBJECTIVE_ICON, objective2)
        .CheckpointAt(WP_CHECKPOINT)
        .Message((int16_t)(s + 5), true, SAMPLE_FACE, MESSAGE_TIME);
    // The last message is read before the mission ends and the screen fades.
    scripts[SCRIPT_EXIT].Message((int16_t)(s + 6), true, SAMPLE_FACE, MESSAGE_TIME).EnableWaypoint(WP_END);
    scripts.push_back(MissionScript().DisableWaypoint(WP_END).EndMission(SAMPLE_LEVEL, NextMissionNumber(index)));

    std::vector<ResWaypoint> course = {
        HeroStart(-600, COURSE_WIDTH / 2, 0),    Trigger(900, 0, 0, TRIG_START), Trigger(150, 0, 1),
        Trigger(1850, 0, 2),                     Trigger(2850, 0, 3),            Trigger(4800, 240, 4),
        Trigger(5800, -600, 5),                  Trigger(6600, -600, 6, TRIG_HERO_IN | TRIG_DISABLED)};
    course[WP_WELCOME].links = {WP_ORB_1};
    course[WP_WALLS].links = {WP_PENDULUM, WP_ORB_2};
    course[WP_WALL_RUN].links = {WP_SUPPLY, WP_ORB_3, WP_LIFT_DOWN};
    course[WP_CHECKPOINT].links = {WP_LIFE_ORB};
    course[WP_EXIT].links = {WP_END};
    const std::vector<ResWaypoint> entities = {
        // A swinging weight between the walls, hung 4.5 m up on 12 links. Its
        // strength paces the swing and sets how hard its blow shoves the hero, by
        // 0.128 m a frame each frame a unit: at 2 a blow shoves him less than his
        // own width a frame, and one in the air never carries him back over the
        // low wall and the gap. Its 35 degrees keep it half a metre clear of
        // either wall, near enough to reach a hero standing by one.
        Entity(WPT_PENDULUM, 2330, COURSE_WIDTH / 2, 450, {12, 0, 2, 0, 35}),
        Entity(WPT_SUPPLY_BOX, 3300, 200, 0, {KIND_LIFE_ORB, 2}),
        // The first orb, on the centre line: a hero takes it from 3 m and its
        // prompt comes as it reaches him, some 1.6 m further on; on any line that
        // is before the gap's warning, which the prompt thus never cuts short and
        // which comes some 14 m before the gap.
        Entity(WPT_OBJECT, -50, COURSE_WIDTH / 2, 0, {0, 0, 0, KIND_POWER_UP_ORB, 0}),
        Entity(WPT_OBJECT, 2300, 650, 0, {0, 0, 0, KIND_POWER_UP_ORB, 0}),
        Entity(WPT_OBJECT, 3500, 600, 0, {0, 0, 0, KIND_POWER_UP_ORB, 0}),
        Entity(WPT_OBJECT, 5400, 400, -600, {0, 0, 1, KIND_LIFE_ORB, 0}),
        // The lift rides from the ground up to the ledge's top and back (wait, speed).
        Entity(WPT_PLATFORM, 4000, 250, -10, {liftId, 30, 5}, PLATFORM_ON, {WP_LIFT_UP}),
        Entity(WPT_PLATFORM, 4000, 250, 230, {liftId, 30, 5}, 0, {WP_LIFT_DOWN}),
        TimedTrigger(6600, -600, SCRIPT_END, MESSAGE_TIME),
    };
    Chain(m.resource, course, entities, scripts);
    return m;
}

} // namespace mkdata
