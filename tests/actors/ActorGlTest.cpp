// Actors drawn on the headless surface and read back: a plain actor's meshes,
// and a character's body with its fade
// flags, the blob shadow, the icon above the head and the health bar, the hooks
// it leaves to its subclasses, and the carry offset worked out while it is drawn.
#include <gtest/gtest.h>

#include <functional>

#include <GLES/gl.h>

#include "ActorFixture.h"
#include "Actors/CActorDummy.h"
#include "Actors/Clothes.h"
#include "Actors/Entities/LevelObject.h"
#include "Game.h"
#include "GameGlFixture.h"
#include "GlTestContext.h"
#include "Lib3D/Lib3D.h"
#include "Lib3D/Mesh.h"
#include "Lib3D/MeshHost.h"
#include "Lib3D/Texture.h"
#include "Lib3DGL/Lib3DGL.h"
#include "SceneObject.h"
#include "Sprite.h"
#include "SpriteWriter.h"
#include "common/LZMAFile.h"

using namespace actortest;

namespace {

// Display pixels of the screen centre and of a corner far from anything drawn.
const int CENTRE_X = 400, CENTRE_Y = 240;

bool IsRed(qvtest::Rgba c) { return c.r > 200 && c.g < 50 && c.b < 50; }
bool IsGreen(qvtest::Rgba c) { return c.g > 200 && c.r < 50 && c.b < 50; }
bool IsBlack(qvtest::Rgba c) { return c.r < 20 && c.g < 20 && c.b < 20; }
bool IsBlue(qvtest::Rgba c) { return c.b > 200 && c.r < 50 && c.g < 50; }

class CharacterGl : public qvtest::RendererFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(RendererFixture::SetUp());
        ASSERT_TRUE(world.ok());
        g_pMeshLevel = &alpha;
        world.level.camera = lib->getCamera();
        ASSERT_EQ(green.Load(GREEN_MODEL, false), 0);
    }
    void TearDown() override
    {
        g_pMeshLevel = nullptr;
        RendererFixture::TearDown();
    }
    ActorWorld world;
    qvtest::AlphaListLevel alpha;
    StaticSceneObject green{GREEN_MODEL, 0};
};

} // namespace

TEST_F(CharacterGl, TheBodyIsDrawnAtItsPlaceOnlyWhileVisible)
{
    CActorDummy c;
    c.m_appearence = CLOTHES_ZABRIN_FOR_NPC; // sub-mesh 0
    ASSERT_EQ(c.Load(STATIC_MODEL), 0);
    // The fixture quad at full size, 200 in front of the camera, facing it.
    c.m_nScale = 256;
    c.position.Init(0, 200, 0);
    c.actor_type = ACTOR_TYPE_HUMAN;
    EXPECT_EQ(c.Render(lib), 0);
    EXPECT_TRUE(IsRed(qvtest::ReadPixel(CENTRE_X, CENTRE_Y)));
    EXPECT_TRUE(IsBlack(qvtest::ReadPixel(20, 20)));
    EXPECT_EQ(lib->m_matrixStack.Depth(), 0);
    EXPECT_EQ(c.pMeshes[0]->m_forceMtlId, 1) << "the appearance's material";
    EXPECT_EQ(c.pMeshes[0]->m_scale, 256);

    // Off to the side it misses the centre; turned away, its back face is culled.
    glClear(GL_COLOR_BUFFER_BIT);
    c.position.Init(100, 200, 0);
    c.Render(lib);
    EXPECT_TRUE(IsBlack(qvtest::ReadPixel(CENTRE_X, CENTRE_Y)));
    glClear(GL_COLOR_BUFFER_BIT);
    c.position.Init(0, 200, 0);
    c.dir = 2048;
    c.Render(lib);
    EXPECT_TRUE(IsBlack(qvtest::ReadPixel(CENTRE_X, CENTRE_Y)));

    // Without the visible flag: nothing at all, not even the shadow.
    glClear(GL_COLOR_BUFFER_BIT);
    world.level.shadow = &green;
    c.dir = 0;
    c.clearActorFlag(ACTOR_FLAG_VISIBLE);
    c.Render(lib);
    EXPECT_TRUE(IsBlack(qvtest::ReadPixel(CENTRE_X, CENTRE_Y)));
}

