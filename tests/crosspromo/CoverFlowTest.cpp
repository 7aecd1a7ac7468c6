// The cover flow of the featured tabs: drags step through the list by the drag's
// thresholds, taps bring side covers to the middle or open the middle one's page,
// and a release that moved too far is no tap.
#include "KivScreenFixture.h"

#include <functional>

#include "crosspromo/KivImage.h"

namespace {

using kivtest::KivScreen;

class CoverFlow : public KivScreen {
protected:
    void SetUp() override
    {
        KivScreen::SetUp();
        StartWith({"QVAA", "QVBB", "QVCC", "QVDD", "QVEE"});
        ASSERT_EQ(kiv->_activeTabWhenPaintingStarted, kiv->_bestsellerstab);
        ASSERT_EQ(kiv->_bestSellersCount, 5);
    }
    int& Current() { return kiv->_curIndex[1]; }
};

TEST_F(CoverFlow, DragsStepByTheirThresholds)
{
    ASSERT_EQ(Current(), 0);
    // 60 units to the left from rest count as 50: one step forward, 25 left over;
    // the next move event steps again without any movement.
    Press(200, 300);
    EXPECT_TRUE(kiv->m_fingerDown);
    Move(140, 300);
    EXPECT_EQ(Current(), 1);
    EXPECT_EQ(kiv->_fingerDelta, 25);
    Move(140, 300);
    EXPECT_EQ(Current(), 2);
    EXPECT_EQ(kiv->_fingerDelta, 0);
    // 30 to the right: one step back, compensated by 50.
    Move(170, 300);
    EXPECT_EQ(Current(), 1);
    EXPECT_EQ(kiv->_fingerDelta, 20);
    Frames(1);
    EXPECT_EQ(kiv->m_iState, KIV_STATE_MAIN_CYCLING);
    Release(170, 300);
    EXPECT_FALSE(kiv->m_fingerDown);
    EXPECT_EQ(kiv->_fingerDelta, 0) << "a release while cycling is no tap";
    EXPECT_FALSE(kiv->_gameInformation->isActive);
}

TEST_F(CoverFlow, DraggingPastEitherEndStopsThere)
{
    Current() = 4;
    Press(200, 300);
    Move(140, 300);
    EXPECT_EQ(Current(), 4);
    EXPECT_EQ(kiv->_fingerDelta, 0);
    Release(140, 300);
    Current() = 0;
    Press(100, 300);
    Move(160, 300);
    EXPECT_EQ(Current(), 0);
    EXPECT_EQ(kiv->_fingerDelta, 0);
    Release(160, 300);
}

TEST_F(CoverFlow, ATouchInTheUpperHalfCyclesWithoutDragging)
{
    Press(200, 200);
    EXPECT_FALSE(kiv->m_fingerDown);
    Move(100, 200);
    EXPECT_EQ(Current(), 0);
    EXPECT_EQ(kiv->_fingerDelta, 0);
    Frames(1);
    EXPECT_EQ(kiv->m_iState, KIV_STATE_MAIN_CYCLING);
    Release(100, 200);
    // The covers settle and the main state returns.
    Frames(20);
    EXPECT_EQ(kiv->m_iState, KIV_STATE_MAIN);
}

TEST_F(CoverFlow, CoversEaseToTheirRestPositionsAfterAStep)
{
    Press(200, 300);
    Move(140, 300);
    Frames(1);
    Release(140, 300);
    Frames(30);
    EXPECT_EQ(kiv->m_iState, KIV_STATE_MAIN);
    for (int i = 0; i < 5; i++) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(kiv->_currentGamePositions[i].x, kiv->GetGamePosition(i).x, 3);
    }
    EXPECT_EQ(kiv->GetGamePosition(0).x, -120);
    EXPECT_EQ(kiv->GetGamePosition(3).x, 170);
    EXPECT_NEAR(kiv->_currentGameScales[1], 1.3f, 0.01f);
    EXPECT_NEAR(kiv->_currentGameAngles[0], 55.0f, 0.1f);
    EXPECT_NEAR(kiv->_currentGameAngles[2], -55.0f, 0.1f);
}

TEST_F(CoverFlow, AReleaseWithin14UnitsIsATapOnTheMiddleCover)
{
    const CGPoint c = CoverCentre(0);
    ASSERT_GT(c.y, 240);
    // 15 units away: not a tap.
    Press(c.x, c.y);
    Release(c.x + 15, c.y);
    Frames(1);
    EXPECT_FALSE(kiv->_gameInformation->isActive);
    // 14 units away: a tap, and the middle cover opens its page.
    Press(c.x, c.y);
    Release(c.x + 14, c.y);
    EXPECT_TRUE(kiv->_gameInformation->isActive);
    EXPECT_EQ(kiv->_gameInformation->m_game, kiv->_bestSellers[0]);
    Frames(1);
    EXPECT_EQ(kiv->_currentTab, kiv->_gameInformation);
    EXPECT_EQ(kiv->_activeTabWhenPaintingStarted, nullptr);
}

