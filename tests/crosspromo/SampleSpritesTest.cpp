// The sample data set's sprites and fonts of "/Res/kiv": every frame the screens
// name exists and stays on its sheet, the background covers the screen, and the
// fonts of both scripts draw every character of the library's texts.
#include <gtest/gtest.h>

#include "GlTestContext.h"
#include "KivSampleFixture.h"
#include "crosspromo/ASpriteFont.h"
#include "crosspromo/Graphics2D.h"
#include "crosspromo/KivUtil.h"
#include "crosspromo/KivcStr.h"
#include "crosspromo/Memory.h"
#include "crosspromo/cKiv.h"
#include "platform/Platform.h"

namespace {

class KivSampleSprites : public KivSampleFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(KivSampleFixture::SetUp());
        ASSERT_TRUE(m_g2d.IsReady());
    }
    void TearDown() override
    {
        delete m_kiv;
        KivSampleFixture::TearDown();
    }
    // Every module of the sprite lies on its texture.
    static void ExpectModulesOnSheet(const ASpriteKiv& s)
    {
        for (int m = 0; m < s.nModules; ++m) {
            EXPECT_LE(s._modules[m].x + s._modules[m].w, (int)s.m_glTextureWidth) << m;
            EXPECT_LE(s._modules[m].y + s._modules[m].h, (int)s.m_glTextureHeight) << m;
        }
    }
    // Every character of every text of a language draws a glyph of its own, never the
    // "?" it falls back to (nor, for Japanese, the reference glyph).
    void ExpectTextsDrawn(ASpriteFont& font, int language)
    {
        m_kiv = NEW_KIV cKiv("/Res/kiv", "/Res/kiv", language);
        if (language == ASpriteFont::LANGUAGE_JAPANESE) {
            uint16_t* map = loadUnicodeFile("/Res/kiv/FontMapping_JP.map");
            ASSERT_NE(map, nullptr);
            cKiv::_map_JP = map;
            cKiv::_map_size_JP = (int)m_wcslen(map);
        }
        KivcStr::AllocStringBuffers();
        ASSERT_EQ(KivcStr::LoadTexts(language), 1);
        const int question = font.GetCharacterFModule('?');
        for (int id = 0; id < 52; ++id)
            for (const uint16_t* c = Txt(id); *c; ++c) {
                if (*c == ' ' || *c == '\n')
                    continue;
                const int g = font.GetCharacterFModule(*c);
                EXPECT_LT(g, font.nFModules) << id;
                EXPECT_NE(g, 0) << id << " " << *c;
                if (*c != '?') {
                    EXPECT_NE(g, question) << id << " " << *c;
                }
            }
        delete m_kiv;
        m_kiv = nullptr;
    }

    Graphics2D m_g2d;
    cKiv* m_kiv = nullptr;
};

TEST_F(KivSampleSprites, TheInterfaceSheetHasEveryFrameOnItsTexture)
{
    ASpriteKiv hud;
    hud.setGraphics(&m_g2d);
    ASSERT_EQ(hud.loadSprite("kiv_hud", "/Res/kiv", true), 0);
    ASSERT_NE(hud.img, nullptr);
    EXPECT_EQ(hud.nFrames, 52);
    // Animation 0, the loading spinner the library shows while it loads.
    ASSERT_GE(hud.nAnims, 1);
    EXPECT_EQ(hud._anims[0].nAFrames, 8);
    ExpectModulesOnSheet(hud);
    for (int frame : {(int)cKiv::m_newIcon, (int)cKiv::m_backButtonImage, (int)cKiv::m_header,
                      (int)cKiv::m_TabBG, (int)cKiv::m_Table_Cell, 43}) {
        m_g2d.m_nNumQuads = 0;
        hud.PaintFrame(frame, 0, 0, 0, 0, 1);
        EXPECT_GT(m_g2d.m_nNumQuads, 0u) << frame;
    }
    // The background covers the whole screen.
    m_g2d.m_nNumQuads = 0;
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    hud.PaintFrame(cKiv::m_bgImage, 0, 0, 0, 0, 1);
    m_g2d.Flush();
    for (int y : {1, 240, 478})
        for (int x : {1, 160, 318}) {
            qvtest::Rgba p = qvtest::ReadPixel(x * 3 / 2, y * 5 / 3, Graphics2D::VIEWPORT_H);
            EXPECT_GT(p.b, 20) << x << "," << y;
        }
}

TEST_F(KivSampleSprites, FontsOfBothScriptsDrawTheLibrarysTexts)
{
    for (const char* name : {"font_hud", "font_title", "font_info", "sub_title"}) {
        SCOPED_TRACE(name);
        ASpriteFont latin, japanese;
        ASSERT_EQ(latin.loadSprite(name, "/Res/kiv", true), 0);
        ASSERT_EQ(japanese.loadSprite((std::string(name) + "_jp").c_str(), "/Res/kiv", true), 0);
        ASSERT_NE(latin.img, nullptr);
        ASSERT_NE(japanese.img, nullptr);
        ExpectModulesOnSheet(latin);
        ExpectModulesOnSheet(japanese);
        for (int language : {0, 2, 3, 4, 5})
            ExpectTextsDrawn(latin, language);
        ExpectTextsDrawn(japanese, ASpriteFont::LANGUAGE_JAPANESE);
    }
}

} // namespace
