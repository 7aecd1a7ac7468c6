#include "SampleLevel.h"

#include <algorithm>
#include <cstring>
#include <cmath>

#include "BarWriter.h"
#include "ByteWriter.h"
#include "Canvas.h"
#include "LevelWriter.h"
#include "MissionScriptBuilder.h"
#include "SampleMissionKit.h"
#include "TextureWriter.h"

namespace mkdata {

using namespace datakit;

namespace {

enum { UV_PER_CM = 1023 / 200 }; // about one texture repeat every 2 m
// How far the deadly floor under a mission reaches beyond its blocks: farther than
// a running hero drifts while he falls to it.
enum { SIDE_FLOOR_MARGIN = 3000 };

// The sky: a sphere of 60 m round the camera, inside the 70 m the camera sees,
// so that every view ends on it; its clouds repeat four times round it.
enum { SKY_RADIUS = 6000, SKY_SLICES = 24, SKY_CLOUD_REPEATS = 4, UV_REPEAT = 1024 };
// The rings of the sky by elevation in degrees, from overhead to below: close
// together near the horizon, where the camera mostly looks and the colour changes.
const int kSkyRings[] = {90, 60, 35, 20, 11, 5, 0, -8, -30, -90};
enum { SKY_RINGS = sizeof(kSkyRings) / sizeof(kSkyRings[0]) };
// The sky's colour overhead (0xRRGGBB); the horizon takes the mission's fog colour.
const uint32_t SKY_ZENITH = 0x3A64B4;

// Mission m's texts are strings 3072 + 1024 m onward: the game finds a line's voice
// by its id within its block of 1024.
enum { FIRST_MISSION_STRING = 3072, MISSION_STRING_BLOCK = 1024, FIRST_TITLE_STRING = 1101 };

// The level's missions in campaign order.
using MissionMaker = SampleMission (*)(int index);
const MissionMaker kMissionMakers[SAMPLE_MISSIONS] = {MovementCourse, GuardYard, Rooftops, Ending};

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

// The deadly floor: one box under the whole mission, a deadly fall below the
// lowest of its blocks and reaching beyond them on every side, so that a hero who
// steps off an edge or falls past the ground anywhere dies on it rather than
// falling for ever. A box and not triangles: the ground below a point is the
// highest box top under it and then a triangle only above that, so this floor
// never stands in for the ground over it (the first triangle found would). It
// is not drawn: nothing of the course is seen from there.
CollisionBox DeadlyFloor(const SampleMission& m)
{
    int x0 = m.blocks[0].x0, y0 = m.blocks[0].y0, x1 = m.blocks[0].x1, y1 = m.blocks[0].y1, low = m.blocks[0].z1;
    for (const SampleBlock& b : m.blocks) {
        x0 = std::min(x0, b.x0);
        y0 = std::min(y0, b.y0);
        x1 = std::max(x1, b.x1);
        y1 = std::max(y1, b.y1);
        low = std::min(low, b.z1);
    }
    const int z = low + PIT_FLOOR, far = SIDE_FLOOR_MARGIN;
    CollisionBox floor;
    floor.minX = CmToFixed(x0 - far);
    floor.minY = CmToFixed(y0 - far);
    floor.minZ = CmToFixed(z - SLAB_DEPTH);
    floor.maxX = CmToFixed(x1 + far);
    floor.maxY = CmToFixed(y1 + far);
    floor.maxZ = CmToFixed(z);
    return floor;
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

MorphObject BlockObject(const SampleBlock& block)
{
    const SampleBlock b = DrawnPart(block);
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

// 0xRRGGBB colours a and b mixed, t from 0 (a) to 1 (b).
uint32_t MixRgb(uint32_t a, uint32_t b, double t)
{
    uint32_t out = 0;
    for (int shift : {16, 8, 0}) {
        const double ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
        out |= (uint32_t)std::lround(ca + (cb - ca) * t) << shift;
    }
    return out;
}

// A 0xRRGGBB colour as a face's vertex colour, 0xBBGGRR.
uint32_t FaceColour(uint32_t rgb) { return (rgb & 0xFF) << 16 | (rgb & 0xFF00) | rgb >> 16; }

// The sky round the camera: a sphere seen from inside, its clouds modulated by a
// gradient from the horizon (the mission's fog colour) up to a deep blue overhead
// and down to a darker haze below, where no ground is drawn.
MorphObject SkyObject(uint32_t horizon)
{
    // Vertex of ring r and meridian `slice`; the first and last rings are the poles,
    // one vertex each.
    auto index = [](int ring, int slice) {
        if (ring == 0)
            return 0;
        if (ring == SKY_RINGS - 1)
            return 1 + (SKY_RINGS - 2) * SKY_SLICES;
        return 1 + (ring - 1) * SKY_SLICES + slice % SKY_SLICES;
    };
    auto colour = [horizon](int ring) {
        const double up = std::sin(kSkyRings[ring] * M_PI / 180); // 1 overhead, 0 at the horizon, -1 below
        const uint32_t haze = MixRgb(horizon, 0x000000, 0.4);
        return FaceColour(up >= 0 ? MixRgb(horizon, SKY_ZENITH, std::pow(up, 0.4)) : MixRgb(horizon, haze, -up));
    };
    MorphMesh mesh;
    mesh.name = "sky";
    mesh.nv = 2 + (SKY_RINGS - 2) * SKY_SLICES;
    mesh.flags = 3;
    for (int ring = 0; ring + 1 < SKY_RINGS; ++ring)
        for (int slice = 0; slice < SKY_SLICES; ++slice) {
            // The quad between two rings and two meridians as two triangles wound
            // to face the centre; at a pole one of them is a sliver, left out.
            const int quad[4][2] = {{ring, slice}, {ring + 1, slice}, {ring + 1, slice + 1}, {ring, slice + 1}};
            const int tris[2][3] = {{0, 2, 1}, {0, 3, 2}};
            for (const auto& tri : tris) {
                MorphFace f;
                int16_t v[3];
                for (int i = 0; i < 3; ++i) {
                    const int* corner = quad[tri[i]];
                    v[i] = (int16_t)index(corner[0], corner[1]);
                    f.uv[2 * i] = (int16_t)(corner[1] * UV_REPEAT * SKY_CLOUD_REPEATS / SKY_SLICES);
                    f.uv[2 * i + 1] = (int16_t)((90 - kSkyRings[corner[0]]) * UV_REPEAT / 90);
                    f.colour[i] = colour(corner[0]);
                }
                if (v[0] == v[1] || v[1] == v[2] || v[0] == v[2])
                    continue;
                f.v1 = v[0];
                f.v2 = v[1];
                f.v3 = v[2];
                f.material = TEX_SKY;
                mesh.faces.push_back(f);
            }
        }
    MorphObject o;
    o.meshes.push_back(mesh);
    MorphAnimation rest;
    std::vector<int16_t> frame = {0, 0, 0};
    const double radius = SKY_RADIUS;
    for (int v = 0; v < mesh.nv; ++v) {
        const int ring = v == 0 ? 0 : v == mesh.nv - 1 ? SKY_RINGS - 1 : 1 + (v - 1) / SKY_SLICES;
        const int slice = ring == 0 || ring == SKY_RINGS - 1 ? 0 : (v - 1) % SKY_SLICES;
        const double up = kSkyRings[ring] * M_PI / 180, around = 2 * M_PI * slice / (double)SKY_SLICES;
        frame.push_back((int16_t)std::lround(radius * std::cos(up) * std::cos(around)));
        frame.push_back((int16_t)std::lround(radius * std::cos(up) * std::sin(around)));
        frame.push_back((int16_t)std::lround(radius * std::sin(up)));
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
    case TEX_SKY: // soft white clouds over a light veil, repeating at every edge
        c.Fill(0, 0, 64, 64, {205, 205, 210, 255});
        for (int i = 0; i < 14; ++i) {
            const int x = (i * 41 + 7) % 64, y = (i * 23 + 5) % 32 + 8, r = 5 + i % 4 * 2;
            for (int dx : {-64, 0, 64})
                c.Disc(x + dx, y, r, {255, 255, 255, 110});
        }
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
    static const std::vector<SampleMission> missions = [] {
        std::vector<SampleMission> made;
        for (int i = 0; i < SAMPLE_MISSIONS; ++i) {
            SampleMission m = kMissionMakers[i](i);
            // The start script (script 0) sets the camera's lead first and makes
            // the sky, the instance after the blocks, follow the camera.
            std::vector<ResScriptAction>& start = m.resource.scripts[0].actions;
            start.insert(start.begin(), {OP_CAMERA_LEAD, {NO_LEAD, LEAD_BACK, LEAD_FRONT}});
            start.push_back({OP_INSTANCE_FOLLOW_CAMERA, {(int16_t)m.blocks.size(), 1}});
            made.push_back(std::move(m));
        }
        return made;
    }();
    return missions[m];
}

} // namespace

SampleMission SampleMissionData(int mission)
{
    return Mission(mission);
}

int SampleMissionTitled(const char* title)
{
    for (int m = 0; m < SAMPLE_MISSIONS; ++m)
        if (std::strcmp(Mission(m).title[0], title) == 0)
            return m;
    return -1;
}

int SampleCourseLength(const SampleMission& mission)
{
    int length = 0;
    for (const SampleBlock& b : mission.blocks)
        length = std::max(length, b.x1);
    return length;
}

int SampleStringId(int mission, int index)
{
    return FIRST_MISSION_STRING + MISSION_STRING_BLOCK * mission + index;
}

int SampleTitleStringId(int mission)
{
    // Level 0 has no missions, so level 1's titles come first.
    return FIRST_TITLE_STRING + mission;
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
        box.codes = b.codes;
        w.boxes.push_back(box);
    }
    if (!mission.blocks.empty())
        w.boxes.push_back(DeadlyFloor(mission));
    LinkCollisionNeighbours(w);
    SortCollisionWorld(w);
    return w;
}

SampleBlock DrawnPart(const SampleBlock& b)
{
    SampleBlock drawn = b;
    if (b.shownHeight > 0)
        drawn.z1 = std::min(b.z1, b.z0 + b.shownHeight);
    return drawn;
}

std::vector<PlacedInstance> SampleInstances(const SampleMission& mission, int missionIndex)
{
    std::vector<PlacedInstance> out;
    for (size_t i = 0; i < mission.blocks.size(); ++i) {
        const SampleBlock b = DrawnPart(mission.blocks[i]);
        PlacedInstance p;
        p.type = (uint16_t)(SAMPLE_BLOCK_OBJECT_FIRST + missionIndex * 100 + (int)i);
        p.x = (int16_t)((b.x0 + b.x1) / 2);
        p.y = (int16_t)((b.y0 + b.y1) / 2);
        p.z = (int16_t)((b.z0 + b.z1) / 2);
        out.push_back(p);
    }
    // The sky, moved to the camera by the start script.
    PlacedInstance sky;
    sky.type = (uint16_t)(SAMPLE_SKY_OBJECT_FIRST + missionIndex);
    out.push_back(sky);
    out.insert(out.end(), mission.props.begin(), mission.props.end());
    return out;
}

std::vector<LibraryObject> SampleBlockObjects()
{
    std::vector<LibraryObject> out;
    for (int m = 0; m < SAMPLE_MISSIONS; ++m) {
        for (size_t i = 0; i < Mission(m).blocks.size(); ++i)
            out.push_back({(uint16_t)(SAMPLE_BLOCK_OBJECT_FIRST + m * 100 + (int)i),
                           WriteMorphObject(BlockObject(Mission(m).blocks[i]))});
        out.push_back({(uint16_t)(SAMPLE_SKY_OBJECT_FIRST + m), WriteMorphObject(SkyObject(Mission(m).fog))});
    }
    return out;
}

std::vector<std::pair<uint16_t, std::vector<uint8_t>>> SampleBlockTextures()
{
    std::vector<std::pair<uint16_t, std::vector<uint8_t>>> out;
    for (int t : {TEX_STONE, TEX_WOOD, TEX_PLASTER, TEX_GROUND, TEX_SKY}) {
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
        params.fog = mission.fog;
        params.minimap[0] = 0;
        params.minimap[1] = 0;
        params.minimap[2] = SampleCourseLength(mission);
        params.minimap[3] = COURSE_WIDTH;
        params.pauseSound = 9;
        params.ambient[0] = mission.ambientSound;
        params.pickpocketing = mission.pickpocketing;
        params.interrogation = mission.interrogation;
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
