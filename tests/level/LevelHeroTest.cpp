// What the level does with its hero: the hint trail follows it, crossbow aiming
// against the NPCs and the world, and the damage and tunnel-vision overlays; and
// the rain drops the weather paints through the level.
#include <gtest/gtest.h>

#include "Actors/CActorDummy.h"
#include "Actors/Human/CActorHuman.h"
#include "Effects/EffectsLevel.h"
#include "Game.h"
#include "Level/CHintManager.h"
#include "Level/Level.h"
#include "Level/LevelHero.h"
#include "LevelWorld.h"
#include "Lib3D/Camera.h"
#include "Lib3DGL/Lib3DGL.h"
#include "Sprite.h"
#include "SpriteWriter.h"
#include "common/LZMAFile.h"

using qvtest::LevelWorld;
using qvtest::LevelWorldData;

namespace {

// A character that answers for the hero as the test sets it.
class TestHero : public CActorDummy, public ILevelHero {
public:
    int getState() override { return state; }
    bool IsDying() override { return dying; }
    bool IsCombatSwordState() override { return false; }
    bool OponentIsBOSS_AXE() override { return false; }
    bool OponentIsBOSS_CHARGER() override { return false; }
    bool OponentIsBOSS_SG_X() override { return false; }
    bool OponentIsBOSS_SG_Y() override { return false; }
    int GetWeaponNumUses(int) override { return -1; }
    int GetSelectedWeapon() override { return weapon; }
    const Vector3d& GetPosition() override { return position; }
    int GetDir() override { return dir; }
    int GetCurrentAnim() override { return anim; }
    CAniMgr* GetAnimation() override { return nullptr; }
    void GetHintPosition(int& x, int& y, int& z) override
    {
        x = position.x * 65536 / 100;
        y = position.y * 65536 / 100;
        z = position.z * 65536 / 100;
    }
    int GetHintDir() override { return dir; }
    int GetHintState() override { return state; }
    CActorDummy* GetCharacter() override { return this; }
    void SetAimDirection(int d) override { dir = aimed = d; }
    // The camera's view of the hero: not used here.
    ZabrinState::_enum getPrevState() const override { return ZabrinState::IDLE; }
    int GetDesiredDir() const override { return dir; }
    BOOL IsWalking() const override { return 0; }
    BOOL IsInAir() const override { return 0; }
    int HasSwordOut() override { return 0; }
    bool HasCollisionInFrontOnX() override { return false; }
    bool HasCollisionInFrontOnSouth() override { return false; }
    bool IsMoving() override { return false; }
    bool HasPlatformMoved() override { return false; }
    bool IsAttachedToTarpit() override { return false; }
    int GetGroundResult() override { return 0; }
    void SetDirOffset(int) override {}
    int& CameraFramesToNotUpdate() override { return counters[0]; }
    int& CameraStepToUpdate() override { return counters[1]; }
    int& CameraFramesInHanging() override { return counters[2]; }
    void SetDontKickTimer(int) override {}
    int counters[3] = {};

    int state = 1, weapon = 1, anim = Level::ANIM_CROSSBOW_AIM, aimed = -1;
    bool dying = false;
};

class LevelHero : public ::testing::Test {
protected:
    void SetUp() override { Start(LevelWorldData()); }
    void Start(const LevelWorldData& data)
    {
        delete world;
        world = new LevelWorld(data);
        ASSERT_TRUE(world->ok());
        ASSERT_EQ(world->LoadMission(0), 0);
        level = world->level;
        // The hero in list 0 and one NPC in list 1, as the mission places them.
        hero = new TestHero();
        hero->SetActorType(0);
        hero->position = Vector3d(100, 100, 0);
        hero->SetMaxHealthPoints(100);
        hero->SetHealthPoints(100);
        level->actors[0] = new CActor*[1]{hero};
        level->nb_of_actors[0] = 1;
        // List 1 holds human NPCs: one alive (it has health), not set up further.
        CActorHuman* human = new CActorHuman();
        human->SetMaxHealthPoints(100);
        human->SetHealthPoints(100);
        npc = human;
        npc->SetActorType(1);
        npc->position = Vector3d(600, 100, 0);
        level->actors[1] = new CActor*[1]{npc};
        level->nb_of_actors[1] = 1;
        level->SetHero(hero);
    }
    void TearDown() override { delete world; }

