// The pickpocketing game state: the clock, the help corner, the way out on
// victory and defeat, a field that cannot be played, and the first-time tutorial.
#include <gtest/gtest.h>

#include "Actors/Human/CActorHuman.h"
#include "Level/CAlarmManager.h"
#include "Level/Level.h"
#include "Lib3DGL/Lib3DGL.h"
#include "PickpocketTestSupport.h"

using namespace minigametest;
using PM = CPickpocketMiniGame;

namespace {

// Extends PickpocketField with an alarm manager and a victim actor, so that a pushed minigame can
// run to its end and raise or leave the alarm. Each test drives the game one frame at a time
// through the game's state stack.
class PickpocketState : public PickpocketField {
protected:
    void SetUp() override
    {
        PickpocketField::SetUp();
        // An alarm manager is created only when the level has none. Alarm() and the alarm tests
        // read it unconditionally.
        if (!world->level->m_pAlarmManager)
            world->level->m_pAlarmManager = new CAlarmManager();
        victim = new CActorHuman();
    }
    void TearDown() override
    {
        PickpocketField::TearDown();
        // The base TearDown clears the state stack first, so no state that still points at the
        // victim outlives it.
        delete victim;
    }
    // Pushes the minigame on configuration 0 of `fields`; the help prompt's back
    // button (sheet frame 49) drawn helpBackDy px below its tutorial button.
    PM* Push(const std::vector<std::vector<PickpocketRecord>>& fields)
    {
        datakit::SpriteSheet sheet = datakit::PickpocketSheet(FieldShapes(), fields);
        sheet.fmodules[sheet.frames[49].firstFModule].oy = helpBackDy;
        LoadSlot(*world, SPRITE_SLOT_PICKPOCKET, sheet, SPRITE_PICKPOCKET_MASK_MODULES);
        // The state is built with the fixture's victim and no second actor, starting from the full
        // START_TIME.
        game->PushState(new PM(0, 0, victim, nullptr, PM::START_TIME, 0));
        return Top();
    }
    // The static_cast assumes the top of the stack is the minigame. Once the state pops itself,
    // CurrentState() no longer refers to it.
    PM* Top() { return static_cast<PM*>(game->CurrentState()); }
    void Frame()
    {
        game->_nFrameCounter++;
        // The top is captured before Update because Update can pop the state. Render then runs
        // only if that same state is still on top.
        gxGameState* top = game->CurrentState();
        top->Update();
        if (game->CurrentState() == top)
            top->Render();
        // Quads are cleared each frame so draw batches do not pile up across frames. NoTouch
        // releases every finger, so a Press lasts exactly one frame.
        g_lib3DGL->ClearQuads();
        NoTouch();
    }
    void Tap(int x, int y)
    {
        // Finger 0 goes down at (x, y) for a single frame and is released by Frame.
        Press(0, x, y);
        Frame();
    }
    // Intro and countdown into play.
    PM* StartPlay(const std::vector<std::vector<PickpocketRecord>>& fields)
    {
        PM* s = Push(fields);
        EXPECT_EQ(s->m_drawState, PM::ST_INTRO);
        // A tap in the centre leaves the intro. The countdown is then capped at 40 frames so that
        // a stuck countdown fails the test instead of hanging it.
        Tap(240, 160);
        for (int i = 0; i < 40 && s->m_drawState == PM::ST_COUNTDOWN; i++)
            Frame();
        EXPECT_EQ(s->m_drawState, PM::ST_PLAY);
        return s;
    }
    int Alarm() { return world->level->m_pAlarmManager->GetGlobalAlarmLevel(); }

