// Particles, point sprites and weather drawn on a headless GLES 1.1 surface and
// checked by reading pixels back.
#include <gtest/gtest.h>

#include <GLES/gl.h>
#include <cstdlib>
#include <string>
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

// Fixture for the effect tests: over the renderer fixture it builds an opaque white 8x8 texture,
// gives it to the fake level as its texture, and starts a frame. Tests that draw more than once
// call BeginFrame again between draws.
class EffectsGl : public qvtest::RendererFixture {
protected:
    void SetUp() override
    {
        // ASSERT_NO_FATAL_FAILURE stops SetUp here if the base setup failed, so the lines below
        // never use a renderer that was not made.
        ASSERT_NO_FATAL_FAILURE(RendererFixture::SetUp());
        // The fake level reaches the same renderer the fixture draws with.
        level.lib = lib;
        // Every texel is 255, so anything drawn with it passes LitAt's test of all three channels
        // above 128.
        std::vector<u8> white(8 * 8 * 4, 255);
        white_ = new TTexture(1);
        ASSERT_EQ(TTexture::CreateGLTexture(white_->m_glTextureName, 8, 8, white.data(), GL_RGBA, GL_RGBA,
                                            GL_UNSIGNED_BYTE, false),
                  0);
        // Shifts of 3 give the 8-texel sides, since 1 << 3 = 8.
        white_->m_nShiftW = white_->m_nShiftH = 3;
        level.texture = white_;
        BeginFrame();
    }
    void TearDown() override
    {
        // The first particle test enables GL fog and leaves it on, so the fog is turned off here
        // before the base teardown.
        glDisable(GL_FOG);
        if (white_) {
            // The GL name is released and zeroed before the texture object is deleted.
            TTexture::ReleaseGLTexture(white_->m_glTextureName);
            white_->m_glTextureName = 0;
            delete white_;
        }
        RendererFixture::TearDown();
    }
    // Whether the display pixel where the world point projects is lit.
    bool LitAt(int x, int y, int z)
    {
        // The library projects the world point to logical screen coordinates, and DisplayX and
        // DisplayY map those to the surface pixel that is read back.
        int sx = 0, sy = 0;
        lib->GetScreenPosition(x, y, z, &sx, &sy);
        qvtest::Rgba p = qvtest::ReadPixel(qvtest::DisplayX(sx), qvtest::DisplayY(sy));
        // All three channels must pass, so a pure red or pure green pixel does not count as lit.
        return p.r > 128 && p.g > 128 && p.b > 128;
    }
    static int LitPixels()
    {
        // Only the red channel is tested, against 64, over the whole surface, so a pixel with no
        // red is not counted.
        int n = 0;
        for (const qvtest::Rgba& p :
             qvtest::ReadRegion(0, 0, qvtest::GlTestContext::WIDTH, qvtest::GlTestContext::HEIGHT))
            n += p.r > 64 ? 1 : 0;
        return n;
    }
    // World y at which a point on the view axis lies at the given depth.
    int YAtDepth(int depth)
    {
        // Scans y from depth-20 to depth+20 and transforms (0, y, 0). Depth is -z >> 4, so for
        // depth 400 the first y whose -z lies in 6400..6415 is returned. If no y matches, a
        // failure is added and depth itself is returned.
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
    // A fixed seed keeps the particles' random spread the same on every run.
    srand(3);
    datakit::ParticleRecord r;
    // Life of 100 to 101 and size of 10 to 11 keep the quads alive and small through both updates.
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

    // Linear fog from 0 to 1 in black would darken anything farther than one unit. The centre
    // staying lit shows the quads are drawn without fog, and the check after it shows fog is
    // enabled again once drawing is done.
    manager.render_systems(nullptr);
    EXPECT_TRUE(LitAt(0, 200, 0));
    // A point 60 along x and 40 along z from the centre stays dark, because the quads cover only a
    // small area around the emitter.
    EXPECT_FALSE(LitAt(60, 200, 40));
    EXPECT_TRUE(glIsEnabled(GL_FOG));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(g_zAngle, 90.0f);
    manager.reset();
    // g_zAngle is set back to 270 so that later tests do not see the 90 this run left.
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
    // With the level reporting that it holds no textures, nothing at all may reach the surface.
    level.holdsTextures = false;
    manager.render_systems(nullptr);
    EXPECT_EQ(LitPixels(), 0);
    manager.reset();
    g_zAngle = 270.0f;
}

// Adds a PointSprite set whose particles sit in a row at y = 200, each 10 by 10, with the full
// 0..1023 texture window and the raster given to Fill.
class PointSpriteGl : public EffectsGl {
protected:
    void Fill(int n, int raster)
    {
        // CreatePS returns 0 when it succeeds, and Fill stops at once if it does not.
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
    // With a last argument of 1, particles 0, 2 and 4 are drawn. After SetActiveParticles(4) the
    // pattern shifts to 1 and 3, so the newest active particle, 3, is still drawn. With 0, all
    // four active particles are drawn and the fifth, now inactive, is not.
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
    // Opaque particles are drawn at once and put nothing in the alpha list.
    EXPECT_TRUE(level.queued.empty());
}

// The mesh's own draw call draws every particle of an opaque set at once, as the
// full density does, and a blended set goes to the alpha list.
TEST_F(PointSpriteGl, TheMeshDrawCallDrawsEveryParticleAtFullDensity)
{
    Fill(5, PointSprite::RASTER_OPAQUE);
    EXPECT_EQ(set.render(lib, CMesh::RF_CULL, 1), 1);
    EXPECT_EQ(Lit(5), (std::vector<bool>{true, true, true, true, true}));
    EXPECT_TRUE(level.queued.empty());

    BeginFrame();
    // Once the raster is changed to blend, render draws nothing directly and queues one entry in
    // the alpha list.
    set.m_rasterId = PointSprite::RASTER_BLEND;
    EXPECT_EQ(set.render(lib, CMesh::RF_CULL, 0), 1);
    EXPECT_EQ(Lit(5), (std::vector<bool>(5, false)));
    EXPECT_EQ(level.queued.size(), 1u);
}

TEST_F(PointSpriteGl, AlphaPassSkipsTransparentParticles)
{
    Fill(4, PointSprite::RASTER_BLEND);
    set.render2(lib, CMesh::RF_CULL, 0);
    ASSERT_EQ(level.queued.size(), 1u);
    EXPECT_EQ(LitPixels(), 0);
    // Particle 1 gets alpha 0, so the alpha pass must skip it while it still draws the other
    // three.
    set.m_alpha[1] = 0;
    // The set's saved clip matrix is loaded first, so the alpha pass projects the particles with
    // the matrix used when they were queued.
    lib->CurrentMatrix()->Load(&set.m_currentClipMatrix);
    set.renderAlpha(lib);
    EXPECT_EQ(Lit(4), (std::vector<bool>{true, false, true, true}));
    // After the alpha pass the library's mode must be 0 again.
    EXPECT_EQ(lib->m_mode, 0);
}

// A set of one particle made by InitCreatePS, moved, scaled and faded by its
// own calls, as drawn.
TEST_F(PointSpriteGl, OneParticleSetIsPlacedScaledAndFadedAsDrawn)
{
    PointSprite one;
    ASSERT_EQ(one.InitCreatePS(0, 10, 10, 17, &level.texture, 0, 0, 1023, 1023), 0);
    EXPECT_EQ(one.ParticleCount(), 1);
    EXPECT_EQ(one.m_rasterId, PointSprite::RASTER_OPAQUE);
    one.setPosPS(0, 0, 200, 0);
    one.render2(lib, CMesh::RF_CULL, 0);
    EXPECT_TRUE(LitAt(0, 200, 0));
    // The quad is 10 units wide, so a point 10 from its centre lies outside it.
    EXPECT_FALSE(LitAt(10, 200, 0)) << "10 units wide";

    BeginFrame();
    // In these tests 256 is the normal scale: 768 triples the size, and 256 puts it back.
    one.ScalePS(0, 768, 768); // three times as large
    one.render2(lib, CMesh::RF_CULL, 0);
    EXPECT_TRUE(LitAt(10, 200, 0));

    BeginFrame();
    one.ScalePS(0, 256, 256);
    one.setDeltaPosPS(0, 40, 0, 0);
    one.render2(lib, CMesh::RF_CULL, 0);
    EXPECT_TRUE(LitAt(40, 200, 0));
    EXPECT_FALSE(LitAt(0, 200, 0));
    // Moving the particle must keep triangle 0's B corner pointing at vertex 1, the corner both
    // triangles share.
    EXPECT_EQ(one.Triangle(0)->VxB, &one.GetVertexArray()[1].InitialPos) << "the shared corner stays";

    // Faded below full alpha the set goes to the alpha list, where alpha 0 draws nothing.
    BeginFrame();
    one.AlphaPS(0, 99);
    // An alpha of 99 is stored as 31, the largest value the test sees; AlphaAllPS(-4) then leaves
    // 0.
    EXPECT_EQ(one.m_alpha[0], 31);
    one.AlphaAllPS(-4);
    EXPECT_EQ(one.m_alpha[0], 0);
    one.render2(lib, CMesh::RF_CULL, 0);
    // Below full alpha even an opaque set goes to the alpha list, so exactly one entry is queued.
    ASSERT_EQ(level.queued.size(), 1u);
    lib->CurrentMatrix()->Load(&one.m_currentClipMatrix);
    one.renderAlpha(lib);
    EXPECT_FALSE(LitAt(40, 200, 0));
    one.AlphaPS(0, 31);
    one.renderAlpha(lib);
    EXPECT_TRUE(LitAt(40, 200, 0));

    // Calls for a particle the set does not hold change nothing.
    one.setPosPS(1, 0, 200, 0);
    one.setDeltaPosPS(-1, 5, 5, 5);
    one.ScalePS(1, 512, 512);
    one.AlphaPS(1, 3);
    EXPECT_EQ(one.GetVertexArray()[0].InitialPos.x, 40);
    EXPECT_EQ(one.Triangle(0)->uC, 10 * 16);

    // Type 1 is blended: always drawn from the alpha list.
    PointSprite blended;
    ASSERT_EQ(blended.InitCreatePS(1, 10, 10, 17, &level.texture, 0, 0, 1023, 1023), 0);
    EXPECT_EQ(blended.m_rasterId, PointSprite::RASTER_BLEND);
    BeginFrame();
    blended.setPosPS(0, -40, 200, 0);
    blended.render2(lib, CMesh::RF_CULL, 0);
    // The count reaches 2 because the entry queued earlier is still in level.queued and BeginFrame
    // does not clear it.
    EXPECT_EQ(level.queued.size(), 2u);
    EXPECT_FALSE(LitAt(-40, 200, 0));
    lib->CurrentMatrix()->Load(&blended.m_currentClipMatrix);
    blended.renderAlpha(lib);
    EXPECT_TRUE(LitAt(-40, 200, 0));
}

// An animated texture in a particle's slot: the particle is drawn with the
// texture of the current step, each step lasting its frames, round and round
// while looping, and held at the first step once a single run has ended.
TEST_F(PointSpriteGl, AnimatedTextureDrawsItsCurrentStep)
{
    // Fills an 8x8 texture with the given red and green, blue 0 and alpha 255, and uploads it.
    auto solid = [](TTexture& t, u8 r, u8 g) {
        std::vector<u8> texels(8 * 8 * 4, 0);
        for (size_t i = 0; i < texels.size(); i += 4) {
            texels[i] = r;
            texels[i + 1] = g;
            texels[i + 3] = 255;
        }
        ASSERT_EQ(TTexture::CreateGLTexture(t.m_glTextureName, 8, 8, texels.data(), GL_RGBA, GL_RGBA,
                                            GL_UNSIGNED_BYTE, false),
                  0);
        t.m_nShiftW = t.m_nShiftH = 3;
    };
    TTexture red(2), green(3);
    solid(red, 255, 0);
    solid(green, 0, 255);
    TTextureParam steps[2] = {};
    // Step 0 lasts two frames and step 1 lasts one, so one cycle is "rrg".
    steps[0].m_frames = 2;
    steps[1].m_frames = 1;
    CAnimTexture anim(4);
    // Each of these calls fails with -1: setting a texture before Init, Init with no steps, Init
    // with a null step list, an index outside 0..1, and a null texture.
    EXPECT_EQ(anim.SetAnimTexture(0, &red), -1) << "no steps yet";
    EXPECT_EQ(anim.GetBaseTexturePtr(), nullptr);
    EXPECT_EQ(anim.Init(0, steps), -1);
    EXPECT_EQ(anim.Init(2, nullptr), -1);
    ASSERT_EQ(anim.Init(2, steps), 0);
    EXPECT_EQ(anim.SetAnimTexture(0, &red), 0);
    EXPECT_EQ(anim.SetAnimTexture(1, &green), 0);
    EXPECT_EQ(anim.SetAnimTexture(2, &green), -1);
    EXPECT_EQ(anim.SetAnimTexture(-1, &green), -1);
    EXPECT_EQ(anim.SetAnimTexture(1, nullptr), -1);
    EXPECT_EQ(anim.GetSubTexture(1), &green);
    EXPECT_EQ(anim.GetSubTexture(2), nullptr);

    // The particle reads its texture through this slot, so it shows whichever texture the
    // animation selects on that frame.
    TTexture* slot = &anim;
    PointSprite one;
    ASSERT_EQ(one.InitCreatePS(0, 10, 10, 17, &slot, 0, 0, 1023, 1023), 0);
    one.setPosPS(0, 0, 200, 0);
    // 'r' or 'g' for each frame drawn, one update after each.
    auto play = [&](int frames) {
        std::string seen;
        for (int f = 0; f < frames; ++f) {
            BeginFrame();
            one.render2(lib, CMesh::RF_CULL, 0);
            int sx = 0, sy = 0;
            lib->GetScreenPosition(0, 200, 0, &sx, &sy);
            const qvtest::Rgba c = qvtest::ReadPixel(qvtest::DisplayX(sx), qvtest::DisplayY(sy));
            seen += c.r > 200 && c.g < 50 ? 'r' : c.g > 200 && c.r < 50 ? 'g' : '?';
            anim.Update();
        }
        return seen;
    };
    // Seven frames cover two full cycles of three and one more frame. After seven updates the
    // animation is 7 mod 3 = 1 frame into a cycle, which is still step 0.
    EXPECT_EQ(play(7), "rrgrrgr");
    EXPECT_EQ(anim.GetBaseTextureParameter(), &steps[0]);

    // Calling Init again restarts the animation from step 0. Without FLAG_LOOPING it plays "rrg"
    // once, then holds the first step and clears FLAG_PLAYING.
    ASSERT_EQ(anim.Init(2, steps), 0); // from the first step again, played once
    anim.SetAnimTexture(0, &red);
    anim.SetAnimTexture(1, &green);
    anim.ResetFlag(CAnimTexture::FLAG_LOOPING);
    EXPECT_EQ(play(6), "rrgrrr");
    EXPECT_EQ(anim.GetFlag(CAnimTexture::FLAG_PLAYING), 0);
    TTexture::ReleaseGLTexture(red.m_glTextureName);
    TTexture::ReleaseGLTexture(green.m_glTextureName);
    red.m_glTextureName = green.m_glTextureName = 0;
}

// One depth of the emitter paired with whether its first particle should be drawn.
struct DensityCase {
    int depth;
    bool firstDrawn;
};

class EmitterDensityGl : public EffectsGl, public ::testing::WithParamInterface<DensityCase> {};

TEST_P(EmitterDensityGl, NearExplosionsDrawHalfTheirParticles)
{
    // Builds the engine, places it at the world y that lies at the chosen depth, and runs one
    // update. The test then writes two particles at x = -150 and x = 150 with life 4 and draws
    // them.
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
    // At depth 999 only the second particle is drawn, so half of the two are shown. At depth 1000
    // both are drawn.
    EXPECT_EQ(LitAt(xs[0], y, 0), GetParam().firstDrawn);
    EXPECT_TRUE(LitAt(xs[1], y, 0));
}

INSTANTIATE_TEST_SUITE_P(Depths, EmitterDensityGl, ::testing::Values(DensityCase{999, false}, DensityCase{1000, true}));

// A flipped emitter sends its particles the other way along x and draws their
// texture window mirrored: a texture red in its left quarter and green in the
// next shows green on the left of the particle once flipped.
TEST_F(EffectsGl, FlippedEmitterMirrorsItsParticles)
{
    // The texture is 16 wide and 8 high, but only its left half is filled: red in columns 0-3 and
    // green in columns 4-7. The right half stays all zero, alpha included.
    u8 texels[16 * 8 * 4] = {};
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            u8* p = &texels[(y * 16 + x) * 4];
            p[x < 4 ? 0 : 1] = 255;
            p[3] = 255;
        }
    TTexture quarters(2);
    ASSERT_EQ(TTexture::CreateGLTexture(quarters.m_glTextureName, 16, 8, texels, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE,
                                        true),
              0);
    quarters.m_nShiftW = 4;
    quarters.m_nShiftH = 3;
    TTexture* slot = &quarters;
    const int y = YAtDepth(400);

