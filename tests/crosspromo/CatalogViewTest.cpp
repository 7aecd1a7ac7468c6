// The catalogue tab: the table scrolls within its limits only when it has more than
// five rows, a touch that lifts without moving opens its row, the header neither
// selects nor drags, and the selector switches tables once per touch.
#include "KivScreenFixture.h"

#include <cstring>
#include <filesystem>

namespace {

using kivtest::KivScreen;

class CatalogView : public KivScreen {
protected:
    CatalogViewController* Catalog() { return kiv->_catalogtab; }
    float RowTop(int i) { return Catalog()->m_paidTable[i]->iconView->rect.x2; }
    // A drag of the table: down at y0, one move to y1, a frame after each.
    void Drag(int y0, int y1)
    {
        Press(160, y0);
        Frames(1);
        Move(160, y1);
        Frames(1);
        Release(160, y1);
        Frames(1);
    }
};

TEST_F(CatalogView, SixRowsScrollBetween85And363)
{
    StartWith({"QVAA", "QVBB", "QVCC", "QVDD", "QVEE", "QVFF"});
    SelectTab(3);
    ASSERT_EQ(kiv->_activeTabWhenPaintingStarted, Catalog());
    ASSERT_EQ(Catalog()->m_gameCount, 6);
    EXPECT_EQ(RowTop(0), 85);
    EXPECT_EQ(RowTop(5), 435);
    Drag(300, 100);
    EXPECT_EQ(RowTop(5), 363) << "the last row's top stops at 363";
    EXPECT_EQ(RowTop(0), 13);
    EXPECT_FALSE(kiv->_gameInformation->isActive) << "a drag opens nothing";
    Frames(60); // the coasting ends against the limit
    EXPECT_EQ(RowTop(5), 363);
    Drag(100, 400);
    EXPECT_EQ(RowTop(0), 85) << "the first row's top never exceeds 85";
    EXPECT_EQ(Catalog()->m_paidTable[2]->topLabel->rect.x2, RowTop(2) + 23) << "every part moves with its row";
}

TEST_F(CatalogView, FiveRowsNeverMove)
{
    StartWith({"QVAA", "QVBB", "QVCC", "QVDD", "QVEE"});
    SelectTab(3);
    Drag(300, 100);
    EXPECT_EQ(RowTop(0), 85);
    EXPECT_EQ(RowTop(4), 365);
}

TEST_F(CatalogView, ATapWithoutMovementOpensItsRow)
{
    StartWith({"QVAA", "QVBB", "QVCC"});
    SelectTab(3);
    Tap(160, 85 + 70 + 30);
    ASSERT_TRUE(kiv->_gameInformation->isActive);
    EXPECT_EQ(kiv->_gameInformation->m_game, kiv->_catalog[1]);
    EXPECT_STREQ(kiv->_gameInformation->m_currentFrom, "WN&ctg=INFO");
    EXPECT_EQ(Catalog()->m_selected, -1);
}

TEST_F(CatalogView, TheHeaderNeitherSelectsNorDrags)
{
    StartWith({"QVAA", "QVBB", "QVCC", "QVDD", "QVEE", "QVFF"});
    SelectTab(3);
    Press(160, 70);
    Frames(1);
    EXPECT_FALSE(Catalog()->m_updateDrag);
    EXPECT_EQ(Catalog()->m_selected, -1);
    Move(160, 20);
    Frames(1);
    Release(160, 20);
    Frames(1);
    EXPECT_EQ(RowTop(0), 85);
    EXPECT_FALSE(kiv->_gameInformation->isActive);
}

TEST_F(CatalogView, TheSelectorSwitchesOncePerTouch)
{
    StartWith({"QVAA", "QVBB"});
    SelectTab(3);
    ASSERT_TRUE(Catalog()->leftSelected);
    Press(150, 55);
    Frames(3);
    EXPECT_FALSE(Catalog()->leftSelected) << "the free table";
    EXPECT_EQ(Catalog()->m_changeTable->m_transform, 1);
    Release(150, 55);
    Frames(1);
    EXPECT_FALSE(Catalog()->leftSelected);
    Tap(150, 55);
    EXPECT_TRUE(Catalog()->leftSelected);
    EXPECT_EQ(Catalog()->m_paidLabel->m_color, 0xFFFFFF);
}

} // namespace

namespace {

TEST_F(CatalogView, OpeningAGameDeletesItsMarkerByAPlainNameOnly)
{
    StartWith({"QVAA", "QVBB"});
    SelectTab(3);
    // A marker of the second game; a code from the configuration that would lead
    // out of the library's folder for the first.
    dirs.Put("/Home/kiv/QVBB_EN.save", {'x'});
    dirs.Put("/Home/a_EN.save", {'x'});
    strcpy(kiv->_catalog[0]->m_gameCode, "../a");
    kiv->_catalog[1]->m_newGame = true;
    Tap(160, 85 + 70 + 30);
    ASSERT_EQ(kiv->_gameInformation->m_game, kiv->_catalog[1]);
    EXPECT_FALSE(std::filesystem::exists(dirs.Host("/Home/kiv/QVBB_EN.save")));
    EXPECT_FALSE(kiv->_catalog[1]->m_newGame);
    Tap(40, 35); // back to the table
    Tap(160, 85 + 30);
    ASSERT_EQ(kiv->_gameInformation->m_game, kiv->_catalog[0]);
    EXPECT_TRUE(std::filesystem::exists(dirs.Host("/Home/a_EN.save"))) << "not a plain name: nothing is deleted";
}

// The shown table's number of rows: every game in the paid table, the games whose
// demo files are there in the free one. The operations kept for the view's
// interface draw and change nothing.
TEST_F(CatalogView, RowCountsAndIdleOperations)
{
    StartWith({"QVAA", "QVBB", "QVCC"});
    SelectTab(3);
    CatalogViewController* c = Catalog();
    ASSERT_EQ(c->m_gameCount, 3);
    c->m_gameList[1]->SetDemoCode("QVDB");
    c->m_gameList[1]->demoFilesState = KivGame::DEMO_FILES_PRESENT;
    c->m_gameList[2]->SetDemoCode("QVDC");
    c->m_gameList[2]->demoFilesState = KivGame::DEMO_FILES_ABSENT;

    const kivtest::ViewOperation rows[] = {
        {"initWithBackgroundImage", [&] { return c->initWithBackgroundImage(nullptr), 0; }, 0, true},
        {"unhighlightIcons", [&] { return c->unhighlightIcons(), 0; }, 0, true},
        {"removeViews", [&] { return c->removeViews(), 0; }, 0, true},
        {"numberOfRowsInSection of the paid table", [&] { return c->numberOfRowsInSection(); }, 3, false},
        {"numberOfRowsInSection of the free table",
         [&] {
             c->leftSelected = false;
             return c->numberOfRowsInSection();
         },
         1, false},
    };
    for (const auto& r : rows) {
        const std::vector<uint8_t> before = Drawn();
        const float top = RowTop(0);
        const bool left = c->leftSelected;
        EXPECT_EQ(r.call(), r.want) << r.name;
        if (!r.idle)
            continue;
        EXPECT_EQ(RowTop(0), top) << r.name;
        EXPECT_EQ(c->leftSelected, left) << r.name;
        EXPECT_EQ(c->m_gameCount, 3) << r.name;
        EXPECT_TRUE(Drawn() == before) << r.name;
    }
}

} // namespace
