// A level as the game has it, for the level, hero and NPC tests: a fresh "/Res"
// and "/Home" on the headless platform, a small level archive, objects library,
// particles file (and, when asked, a textures library) written by the data kit,
// the game object, and the Level created and initialised as the start-up does.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "CollisionWriter.h"
#include "LevelWriter.h"
#include "MissionBlockWriter.h"
#include "MissionResourceWriter.h"
#include "ObjectWriter.h"
#include "ParticlesWriter.h"

class cGame;
class Level;

namespace qvtest {

// Object ids of the fixture's objects library besides the level's own models.
enum {
    LW_BAKED = 100,      // a single-frame quad
    LW_ANIMATED = 1200,  // a quad with one animation of three frames
    LW_BAKED_2 = 101,    // another single-frame quad
    LW_ANIMATED_PAIR = 1201, // two quads with one animation of three frames
};

struct LevelWorldMission {
    datakit::CollisionWorldData world = FloorWorld();
    std::vector<datakit::PlacedInstance> instances;
    datakit::MissionResource resource = OneWaypoint();
    datakit::LevelMissionParams params;
    datakit::LevelMissionExclusions exclusions;
    // When not empty, written as the mission block instead of the parts above.
    std::vector<uint8_t> blockOverride;

    // A 20 m square floor at z = 0 from (0, 0).
    static datakit::CollisionWorldData FloorWorld();
    static datakit::MissionResource OneWaypoint();
};

// LevelWorldMission's floor with solid boxes.
datakit::CollisionWorldData FloorWith(const std::vector<datakit::CollisionBox>& boxes);
// A box from its corners in the world's units, `kind` its first face code and
// `minXSide`, `maxXSide` the codes of its min-x and max-x sides.
datakit::CollisionBox RawBox(int x0, int y0, int z0, int x1, int y1, int z1, int kind = 0, int minXSide = 0,
                             int maxXSide = 0);

struct LevelWorldData {
    int level = 1;
    std::vector<LevelWorldMission> missions = std::vector<LevelWorldMission>(1);
    // The level's sound blobs (archive entry 2).
    std::vector<std::vector<uint8_t>> sounds = {{1, 2, 3}};
    // When not empty, written as entry 2 instead of the table of `sounds`.
    std::vector<uint8_t> soundsEntry;
    // Blocks of "/Res/particles.bar" (empty blocks).
    int particleBlocks = 9;
    // The particle systems of the first blocks (the mission particle managers').
    std::vector<std::vector<datakit::ParticleRecord>> particleSystems;
    // Objects added to the library (ids not among the fixture's own).
    std::vector<datakit::LibraryObject> extraObjects;
    // Write and initialise a textures library too (needs a current GL context),
    // of these texture ids (ascending), each an 8x8 grey picture.
    bool textures = false;
    std::vector<uint16_t> textureIds = {22};
};

class LevelWorld {
public:
    explicit LevelWorld(const LevelWorldData& data = LevelWorldData());
    ~LevelWorld();
    LevelWorld(const LevelWorld&) = delete;
    LevelWorld& operator=(const LevelWorld&) = delete;

    // Every file written and the level created, initialised and its descriptor loaded.
    bool ok() const { return m_ok; }
    // Makes `mission` current and runs LoadMission steps 0 to 4: 0, or the first
    // failing step's code.
    int LoadMission(int mission);
    // As the loading state: ClearMission, then LoadMission.
    int ReloadMission(int mission, bool keepCache);

    // Host path of a game path ("/Res/..." or "/Home/...") and writing there.
    std::string Host(const std::string& gamePath) const;
    void Put(const std::string& gamePath, const std::vector<uint8_t>& bytes) const;
    std::string LevelFile() const;
    // Writes the level archive of `data` (its level number is the world's): the
    // descriptor already loaded stays, so missions may change but not their count.
    void PutLevelArchive(const LevelWorldData& data) const;

    // The level's objects library as the fixture writes it (also usable alone).
    static std::vector<uint8_t> ObjectsLibraryFile(const std::vector<datakit::LibraryObject>& extra);
    static std::vector<uint8_t> MissionBlock(const LevelWorldMission& mission);
    // A 120x80 quad object in the x-z plane, `meshes` copies of it, with one
    // animation of `frames` still frames (the objects the fixture's library has);
    // or in another colour (0x00BBGGRR) and with more alike animations.
    static std::vector<uint8_t> QuadObjectEntry(int frames, int meshes = 1, uint32_t colour = 0xFFFFFF,
                                                int animations = 1);

    cGame* game = nullptr;
    Level* level = nullptr;

private:
    std::string m_root;
    int m_level;
    bool m_ok = false;
};

} // namespace qvtest
