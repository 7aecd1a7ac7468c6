// The view widgets: image views of sprite frames and of loaded images, buttons with
// their zones and pressed look, labels, table rows, and the tab bar's selection and
// painting.
#include "KivDrawFixture.h"

#include "PngWriter.h"
#include "crosspromo/ASpriteFont.h"
#include "crosspromo/KivImage.h"
#include "crosspromo/TouchManager_Kiv.h"
#include "crosspromo/UIButton.h"
#include "crosspromo/UILabel.h"
#include "crosspromo/UITabBarController.h"
#include "crosspromo/UITableView.h"

namespace view_toolkit_test {

namespace {

using datakit::KivSprite;

// Frame f of the interface sprite draws module f, f + 1 pixels wide and 4 high, so a
// queued quad tells which frame it came from.
KivSprite Hud()
{
    // Forty-four frames, where frame f draws module f at f + 1 by 4 on a white 64 x 8 image.
    KivSprite s;
    for (int f = 0; f < 44; ++f) {
        s.modules.push_back({0, 0, f + 1, 4});
        s.fmodules.push_back({f});
        s.frames.push_back({f, 1});
    }
    s.image = kivtest::Picture(64, 8, [](int, int) -> uint32_t { return 0xFFFFFF; });
    return s;
}

// A font whose glyphs are all 6 x 10 (the space 5).
KivSprite Font()
{
    // Module 0, the space, is 5 wide and every other module is 6, all 10 high; a single frame
    // lists all 149.
    KivSprite s;
    for (int k = 0; k < 149; ++k) {
        s.modules.push_back({0, 0, k == 0 ? 5 : 6, 10});
        s.fmodules.push_back({k});
    }
    s.frames.push_back({0, 149});
    s.image = kivtest::Picture(8, 16, [](int, int) -> uint32_t { return 0xFFFFFF; });
    return s;
}

// Widens each byte to a 16-bit unit and appends the 0 terminator that the widgets expect.
std::vector<uint16_t> Text(const std::string& s)
{
    std::vector<uint16_t> t(s.begin(), s.end());
    t.push_back(0);
    return t;
}

// A view that counts what the tab bar asks of it.
class CountingView : public UIViewController {
public:
    // Show and hide only count their calls, so tests can see what the tab bar asked of each view.
    void show() override { ++shown; }
    void hide() override { ++hidden; }
    int shown = 0, hidden = 0;
};

class ViewToolkitTest : public kivtest::KivDrawTest {
protected:
    void SetUp() override
    {
        // The sprite and font load into fixture members, and the controller's own batch is deleted
        // before the fixture's takes its place.
        KivDrawTest::SetUp();
        ASSERT_EQ(Load(m_hud, "kiv_hud", Hud()), 0);
        ASSERT_EQ(Load(m_font, "font_hud", Font()), 0);
        m_kiv = Controller();
        // The controller borrows the fixture's batch, sprite and font; it owns
        // whatever it holds when it is deleted.
        delete m_kiv->g2D;
        m_kiv->g2D = &m_g2d;
        m_kiv->m_kiv_hud = &m_hud;
        m_kiv->m_font_hud = &m_font;
    }
    void TearDown() override
    {
        // The borrowed batch, sprite and font are released, along with _currentTab, which tests
        // point at fixture views, before the base TearDown runs, so the controller never frees
        // fixture members.
        m_kiv->g2D = nullptr;
        m_kiv->m_kiv_hud = nullptr;
        m_kiv->m_font_hud = nullptr;
        m_kiv->_currentTab = nullptr;
        KivDrawTest::TearDown();
    }
    int Quads() const { return (int)m_g2d.m_nNumQuads; }
    const VertexQuadrateShort& Vtx(int i) const { return m_g2d.m_pVtxBuffer[i]; }
    // A quad's width is its upper-right x minus its upper-left x; for the interface sprite that
    // width is the frame index plus 1.
    int QuadW(int i) const { return Vtx(i).UR.x - Vtx(i).UL.x; }
    TouchManager_Kiv& Touches() { return *m_kiv->m_pTouchManager; }
    // A 100 x 60 picture: a 128 x 64 texture.
    UIImage* Picture()
    {
        m_dirs.Put("/Res/pic.png", datakit::BuildPng(datakit::MakePng(
                                       100, 60, datakit::PngImage::RGB, [](int, int) -> uint32_t { return 0xFF00FF00; })));
        return loadImageFromFile("/Res/pic.png");
    }

