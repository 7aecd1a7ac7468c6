// The sample level "/Res/level01.bar": its missions laid out from solid blocks in
// centimetres. Each block is both the collision world (ground slabs as triangles,
// obstacles as boxes) and a visible object of the objects library (a textured box
// lit by vertex colours), so what the hero stands on is what the player sees.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "CollisionWriter.h"
#include "MissionBlockWriter.h"
#include "MissionResourceWriter.h"
#include "ObjectWriter.h"

namespace mkdata {

enum {
    SAMPLE_LEVEL = 1,
    SAMPLE_MISSIONS = 4, // the missions of SampleLevel.cpp's table
    // Object ids of the blocks' visible boxes: mission m's block b is FIRST + m * 100 + b.
    SAMPLE_BLOCK_OBJECT_FIRST = 2000,
    // Object ids of the missions' skies: mission m's is FIRST + m.
    SAMPLE_SKY_OBJECT_FIRST = 1990,
    // Textures drawn in code for the blocks.
    TEX_STONE = 300,
    TEX_WOOD = 301,
    TEX_PLASTER = 302,
    TEX_GROUND = 303,
    TEX_SKY = 304,
    // The speaker face of the tutorial messages.
    SAMPLE_FACE = 0,
};

// A solid block, min and max corners in cm. Ground slabs are walked on (their top
// is collision triangles); other blocks are collision boxes.
struct SampleBlock {
    int x0, y0, z0, x1, y1, z1;
    int16_t texture;
    bool ground;
    // The collision box's codes: kind, unused, then the min X, max X, min Y and max
    // Y sides. Walls are climbable on every side unless a mission says otherwise.
    std::array<int8_t, 6> codes = {0, 0, 8, 8, 8, 8};
    // Drawn only up to this height above its bottom (0: drawn whole); above it the
    // box stops the hero unseen.
    int shownHeight = 0;
};

// The part of a block that is drawn.
SampleBlock DrawnPart(const SampleBlock& b);

struct SampleMission {
    std::vector<SampleBlock> blocks;
    datakit::MissionResource resource;
    // The mission's title (shown while it loads) and its messages in English,
    // German, French, Italian and Spanish.
    std::array<const char*, 5> title;
    std::vector<std::array<const char*, 5>> texts;
    // The fog colour (0xRRGGBB), which is also the colour of the sky's horizon,
    // and the ambient sound loop.
    uint32_t fog = 0x8FA8C0;
    int32_t ambientSound = 6;
    // The minigames the mission offers (their sheets are loaded with it).
    bool pickpocketing = false;
    bool interrogation = false;
    // Things only drawn, placed after the blocks and the sky.
    std::vector<datakit::PlacedInstance> props;
};

// Mission `mission` of the level, as its maker in the table builds it.
SampleMission SampleMissionData(int mission);
// The index of the mission whose English title is `title`, or -1.
int SampleMissionTitled(const char* title);
// How far along x the mission's blocks reach (cm): the length its map covers.
int SampleCourseLength(const SampleMission& mission);
// The string id of text `index` of a mission (the id its voice line follows from).
int SampleStringId(int mission, int index);
// The string id of a mission's title: the loading screen's, counted over all missions.
int SampleTitleStringId(int mission);

datakit::CollisionWorldData SampleCollision(const SampleMission& mission);
// The placed instances: the blocks' boxes in block order, then the sky.
std::vector<datakit::PlacedInstance> SampleInstances(const SampleMission& mission, int missionIndex);
// The visible boxes and the sky of every mission, for the objects library.
std::vector<datakit::LibraryObject> SampleBlockObjects();
// The block textures and the sky's clouds as texture library records.
std::vector<std::pair<uint16_t, std::vector<uint8_t>>> SampleBlockTextures();

std::vector<uint8_t> BuildSampleLevel();

} // namespace mkdata
