// The game information page: the description scrolls within its limits and drags
// only from below its resting top, the buttons wait while it is dragged, and back
// or a tab returns to the selected tab.
#include "KivScreenFixture.h"

namespace {

using kivtest::KivScreen;

class GameInformation : public KivScreen {
protected:
    void SetUp() override
    {
        KivScreen::SetUp();
        StartWith({"QVAA", "QVBB", "QVCC"});
        SelectTab(3);
        Tap(160, 85 + 30); // the first row
        ASSERT_TRUE(Page()->isActive);
        Frames(1);
    }
    cGameInformation* Page() { return kiv->_gameInformation; }
    int Top() { return (int)Page()->m_descriptionText->rect.x2; }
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

TEST_F(GameInformation, TheDescriptionScrollsWithinItsLimits)
{
    ASSERT_EQ(Page()->TextDescriptionH, 0) << "a one-line description";
    ASSERT_LT(Page()->screenshotView->rect.y1, 200) << "a narrow screenshot";
    EXPECT_EQ(Top(), 175);
    EXPECT_EQ((int)Page()->screenshotView->rect.x2, 175 + 25);
    Drag(300, 200);
    EXPECT_EQ(Top(), 145) << "175 - 0 - 30";
    EXPECT_EQ((int)Page()->screenshotView->rect.x2, 145 + 25) << "the screenshot moves with the text";
    Frames(30);
    Drag(200, 300);
    EXPECT_EQ(Top(), 175);
}

TEST_F(GameInformation, ADragFromTheHeaderMovesNothingAndKeepsTheButtons)
{
    Press(160, 150);
    Frames(1);
    EXPECT_FALSE(Page()->m_updateDrag);
    EXPECT_TRUE(Page()->m_buyButton->m_enabled);
    Move(160, 50);
    Frames(1);
    EXPECT_EQ(Top(), 175);
    Release(160, 50);
    Frames(1);
}

TEST_F(GameInformation, BackReturnsToTheSelectedTab)
{
    Tap(40, 35);
    EXPECT_FALSE(Page()->isActive);
    EXPECT_EQ(kiv->_currentTab, kiv->_catalogtab);
    EXPECT_EQ(kiv->m_iState, KIV_STATE_MAIN) << "the library stays open";
    Frames(1);
    EXPECT_EQ(kiv->_activeTabWhenPaintingStarted, kiv->_catalogtab);
}

TEST_F(GameInformation, ATabClosesThePage)
{
    SelectTab(0);
    EXPECT_FALSE(Page()->isActive);
    EXPECT_EQ(kiv->_activeTabWhenPaintingStarted, kiv->_bestsellerstab);
    EXPECT_EQ(kiv->_currentTab, kiv->_bestsellerstab);
}

} // namespace