TEST_F(CharacterGl, APlainActorDrawsItsMeshesAtItsPlaceTurnedByItsHeading)
{
    // The fixture quad 200 in front of the camera, facing it.
    CActor a;
    ASSERT_EQ(a.Load(STATIC_MODEL), 0);
    ASSERT_GT(a.nMeshes, 0);
    a.position.Init(0, 200, 0);
    EXPECT_EQ(a.Render(lib), 0);
    EXPECT_TRUE(IsRed(qvtest::ReadPixel(CENTRE_X, CENTRE_Y)));
    EXPECT_TRUE(IsBlack(qvtest::ReadPixel(20, 20)));
    EXPECT_EQ(lib->m_matrixStack.Depth(), 0);

    // Moved aside it misses the centre; turned away, its back face is culled.
    glClear(GL_COLOR_BUFFER_BIT);
    a.position.Init(100, 200, 0);
    a.Render(lib);
    EXPECT_TRUE(IsBlack(qvtest::ReadPixel(CENTRE_X, CENTRE_Y)));
    glClear(GL_COLOR_BUFFER_BIT);
    a.position.Init(0, 200, 0);
    a.dir = 2048;
    a.Render(lib);
    EXPECT_TRUE(IsBlack(qvtest::ReadPixel(CENTRE_X, CENTRE_Y)));
    EXPECT_EQ(a.Render(nullptr), 0);
}

// The debug views: a plain actor shows its axes at its matrix (x red, y green, z
// blue), a character the box of its model.
// The drawing hooks a character leaves to its subclasses draw nothing and leave
// the character and the matrix stack as they were.
TEST_F(CharacterGl, TheBaseDrawingHooksDrawNothing)
{
    CActorDummy c;
    ASSERT_EQ(c.Load(GREEN_MODEL), 0);
    c.position.Init(0, 200, 0);
    c.dir = 1024;
    const struct {
        const char* name;
        std::function<void()> call;
    } rows[] = {
        {"RenderWeaponTrail", [&] { c.RenderWeaponTrail(lib); }},
        {"DrawDizzy", [&] { c.DrawDizzy(lib); }},
    };
    for (const auto& r : rows) {
        glClear(GL_COLOR_BUFFER_BIT);
        r.call();
        EXPECT_TRUE(IsBlack(qvtest::ReadPixel(CENTRE_X, CENTRE_Y))) << r.name;
        EXPECT_EQ(lib->m_matrixStack.Depth(), 0) << r.name;
        EXPECT_EQ(c.position.y, 200) << r.name;
        EXPECT_EQ(c.dir, 1024) << r.name;
    }
}

