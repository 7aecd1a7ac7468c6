/*
 * Builds a throwaway game install for the level tests and runs the game's own loading on it. The
 * constructor makes a temporary root with res and home folders and points the headless platform at
 * them. Through Put it writes the objects library, the optional textures library, the particles
 * file and the level archive there, then creates cGame and Level and initialises them as start-up
 * does. Host maps every game path under that root, which the destructor removes. Only one world
 * may be alive at a time; LoadMission runs the mission load steps, and ReloadMission runs
 * ClearMission first.
 */
#include "LevelWorld.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "BarWriter.h"
#include "ByteWriter.h"
#include "Game.h"
#include "LibraryIndexWriter.h"
#include "Level/Level.h"
#include "ParticlesWriter.h"
#include "TextureWriter.h"
#include "common/FileNames.h"
#include "platform/Platform.h"

#include <gtest/gtest.h>

using namespace datakit;

namespace qvtest {

namespace {

// Models the mission load makes for its overlays: the objective arrow, the
// shadow, the 3D icons, the sparkles, the dizzy stars and the orb sparkle.
const uint16_t LEVEL_MODELS[] = {22, 36, 54, 55, 65, 67, 68, 87, 88, 89, 90, 91, 149, 163, 167, 168, 169, 170, 221, 222, 223};

// A quad in the x-z plane (120 wide, 80 high) of two triangles in `colour`,
// with `animations` alike animations of `frames` frames that keep it still.
MorphObject Quad(int frames, int meshes = 1, uint32_t colour = 0xFFFFFF, int animations = 1)
{
    MorphObject o;
    MorphMesh m;
    m.nv = 4;
    m.flags = 3;
    MorphFace a, b;
    a.v1 = 0; a.v2 = 1; a.v3 = 3;
    b.v1 = 1; b.v2 = 2; b.v3 = 3;
    for (uint32_t* c : {a.colour, b.colour})
        c[0] = c[1] = c[2] = colour;
    m.faces = {a, b};
    MorphAnimation an;
    // Each frame is three zeros followed by four x, y, z corners per mesh; corners at x ±60 and z
    // ±40 with y 0 give the 120x80 quad, split by faces 0-1-3 and 1-2-3 along its 1-3 diagonal.
    for (int i = 0; i < frames; ++i) {
        std::vector<int16_t> frame = {0, 0, 0};
        for (int k = 0; k < meshes; ++k)
            frame.insert(frame.end(), {-60, 0, -40, 60, 0, -40, 60, 0, 40, -60, 0, 40});
        an.frames.push_back(frame);
    }
    for (int k = 0; k < meshes; ++k)
        o.meshes.push_back(m);
    o.animations.assign((size_t)animations, an);
    return o;
}

std::vector<uint8_t> TexturesLibraryFile(const std::vector<uint16_t>& ids)
{
    RgbaImage image;
    image.width = image.height = 8;
    // Every channel is 200, so the image is grey; the record is written once and the same bytes
    // are shared by every id.
    image.pixels.assign(8 * 8 * 4, 200);
    ByteWriter w;
    WriteTextureRecord(w, image, TEX_RGB565, false);
    std::vector<LibraryRecord> textures;
    for (uint16_t id : ids)
        textures.push_back({id, w.data()});
    return BuildLibrary(textures);
}

} // namespace

CollisionWorldData LevelWorldMission::FloorWorld()
{
    CollisionWorldData w;
    const int16_t a = w.AddVertex(0, 0, 0), b = w.AddVertex(Metres(20), 0, 0),
                  c = w.AddVertex(Metres(20), Metres(20), 0), d = w.AddVertex(0, Metres(20), 0);
    w.AddQuad(a, b, c, d);
    LinkCollisionNeighbours(w);
    SortCollisionWorld(w);
    return w;
}

CollisionWorldData FloorWith(const std::vector<CollisionBox>& boxes)
{
    CollisionWorldData w = LevelWorldMission::FloorWorld();
    w.boxes = boxes;
    SortCollisionWorld(w);
    return w;
}

CollisionBox RawBox(int x0, int y0, int z0, int x1, int y1, int z1, int kind, int minXSide, int maxXSide)
{
    CollisionBox b;
    b.minX = x0;
    b.minY = y0;
    b.minZ = z0;
    b.maxX = x1;
    b.maxY = y1;
    b.maxZ = z1;
    b.codes = {(int8_t)kind, 0, (int8_t)minXSide, (int8_t)maxXSide, 0, 0};
    return b;
}

MissionResource LevelWorldMission::OneWaypoint()
{
    MissionResource r;
    ResWaypoint wp;
    wp.id = 0;
    wp.x = 100;
    wp.y = 100;
    r.waypoints.push_back(wp);
    return r;
}

std::vector<uint8_t> LevelWorld::QuadObjectEntry(int frames, int meshes, uint32_t colour, int animations)
{
    return WriteMorphObject(Quad(frames, meshes, colour, animations));
}

std::vector<uint8_t> LevelWorld::ObjectsLibraryFile(const std::vector<LibraryObject>& extra)
{
    std::vector<LibraryObject> objects = extra;
    const std::vector<uint8_t> still = WriteMorphObject(Quad(1));
    for (uint16_t id : LEVEL_MODELS)
        objects.push_back({id, still});
    objects.push_back({LW_BAKED, still});
    objects.push_back({LW_BAKED_2, still});
    objects.push_back({LW_ANIMATED, WriteMorphObject(Quad(3))});
    objects.push_back({LW_ANIMATED_PAIR, WriteMorphObject(Quad(3, 2))});
    // The extras are pushed first and the sort is stable, so an extra with the same id as a
    // fixture model stays ahead of the fixture's entry once the list is ordered by id.
    std::stable_sort(objects.begin(), objects.end(),
                     [](const LibraryObject& x, const LibraryObject& y) { return x.id < y.id; });
    return WriteObjectsLibrary(objects);
}

std::vector<uint8_t> LevelWorld::MissionBlock(const LevelWorldMission& mission)
{
    // An override stands in for the whole block: world, instances and resource are then ignored.
    if (!mission.blockOverride.empty())
        return mission.blockOverride;
    return BuildMissionBlock(BuildCollisionSection(mission.world), mission.instances,
                             BuildMissionResource(mission.resource));
}

namespace {
// The game is one per process (the platform's folders, g_pGame): a second world
// alive beside the first would take them over and end the first one's run.
int s_liveWorlds = 0;
} // namespace

LevelWorld::LevelWorld(const LevelWorldData& data) : m_level(data.level)
{
    // The count rises before the check and falls only in the destructor, so a world that failed
    // part way still counts until it is deleted.
    if (++s_liveWorlds > 1)
        ADD_FAILURE() << "a second test world was made while another is alive: one world at a time";
    // mkdtemp fills in the X's of this writable array and creates the folder.
    char pattern[] = "/tmp/qv_level_XXXXXX";
    m_root = mkdtemp(pattern);
    std::filesystem::create_directories(m_root + "/res");
    std::filesystem::create_directories(m_root + "/home");
    const std::string res = m_root + "/res", home = m_root + "/home";
    Platform::Config config;
    config.headless = true;
    config.resDir = res.c_str();
    config.homeDir = home.c_str();
    Platform::Configure(config);

    Put(KFile_ObjectsLib, ObjectsLibraryFile(data.extraObjects));
    if (data.textures)
        Put(KFile_TexturesLib, TexturesLibraryFile(data.textureIds));
    // Any number of blocks: the particles writer would make up the missing ones.
    std::vector<std::vector<uint8_t>> blocks((size_t)data.particleBlocks, BuildParticleBlock({}));
    // Systems beyond the block count are dropped: with 9 blocks and two systems, blocks 0 and 1
    // hold them and blocks 2 to 8 stay empty.
    for (size_t i = 0; i < data.particleSystems.size() && i < blocks.size(); ++i)
        blocks[i] = BuildParticleBlock(data.particleSystems[i]);
    Put(KFile_Particles, BuildBar(blocks));
    PutLevelArchive(data);

    game = new cGame();
    g_pGame = game;
    // Each early return leaves m_ok false; the destructor still deletes whatever game was made.
    if (!game || !game->InitAppData())
        return;
    game->ClearStateStack();
    // As the start-up loading state makes it.
    level = new Level();
    game->pLevel = level;
    if (!level || level->m_objectsLibrary.Init() != 0 || level->initSceneObjects() != 0)
        return;
    if (data.textures && level->m_texturesLibrary.Init() != 0)
        return;
    game->nCurrentLevel = m_level;
    game->nCurrentMission = 0;
    // ok is true only once every earlier step has passed and the descriptor of m_level loads with
    // code 0.
    m_ok = game->LoadLevelDescriptor(m_level) == 0;
}

LevelWorld::~LevelWorld()
{
    --s_liveWorlds;
    delete game;
    game = nullptr;
    // The level is not deleted here, only forgotten; the platform goes back to a default config
    // before the root is removed.
    level = nullptr;
    g_pGame = nullptr;
    Platform::Configure(Platform::Config());
    std::filesystem::remove_all(m_root);
}

void LevelWorld::PutLevelArchive(const LevelWorldData& data) const
{
    LevelDescriptorData descriptor;
    std::vector<std::vector<uint8_t>> blocks;
    for (const LevelWorldMission& m : data.missions) {
        // Missions are walked in order, so mission i's block is block i of the archive, beside its
        // exclusions and params in the one descriptor.
        descriptor.missions.push_back(m.exclusions);
        for (const LevelParam& p : MissionParams(m.params))
            descriptor.params.push_back(p);
        blocks.push_back(MissionBlock(m));
    }
    // The sounds go in the middle of the three archive entries; the other two are left empty.
    const std::vector<uint8_t> sounds = data.soundsEntry.empty() ? BuildBar(data.sounds) : data.soundsEntry;
    Put(LevelFile(), BuildLevelArchive(BuildLevelDescriptor(descriptor), {{}, sounds, {}}, blocks));
}

std::string LevelWorld::LevelFile() const
{
    char name[32];
    // Level 1 gives "/Res/level01.bar".
    snprintf(name, sizeof name, "/Res/level%02d.bar", m_level);
    return name;
}

std::string LevelWorld::Host(const std::string& gamePath) const
{
    // rfind at position 0 tests for the prefix; any other path is taken to start with the six
    // characters of "/Home/", so "/Home/save.dat" maps to root/home/save.dat.
    if (gamePath.rfind("/Res/", 0) == 0)
        return m_root + "/res/" + gamePath.substr(5);
    return m_root + "/home/" + gamePath.substr(6);
}

void LevelWorld::Put(const std::string& gamePath, const std::vector<uint8_t>& bytes) const
{
    WriteFile(Host(gamePath), bytes);
}

int LevelWorld::LoadMission(int mission)
{
    game->nCurrentMission = mission;
    // Steps 0 to 4 inclusive, stopping at the first non-zero code.
    for (int step = 0; step <= 4; ++step) {
        const int rc = level->LoadMission(mission, step);
        if (rc != 0)
            return rc;
    }
    return 0;
}

int LevelWorld::ReloadMission(int mission, bool keepCache)
{
    // The clear keeps the cache only for the mission that is loaded next.
    game->nCurrentMission = mission;
    // The mission is made current before the clear so that the clear knows which mission comes
    // next.
    level->ClearMission(keepCache ? 1 : 0, true);
    return LoadMission(mission);
}

} // namespace qvtest