    struct Case {
        bool flipped;
        int speedX;
        bool redOnTheLeft;
    } cases[] = {{false, 6, true}, {true, -6, false}};
    for (const Case& c : cases) {
        CParticleEngine e(3);
        ASSERT_EQ(e.init(), 1);
        e.blend = 0;
        // With no spread and no velocity change, one move shifts the particle by exactly mvx,
        // which is 6 (or -6 once flipped).
        e.dx = e.dy = e.dz = 0;
        e.dvx = e.dvy = e.dvz = 0;
        e.mvx = 6;
        e.texInc = 0; // the window stays on the texture's left half
        e.setTexture(&slot);
        if (c.flipped)
            e.flipHorizontal();
        EXPECT_EQ(e.xinc, c.flipped ? -1 : 1);
        EXPECT_EQ(e.getAnimFrameCount(0), 0);
        CMatrix44 at;
        at.DefTranslate(0, y, 0);
        e.reset(at);
        e.updateParticles(); // the wave is born
        e.updateParticles(); // and moves once
        EXPECT_EQ(e.pPos[0], c.speedX) << c.flipped;
        // The particle is put back on x = 0 so the samples at -12 and +12 fall on its two halves.
        e.pPos[0] = 0;
        BeginFrame();
        e.draw(lib);
        int lx = 0, rx = 0, sy = 0;
        lib->GetScreenPosition(-12, y, 0, &lx, &sy);
        lib->GetScreenPosition(12, y, 0, &rx, &sy);
        const qvtest::Rgba left = qvtest::ReadPixel(qvtest::DisplayX(lx), qvtest::DisplayY(sy));
        const qvtest::Rgba right = qvtest::ReadPixel(qvtest::DisplayX(rx), qvtest::DisplayY(sy));
        EXPECT_EQ(left.r > 200 && left.g < 50, c.redOnTheLeft) << c.flipped;
        EXPECT_EQ(right.g > 200 && right.r < 50, c.redOnTheLeft) << c.flipped;
        EXPECT_EQ(left.g > 200 && left.r < 50, !c.redOnTheLeft) << c.flipped;
    }
    TTexture::ReleaseGLTexture(quarters.m_glTextureName);
    quarters.m_glTextureName = 0;
}

class WeatherGl : public EffectsGl {
protected:
    // g_bUpdate is turned on for every weather test and turned off again in TearDown.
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
        // Keeps the largest lit-pixel count seen in any frame, since the drops move through the
        // view and do not all show in every frame.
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
    // With 200 drops temp_vtxIdx ends at 30. The matrix stack must be back at depth 0 after the
    // frames.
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
    // With only three drops temp_vtxIdx ends at 9 rather than 30, and the drops are still drawn.
    EXPECT_EQ(w.temp_vtxIdx, 9);
}

TEST_F(WeatherGl, ScreenDropRunsOutAndWaits)
{
    CWeatherManager w;
    ASSERT_EQ(w.initWeather(200, 20, 0, 0), 0);
    w.SetWeatherType(CWeatherManager::RAIN);
    w.enable();
    w.m_pDecals[0] = DECAL{100, 50, 3, 5};
    // With fixedRand 7, one render uses up the slot's life and hands the level one decal at frame
    // 5 with alpha 0. With fixedRand 0 the next render adds no decal and restarts the slot at life
    // 100 and scale 4.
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