TEST_F(CharacterGl, TheDebugViewsShowTheAxesAndTheModelsBox)
{
    // One metre at six metres spans about 150 px: x to the right, z up.
    CActor a;
    a.position.Init(0, 600, 0);
    a.RenderAxis(lib);
    EXPECT_EQ(lib->m_matrixStack.Depth(), 0);
    EXPECT_TRUE(IsRed(qvtest::ReadPixel(CENTRE_X + 75, CENTRE_Y)));
    EXPECT_TRUE(IsBlue(qvtest::ReadPixel(CENTRE_X, CENTRE_Y - 75)));
    EXPECT_TRUE(IsBlack(qvtest::ReadPixel(CENTRE_X - 75, CENTRE_Y)));
    EXPECT_TRUE(IsBlack(qvtest::ReadPixel(CENTRE_X, CENTRE_Y + 75)));
    // Facing +x the actor's own x axis runs away from the camera and its y axis left.
    glClear(GL_COLOR_BUFFER_BIT);
    a.dir = 1024;
    a.RenderAxis(lib);
    EXPECT_TRUE(IsGreen(qvtest::ReadPixel(CENTRE_X - 75, CENTRE_Y)));
    EXPECT_TRUE(IsBlack(qvtest::ReadPixel(CENTRE_X + 75, CENTRE_Y)));
    a.RenderAxis(nullptr);

    // The character's box: the model's quad, 120 x 80 at full size, 2 m ahead.
    glClear(GL_COLOR_BUFFER_BIT);
    CActorDummy c;
    c.m_appearence = CLOTHES_ZABRIN_FOR_NPC;
    ASSERT_EQ(c.Load(ANIMATED_MODEL), 0);
    ASSERT_NE(c.m_pAnimation, nullptr);
    c.m_nScale = 256;
    c.position.Init(0, 200, 0);
    c.RenderAxis(lib);
    EXPECT_EQ(lib->m_matrixStack.Depth(), 0);
    EXPECT_TRUE(IsGreen(qvtest::ReadPixel(CENTRE_X, CENTRE_Y)));
    EXPECT_TRUE(IsGreen(qvtest::ReadPixel(CENTRE_X - 200, CENTRE_Y + 100)));
    EXPECT_TRUE(IsBlack(qvtest::ReadPixel(CENTRE_X - 300, CENTRE_Y)));
    EXPECT_TRUE(IsBlack(qvtest::ReadPixel(20, 20)));
    // At scale 32 the same box is an eighth as large.
    glClear(GL_COLOR_BUFFER_BIT);
    c.m_nScale = 32;
    c.RenderAxis(lib);
    EXPECT_TRUE(IsGreen(qvtest::ReadPixel(CENTRE_X, CENTRE_Y)));
    EXPECT_TRUE(IsBlack(qvtest::ReadPixel(CENTRE_X - 200, CENTRE_Y + 100)));

    // A model without an animation player has no box to show.
    glClear(GL_COLOR_BUFFER_BIT);
    CActorDummy still;
    still.m_appearence = CLOTHES_ZABRIN_FOR_NPC;
    ASSERT_EQ(still.Load(STATIC_MODEL), 0);
    still.position.Init(0, 200, 0);
    still.RenderAxis(lib);
    EXPECT_TRUE(IsBlack(qvtest::ReadPixel(CENTRE_X, CENTRE_Y)));
    EXPECT_EQ(lib->m_matrixStack.Depth(), 0);
}

// A level object's debug view: the actor's axes and, over them, the box of the
// animation player at the object's matrix; a baked object has no player.
TEST_F(CharacterGl, TheLevelObjectDebugViewShowsTheAxesAndTheAnimationBox)
{
    auto orange = [](qvtest::Rgba c) { return c.r > 200 && c.g > 100 && c.g < 160 && c.b < 50; };
    LevelObject o;
    o.Init(0, 200, 0, ANIMATED_MODEL, 0, 0, LevelObject::KIND_STONE, 0, -1);
    ASSERT_NE(o.m_pAnimation, nullptr);
    o.RenderAxis(lib);
    EXPECT_EQ(lib->m_matrixStack.Depth(), 0);
    // The quad's box spans 120 x 80 cm at 2 m: about 270 px to each side, 180 up and down.
    EXPECT_TRUE(orange(qvtest::ReadPixel(CENTRE_X - 100, CENTRE_Y + 50)));
    EXPECT_TRUE(orange(qvtest::ReadPixel(CENTRE_X + 200, CENTRE_Y - 100)));
    // Above the box the z axis shows alone.
    EXPECT_TRUE(IsBlue(qvtest::ReadPixel(CENTRE_X, CENTRE_Y - 210)));
    EXPECT_TRUE(IsBlack(qvtest::ReadPixel(20, 20)));

    // Half the scale: half the box, the axes unchanged.
    glClear(GL_COLOR_BUFFER_BIT);
    o.m_scale = 128;
    o.RenderAxis(lib);
    EXPECT_FALSE(orange(qvtest::ReadPixel(CENTRE_X + 200, CENTRE_Y - 100)));
    EXPECT_TRUE(orange(qvtest::ReadPixel(CENTRE_X - 100, CENTRE_Y + 50)));
    EXPECT_TRUE(IsBlue(qvtest::ReadPixel(CENTRE_X, CENTRE_Y - 210)));

    glClear(GL_COLOR_BUFFER_BIT);
    LevelObject baked;
    baked.Init(0, 200, 0, STATIC_MODEL, 0, 0, LevelObject::KIND_STONE, 0, -1);
    ASSERT_GT(baked.nMeshes, 0);
    ASSERT_EQ(baked.m_pAnimation, nullptr);
    baked.RenderAxis(lib);
    EXPECT_FALSE(orange(qvtest::ReadPixel(CENTRE_X - 100, CENTRE_Y + 50)));
    EXPECT_TRUE(IsRed(qvtest::ReadPixel(CENTRE_X + 200, CENTRE_Y))) << "its x axis";
}

