#include "SampleLevel.h"

#include "BarWriter.h"
#include "ByteWriter.h"
#include "Canvas.h"
#include "LevelWriter.h"
#include "MissionScriptBuilder.h"
#include "TextureWriter.h"

namespace mkdata {

using namespace datakit;

namespace {

enum {
    COURSE_WIDTH = 800,
    PIT_FLOOR = -1500, // a fall this deep kills the hero: a missed jump ends in death
    SLAB_DEPTH = 50,   // visible thickness of a ground slab below its top
    TRIGGER_RADIUS = 200,
    UV_PER_CM = 1023 / 200, // about one texture repeat every 2 m
    MESSAGE_TIME = 64,      // script time units (x 20 / 16 frames)
    OBJECTIVE_ICON = 9,
    OBJECTIVE_COLOUR = 0,
};

// Waypoint types of the level entities, their kinds and flags, and the script
// action that shows a platform with a placed instance.
enum : int16_t { WPT_OBJECT = 8, WPT_PLATFORM = 13, WPT_PENDULUM = 14, WPT_SUPPLY_BOX = 17 };
enum : int16_t { KIND_LIFE_ORB = 8, KIND_POWER_UP_ORB = 256, PLATFORM_ON = 1, OP_PLATFORM_INSTANCE = 314 };

// The level's first string id of a mission: the game finds voice lines by it.
const int kMissionFirstString[SAMPLE_MISSIONS] = {3072, 4096};
const int kFirstTitleString = 1101;

SampleBlock Ground(int x0, int x1, int z, int16_t texture = TEX_GROUND)
{
    return {x0, 0, z - SLAB_DEPTH, x1, COURSE_WIDTH, z, texture, true};
}

SampleBlock Solid(int x0, int y0, int z0, int x1, int y1, int z1, int16_t texture)
{
    return {x0, y0, z0, x1, y1, z1, texture, false};
}

ResWaypoint HeroStart(int16_t x, int16_t y, int16_t z)
{
    ResWaypoint w;
    w.type = WPT_HERO_START;
    w.x = x;
    w.y = y;
    w.z = z;
    return w;
}

ResWaypoint Trigger(int16_t x, int16_t z, int16_t script, int16_t flags = TRIG_HERO_IN)
{
    return TriggerWaypoint(x, COURSE_WIDTH / 2, z, AREA_CIRCLE, TRIGGER_RADIUS, TRIGGER_RADIUS, flags, script);
}

// Ids follow the order. The course waypoints link each to the next, the path the
// player walks; the entity waypoints after them keep the links they were given.
void Chain(MissionResource& r, std::vector<ResWaypoint> course, const std::vector<ResWaypoint>& entities,
           const std::vector<MissionScript>& scripts)
{
    for (size_t i = 0; i + 1 < course.size(); ++i)
        course[i].links.insert(course[i].links.begin(), (int16_t)(i + 1));
    course.insert(course.end(), entities.begin(), entities.end());
    for (size_t i = 0; i < course.size(); ++i)
        course[i].id = (int16_t)i;
    r.waypoints = std::move(course);
    for (size_t i = 0; i < scripts.size(); ++i) {
        ResScript s = scripts[i].Build();
        s.id = (int16_t)i;
        r.scripts.push_back(s);
    }
}

ResWaypoint Entity(int16_t type, int16_t x, int16_t y, int16_t z, std::vector<int16_t> props, int16_t flags = 0,
                   std::vector<int16_t> links = {})
{
    ResWaypoint w;
    w.type = type;
    w.x = x;
    w.y = y;
    w.z = z;
    w.props = std::move(props);
    w.flags = flags;
    w.links = std::move(links);
    return w;
}

// Mission 0: start area, gap over a deep pit, low and high wall with a pendulum between them,
// wall-run wall, a lift up to the ledge, hurting drop, checkpoint, exit; orbs and a
// supply box on the way. Ground top heights: 0 up to the ledge, -600 after the drop.
SampleMission MovementCourse()
{
    SampleMission m;
    m.blocks = {
        Ground(0, 1400, 0),
        Ground(1650, 4200, 0),                               // beyond a 2.5 m gap
        Ground(1400, 1650, PIT_FLOOR),                       // the gap's deadly floor
        Solid(2000, 0, 0, 2060, COURSE_WIDTH, 100, TEX_WOOD), // low wall to vault
        Solid(2600, 0, 0, 2660, COURSE_WIDTH, 220, TEX_STONE), // higher wall to climb
        Solid(3000, COURSE_WIDTH, 0, 4000, COURSE_WIDTH + 60, 400, TEX_PLASTER), // wall to run along
        Solid(4200, 0, 0, 5000, COURSE_WIDTH, 240, TEX_STONE), // ledge before the drop
        Ground(5000, 7000, -600),
        Solid(6900, 0, -600, 7000, COURSE_WIDTH, -300, TEX_PLASTER), // the exit's back wall
        Solid(3850, 100, -20, 4150, 400, 0, TEX_WOOD), // the lift, flush with the ground
    };
    const int16_t liftInstance = (int16_t)(m.blocks.size() - 1);
    const int s = kMissionFirstString[0];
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
        {"Run along the wall on your left.", "Lauf an der Wand links entlang.", "Courez le long du mur à gauche.",
         "Corri lungo il muro a sinistra.", "Corre por la pared de la izquierda."},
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
    enum { WP_PENDULUM = COURSE_WPS, WP_SUPPLY, WP_ORB_1, WP_ORB_2, WP_ORB_3, WP_LIFE_ORB, WP_LIFT_DOWN, WP_LIFT_UP };
    const int16_t objective1 = 1, objective2 = 2, liftId = 0;
    std::vector<MissionScript> scripts(7);
    // Run at the start: the welcome, the first objective, and the lift's visible box.
    scripts[0]
        .Message((int16_t)s, true, SAMPLE_FACE, MESSAGE_TIME)
        .AddObjective(WP_CHECKPOINT, -1, 0, 0, OBJECTIVE_COLOUR, OBJECTIVE_ICON, objective1)
        .Op(OP_PLATFORM_INSTANCE, {liftId, liftInstance});
    scripts[1].Message((int16_t)(s + 1), true, SAMPLE_FACE, MESSAGE_TIME);
    scripts[2].Message((int16_t)(s + 2), true, SAMPLE_FACE, MESSAGE_TIME);
    scripts[3].Message((int16_t)(s + 3), true, SAMPLE_FACE, MESSAGE_TIME).WallRun(true);
    scripts[4].Message((int16_t)(s + 4), true, SAMPLE_FACE, MESSAGE_TIME);
    scripts[5]
        .CheckpointAt(WP_CHECKPOINT)
        .RemoveObjective(-1, objective1)
        .EnableWaypoint(WP_EXIT)
        .AddObjective(WP_EXIT, -1, 0, 0, OBJECTIVE_COLOUR, OBJECTIVE_ICON, objective2)
        .Message((int16_t)(s + 5), true, SAMPLE_FACE, MESSAGE_TIME);
    scripts[6].Message((int16_t)(s + 6), true, SAMPLE_FACE, MESSAGE_TIME).EndMission(SAMPLE_LEVEL, 2);

    std::vector<ResWaypoint> course = {
        HeroStart(300, COURSE_WIDTH / 2, 0),     Trigger(900, 0, 0, TRIG_START), Trigger(1250, 0, 1),
        Trigger(1850, 0, 2),                     Trigger(2850, 0, 3),            Trigger(4800, 240, 4),
        Trigger(5800, -600, 5),                  Trigger(6600, -600, 6, TRIG_HERO_IN | TRIG_DISABLED)};
    course[WP_WELCOME].links = {WP_ORB_1};
    course[WP_WALLS].links = {WP_PENDULUM, WP_ORB_2};
    course[WP_WALL_RUN].links = {WP_SUPPLY, WP_ORB_3, WP_LIFT_DOWN};
    course[WP_CHECKPOINT].links = {WP_LIFE_ORB};
    const std::vector<ResWaypoint> entities = {
        // A swinging weight between the walls, hung 4.5 m up on 12 links.
        Entity(WPT_PENDULUM, 2330, COURSE_WIDTH / 2, 450, {12, 0, 20, 0, 45}),
        Entity(WPT_SUPPLY_BOX, 3300, 200, 0, {KIND_LIFE_ORB, 2}),
        Entity(WPT_OBJECT, 1100, 250, 0, {0, 0, 0, KIND_POWER_UP_ORB, 0}),
        Entity(WPT_OBJECT, 2300, 650, 0, {0, 0, 0, KIND_POWER_UP_ORB, 0}),
        Entity(WPT_OBJECT, 3500, 600, 0, {0, 0, 0, KIND_POWER_UP_ORB, 0}),
        Entity(WPT_OBJECT, 5400, 400, -600, {0, 0, 1, KIND_LIFE_ORB, 0}),
        // The lift rides from the ground up to the ledge's top and back (wait, speed).
        Entity(WPT_PLATFORM, 4000, 250, -10, {liftId, 30, 5}, PLATFORM_ON, {WP_LIFT_UP}),
        Entity(WPT_PLATFORM, 4000, 250, 230, {liftId, 30, 5}, 0, {WP_LIFT_DOWN}),
    };
    Chain(m.resource, course, entities, scripts);
    return m;
}

// Mission 1: a short yard to the gate that ends the campaign.
SampleMission Ending()
{
    SampleMission m;
    m.blocks = {
        Ground(0, 3000, 0),
        Solid(1200, 0, 0, 1260, COURSE_WIDTH, 100, TEX_WOOD),
        Solid(2900, 0, 0, 3000, COURSE_WIDTH, 400, TEX_STONE),
    };
    const int s = kMissionFirstString[1];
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
    enum { WP_START, WP_BRIEF, WP_GATE };
    std::vector<MissionScript> scripts(2);
    scripts[0].Message((int16_t)s, true, SAMPLE_FACE, MESSAGE_TIME)
        .AddObjective(WP_GATE, -1, 0, 0, OBJECTIVE_COLOUR, OBJECTIVE_ICON, 1);
    // Level 255 is the end of the campaign.
    scripts[1].RemoveObjective(-1, 1).Message((int16_t)(s + 1), true, SAMPLE_FACE, MESSAGE_TIME).EndMission(255, 1);
    Chain(m.resource, {HeroStart(300, COURSE_WIDTH / 2, 0), Trigger(800, 0, 0, TRIG_START), Trigger(2600, 0, 1)}, {},
          scripts);
    return m;
}

int32_t CmToFixed(int cm)
{
    return (int32_t)((int64_t)cm * 65536 / 100);
}

// The top of a ground slab as two triangles.
void AddSlabTop(CollisionWorldData& w, const SampleBlock& b)
{
    const int32_t x0 = CmToFixed(b.x0), x1 = CmToFixed(b.x1), y0 = CmToFixed(b.y0), y1 = CmToFixed(b.y1),
                  z = CmToFixed(b.z1);
    const int16_t a = w.AddVertex(x0, y0, z), c = w.AddVertex(x1, y0, z), d = w.AddVertex(x1, y1, z),
                  e = w.AddVertex(x0, y1, z);
    w.AddQuad(a, c, d, e);
}

// Corners of a box, bit 0 max x, bit 1 max y, bit 2 max z, relative to its centre.
void Corner(const SampleBlock& b, int i, int16_t out[3])
{
    const int hx = (b.x1 - b.x0) / 2, hy = (b.y1 - b.y0) / 2, hz = (b.z1 - b.z0) / 2;
    out[0] = (int16_t)(i & 1 ? hx : -hx);
    out[1] = (int16_t)(i & 2 ? hy : -hy);
    out[2] = (int16_t)(i & 4 ? hz : -hz);
}

// Brightness of each side so that the shapes read without lights: top, the four
// sides (x-, x+, y-, y+) and the bottom.
uint32_t Shade(int side)
{
    static const int level[6] = {255, 200, 170, 215, 150, 90};
    const uint32_t v = (uint32_t)level[side];
    return v | v << 8 | v << 16;
}

MorphObject BlockObject(const SampleBlock& b)
{
    // Each side: four corners counter-clockwise seen from outside, the first edge
    // level so that patterns stand upright on walls, and the two sizes its texture spans.
    struct Side {
        int corners[4];
        int shade;
        int du, dv;
    };
    const int sx = b.x1 - b.x0, sy = b.y1 - b.y0, sz = b.z1 - b.z0;
    const Side sides[6] = {
        {{4, 5, 7, 6}, 0, sx, sy}, {{2, 0, 4, 6}, 1, sy, sz}, {{1, 3, 7, 5}, 2, sy, sz},
        {{0, 1, 5, 4}, 3, sx, sz}, {{3, 2, 6, 7}, 4, sx, sz}, {{0, 2, 3, 1}, 5, sy, sx},
    };
    MorphMesh mesh;
    mesh.name = "block";
    mesh.nv = 8;
    mesh.flags = 3;
    for (const Side& s : sides) {
        const int16_t u = (int16_t)(s.du * UV_PER_CM < 32000 ? s.du * UV_PER_CM : 32000);
        const int16_t v = (int16_t)(s.dv * UV_PER_CM < 32000 ? s.dv * UV_PER_CM : 32000);
        const int16_t uv[4][2] = {{0, 0}, {u, 0}, {u, v}, {0, v}};
        const int tris[2][3] = {{0, 1, 2}, {0, 2, 3}};
        for (const auto& t : tris) {
            MorphFace f;
            f.v1 = (int16_t)s.corners[t[0]];
            f.v2 = (int16_t)s.corners[t[1]];
            f.v3 = (int16_t)s.corners[t[2]];
            f.material = b.texture;
            for (int k = 0; k < 3; ++k) {
                f.uv[2 * k] = uv[t[k]][0];
                f.uv[2 * k + 1] = uv[t[k]][1];
                f.colour[k] = Shade(s.shade);
            }
            mesh.faces.push_back(f);
        }
    }
    MorphObject o;
    o.meshes.push_back(mesh);
    MorphAnimation rest;
    std::vector<int16_t> frame = {0, 0, 0};
    for (int i = 0; i < 8; ++i) {
        int16_t c[3];
        Corner(b, i, c);
        frame.insert(frame.end(), c, c + 3);
    }
    rest.frames.push_back(frame);
    o.animations.push_back(rest);
    return o;
}

// A tiling pattern of 64 x 64 drawn in code.
RgbaImage Pattern(int texture)
{
    RgbaImage image = NewImage(64, 64);
    Canvas c(image);
    switch (texture) {
    case TEX_STONE: // courses of grey blocks with dark joints
        c.Fill(0, 0, 64, 64, {70, 70, 75, 255});
        for (int row = 0; row < 4; ++row)
            for (int col = -1; col < 2; ++col) {
                const int x = col * 32 + (row & 1) * 16 + 1, shade = 140 + ((row * 3 + col * 5 + 9) % 4) * 12;
                c.Fill(x, row * 16 + 1, 30, 14, {(uint8_t)shade, (uint8_t)shade, (uint8_t)(shade + 6), 255});
            }
        break;
    case TEX_WOOD: // planks with grain
        for (int x = 0; x < 64; ++x) {
            const int plank = x / 16, grain = (x * 7 + plank * 13) % 5;
            c.Fill(x, 0, 1, 64, {(uint8_t)(150 + grain * 8 - plank * 6), (uint8_t)(100 + grain * 5), 55, 255});
        }
        for (int x = 0; x < 64; x += 16)
            c.Fill(x, 0, 1, 64, {70, 45, 25, 255});
        break;
    case TEX_PLASTER: // pale wall with soft blotches
        c.Fill(0, 0, 64, 64, {215, 200, 170, 255});
        for (int i = 0; i < 12; ++i)
            c.Disc((i * 37) % 64, (i * 23 + 7) % 64, 3 + i % 4, {195, 178, 150, 120});
        break;
    default: // ground: packed earth with pebbles
        c.Fill(0, 0, 64, 64, {120, 96, 64, 255});
        for (int i = 0; i < 40; ++i)
            c.Disc((i * 29 + 3) % 64, (i * 17 + 11) % 64, 1 + i % 2, {(uint8_t)(150 + i % 3 * 15), 130, 100, 255});
        break;
    }
    return image;
}

const SampleMission& Mission(int m)
{
    static const SampleMission missions[SAMPLE_MISSIONS] = {MovementCourse(), Ending()};
    return missions[m];
}

} // namespace

SampleMission SampleMissionData(int mission)
{
    return Mission(mission);
}

int SampleStringId(int mission, int index)
{
    return kMissionFirstString[mission] + index;
}

int SampleTitleStringId(int mission)
{
    // Level 0 has no missions, so level 1's titles come first.
    return kFirstTitleString + mission;
}

CollisionWorldData SampleCollision(const SampleMission& mission)
{
    CollisionWorldData w;
    for (const SampleBlock& b : mission.blocks) {
        if (b.ground) {
            AddSlabTop(w, b);
            continue;
        }
        CollisionBox box;
        box.minX = CmToFixed(b.x0);
        box.minY = CmToFixed(b.y0);
        box.minZ = CmToFixed(b.z0);
        box.maxX = CmToFixed(b.x1);
        box.maxY = CmToFixed(b.y1);
        box.maxZ = CmToFixed(b.z1);
        // Walls are climbable on every side.
        box.codes = {0, 0, 8, 8, 8, 8};
        w.boxes.push_back(box);
    }
    LinkCollisionNeighbours(w);
    SortCollisionWorld(w);
    return w;
}

std::vector<PlacedInstance> SampleInstances(const SampleMission& mission, int missionIndex)
{
    std::vector<PlacedInstance> out;
    for (size_t i = 0; i < mission.blocks.size(); ++i) {
        const SampleBlock& b = mission.blocks[i];
        PlacedInstance p;
        p.type = (uint16_t)(SAMPLE_BLOCK_OBJECT_FIRST + missionIndex * 100 + (int)i);
        p.x = (int16_t)((b.x0 + b.x1) / 2);
        p.y = (int16_t)((b.y0 + b.y1) / 2);
        p.z = (int16_t)((b.z0 + b.z1) / 2);
        out.push_back(p);
    }
    return out;
}

std::vector<LibraryObject> SampleBlockObjects()
{
    std::vector<LibraryObject> out;
    for (int m = 0; m < SAMPLE_MISSIONS; ++m)
        for (size_t i = 0; i < Mission(m).blocks.size(); ++i)
            out.push_back({(uint16_t)(SAMPLE_BLOCK_OBJECT_FIRST + m * 100 + (int)i),
                           WriteMorphObject(BlockObject(Mission(m).blocks[i]))});
    return out;
}

std::vector<std::pair<uint16_t, std::vector<uint8_t>>> SampleBlockTextures()
{
    std::vector<std::pair<uint16_t, std::vector<uint8_t>>> out;
    for (int t : {TEX_STONE, TEX_WOOD, TEX_PLASTER, TEX_GROUND}) {
        ByteWriter w;
        WriteTextureRecord(w, Pattern(t), TEX_RGB565, false);
        out.push_back({(uint16_t)t, w.data()});
    }
    return out;
}

std::vector<uint8_t> BuildSampleLevel()
{
    LevelDescriptorData descriptor;
    std::vector<std::vector<uint8_t>> blocks;
    for (int m = 0; m < SAMPLE_MISSIONS; ++m) {
        const SampleMission& mission = Mission(m);
        LevelMissionParams params;
        params.fog = m == 0 ? 0x8FA8C0 : 0xC0A080;
        params.minimap[0] = 0;
        params.minimap[1] = 0;
        params.minimap[2] = mission.blocks.empty() ? 0 : mission.blocks.back().x1;
        params.minimap[3] = COURSE_WIDTH;
        params.pauseSound = 9;
        params.ambient[0] = m == 0 ? 6 : 13;
        descriptor.missions.push_back(LevelMissionExclusions());
        for (const LevelParam& p : MissionParams(params))
            descriptor.params.push_back(p);
        blocks.push_back(BuildMissionBlock(BuildCollisionSection(SampleCollision(mission)), SampleInstances(mission, m),
                                           BuildMissionResource(mission.resource)));
    }
    // Entry 2: the level's sound blobs (one short one).
    return BuildLevelArchive(BuildLevelDescriptor(descriptor), {{}, BuildBar({{0, 0, 0, 0}}), {}}, blocks);
}

} // namespace mkdata
