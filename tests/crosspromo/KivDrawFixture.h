// Shared set-up of the library's drawing tests: a portrait 480x800 headless GL
// context (the library's screen), fresh "/Res" and "/Home" folders, a renderer, and
// sprites written there by the data kit and loaded back.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "GameDirs.h"
#include "GlTestContext.h"
#include "KivSpriteWriter.h"
#include "crosspromo/ASprite.h"
#include "crosspromo/Graphics2D.h"
#include "crosspromo/Memory.h"
#include "crosspromo/cKiv.h"

#include <GLES/gl.h>

namespace kivtest {

inline qvtest::GlTestContext& PortraitContext()
{
    static qvtest::GlTestContext context(Graphics2D::VIEWPORT_W, Graphics2D::VIEWPORT_H);
    return context;
}

// The display pixel (read back) at the centre of a point of the 320x480 screen.
inline qvtest::Rgba ScreenPixel(int x, int y)
{
    return qvtest::ReadPixel(x * 3 / 2 + 1, y * 5 / 3 + 1, Graphics2D::VIEWPORT_H);
}

// An opaque picture of one colour per pixel, from colour(x, y) -> 0xRRGGBB.
template <class F> datakit::RgbaImage Picture(int w, int h, F colour)
{
    datakit::RgbaImage img;
    img.width = w;
    img.height = h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t c = colour(x, y);
            img.pixels.insert(img.pixels.end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c), 255});
        }
    return img;
}

class KivDrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(PortraitContext().ok());
        ASSERT_TRUE(m_g2d.IsReady());
        glViewport(0, 0, Graphics2D::VIEWPORT_W, Graphics2D::VIEWPORT_H);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    void TearDown() override
    {
        delete m_kiv;
    }

    // A controller for the parts that read its state (paths, language, band).
    cKiv* Controller(int language = 0)
    {
        if (!m_kiv)
            m_kiv = NEW_KIV cKiv("/Res/kiv", "/Home/kiv", language);
        return m_kiv;
    }

    // Writes the sprite under "/Res/kiv/<name>" and loads it on the renderer.
    int Load(ASpriteKiv& sprite, const std::string& name, const datakit::KivSprite& data, bool withImage = true)
    {
        std::string error;
        EXPECT_TRUE(datakit::WriteKivSprite(m_dirs.Host("/Res/kiv"), name, data, &error)) << error;
        if (!withImage)
            std::filesystem::remove(m_dirs.Host("/Res/kiv/" + name + "/image.mp3"));
        sprite.setGraphics(&m_g2d);
        return sprite.loadSprite(name.c_str(), "/Res/kiv", true);
    }

    GameDirs m_dirs;
    Graphics2D m_g2d;
    cKiv* m_kiv = nullptr;
};

} // namespace kivtest
