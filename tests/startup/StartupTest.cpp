#include "StartupFixture.h"

#include "BarWriter.h"
#include "ByteWriter.h"
#include "CPlayerProfile.h"
#include "SaveWriter.h"
#include "SpriteWriter.h"
#include "GameStates/GS_Error.h"
#include "Game_Mem.h"
#include "LoadFailure.h"
#include "LogCapture.h"
#include "GameStates/GS_NewLogo.h"
#include "Level/Level.h"
#include "Sound/SoundManager.h"
#include "common/StringManager.h"
#include "Effects/CParticleEngine.h"
#include "Storage/StorageMgr.h"
#include "Video/BVideoPlayer.h"
#include "menu/GS_MainMenu.h"
#include "menu/GS_SelectLanguage.h"
#include "menu/LanguageChoice.h"

#include <filesystem>
#include <vector>

namespace {

struct FrameRecord {
    int step;        // loading step after the frame, or -2 without a loading state
    long long ticks; // virtual time after the frame
    int frameLimit;
};

class StartupSequence : public StartupTest {
protected:
    // Runs frames until the loading state is gone (or maxFrames ran).
    std::vector<FrameRecord> Run(int maxFrames = 200)
    {
        std::vector<FrameRecord> frames;
        for (int i = 0; i < maxFrames; ++i) {
            long long ticks = Frame();
            GS_LoadGame* loading = Loading();
            frames.push_back({loading ? loading->m_nLoadStep : -2, ticks, game->m_frameLimit});
            if (!loading && i > 0)
                break;
        }
        return frames;
    }
};

TEST_F(StartupSequence, LoadsOneStepPerFrameThenHoldsTheLogoAndOpensTheLanguageMenu)
{
    StartGame();
    ASSERT_NE(game->CurrentState(), nullptr);
    EXPECT_TRUE(game->CurrentState()->isKindOf(STATE_KIND_LOGO));
    EXPECT_EQ(badaVideoPlayer, nullptr) << "no application frame, no video";

    std::vector<FrameRecord> frames = Run();
    ASSERT_GE(frames.size(), 12u);
    // Frame 0: the logo state pushes the loader; then steps 0..7, one per frame.
    EXPECT_EQ(frames[0].step, GS_LoadGame::STEP_INIT);
    for (int s = 0; s <= 7; ++s)
        EXPECT_EQ(frames[1 + s].step, s) << "frame " << 1 + s;
    // Without a video step 8 is over at once.
    EXPECT_EQ(frames[9].step, GS_LoadGame::STEP_LOGO);
    long long logoStart = frames[8].ticks;
    for (size_t i = 1; i + 1 < frames.size(); ++i) {
        EXPECT_EQ(frames[i].ticks - frames[i - 1].ticks, FRAME_LIMIT_STARTUP) << "frame " << i;
        EXPECT_EQ(frames[i].frameLimit, FRAME_LIMIT_STARTUP);
    }
    // The menu comes only once 3000 ms of logo have passed, and the pace changes.
    const FrameRecord& last = frames.back();
    EXPECT_EQ(last.step, -2);
    EXPECT_GT(last.ticks - logoStart, (long long)GS_LoadGame::LOGO_MIN_TIME);
    EXPECT_LE(frames[frames.size() - 2].ticks - logoStart, (long long)GS_LoadGame::LOGO_MIN_TIME + FRAME_LIMIT_STARTUP);
    EXPECT_EQ(last.frameLimit, FRAME_LIMIT_PLAY);
    EXPECT_EQ(Frame() - last.ticks, FRAME_LIMIT_PLAY);

    // First start: the language menu over the logo state; everything start-up made is there.
    EXPECT_EQ(game->_nStateIndex, 1);
    EXPECT_TRUE(game->_pStateStack[0]->isKindOf(STATE_KIND_LOGO));
    EXPECT_NE(dynamic_cast<GS_SelectLanguage*>(game->CurrentState()), nullptr);
    EXPECT_EQ(g_bLanguageWasSelected, 0);
    ASSERT_NE(game->pLevel, nullptr);
    EXPECT_NE(game->pStoreManager, nullptr);
    EXPECT_EQ(game->pLevel->m_objectsLibrary.m_objNumber, 1);
    EXPECT_EQ(game->pLevel->m_texturesLibrary.m_texNumber, 1);
    for (CParticleEngine* engine : game->pLevel->pParticleTypes)
        EXPECT_NE(engine, nullptr);
    EXPECT_EQ(game->pSprites[1], nullptr) << "the publisher logo is freed";
    EXPECT_NE(game->pSprites[18], nullptr);
    EXPECT_NE(game->getFont(3), nullptr);
    EXPECT_NE(getString(177), nullptr);
}

// The game's set-up and each step of the loading state report the free memory.
TEST_F(StartupSequence, TheSetUpAndEachLoadingStepReportTheFreeMemory)
{
    const int atStart = g_nDbgFreeMemCalls;
    StartGame();
    EXPECT_EQ(g_nDbgFreeMemCalls - atStart, 1) << "the game's set-up";
    int steps = 0;
    for (int i = 0; i < 200; ++i) {
        const bool loading = Loading() != nullptr;
        const int before = g_nDbgFreeMemCalls;
        Frame();
        if (loading) {
            ++steps;
            EXPECT_GE(g_nDbgFreeMemCalls - before, 1) << "frame " << i;
        } else if (i > 0) {
            break;
        }
    }
    EXPECT_GE(steps, 10);
}

TEST_F(StartupSequence, StoredLanguageGoesStraightToTheMainMenu)
{
    StartGame();
    Run();
    ASSERT_NE(dynamic_cast<GS_SelectLanguage*>(game->CurrentState()), nullptr);
    game->ApplyLanguage(2); // stores it in the profile file
    StopGame();

    StartGame();
    Run();
    EXPECT_NE(dynamic_cast<GS_MainMenu*>(game->CurrentState()), nullptr);
    EXPECT_TRUE(game->CurrentState()->isKindOf(STATE_KIND_MAIN_MENU));
    EXPECT_EQ(g_bLanguageWasSelected, 1);
    EXPECT_EQ(game->m_pStringManager->GetLanguage(), 2);
    EXPECT_EQ(game->m_pPlayerProfile->m_nLanguage, 2);
}

TEST_F(StartupSequence, StartsTheSoundWithTheProfileVolumes)
{
    StartGame();
    game->sound_fx = 40;
    game->sound_music = 30;
    game->sound_master = 90;
    Run();
    EXPECT_EQ(game->m_currentMusicIndex, -1);
    EXPECT_EQ(game->pSoundManager->m_nSoundVolume, 40);
    EXPECT_EQ(game->pSoundManager->m_nMusicVolume, 30);
    EXPECT_EQ(game->pSoundManager->m_nMasterVolume, 90);
    EXPECT_FALSE(game->pSoundManager->m_bPlaySounds);
}

// The game object's own start-up: a stored profile whose music volume is unset
// gets all three default volumes, not just that one.
TEST_F(StartupSequence, AProfileMissingOneVolumeStartsWithAllThreeDefaults)
{
    datakit::ProfileFields fields;
    fields.soundFx = 40;
    fields.soundMusic = -1;
    fields.soundMaster = 90;
    ASSERT_TRUE(datakit::WriteFile(m_home + "/options.sav", datakit::BuildProfileFile(datakit::BuildProfileData(fields))));
    StartGame();
    EXPECT_EQ(game->sound_fx, 75);
    EXPECT_EQ(game->sound_music, 25);
    EXPECT_EQ(game->sound_master, 75);
}

// The logo wait ends only once more than 3000 ms lie between its start and now,
// counted as an unsigned difference; a resumed loader starts the wait again.
TEST_F(StartupSequence, LogoWaitIsMeasuredFromItsStartAndRestartsOnResume)
{
    StartGame();
    GS_LoadGame* loading = nullptr;
    for (int i = 0; i < 20 && !(loading && loading->m_nLoadStep == GS_LoadGame::STEP_LOGO); ++i) {
        Frame();
        loading = Loading();
    }
    ASSERT_NE(loading, nullptr);
    u32 now = (u32)cGame::GetTime();
    loading->m_nMorlavexLogoStartTime = now - GS_LoadGame::LOGO_MIN_TIME;
    EXPECT_EQ(loading->doLoadGame(), 0);
    ASSERT_EQ(Loading(), loading) << "exactly 3000 ms still waits";

    loading->Resume();
    EXPECT_EQ(loading->m_nMorlavexLogoStartTime, (u32)cGame::GetTime());

    loading->m_nMorlavexLogoStartTime = now - GS_LoadGame::LOGO_MIN_TIME - 1;
    EXPECT_EQ(loading->doLoadGame(), 0);
    EXPECT_EQ(Loading(), nullptr) << "the loader has made way for the menu";
}

// A failing step shows the error state once, above the loader, which stops there.
TEST_F(StartupSequence, FailingStepShowsTheErrorStateOnce)
{
    const struct {
        const char* removed;
        int failingStep;
    } cases[] = {
        {"UK.bar", 1},
        {"objectslib.bar", 5},
        {"textureslib.bar", 7},
        {"sprites.bar", GS_LoadGame::STEP_LOGO},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.removed);
        std::filesystem::path removed = ResPath(c.removed), kept = removed.string() + ".kept";
        std::filesystem::rename(removed, kept);
        StartGame();
        for (int i = 0; i < 20 && game->CurrentState() != (gxGameState*)game->_pErrorState; ++i)
            Frame();
        ASSERT_EQ(game->CurrentState(), (gxGameState*)game->_pErrorState);
        EXPECT_TRUE(GS_Error::WasReported());
        std::string report = LoadFailureText();
        EXPECT_NE(report.find(std::string("\"/Res/") + c.removed + "\" is missing"), std::string::npos) << report;
        EXPECT_NE(report.find(removed.string()), std::string::npos) << "where it was looked for: " << report;
        GS_LoadGame* below = dynamic_cast<GS_LoadGame*>(game->_pStateStack[1]);
        ASSERT_NE(below, nullptr);
        EXPECT_EQ(below->m_nLoadStep, c.failingStep);
        for (int i = 0; i < 5; ++i)
            Frame();
        EXPECT_EQ(game->_nStateIndex, 2) << "shown once, nothing runs below it";
        EXPECT_EQ(below->m_nLoadStep, c.failingStep);
        StopGame();
        std::filesystem::rename(kept, removed);
    }
}

