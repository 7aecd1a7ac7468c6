// Particles, point sprites and weather drawn on a headless GLES 1.1 surface and
// checked by reading pixels back.
#include <gtest/gtest.h>

#include <GLES/gl.h>
#include <cstdlib>
#include <vector>

#include "Effects/CParticleEngine.h"
#include "Effects/CWeatherManager.h"
#include "Effects/ParticleManager.h"
#include "FakeEffectsLevel.h"
#include "Game.h"
#include "GameGlFixture.h"
#include "GlTestContext.h"
#include "Lib3D/Lib3D.h"
#include "Lib3D/Texture.h"
#include "ParticlesWriter.h"
#include "PointSprite.h"

namespace {

class EffectsGl : public qvtest::RendererFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(RendererFixture::SetUp());
        level.lib = lib;
        std::vector<u8> white(8 * 8 * 4, 255);
        white_ = new TTexture(1);
        ASSERT_EQ(TTexture::CreateGLTexture(white_->m_glTextureName, 8, 8, white.data(), GL_RGBA, GL_RGBA,
                                            GL_UNSIGNED_BYTE, false),
                  0);
        white_->m_nShiftW = white_->m_nShiftH = 3;
        level.texture = white_;
        BeginFrame();
    }
    void TearDown() override
    {
        glDisable(GL_FOG);
        if (white_) {
            TTexture::ReleaseGLTexture(white_->m_glTextureName);
            white_->m_glTextureName = 0;
            delete white_;
        }
        RendererFixture::TearDown();
    }
    // Whether the display pixel where the world point projects is lit.
    bool LitAt(int x, int y, int z)
    {
        int sx = 0, sy = 0;
        lib->GetScreenPosition(x, y, z, &sx, &sy);
        qvtest::Rgba p = qvtest::ReadPixel(qvtest::DisplayX(sx), qvtest::DisplayY(sy));
        return p.r > 128 && p.g > 128 && p.b > 128;
    }
    static int LitPixels()
    {
        int n = 0;
        for (const qvtest::Rgba& p :
             qvtest::ReadRegion(0, 0, qvtest::GlTestContext::WIDTH, qvtest::GlTestContext::HEIGHT))
            n += p.r > 64 ? 1 : 0;
        return n;
    }
    // World y at which a point on the view axis lies at the given depth.
    int YAtDepth(int depth)
    {
        for (int y = depth - 20; y <= depth + 20; ++y) {
            TVertex v;
            v.Init(0, y, 0);
            lib->TransformVertex(&v);
            if ((-v.WorldTPos.z) >> 4 == depth)
                return y;
        }
        ADD_FAILURE() << "no world point at depth " << depth;
        return depth;
    }

    FakeEffectsLevel level;
    TTexture* white_ = nullptr;
};

TEST_F(EffectsGl, ParticleSystemDrawsItsQuadsWithFogOff)
{
    srand(3);
    datakit::ParticleRecord r;
    r.lifeMin = 100;
    r.lifeMax = 101;
    r.sizeMinStart = r.sizeMinEnd = 10;
    r.sizeMaxStart = r.sizeMaxEnd = 11;
    r.type = 1;
    std::vector<uint8_t> block = datakit::BuildParticleBlock({r});
    ParticleManager manager;
    ASSERT_EQ(manager.loadParametersFromBuffer((const char*)block.data(), (int)block.size()), 0);
    manager.start_systems();
    Vector3d at(0, 200, 0);
    manager.update_systems(&at);
    manager.update_systems(&at);

    // Fog that would black out everything beyond one unit.
    lib->m_bFogEnabled = true;
    glEnable(GL_FOG);
    glFogf(GL_FOG_MODE, GL_LINEAR);
    glFogf(GL_FOG_START, 0);
    glFogf(GL_FOG_END, 1);
    const GLfloat black[4] = {0, 0, 0, 1};
    glFogfv(GL_FOG_COLOR, black);

    manager.render_systems(nullptr);
    EXPECT_TRUE(LitAt(0, 200, 0));
    EXPECT_FALSE(LitAt(60, 200, 40));
    EXPECT_TRUE(glIsEnabled(GL_FOG));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(g_zAngle, 90.0f);
    manager.reset();
    g_zAngle = 270.0f;
}

TEST_F(EffectsGl, ParticleWithoutLibraryTextureDrawsNothing)
{
    datakit::ParticleRecord r;
    r.sizeMinStart = r.sizeMinEnd = 10;
    r.sizeMaxStart = r.sizeMaxEnd = 11;
    std::vector<uint8_t> block = datakit::BuildParticleBlock({r});
    ParticleManager manager;
    ASSERT_EQ(manager.loadParametersFromBuffer((const char*)block.data(), (int)block.size()), 0);
    manager.start_systems();
    Vector3d at(0, 200, 0);
    manager.update_systems(&at);
    level.holdsTextures = false;
    manager.render_systems(nullptr);
    EXPECT_EQ(LitPixels(), 0);
    manager.reset();
    g_zAngle = 270.0f;
}

class PointSpriteGl : public EffectsGl {
protected:
    void Fill(int n, int raster)
    {
        ASSERT_EQ(set.CreatePS(n), 0);
        for (int i = 0; i < n; ++i)
            set.InitPS(i, X(i), 200, 0, 10, 10, 17, &level.texture, 0, 0, 1023, 1023, (u16)raster);
    }
    // Close to the view axis, where the logical projection of the test matches
    // the GL one within a few pixels.
    static int X(int i) { return -30 + 15 * i; }
    std::vector<bool> Lit(int n)
    {
        std::vector<bool> lit;
        for (int i = 0; i < n; ++i)
            lit.push_back(LitAt(X(i), 200, 0));
        return lit;
    }
    PointSprite set;
};