TEST_F(CharacterGl, AFadingCharacterGoesToTheAlphaPass)
{
    CActorDummy c;
    c.m_appearence = CLOTHES_ZABRIN_FOR_NPC;
    ASSERT_EQ(c.Load(STATIC_MODEL), 0);
    c.m_nScale = 256;
    c.position.Init(0, 200, 0);
    c.actor_type = ACTOR_TYPE_HUMAN;
    c.m_transparencyValue = 16 << 8;
    c.m_transparencyValueStep = 128;
    c.Render(lib);
    ASSERT_EQ(alpha.queued.size(), 1u);
    EXPECT_EQ((u32)alpha.queued[0]->m_renderFlags, 0x6000000u | (15u << 12));
    EXPECT_EQ(c.m_transparencyValue, (16 << 8) + 128);
    EXPECT_TRUE(IsBlack(qvtest::ReadPixel(CENTRE_X, CENTRE_Y)));
    alpha.queued.clear();
    c.actor_type = ACTOR_TYPE_HERO;
    c.m_transparencyValue = 7936;
    c.Render(lib);
    EXPECT_TRUE(alpha.queued.empty());
    EXPECT_TRUE(IsRed(qvtest::ReadPixel(CENTRE_X, CENTRE_Y)));
}

TEST_F(CharacterGl, TheShadowLiesUnderAnNpcAndFollowsTheHerosOwnPosition)
{
    world.level.shadow = &green;
    CActorDummy npc; // no meshes: only the shadow shows
    npc.type = 1;
    // The camera is only 15 above: the shadow stays 15 above the feet, at the centre.
    npc.position.Init(0, 100, -15);
    npc.Render(lib);
    EXPECT_TRUE(IsGreen(qvtest::ReadPixel(CENTRE_X, CENTRE_Y)));
    EXPECT_EQ(npc.m_shadow_pos.z, -15);
    EXPECT_EQ(green.posZ(), 0);
    EXPECT_EQ(green.getObjectFlag(SceneObject::FLAG_NEEDS_SAVE), 0u);

    // A hero keeps its own shadow position; one above the feet is not drawn.
    glClear(GL_COLOR_BUFFER_BIT);
    CActorDummy hero;
    hero.position.Init(0, 100, -15);
    hero.m_shadow_pos.Init(0, 100, -10);
    hero.Render(lib);
    EXPECT_TRUE(IsBlack(qvtest::ReadPixel(CENTRE_X, CENTRE_Y)));
    hero.m_shadow_pos.Init(0, 100, -15);
    hero.Render(lib);
    EXPECT_TRUE(IsGreen(qvtest::ReadPixel(CENTRE_X, CENTRE_Y)));

    // A camera well above shifts the shadow toward it: 100 over, 100 up -> 15, 15.
    npc.position.Init(0, 100, -100);
    npc.Render(lib);
    EXPECT_EQ(green.posY(), 85);
    EXPECT_EQ(green.posZ(), -85);
}

