// The interrogation configurations ("/Res/interrogation_configs.bar") read as the
// minigame reads them, on a layout sheet of the interrogation scene, fed every cut
// and a fixed series of damaged copies of a small good archive.
#include "BarWriter.h"
#include "FuzzTargets.h"
#include "GameDirs.h"
#include "MinigameWriter.h"
#include "Minigames/CMinigame_Interrogation.h"
#include "RobustKind.h"
#include "Sprite.h"
#include "SpriteWriter.h"
#include "common/FileNames.h"
#include "common/LZMAFile.h"

using namespace robust;

namespace {

// Each environment holds its own directory tree and a layout sprite, and every ReadConfiguration
// call below is given that same layout, so damaged archives are always read against one good
// sheet.
struct Env {
    GameDirs dirs;
    Sprite layout;

    Env()
    {
        // The sheet is stored under /Res and read back through LZMAFile and loadSprite. A failed
        // open or load is reported, but the environment is still built.
        const auto sheet = datakit::InterrogationLayoutSheet({{100, 100}, {300, 100}, {200, 250}}, 8);
        dirs.Put("/Res/layout.bin", datakit::BuildSpriteStream(sheet));
        LZMAFile* f = LZMAFile::Open("/Res/layout.bin", 0, 0, false);
        EXPECT_NE(f, nullptr);
        if (f) {
            EXPECT_EQ(layout.loadSprite(f, 33, 0, 0), 0);
        }
        LZMAFile::Close(f);
    }
};

// The fields to damage are the archive's own .bar fields plus two for each of the three entries:
// the 4-byte word at the entry's start and the single byte after it.
Fixture Configs()
{
    const std::vector<datakit::InterrogationConfigRecord> configs = {
        {50, {{1, 0, 60, -1}, {255, 0, 60, -1}}},
        {45, {{1, 0, 60, 40}, {2, 1, 60, 40}, {3, 2, 60, -1}}},
        {30, {{1, 2, 50, -1}}},
    };
    Fixture fixture{datakit::BuildInterrogationConfigs(configs), {}};
    AddBarFields(fixture.bytes, 0, fixture.fields);
    for (int i = 0; i < (int)configs.size(); i++) {
        const size_t at = BarEntryStart(fixture.bytes, 0, i);
        fixture.fields.push_back({at, 4});
        fixture.fields.push_back({at + 4, 1});
    }
    return fixture;
}

int LoadConfigs(Env& env, const Bytes& bytes)
{
    env.dirs.Put(KFile_Interrogation, bytes);
    int rc = 0;
    // Index 200 lies past the three entries the good archive holds. A nonzero result is remembered
    // but the loop goes on, so every index is read and the last failure is returned.
    for (int config : {0, 1, 2, 200}) {
        u32 time = 0;
        u8 count = 0;
        CIRCLE circles[CMinigameInterrogation::MAX_CIRCLES];
        const int r = CMinigameInterrogation::ReadConfiguration(KFile_Interrogation, config, &env.layout, time,
                                                                circles, count);
        if (r != 0) {
            rc = r;
            continue;
        }
        // The count must fit the MAX_CIRCLES array passed in above.
        EXPECT_LE(count, CMinigameInterrogation::MAX_CIRCLES);
        for (int i = 0; i < count; i++)
            EXPECT_GE(circles[i].currentRadius, 0) << "radii fit the signed current radius";
    }
    return rc;
}

const Kind<Env> kKinds[] = {
    {"InterrogationConfigs", Configs, LoadConfigs},
};
[[maybe_unused]] const bool kFuzz = FuzzKinds(kKinds);

struct InterrogationKind : ::testing::TestWithParam<Kind<Env>> {};

} // namespace

TEST_P(InterrogationKind, DamagedConfigurationsAreRefusedOrReadSafely)
{
    Env env;
    RunKind(env, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Minigames, InterrogationKind, ::testing::ValuesIn(kKinds), KindName<Env>);
