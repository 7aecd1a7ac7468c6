// The library's 2D batch: what a queued quad holds, the capacity, binds, colours,
// and that a flush draws where it should and leaves the GL state as it found it.
#include "KivDrawFixture.h"

namespace {

using kivtest::ScreenPixel;

// Adds two helpers to the shared drawing fixture: a solid-colour texture maker, and a short form
// of paintModule that always maps the whole texture.
class Graphics2DTest : public kivtest::KivDrawTest {
protected:
    // A 4x4 texture of one colour, on a name of its own.
    static GLuint SolidTexture(uint8_t r, uint8_t g, uint8_t b)
    {
        GLuint name = 0;
        glGenTextures(1, &name);
        uint8_t px[4 * 4 * 4];
        // Fills all 16 texels with the same colour and an alpha of 255, so the texture is opaque
        // and its colour shows only through the tint.
        for (int i = 0; i < 16; ++i) {
            px[i * 4] = r;
            px[i * 4 + 1] = g;
            px[i * 4 + 2] = b;
            px[i * 4 + 3] = 255;
        }
        glBindTexture(GL_TEXTURE_2D, name);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
        // GL's default minifying filter expects mipmaps, and only level 0 is uploaded, so without
        // this line the texture would be incomplete and would not sample.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        // Unbinds the texture so that the test starts with no texture bound, whichever texture it
        // creates first.
        glBindTexture(GL_TEXTURE_2D, 0);
        return name;
    }
    void Quad(int x, int y, int w, int h, GLuint texture, int color = 0xFFFFFF, bool alpha = false, float a = 1,
              VertexColorFloat* colors = nullptr)
    {
        // The four values are the upper-left u and v and then the lower-right u and v, as the
        // first test's expected coordinates show; 0 and 1 cover the whole texture.
        fixed uv[4] = {fixed(0), fixed(0), fixed(1), fixed(1)};
        m_g2d.paintModule((short)x, (short)y, 0, (short)w, (short)h, texture, uv, 0, alpha, a, color, colors != nullptr,
                          colors);
    }
};

TEST_F(Graphics2DTest, QueuedQuadHoldsCornersCoordinatesAndFlags)
{
    fixed uv[4] = {fixed::FromRaw(100), fixed::FromRaw(200), fixed::FromRaw(300), fixed::FromRaw(400)};
    VertexColorFloat colors = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}};
    // Checks that the third argument (7) has no effect on the stored corners: every corner's z is
    // expected to be 0.
    m_g2d.paintModule(10, 20, 7, 30, 40, 9, uv, 0, true, 0.25f, 0x123456, true, &colors);
    // Positions wrap in 16 bits.
    m_g2d.paintModule(32760, -32760, 0, 20, -20, 9, uv, 0, false, 0.5f, 0, false, nullptr);

    ASSERT_EQ(m_g2d.m_nNumQuads, 2u);
    const VertexQuadrateShort& v = m_g2d.m_pVtxBuffer[0];
    // Each corner comes from x, y, w and h: the right edge is 10 + 30 = 40 and the bottom is 20 +
    // 40 = 60, in the order UL, UR, DR, DL.
    const short corners[4][3] = {{10, 20, 0}, {40, 20, 0}, {40, 60, 0}, {10, 60, 0}};
    const Point3DShort* got[4] = {&v.UL, &v.UR, &v.DR, &v.DL};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(got[i]->x, corners[i][0]) << i;
        EXPECT_EQ(got[i]->y, corners[i][1]) << i;
        EXPECT_EQ(got[i]->z, corners[i][2]) << i;
    }
    // Only two corners' coordinates are passed; UR takes the right u (300) with the top v (200),
    // and DL takes the left u (100) with the bottom v (400).
    const TexQuadrateFixed& t = m_g2d.m_pTexBuffer[0];
    EXPECT_EQ(t.UL.x.value, 100);
    EXPECT_EQ(t.UL.y.value, 200);
    EXPECT_EQ(t.UR.x.value, 300);
    EXPECT_EQ(t.UR.y.value, 200);
    EXPECT_EQ(t.DR.x.value, 300);
    EXPECT_EQ(t.DR.y.value, 400);
    EXPECT_EQ(t.DL.x.value, 100);
    EXPECT_EQ(t.DL.y.value, 400);
    // The alpha flag sets the quad's flag word to QUAD_HAS_ALPHA; quad 1 has the flag off, so its
    // word is 0.
    EXPECT_EQ(m_g2d.m_pTexID[0], GraphicsXD::QUAD_HAS_ALPHA);
    EXPECT_FLOAT_EQ(m_g2d.m_pAlpha[0], 0.25f);
    EXPECT_EQ(m_g2d.m_pTextureID[0], 9u);
    EXPECT_EQ(m_g2d.m_pColor[0], 0x123456);
    EXPECT_TRUE(m_g2d.m_pColorArray[0]);
    EXPECT_FLOAT_EQ(m_g2d.m_pClrBuffer[0].DR.b, 1.0f);

    const VertexQuadrateShort& w = m_g2d.m_pVtxBuffer[1];
    // Worked wrap: 32760 + 20 = 32780, which is stored as 32780 - 65536 = -32756; the bottom is
    // -32760 - 20 = -32780, which becomes 32756.
    EXPECT_EQ(w.UR.x, -32756);
    EXPECT_EQ(w.DL.y, 32756);
    EXPECT_EQ(m_g2d.m_pTexID[1], 0u);
    EXPECT_FALSE(m_g2d.m_pColorArray[1]);
    // The triangles of quad 1 use its own four vertices.
    const QuadrateFromTriangles& q = m_g2d.m_pIndices[1];
    // Quad i owns vertices 4i to 4i + 3, so quad 1's two triangles index 4 to 7.
    EXPECT_EQ(q.A[0], 4);
    EXPECT_EQ(q.A[2], 6);
    EXPECT_EQ(q.B[2], 7);
    m_g2d.Flush();
    // Flush empties the queue, so the next batch starts again at quad 0.
    EXPECT_EQ(m_g2d.m_nNumQuads, 0u);
}