TEST_F(CharacterGl, TheIconStandsAboveTheHead)
{
    CActorDummy c;
    c.position.Init(0, 100, -190); // the icon comes 190 above the feet: at the camera's height
    world.level.icon3D = &green;
    world.level.iconType = ICON_SPEAK;
    c.Render(lib);
    EXPECT_TRUE(IsBlack(qvtest::ReadPixel(CENTRE_X, CENTRE_Y))) << "no icon set";
    c.SetIcon(ICON_SPEAK, 50);
    c.Render(lib);
    EXPECT_TRUE(IsGreen(qvtest::ReadPixel(CENTRE_X, CENTRE_Y)));
    EXPECT_EQ(green.posZ(), 0);
}

// A textures library whose texture id 0 is the library's texture number 3
// (m_TexIdx 3, white) and whose id 141 is green; 143 is missing.
class VariantTextures : public IMeshTextures {
public:
    VariantTextures() : base(2), variant(141), baseSlot(&base), variantSlot(&variant)
    {
        Make(base, 255, 255, 255);
        Make(variant, 0, 255, 0);
    }
    ~VariantTextures() override
    {
        TTexture::ReleaseGLTexture(base.m_glTextureName);
        TTexture::ReleaseGLTexture(variant.m_glTextureName);
        base.m_glTextureName = variant.m_glTextureName = 0;
    }
    void SetTexFlags(int, int) override {}
    TTexture** GetTexture(int id) override { return id == 0 ? &baseSlot : (id == 141 ? &variantSlot : nullptr); }

    TTexture base, variant;
    TTexture* baseSlot;
    TTexture* variantSlot;

private:
    static void Make(TTexture& t, u8 r, u8 g, u8 b)
    {
        u8 pixels[4 * 4 * 4];
        for (int i = 0; i < 16; ++i) {
            pixels[4 * i] = r;
            pixels[4 * i + 1] = g;
            pixels[4 * i + 2] = b;
            pixels[4 * i + 3] = 255;
        }
        t.m_nShiftW = t.m_nShiftH = 2;
        TTexture::CreateGLTexture(t.m_glTextureName, 4, 4, pixels, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, false);
    }
};

TEST_F(CharacterGl, SomeCharactersWearAnotherTextureWhenTheLibraryHasIt)
{
    VariantTextures textures;
    g_pMeshTextures = &textures;
    CActorDummy c;
    c.m_appearence = CLOTHES_ZABRIN_FOR_NPC;
    ASSERT_EQ(c.Load(STATIC_MODEL), 0);
    c.m_nScale = 256;
    c.position.Init(0, 200, 0);
    c.actor_type = ACTOR_TYPE_HUMAN;
    struct Case {
        int randomId;
        bool red;
        const char* what;
    } cases[] = {
        {100, false, "texture 141: red vertices on green draw black"},
        {400, true, "texture 143 is missing: the own white texture"},
        {700, true, "no variant"},
    };
    for (const Case& k : cases) {
        glClear(GL_COLOR_BUFFER_BIT);
        c.m_RandomID = k.randomId;
        c.Render(lib);
        const qvtest::Rgba p = qvtest::ReadPixel(CENTRE_X, CENTRE_Y);
        EXPECT_EQ(IsRed(p), k.red) << k.what;
        EXPECT_TRUE(k.red || IsBlack(p)) << k.what;
    }
    g_pMeshTextures = nullptr;
}

