// Raw platform events to finger slots, phases, taps and double hits.
#include "TouchWorld.h"

#include <cstring>
#include <functional>
#include <vector>

namespace touch_pipeline_test {

namespace {
// Short names for the three event types, so each frame's event list stays on one line.
const int D = TOUCH_EVENT_DOWN, M = TOUCH_EVENT_MOVE, U = TOUCH_EVENT_UP;

class TouchPipeline : public TouchWorld {};

TEST_F(TouchPipeline, EventsPastTheQueueOfAFrameAreDropped)
{
    // The down plus MAX_RAW_TOUCH_EVENTS - 1 moves fill the queue exactly, so the up that follows
    // is past the limit and is expected to be dropped rather than replace an earlier event.
    Down(0, 10, 10);
    for (int i = 1; i < MAX_RAW_TOUCH_EVENTS; ++i)
        Move(0, 10 + i, 20);
    Up(0, 300, 300); // the 201st event
    EXPECT_EQ(m_touchManager->RawDataItemsCount(), MAX_RAW_TOUCH_EVENTS);
    Frame();
    // With the up lost, the finger still reads as down after the frame, at the last move's x of 10
    // + MAX_RAW_TOUCH_EVENTS - 1.
    EXPECT_TRUE(CTouchPad::IsPadTouched(0));
    EXPECT_EQ(CTouchPad::GetX(0), 10 + MAX_RAW_TOUCH_EVENTS - 1);
    EXPECT_EQ(CTouchPad::GetY(0), 20);
    // ProcessRawData empties the queue, so the next frame starts from zero.
    EXPECT_EQ(m_touchManager->RawDataItemsCount(), 0);
}

TEST_F(TouchPipeline, AFifthFingerIsIgnoredForItsWholeLife)
{
    // Queue maps pointer p to address p + 1. Pointers 1 to 4 take slots 0 to 3 with addresses 2 to
    // 5, and pointer 5 (address 6) finds every slot taken.
    Frame({{D, 1, 10, 10}, {D, 2, 20, 20}, {D, 3, 30, 30}, {D, 4, 40, 40}, {D, 5, 50, 50}});
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(m_touchManager->CurrentTouch(i)->touchEventAddress, i + 2);
        EXPECT_EQ(CTouchPad::GetState(i), TOUCH_PHASE_PRESSED);
    }
    // Slot 0 frees up, but pointer 5 holds no slot: its moves and release go nowhere.
    Frame({{U, 1, 10, 10}, {M, 5, 60, 60}, {M, 2, 25, 25}});
    // A freed slot reads address 0, and its mouse status is cleared with it.
    EXPECT_EQ(m_touchManager->CurrentTouch(0)->touchEventAddress, 0);
    EXPECT_EQ(game->m_mouseStatus[0], 0);
    EXPECT_EQ(CTouchPad::GetX(1), 25);
    Frame({{U, 5, 60, 60}, {D, 6, 70, 70}});
    // The new pointer 6 (address 7) takes the free slot 0, and the late up of pointer 5 changes
    // nothing.
    EXPECT_EQ(m_touchManager->CurrentTouch(0)->touchEventAddress, 7);
    EXPECT_EQ(CTouchPad::GetX(0), 70);
    // The other three fingers got no events this frame, so they move from pressed to held.
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(CTouchPad::GetState(i), TOUCH_PHASE_HELD);
}

TEST_F(TouchPipeline, PhasesFollowTheFingerFrameByFrame)
{
    // One row of the table: the events queued before a frame, then the phase and first-touch flag
    // that finger 0 must show after it.
    struct Step {
        std::vector<TouchEvent> events;
        int phase;
        bool firstTouch;
    };
    const Step steps[] = {
        {{}, TOUCH_PHASE_UP, false},
        {{{D, 0, 100, 100}}, TOUCH_PHASE_PRESSED, true},
        {{}, TOUCH_PHASE_HELD, false},
        {{{M, 0, 110, 100}}, TOUCH_PHASE_HELD, false},
        {{{U, 0, 110, 100}}, TOUCH_PHASE_RELEASED, false},
        // Down again right after the release: straight from released to pressed.
        {{{D, 0, 400, 300}}, TOUCH_PHASE_PRESSED, true},
        {{{U, 0, 400, 300}}, TOUCH_PHASE_RELEASED, false},
        {{}, TOUCH_PHASE_UP, false},
        // Down and up within one frame: no new touch, the phase stays up.
        {{{D, 0, 200, 200}, {U, 0, 200, 200}}, TOUCH_PHASE_UP, false},
        // Down and moves within one frame: the new touch survives the moves.
        {{{D, 0, 50, 50}, {M, 0, 60, 55}, {M, 0, 70, 60}}, TOUCH_PHASE_PRESSED, true},
    };
    // n only labels failures with the index of the step.
    int n = 0;
    for (const Step& s : steps) {
        for (const TouchEvent& e : s.events)
            Queue(e.type, e.pointer, e.x, e.y);
        Frame();
        EXPECT_EQ(CTouchPad::GetState(0), s.phase) << "step " << n;
        EXPECT_EQ(CTouchPad::IsFirstTouch(0), s.firstTouch) << "step " << n;
        ++n;
    }
    EXPECT_EQ(CTouchPad::GetX(0), 70);
    EXPECT_EQ(CTouchPad::GetDX(0), 70 - 200); // against the sample before the frame: the lift at 200
}

TEST_F(TouchPipeline, ReleaseKeepsTheTapPlace)
{
    Frame({{D, 0, 100, 50}});
    Frame({{M, 0, 120, 60}});
    // The deltas are the change since the previous frame's sample: 120 - 100 and 60 - 50.
    EXPECT_EQ(CTouchPad::GetDX(0), 20);
    EXPECT_EQ(CTouchPad::GetDY(0), 10);
    Frame({{U, 0, 120, 60}});
    EXPECT_EQ(CTouchPad::GetTapX(0), 120);
    EXPECT_EQ(CTouchPad::GetTapY(0), 60);
    // After the release the current position reads 0, 0, while the tap place keeps where the
    // finger lifted.
    EXPECT_EQ(CTouchPad::GetX(0), 0);
    EXPECT_EQ(CTouchPad::GetY(0), 0);
    // Both are seeded with 1 so the test sees the getters overwrite them; GetCurrentTouch is
    // expected to return false and write 0.
    u16 x = 1, y = 1;
    EXPECT_TRUE(CTouchPad::GetLastTouch(&x, &y, 0)); // the update of the release
    EXPECT_EQ(x, 120);
    EXPECT_FALSE(CTouchPad::GetCurrentTouch(&x, &y, 0));
    EXPECT_EQ(x, 0);
}

TEST_F(TouchPipeline, ASecondDownOfTheSamePointerLeavesNoPhantomFinger)
{
    Frame({{D, 0, 10, 10}});
    Frame({{D, 0, 200, 200}}); // the release of the first down was lost
    // The second down of address 1 lands in the slot it already holds, so slot 1 stays free, with
    // address 0 and no mouse status.
    EXPECT_EQ(m_touchManager->CurrentTouch(0)->touchEventAddress, 1);
    EXPECT_EQ(m_touchManager->CurrentTouch(1)->touchEventAddress, 0);
    EXPECT_EQ(CTouchPad::GetX(0), 200);
    EXPECT_EQ(game->m_mouseStatus[1], 0);
    Frame({{U, 0, 200, 200}});
    // One up frees it, leaving all four slots empty.
    EXPECT_FALSE(CTouchPad::IsPadTouched());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(m_touchManager->CurrentTouch(i)->touchEventAddress, 0);
}

TEST_F(TouchPipeline, PauseReleasesEveryHeldFinger)
{
    // false leaves out the joystick, but initKeyZones still builds the buttons that the first down
    // hits.
    EnterMission(false);
    Frame({{D, 0, 445, 195}, {D, 1, 300, 20}}); // button 0 and an empty place
    // The down on button 0 holds Key_DS_B in the current keys.
    EXPECT_EQ(game->_keysCurrent & Key_DS_B, (int)Key_DS_B);
    Move(1, 310, 20); // queued before the pause, never delivered
    // ClearAllTouches runs between frames. The next frame must release both fingers, report
    // Key_DS_B as released and hold no key.
    ClearAllTouches();
    Frame();
    EXPECT_FALSE(CTouchPad::IsPadTouched());
    EXPECT_EQ(CTouchPad::GetState(0), TOUCH_PHASE_RELEASED);
    EXPECT_EQ(CTouchPad::GetState(1), TOUCH_PHASE_RELEASED);
    EXPECT_EQ(game->_keysReleased & Key_DS_B, (int)Key_DS_B);
    EXPECT_EQ(game->_keysCurrent, 0);
    // The platform's late release of those pointers finds no slot.
    Frame({{U, 0, 445, 195}, {U, 1, 300, 20}});
    EXPECT_EQ(CTouchPad::GetState(0), TOUCH_PHASE_UP);
}

TEST_F(TouchPipeline, AddressZeroHoldsNoFinger)
{
    // Address 0, which Queue never sends because it adds 1, and an unknown type 7: exactly one of
    // these two calls leaves an entry in the queue.
    m_touchManager->AddRawTouch(0, TOUCH_EVENT_DOWN, 100, 100);
    m_touchManager->AddRawTouch(1, 7, 100, 100); // unknown event type
    EXPECT_EQ(m_touchManager->RawDataItemsCount(), 1);
    // Whatever was queued yields no finger and no mouse status in any slot.
    Frame();
    EXPECT_FALSE(CTouchPad::IsPadTouched());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(game->m_mouseStatus[i], 0);
}

// The platform side's exported entry point queues in the touch manager, and is
// harmless while there is none.
TEST_F(TouchPipeline, TheExportedAddRawTouchQueuesInTheManager)
{
    // The exported function takes the address itself, so 1 here is pointer 0 as Queue would send
    // it.
    AddRawTouch(1, TOUCH_EVENT_DOWN, 100, 120);
    EXPECT_EQ(m_touchManager->RawDataItemsCount(), 1);
    Frame();
    EXPECT_TRUE(CTouchPad::IsPadTouched(0));
    EXPECT_EQ(game->m_mousePosX[0], 100);
    EXPECT_EQ(game->m_mousePosY[0], 120);
    CTouchManager* manager = m_touchManager;
    // With m_touchManager null, the up must be dropped without harm. Once the pointer is restored,
    // the queue is still empty because the frame before consumed the down.
    m_touchManager = nullptr;
    AddRawTouch(1, TOUCH_EVENT_UP, 100, 120);
    m_touchManager = manager;
    EXPECT_EQ(m_touchManager->RawDataItemsCount(), 0);
}

TEST_F(TouchPipeline, InvalidTouchesAreReleased)
{
    Frame({{D, 0, 10, 10}, {D, 1, 20, 20}});
    // Address 2 is pointer 1. After RemoveInvalidTouches only finger 0 (address 1) is released,
    // which the next frame shows.
    AddValidTouchAddress(2); // pointer 1
    RemoveInvalidTouches();
    Frame();
    EXPECT_FALSE(CTouchPad::IsPadTouched(0));
    EXPECT_TRUE(CTouchPad::IsPadTouched(1));
}

TEST_F(TouchPipeline, DoubleHitIsASecondTouchSoonAfterTheReleaseNearby)
{
    struct Case {
        int gapFrames; // frames without touch between the release and the new down
        int x, y;
        // The GetTap value expected on the second down: 3 when it counts as a double hit, 1 for a
        // plain touch.
        int tap;
    };
    const Case cases[] = {
        {0, 110, 105, 3},
        {3, 200, 200, 3},  // 100 px on each axis still counts
        {3, 201, 100, 1},  // 101 px does not
        {4, 100, 100, 1},  // too late
        {0, 100, 100, 3},
    };
    for (const Case& c : cases) {
        // Each case starts from a freshly initialised pad.
        CTouchPad::Init();
        Frame(); // a frame before the first touch
        Frame({{D, 0, 100, 100}});
        // The first down of each case reads tap 1.
        EXPECT_EQ(CTouchPad::GetTap(0), 1);
        Frame({{U, 0, 100, 100}});
        for (int i = 0; i < c.gapFrames; ++i)
            Frame();
        Frame({{D, 0, c.x, c.y}});
        EXPECT_EQ(CTouchPad::GetTap(0), c.tap) << c.gapFrames << " " << c.x << "," << c.y;
        Frame({{U, 0, c.x, c.y}});
        // Five empty frames follow the last release, one more than the gap of 4 that is already
        // too late, so no case carries a double hit into the next.
        Frame();
        Frame();
        Frame();
        Frame();
        Frame();
    }
}

TEST_F(TouchPipeline, AnIgnoredFingerReadsUpUntilItLifts)
{
    Frame({{D, 0, 100, 100}});
    // From here finger 0 is ignored while it stays down: its next move reads as released, not
    // touched.
    CTouchPad::ForceIgnoreIfStillDown(false, 0);
    Frame({{M, 0, 120, 100}});
    EXPECT_FALSE(CTouchPad::IsPadTouched(0));
    EXPECT_EQ(CTouchPad::GetState(0), TOUCH_PHASE_RELEASED);
    Frame({{U, 0, 120, 100}});
    // After the lift the ignore is over, and a fresh down reads normally at its own position.
    Frame({{D, 0, 300, 100}});
    EXPECT_TRUE(CTouchPad::IsPadTouched(0));
    EXPECT_EQ(CTouchPad::GetX(0), 300);
}

// Stopping the ignore gives the finger back while it is still held, as a new
// touch: while ignored it read as up.
TEST_F(TouchPipeline, AFingerNoLongerIgnoredReadsDownWhileHeld)
{
    Frame({{D, 0, 100, 100}});
    CTouchPad::ForceIgnoreIfStillDown(false, 0);
    Frame({{M, 0, 120, 100}});
    ASSERT_FALSE(CTouchPad::IsPadTouched(0));
    // The ignore stops while the finger is still down; its next move brings it back as a pressed
    // new touch at 130, 110.
    CTouchPad::StopIgnoreIfStillDown(0);
    Frame({{M, 0, 130, 110}});
    EXPECT_TRUE(CTouchPad::IsPadTouched(0));
    EXPECT_EQ(CTouchPad::GetX(0), 130);
    EXPECT_EQ(CTouchPad::GetY(0), 110);
    EXPECT_TRUE(CTouchPad::IsFirstTouch(0));
    EXPECT_EQ(CTouchPad::GetState(0), TOUCH_PHASE_PRESSED);
}

TEST_F(TouchPipeline, OutOfRangeFingerIndexReadsAsNoTouch)
{
    Frame({{D, 0, 100, 100}});
    u16 x = 7, y = 7;
    // The pad has four fingers, 0 to 3. For -1, 4 and 1000, each query must read as no touch and
    // each command must have no effect.
    for (int touch : {-1, 4, 1000}) {
        EXPECT_EQ(CTouchPad::GetState(touch), TOUCH_PHASE_UP);
        EXPECT_EQ(CTouchPad::GetX(touch), 0);
        EXPECT_EQ(CTouchPad::GetTap(touch), 0);
        EXPECT_FALSE(CTouchPad::GetFirstTouch(&x, &y, touch));
        CTouchPad::ForceIgnoreIfStillDown(true, touch);
        CTouchPad::StopIgnoreIfStillDown(touch);
        CTouchPad::UpdateHWKeypadTouch(touch, true);
    }
}

TEST_F(TouchPipeline, TouchesWithoutAGameObjectReadAsUp)
{
    // With g_pGame null during the frame, the down is expected to read as up even after the game
    // pointer is restored.
    g_pGame = nullptr;
    Frame({{D, 0, 100, 100}});
    g_pGame = game;
    EXPECT_FALSE(CTouchPad::IsPadTouched());
}
} // namespace