    LevelWorld* world = nullptr;
    Level* level = nullptr;
    TestHero* hero = nullptr;
    CActor* npc = nullptr;
};

TEST_F(LevelHero, TheLevelAnswersForItsHeroUntilTheClear)
{
    EXPECT_EQ(level->GetHero(), static_cast<ISceneHero*>(hero));
    EXPECT_EQ(level->GetHeroQueries(), static_cast<CHeroQueries*>(hero));
    EXPECT_EQ(CLevelQueries::Current()->GetHeroQueries()->GetSelectedWeapon(), 1);
    level->m_pHintManager->Update();
    ASSERT_EQ(level->m_pHintManager->GetNumFollowHints(), 1);
    EXPECT_EQ(level->m_pHintManager->GetFollowHint(0).m_x, 100);
    level->ClearMission(0, true);
    EXPECT_EQ(level->GetHero(), nullptr);
    EXPECT_EQ(level->GetHeroQueries(), nullptr);
}

TEST_F(LevelHero, AimingAtAPickedNpcTurnsTheHeroAndFindsTheLineOfFire)
{
    level->m_pickedActor = npc;
    level->UpdateTarget1();
    EXPECT_EQ(level->m_useTarget, 1);
    EXPECT_EQ(level->m_targetActor, npc);
    EXPECT_EQ(level->m_targetPos.x, 600);
    EXPECT_EQ(level->m_targetPos.z, 0);
    EXPECT_GE(hero->aimed, 0);
    EXPECT_LT(hero->aimed, 4096);

    // Another animation keeps everything; another weapon or an inactive NPC drops the target.
    hero->anim = 0;
    level->UpdateTarget1();
    EXPECT_EQ(level->m_pickedActor, npc);
    hero->anim = Level::ANIM_CROSSBOW_AIM;
    npc->clearActorFlag(ACTOR_FLAG_ACTIVE);
    level->UpdateTarget1();
    EXPECT_EQ(level->m_pickedActor, nullptr);
    EXPECT_EQ(level->m_targetActor, nullptr);
    npc->addActorFlag(ACTOR_FLAG_ACTIVE);
    level->m_pickedActor = npc;
    hero->weapon = 0;
    level->UpdateTarget1();
    EXPECT_EQ(level->m_useTarget, 0);
    EXPECT_EQ(level->m_pickedActor, nullptr);
}

TEST_F(LevelHero, AWallOnTheLineOfFireTakesTheShot)
{
    LevelWorldData data;
    datakit::CollisionBox wall;
    wall.minX = datakit::Metres(3);
    wall.maxX = datakit::Metres(3.5);
    wall.minY = datakit::Metres(-2);
    wall.maxY = datakit::Metres(4);
    wall.maxZ = datakit::Metres(3);
    data.missions[0].world.boxes.push_back(wall);
    ASSERT_NO_FATAL_FAILURE(Start(data));
    level->m_pickedActor = npc;
    level->UpdateTarget1();
    EXPECT_EQ(level->m_targetActor, nullptr);
    EXPECT_GE(level->m_targetPos.x, 299);
    EXPECT_LE(level->m_targetPos.x, 351);
}

// A picked target that neither an NPC nor the world stands in front of: the line
// from the hero's feet to the aim point is cut at the camera's near plane when the
// camera looks along it, and left alone when the camera looks away.
TEST_F(LevelHero, WithNothingOnTheLineOfFireTheAimStopsAtTheNearPlane)
{
    // Picked off the NPC's line: a human in another list, due north of the hero.
    CActorHuman* far = new CActorHuman();
    far->SetMaxHealthPoints(100);
    far->SetHealthPoints(100);
    far->SetActorType(2);
    far->position = Vector3d(100, 600, 0);
    level->actors[2] = new CActor*[1]{far};
    level->nb_of_actors[2] = 1;
    struct Case {
        const char* what;
        int lookY;   // the camera at (100, 50, 0) looks toward (100, lookY, 0)
        int y, z;    // where the aim point ends
    } cases[] = {
        // The plane lies 100 cm ahead, at y 150; the fixed-point cut (dot products
        // with the 100-unit normal, shifted by 12) lands at 682/4096 of the line.
        {"looking along the shot", 1000, 183, 16},
        {"looking away", -1000, 600, 100},
    };
    CCamera camera;
    CCamera* own = level->pCamera;
    level->pCamera = &camera;
    for (const Case& c : cases) {
        camera.setPos(100, 50, 0, 4, 0);
        camera.lookAt(100, c.lookY, 0, 4, 0);
        camera.update();
        level->m_pickedActor = far;
        level->UpdateTarget1();
        EXPECT_EQ(level->m_targetActor, nullptr) << c.what;
        EXPECT_EQ(level->m_targetPos.x, 100) << c.what;
        EXPECT_EQ(level->m_targetPos.y, c.y) << c.what;
        EXPECT_EQ(level->m_targetPos.z, c.z) << c.what;
    }
    level->pCamera = own;
}

TEST_F(LevelHero, AHitFadesTheDamageOverlayInTwentyFrames)
{
    level->StartDamageEffect();
    std::vector<int> alphas;
    for (int i = 0; i < 22; ++i)
        alphas.push_back(level->DamageEffectAlpha());
    EXPECT_EQ(alphas[0], 255);
    EXPECT_EQ(alphas[1], 255 - 255 / 20);
    EXPECT_EQ(alphas[20], 0);
    EXPECT_EQ(alphas[21], 0);
    for (int i = 1; i < 21; ++i)
        EXPECT_LT(alphas[i], alphas[i - 1]);
}

TEST_F(LevelHero, BelowOneFifthOfItsHealthTheOverlayPulsesWithoutEnd)
{
    hero->SetHealthPoints(19);
    int low = 255, high = 0;
    for (int i = 0; i < 200; ++i) {
        const int a = level->DamageEffectAlpha();
        low = a < low ? a : low;
        high = a > high ? a : high;
    }
    EXPECT_EQ(low, 93);
    EXPECT_EQ(high, 221);
    // Dead, or without health, nothing is drawn.
    hero->state = 103;
    EXPECT_EQ(level->DamageEffectAlpha(), 0);
    hero->state = 1;
    hero->SetHealthPoints(0);
    EXPECT_EQ(level->DamageEffectAlpha(), 0);
}

TEST_F(LevelHero, TheTunnelRisesInItsStatesAndFallsAfterwards)
{
    const struct {
        int state;
        bool dying;
        int step;
        int colour;
    } cases[] = {{33, false, 10, 0xFFFFFF}, {76, false, 4, 0xFFFFFF}, {78, true, 5, 0x000000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        level->m_fadeAlphaEffect = 0;
        hero->state = c.state;
        hero->dying = c.dying;
        level->DrawTunelEffect();
        EXPECT_EQ(level->m_fadeAlphaEffect, c.step);
        EXPECT_EQ(level->m_fadeAlphaEffectColor, c.colour);
        for (int i = 0; i < 100; ++i)
            level->DrawTunelEffect();
        EXPECT_EQ(level->m_fadeAlphaEffect, 255);
    }
    hero->state = 1;
    level->DrawTunelEffect();
    EXPECT_EQ(level->m_fadeAlphaEffect, 255 - 21);
    for (int i = 0; i < 20; ++i)
        level->DrawTunelEffect();
    EXPECT_EQ(level->m_fadeAlphaEffect, 0);
}

// A sprite of `frames` frames without a texture: frame k is one module k + 1
// units wide, so a queued quad's width names its frame.
Sprite* FrameSprite(LevelWorld& world, int frames)
{
    datakit::SpriteSheet sheet;
    sheet.exportFormat = datakit::SPRITE_NO_TEXTURE;
    for (int k = 0; k < frames; ++k) {
        sheet.modules.push_back({0, 0, k + 1, 1});
        sheet.fmodules.push_back({k, 0, 0, 0});
        sheet.frames.push_back({k, 1});
    }
    sheet.image.width = sheet.image.height = 16;
    sheet.image.pixels.assign(16 * 16 * 4, 255);
    world.Put("/Res/marks.bin", datakit::BuildSpriteStream(sheet));
    LZMAFile* f = LZMAFile::Open("/Res/marks.bin", 0, 0, false);
    Sprite* sprite = new Sprite();
    const int rc = f ? sprite->loadSprite(f, 0, 0, 0) : -1;
    LZMAFile::Close(f);
    EXPECT_EQ(rc, 0);
    return sprite;
}

struct Quad {
    int x, y, width;
    unsigned alpha;
};

std::vector<Quad> QueuedQuads()
{
    std::vector<Quad> quads;
    for (int q = 0; q < g_lib3DGL->m_nNum2DQuads; ++q) {
        const s16* v = g_lib3DGL->m_pVtxBuffer2D + q * 8;
        quads.push_back({v[0], v[1], v[2] - v[0], g_lib3DGL->m_pClrBuffer2D[q * 16 + 3]});
    }
    return quads;
}

class LevelHeroMarks : public LevelHero {
protected:
    void SetUp() override
    {
        LevelHero::SetUp();
        if (!g_lib3DGL) {
            g_lib3DGL = new Lib3DGL(); // quads are only queued: no GL context needed
            g_lib3DGL->Init3D();
        }
        g_lib3DGL->ClearQuads();
        cGame* game = world->game;
        if (!game->pSprites)
            game->pSprites = new Sprite*[NUM_SPRITE_SLOTS]();
        game->pSprites[Level::SPRITE_SLOT_TARGET] = FrameSprite(*world, 12);
        game->pSprites[Level::SPRITE_SLOT_OVERLAYS] = FrameSprite(*world, 2);
    }
    // Aiming from the hero's screen point (100, 100) to `target`, 20 dots' worth of
    // world distance away, on the picked NPC.
    void Aim(int targetX)
    {
        level->m_useTarget = 1;
        level->m_pickedActor = npc;
        level->m_targetActor = npc;
        level->m_heroScreenPos = Vector3d(100, 100, 0);
        level->m_targetScreenPos = Vector3d(targetX, 100, 0);
        level->m_targetPos = Vector3d(600, 100, 0);
    }
};

TEST_F(LevelHeroMarks, TheAimingLineSkipsThreeDotsAndEndsInTheReticle)
{
    Aim(300);
    level->DrawTarget();
    EXPECT_EQ(level->m_targetDX, 300);
    const std::vector<Quad> quads = QueuedQuads();
    // 20 steps of 10 pixels: dots at steps 3 to 19 (frame 6 + 5), the reticle
    // (frame 6 + 0, the target is in the line of fire and near) at the last.
    ASSERT_EQ(quads.size(), 18u);
    for (int i = 0; i < 17; ++i) {
        EXPECT_EQ(quads[i].width, 12);
        EXPECT_EQ(quads[i].x, 130 + 10 * i);
    }
    EXPECT_EQ(quads[17].width, 7);
    EXPECT_EQ(quads[17].x, 300);
}

TEST_F(LevelHeroMarks, TheAimingLineStopsAtTheScreenEdge)
{
    Aim(700);
    level->m_targetActor = nullptr; // the shot would not reach the picked NPC
    level->DrawTarget();
    const std::vector<Quad> quads = QueuedQuads();
    ASSERT_FALSE(quads.empty());
    EXPECT_EQ(quads.back().width, 1); // reticle frame 0
    EXPECT_GT(quads.back().x, 457);
    for (size_t i = 0; i + 1 < quads.size(); ++i)
        EXPECT_EQ(quads[i].width, 6); // dots: frame 5
}

// The weather's view of the mission: a rain drop on the screen is a frame of
// the drop sprite, its life its alpha, and the sprite is left opaque after it;
// the particles draw with the game's renderer.
TEST_F(LevelHeroMarks, RainDropsAreFramesOfTheDropSpriteFadedByTheirLife)
{
    Sprite* drops = FrameSprite(*world, 8);
    world->game->pSprites[Level::SPRITE_SLOT_RAIN_DROP] = drops;
    ASSERT_EQ(g_pEffectsLevel, level);
    g_pEffectsLevel->PaintDropDecal(5, 100, 60, 150);
    const std::vector<Quad> quads = QueuedQuads();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].width, 6) << "frame 5";
    EXPECT_EQ(quads[0].x, 100);
    EXPECT_EQ(quads[0].y, 60);
    EXPECT_EQ(quads[0].alpha, 150u);
    EXPECT_EQ(drops->GetBlendColor(), 0xFFFFFFFFu);