TEST_F(CoverFlow, ATapOnASideCoverBringsItToTheMiddle)
{
    Current() = 2;
    kiv->InitCoverStartPositions();
    Frames(3);
    const CGPoint right = CoverCentre(3);
    Tap(right.x, right.y);
    EXPECT_EQ(Current(), 3);
    EXPECT_FALSE(kiv->_gameInformation->isActive);
    Frames(30);
    EXPECT_EQ(kiv->m_iState, KIV_STATE_MAIN);
    const CGPoint left = CoverCentre(2);
    Tap(left.x, left.y);
    EXPECT_EQ(Current(), 2);
}

TEST_F(CoverFlow, TheNetworkBandIgnoresCoverGestures)
{
    kiv->openUrl("http://www.example.invalid/video", false, 12);
    EXPECT_TRUE(kiv->showNETError) << "no link can be had: the band comes up";
    ASSERT_NE(kiv->m_error, nullptr);
    Press(200, 300);
    Move(140, 300);
    EXPECT_FALSE(kiv->m_fingerDown);
    EXPECT_EQ(Current(), 0);
    Release(140, 300);
}

} // namespace

namespace {

TEST_F(CoverFlow, TheMiddleCoverIsDrawnWhereItsTouchBoxIs)
{
    Frames(20);
    const CGPoint c = CoverCentre(0);
    const qvtest::Rgba middle = kivtest::ScreenPixel(c.x, c.y);
    EXPECT_GT(middle.r, 150) << "the splash's red, at full light";
    EXPECT_LT(middle.g, 100);
    // The cover to its right is turned away and lies further out.
    const CGPoint right = CoverCentre(1);
    EXPECT_GT(right.x, c.x + 60);
    // The tab bar is drawn over the bottom of the screen.
    const qvtest::Rgba bar = kivtest::ScreenPixel(160, 478);
    EXPECT_FALSE(bar.r == 0 && bar.g == 0 && bar.b == 0);
}

// The screen corner a point lies in: 49 lower left, 50 lower right, 51 elsewhere.
TEST_F(CoverFlow, ScreenCorners)
{
    const struct {
        int x, y, want;
    } rows[] = {
        {0, 479, 49}, {50, 350, 49},  {51, 350, 51},  {50, 349, 51},  {270, 400, 50},
        {319, 479, 50}, {269, 479, 51}, {270, 399, 51}, {160, 240, 51}, {0, 0, 51},
    };
    for (const auto& r : rows)
        EXPECT_EQ(kiv->getCorner({r.x, r.y}), r.want) << r.x << "," << r.y;
}

// The entry's picture setters: a new splash destroys the one before (its GL
// texture is deleted and the cover is no longer drawn); the logo is stored and
// goes with the entry.
TEST_F(CoverFlow, SplashAndLogoSetters)
{
    KivGame* game = kiv->GetGameList()[0];
    KivTexture* old = game->GetSplash();
    ASSERT_NE(old, nullptr);
    ASSERT_NE(old->text, nullptr);
    const GLuint texture = old->text->name;
    ASSERT_TRUE(glIsTexture(texture));
    const CGPoint middle = CoverCentre(0);
    ASSERT_GT(kivtest::ScreenPixel(middle.x, middle.y).r, 150) << "the red cover is drawn";
    dirs.Put("/Res/kiv/logo.png", kivtest::SolidPng(8, 8, kivtest::Blue));
    UIImage* logo = loadImageFromFile("/Res/kiv/logo.png");
    ASSERT_NE(logo, nullptr);

    const struct {
        const char* name;
        std::function<int()> call;
        int want;
    } rows[] = {
        {"SetSplash deletes the old splash's texture",
         [&] {
             game->SetSplash(nullptr);
             return (int)glIsTexture(texture);
         },
         GL_FALSE},
        {"SetSplash: nothing to draw", [&] { return game->GetSplash() == nullptr; }, 1},
        {"SetLogo", [&] {
             game->SetLogo(logo);
             return game->GetLogo() == logo;
         }, 1},
    };
    for (const auto& r : rows)
        EXPECT_EQ(r.call(), r.want) << r.name;
    Frames(1);
    EXPECT_LT(kivtest::ScreenPixel(middle.x, middle.y).r, 100) << "no cover where the splash was";
}

} // namespace