class HealthBarGl : public CharacterGl {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CharacterGl::SetUp());
        ASSERT_NO_FATAL_FAILURE(qvtest::PrepareBatcher());
        g_lib3DGL->ClearQuads();
        game = new cGame();
        g_pGame = game;
        game->pSprites = new Sprite*[NUM_SPRITE_SLOTS]();
        bar = new Sprite();
        game->pSprites[CActorDummy::SPRITE_HEALTH_BAR] = bar;
        ASSERT_EQ(LoadBar(), 0);
    }
    void TearDown() override
    {
        g_pGame = nullptr;
        delete game;
        CharacterGl::TearDown();
    }
    // 22 frames of 8x8: frame 20 (one bar) red, every other frame green.
    int LoadBar()
    {
        datakit::SpriteSheet sheet;
        sheet.image.width = sheet.image.height = 16;
        sheet.image.pixels.resize(16 * 16 * 4);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                uint8_t* p = &sheet.image.pixels[(y * 16 + x) * 4];
                p[0] = x < 8 ? 255 : 0;
                p[1] = x < 8 ? 0 : 255;
                p[2] = 0;
                p[3] = 255;
            }
        sheet.modules = {{0, 0, 8, 8}, {8, 0, 8, 8}};
        sheet.fmodules = {{0, 0, 0, 0}, {1, 0, 0, 0}};
        for (int f = 0; f <= 21; ++f)
            sheet.frames.push_back({f == 20 ? 0 : 1, 1});
        world.dirs.Put("/Res/bar.bin", datakit::BuildSpriteStream(sheet));
        LZMAFile* f = LZMAFile::Open("/Res/bar.bin", 0, 0, false);
        if (!f)
            return -1000;
        const int rc = bar->loadSprite(f, 0, 0, 0);
        LZMAFile::Close(f);
        return rc;
    }
    // The logical point the bar is painted at, read 4 pixels right and down.
    qvtest::Rgba BarPixel()
    {
        g_lib3DGL->Flush2D();
        return qvtest::ReadPixel(qvtest::DisplayX(244), qvtest::DisplayY(164));
    }
    cGame* game = nullptr;
    Sprite* bar = nullptr;
};

TEST_F(HealthBarGl, OneHitPointStillShowsOneBar)
{
    CActorDummy c;
    c.position.Init(0, 100, -200); // the bar point is 200 above the feet: the screen centre
    c.SetMaxHealthPoints(200);
    c.SetHealthPoints(1);
    c.DrawHealthBar(lib);
    EXPECT_TRUE(IsRed(BarPixel())) << "frame 20";

    glClear(GL_COLOR_BUFFER_BIT);
    c.SetHealthPoints(200);
    c.DrawHealthBar(lib);
    EXPECT_TRUE(IsGreen(BarPixel())) << "frame 0";

    // Nothing while an icon shows, or when the point is off the screen.
    glClear(GL_COLOR_BUFFER_BIT);
    world.level.icon3D = &green;
    world.level.iconType = ICON_SPEAK;
    c.SetIcon(ICON_SPEAK, 50);
    c.DrawHealthBar(lib);
    EXPECT_TRUE(IsBlack(BarPixel()));
    c.ResetIcon();
    c.position.Init(300, 100, -200);
    c.DrawHealthBar(lib);
    EXPECT_TRUE(IsBlack(BarPixel()));

    // A maximum of 0 paints the empty frame (green here) and never divides.
    c.position.Init(0, 100, -200);
    c.SetMaxHealthPoints(0);
    c.DrawHealthBar(lib);
    EXPECT_TRUE(IsGreen(BarPixel()));
}

