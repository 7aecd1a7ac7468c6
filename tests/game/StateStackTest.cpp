/*
 * Checks the game's state stack, and the touch and menu handling of gxMenu, through
 * RecordingState, whose log holds each call as "name:event" and whose s_live counts the states not
 * yet deleted. Push, pop and change take ownership of the states they are given; a state that pops
 * itself inside a call from the stack is deleted only after that call returns; requests the stack
 * cannot meet leave the error state alone; touches go to the rectangle under the finger.
 */
#include "GameTestSupport.h"

#include "GameStates/GS_Error.h"
#include "KeyPadWrapper/DeviceKey.h"

#include <functional>

namespace {

using Log = std::vector<std::string>;

TEST_F(GameTest, StartsWithTheLogoStateAlone)
{
    // A fresh game object, as the shell makes it (the fixture's has an empty stack).
    delete game;
    game = new cGame();
    // Points the global at the new object as well, so code that reaches the game through g_pGame
    // does not use the deleted one.
    g_pGame = game;
    ASSERT_TRUE(game->InitAppData());
    EXPECT_EQ(game->_nStateIndex, 0);
    ASSERT_NE(game->CurrentState(), nullptr);
    EXPECT_TRUE(game->CurrentState()->isKindOf(STATE_KIND_LOGO));
}

TEST_F(GameTest, PushAndPopOwnTheStatesAndResumeTheOneBelow)
{
    game->ClearStateStack();
    Log log;
    game->PushState(new RecordingState(&log, "a"));
    game->PushState(new RecordingState(&log, "b"));
    EXPECT_EQ(RecordingState::s_live, 2);
    game->PopState();
    EXPECT_EQ(RecordingState::s_live, 1);
    game->PopState();
    EXPECT_EQ(RecordingState::s_live, 0);
    EXPECT_EQ(game->CurrentState(), nullptr);
    // Popping b releases it and resumes a, which also gets a leave for id 0; popping a then
    // releases it with nothing below to resume.
    EXPECT_EQ(log, (Log{ "a:create", "b:create", "b:release", "a:resume", "a:leave 0", "a:release" }));
    game->PopState(); // popping an empty stack is harmless
    // An empty stack has index -1, and it stays there after the extra pop.
    EXPECT_EQ(game->_nStateIndex, -1);
}

TEST_F(GameTest, ChangeStateReleasesTheTopAndKeepsTheRest)
{
    game->ClearStateStack();
    Log log;
    game->PushState(new RecordingState(&log, "a"));
    game->PushState(new RecordingState(&log, "b"));
    game->ChangeState(new RecordingState(&log, "c"));
    EXPECT_EQ(game->_nStateIndex, 1);
    // c takes b's slot, index 1, and a is neither resumed nor released.
    EXPECT_EQ(log, (Log{ "a:create", "b:create", "b:release", "c:create" }));
    game->ClearStateStack();
    EXPECT_EQ(RecordingState::s_live, 0);
}

// A state that pops itself inside a call from the stack (its Create, the resume
// after the state above it goes) is deleted only once that call has returned.
TEST_F(GameTest, AStatePoppedInItsOwnCreateOrResumeLivesUntilTheCallReturns)
{
    const struct {
        const char* name;
        bool inCreate;
        Log expected;
    } cases[] = {
        {"create", true, {"a:create", "b:create", "b:release", "a:resume", "a:leave 0", "b:after pop"}},
        {"resume", false,
         {"a:create", "b:create", "c:create", "c:release", "b:resume", "b:release", "a:resume", "a:leave 0",
          "b:after pop"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        game->ClearStateStack();
        Log log;
        game->PushState(new RecordingState(&log, "a"));
        RecordingState* b = new RecordingState(&log, "b");
        b->popInCreate = c.inCreate;
        b->popInResume = !c.inCreate;
        game->PushState(b);
        // In the resume case the pop of c resumes b, and b pops itself inside that resume, so b's
        // release comes between its resume and a's.
        if (!c.inCreate) {
            game->PushState(new RecordingState(&log, "c"));
            game->PopState();
        }
        EXPECT_EQ(log, c.expected);
        EXPECT_EQ(game->_nStateIndex, 0);
        EXPECT_EQ(RecordingState::s_live, 1) << "the popped state is gone once its call returned";
        game->ClearStateStack();
    }
}

// Every way of asking the stack for something it cannot do ends on the error state alone.
TEST_F(GameTest, ImpossibleRequestsShowTheErrorState)
{
    struct Case {
        const char* name;
        int statesBefore;
        void (*act)(cGame*);
    } cases[] = {
        { "push null", 3, [](cGame* g) { g->PushState(nullptr); } },
        { "change to null", 3, [](cGame* g) { g->ChangeState(nullptr); } },
        { "change on an empty stack", 0, [](cGame* g) { g->ChangeState(new RecordingState(nullptr)); } },
        { "push on a full stack", MAX_STATES, [](cGame* g) { g->PushState(new RecordingState(nullptr)); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game->ClearStateStack();
        for (int i = 0; i < c.statesBefore; ++i)
            game->PushState(new RecordingState(nullptr));
        c.act(game);
        EXPECT_EQ(game->_nStateIndex, 0);
        EXPECT_EQ(game->CurrentState(), (gxGameState*)game->_pErrorState);
        // Zero live states means the pushed states and the rejected one were all deleted, so in
        // each case a state handed to a failing request is not left to the caller.
        EXPECT_EQ(RecordingState::s_live, 0);
    }
}

// Cases with fewer than four steps leave the rest zeroed, and a zero kind matches none of the
// branches in the test loop, so those steps are skipped.
struct DispatchCase {
    const char* name;
    // Touch steps: 'd' down, 'm' drag, 'u' up, at the given point.
    struct Step {
        char kind;
        int x, y;
    } steps[4];
    Log expected;
};

// Rectangles: A = id 10 at (10,10)-(59,59), B = id 20 at (100,10)-(149,59).
TEST_F(GameTest, TouchDispatchFollowsTheFingerAcrossRectangles)
{
    // Trace of the drag from A onto B: the touch at (20,20) falls in A and enters it pressed; the
    // drag to (120,20) leaves A and enters B without the press; the lift acts on B, the last one
    // entered. A tap off every rectangle still reports, with id -1.
    const DispatchCase cases[] = {
        { "tap outside every rectangle", { { 'd', 300, 300 }, { 'u', 0, 0 } }, { "s:enter -1 pressed", "s:action -1" } },
        { "tap inside A", { { 'd', 20, 20 }, { 'u', 0, 0 } }, { "s:enter 10 pressed", "s:action 10" } },
        { "drag from A onto B", { { 'd', 20, 20 }, { 'm', 120, 20 }, { 'u', 0, 0 } },
          { "s:enter 10 pressed", "s:leave 10", "s:enter 20", "s:action 20" } },
        { "drag from A off every rectangle", { { 'd', 20, 20 }, { 'm', 300, 300 }, { 'u', 0, 0 } },
          { "s:enter 10 pressed", "s:leave 10", "s:enter -1", "s:action -1" } },
        { "drag inside A stays quiet", { { 'd', 20, 20 }, { 'm', 30, 30 }, { 'u', 0, 0 } },
          { "s:enter 10 pressed", "s:action 10" } },
        { "right edge belongs to the rectangle", { { 'd', 59, 59 }, { 'u', 0, 0 } }, { "s:enter 10 pressed", "s:action 10" } },
    };
    for (const DispatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        Log log;
        RecordingState state(&log);
        ASSERT_TRUE(state.CreateRects(3));
        ASSERT_TRUE(state.AddRectangle(10, 10, 10, 50, 50));
        ASSERT_TRUE(state.AddRectangle(20, 100, 10, 50, 50));
        for (const auto& s : c.steps) {
            if (s.kind == 'd')
                state.TouchDown(s.x, s.y);
            else if (s.kind == 'm')
                state.TouchDrag(s.x, s.y);
            else if (s.kind == 'u')
                state.TouchUp();
        }
        EXPECT_EQ(log, c.expected);
    }
}

TEST_F(GameTest, RectangleConventions)
{
    RecordingState state(nullptr);
    ASSERT_TRUE(state.CreateRects(4));
    ASSERT_TRUE(state.AddRectangle(1, 0, 0, 0, 10));   // width 0: never hit
    ASSERT_TRUE(state.AddRectangle(2, 10, 10, 20, 20)); // (10,10)-(29,29)
    ASSERT_TRUE(state.AddRectangle(3, 40, 40, 5, 5));
    ASSERT_TRUE(state.AddRectangle(4, 60, 60, 5, 5));
    EXPECT_FALSE(state.AddRectangle(5, 0, 0, 1, 1)) << "the list is full";

    // FindRect returns an entry even on a miss, with id -1; (0,5) lies in rectangle 1's span, but
    // its zero width matches nothing.
    EXPECT_EQ(state.FindRect(0, 5)->id, -1);
    EXPECT_EQ(state.FindRect(29, 29)->id, 2);
    EXPECT_TRUE(state.IsInRect(2, 28, 28));
    // FindRect counts x 29 as inside rectangle 2 (10 + 20 - 1), while IsInRect does not.
    EXPECT_FALSE(state.IsInRect(2, 29, 20)) << "IsInRect leaves out the right edge";
    EXPECT_FALSE(state.IsInRect(99, 0, 0));

    EXPECT_TRUE(state.AdjustRectangle(3, 100, 100, 10, 10));
    EXPECT_EQ(state.FindRect(105, 105)->id, 3);
    EXPECT_FALSE(state.AdjustRectangle(42, 0, 0, 1, 1));

    // Removing the second entry moves the later ones down one slot and keeps their order.
    state.RemoveRectangle(2);
    EXPECT_EQ(state.RectAt(0)->id, 1);
    EXPECT_EQ(state.RectAt(1)->id, 3);
    EXPECT_EQ(state.RectAt(2)->id, 4);
}

// The rectangle and capture operations that no screen uses, a row each: what a
// state with three rectangles answers after the operation.
TEST_F(GameTest, LesserRectangleOperationsDoWhatTheySay)
{
    struct Row {
        const char* operation;
        // Each row gets a fresh state with rectangles 2, 3 and 4 in a list with room for four, and
        // also the log its calls wrote.
        std::function<std::vector<std::string>(RecordingState&, std::vector<std::string>&)> run;
        std::vector<std::string> answers;
    } rows[] = {
        {"RemoveAllRectangles empties the list and forgets the last one touched",
         [](RecordingState& state, std::vector<std::string>&) {
             state.TouchDown(15, 15);
             state.RemoveAllRectangles();
             std::vector<std::string> out;
             for (int xy : {15, 42, 62})
                 out.push_back(std::to_string(state.FindRect(xy, xy)->id));
             // After the clear the list keeps its room for four, so four of the five adds succeed;
             // each add returns a bool, which is summed into added.
             out.push_back(state.GetLastRect() ? "last kept" : "no last");
             int added = 0;
             for (int id = 10; id < 15; ++id)
                 added += state.AddRectangle(id, id, id, 1, 1);
             out.push_back(std::to_string(added) + " added");
             return out;
         },
         {"-1", "-1", "-1", "no last", "4 added"}},
        {"SetCapture sends drags to its rectangle, measured from the finger at the capture",
         [](RecordingState& state, std::vector<std::string>& log) {
             state.SetCapture(3);
             // Read before any touch, so the capture starts from 0,0.
             std::vector<std::string> out{std::to_string(state.GetLastX()) + "," + std::to_string(state.GetLastY())};
             state.TouchDrag(30, 40);
             out.push_back(std::to_string(state.GetLastX()) + "," + std::to_string(state.GetLastY()));
             // Each drag is measured from the last point: (30,40) from (0,0), then (5,-2) from
             // (30,40), both logged against rectangle 3 with a time of 1.
             state.TouchDrag(35, 38);
             for (const std::string& line : log)
                 if (line.find("drag") != std::string::npos)
                     out.push_back(line);
             return out;
         },
         {"0,0", "30,40", "s:drag 3 30,40 in 1", "s:drag 3 5,-2 in 1"}},
        {"CreateRects never grows a list; 0 frees it, and a later one makes a new list",
         [](RecordingState& state, std::vector<std::string>&) {
             std::vector<std::string> out;
             auto note = [&out](bool ok, const char* what) { out.push_back(std::string(what) + (ok ? " yes" : " no")); };
             // The list holds four, so asking for two keeps it, asking for five fails and zero
             // frees it; with no list every add fails, until CreateRects(1) makes one whose single
             // slot takes id 9 and refuses id 10.
             note(state.CreateRects(2), "within");
             note(state.CreateRects(5), "grow");
             note(state.CreateRects(0), "free");
             out.push_back(std::to_string(state.FindRect(42, 42)->id));
             note(state.AddRectangle(9, 0, 0, 5, 5), "add");
             note(state.CreateRects(1), "new");
             note(state.AddRectangle(9, 0, 0, 5, 5), "add");
             note(state.AddRectangle(10, 10, 0, 5, 5), "add");
             out.push_back(std::to_string(state.FindRect(2, 2)->id));
             return out;
         },
         {"within yes", "grow no", "free yes", "-1", "add no", "new yes", "add yes", "add no", "9"}},
    };
    for (const Row& row : rows) {
        std::vector<std::string> log;
        RecordingState state(&log);
        ASSERT_TRUE(state.CreateRects(4));
        ASSERT_TRUE(state.AddRectangle(2, 10, 10, 20, 20));
        ASSERT_TRUE(state.AddRectangle(3, 40, 40, 5, 5));
        ASSERT_TRUE(state.AddRectangle(4, 60, 60, 5, 5));
        EXPECT_EQ(row.run(state, log), row.answers) << row.operation;
    }
}

TEST_F(GameTest, MenuSelectionSkipsDisabledItemsAndWraps)
{
    RecordingState menu(nullptr);
    ASSERT_EQ(menu.CreateItems(3), 0);
    for (int i = 0; i < 3; ++i)
        menu.Items()[i].id = 100 + i;
    menu.Items()[1].flags = MENU_ITEM_DISABLED;
    // The selection starts at 0; down skips the disabled item 1 and lands on 2, down again wraps
    // to 0, and up wraps back to 2.
    menu.OnMenuDown();
    EXPECT_EQ(menu.Selection(), 2);
    menu.OnMenuDown();
    EXPECT_EQ(menu.Selection(), 0);
    menu.OnMenuUp();
    EXPECT_EQ(menu.Selection(), 2);

    for (int i = 0; i < 3; ++i)
        menu.Items()[i].flags = MENU_ITEM_DISABLED;
    menu.OnMenuDown();
    EXPECT_EQ(menu.Selection(), 2) << "nothing selectable: the selection stays";
}

TEST_F(GameTest, MenuActsOnKeysAndTouches)
{
    game->ClearStateStack();
    Log log;
    RecordingState* menu = new RecordingState(&log, "m");
    game->PushState(menu);
    ASSERT_EQ(menu->CreateItems(2), 0);
    menu->Items()[0].id = 100;
    menu->Items()[1].id = 101;
    ASSERT_TRUE(menu->AddRectangle(100, 0, 0, 10, 10));
    ASSERT_TRUE(menu->AddRectangle(101, 20, 0, 10, 10));
    log.clear();

    game->_keysPressed = Key_DS_A;
    menu->Update();
    // With item 0 selected, the A key acts on id 100 with flags 0.
    EXPECT_EQ(log.back(), "m:do 100 0");

    menu->Resume();
    log.clear();
    // A is still pressed here, but after Resume no item is selected, so only the update is logged.
    menu->Update();
    EXPECT_EQ(log, (Log{ "m:update" })) << "select does nothing while no item is selected";

    menu->TouchDown(25, 5);
    menu->TouchUp();
    // The touch on the second rectangle acts on id 101 with flags 16384 where the key gave 0, and
    // it selects the matching item.
    EXPECT_EQ(log.back(), "m:do 101 16384");
    EXPECT_EQ(menu->Selection(), 1);

    game->_keysPressed = Key_DS_B;
    menu->Update();
    // The menu is the only state, so its pop empties the stack.
    EXPECT_EQ(game->CurrentState(), nullptr) << "back pops the menu";
    // Cleared so that the key does not stay pressed for whatever uses the game next.
    game->_keysPressed = 0;
}

} // namespace
