#include "StressMission.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "BarWriter.h"
#include "CollisionWriter.h"
#include "LevelWriter.h"
#include "Libraries.h"
#include "MissionBlockWriter.h"
#include "MissionResourceWriter.h"
#include "MissionScriptBuilder.h"
#include "ObjectWriter.h"
#include "SampleLevel.h"
#include "SampleMissionKit.h"
#include "SampleRooftops.h"

namespace bench {

using namespace datakit;

namespace {

enum {
    CELL = 100,          // cm, a terrain cell's side
    TILE_CELLS = 10,     // a drawn terrain tile is 10 x 10 cells
    TERRAIN_TILE_OBJECT = 2900,
    PANE_OBJECT = 2901,
    PANE_TEXTURE = 160,  // an effect texture with alpha: its faces are drawn through the alpha list
    PANE_SIZE = 60,
    BEAT = 400,          // cm, a guard's beat (shorter than the distance a walk may take)
    NPC_GUARD = 0,
    LOOK_GUARD = 7,
    KIND_POWER_UP_ORB = 256,
    KIND_PUSH_CRATE = 0x80,
};
// The object types whose instances carry the level's particle managers, one each.
const int16_t kParticleObjects[] = {57, 2753, 62, 4784, 4581, 66, 4501, 29, 50};

int32_t Fixed(int cm) { return (int32_t)((int64_t)cm * 65536 / 100); }

// The terrain's side in cm, centred on the origin.
int Side(const StressSize& s) { return s.terrainCells * CELL; }

CollisionWorldData Terrain(const StressSize& s)
{
    CollisionWorldData w;
    const int n = s.terrainCells, half = Side(s) / 2;
    std::vector<int16_t> ids((size_t)(n + 1) * (n + 1));
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i)
            ids[(size_t)j * (n + 1) + i] = w.AddVertex(Fixed(i * CELL - half), Fixed(j * CELL - half), 0);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const size_t a = (size_t)j * (n + 1) + i;
            w.AddQuad(ids[a], ids[a + 1], ids[a + 1 + (n + 1)], ids[a + (n + 1)]);
        }
    LinkCollisionNeighbours(w);
    SortCollisionWorld(w);
    return w;
}

// Corners a, b, c, d of a square as two faces, its texture spread over it once.
void AddSquare(MorphMesh& mesh, int16_t a, int16_t b, int16_t c, int16_t d, int16_t material, uint32_t shade)
{
    const int16_t corners[2][3] = {{a, b, c}, {a, c, d}};
    const int16_t uv[2][6] = {{0, 0, 1023, 0, 1023, 1023}, {0, 0, 1023, 1023, 0, 1023}};
    for (int t = 0; t < 2; ++t) {
        MorphFace f;
        f.v1 = corners[t][0];
        f.v2 = corners[t][1];
        f.v3 = corners[t][2];
        f.material = material;
        for (int k = 0; k < 6; ++k)
            f.uv[k] = uv[t][k];
        for (uint32_t& colour : f.colour)
            colour = shade;
        mesh.faces.push_back(f);
    }
}

// A square of TILE_CELLS x TILE_CELLS cells, its corner at the origin, two faces a
// cell, shaded in a checker so that the cells read.
MorphObject TerrainTile()
{
    MorphMesh mesh;
    mesh.name = "terrain";
    const int n = TILE_CELLS, row = n + 1;
    mesh.nv = row * row;
    mesh.flags = 3;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const int16_t a = (int16_t)(j * row + i), b = (int16_t)(a + 1), c = (int16_t)(a + 1 + row),
                          d = (int16_t)(a + row);
            AddSquare(mesh, a, b, c, d, mkdata::TEX_GROUND, (i + j) % 2 ? 0xC8C8C8 : 0xF0F0F0);
        }
    MorphObject o;
    o.meshes.push_back(mesh);
    MorphAnimation rest;
    std::vector<int16_t> frame = {0, 0, 0};
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i)
            frame.insert(frame.end(), {(int16_t)(i * CELL), (int16_t)(j * CELL), 0});
    rest.frames.push_back(frame);
    o.animations.push_back(rest);
    return o;
}

// An upright square textured with an effect texture that has alpha.
MorphObject Pane()
{
    MorphMesh mesh;
    mesh.name = "pane";
    mesh.nv = 4;
    mesh.flags = 3;
    AddSquare(mesh, 0, 1, 2, 3, PANE_TEXTURE, 0xFFFFFF);
    MorphObject o;
    o.meshes.push_back(mesh);
    MorphAnimation rest;
    const int16_t h = PANE_SIZE / 2;
    rest.frames.push_back({0, 0, 0, (int16_t)-h, 0, 0, h, 0, 0, h, 0, PANE_SIZE, (int16_t)-h, 0, PANE_SIZE});
    o.animations.push_back(rest);
    return o;
}

std::vector<PlacedInstance> Instances(const StressSize& s)
{
    std::vector<PlacedInstance> out;
    const int half = Side(s) / 2, tiles = s.terrainCells / TILE_CELLS, step = TILE_CELLS * CELL;
    for (int j = 0; j < tiles; ++j)
        for (int i = 0; i < tiles; ++i) {
            PlacedInstance p;
            p.type = TERRAIN_TILE_OBJECT;
            p.x = (int16_t)(i * step - half);
            p.y = (int16_t)(j * step - half);
            out.push_back(p);
        }
    // Panes in rows ahead of the hero, facing him, in the camera's view.
    for (int k = 0; k < s.panes; ++k) {
        PlacedInstance p;
        p.type = PANE_OBJECT;
        p.x = (int16_t)(-700 + (k % 16) * 90);
        p.y = (int16_t)(600 + (k / 16) * 80);
        p.z = 0;
        out.push_back(p);
    }
    for (size_t k = 0; k < sizeof kParticleObjects / sizeof kParticleObjects[0]; ++k) {
        PlacedInstance p;
        p.type = (uint16_t)kParticleObjects[k];
        p.x = (int16_t)(-600 + (int)k * 150);
        p.y = 450;
        out.push_back(p);
    }
    return out;
}