    // Without the drop sprite nothing is drawn.
    world->game->pSprites[Level::SPRITE_SLOT_RAIN_DROP] = nullptr;
    g_lib3DGL->ClearQuads();
    g_pEffectsLevel->PaintDropDecal(5, 100, 60, 150);
    EXPECT_TRUE(QueuedQuads().empty());
    world->game->pSprites[Level::SPRITE_SLOT_RAIN_DROP] = drops;

    ASSERT_NE(world->game->m_lib3D, nullptr);
    EXPECT_EQ(g_pEffectsLevel->GetLib3D(), world->game->m_lib3D);
}

TEST_F(LevelHeroMarks, WithoutTheAimingAnimationNothingIsDrawn)
{
    Aim(300);
    hero->anim = 0;
    level->DrawTarget();
    EXPECT_TRUE(QueuedQuads().empty());
}

TEST_F(LevelHeroMarks, OverlaysDrawTheirFramesWithTheirAlpha)
{
    level->StartDamageEffect();
    level->DrawDamageEffect();
    hero->state = 33;
    level->DrawTunelEffect();
    const std::vector<Quad> quads = QueuedQuads();
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].width, 1); // frame 0
    EXPECT_EQ(quads[0].alpha, 255u);
    EXPECT_EQ(quads[1].width, 2); // frame 1
    EXPECT_EQ(quads[1].alpha, 10u);
}

} // namespace
