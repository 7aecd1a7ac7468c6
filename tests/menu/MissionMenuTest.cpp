// The mission menu: which missions are open, the page swipes and their spring
// back, the wrap among the unlocked levels, and the mission buttons.
#include "MenuTestSupport.h"

#include <cstdio>

#include "CPlayerProfile.h"
#include "KeyPadWrapper/DeviceKey.h"
#include "Storage/StorageMgr.h"
#include "menu/GS_MainMenu.h"
#include "menu/GS_MissionMenu.h"
#include "GameStates/GS_LoadLevel.h"

using namespace menutest;

namespace {

class MissionProbe : public Probe<GS_MissionMenu> {
public:
    using GS_MissionMenu::SwipeDown;
    using GS_MissionMenu::SwipeDrag;
    using GS_MissionMenu::SwipeUp;
    using GS_MissionMenu::xscroll;
    using GS_MissionMenu::stepscroll;
    using GS_MissionMenu::m_selectedMission;
    // A swipe on the picture band from x0 to x1, then the frames of the slide.
    void Swipe(int x0, int x1)
    {
        ASSERT_TRUE(SwipeDown(x0, 150));
        SwipeDrag(x1);
        Render();
        SwipeUp();
    }
};

class MissionMenu : public MenuTest {
protected:
    // The data set holds an archive for each of levels 1..13, of no interest here.
    void SetUp() override
    {
        MenuTest::SetUp();
        for (int level = 1; level <= MISSION_MENU_LEVELS; ++level)
            dirs.Put(game->levelsFileName[level], {0});
    }
    // The data set keeps levels 1..count only.
    void KeepLevels(int count)
    {
        for (int level = count + 1; level <= MISSION_MENU_LEVELS; ++level)
            std::remove(dirs.Host(game->levelsFileName[level]).c_str());
    }
    void Progress(int nextLevel, int nextMission, bool unlockAll = false)
    {
        CPlayerProfile* p = game->m_pPlayerProfile;
        p->m_CheatUnlockLevels = unlockAll;
        p->m_LastNextLevel = nextLevel;
        p->m_LastNextMission = nextMission;
    }
    MissionProbe* Open()
    {
        auto* menu = new MissionProbe();
        game->PushState(menu);
        EXPECT_EQ(game->CurrentState(), menu);
        return menu;
    }
    void Settle(MissionProbe* menu)
    {
        for (int i = 0; i < MISSION_SLIDE_STEPS + 1; ++i)
            menu->Render();
    }
};

} // namespace