    ASpriteKiv m_hud;
    ASpriteFont m_font;
    cKiv* m_kiv = nullptr;
};

// The operations a view leaves empty (the base view's four, the widgets' update,
// the table row's hide) draw nothing and change nothing.
TEST_F(ViewToolkitTest, TheViewsEmptyOperationsDoNothing)
{
    // Each row builds a view and calls one operation through a member pointer; no quad may be
    // queued and no field may change.
    const struct {
        const char* name;
        UIViewController* (*make)();
        void (UIViewController::*call)();
    } calls[] = {
        { "view update", [] { return NEW_KIV UIViewController(); }, &UIViewController::update },
        { "view paint", [] { return NEW_KIV UIViewController(); }, &UIViewController::paint },
        { "view hide", [] { return NEW_KIV UIViewController(); }, &UIViewController::hide },
        { "view show", [] { return NEW_KIV UIViewController(); }, &UIViewController::show },
        { "button update", [] { return (UIViewController*)NEW_KIV UIButton(3); }, &UIViewController::update },
        { "image update", [] { return (UIViewController*)NEW_KIV UIImageView(); }, &UIViewController::update },
        { "label update", [] { return (UIViewController*)NEW_KIV UILabel(); }, &UIViewController::update },
        { "row update", [] { return (UIViewController*)NEW_KIV UITableView(); }, &UIViewController::update },
        { "row hide", [] { return (UIViewController*)NEW_KIV UITableView(); }, &UIViewController::hide },
    };
    std::vector<uint16_t> caption = Text("Tab");
    for (const auto& c : calls) {
        UIViewController* view = c.make();
        view->title = caption.data();
        view->tabBarItem_image = 12;
        view->tabBarItem_imageSelected = 28;
        view->setTabTitle(caption.data());
        // Keeps the tab-title pointer so the check can show the call neither replaced it nor
        // altered its text.
        uint16_t* kept = view->m_subVC_title;
        (view->*c.call)();
        EXPECT_EQ(Quads(), 0) << c.name;
        EXPECT_EQ(view->title, caption.data()) << c.name;
        EXPECT_EQ(view->tabBarItem_image, 12) << c.name;
        EXPECT_EQ(view->tabBarItem_imageSelected, 28) << c.name;
        EXPECT_EQ(view->m_subVC_title, kept) << c.name;
        EXPECT_EQ(std::vector<uint16_t>(kept, kept + caption.size()), caption) << c.name;
        delete view;
    }
}

TEST_F(ViewToolkitTest, AnImageViewDrawsItsSpriteFrameFirst)
{
    UIImage* img = Picture();
    ASSERT_NE(img, nullptr);
    UIImageView view;
    // Frame 7 is 8 wide; with both a sprite frame and an image set, only the frame is drawn, at
    // the frame's x of 10 and with the sprite's texture.
    view.initWithImage(&m_hud, 7);
    view.setImage(img);
    view.setFrame(CGRect(10, 20, 50, 30));
    view.paint();
    EXPECT_EQ(Quads(), 0); // hidden after construction
    view.hidden = false;
    view.paint();
    ASSERT_EQ(Quads(), 1);
    EXPECT_EQ(QuadW(0), 8);
    EXPECT_EQ(Vtx(0).UL.x, 10);
    EXPECT_EQ(m_g2d.m_pTextureID[0], m_hud.getTextureName());
    img->release();
}

TEST_F(ViewToolkitTest, AnImageViewDrawsItsImageAtTheImagesWidth)
{
    UIImage* img = Picture();
    ASSERT_NE(img, nullptr);
    UIImageView view;
    view.hidden = false;
    view.setImage(img);
    view.setFrame(CGRect(10, 20, 50, 30));
    // The quad takes the image's width of 100 rather than the frame's 50, and the frame's height:
    // 20 + 30 = 50 at the bottom.
    view.setAlpha(0.5f);
    view.paint();
    ASSERT_EQ(Quads(), 1);
    EXPECT_EQ(QuadW(0), 100);
    EXPECT_EQ(Vtx(0).DL.y, 50);
    EXPECT_EQ(m_g2d.m_pTextureID[0], img->name);
    // An alpha below 1 marks the quad QUAD_HAS_ALPHA, and its colour stays white.
    EXPECT_EQ(m_g2d.m_pTexID[0], GraphicsXD::QUAD_HAS_ALPHA);
    EXPECT_FLOAT_EQ(m_g2d.m_pAlpha[0], 0.5f);
    EXPECT_EQ(m_g2d.m_pColor[0], 0xFFFFFF);
    const TexQuadrateFixed& t = m_g2d.m_pTexBuffer[0];
    // In 16.16, u runs to the image's 100 of 128 texels (51200) and v to the source's 30 of 64
    // rows (30720).
    EXPECT_EQ(t.UR.x.value, 100 * 65536 / 128);
    EXPECT_EQ(t.UL.y.value, 0);
    EXPECT_EQ(t.DL.y.value, 30 * 65536 / 64);

    // Upside down: the v values change places, u stays.
    view.setTransform(UIImageView::TRANSFORM_FLIP_Y);
    // Green at 0.5 on every corner; setColorArray makes the quad carry per-corner colours.
    VertexColorFloat colours = {{1, 0.5f, 1, 1}, {1, 0.5f, 1, 1}, {1, 0.5f, 1, 1}, {1, 0.5f, 1, 1}};
    view.setColorArray(colours);
    view.paint();
    ASSERT_EQ(Quads(), 2);
    const TexQuadrateFixed& f = m_g2d.m_pTexBuffer[1];
    EXPECT_EQ(f.UL.y.value, 30 * 65536 / 64);
    EXPECT_EQ(f.DL.y.value, 0);
    EXPECT_EQ(f.UR.x.value, 100 * 65536 / 128);
    EXPECT_TRUE(m_g2d.m_pColorArray[1]);
    m_g2d.Flush();
    // The corner colours modulate the green picture.
    EXPECT_NEAR(kivtest::ScreenPixel(15, 25).g, 128, 2);
    // Red is 0 because the picture has no red to modulate.
    EXPECT_EQ(kivtest::ScreenPixel(15, 25).r, 0);

    // Nothing to draw for a source of no height or an image of no width.
    view.setModule(CGRect(0, 0, 50, 0));
    view.paint();
    // A copy of the image, so setting its width to 0 leaves img as it was for the release below.
    UIImage empty = *img;
    empty.RealWidth = 0;
    view.setModule(CGRect(0, 0, 50, 30));
    view.setImage(&empty);
    view.paint();
    view.setImage(nullptr);
    view.paint();
    EXPECT_EQ(Quads(), 0);
    img->release();
}

TEST_F(ViewToolkitTest, SettingTheFrameOfAButtonKeepsItsSource)
{
    UIImageView view;
    view.setModule(CGRect(1, 2, 3, 4));
    // The image view's setFrame resets the source to the frame's size from 0, while the button
    // keeps its source and gives the frame to rect.
    view.setFrame(CGRect(10, 20, 30, 40));
    EXPECT_FLOAT_EQ(view.module.x1, 0);
    EXPECT_FLOAT_EQ(view.module.y2, 40);
    UIButton button(3);
    button.setModule(CGRect(1, 2, 3, 4));
    button.setFrame(CGRect(10, 20, 30, 40));
    EXPECT_FLOAT_EQ(button.module.x1, 1);
    EXPECT_FLOAT_EQ(button.module.y2, 4);
    EXPECT_FLOAT_EQ(button.rect.y1, 30);
}

// The image view's plain setters store their value and nothing else.
TEST_F(ViewToolkitTest, ImageViewSettersStoreTheirValue)
{
    UIImage image = {};
    const struct {
        const char* name;
        void (*set)(UIImageView&, UIImage*);
        bool (*stored)(const UIImageView&, UIImage*);
    } rows[] = {
        {"setImage", [](UIImageView& v, UIImage* i) { v.setImage(i); },
         [](const UIImageView& v, UIImage* i) { return v.m_img == i; }},
        {"setAlpha", [](UIImageView& v, UIImage*) { v.setAlpha(0.25f); },
         [](const UIImageView& v, UIImage*) { return v.m_alpha == 0.25f; }},
        {"setTransform", [](UIImageView& v, UIImage*) { v.setTransform(3); },
         [](const UIImageView& v, UIImage*) { return v.m_transform == 3; }},
        {"setUserInteractionEnabled", [](UIImageView& v, UIImage*) { v.setUserInteractionEnabled(true); },
         [](const UIImageView& v, UIImage*) { return v.UserInteractionEnabled; }},
    };
    // Each row sets one field on a fresh view; the view stays hidden and keeps a null sprite.
    for (const auto& r : rows) {
        UIImageView view;
        r.set(view, &image);
        EXPECT_TRUE(r.stored(view, &image)) << r.name;
        EXPECT_TRUE(view.hidden) << r.name;
        EXPECT_EQ(view.sprite, nullptr) << r.name;
    }
}

TEST_F(ViewToolkitTest, AButtonLooksPressedOnlyWhenItMayAct)
{
    UIButton button(3);
    button.initWithImage(&m_hud, 8);
    button.setFrame(CGRect(100, 100, 40, 20));
    button.show();
    // show registers the button's single touch zone, and the press at (110, 110) falls inside it.
    EXPECT_EQ(Touches().getZoneCount(), 1);
    Touches().touchPress(0, 110, 110);
    EXPECT_TRUE(button.isFrame(TOUCH_EVENT_START));
    EXPECT_FALSE(button.isFrame(TOUCH_EVENT_RELEASE));

    const struct {
        bool enabled, netError;
        int color;
    } cases[] = {{true, false, 0x7F7F7F}, {false, false, 0xFFFFFF}, {true, true, 0xFFFFFF}};
    for (const auto& c : cases) {
        // The batch count is reset each round so the quad is always at index 0; frame 8 gives a
        // width of 9.
        m_g2d.m_nNumQuads = 0;
        button.setEnabled(c.enabled);
        m_kiv->showNETError = c.netError;
        button.paint();
        ASSERT_EQ(Quads(), 1);
        EXPECT_EQ(m_g2d.m_pColor[0], c.color) << c.enabled << c.netError;
        // Buttons draw whatever their hidden flag says.
        EXPECT_EQ(QuadW(0), 9);
    }
    // Away from the button it looks normal.
    m_kiv->showNETError = false;
    m_g2d.m_nNumQuads = 0;
    // The current point moves to (200, 200), outside the button, so the paint is white even while
    // the button is enabled.
    Touches().touchMove(0, 200, 200);
    button.setEnabled(true);
    button.paint();
    EXPECT_EQ(m_g2d.m_pColor[0], 0xFFFFFF);
    Touches().touchRelease(0, 105, 105);
    EXPECT_TRUE(button.isFrame(TOUCH_EVENT_RELEASE));
}

TEST_F(ViewToolkitTest, LabelTexts)
{
    UILabel label;
    // A null char text leaves m_text null, and "caf\xe9" is widened byte by byte, so é becomes
    // 0xE9.
    label.setText((const char*)nullptr);
    EXPECT_EQ(label.m_text, nullptr);
    label.setText("caf\xe9");
    ASSERT_NE(label.m_text, nullptr);
    EXPECT_EQ(label.m_text[3], 0xE9);
    EXPECT_EQ(label.m_text[4], 0);
    // A null 16-bit text keeps the text the label already holds.
    label.setText((const uint16_t*)nullptr);
    EXPECT_EQ(label.m_text[3], 0xE9);
    label.setText(label.m_text); // its own text
    EXPECT_EQ(label.m_text[0], 'c');
    // An empty text still gets a terminated buffer, and its height is 0.
    label.setText("");
    ASSERT_NE(label.m_text, nullptr);
    EXPECT_EQ(label.m_text[0], 0);
    EXPECT_EQ(label.getHeight(), 0);
    label.setFont(&m_font);
    // An empty text stays the label's.
    label.AlignText();
    EXPECT_NE(label.m_text, nullptr);
    label.setText("A\nB");
    // With the font set, the two lines of "A\nB" measure 14.
    EXPECT_EQ(label.getHeight(), 14);
}

TEST_F(ViewToolkitTest, LabelsDrawInTheirColourAndPlace)
{
    UILabel label;
    // Eight glyphs give eight quads once a font is set; without one, paint queues nothing.
    label.setText("AAAAAAAW");
    label.setFrame(CGRect(100, 200, 120, 20));
    label.paint();
    EXPECT_EQ(Quads(), 0); // no font
    label.setFont(&m_font);
    label.setTextColor(0x00FF00);
    label.hidden = true; // owners test it; the label draws anyway
    label.paint();
    ASSERT_EQ(Quads(), 8);
    EXPECT_EQ(Vtx(0).UL.x, 100);
    EXPECT_EQ(Vtx(0).UL.y, 200);
    EXPECT_EQ(m_g2d.m_pColor[0], 0x00FF00);
    EXPECT_EQ(m_g2d.m_pColor[7], 0x00FF00);

    // Centred on the frame's centre (160, 210): 48 pixels wide start at 136.
    m_g2d.m_nNumQuads = 0;
    label.textAlignment = UILabel::ALIGN_CENTER;
    label.paint();
    ASSERT_EQ(Quads(), 8);
    EXPECT_EQ(Vtx(0).UL.x, 136);
    EXPECT_EQ(Vtx(0).UL.y, 210);

    // Clipped to a band, then the font is free of it again.
    m_g2d.m_nNumQuads = 0;
    label.textAlignment = UILabel::ALIGN_LEFT;
    label.setText("A\nA\nA");
    // The band from y 205 to 215 lets only one glyph through, and paint removes the clip from the
    // font when it finishes.
    label.enableClip(CGRect(0, 205, 320, 10));
    label.paint();
    ASSERT_EQ(Quads(), 1);
    EXPECT_EQ(Vtx(0).UL.y, 210);
    EXPECT_EQ(m_font._clip, nullptr);
}

TEST_F(ViewToolkitTest, LabelsTakeTheTextTheFontGivesBack)
{
    // A two-entry Japanese map of space and 'A' with the language set to Japanese sends the label
    // through the font's Japanese text handling.
    delete[] cKiv::_map_JP;
    cKiv::_map_JP = NEW_KIV uint16_t[2]{' ', 'A'};
    cKiv::_map_size_JP = 2;
    m_kiv->_currentLanguage = ASpriteFont::LANGUAGE_JAPANESE;
    UILabel label;
    label.setFont(&m_font);
    label.setFrame(CGRect(0, 0, 20, 100));
    label.setText("AAAAAA");
    // Three 6-wide glyphs take 18 of the 20 pixels and a fourth would need 24, so a line break
    // replaces index 3.
    label.AlignText();
    EXPECT_EQ(label.m_text[3], '\n');
    // The wrapped text measures 17 high with this font.
    EXPECT_EQ(label.getHeight(), 17);
    label.setFrame(CGRect(0, 0, 8, 100));
    label.setText("AAAAAAAAAA");
    label.TrunkText();
    EXPECT_EQ(label.m_text[0], 'A'); // reached at 1: left whole
}

TEST_F(ViewToolkitTest, ATableRowOwnsItsParts)
{
    // Every part is created with NEW_KIV and given to the row, which deletes them all; painting
    // and showing queue nothing here.
    UITableView* row = NEW_KIV UITableView();
    ASSERT_NE(row, nullptr);
    row->topLabel = NEW_KIV UILabel();
    row->topLabel->setText("name");
    row->bottomLabel = NEW_KIV UILabel();
    row->priceLabel = NEW_KIV UILabel();
    row->iconHolderView = NEW_KIV UIImageView();
    row->iconView = NEW_KIV UIImageView();
    row->newView = NEW_KIV UIImageView();
    for (UIImageView*& star : row->stars)
        star = NEW_KIV UIImageView();
    row->paint();
    row->show();
    EXPECT_EQ(Quads(), 0);
    delete row; // the leak checker sees every part freed
}

TEST_F(ViewToolkitTest, TabsSelectOnTouchDown)
{
    // Five views, but only four tab zones are made; setting the controllers clears m_fingerDown
    // and selects the first view.
    CountingView views[5];
    views[1].setTabTitle(Text("B").data());
    UITabBarController tabs;
    m_kiv->m_fingerDown = true;
    tabs.setViewControllers(&views[0], &views[1], &views[2], &views[3], &views[4]);
    EXPECT_EQ(Touches().getZoneCount(), 4);
    EXPECT_FALSE(m_kiv->m_fingerDown);
    EXPECT_EQ(tabs.selectedViewController(), &views[0]);

    // A touch that began elsewhere and ends on a tab selects nothing.
    Touches().touchPress(0, 100, 300);
    Touches().touchRelease(0, 100, 450);
    tabs.update();
    EXPECT_EQ(tabs.m_currTab, 0);

    m_kiv->_currentTab = &views[0];
    // With four 80-wide tabs, a press at x 100 picks tab 1.
    Touches().touchPress(0, 100, 450);
    tabs.update();
    EXPECT_EQ(tabs.m_currTab, 1);
    EXPECT_EQ(views[0].hidden, 1);
    EXPECT_EQ(views[1].shown, 1);
    // Switching hides the old view, shows the new one, clears _currentTab and resets the touch
    // point, so the same press is not handled twice.
    EXPECT_EQ(m_kiv->_currentTab, nullptr);
    EXPECT_EQ(Touches().getZoneCount(), 4);
    EXPECT_EQ(Touches().getTouchPoint(0)->startX, -1);

    // The selected tab again: its view is hidden and shown again.
    Touches().touchPress(0, 120, 470);
    tabs.update();
    EXPECT_EQ(tabs.m_currTab, 1);
    EXPECT_EQ(views[1].hidden, 1);
    EXPECT_EQ(views[1].shown, 2);

    // Right of the four tabs there is no fifth.
    Touches().touchPress(0, 319, 300);
    Touches().touchPress(0, 330, 450);
    tabs.update();
    EXPECT_EQ(tabs.m_currTab, 1);
    EXPECT_EQ(views[4].shown, 0);
}

TEST_F(ViewToolkitTest, TheTabBarPaintsIconsHighlightAndCaptions)
{
    CountingView views[4];
    for (int i = 0; i < 4; ++i) {
        // Icons are sprite frame indexes, so each quad's width minus 1 tells which frame was
        // drawn.
        views[i].tabBarItem_image = cKiv::m_bsTabIcon;
        views[i].tabBarItem_imageSelected = cKiv::m_BS_selected;
    }
    views[2].setTabTitle(Text("AA").data());
    UITabBarController tabs;
    // Only three tabs have views, and tab 2 is the selected one.
    tabs.setViewControllers(&views[0], &views[1], &views[2], nullptr, nullptr);
    tabs.m_currTab = 2;
    tabs.paint();
    // Background, icons of tabs 0 and 1, highlight and selected icon of tab 2, its caption.
    ASSERT_EQ(Quads(), 1 + 2 + 2 + 2);
    EXPECT_EQ(QuadW(0), cKiv::m_TabBG + 1);
    // The background quad starts at y 431.
    EXPECT_EQ(Vtx(0).UL.y, 431);
    EXPECT_EQ(QuadW(1), cKiv::m_bsTabIcon + 1);
    // Tab 1's icon sits at x 120 and the selected icon of tab 2 at x 200, 80 apart like the tab
    // zones.
    EXPECT_EQ(Vtx(2).UL.x, 120);
    EXPECT_EQ(Vtx(2).UL.y, 450);
    EXPECT_EQ(QuadW(3), cKiv::m_TabBTN + 1);
    EXPECT_EQ(Vtx(3).UL.x, 205);
    EXPECT_EQ(Vtx(3).UL.y, 456);
    EXPECT_EQ(QuadW(4), cKiv::m_BS_selected + 1);
    EXPECT_EQ(Vtx(4).UL.x, 200);
    // The caption "AA", 12 wide, centred under the icon.
    EXPECT_EQ(Vtx(5).UL.x, 194);
    EXPECT_EQ(Vtx(5).UL.y, 470);

    m_g2d.m_nNumQuads = 0;
    // Without the interface sprite the tab bar paints nothing at all, its caption included.
    m_kiv->m_kiv_hud = nullptr;
    tabs.paint();
    EXPECT_EQ(Quads(), 0);
}

} // namespace

}  // namespace view_toolkit_test