TEST_F(PointSpriteGl, EveryOtherParticleInHalfDensityTheNewestAlways)
{
    Fill(5, PointSprite::RASTER_OPAQUE);
    set.render2(lib, CMesh::RF_CULL, 1);
    EXPECT_EQ(Lit(5), (std::vector<bool>{true, false, true, false, true}));

    BeginFrame();
    set.SetActiveParticles(4);
    set.render2(lib, CMesh::RF_CULL, 1);
    EXPECT_EQ(Lit(5), (std::vector<bool>{false, true, false, true, false}));

    BeginFrame();
    set.render2(lib, CMesh::RF_CULL, 0);
    EXPECT_EQ(Lit(5), (std::vector<bool>{true, true, true, true, false}));
    EXPECT_TRUE(level.queued.empty());
}

TEST_F(PointSpriteGl, AlphaPassSkipsTransparentParticles)
{
    Fill(4, PointSprite::RASTER_BLEND);
    set.render2(lib, CMesh::RF_CULL, 0);
    ASSERT_EQ(level.queued.size(), 1u);
    EXPECT_EQ(LitPixels(), 0);
    set.m_alpha[1] = 0;
    lib->CurrentMatrix()->Load(&set.m_currentClipMatrix);
    set.renderAlpha(lib);
    EXPECT_EQ(Lit(4), (std::vector<bool>{true, false, true, true}));
    EXPECT_EQ(lib->m_mode, 0);
}

struct DensityCase {
    int depth;
    bool firstDrawn;
};

class EmitterDensityGl : public EffectsGl, public ::testing::WithParamInterface<DensityCase> {};

TEST_P(EmitterDensityGl, NearExplosionsDrawHalfTheirParticles)
{
    CParticleEngine e(0);
    ASSERT_EQ(e.init(), 1);
    e.blend = 0;
    e.setTexture(&level.texture);
    const int y = YAtDepth(GetParam().depth);
    CMatrix44 at;
    at.DefTranslate(0, y, 0);
    e.reset(at);
    e.updateParticles();
    e.nParts = 2;
    const int xs[2] = {-150, 150};
    for (int j = 0; j < 2; ++j) {
        e.pLife[j] = 4;
        e.pPos[3 * j] = xs[j];
        e.pPos[3 * j + 1] = e.pPos[3 * j + 2] = 0;
    }
    e.draw(lib);
    EXPECT_EQ(LitAt(xs[0], y, 0), GetParam().firstDrawn);
    EXPECT_TRUE(LitAt(xs[1], y, 0));
}

INSTANTIATE_TEST_SUITE_P(Depths, EmitterDensityGl, ::testing::Values(DensityCase{999, false}, DensityCase{1000, true}));

class WeatherGl : public EffectsGl {
protected:
    void SetUp() override
    {
        EffectsGl::SetUp();
        g_bUpdate = true;
    }
    void TearDown() override
    {
        g_bUpdate = false;
        EffectsGl::TearDown();
    }
    // The most lit pixels of any frame: drops are recycled above the view and
    // fall through it.
    int RunFrames(CWeatherManager& w, int frames)
    {
        int most = 0;
        for (int f = 0; f < frames; ++f) {
            BeginFrame();
            w.update();
            w.render(lib);
            const int lit = LitPixels();
            most = lit > most ? lit : most;
        }
        return most;
    }
};

TEST_F(WeatherGl, RainFallsInFrontOfTheCamera)
{
    CWeatherManager w;
    ASSERT_EQ(w.initWeather(200, 20, 0, 0), 0);
    w.SetWeatherType(CWeatherManager::RAIN);
    w.enable();
    w.particlesNumber(0, 0);
    EXPECT_GT(RunFrames(w, 40), 0);
    EXPECT_EQ(w.temp_vtxIdx, 30);
    EXPECT_EQ(lib->m_matrixStack.Depth(), 0);
}

TEST_F(WeatherGl, FewerDropsThanABatchDrawWhatThereIs)
{
    CWeatherManager w;
    ASSERT_EQ(w.initWeather(3, 20, 0, 0), 0);
    w.SetWeatherType(CWeatherManager::RAIN);
    w.enable();
    w.particlesNumber(0, 0);
    EXPECT_GT(RunFrames(w, 80), 0);
    EXPECT_EQ(w.temp_vtxIdx, 9);
}

TEST_F(WeatherGl, ScreenDropRunsOutAndWaits)
{
    CWeatherManager w;
    ASSERT_EQ(w.initWeather(200, 20, 0, 0), 0);
    w.SetWeatherType(CWeatherManager::RAIN);
    w.enable();
    w.m_pDecals[0] = DECAL{100, 50, 3, 5};
    level.fixedRand = 7;
    w.render(lib);
    EXPECT_EQ(w.m_pDecals[0].life, 0);
    ASSERT_EQ(level.decals.size(), 1u);
    EXPECT_EQ(level.decals[0].frame, 5);
    EXPECT_EQ(level.decals[0].alpha, 0);
    level.fixedRand = 0;
    w.render(lib);
    EXPECT_EQ(level.decals.size(), 1u);
    EXPECT_EQ(w.m_pDecals[0].life, 100);
    EXPECT_EQ(w.m_pDecals[0].scale, 4);
}

} // namespace