TEST_F(Graphics2DTest, FlushDrawsTintedQuadsOnThePortraitScreen)
{
    GLuint white = SolidTexture(255, 255, 255);
    // The red tint on white covers x 100 to 140 and y 200 to 230. The probes just inside each
    // corner are red, and the points at 98, 142 and 232 lie outside the quad.
    Quad(100, 200, 40, 30, white, 0xFF0000);
    Quad(20, 400, 10, 10, white, 0x00FF00, true, 0.5f);
    m_g2d.Flush();
    // ScreenPixel scales a point of the 320x480 screen onto the 480x800 display: (120, 215) is
    // read at display pixel (181, 359).
    EXPECT_EQ(ScreenPixel(120, 215).r, 255);
    EXPECT_EQ(ScreenPixel(120, 215).g, 0);
    EXPECT_EQ(ScreenPixel(101, 201).r, 255);
    EXPECT_EQ(ScreenPixel(138, 228).r, 255);
    EXPECT_EQ(ScreenPixel(98, 215).r, 0);
    EXPECT_EQ(ScreenPixel(142, 215).r, 0);
    EXPECT_EQ(ScreenPixel(120, 232).r, 0);
    // Half alpha over black.
    EXPECT_NEAR(ScreenPixel(25, 405).g, 128, 2);
    glDeleteTextures(1, &white);
}

TEST_F(Graphics2DTest, TheLastQueuedQuadIsDrawnAndTheRestDropped)
{
    GLuint white = SolidTexture(255, 255, 255);
    // Fills the queue up to one place short of its capacity with black 1x1 quads at the origin.
    // The blue quad then takes the last place, and the red one comes after it.
    for (int i = 0; i < GraphicsXD::MAX_QUEUED_QUADS - 1; ++i)
        Quad(0, 0, 1, 1, white, 0x000000);
    Quad(50, 50, 20, 20, white, 0x0000FF); // the 3,999th
    Quad(150, 150, 20, 20, white, 0xFF0000);
    // The count stays at the capacity, so the red quad never entered the queue, and (160, 160)
    // shows no red after the flush.
    EXPECT_EQ(m_g2d.m_nNumQuads, (uint32_t)GraphicsXD::MAX_QUEUED_QUADS);
    m_g2d.Flush();
    EXPECT_EQ(ScreenPixel(60, 60).b, 255);
    EXPECT_EQ(ScreenPixel(160, 160).r, 0);
    glDeleteTextures(1, &white);
}

TEST_F(Graphics2DTest, RunsOfOneTextureBindItOnce)
{
    GLuint red = SolidTexture(255, 0, 0), blue = SolidTexture(0, 0, 255);
    Quad(0, 0, 10, 10, red);
    Quad(20, 0, 10, 10, red);
    m_g2d.Flush();
    // Two quads in a row with one texture need only one bind.
    EXPECT_EQ(m_g2d.LastFlushBindCount(), 1);
    Quad(0, 0, 10, 10, red);
    Quad(20, 0, 10, 10, blue);
    Quad(40, 0, 10, 10, red);
    m_g2d.Flush();
    // Red, blue, red gives 3 binds: the queue is drawn in order and is not grouped by texture, so
    // the same texture is bound again after a change.
    EXPECT_EQ(m_g2d.LastFlushBindCount(), 3);
    EXPECT_EQ(ScreenPixel(25, 5).b, 255);
    EXPECT_EQ(ScreenPixel(45, 5).r, 255);
    glDeleteTextures(1, &red);
    glDeleteTextures(1, &blue);
}

