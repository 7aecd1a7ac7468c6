#include "SampleRooftops.h"

#include "CutsceneBuilder.h"
#include "HeroModelWriter.h"
#include "Libraries.h"
#include "SampleMissionKit.h"
#include "ShadedSolid.h"

namespace mkdata {

using namespace datakit;

namespace {

// Collision box kinds and side codes: a box whose edges the hero hangs from, a
// thin beam he balances on, a side with a ladder.
enum : int8_t { KIND_BEAM = 4, KIND_LEDGE = 6, SIDE_LADDER = 5, SIDE_CLIMBABLE = 8 };
// Waypoint types: a rope or grappling point (prop 0 the rope's segments, 0 a
// grappling point), a buried chest, a plain point (on the walk to the chest),
// NPCs (guards, civilians, the civilians one questions) and, with flag 4, the
// zone where an interrogation may start.
enum : int16_t { WPT_ROPE_OR_ANCHOR = 9, WPT_CHEST = 24, WPT_POINT = 5, WPT_GUARD = 0, WPT_CIVILIAN = 2, WPT_CIVILIAN2 = 3 };
enum : int16_t { ZONE_INTERROGATION = 4, NPC_PLACED = 2, INTERROGATION_RADIUS = 250 };
// The bit of ZONE_INTERROGATION, by its number.
enum : int16_t { ZONE_INTERROGATION_BIT = 2 };
// Level-object kinds: a box the hero lifts, a crate he pushes; supply box contents.
// No crossbow bolts: the hero's crossbow shows only from level 8 on, so level 1
// hands out throwing daggers instead.
enum : int16_t { KIND_CARRY_BOX = 0x1, KIND_PUSH_CRATE = 0x80, KIND_TORCH = 16, KIND_DAGGERS = 0x1000, KIND_BOMBS = 8192 };
// The script action that picks the interrogation's configuration.
enum : int16_t { OP_INTERROGATION_CONFIG = 322, INTERROGATION_CONFIG = 1 };
enum : int16_t { ROPE_SEGMENTS = 14, SIDE_LEFT = 1, SIDE_RIGHT = 0, CUTSCENE_LINE_TIME = 48 };
// The ladder up the first house, across its face by the square.
enum { HOUSE_1_X = 1800, LADDER_FROM_Y = 340, LADDER_TO_Y = 460, ROOF_Z = 400 };
// Civilian looks (the npc clothes table) that tell the two victims apart.
enum : int16_t { LOOK_MERCHANT = 3, LOOK_SCRIBE = 5, LOOK_GUARD = 0 };

// The ladder: two stiles and rungs, a hand in front of the face it leans on, its
// feet at its origin and its middle across the face.
std::vector<uint8_t> LadderModel()
{
    enum { DEPTH = 8, STILE = 8, RUNG = 5, RUNG_STEP = 30, TOP = ROOF_Z + 40, WOOD = 0x2A5A8A };
    const int16_t half = (LADDER_TO_Y - LADDER_FROM_Y) / 2;
    std::vector<datakit::SolidPart> parts;
    auto add = [&parts](int16_t x0, int16_t y0, int16_t z0, int16_t x1, int16_t y1, int16_t z1) {
        datakit::SolidPart p;
        datakit::BoxCorners(x0, y0, z0, x1, y1, z1, p.corners);
        p.colour = WOOD;
        parts.push_back(p);
    };
    add(-DEPTH, -half, 0, 0, -half + STILE, TOP);
    add(-DEPTH, half - STILE, 0, 0, half, TOP);
    for (int16_t z = RUNG_STEP; z + RUNG <= TOP; z += RUNG_STEP)
        add(-DEPTH + 1, -half + STILE, z, -1, half - STILE, z + RUNG);
    return datakit::WriteStillSolids("ladder", parts.data(), (int)parts.size());
}

// An NPC waypoint with one NPC placed `dx` cm before it on the x axis, so that it
// faces along +x (its back to a hero coming from the start).
ResWaypoint Npc(int16_t type, int16_t x, int16_t y, int16_t look, int16_t dx)
{
    ResWaypoint w = Entity(type, x, y, 0, {0, look});
    w.children = {{NPC_PLACED, (int16_t)-dx, 0, 0}};
    return w;
}

SampleBlock Coded(SampleBlock b, std::array<int8_t, 6> codes)
{
    b.codes = codes;
    return b;
}

// A box of flat colour from (x0, y0, z0) to (x1, y1, z1) around its origin, each
// side shaded so that the shape reads without lights.
datakit::MorphObject ColouredBox(int16_t x0, int16_t y0, int16_t z0, int16_t x1, int16_t y1, int16_t z1,
                                 uint32_t colour)
{
    datakit::MorphMesh mesh;
    mesh.name = "box";
    mesh.flags = 2;
    datakit::AddShadedSolidFaces(mesh, colour);
    datakit::SolidCorners corners;
    datakit::BoxCorners(x0, y0, z0, x1, y1, z1, corners);
    datakit::MorphAnimation rest;
    std::vector<int16_t> frame = {0, 0, 0};
    datakit::AppendCorners(frame, corners);
    rest.frames.push_back(frame);
    datakit::MorphObject o;
    o.meshes.push_back(mesh);
    o.animations.push_back(rest);
    return o;
}

// The chest's models: the game's own ids.
enum : uint16_t { MODEL_CHEST = 160, MODEL_PILES = 161, MODEL_BLOW = 162, MODEL_MOUND = 164 };

} // namespace

std::vector<datakit::LibraryObject> SampleRooftopsObjects()
{
    using datakit::WriteMorphObject;
    return {
        {SAMPLE_CARRY_BOX_MODEL, WriteMorphObject(ColouredBox(-25, -25, 0, 25, 25, 50, 0x3070B0))},   // light wood
        {SAMPLE_PUSH_CRATE_MODEL, WriteMorphObject(ColouredBox(-50, -50, 0, 50, 50, 100, 0x204870))}, // dark wood
        {SAMPLE_LADDER_MODEL, LadderModel()},
        {MODEL_CHEST, WriteMorphObject(ColouredBox(-40, -25, 0, 40, 25, 45, 0x1050A0))},
        {MODEL_PILES, WriteMorphObject(ColouredBox(-60, -40, 0, 60, 40, 15, 0x406080))},
        {MODEL_BLOW, WriteMorphObject(ColouredBox(-20, -20, 0, 20, 20, 20, 0x90B0D0))},
        {MODEL_MOUND, WriteMorphObject(ColouredBox(-70, -50, 0, 70, 50, 20, 0x305070))},
    };
}

// Over the rooftops: a square with crates and supply boxes, a ladder up to the
// first roof, a beam, a rope and a grappling point over the alleys between the
// houses (their walls climbable for a hero who falls), a roof edge to hang from
// down to a low terrace above a guard with his back turned, and a yard with a
// second guard, a pickpocketing and an interrogation victim and a buried chest.
// A short cutscene on the first roof shows the way. Ground tops: 0 in the square,
// the alleys and the yard, 400 on the roofs, 45 on the terrace.
SampleMission Rooftops(int index)
{
    SampleMission m;
    m.fog = 0x98A0B8;
    m.ambientSound = 13;
    m.pickpocketing = true;
    m.interrogation = true;
    const std::array<int8_t, 6> ledge = {KIND_LEDGE, 0, SIDE_CLIMBABLE, SIDE_CLIMBABLE, SIDE_CLIMBABLE, SIDE_CLIMBABLE};
    m.blocks = {
        Ground(0, 1800, 0), // the square
        // House 1, in three parts across the course: the middle one's face toward
        // the square is the ladder's.
        Solid(HOUSE_1_X, 0, 0, 3000, LADDER_FROM_Y, ROOF_Z, TEX_PLASTER),
        Coded(Solid(HOUSE_1_X, LADDER_FROM_Y, 0, 3000, LADDER_TO_Y, ROOF_Z, TEX_PLASTER),
              {0, 0, SIDE_LADDER, SIDE_CLIMBABLE, SIDE_CLIMBABLE, SIDE_CLIMBABLE}),
        Solid(HOUSE_1_X, LADDER_TO_Y, 0, 3000, COURSE_WIDTH, ROOF_Z, TEX_PLASTER),
        Ground(3000, 3600, 0),
        // The beam: wider than 18 cm, on which nobody keeps his balance.
        Coded(Solid(3000, 385, 384, 3600, 415, 400, TEX_WOOD), {KIND_BEAM, 0, 0, 0, 0, 0}),
        Solid(3600, 0, 0, 4600, COURSE_WIDTH, 400, TEX_STONE),                              // house 2
        Ground(4600, 5200, 0),                                                               // the rope's alley
        Solid(5200, 0, 0, 6200, COURSE_WIDTH, 400, TEX_PLASTER),                             // house 3
        Ground(6200, 6800, 0),                                                               // the hook's alley
        Coded(Solid(6800, 0, 0, 7600, COURSE_WIDTH, 400, TEX_STONE), ledge), // house 4: its edges are hung from
        Ground(7600, 11000, 0),                                              // the yard
        Coded(Solid(7600, 0, 0, 8000, COURSE_WIDTH, 45, TEX_WOOD), ledge),  // the terrace above the guard
        // The yard's back wall, not climbed: beyond it is the fall.
        Coded(Solid(10900, 0, 0, 11000, COURSE_WIDTH, 300, TEX_PLASTER), {0, 0, 0, 0, 0, 0}),
        StartWall(0, 0),
    };
    m.props = {{SAMPLE_LADDER_MODEL, HOUSE_1_X, (LADDER_FROM_Y + LADDER_TO_Y) / 2, 0}};
    // Parapets along the sides of the square, the alleys, the roofs and the yard:
    // the way on is over the roofs, never off the town's edge. The camera looks
    // over the near ones.
    const int stretches[][3] = {{0, 1800, 0},    {1800, 3000, 400}, {3000, 3600, 0},   {3600, 4600, 400},
                                {4600, 5200, 0}, {5200, 6200, 400}, {6200, 6800, 0},   {6800, 7600, 400},
                                {7600, 11000, 0}};
    for (const auto& st : stretches)
        for (const SampleBlock& rail : SeenOverRails(st[0], st[1], st[2]))
            m.blocks.push_back(rail);
    const int s = SampleStringId(index, 0);
    m.title = {"Over the rooftops", "Über die Dächer", "Par les toits", "Sui tetti", "Por los tejados"};
    m.texts = {
        {"Cross the town over the roofs to the yard beyond.", "Durchquere die Stadt über die Dächer bis zum Hof dahinter.",
         "Traversez la ville par les toits jusqu'à la cour.", "Attraversa la città sui tetti fino al cortile.",
         "Cruza la ciudad por los tejados hasta el patio."},
        {"Push the big crate, lift the small box. Take a torch and daggers.",
         "Schieb die große Kiste, heb die kleine an. Nimm Fackel und Dolche.",
         "Poussez la grande caisse, soulevez la petite. Prenez torche et dagues.",
         "Spingi la cassa grande, solleva la piccola. Prendi torcia e pugnali.",
         "Empuja la caja grande, levanta la pequeña. Coge antorcha y dagas."},
        {"Climb the ladder to the roof.", "Kletter die Leiter zum Dach hinauf.", "Montez à l'échelle jusqu'au toit.",
         "Sali la scala fino al tetto.", "Sube la escalera hasta el tejado."},
        {"The yard is beyond the fourth roof. Its guards must not see us.",
         "Der Hof liegt hinter dem vierten Dach. Seine Wachen dürfen uns nicht sehen.",
         "La cour est après le quatrième toit. Ses gardes ne doivent pas nous voir.",
         "Il cortile è oltre il quarto tetto. Le guardie non devono vederci.",
         "El patio está tras el cuarto tejado. Sus guardias no deben vernos."},
        {"Then I go by the beam, the rope and the hook. Nobody looks up.",
         "Dann nehme ich den Balken, das Seil und den Haken. Niemand schaut nach oben.",
         "Alors je passe par la poutre, la corde et le grappin. Personne ne lève les yeux.",
         "Allora passo per la trave, la corda e il rampino. Nessuno guarda in alto.",
         "Entonces iré por la viga, la cuerda y el garfio. Nadie mira hacia arriba."},
        {"Cross the beam; from the next roof, jump to the rope and swing over.",
         "Geh über den Balken, dann vom nächsten Dach ans Seil und hinüber.",
         "Traversez sur la poutre ; du toit suivant, sautez à la corde et balancez-vous.",
         "Attraversa sulla trave; dal tetto seguente salta sulla corda e dondola oltre.",
         "Cruza por la viga; desde el siguiente tejado, salta a la cuerda y balancéate."},
        {"Checkpoint reached. Throw your hook at the point above the next alley.",
         "Kontrollpunkt erreicht. Wirf deinen Haken auf den Punkt über der nächsten Gasse.",
         "Point de contrôle atteint. Lancez le grappin au-dessus de la ruelle.",
         "Checkpoint raggiunto. Lancia il rampino al punto sopra il vicolo seguente.",
         "Punto de control alcanzado. Lanza el garfio al punto sobre el siguiente callejón."},
        {"Drop from the edge to the terrace, then leap on the guard below.",
         "Von der Kante auf die Terrasse, dann spring die Wache unten an.",
         "Descendez sur la terrasse, puis bondissez sur le garde en bas.",
         "Scendi sulla terrazza dal bordo, poi salta sulla guardia sotto.",
         "Baja del borde a la terraza y salta sobre el guardia de abajo."},
        {"Surprise the guard, rob the merchant, question the scribe, dig up the chest.",
         "Wache überraschen, Händler bestehlen, Schreiber befragen, Truhe ausgraben.",
         "Surprenez le garde, volez le marchand, interrogez le scribe, creusez.",
         "Sorprendi la guardia, deruba il mercante, interroga lo scrivano, scava.",
         "Sorprende al guardia, roba al mercader, interroga al escriba, cava."},
        {"The yard is yours. On to the gate.", "Der Hof gehört dir. Weiter zum Tor.", "La cour est à vous. En route vers la porte.",
         "Il cortile è tuo. Avanti verso il cancello.", "El patio es tuyo. Adelante, hacia la puerta."},
    };
    // At most as many lines as the level's voice table gives the mission.
    enum { T_BRIEF, T_SQUARE, T_LADDER, T_CUT_1, T_CUT_2, T_BEAM, T_CHECKPOINT, T_LEDGE, T_YARD, T_EXIT };
    enum {
        WP_START, WP_BRIEF, WP_SQUARE, WP_LADDER, WP_ROOF, WP_BEAM, WP_CHECKPOINT, WP_LEDGE, WP_YARD, WP_EXIT, COURSE_WPS
    };
    enum {
        WP_TORCH_BOX = COURSE_WPS, WP_BOLTS_BOX, WP_CARRY_BOX, WP_PUSH_CRATE, WP_ROPE_PIVOT, WP_HOOK_POINT, WP_LEAP_GUARD,
        WP_KILL_GUARD, WP_BOMBS_BOX, WP_PICKPOCKET, WP_INTERROGATED, WP_INTERROGATION_ZONE, WP_CHEST_SPOT,
        WP_CHEST_WALK, WP_AT_CHEST, WP_END
    };
    // The course's scripts, then the chest's walk (its actions name where the walk
    // may start; they are never run), what robbing the merchant does, the end and
    // what questioning the scribe does.
    enum { SCRIPTS = 9, SCRIPT_CHEST_WALK = SCRIPTS, SCRIPT_ROBBED, SCRIPT_END, SCRIPT_QUESTIONED };
    const int16_t objective1 = 1, objective2 = 2;
    auto line = [s](int text) { return (int16_t)(s + text); };

    // The cutscene on the first roof: the camera looks over the roofs to the
    // yard while the mentor and the hero speak.
    CutsceneBuilder cut;
    cut.CameraCut(1, CS_FOLLOW, 0, 2200, -700, 1100, 7000, COURSE_WIDTH / 2, 300)
        .Message(2, CS_FOLLOW, CUTSCENE_LINE_TIME, line(T_CUT_1), SAMPLE_FACE)
        .Action(CS_TEXT, CS_TEXT_MESSAGE, 3, 2, CUTSCENE_LINE_TIME, {line(T_CUT_2), SIDE_RIGHT, SAMPLE_FACE})
        .Pause(4, 3, 8);
    m.resource.cutscenes.push_back(cut.Build());

    std::vector<MissionScript> scripts = OnceEachScripts(SCRIPTS);
    // The start: the brief and the objective, the guards made stealth-kill
    // targets, the merchant pickpocketable, the interrogation's configuration.
    scripts[0]
        .Message(line(T_BRIEF), true, SAMPLE_FACE, MESSAGE_TIME)
        .AddObjective(WP_CHECKPOINT, -1, 0, 0, OBJECTIVE_COLOUR, OBJECTIVE_ICON, objective1)
        .Op(OP_NPC_QUORVANABLE, {WP_LEAP_GUARD, 1})
        .Op(OP_NPC_QUORVANABLE, {WP_KILL_GUARD, 1})
        .Op(OP_NPC_PICKPOCKETABLE, {WP_PICKPOCKET, 1})
        // The merchant's own script: it runs on his death, and once he is robbed.
        .Op(OP_NPC_DEATH_SCRIPT, {WP_PICKPOCKET, SCRIPT_ROBBED})
        // The scribe's likewise: it runs on his death, and once he has told.
        .Op(OP_NPC_DEATH_SCRIPT, {WP_INTERROGATED, SCRIPT_QUESTIONED})
        .Op(OP_INTERROGATION_CONFIG, {INTERROGATION_CONFIG});
    scripts[1].Message(line(T_SQUARE), true, SAMPLE_FACE, MESSAGE_TIME);
    scripts[2].Message(line(T_LADDER), true, SAMPLE_FACE, MESSAGE_TIME);
    scripts[3].Cutscene(0, 0);
    scripts[4].Message(line(T_BEAM), true, SAMPLE_FACE, MESSAGE_TIME);
    // The exit is opened and marked before the checkpoint keeps the mission.
    scripts[5]
        .RemoveObjective(-1, objective1)
        .EnableWaypoint(WP_EXIT)
        .AddObjective(WP_EXIT, -1, 0, 0, OBJECTIVE_COLOUR, OBJECTIVE_ICON, objective2)
        .CheckpointAt(WP_CHECKPOINT)
        .Message(line(T_CHECKPOINT), true, SAMPLE_FACE, MESSAGE_TIME);
    scripts[6].Message(line(T_LEDGE), true, SAMPLE_FACE, MESSAGE_TIME);
    // The yard's soft ground, where the chest is buried, takes prints.
    scripts[7].Message(line(T_YARD), true, SAMPLE_FACE, MESSAGE_TIME).Footprints(-1, TEXTURE_DUST_PRINT, 1);
    // The last message is read before the mission ends and the screen fades.
    scripts[8].RemoveObjective(-1, objective2).Message(line(T_EXIT), true, SAMPLE_FACE, MESSAGE_TIME).EnableWaypoint(WP_END);
    scripts.push_back(MissionScript().EnableWaypoint(WP_CHEST_WALK));
    // A purse is emptied once.
    scripts.push_back(MissionScript().Op(OP_NPC_PICKPOCKETABLE, {WP_PICKPOCKET, 0}));
    scripts.push_back(MissionScript().DisableWaypoint(WP_END).EndMission(SAMPLE_LEVEL, NextMissionNumber(index)));
    // A scribe tells what he knows once: his zone is then one no longer.
    scripts.push_back(MissionScript().ClearWaypointBit(WP_INTERROGATION_ZONE, ZONE_INTERROGATION_BIT));

    std::vector<ResWaypoint> course = {
        // The square's hint before its supply boxes, its crate and its box.
        HeroStart(300, COURSE_WIDTH / 2, 0), Trigger(700, 0, 0, TRIG_START), Trigger(750, 0, 1),
        Trigger(1650, 0, 2),                 Trigger(2400, 400, 3),          Trigger(2850, 400, 4),
        Trigger(5500, 400, 5),               Trigger(7300, 400, 6),          Trigger(8700, 0, 7),
        Trigger(10700, 0, 8, TRIG_HERO_IN | TRIG_DISABLED)};
    course[WP_SQUARE].links = {WP_TORCH_BOX, WP_BOLTS_BOX, WP_CARRY_BOX, WP_PUSH_CRATE};
    course[WP_BEAM].links = {WP_ROPE_PIVOT};
    course[WP_CHECKPOINT].links = {WP_HOOK_POINT};
    course[WP_LEDGE].links = {WP_LEAP_GUARD};
    course[WP_EXIT].links = {WP_END};
    course[WP_YARD].links = {WP_KILL_GUARD, WP_BOMBS_BOX, WP_PICKPOCKET, WP_INTERROGATED, WP_INTERROGATION_ZONE,
                             WP_CHEST_SPOT, WP_CHEST_WALK};
    ResWaypoint zone = Entity(WPT_CIVILIAN2, 10200, 600, 0, {}, ZONE_INTERROGATION);
    zone.radius1 = INTERROGATION_RADIUS;
    // Once dug up, the chest is walked to from the yard's middle.
    ResWaypoint chest = Entity(WPT_CHEST, 10400, 150, 0, {});
    chest.script = SCRIPT_CHEST_WALK;
    const std::vector<ResWaypoint> entities = {
        Entity(WPT_SUPPLY_BOX, 1000, 150, 0, {KIND_TORCH, 3}),
        Entity(WPT_SUPPLY_BOX, 1000, 650, 0, {KIND_DAGGERS, 10}),
        Entity(WPT_OBJECT, 1400, 200, 0, {SAMPLE_CARRY_BOX_MODEL, 0, 0, KIND_CARRY_BOX, 0}),
        Entity(WPT_OBJECT, 1400, 600, 0, {SAMPLE_PUSH_CRATE_MODEL, 0, 0, KIND_PUSH_CRATE, 0}),
        // The rope hangs 4.5 m from its pivot, its end a jump's reach above the roofs.
        Entity(WPT_ROPE_OR_ANCHOR, 4900, COURSE_WIDTH / 2, 1000, {ROPE_SEGMENTS}),
        Entity(WPT_ROPE_OR_ANCHOR, 6500, COURSE_WIDTH / 2, 900, {0}),
        Npc(WPT_GUARD, 8360, COURSE_WIDTH / 2, LOOK_GUARD, 60), // 3.5 m from the terrace's edge
        Npc(WPT_GUARD, 9260, 600, LOOK_GUARD, 60),
        Entity(WPT_SUPPLY_BOX, 8600, 100, 0, {KIND_BOMBS, 5}),
        Npc(WPT_CIVILIAN, 9600, 200, LOOK_MERCHANT, 0),
        Npc(WPT_CIVILIAN2, 10200, 600, LOOK_SCRIBE, 0),
        zone,
        chest,
        Entity(WPT_POINT, 10250, 300, 0, {}, 0, {WP_AT_CHEST}),
        Entity(WPT_POINT, 10260, 150, 0, {}),
        TimedTrigger(10700, 0, SCRIPT_END, MESSAGE_TIME),
    };
    Chain(m.resource, course, entities, scripts);
    return m;
}

} // namespace mkdata