TEST_F(CharacterGl, CarriedAndHeldObjectsHangOnTheirPlaceholders)
{
    CActorDummy c;
    c.m_appearence = CLOTHES_ZABRIN_FOR_NPC;
    ASSERT_EQ(c.Load(SKELETON), 0);
    ASSERT_NE(c.m_pAnimation, nullptr);
    c.position.Init(0, 200, 0);
    c.actor_type = ACTOR_TYPE_HUMAN;
    ASSERT_EQ(c.MakeActorObjectSlots(2), 0);
    ASSERT_EQ(c.InitActorObject(STATIC_MODEL, 0, -1), 0); // a red weapon, hidden
    c.Render(lib);
    EXPECT_TRUE(IsBlack(qvtest::ReadPixel(CENTRE_X, CENTRE_Y))) << "a hidden weapon is not drawn";

    c.ObjectShow(0, 0);
    c.Render(lib);
    EXPECT_TRUE(IsRed(qvtest::ReadPixel(CENTRE_X, CENTRE_Y))) << "the weapon at full size on the hand";
    EXPECT_EQ(lib->m_matrixStack.Depth(), 0);

    // A held object is drawn by its kind; others are left out.
    glClear(GL_COLOR_BUFFER_BIT);
    c.ObjectHide(0);
    CActor held;
    ASSERT_EQ(held.Load(GREEN_MODEL), 0);
    c.m_attachedObject = &held;
    c.m_attachedObjectPH = 0;
    held.m_actorType = 0x8; // a life orb is never held in the hands
    c.Render(lib);
    EXPECT_TRUE(IsBlack(qvtest::ReadPixel(CENTRE_X, CENTRE_Y)));
    EXPECT_EQ(c.m_attachedObjectPhX, 0);
    for (int kind : {0x10, 0x2000, 0x4000, 0x1, 0x80}) {
        glClear(GL_COLOR_BUFFER_BIT);
        held.m_actorType = kind;
        c.m_attachedObjectPhX = 0;
        c.Render(lib);
        EXPECT_TRUE(IsGreen(qvtest::ReadPixel(CENTRE_X, CENTRE_Y))) << kind;
        EXPECT_EQ(c.m_attachedObjectPhX, 40) << "the hand, in model space: " << kind;
    }
    c.m_attachedObject = nullptr;
}

// A character asked for the offset of one placeholder from the one its hands
// hold on works it out while it is drawn, once: the box-holding point and the
// floor ahead of the hero figure ride its base, which never turns.
TEST_F(CharacterGl, ARequestedCarryOffsetIsTakenFromTheDrawnPlaceholders)
{
    enum { BOX_HELD = 3, FLOOR_AHEAD = 4, NO_SUCH_PLACEHOLDER = 40, NO_REQUEST = 255 };
    const struct {
        const char* name;
        int request, holder;
        int x, y, z;
    } rows[] = {
        {"the floor ahead from the held box", FLOOR_AHEAD, BOX_HELD, 0, -129 + 30, -120},
        {"the held box from the floor ahead", BOX_HELD, FLOOR_AHEAD, 0, 129 - 30, 120},
        {"a placeholder the figure lacks", NO_SUCH_PLACEHOLDER, BOX_HELD, 7, 8, 9},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        CActorDummy c;
        c.m_appearence = CLOTHES_ZABRIN_FOR_NPC;
        ASSERT_EQ(c.Load(HERO_FIGURE), 0);
        ASSERT_NE(c.m_pAnimation, nullptr);
        c.position.Init(0, 400, 0);
        c.m_attachedObjectOffsetX = 7;
        c.m_attachedObjectOffsetY = 8;
        c.m_attachedObjectOffsetZ = 9;
        c.m_attachedObjectPH = r.holder;
        c.m_getAttachedObjectOffsets = (u8)r.request;
        c.Render(lib);
        EXPECT_EQ(c.m_attachedObjectOffsetX, r.x);
        EXPECT_EQ(c.m_attachedObjectOffsetY, r.y);
        EXPECT_EQ(c.m_attachedObjectOffsetZ, r.z);
        EXPECT_EQ(c.m_getAttachedObjectOffsets, NO_REQUEST) << "asked once";
        EXPECT_EQ(lib->m_matrixStack.Depth(), 0);
    }
}