TEST_F(Graphics2DTest, PerVertexColoursStayWithTheirQuad)
{
    GLuint white = SolidTexture(255, 255, 255);
    VertexColorFloat red = {{1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}};
    // Only the first quad carries a colour array. The second one is still drawn white, so the
    // colour array does not carry over into the next quad of the same flush.
    Quad(0, 0, 20, 20, white, 0xFFFFFF, false, 1, &red);
    Quad(40, 0, 20, 20, white);
    m_g2d.Flush();
    qvtest::Rgba first = ScreenPixel(10, 10), second = ScreenPixel(50, 10);
    EXPECT_EQ(first.r, 255);
    EXPECT_EQ(first.g, 0);
    EXPECT_EQ(second.r, 255);
    EXPECT_EQ(second.g, 255);
    glDeleteTextures(1, &white);
}

TEST_F(Graphics2DTest, TheNetworkBandWithBlackScreenDimsWhatLiesUnderIt)
{
    GLuint white = SolidTexture(255, 255, 255);
    cKiv* kiv = Controller();
    // With the band showing and the black-screen option set, the flush dims what it has just
    // drawn: the white quad reads about 128, and its alpha stays at 255.
    kiv->showNETError = true;
    kiv->m_error_force_blackScreen = true;
    Quad(0, 0, 20, 20, white);
    m_g2d.Flush();
    EXPECT_NEAR(ScreenPixel(10, 10).r, 128, 1);
    EXPECT_EQ(ScreenPixel(10, 10).a, 255);
    // Without the black-screen option the band dims nothing.
    kiv->m_error_force_blackScreen = false;
    Quad(40, 0, 20, 20, white);
    m_g2d.Flush();
    EXPECT_EQ(ScreenPixel(50, 10).r, 255);
    glDeleteTextures(1, &white);
}

TEST_F(Graphics2DTest, FlushLeavesTheGlStateAsItFoundIt)
{
    // The GL context is shared by every test, so this test puts GL into an unusual state and then
    // checks that Flush restores each part of it: a landscape projection, matrix mode GL_TEXTURE,
    // an 800x480 viewport, depth testing on, and blending, alpha testing and texturing off.
    GLuint white = SolidTexture(255, 255, 255);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrthof(0, 480, 320, 0, -1, 1);
    glMatrixMode(GL_TEXTURE);
    glViewport(0, 0, 800, 480);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_TEXTURE_2D);
    GLfloat before[16];
    glGetFloatv(GL_PROJECTION_MATRIX, before);

    // An empty batch does nothing at all.
    m_g2d.Flush();
    Quad(0, 0, 10, 10, white);
    m_g2d.Flush();

    GLint mode = 0, viewport[4] = {}, env = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_TEXTURE);
    GLfloat after[16];
    glGetFloatv(GL_PROJECTION_MATRIX, after);
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(after[i], before[i]) << i;
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 800);
    EXPECT_EQ(viewport[3], 480);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    // Besides restoring what it found, Flush leaves every client array disabled and the texture
    // environment set to GL_MODULATE.
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &env);
    EXPECT_EQ(env, GL_MODULATE);
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);

    // Puts the fixture's state back (the modelview matrix mode, depth testing off) so that later
    // tests on the shared context start clean.
    glMatrixMode(GL_MODELVIEW);
    glDisable(GL_DEPTH_TEST);
    glDeleteTextures(1, &white);
}

TEST_F(Graphics2DTest, ClearScreenLeavesAlphaWritesOff)
{
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // The screen was cleared to white just before, so the black pixel shows that ClearScreen
    // itself cleared it.
    m_g2d.ClearScreen();
    EXPECT_EQ(ScreenPixel(10, 10).r, 0);
    GLboolean mask[4];
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    EXPECT_TRUE(mask[0]);
    EXPECT_FALSE(mask[3]);
    // Turns the alpha write mask back on, since the context is shared with the tests that follow.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

TEST_F(Graphics2DTest, DirectRectanglesUseTheDrawingColour)
{
    // The direct operations draw with the caller's projection: the portrait screen.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrthof(0, 320, 480, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // The colour is read as red, green, blue and alpha bytes from the top byte down: 0x00FF00FF
    // gives green 1 and red 0.
    m_g2d.setColor(0x00FF00FF);
    EXPECT_FLOAT_EQ(m_g2d.m_Green, 1.0f);
    EXPECT_FLOAT_EQ(m_g2d.m_Red, 0.0f);
    // The corners are given with the larger one first. The point (40, 60), which lies between
    // them, is filled, and (70, 60), beyond x 60, is not.
    m_g2d.FillRectPointToPoint(60, 80, 20, 40);
    EXPECT_EQ(ScreenPixel(40, 60).g, 255);
    EXPECT_EQ(ScreenPixel(70, 60).g, 0);
    // Invalid fan sizes draw nothing.
    m_g2d.DrawCircle(10, 2, 200, 200, 0xFFFFFFFF);
    m_g2d.DrawCircle(10, Graphics2D::CIRCLE_MAX_POINTS + 1, 200, 200, 0xFFFFFFFF);
    EXPECT_EQ(ScreenPixel(200, 200).r, 0);
    m_g2d.DrawCircle(20, 40, 200, 200, 0x00FF00FF);
    EXPECT_EQ(ScreenPixel(200, 200).g, 255);
    // After the direct drawing, the colour array is left disabled.
    EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));
    // Resets both matrices to identity for the next test on the shared context.
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
}