// A guard at (x, y) pacing a beat along x; the waypoint of the beat's far end
// follows it.
void AddGuard(std::vector<ResWaypoint>& entities, int16_t x, int16_t y, int16_t firstId)
{
    ResWaypoint near = mkdata::Entity(NPC_GUARD, x, y, 0, {0, LOOK_GUARD}, 0, {(int16_t)(firstId + 1)});
    near.children.push_back({2, 0, 0, 0});
    ResWaypoint far = mkdata::Entity(NPC_GUARD, (int16_t)(x + BEAT), y, 0, {0, LOOK_GUARD}, 0, {firstId});
    far.children.push_back({0, 0, 0, 0});
    entities.push_back(near);
    entities.push_back(far);
}

MissionResource Resource(const StressSize& s)
{
    // The course: the hero's start and the trigger that runs the start script.
    std::vector<ResWaypoint> course = {mkdata::HeroStart(0, 0, 0),
                                       TriggerWaypoint(0, 0, 0, AREA_CIRCLE, 100, 100, TRIG_START, 0)};
    const int16_t first = (int16_t)course.size();
    std::vector<ResWaypoint> entities;
    MissionScript start;
    // Guards in rings round the hero, within the distance at which NPCs are
    // updated; the fighters are the nearest and attack on sight.
    for (int k = 0; k < s.npcs; ++k) {
        const int ring = k < s.fighters ? 0 : 1 + (k - s.fighters) / 16;
        const double radius = 350.0 + ring * 250.0, angle = (k % 16) * 2 * M_PI / 16 + ring * 0.2;
        const int16_t id = (int16_t)(first + entities.size());
        AddGuard(entities, (int16_t)std::lround(radius * std::cos(angle)),
                 (int16_t)std::lround(radius * std::sin(angle)), id);
        if (k < s.fighters)
            start.Op(OP_NPC_COMBAT_ON_SIGHT, {id, 1});
    }
    for (int k = 0; k < s.orbs; ++k)
        entities.push_back(mkdata::Entity(mkdata::WPT_OBJECT, (int16_t)(-900 + k * 90), -500, 0,
                                          {0, 0, 0, KIND_POWER_UP_ORB, 0}));
    for (int k = 0; k < s.crates; ++k)
        entities.push_back(mkdata::Entity(mkdata::WPT_OBJECT, (int16_t)(-900 + (k % 12) * 150),
                                          (int16_t)(-900 - (k / 12) * 150), 0,
                                          {mkdata::SAMPLE_PUSH_CRATE_MODEL, 0, 0, KIND_PUSH_CRATE, 0}));
    MissionResource r;
    mkdata::Chain(r, course, entities, {start});
    return r;
}

std::vector<uint8_t> Level(const StressSize& s)
{
    LevelMissionParams params;
    params.fog = 0x8FA8C0;
    params.minimap[0] = -Side(s) / 2;
    params.minimap[1] = -Side(s) / 2;
    params.minimap[2] = Side(s);
    params.minimap[3] = Side(s);
    params.pauseSound = 9;
    params.ambient[0] = 6;
    LevelDescriptorData descriptor;
    descriptor.missions.push_back(LevelMissionExclusions());
    descriptor.params = MissionParams(params);
    const std::vector<uint8_t> block =
        BuildMissionBlock(BuildCollisionSection(Terrain(s)), Instances(s), BuildMissionResource(Resource(s)));
    return BuildLevelArchive(BuildLevelDescriptor(descriptor), {{}, BuildBar({{0, 0, 0, 0}}), {}}, {block});
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), (std::streamsize)bytes.size());
    out.close();
    return !bytes.empty() && static_cast<bool>(out);
}

} // namespace

StressSize StressAt(int quarters)
{
    StressSize s;
    s.npcs = 16 * quarters;
    s.fighters = 4 * quarters;
    // Faces grow with the area: the side grows with the square root.
    s.terrainCells = (int)std::lround(50 * std::sqrt((double)quarters) / (double)TILE_CELLS) * TILE_CELLS;
    s.orbs = 5 * quarters;
    s.crates = 6 * quarters;
    s.panes = 28 * quarters;
    return s;
}

bool WriteStressData(const std::string& sampleDir, const std::string& dir, const StressSize& size, std::string& error)
{
    std::error_code ec;
    std::filesystem::copy(sampleDir, dir,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing,
                          ec);
    if (ec) {
        error = "cannot copy " + sampleDir + ": " + ec.message();
        return false;
    }
    const std::vector<LibraryObject> objects = {{TERRAIN_TILE_OBJECT, WriteMorphObject(TerrainTile())},
                                                {PANE_OBJECT, WriteMorphObject(Pane())}};
    std::vector<LibraryObject> extra = objects;
    // The particle managers' objects are panes too, so that they join the alpha list.
    for (int16_t type : kParticleObjects)
        extra.push_back({(uint16_t)type, WriteMorphObject(Pane())});
    if (!WriteFile(dir + "/objectslib.bar", mkdata::BuildObjectsLibrary(extra)) ||
        !WriteFile(dir + "/level01.bar", Level(size))) {
        error = "cannot write the stress level into " + dir;
        return false;
    }
    return true;
}

} // namespace bench
