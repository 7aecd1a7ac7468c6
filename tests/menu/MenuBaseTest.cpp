// The animated list base: opening length, closing and dispatch, taps and keys by state.
#include "MenuTestSupport.h"

#include "KeyPadWrapper/DeviceKey.h"
#include "menu/gxMainMenu.h"

using namespace menutest;

namespace {

// A list of n items from y 90 whose actions are recorded; every action starts the
// closing blink while idle, as the screens with sub-screens do.
class ListProbe : public Probe<gxMainMenu> {
public:
    // Stores the item count for Create.
    explicit ListProbe(int n) : m_n(n) {}
    // Gives item i the id 500 + i and a 226 x 37 rectangle at x 131, 45 pixels below the one
    // before it (item 2 at y 180). Resume then starts the opening.
    int Create() override
    {
        CreateItems(m_n);
        for (int i = 0; i < m_n; ++i) {
            m_pItems[i].id = 500 + i;
            AddRectangle(500 + i, 131, 90 + 45 * i, 226, 37);
        }
        Resume();
        return 0;
    }
    // Records every action it is given, including the repeats during dispatch; only while idle
    // does it pass the action to the base, which starts the closing blink.
    void DoAction(int id, int flags) override
    {
        actions.push_back(id);
        if (m_nMenuState == MAIN_MENU_IDLE)
            gxMainMenu::DoAction(id, flags);
    }
    std::vector<int> actions;

private:
    int m_n;
};

class MenuBase : public MenuTest {
protected:
    ListProbe* Push(int n)
    {
        ListProbe* menu = new ListProbe(n);
        game->PushState(menu);
        return menu;
    }
    // Updates until the menu is idle; the count includes the one Resume made.
    int UpdatesToIdle(ListProbe* menu)
    {
        int updates = 1;
        // The cap of 100 ends the loop for a menu that never becomes idle; the count it then
        // returns fails the caller's expectation.
        while (menu->GetMenuState() != MAIN_MENU_IDLE && updates < 100) {
            Frame();
            ++updates;
        }
        return updates;
    }
};

} // namespace

// With 3 items the opening ends on update 9.
TEST_F(MenuBase, TheOpeningLastsSixUpdatesMoreThanTheItems)
{
    for (int n : {1, 3, 5}) {
        ListProbe* menu = Push(n);
        EXPECT_EQ(UpdatesToIdle(menu), n + 6) << n;
        game->PopState();
    }
}

TEST_F(MenuBase, ItemsSlideInFromTheRightEdge)
{
    ListProbe* menu = Push(2);
    // Item i starts one update after item i - 1 and moves a quarter of its distance
    // to the right edge per update.
    Frames(5);
    g_lib3DGL->ClearQuads();
    menu->Render();
    std::vector<spritetest::Quad> boxes = QuadsOfSize(BOX_W, BOX_H);
    ASSERT_EQ(boxes.size(), 2u);
    // After 5 frames item 0 is one quarter step from x 131 toward 480: 131 + 87 = 218. Item 1 is
    // two quarter steps in, at 131 + 174 = 305.
    EXPECT_EQ(boxes[0].x, 131 + 1 * ((480 - 131) / 4));
    EXPECT_EQ(boxes[0].y, 90);
    EXPECT_EQ(boxes[1].x, 131 + 2 * ((480 - 131) / 4));
    EXPECT_EQ(boxes[1].y, 135);
    Frames(20);
    g_lib3DGL->ClearQuads();
    menu->gxMainMenu::Render();
    EXPECT_TRUE(spritetest::Queued().empty()) << "the base draws only the opening";
}

// The tap is recorded once and starts the closing. The state turns to dispatch on the fourth
// update after the tap. Each of the next three updates records the action again, for four in all,
// and the hover is cleared.
TEST_F(MenuBase, AChoiceBlinksForFourUpdatesThenDispatchesEveryUpdate)
{
    ListProbe* menu = Push(3);
    UpdatesToIdle(menu);
    menu->TapRect(501);
    EXPECT_EQ(menu->actions, std::vector<int>({501}));
    EXPECT_EQ(menu->GetMenuState(), MAIN_MENU_CLOSING);
    Frames(3);
    EXPECT_EQ(menu->GetMenuState(), MAIN_MENU_CLOSING);
    Frame();
    EXPECT_EQ(menu->GetMenuState(), MAIN_MENU_DISPATCH);
    EXPECT_EQ(menu->actions.size(), 1u);
    Frames(3);
    EXPECT_EQ(menu->actions, std::vector<int>({501, 501, 501, 501}));
    EXPECT_EQ(menu->m_nCrtHover, -1);
}

TEST_F(MenuBase, TapsOutsideTheIdleStateAreIgnored)
{
    ListProbe* menu = Push(3);
    menu->TapRect(500);
    // Since DoAction records every call, an empty list shows that taps during the opening never
    // reach it.
    EXPECT_TRUE(menu->actions.empty()) << "during the opening";
    UpdatesToIdle(menu);
    menu->TapRect(500);
    ASSERT_EQ(menu->actions.size(), 1u);
    menu->TapRect(502);
    EXPECT_EQ(menu->actions.size(), 1u) << "during the closing";
}

// After the opening nothing is selected (-1), so the select key is ignored. Down selects item 0,
// and the select key then dispatches 500.
TEST_F(MenuBase, TheSelectKeyWithoutASelectionDoesNothing)
{
    ListProbe* menu = Push(3);
    UpdatesToIdle(menu);
    ASSERT_EQ(menu->m_nCrtSelection, -1);
    Frame(Key_DS_A);
    EXPECT_TRUE(menu->actions.empty());
    Frame(Key_DOWN);
    Frame(Key_DS_A);
    EXPECT_EQ(menu->actions, std::vector<int>({500}));
}

// With items 1 and 2 hidden, moves from item 0 find nothing and leave the selection where it is.
// Once item 2 is shown again, down skips the hidden item 1 and lands on 2.
TEST_F(MenuBase, MovesSkipHiddenItemsAndKeepTheSelectionWhenNoneIsLeft)
{
    ListProbe* menu = Push(3);
    UpdatesToIdle(menu);
    menu->m_pItems[1].flags = MENU_ITEM_DISABLED;
    menu->m_pItems[2].flags = MENU_ITEM_DISABLED;
    menu->SetSelectedItem(0);
    Frame(Key_DOWN);
    EXPECT_EQ(menu->m_nCrtSelection, 0);
    Frame(Key_UP);
    EXPECT_EQ(menu->m_nCrtSelection, 0);
    menu->m_pItems[2].flags = 0;
    Frame(Key_DOWN);
    EXPECT_EQ(menu->m_nCrtSelection, 2);
}

// Resume clears the selection and restarts the opening; with 2 items it again takes 2 + 6 updates.
TEST_F(MenuBase, ResumeClearsTheSelectionAndReplaysTheOpening)
{
    ListProbe* menu = Push(2);
    UpdatesToIdle(menu);
    menu->SetSelectedItem(1);
    menu->Resume();
    EXPECT_EQ(menu->m_nCrtSelection, -1);
    EXPECT_EQ(menu->GetMenuState(), MAIN_MENU_OPENING);
    EXPECT_EQ(UpdatesToIdle(menu), 2 + 6);
}