// A rectangle's outline in the drawing colour, and a texture drawn straight with
// its corners' coordinates: a 2x2 texture of four colours shows each texel in the
// quarter its corner names; an alpha below 255 blends, and the colour goes back
// to white.
TEST_F(Graphics2DTest, OutlinesAndDirectTextures)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrthof(0, 320, 480, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    GLuint quarters = 0;
    glGenTextures(1, &quarters);
    const uint8_t texels[2 * 2 * 4] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    glBindTexture(GL_TEXTURE_2D, quarters);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // The corners are listed UL, UR, DR, DL, so the whole texture maps onto the rectangle.
    TexQuadrateFloat whole = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

    // Any display pixel within one of the point lit in `channel` (lines are one
    // display pixel wide, and the screen is scaled 1.5 x 1.67).
    auto lit = [](int x, int y, int channel) {
        // The 5x5 block starts two display pixels before the scaled point, so it is centred on
        // that point. A channel counts as lit above 200.
        const std::vector<qvtest::Rgba> px =
            qvtest::ReadRegion(x * 3 / 2 - 2, y * 5 / 3 - 2, 5, 5, Graphics2D::VIEWPORT_H);
        for (const qvtest::Rgba& p : px)
            if ((channel == 0 ? p.r : channel == 1 ? p.g : p.b) > 200)
                return true;
        return false;
    };
    const struct {
        const char* name;
        int x, y, channel; // probe, 0 red 1 green 2 blue
        bool want;
    } probes[] = {
        {"DrawRect top", 120, 100, 1, true},      {"DrawRect bottom", 120, 130, 1, true},
        {"DrawRect left", 100, 115, 1, true},     {"DrawRect right", 140, 115, 1, true},
        {"DrawRect inside", 120, 115, 1, false},  {"DrawRect outside", 160, 115, 1, false},
        {"DrawTexture upper left", 210, 110, 0, true}, {"DrawTexture upper right", 230, 110, 1, true},
        {"DrawTexture lower left", 210, 130, 2, true}, {"DrawTexture lower right red", 230, 130, 0, true},
        {"DrawTexture lower right blue", 230, 130, 2, true}, {"DrawTexture upper left not green", 210, 110, 1, false},
        {"DrawTexture beside", 250, 110, 0, false},
    };
    m_g2d.setColor(0x00FF00FF);
    // The outline runs along x 100 and 140 and y 100 and 130. The probes sit at the middle of each
    // edge, at the centre (120, 115), and at 160, to the right of the rectangle.
    m_g2d.DrawRect(100, 100, 40, 30);
    m_g2d.setColor(0xFFFFFFFF);
    glEnable(GL_TEXTURE_2D);
    // The 40x40 texture is split into 20-point quarters. The probes at x 210 and 230 and y 110 and
    // 130 fall at the middle of each quarter, and x 250 lies past its right edge at 240.
    m_g2d.DrawTexture((int)quarters, 200, 100, 40, 40, &whole, 255);
    for (const auto& p : probes)
        EXPECT_EQ(lit(p.x, p.y, p.channel), p.want) << p.name;
    GLfloat colour[4] = {};
    glGetFloatv(GL_CURRENT_COLOR, colour);
    // Each colour component is at most 1, so a sum of 4 means every component is back at 1.
    EXPECT_FLOAT_EQ(colour[0] + colour[1] + colour[2] + colour[3], 4.0f) << "white again";

    // Half alpha over black: the red quarter at half strength.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // An alpha of 128 over black gives the red quarter about 128/255 of full strength, which is
    // about 128.
    m_g2d.DrawTexture((int)quarters, 20, 300, 40, 40, &whole, 128);
    EXPECT_NEAR(ScreenPixel(30, 310).r, 128, 2);
    EXPECT_EQ(ScreenPixel(30, 310).g, 0);
    // Without coordinates nothing is drawn.
    m_g2d.DrawTexture((int)quarters, 100, 300, 40, 40, nullptr, 255);
    EXPECT_EQ(ScreenPixel(110, 310).r, 0);

    // Undoes this test's blending, texture binding, texture and projection so that the shared
    // context is left as it was found.
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(1, &quarters);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
}

} // namespace