// A damaged character map is named in the log, and the start goes on to the
// menus without it.
TEST_F(StartupSequence, ADamagedCharacterMapIsNamedAndTheStartGoesOn)
{
    const std::vector<uint8_t> good = datakit::BuildBar({datakit::BuildCharMapEntry({32, 65, 66})});
    std::vector<uint8_t> pastTheEnd = good;
    pastTheEnd[2 + 4 + 1] ^= 0x40; // the entry's end offset far past the file
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"zero length", {}},
        {"cut in its entry", std::vector<uint8_t>(good.begin(), good.end() - 3)},
        {"an entry past the end", pastTheEnd},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        datakit::WriteFile(ResPath("data.bar"), c.bytes);
        LogCapture log;
        StartGame();
        EXPECT_EQ(log.LinesWith({"character map", "\"/Res/data.bar\" does not load"}), 1) << log.All();
        Run();
        EXPECT_EQ(Loading(), nullptr);
        EXPECT_NE(game->CurrentState(), (gxGameState*)game->_pErrorState);
        EXPECT_NE(game->CurrentState(), nullptr);
        StopGame();
    }
}

// Back at the first start must not uncover the logo state and load again.
TEST_F(StartupSequence, BackKeyInTheFirstLanguageMenuIsIgnored)
{
    StartGame();
    Run();
    gxGameState* menu = game->CurrentState();
    ASSERT_NE(dynamic_cast<GS_SelectLanguage*>(menu), nullptr);
    static_cast<gxMenu*>(menu)->OnBack();
    EXPECT_EQ(game->CurrentState(), menu);
    EXPECT_EQ(game->_nStateIndex, 1);
}

} // namespace
