// The on-screen stick: grabbing, movement type and angle, spring-back.
#include "TouchWorld.h"

#include <vector>

namespace {
const int CX = 70, CY = 235; // centre of the stick in a mission

class Joystick : public TouchWorld {
protected:
    void SetUp() override
    {
        TouchWorld::SetUp();
        EnterMission(true);
        stick = game->m_pInputJoystick;
    }
    // Grabs the knob at the centre with finger pointer 0 and pulls it to (x, y).
    void Pull(int x, int y)
    {
        // Down and move go in separate frames, so the move reaches a stick that already holds
        // finger 0.
        Frame({{TOUCH_EVENT_DOWN, 0, CX, CY}});
        Frame({{TOUCH_EVENT_MOVE, 0, x, y}});
    }
    CInputJoystick* stick = nullptr;
};

TEST_F(Joystick, GrabsWithin80PixelsOfTheKnob)
{
    struct Case {
        int x, y;
        bool grabbed;
    };
    // The reach is inclusive: (48, 64) lies exactly 80 from the centre, since 48² + 64² = 80², and
    // it still grabs; 81 does not.
    const Case cases[] = {
        {CX + 80, CY, true}, {CX + 81, CY, false}, {CX + 48, CY + 64, true}, {CX - 80, CY, true},
        {CX, CY - 81, false},
    };
    for (const Case& c : cases) {
        // A new stick for each case, so a grab in one case leaves no owner for the next.
        CInputJoystick fresh(CX, CY, 0, false);
        EXPECT_EQ(fresh.handleJoystickInput(game, c.x, c.y, TOUCH_EVENT_DOWN, 0), c.grabbed) << c.x << "," << c.y;
        EXPECT_EQ(fresh.GetTouchId(), c.grabbed ? 0 : -1);
    }
    // Built with 1 as its third argument, the stick grabs nothing even at its centre.
    CInputJoystick inert(CX, CY, 1, false);
    EXPECT_FALSE(inert.handleJoystickInput(game, CX, CY, TOUCH_EVENT_DOWN, 0));
}

TEST_F(Joystick, DirectionsOnTheGameCircle)
{
    struct Case {
        int dx, dy;
        int angle;
        int dirIdx;
    };
    // Angles run 4096 units a turn from straight down (positive y) through right, up and left. The
    // direction index is the angle over 1024.
    const Case cases[] = {
        {0, 100, 0, 0}, {100, 0, 1024, 1}, {0, -100, 2048, 2}, {-100, 0, 3072, 3},
    };
    for (const Case& c : cases) {
        Pull(CX + c.dx, CY + c.dy);
        EXPECT_EQ(stick->GetCrtAngle(), c.angle) << c.dx << "," << c.dy;
        EXPECT_EQ(stick->GetCrtAngle4DirIdx(), c.dirIdx);
        EXPECT_EQ(stick->GetCrtAngle4Dir(), c.dirIdx << 10);
        Frame({{TOUCH_EVENT_UP, 0, CX + c.dx, CY + c.dy}});
        EXPECT_EQ(stick->GetCrtAngle(), -1);
        // A full second passes, so the knob springs fully back before the next pull.
        g_testNow += 1000;
        stick->UpdateJoystick();
    }
}

TEST_F(Joystick, SnappingToEightDirections)
{
    // About 300 units (26 degrees from down toward right) and about 200 units.
    Pull(CX + 44, CY + 90);
    int raw = stick->GetCrtAngle();
    EXPECT_NEAR(raw, 300, 20);
    stick->EnableSnapping(true);
    // Snapping rounds to a multiple of 512, an eighth of a turn: 300 goes to 512 and 209 to 0.
    EXPECT_EQ(stick->GetCrtAngle(), 512);
    stick->EnableSnapping(false);
    Frame({{TOUCH_EVENT_MOVE, 0, CX + 30, CY + 90}});
    EXPECT_NEAR(stick->GetCrtAngle(), 209, 5);
    stick->EnableSnapping(true);
    EXPECT_EQ(stick->GetCrtAngle(), 0);
}

TEST_F(Joystick, MovementTypeAndKnobTravel)
{
    struct Case {
        int dx;
        int type;
        int knobDx;
    };
    // Finger distances of 30 or more give type 2, 20 to 29 give type 1, and 2 gives type 0. The
    // knob follows the finger up to 35 pixels.
    const Case cases[] = {{100, 2, 35}, {20, 1, 20}, {29, 1, 29}, {30, 2, 30}, {36, 2, 35}, {2, 0, 2}};
    for (const Case& c : cases) {
        Pull(CX + c.dx, CY);
        EXPECT_EQ(stick->GetCrtMovementType(), c.type) << c.dx;
        EXPECT_EQ(stick->GetStickX() - CX, c.knobDx) << c.dx;
        EXPECT_EQ(stick->GetStickY(), CY);
        Frame({{TOUCH_EVENT_UP, 0, CX + c.dx, CY}});
        // Lifting the finger resets the movement type.
        EXPECT_EQ(stick->GetCrtMovementType(), 0);
        g_testNow += 1000;
        stick->UpdateJoystick();
    }
}

TEST_F(Joystick, StillFingerKeepsThePreviousAngle)
{
    Pull(CX - 100, CY);
    EXPECT_EQ(stick->GetCrtAngle(), 3072);
    // A move to (1, 1) from the centre gives type 0 and leaves the last angle as it was.
    Frame({{TOUCH_EVENT_MOVE, 0, CX + 1, CY + 1}});
    EXPECT_EQ(stick->GetCrtMovementType(), 0);
    EXPECT_EQ(stick->GetCrtAngle(), 3072);
}

TEST_F(Joystick, ReleasedKnobSpringsBackAt360PixelsPerSecond)
{
    struct Case {
        int elapsedMs;
        int knobDx;
    };
    // One spring-back step after the release of a knob 35 px right of the centre.
    const Case cases[] = {{0, 35}, {50, 17}, {91, 2}, {92, 0}};
    for (const Case& c : cases) {
        Pull(CX + 100, CY);
        int released = g_testNow;
        Frame({{TOUCH_EVENT_UP, 0, CX + 100, CY}});
        g_testNow = released + c.elapsedMs;
        stick->UpdateJoystick();
        // At 360 pixels a second, 50 ms moves the knob 18 pixels: 35 - 18 = 17.
        EXPECT_EQ(stick->GetStickX() - CX, c.knobDx) << c.elapsedMs;
        // Another second brings the knob to the centre, ready for the next case's pull.
        g_testNow += 1000;
        stick->UpdateJoystick();
        EXPECT_EQ(stick->GetStickX(), CX);
    }
    // In steps: each step truncates toward the centre.
    Pull(CX + 100, CY);
    Frame({{TOUCH_EVENT_UP, 0, CX + 100, CY}});
    // The same times taken as successive updates give the same offsets as single steps from the
    // release.
    const int steps[][2] = {{50, 17}, {91, 2}, {92, 0}};
    int start = g_testNow;
    for (const auto& s : steps) {
        g_testNow = start + s[0];
        stick->UpdateJoystick();
        EXPECT_EQ(stick->GetStickX() - CX, s[1]) << s[0];
    }
}

TEST_F(Joystick, GrabbedKnobDoesNotSpringBack)
{
    Pull(CX + 100, CY);
    g_testNow += 500;
    stick->UpdateJoystick();
    // The knob stays at its 35-pixel limit while the finger holds it.
    EXPECT_EQ(stick->GetStickX(), CX + 35);
}

TEST_F(Joystick, SecondFingerOnTheKnobGoesToTheButtonsAndTheKnobDoesNotJump)
{
    Frame({{TOUCH_EVENT_DOWN, 0, CX, CY}});
    // Finger 1 on the knob does not take the stick from finger 0.
    Frame({{TOUCH_EVENT_DOWN, 1, CX + 5, CY}});
    EXPECT_EQ(stick->GetTouchId(), 0);
    // The owner's next move re-records its offset: the knob stays put.
    Frame({{TOUCH_EVENT_MOVE, 0, CX + 10, CY}});
    EXPECT_EQ(stick->GetStickX(), CX);
    EXPECT_EQ(stick->GetCrtMovementType(), 0);
    // Moving 110 right of the grab point points the stick right, at 1024.
    Frame({{TOUCH_EVENT_MOVE, 0, CX + 110, CY}});
    EXPECT_EQ(stick->GetCrtAngle(), 1024);
    // The second finger lifting does not release the stick.
    Frame({{TOUCH_EVENT_UP, 1, CX + 5, CY}});
    EXPECT_EQ(stick->GetTouchId(), 0);
    EXPECT_EQ(stick->GetCrtMovementType(), 2);
}

TEST_F(Joystick, AFingerSlidingOntoTheKnobGrabsIt)
{
    Frame({{TOUCH_EVENT_DOWN, 0, 300, 50}});
    // A touch far from the knob is not taken.
    EXPECT_EQ(stick->GetTouchId(), -1);
    Frame({{TOUCH_EVENT_MOVE, 0, CX + 10, CY}});
    EXPECT_EQ(stick->GetTouchId(), 0);
    EXPECT_EQ(stick->GetStickX(), CX); // grabbed where it touched: no jump
}

TEST_F(Joystick, TutorialSendsEveryTouchToTheButtons)
{
    level->tutorial = 4;
    Frame({{TOUCH_EVENT_DOWN, 0, CX, CY}});
    // Tutorial 4 blocks the grab and leaves the angle at -1.
    EXPECT_EQ(stick->GetTouchId(), -1);
    EXPECT_EQ(stick->GetCrtAngle(), -1);
}

TEST_F(Joystick, GrabbingReleasesAButtonHeldByThatFinger)
{
    // Button 3 (145..215 x 250..320) lies within reach of a finger sliding to the knob.
    Frame({{TOUCH_EVENT_DOWN, 0, 150, 260}});
    // Key_ONE_TAP is masked out because finger 0 raises it too.
    EXPECT_EQ(game->_keysPressed & ~Key_ONE_TAP, (int)Key_DS_BLOCK);
    Frame({{TOUCH_EVENT_MOVE, 0, CX + 20, CY + 20}});
    EXPECT_EQ(stick->GetTouchId(), 0);
    // The grab releases the block key that the same finger held, and no key stays current.
    EXPECT_EQ(game->_keysReleased & ~Key_ONE_TAP, (int)Key_DS_BLOCK);
    EXPECT_EQ(game->_keysCurrent, 0);
}

TEST_F(Joystick, ChangeCurrentKeyOnlyReleases)
{
    // Key code 37 maps to Key_LEFT and 39 to Key_RIGHT; setting the same code again releases
    // nothing.
    stick->ChangeCurrentKey(37);
    stick->ChangeCurrentKey(37);
    // UpdateKeys folds what the stick reported into the game's masks.
    game->UpdateKeys();
    EXPECT_EQ(game->_keysReleased, 0);
    stick->ChangeCurrentKey(39);
    game->UpdateKeys();
    EXPECT_EQ(game->_keysReleased, (int)Key_LEFT);
    // -1 releases the held key without choosing a new one; no step ever presses a key.
    stick->ChangeCurrentKey(-1);
    game->UpdateKeys();
    EXPECT_EQ(game->_keysReleased, (int)Key_RIGHT);
    EXPECT_EQ(game->_keysPressed, 0);
}
} // namespace

namespace {

// Which finger owns the stick, as each stage of a grab leaves it.
TEST_F(Joystick, OwnTouchIsTheFingerHoldingTheKnob)
{
    struct Row {
        const char* stage;
        std::vector<TouchEvent> events;
        bool slot0, slot1;
    } rows[] = {
        {"before any touch", {}, false, false},
        {"finger 0 grabs", {{TOUCH_EVENT_DOWN, 0, CX, CY}}, true, false},
        {"a second finger on the knob", {{TOUCH_EVENT_DOWN, 1, CX + 5, CY}}, true, false},
        {"finger 0 lifts", {{TOUCH_EVENT_UP, 0, CX, CY}}, false, false},
    };
    // Rows are not reset between them, so each stage builds on the touches of the rows before it.
    for (const Row& row : rows) {
        for (const TouchEvent& e : row.events)
            Queue(e.type, e.pointer, e.x, e.y);
        // One frame per row delivers the queued events together.
        Frame();
        EXPECT_EQ(stick->IsOwnTouch(0), row.slot0) << row.stage;
        EXPECT_EQ(stick->IsOwnTouch(1), row.slot1) << row.stage;
    }
}

} // namespace
