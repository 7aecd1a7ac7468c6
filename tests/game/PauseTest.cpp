/*
 * Checks that GamePause and GameResume nest through the noInterrupts count, that only the resume
 * bringing it to zero resumes the top state, that resuming over a run or minigame state raises the
 * in-game menu request, which CheckIGM_Interrupt takes once, and that a paused game runs no frame.
 */
#include "GameTestSupport.h"

#include "src/Quorvans_Delmar.h"

namespace {

class PauseTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        // Puts the pause flag, the interruption count and the exit code back to a known start for
        // each test.
        m_bIsAppPaused = false;
        noInterrupts = 0;
        g_nAppExit = 0;
    }
};

// A state of the given kind, to see which tops the pause menu is asked for.
class KindState : public RecordingState {
public:
    KindState(std::vector<std::string>* log, int kind) : RecordingState(log, "k"), m_kind(kind) {}
    // True only for the kind given at construction, so each case's state answers to exactly one
    // STATE_KIND value.
    bool isKindOf(int kind) override { return kind == m_kind; }

private:
    int m_kind;
};

// The return from the background resumes the top state, which may pop itself (a
// held Back completed): it is deleted once its resume has returned.
TEST_F(PauseTest, ATopThatPopsItselfOnTheReturnLivesUntilItsResumeEnds)
{
    game->ClearStateStack();
    std::vector<std::string> log;
    game->PushState(new RecordingState(&log, "a"));
    RecordingState* b = new RecordingState(&log, "b");
    game->PushState(b);
    b->popInResume = true;
    GamePause();
    GameResume();
    // b's resume pops b, which releases it and resumes a, and only then does b note "after pop",
    // so b's code still ran after its own pop; one live state afterwards shows it was deleted once
    // that resume returned.
    EXPECT_EQ(log, (std::vector<std::string>{"a:create", "b:create", "b:resume", "b:release", "a:resume", "a:leave 0",
                                             "b:after pop"}));
    EXPECT_EQ(game->_nStateIndex, 0);
    EXPECT_EQ(RecordingState::s_live, 1);
    game->ClearStateStack();
}

TEST_F(PauseTest, InterruptionsNestAndOnlyTheLastResumeRuns)
{
    // Traced: "ppr" pauses twice and resumes once, so one interruption is still open and the game
    // stays paused; "prr" has one resume too many, which leaves the count at zero rather than
    // below it.
    struct Case {
        const char* events; // p: GamePause, r: GameResume
        bool pausedAfter;
    } cases[] = {
        { "p", true },     { "pr", false },   { "ppr", true }, { "pprr", false },
        { "r", false },    { "prr", false },  { "prp", true }, { "pprrp", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.events);
        m_bIsAppPaused = false;
        noInterrupts = 0;
        for (const char* e = c.events; *e; ++e)
            *e == 'p' ? GamePause() : GameResume();
        EXPECT_EQ(m_bIsAppPaused, c.pausedAfter);
        if (!c.pausedAfter) {
            EXPECT_EQ(noInterrupts, 0);
        }
    }
}

TEST_F(PauseTest, ResumingAMissionAsksForThePauseMenu)
{
    const struct {
        int kind;
        bool asksForMenu;
    } cases[] = { { STATE_KIND_RUN, true }, { STATE_KIND_MINIGAME, true }, { STATE_KIND_MAIN_MENU, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        std::vector<std::string> log;
        game->ClearStateStack();
        game->PushState(new KindState(&log, c.kind));
        game->m_bPushIngameMenu = false;
        GamePause();
        GameResume();
        EXPECT_EQ(game->m_bPushIngameMenu, c.asksForMenu);
        EXPECT_EQ(log.back(), "k:resume");
        game->m_bPushIngameMenu = false;
        USB_PAUSE_RESUME(); // charger: no pause, only the menu request
        EXPECT_EQ(game->m_bPushIngameMenu, c.asksForMenu);
        EXPECT_FALSE(m_bIsAppPaused);
        game->ClearStateStack();
    }
}

TEST_F(PauseTest, PausedGameRunsNoFrame)
{
    std::vector<std::string> log;
    game->ClearStateStack();
    game->PushState(new RecordingState(&log, "s"));
    log.clear();
    GamePause();
    // With no frame limit to wait on, an empty log can only come from the pause.
    game->m_frameLimit = 0;
    game->TimerCallback();
    EXPECT_TRUE(log.empty());
    GameResume();
    game->TimerCallback();
    EXPECT_EQ(log, (std::vector<std::string>{ "s:resume", "s:update", "s:render" }));
    game->ClearStateStack();
}

TEST_F(PauseTest, PendingPauseMenuRequestIsTakenOnce)
{
    EXPECT_FALSE(game->CheckIGM_Interrupt());
    game->m_bPushIngameMenu = true;
    EXPECT_TRUE(game->CheckIGM_Interrupt());
    EXPECT_FALSE(game->m_bPushIngameMenu);
    EXPECT_FALSE(game->CheckIGM_Interrupt());
}

} // namespace