namespace {

// The finger queries that the game's callers leave to the tests, a row each: the
// frames a finger goes through and what each query answers after them.
TEST_F(TouchPipeline, LesserFingerQueriesGiveTheirDefinedAnswers)
{
    // Each row names the query, runs its frames in run and lists the ints that run must return,
    // compared as one vector.
    struct Row {
        const char* query;
        std::function<std::vector<int>()> run;
        std::vector<int> answers;
    } rows[] = {
        {"GetTouchedFrames: 0 on the down, the frames since the kept hit while held, 0 when up",
         [this] {
             Frame({{D, 0, 100, 100}});
             const int down = CTouchPad::GetTouchedFrames(0);
             Frame();
             Frame();
             const int held = CTouchPad::GetTouchedFrames(0);
             Frame({{U, 0, 100, 100}});
             // GetTouchedFrames(7) checks an index past the four fingers.
             return std::vector<int>{down, held, CTouchPad::GetTouchedFrames(0), CTouchPad::GetTouchedFrames(7)};
         },
         {0, 1, 0, 0}},
        {"GetFirstTouch: the current position on the down, the one kept at the previous update while held, "
         "false (0, 0) when up",
         [this] {
             std::vector<int> out;
             auto ask = [&out] {
                 u16 x = 7, y = 7;
                 const bool down = CTouchPad::GetFirstTouch(&x, &y, 0);
                 // The bool and both coordinates go in as ints, three per ask.
                 out.insert(out.end(), {down, x, y});
             };
             Frame({{D, 0, 100, 100}});
             ask();
             Frame({{M, 0, 130, 90}});
             ask();
             Frame({{M, 0, 150, 80}});
             ask();
             Frame({{U, 0, 150, 80}});
             ask();
             return out;
         },
         {1, 100, 100, 1, 100, 100, 1, 130, 90, 0, 0, 0}},
        {"GetDblTapMaxY: the least y of the kept hit, the current and the previous sample",
         [this] {
             Frame({{D, 0, 100, 100}});
             // Without a double hit GetDblTapMaxY reads 0. After the nearby second down at y 95,
             // it reads 95, the least y of the three.
             const int single = CTouchPad::GetDblTapMaxY(0);
             Frame({{U, 0, 100, 100}});
             Frame({{D, 0, 110, 95}});
             return std::vector<int>{single, CTouchPad::GetTap(0), CTouchPad::GetDblTapMaxY(0)};
         },
         {0, 3, 95}},
        {"GetDblTapMaxY: each of the three y's can be the least",
         [] {
             // Writes finger 1's fields directly, without frames, so that the least y sits in each
             // of the three places in turn.
             HWKeypad& pad = CTouchPad::s_keypad;
             // The double hit flag must be set; without it GetDblTapMaxY reads 0, as the row above
             // shows.
             pad.m_isPointerDoubleHit[1] = true;
             std::vector<int> least;
             const int ys[][3] = {{90, 95, 100}, {95, 90, 100}, {100, 95, 90}}; // kept, current, previous
             for (const auto& y : ys) {
                 pad.m_lastHitPosY[1] = (s16)y[0];
                 pad.tp_state_[1].y = (u16)y[1];
                 pad.tp_old_state_[1].y = (u16)y[2];
                 least.push_back(CTouchPad::GetDblTapMaxY(1));
             }
             return least;
         },
         {90, 90, 90}},
        {"ResetOneTap clears the new touch and the double hit, the finger stays down",
         [this] {
             Frame({{D, 0, 100, 100}});
             Frame({{U, 0, 100, 100}});
             // The third frame's down is a double hit, which ResetOneTap clears.
             Frame({{D, 0, 100, 100}});
             CTouchPad::ResetOneTap(0);
             CTouchPad::ResetOneTap(9); // no such finger: nothing
             return std::vector<int>{CTouchPad::GetTap(0), CTouchPad::IsFirstTouch(0), CTouchPad::GetDblTapMaxY(0),
                                     CTouchPad::IsPadTouched(0)};
         },
         {0, 0, 0, 1}},
        {"UpdateHWOldTouch makes the current sample the previous one",
         [this] {
             Frame({{D, 0, 100, 100}});
             Frame({{M, 0, 130, 90}});
             // The delta is 130 - 100. After UpdateHWOldTouch the previous sample equals the
             // current one, so both deltas read 0 while X keeps 130.
             const int dx = CTouchPad::GetDX(0);
             CTouchPad::UpdateHWOldTouch(0);
             CTouchPad::UpdateHWOldTouch(-1); // no such finger: nothing
             return std::vector<int>{dx, CTouchPad::GetDX(0), CTouchPad::GetDY(0), CTouchPad::GetX(0)};
         },
         {30, 0, 0, 130}},
        {"GetTapFrames: the countdown, lowered once a frame down to 0",
         [this] {
             // Starting from 2, the three frames lower the countdown to 1, then 0, and it stays at
             // 0.
             CTouchPad::SetTapFrames(2);
             std::vector<int> left{CTouchPad::GetTapFrames()};
             for (int i = 0; i < 3; ++i) {
                 Frame();
                 left.push_back(CTouchPad::GetTapFrames());
             }
             return left;
         },
         {2, 1, 0, 0}},
    };
    // Each row starts from a freshly initialised pad and an empty frame, and ends with an up of
    // pointer 0 so no finger carries into the next row.
    for (const Row& row : rows) {
        CTouchPad::Init();
        Frame();
        EXPECT_EQ(row.run(), row.answers) << row.query;
        Frame({{U, 0, 0, 0}});
    }
}

// The sampler's empty operations leave every finger as it was.
TEST_F(TouchPipeline, EmptyPadOperationsChangeNothing)
{
    Frame({{TOUCH_EVENT_DOWN, 0, 100, 100}});
    Frame({{TOUCH_EVENT_MOVE, 0, 120, 100}});
    // Byte snapshots of the whole sampler state before and after the three calls, so memcmp shows
    // any change to any finger.
    unsigned char before[sizeof(HWKeypad)], after[sizeof(HWKeypad)];
    memcpy(before, &CTouchPad::s_keypad, sizeof before);
    const int phase = CTouchPad::GetState(0);
    CTouchPad::ResetTap();
    CTouchPad::Start();
    CTouchPad::Stop();
    memcpy(after, &CTouchPad::s_keypad, sizeof after);
    EXPECT_EQ(memcmp(before, after, sizeof before), 0);
    EXPECT_EQ(CTouchPad::GetState(0), phase);
}

} // namespace

}  // namespace touch_pipeline_test