TEST_F(MissionMenu, MissionsPerLevelAndTheNeighbourOfASlidingPage)
{
    const int shown[MISSION_MENU_LEVELS] = {4, 3, 3, 2, 2, 3, 3, 4, 4, 1, 1, 2, 1};
    for (int level = 1; level <= MISSION_MENU_LEVELS; ++level)
        EXPECT_EQ(GS_MissionMenu::GetNumMissions(level), shown[level - 1]) << level;
    struct {
        int xscroll, selection, count, expected;
    } cases[] = {{0, 3, 5, -1}, {10, 0, 5, 4}, {10, 3, 5, 2}, {-10, 4, 5, 0}, {-10, 1, 5, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(getNeighbouringMissionpack(c.xscroll, c.selection, c.count), c.expected)
            << c.xscroll << " " << c.selection;
}

TEST_F(MissionMenu, OpenMissionsFollowTheProgressAndUnlockAllOpensEverything)
{
    Progress(3, 1);
    EXPECT_TRUE(GS_MissionMenu::IsMissionOpen(2, 2));
    EXPECT_TRUE(GS_MissionMenu::IsMissionOpen(3, 1));
    EXPECT_FALSE(GS_MissionMenu::IsMissionOpen(3, 2));
    EXPECT_FALSE(GS_MissionMenu::IsMissionOpen(4, 0));
    Progress(3, 1, true);
    for (int level = 1; level <= MISSION_MENU_LEVELS; ++level)
        for (int m = 0; m < GS_MissionMenu::GetNumMissions(level); ++m)
            EXPECT_TRUE(GS_MissionMenu::IsMissionOpen(level, m)) << level << " " << m;
}

TEST_F(MissionMenu, OnlyLevelOneShowsNoArrowsAndIgnoresSwipesAndArrowTaps)
{
    Progress(1, 0);
    MissionProbe* menu = Open();
    EXPECT_FALSE(menu->SwipeDown(240, 150));
    menu->OnMouseAction(MISSION_RECT_NEXT);
    menu->OnMouseAction(MISSION_RECT_PREVIOUS);
    EXPECT_EQ(menu->m_nCrtSelection, 0);
    EXPECT_EQ(menu->stepscroll, 0);
    Frame(Key_RIGHT);
    EXPECT_EQ(menu->m_nCrtSelection, 0) << "hidden levels are skipped";
    // Only the first of level 1's four buttons is open: a tap on the second does nothing.
    menu->OnMouseAction(MISSION_RECT_BUTTON + 1);
    EXPECT_EQ(menu->m_selectedMission, 1);
    EXPECT_EQ(game->nCurrentMission, 0) << "nothing picked";
    menu->OnMouseAction(MISSION_RECT_BUTTON);
    EXPECT_EQ(game->nCurrentLevel, 1);
    EXPECT_EQ(game->nCurrentMission, 0);
    EXPECT_NE(dynamic_cast<GS_LoadLevel*>(game->CurrentState()), nullptr) << "the chosen mission loads in place of the menu";
}

TEST_F(MissionMenu, ASwipeOfExactlyFiftyPixelsSpringsBackAndALongerOneTurnsThePage)
{
    Progress(4, 0);
    MissionProbe* menu = Open();
    struct {
        int from, to, selection;
    } swipes[] = {{200, 250, 0}, {250, 200, 0}, {200, 251, 3}, {300, 249, 0}, {300, 249, 1}};
    for (const auto& s : swipes) {
        menu->Swipe(s.from, s.to);
        EXPECT_EQ(menu->stepscroll, MISSION_SLIDE_STEPS);
        Settle(menu);
        EXPECT_EQ(menu->m_nCrtSelection, s.selection) << s.from << " -> " << s.to;
        EXPECT_EQ(menu->xscroll, 0) << "the page comes to rest";
    }
}

TEST_F(MissionMenu, FromLevelOneTheSwipeWrapsToTheHighestUnlockedLevelWhichIsDrawnBeside)
{
    Progress(5, 0);
    MissionProbe* menu = Open();
    ASSERT_TRUE(menu->SwipeDown(200, 150));
    menu->SwipeDrag(260);
    menu->Render();
    EXPECT_EQ(menu->xscroll, 60);
    EXPECT_EQ(getNeighbouringMissionpack(menu->xscroll, menu->m_nCrtSelection, 5), 4);
    // Level 5's two buttons sit on the left neighbour page.
    RectEntry* r = menu->FindRect(MISSION_RECT_NEIGHBOUR);
    ASSERT_NE(r, nullptr);
    EXPECT_LT(r->x1, 0);
    EXPECT_GT(r->Width(), 1);
    EXPECT_LE(menu->FindRect(MISSION_RECT_NEIGHBOUR + 2)->Width(), 1);
    menu->SwipeUp();
    EXPECT_EQ(menu->m_nCrtSelection, 4);
    Settle(menu);
    EXPECT_EQ(menu->xscroll, 0);
}

// While the page slides the level pictures are dimmed by the distance, to 70 %
// at most, and the neighbouring level's picture comes in beside the page (level
// 5's from the left, wrapping, level 2's from the right); at rest the picture is
// drawn whole and alone. Only pictures wholly on the screen are looked at.
TEST_F(MissionMenu, ASlidingPageDimsThePicturesAndShowsTheNeighboursPicture)
{
    // Level picture i is 20 + i pixels wide, the picture frame (frame 13) 40.
    std::vector<std::pair<int, int>> sizes;
    for (int f = 0; f < 13; ++f)
        sizes.push_back({20 + f, 10});
    sizes.push_back({40, 12});
    std::vector<std::vector<uint8_t>> streams(NUM_SPRITE_SLOTS);
    streams[22] = datakit::BuildSpriteStream(spritetest::GeometrySheet(sizes));
    LoadArt(MenuSheet(), streams);
    Progress(5, 0);
    enum { NONE = -1000 };
    struct Case {
        int from, to;        // the finger's press and drag
        int alpha;           // of the pictures
        int ownX;            // level 1's picture
        int neighbour, neighbourX;
    } cases[] = {
        {200, 200, 255, 240, -1, NONE},
        {200, 210, (100 - 10) * 255 / 100, 250, -1, NONE},
        {200, 260, (100 - 30) * 255 / 100, 300, -1, NONE},
        {150, 400, (100 - 30) * 255 / 100, NONE, 4, 250 - 240},
        {400, 100, (100 - 30) * 255 / 100, NONE, 1, -300 + 720},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        game->ClearStateStack();
        MissionProbe* menu = Open();
        ASSERT_TRUE(menu->SwipeDown(c.from, 150));
        menu->SwipeDrag(c.to);
        g_lib3DGL->ClearQuads();
        menu->Render();
        ASSERT_EQ(menu->xscroll, c.to - c.from);
        const std::vector<spritetest::Quad> own = QuadsOfSize(20, 10);
        if (c.ownX != NONE) {
            ASSERT_EQ(own.size(), 1u) << "level 1's picture";
            EXPECT_EQ(own[0].x, c.ownX);
            EXPECT_EQ((int)(own[0].color >> 24), c.alpha);
        }
        for (int other = 1; other < 13; ++other) {
            const std::vector<spritetest::Quad> beside = QuadsOfSize(20 + other, 10);
            if (other != c.neighbour) {
                EXPECT_TRUE(beside.empty()) << other;
                continue;
            }
            ASSERT_EQ(beside.size(), 1u);
            EXPECT_EQ(beside[0].x, c.neighbourX);
            EXPECT_EQ((int)(beside[0].color >> 24), c.alpha);
        }
    }
}

TEST_F(MissionMenu, ArrowTapsSlideAndAreIgnoredWhileThePageMoves)
{
    Progress(3, 0);
    MissionProbe* menu = Open();
    menu->OnMouseAction(MISSION_RECT_NEXT);
    EXPECT_EQ(menu->m_nCrtSelection, 1);
    EXPECT_EQ(menu->xscroll, 480);
    menu->OnMouseAction(MISSION_RECT_NEXT);
    EXPECT_EQ(menu->m_nCrtSelection, 1) << "still sliding";
    Settle(menu);
    EXPECT_EQ(menu->xscroll, 0);
    menu->OnMouseAction(MISSION_RECT_PREVIOUS);
    EXPECT_EQ(menu->m_nCrtSelection, 0);
    EXPECT_EQ(menu->xscroll, -480);
}

TEST_F(MissionMenu, TheButtonsAreCentredInARowAndATapPicksAnOpenMission)
{
    Progress(2, 5);
    MissionProbe* menu = Open();
    menu->Render();
    RectEntry* b = menu->FindRect(MISSION_RECT_BUTTON);
    ASSERT_NE(b, nullptr);
    ASSERT_GT(b->Width(), 2);
    // Level 1 has four buttons 15 pixels apart, centred on the screen.
    RectEntry* last = menu->FindRect(MISSION_RECT_BUTTON + 3);
    const int w = b->Width();
    EXPECT_EQ(b->x1, (480 - 4 * w - 3 * 15) >> 1);
    EXPECT_EQ(last->x1, b->x1 + 3 * (w + 15));
    EXPECT_EQ(b->y1, 238);
    // The tap picks the mission and the level load replaces the menu.
    menu->TapRect(MISSION_RECT_BUTTON + 2);
    EXPECT_EQ(game->nCurrentMission, 2);
    EXPECT_NE(dynamic_cast<GS_LoadLevel*>(game->CurrentState()), nullptr);
}

// A finger in the game loop: a swipe over the picture band turns the page (from
// level 1 to the highest unlocked), a finger pressed on a mission button and
// dragged off it lets go without starting it, and a tap starts it.
TEST_F(MissionMenu, AFingerSwipesThePagesAndTapsTheButtonsInTheGameLoop)
{
    Progress(4, 0);
    MissionProbe* menu = Open();
    LoopFrame();
    LoopFrame({{TOUCH_EVENT_DOWN, 200, 150}});
    LoopFrame({{TOUCH_EVENT_MOVE, 251, 150}});
    EXPECT_EQ(menu->xscroll, 51) << "the page follows the finger";
    LoopFrame({{TOUCH_EVENT_UP, 251, 150}});
    for (int i = 0; i < MISSION_SLIDE_STEPS + 1; ++i)
        LoopFrame();
    EXPECT_EQ(menu->m_nCrtSelection, 3);
    EXPECT_EQ(menu->xscroll, 0);

    RectEntry* b = menu->FindRect(MISSION_RECT_BUTTON);
    ASSERT_NE(b, nullptr);
    const int x = (b->x1 + b->x2) / 2, y = (b->y1 + b->y2) / 2;
    LoopFrame({{TOUCH_EVENT_DOWN, x, y}});
    LoopFrame({{TOUCH_EVENT_MOVE, x, 310}});
    LoopFrame({{TOUCH_EVENT_UP, x, 310}});
    EXPECT_EQ(game->CurrentState(), menu) << "released off the button";
    LoopTap(x, y);
    EXPECT_EQ(game->nCurrentLevel, 4);
    EXPECT_EQ(game->nCurrentMission, 0);
    EXPECT_NE(dynamic_cast<GS_LoadLevel*>(game->CurrentState()), nullptr);
}

TEST_F(MissionMenu, TheMainMenuMissionsEntryOpensItAndBackReturns)
{
    Progress(2, 0);
    game->m_pPlayerProfile->m_LastUnlockedLevel = 1;
    // The entry is open once a checkpoint pack is stored.
    game->pStoreManager = new StorageMgr();
    ASSERT_EQ(game->pStoreManager->Init(), 0);
    game->pStoreManager->m_pData[StorageMgr::TABLE_AT] = 8;
    game->pStoreManager->m_pData[StorageMgr::TABLE_AT + 1] = 0;
    auto* main = new Probe<GS_MainMenu>();
    game->PushState(main);
    for (int i = 0; i < 20 && main->GetMenuState() != MAIN_MENU_IDLE; ++i)
        Frame();
    main->TapRect(MAIN_ITEM_MISSIONS);
    for (int i = 0; i < 40 && game->CurrentState() == main; ++i)
        Frame();
    ASSERT_NE(dynamic_cast<GS_MissionMenu*>(game->CurrentState()), nullptr);
    Frame(Key_DS_B);
    EXPECT_EQ(game->CurrentState(), main);
}

TEST_F(MissionMenu, AWonCampaignOffersOnlyTheLevelsTheDataHoldsWithAllTheirMissions)
{
    // The campaign's end stores a next level past the last: the menu shows level 1
    // of a data set that holds it alone, with its four missions open, and the
    // profile keeps what it stored.
    KeepLevels(1);
    Progress(14, 0);
    MissionProbe* menu = Open();
    for (int i = 1; i < MISSION_MENU_LEVELS; ++i)
        EXPECT_NE(menu->m_pItems[i].flags & MENU_ITEM_DISABLED, 0) << "level " << i + 1 << " hidden";
    EXPECT_FALSE(menu->SwipeDown(240, 150)) << "a single page does not slide";
    menu->OnMouseAction(MISSION_RECT_NEXT);
    Frame(Key_RIGHT);
    EXPECT_EQ(menu->m_nCrtSelection, 0);
    EXPECT_EQ(game->m_pPlayerProfile->m_LastNextLevel, 14);
    menu->Render();
    menu->TapRect(MISSION_RECT_BUTTON + 3);
    EXPECT_EQ(game->nCurrentLevel, 1);
    EXPECT_EQ(game->nCurrentMission, 3);
    EXPECT_NE(dynamic_cast<GS_LoadLevel*>(game->CurrentState()), nullptr);
}

// Back on top after a screen over it, the menu draws its page again where it
// was: the level shown and the page held half-way under the finger stay.
TEST_F(MissionMenu, ComingBackOnTopDrawsThePageWhereItWas)
{
    Progress(4, 0);
    MissionProbe* menu = Open();
    ASSERT_TRUE(menu->SwipeDown(200, 150));
    menu->SwipeDrag(260);
    menu->Render();
    ASSERT_EQ(menu->xscroll, 60);
    game->PushState(new MissionProbe());
    g_lib3DGL->ClearQuads();
    game->PopState();
    ASSERT_EQ(game->CurrentState(), menu);
    EXPECT_EQ(menu->xscroll, 60);
    EXPECT_EQ(menu->m_nCrtSelection, 0);
    EXPECT_FALSE(spritetest::Queued().empty()) << "the page is drawn again";
    RectEntry* neighbour = menu->FindRect(MISSION_RECT_NEIGHBOUR);
    ASSERT_NE(neighbour, nullptr);
    EXPECT_LT(neighbour->x1, 0) << "the highest unlocked level is drawn beside, on the left";
}