    CActorHuman* victim = nullptr;
    int helpBackDy = 0;
};

// The key's 20x20 rectangle covers 150 to 169 on both axes. The object's covers x 200 to 219 on
// the same rows. The exit's 30x30 covers x 260 to 289 and y 200 to 229.
std::vector<PickpocketRecord> Field() { return {Bag(), Key(150, 150), Object(M_OBJECT, 200, 150, 1), Exit(260, 200)}; }

TEST_F(PickpocketState, Time192LastsExactly960FramesWithoutCollisions)
{
    PM* s = StartPlay({Field()});
    int frames = 0;
    // The 2000-frame cap stops the loop if the clock never runs. The expected 960 frames means one
    // unit of the clock per 5 frames: 192 × 5.
    while (s->m_nTimerValue > 0 && frames < 2000) {
        Frame();
        frames++;
    }
    EXPECT_EQ(frames, 192 * 5);
    EXPECT_EQ(s->m_drawState, PM::ST_PLAY);
    // The clock reaching 0 leaves the state in play. The result screen comes on the next frame.
    Frame();
    EXPECT_EQ(s->m_drawState, PM::ST_RESULT) << "out of time: the result screen";
}

TEST_F(PickpocketState, TheHelpCornerOpensWithin50PixelsOfTheBottomRight)
{
    const struct {
        int x, y;
        bool opens;
    } cases[] = {{431, 320, true}, {430, 320, false}, {480, 271, true}, {445, 285, true}};
    for (const auto& c : cases) {
        PM* s = StartPlay({Field()});
        Tap(c.x, c.y);
        EXPECT_EQ(s->m_drawState == PM::ST_HELP, c.opens) << c.x << "," << c.y;
        // Each case needs a fresh state, because a state that opened its help would swallow the
        // next tap.
        game->ClearStateStack();
    }
}

TEST_F(PickpocketState, ThePauseButtonIsGrownBy2Pixels)
{
    ASSERT_NO_FATAL_FAILURE(LoadSlot(*world, 26, OneFrameSheet(82, 40, 30)));
    const struct {
        int x, y;
        bool pauses;
    } cases[] = {{42, 30, true}, {20, 50, true}, {43, 30, false}, {20, 51, false}};
    for (const auto& c : cases) {
        StartPlay({Field()});
        Tap(c.x, c.y);
        EXPECT_EQ(game->m_bPushIngameMenu, c.pauses) << c.x << "," << c.y;
        // The flag is reset so that only the next case's own tap can set it.
        game->m_bPushIngameMenu = false;
        game->ClearStateStack();
    }
}

TEST_F(PickpocketState, TheKeyOnTheExitStealsAndTheStateLeavesWithoutAlarm)
{
    PM* s = StartPlay({Field()});
    // The key is marked revealed directly, as if its cover had been scrubbed, so the press can
    // grab it without a scrubbing phase.
    s->m_pockEntities[s->m_keyEntityIdx].m_revealed = true;
    Press(0, 160, 160);
    Frame();
    ASSERT_EQ(s->m_fingerAssignments[0], s->m_keyEntityIdx);
    // Frame released the finger, so finger 0 is put back down at the grab point. The following
    // moves then continue the same drag.
    CTouchPad::s_keypad.tp_state_[0] = TPData{160, 160, 1, 0};
    minigametest::Move(0, 200, 200);
    Frame();
    // The finger ends inside the exit's rectangle (260 to 289, 200 to 229), which wins the theft
    // in that frame.
    minigametest::Move(0, 275, 215);
    Frame();
    ASSERT_TRUE(s->m_bVictory);
    EXPECT_EQ(s->m_drawState, PM::ST_RESULT);
    // Up to 80 frames let the result screen run out, after which the state pops itself.
    for (int i = 0; i < 80 && game->CurrentState(); i++)
        Frame();
    EXPECT_EQ(game->CurrentState(), nullptr) << "the state popped itself";
    EXPECT_EQ(Alarm(), 0);
}

TEST_F(PickpocketState, RunningOutOfTimeRaisesTheAlarmUnlessTheVictimIgnoresIt)
{
    for (bool ignores : {false, true}) {
        // The alarm is reset on each pass, because the first pass (victim not ignoring) raises it.
        world->level->m_pAlarmManager->SetGlobalAlarmLevel(0);
        victim->m_IgnoreAlarm = ignores;
        PM* s = StartPlay({Field()});
        // With one unit left, the clock runs out within five frames, and the loop then waits for
        // the state to pop itself.
        s->m_nTimerValue = 1;
        for (int i = 0; i < 100 && game->CurrentState(); i++)
            Frame();
        EXPECT_EQ(game->CurrentState(), nullptr);
        EXPECT_EQ(Alarm() > 0, !ignores);
    }
}

TEST_F(PickpocketState, AFieldWithoutAKeyEndsTheTheftAsAFailureWithoutAlarm)
{
    // Push is used instead of StartPlay because the field is refused at push time, before any
    // intro.
    PM* s = Push({{Bag(), Exit(260, 200)}});
    EXPECT_TRUE(s->m_bFieldRefused);
    Frame();
    EXPECT_EQ(game->CurrentState(), nullptr);
    EXPECT_EQ(Alarm(), 0);
}

TEST_F(PickpocketState, WhileTheTutorialRunsTheClockStopsAndCollisionsCostNothing)
{
    // A tutorial that has not yet been played, on level 1 mission 0, makes the state start in its
    // first-time tutorial.
    game->m_pPlayerProfile->m_pickpockTutorialPlayed = 0;
    game->nCurrentLevel = 1;
    game->nCurrentMission = 0;
    // Two configurations are loaded so that configuration 1 exists to be chosen after the
    // tutorial.
    PM* s = Push({Field(), Field()});
    EXPECT_TRUE(s->m_firstPickpocket);
    Tap(240, 160);
    EXPECT_EQ(s->m_drawState, PM::ST_TUT_PAGE);
    Tap(240, 160);
    EXPECT_EQ(s->m_drawState, PM::ST_TUT_PAGE2);
    Tap(240, 160);
    EXPECT_EQ(s->m_drawState, PM::ST_TUT_SCRUB);
    // Marking every entity revealed satisfies the scrubbing page without dragging a finger over
    // it.
    for (int i = 0; i < s->m_nbEntities; i++)
        s->m_pockEntities[i].m_revealed = true;
    Frame();
    EXPECT_EQ(s->m_drawState, PM::ST_TUT_SCRUBBED);
    for (int state : {PM::ST_TUT_KEY, PM::ST_TUT_TIMEBAR, PM::ST_TUT_LAST, PM::ST_PLAY}) {
        // The pages after scrubbing advance on a tap at (10, 300) rather than in the centre.
        Tap(10, 300);
        EXPECT_EQ(s->m_drawState, state);
    }
    for (int i = 0; i < 50; i++)
        Frame();
    // Fifty frames of play followed by a bag collision both leave the clock at START_TIME, because
    // the tutorial's game neither ticks nor charges.
    s->HandleCollisionWithBag(s->m_keyEntityIdx);
    EXPECT_EQ(s->m_nTimerValue, PM::START_TIME);
    // The tutorial's game won: the next configuration, and on this mission the theft succeeds.
    s->m_bVictory = 1;
    Frame();
    EXPECT_EQ(s->m_drawState, PM::ST_TUT_DONE);
    EXPECT_EQ(game->m_pPlayerProfile->m_pickpockTutorialPlayed, 1);
    EXPECT_EQ(game->m_pPlayerProfile->m_pickpocketConfiguration, 1);
    EXPECT_FALSE(s->m_firstPickpocket);
    Tap(240, 160);
    EXPECT_EQ(s->m_drawState, PM::ST_RESULT);
    EXPECT_TRUE(s->m_bVictory);
}

// The help prompt's tutorial button: the tutorial plays on configuration 0 from a
// fresh clock, and once won the player's own configuration comes back.
TEST_F(PickpocketState, TheHelpPromptsTutorialPlaysConfiguration0AndGivesThePlayersOneBack)
{
    game->m_pPlayerProfile->m_pickpockTutorialPlayed = 1;
    game->m_pPlayerProfile->m_pickpocketConfiguration = 1;
    PM* s = StartPlay({Field(), Field()});
    // Twenty frames take the clock below START_TIME, so the later check that it equals START_TIME
    // shows the tutorial reset it.
    for (int i = 0; i < 20; i++)
        Frame();
    ASSERT_LT(s->m_nTimerValue, PM::START_TIME);
    Tap(431, 320);
    ASSERT_EQ(s->m_drawState, PM::ST_HELP);
    // The tutorial button sits at the prompt's centre. y = 162 lies inside its 4x4 frame drawn at
    // (240, 160).
    Tap(240, 162);
    EXPECT_EQ(s->m_drawState, PM::ST_TUT_PAGE);
    EXPECT_EQ(s->m_configurationSaved, 1);
    EXPECT_EQ(game->m_pPlayerProfile->m_pickpocketConfiguration, 0);
    EXPECT_TRUE(s->m_firstPickpocket);
    EXPECT_EQ(s->m_nTimerValue, PM::START_TIME);
    for (int state : {PM::ST_TUT_PAGE2, PM::ST_TUT_SCRUB}) {
        Tap(240, 160);
        EXPECT_EQ(s->m_drawState, state);
    }
    for (int i = 0; i < s->m_nbEntities; i++)
        s->m_pockEntities[i].m_revealed = true;
    Frame();
    for (int state : {PM::ST_TUT_KEY, PM::ST_TUT_TIMEBAR, PM::ST_TUT_LAST, PM::ST_PLAY}) {
        Tap(10, 300);
        EXPECT_EQ(s->m_drawState, state);
    }
    s->m_bVictory = 1;
    Frame();
    EXPECT_EQ(s->m_drawState, PM::ST_TUT_DONE);
    EXPECT_EQ(game->m_pPlayerProfile->m_pickpocketConfiguration, 1);
}

// The help prompt's back button returns to the play with the clock where it
// stood; a touch on neither button leaves the prompt up. The buttons are the
// sheet's 4x4 frames drawn at (240, 160), the back one 50 px lower here, each
// answering 10 px around its rectangle.
TEST_F(PickpocketState, TheHelpPromptsBackButtonReturnsToThePlayWithItsClock)
{
    // The back frame moves 50 px down, to rows 210 to 213. With a 10 px margin, y = 224 (10 px
    // below its bottom edge at 214) still answers and 225 does not. y = 185 lies beyond the
    // tutorial button's reach (174) and above the back button's (200).
    helpBackDy = 50;
    const struct {
        const char* what;
        int x, y;
        int state;
    } cases[] = {
        {"back", 242, 212, PM::ST_PLAY},
        {"10 px below back's rectangle", 240, 224, PM::ST_PLAY},
        {"11 px below back's rectangle", 240, 225, PM::ST_HELP},
        {"between the buttons", 240, 185, PM::ST_HELP},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PM* s = StartPlay({Field()});
        for (int i = 0; i < 7; i++)
            Frame();
        Tap(431, 320);
        ASSERT_EQ(s->m_drawState, PM::ST_HELP);
        const int time = s->m_nTimerValue;
        // Twelve frames would take two units off a running clock at 5 frames per unit, so an
        // unchanged value shows the clock stood still.
        for (int i = 0; i < 12; i++)
            Frame();
        EXPECT_EQ(s->m_nTimerValue, time) << "the clock stands while the prompt shows";
        Tap(c.x, c.y);
        EXPECT_EQ(s->m_drawState, c.state);
        EXPECT_EQ(s->m_nTimerValue, time);
        // Neither outcome may start the tutorial or change the player's configuration.
        EXPECT_FALSE(s->m_firstPickpocket);
        EXPECT_EQ(game->m_pPlayerProfile->m_pickpocketConfiguration, 0);
        game->ClearStateStack();
    }
}

// A key dragged into an object stops against it: the object shows the hit for
// that frame and every step of the drag against it costs a unit of time, except
// in the tutorial, whose game costs no time.
TEST_F(PickpocketState, AKeyDraggedIntoAnObjectStopsMarksItAndCostsTimeOutsideTheTutorial)
{
    for (bool tutorial : {false, true}) {
        SCOPED_TRACE(tutorial ? "tutorial" : "game");
        PM* s = StartPlay({Field()});
        // The tutorial flag is set directly so both passes play the same field.
        s->m_firstPickpocket = tutorial;
        for (int i = 0; i < s->m_nbEntities; i++)
            s->m_pockEntities[i].m_revealed = true;
        PICKPOCKENTITY& key = s->m_pockEntities[s->m_keyEntityIdx];
        // Entity 2 is taken to be the Field's object at (200, 150).
        PICKPOCKENTITY& object = s->m_pockEntities[2];
        Press(0, 160, 160);
        Frame();
        ASSERT_EQ(key.m_state, PM::ENT_GRABBED);
        const int time = s->m_nTimerValue;
        s->m_timer = 4; // no tick of the clock in the next frame
        Move(0, 160, 160);
        // These two moves make a 55 px step. It would carry the key's left edge from 150 to 205,
        // into the object at 200.
        Move(0, 215, 160);
        game->_nFrameCounter++;
        // Update runs without Frame so that the one-frame hit mark and the collision flag can be
        // read before the next frame clears them.
        s->Update();
        EXPECT_EQ(object.m_state, PM::ENT_HIT);
        EXPECT_LT(key.m_currentX, 200) << "stopped at the object's left side";
        EXPECT_GT(key.m_currentX, 150);
        EXPECT_EQ(key.m_currentY, 150) << "nothing pushed it up or down";
        EXPECT_EQ(object.m_currentX, 200) << "a dragged key does not push";
        EXPECT_EQ(s->m_hasAnyCollision, !tutorial);
        if (tutorial) {
            EXPECT_EQ(s->m_nTimerValue, time);
        } else {
            EXPECT_LT(s->m_nTimerValue, time) << "each step against it costs a unit";
        }
        // Releasing the finger and running a frame must clear both the mark and the collision
        // flag.
        NoTouch();
        Frame();
        EXPECT_EQ(object.m_state, PM::ENT_NORMAL) << "the mark lasts one frame";
        EXPECT_EQ(s->m_hasAnyCollision, 0);
        game->ClearStateStack();
    }
}

// The tutorial's scrubbing page: a finger pressed and dragged over the cover
// reveals what lies under it, and once the key and every object are revealed
// the page is done.
TEST_F(PickpocketState, TheTutorialsScrubbingPageEndsOnceAFingerHasRevealedEverything)
{
    PM* s = StartPlay({Field()});
    // The help corner, then its tutorial button, is the way into the tutorial for a player who has
    // already played it.
    Tap(431, 320);
    Tap(240, 162);
    ASSERT_EQ(s->m_drawState, PM::ST_TUT_PAGE);
    Tap(240, 160);
    Tap(240, 160);
    ASSERT_EQ(s->m_drawState, PM::ST_TUT_SCRUB);
    PICKPOCKENTITY& key = s->m_pockEntities[s->m_keyEntityIdx];
    PICKPOCKENTITY& object = s->m_pockEntities[2];
    ASSERT_FALSE(key.m_revealed);
    ASSERT_FALSE(object.m_revealed);
    // Down the key's middle (its rows 150 to 169; the 30 px brush spans them)...
    Press(0, 160, 150);
    Frame();
    // The key has 20 × 20 = 400 covered pixels. The press clears all 20 on its row, which leaves
    // 380.
    EXPECT_EQ(key.m_currentMaskPx, 400 - 20) << "the press scrubs its own row";
    // Each step moves the finger one row down from the previous one, so every row from 151 to 169
    // gets scrubbed.
    for (int y = 151; y < 170; y++) {
        Move(0, 160, y - 1);
        Move(0, 160, y);
        Frame();
    }
    EXPECT_TRUE(key.m_revealed);
    // A brush centred at x = 160 spans x 145 to 174, which never reaches the object at x 200.
    EXPECT_FALSE(object.m_revealed);
    EXPECT_EQ(s->m_drawState, PM::ST_TUT_SCRUB);
    // ...across, and up the object's middle.
    Move(0, 160, 169);
    Move(0, 210, 169);
    // The brush is now centred at x = 210, so it covers all 20 of the object's columns (200 to
    // 219). This sideways move already scrubs row 169.
    Frame();
    for (int y = 168; y >= 150; y--) {
        Move(0, 210, y + 1);
        Move(0, 210, y);
        Frame();
    }
    EXPECT_TRUE(object.m_revealed);
    EXPECT_EQ(s->m_drawState, PM::ST_TUT_SCRUBBED);
}

// The state's accessors and its timer setter, on a state not yet pushed.
TEST_F(PickpocketState, TimerAndQueries)
{
    // A second actor, so that IsVictim can be asked about someone other than the victim.
    CActorHuman other;
    const struct {
        const char* name;
        int drawState, victory;
        // Each row's call receives a fresh state and the other actor, and returns one int compared
        // with want.
        int (*call)(PM&, CActor* other);
        int want;
    } rows[] = {
        {"GetTimer as made", PM::ST_INTRO, 0, [](PM& s, CActor*) { return s.GetTimer(); }, 77},
        {"IsPickpocketing as made", PM::ST_INTRO, 0, [](PM& s, CActor*) { return (int)s.IsPickpocketing(); }, 0},
        {"SetTimer 100: time", PM::ST_INTRO, 0,
         [](PM& s, CActor*) {
             s.SetTimer(100);
             return s.GetTimer();
         },
         100},
        {"SetTimer 100: in progress", PM::ST_INTRO, 0,
         [](PM& s, CActor*) {
             s.SetTimer(100);
             return (int)s.IsPickpocketing();
         },
         1},
        {"SetTimer 100: the victim no longer offers a purse", PM::ST_INTRO, 0,
         [](PM& s, CActor*) {
             // The flag is set first so that a 0 result shows SetTimer cleared it.
             s.m_victim->addActorFlag(ACTOR_FLAG_PICKPOCKETABLE);
             s.SetTimer(100);
             return s.m_victim->getActorFlag(ACTOR_FLAG_PICKPOCKETABLE);
         },
         0},
        {"SetTimer 0 starts nothing", PM::ST_INTRO, 0,
         [](PM& s, CActor*) {
             s.SetTimer(0);
             // The two results are packed into one value: timer × 10 plus the in-progress flag.
             // The expected 0 means the timer became 0 and nothing started.
             return s.GetTimer() * 10 + (int)s.IsPickpocketing();
         },
         0},
        {"IsVictim of the victim", PM::ST_INTRO, 0, [](PM& s, CActor*) { return (int)s.IsVictim(s.m_victim); }, 1},
        {"IsVictim of another", PM::ST_INTRO, 0, [](PM& s, CActor* o) { return (int)s.IsVictim(o); }, 0},
        {"IsVictim of nobody", PM::ST_INTRO, 0, [](PM& s, CActor*) { return (int)s.IsVictim(nullptr); }, 0},
        {"IsFinished on the result", PM::ST_RESULT, 0, [](PM& s, CActor*) { return (int)s.IsFinished(); }, 0},
        {"IsFinished when leaving", PM::ST_LEAVE, 0, [](PM& s, CActor*) { return (int)s.IsFinished(); }, 1},
        {"TestIfVictory lost", PM::ST_RESULT, 0, [](PM& s, CActor*) { return (int)s.TestIfVictory(); }, 0},
        {"TestIfVictory won", PM::ST_RESULT, 1, [](PM& s, CActor*) { return (int)s.TestIfVictory(); }, 1},
    };
    for (const auto& r : rows) {
        // A fresh, unpushed state per row, made with 77 units of time. Its draw state and victory
        // flag are then set by the row.
        PM s(0, 0, victim, nullptr, 77, 0);
        s.m_drawState = r.drawState;
        s.m_bVictory = r.victory;
        EXPECT_EQ(r.call(s, &other), r.want) << r.name;
    }
}

} // namespace
