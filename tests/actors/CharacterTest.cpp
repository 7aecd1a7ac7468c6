// The character base: appearance, hit points and the damage blink, carried objects,
// animation chains, icons, throws, the save block and the drawing helpers' rules.
#include <gtest/gtest.h>

#include "ActorFixture.h"
#include "../collision/CollisionFixture.h"
#include "Actors/Animation/AniMgr.h"
#include "Actors/CActorDummy.h"
#include "Actors/Clothes.h"
#include "Lib3D/Mesh.h"
#include "RigidWorld/g3dxmath.h"
#include "SceneObject.h"
#include "Storage/StoragePack.h"

using namespace actortest;

namespace {

// Every test gets a new level world. GiveSlots uses ASSERT_EQ inside a helper, so a failure there
// ends the helper, not the calling test.
class CharacterTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(world.ok()); }
    // A character with `n` carried-object slots, all hidden.
    static void GiveSlots(CActorDummy& c, int n)
    {
        ASSERT_EQ(c.MakeActorObjectSlots(n), 0);
    }
    ActorWorld world;
};

} // namespace

// Unlike the base actor, whose fade step starts at 128, a character starts with a step of 0 at the
// same opaque 7936, so it does not fade in.
TEST_F(CharacterTest, StartsWithTheDocumentedState)
{
    CActorDummy c;
    EXPECT_EQ(c.m_appearence, CLOTHES_PEASANT1);
    EXPECT_EQ(c.m_transparencyValueStep, 0);
    EXPECT_EQ(c.m_transparencyValue, 7936);
    EXPECT_EQ(c.m_selectedWeapon, 5);
    EXPECT_EQ(c.m_lastSelectedWeapon, 2);
    EXPECT_EQ(c.m_nScale, 32);
    EXPECT_EQ(c.m_getAttachedObjectOffsets, 255);
}

TEST(ClothesTable, RowsFollowTheAppearances)
{
    struct Case {
        int clothes, start, num, material, texOld, texNew;
    } cases[] = {
        {CLOTHES_ZABRIN, 0, 76, 1, 0, 0},      {CLOTHES_GUARD2, 61, 15, 1, 132, 71},
        {CLOTHES_CAPTAIN, 61, 15, 1, 132, 70}, {CLOTHES_KNIGHT, 61, 15, 1, 132, 69},
        {CLOTHES_TARVO, 0, 1, 49, 0, 0},       {CLOTHES_PELLAN, 0, 1, 9, 9, 13},
        {CLOTHES_SWORDGUY, 0, 1, 103, 103, 103}, {CLOTHES_CORRIN_M41, 136, 15, 1, 0, 0},
        {CLOTHES_GRENARDIER, 1, 15, 1, 3, 151}, {CLOTHES_CHARGER_GENERIC, 0, 1, 44, 0, 0},
    };
    for (const Case& c : cases) {
        const APPEARENCE& r = g_clothes_table[c.clothes];
        EXPECT_EQ(r.wp_appearance_type, 0);
        EXPECT_EQ(r.mesh_start, c.start) << c.clothes;
        EXPECT_EQ(r.mesh_num, c.num) << c.clothes;
        EXPECT_EQ(r.material_id, c.material) << c.clothes;
        EXPECT_EQ(r.tex_id_old, c.texOld) << c.clothes;
        EXPECT_EQ(r.text_id_new, c.texNew) << c.clothes;
    }
    EXPECT_EQ(CLOTHES_COUNT, 38);
}

// m_startMesh and m_endMesh count slots from 0 to 15, while m_meshId gives the model's own
// sub-mesh. Slot 0 holds sub-mesh 1, and slots 2 to 14 stay null because the model has only
// sub-meshes 0 to 2.
TEST_F(CharacterTest, TheAppearanceChoosesTheSubMeshes)
{
    CActorDummy c;
    c.m_appearence = CLOTHES_GUARD1; // sub-meshes 1..15 of a three-mesh model
    ASSERT_EQ(c.Load(THREE_MESHES), 0);
    ASSERT_EQ(c.nMeshes, 15);
    EXPECT_EQ(c.m_startMesh, 0);
    EXPECT_EQ(c.m_endMesh, 15);
    ASSERT_NE(c.pMeshes[0], nullptr);
    ASSERT_NE(c.pMeshes[1], nullptr);
    EXPECT_EQ(c.pMeshes[0]->m_meshId, 1);
    EXPECT_EQ(c.pMeshes[1]->m_meshId, 2);
    for (int i = 2; i < 15; ++i)
        EXPECT_EQ(c.pMeshes[i], nullptr) << "sub-mesh " << i + 1 << " is not in the model";
    // Null slots are skipped by everything that walks the meshes.
    c.setCullFacesFlag(true);
    c.UpdateAppearanceTexture();
    // A failed load also resets m_endMesh to 0, so nothing goes on walking meshes from the earlier
    // model.
    EXPECT_EQ(c.Load(1000), -100);
    EXPECT_EQ(c.m_endMesh, 0);
    c.m_appearence = 38;
    EXPECT_EQ(c.Load(THREE_MESHES), -100) << "an appearance outside the table";
}

// The first hit starts a 20-step blink and keeps the health from before it (100). A second hit at
// 15 raises the timer to 17 instead of restarting it, and healing clears the blink. Lowering the
// maximum below the current value cuts the health down to it, and 20 of 50 gives 40 percent.
TEST_F(CharacterTest, HitPointsClampAndTheBlinkFollowsHits)
{
    CActorDummy c;
    c.SetMaxHealthPoints(100);
    c.SetHealthPoints(-5);
    EXPECT_EQ(c.GetHealthPoints(), 0);
    c.SetHealthPoints(150);
    EXPECT_EQ(c.GetHealthPoints(), 100);
    c.AddHealthPoints(-30);
    EXPECT_EQ(c.GetHealthPoints(), 70);
    EXPECT_EQ(c.m_nBlinkTimer, 20);
    EXPECT_EQ(c.m_nPrevHealthPoints, 100);
    c.m_nBlinkTimer = 15;
    c.AddHealthPoints(-10);
    EXPECT_EQ(c.m_nBlinkTimer, 17);
    EXPECT_EQ(c.m_nPrevHealthPoints, 100) << "a hit during the blink keeps the first value";
    c.AddHealthPoints(500);
    EXPECT_EQ(c.GetHealthPoints(), 100);
    EXPECT_EQ(c.m_nBlinkTimer, 0);
    c.AddHealthPoints(-500);
    EXPECT_EQ(c.GetHealthPoints(), 0);
    c.SetHealthPoints(80);
    c.SetMaxHealthPoints(50);
    EXPECT_EQ(c.GetHealthPoints(), 50);
    EXPECT_EQ(c.GetHealthProcent(), 100);
    c.SetHealthPoints(20);
    EXPECT_EQ(c.GetHealthProcent(), 40);
    c.SetMaxHealthPoints(0);
    EXPECT_EQ(c.GetHealthProcent(), 0) << "no maximum: no division";
}

// Frame 0 is full and 21 is empty. Health above the maximum clamps to 0, and a maximum of 0 always
// gives the empty frame.
TEST(HealthBar, FramesCountDownFromFull)
{
    struct Case {
        int hp, max, frame;
    } cases[] = {{200, 200, 0}, {1, 200, 20}, {0, 200, 21}, {100, 200, 11}, {10, 0, 21}, {300, 200, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(CActorDummy::HealthBarFrame(c.hp, c.max), c.frame) << c.hp << "/" << c.max;
}

// The random id falls into bands of 300: below 300 gives 141, below 600 gives 143, and 600 or more
// gives -1, meaning no variant.
TEST(TextureVariant, ChosenByTheRandomId)
{
    struct Case {
        int id, tex;
    } cases[] = {{0, 141}, {299, 141}, {300, 143}, {599, 143}, {600, -1}, {1000, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(CActorDummy::TextureVariant(c.id), c.tex) << c.id;
}

// From 0 with a step of 128 it takes 7936 / 128 = 62 renders to reach opaque. The cap of 1000
// makes a fade that never stops fail instead of hang.
TEST_F(CharacterTest, FadesClampAtTheirEnds)
{
    CActorDummy c;
    c.m_transparencyValue = 0;
    c.m_transparencyValueStep = 128;
    int renders = 0;
    // The render stops fading once the value is opaque.
    while (c.m_transparencyValue != 7936 && renders < 1000) {
        c.UpdateTransparency();
        ++renders;
    }
    EXPECT_EQ(renders, 62);
    EXPECT_EQ(c.m_transparencyValue, 7936);
    // A step that would overshoot either end, 7900 + 100 or 50 - 100, is clamped to that end, and
    // the step is set to 0 so later calls change nothing.
    c.m_transparencyValue = 7900;
    c.m_transparencyValueStep = 100;
    c.UpdateTransparency();
    EXPECT_EQ(c.m_transparencyValue, 7936);
    EXPECT_EQ(c.m_transparencyValueStep, 0);
    c.m_transparencyValue = 50;
    c.m_transparencyValueStep = -100;
    c.UpdateTransparency();
    EXPECT_EQ(c.m_transparencyValue, 0);
    EXPECT_EQ(c.m_transparencyValueStep, 0);
    c.UpdateTransparency();
    EXPECT_EQ(c.m_transparencyValue, 0);
}

// Without slots the sword calls do nothing and InitActorObject returns -1. After four slots exist,
// slot 4 is just past the end and is refused the same way, while the missing model gives the
// library's -101.
TEST_F(CharacterTest, CarriedObjectsShowHideAndLoad)
{
    CActorDummy c;
    EXPECT_EQ(c.HasSwordOut(), 0) << "no slots";
    c.SwordShow();
    EXPECT_EQ(c.InitActorObject(STATIC_MODEL, 0, 2), -1);
    GiveSlots(c, 4);
    EXPECT_EQ(c.InitActorObject(STATIC_MODEL, 3, -1), 0);
    ASSERT_NE(c.m_actorObjects[3], nullptr);
    EXPECT_EQ(c.m_actorObjects[3]->nMeshes, 1);
    EXPECT_EQ(c.InitActorObject(MISSING_MODEL, 0, 2), -101);
    EXPECT_EQ(c.InitActorObject(STATIC_MODEL, 4, 2), -1) << "slot outside the array";
    EXPECT_EQ(c.HasCrossbowOut(), 1);
    // Hiding slot 0 is what ends HasCrossbowOut, so the crossbow check depends on slot 0.
    c.ObjectHide(0);
    EXPECT_EQ(c.HasCrossbowOut(), 0);
    c.SwordShow();
    EXPECT_EQ(c.m_actorObjectsPH[3], 1);
    EXPECT_EQ(c.HasSwordOut(), 1);
    c.ObjectShow(3, 7);
    EXPECT_EQ(c.m_actorObjectsPH[3], 1) << "a shown object stays where it hangs";
    c.SwordHide();
    EXPECT_EQ(c.HasSwordOut(), 0);
    // With actor type 64, SwordShow leaves the sword hidden, even though the slot exists and was
    // shown a moment ago.
    c.m_actorType = 64;
    c.SwordShow();
    EXPECT_EQ(c.HasSwordOut(), 0) << "the shield guard keeps his sword away";
}

// b is given the human type before the two are linked. Resetting a's opponent also clears b's link
// back to a.
TEST_F(CharacterTest, OpponentsUnlinkBothWays)
{
    CActorDummy a, b;
    b.actor_type = ACTOR_TYPE_HUMAN;
    a.SetOpponent(&b);
    b.SetOpponent(&a);
    a.ResetOpponent();
    EXPECT_EQ(a.m_opponent, nullptr);
    EXPECT_EQ(b.m_opponent, nullptr);
}

// A chain holds four ids. An update with 0 does not advance it, and each update with 1 moves one
// entry on. When the update runs past index 3 it returns 1 and the index stays at 3. A first id
// below zero starts nothing and returns 0.
TEST_F(CharacterTest, AnimationChainsPlayFourAndStop)
{
    CActorDummy c;
    ASSERT_EQ(c.Load(ANIMATED_MODEL), 0);
    EXPECT_EQ(c.StartAnimSequence(-1, 0, 0, 0), 0);
    EXPECT_EQ(c.StartAnimSequence(1, 0, 1, 0), 1);
    EXPECT_EQ(c.GetCurrentAnim(), 1);
    EXPECT_EQ(c.UpdateAnimSequence(0), 0);
    EXPECT_EQ(c.m_animSequenceIndex, 0);
    EXPECT_EQ(c.UpdateAnimSequence(1), 0);
    EXPECT_EQ(c.GetCurrentAnim(), 0);
    EXPECT_EQ(c.UpdateAnimSequence(1), 0);
    EXPECT_EQ(c.UpdateAnimSequence(1), 0);
    EXPECT_EQ(c.m_animSequenceIndex, 3);
    EXPECT_EQ(c.UpdateAnimSequence(1), 1);
    EXPECT_EQ(c.m_animSequenceIndex, 3);
    const int chain[4] = {0, 1, -1, 0};
    // The array chain plays 0, then 1, and the -1 in third place ends it on the next update, so
    // the final 0 is never played.
    EXPECT_EQ(c.StartAnimSequence(chain), 1);
    EXPECT_EQ(c.UpdateAnimSequence(1), 0);
    EXPECT_EQ(c.UpdateAnimSequence(1), 1) << "a negative id ends the chain";
    c.m_pAnimation->SetFrame(2048);
    EXPECT_EQ(c.IsFrameInRange(2), 1);
    EXPECT_EQ(c.IsFrameInRange(1), 0);
}

// For a probe of radius 10 at (0, 0, 100), contact reaches 50 out from the axis and runs from 10
// below the feet to 170 above them. (36, 36) lies about 50.9 out, so the side is round, not
// square.
TEST_F(CharacterTest, CharactersAreCylinders)
{
    CActorDummy c;
    c.position.Init(0, 0, 100);
    struct Case {
        int x, y, z, r, hit;
    } cases[] = {
        {0, 0, 100, 10, 1}, {49, 0, 100, 10, 1}, {51, 0, 100, 10, 0}, {0, 0, 270, 10, 1},
        {0, 0, 271, 10, 0}, {0, 0, 90, 10, 1},   {0, 0, 89, 10, 0},   {36, 36, 100, 10, 0},
    };
    for (const Case& k : cases) {
        Vector3d p(k.x, k.y, k.z);
        EXPECT_EQ(c.IsIntersecting(p, k.r), k.hit) << k.x << "," << k.y << "," << k.z;
    }
}

TEST_F(CharacterTest, AdjustOffsetPointsAlongTheHeading)
{
    CActorDummy c;
    // Heading 1024 faces +x, so an offset of 50 lands wholly on x.
    c.ComputeAdjustOffset(50, 1024);
    EXPECT_EQ(c.m_adjustOffsetX, 50);
    EXPECT_EQ(c.m_adjustOffsetY, 0);
    c.ResetAdjustOffset();
    EXPECT_EQ(c.m_adjustOffsetX, 0);
}

TEST(Throws, SpeedsComeFromTheFlightTime)
{
    const Vector3d start(0, 0, 0);
    // A stone 100 cm away on the level: t = 1.25 frames, vz = t * gravity / 2.
    ThrowLaunch s = CActorDummy::ComputeThrow(start, Vector3d(0, -100, 0), 0x400);
    // The flight time is the distance over the stone's speed: FXFromCm(100) is 65536, and 65536 *
    // 65536 / 52428 gives 81921. Then FXMul(81921, 4194) is 5242, and half of that is the 2621
    // below.
    const int t = FXDiv(FXFromCm(100), 52428);
    EXPECT_EQ(t, 81921);
    EXPECT_EQ(s.spdZ, 2621);
    EXPECT_EQ(s.spdZ, FXMul(t, 4194) / 2);
    EXPECT_EQ(s.spdX, 0);
    EXPECT_EQ(s.spdY, -52428);
    EXPECT_FALSE(s.zeroAccZ);
    // Toward +x and 50 cm up.
    s = CActorDummy::ComputeThrow(start, Vector3d(100, 0, 50), 0x400);
    EXPECT_NEAR(s.spdX, 52428, 1);
    EXPECT_NEAR(s.spdY, 0, 1);
    EXPECT_EQ(s.spdZ, FXDiv(FXFromCm(50), t) + FXMul(t, 4194) / 2);
    // An arrow flies straight at 2.4 m per frame.
    ThrowLaunch a = CActorDummy::ComputeThrow(start, Vector3d(0, 240, 120), 0x800);
    EXPECT_NEAR(a.spdY, 157286, 1);
    EXPECT_TRUE(a.zeroAccZ);
    EXPECT_EQ(a.spdZ, FXDiv(FXFromCm(120), FXDiv(FXFromCm(240), 157286)));
    // Straight above: no flight time, no vertical speed for stones or daggers.
    EXPECT_EQ(CActorDummy::ComputeThrow(start, Vector3d(0, 0, 300), 0x400).spdZ, 0);
    ThrowLaunch d = CActorDummy::ComputeThrow(start, Vector3d(0, 0, 300), 0x1000);
    EXPECT_EQ(d.spdZ, 0);
    EXPECT_TRUE(d.zeroAccZ);
    EXPECT_EQ(s.posX, 0);
    // The launch position is kept in the same fixed point: 100 cm on x becomes 65536.
    EXPECT_EQ(CActorDummy::ComputeThrow(Vector3d(100, -50, 0), start, 0x400).posX, 65536);
}

// The 30 inactive level objects form the pool. Stones are taken from index 0, arrows from index 10
// and daggers from index 20, each from the first inactive object in its range.
TEST_F(CharacterTest, ThrowsTakeTheFirstFreePoolObject)
{
    std::vector<std::unique_ptr<CActor>> objects;
    for (int i = 0; i < 30; ++i) {
        objects.push_back(std::make_unique<CActor>());
        objects.back()->clearActorFlag(ACTOR_FLAG_ACTIVE);
        world.level.actors[ACTOR_TYPE_LEVEL_OBJECT].push_back(objects.back().get());
    }
    CActorDummy c;
    c.position.Init(1000, 2000, 50);
    c.dir = 512;
    // level.rand is set before each throw. The arrow launch at 500 records display mesh 1, and the
    // last dagger at 499 records 0.
    world.level.rand = 500;
    Vector3d target(1000, 2240, 150);
    CActor* arrow = c.ThrowObjectAt(target, 0x800, 4);
    ASSERT_EQ(arrow, objects[10].get()) << "arrows from their pool";
    EXPECT_TRUE(arrow->IsActive());
    EXPECT_EQ(arrow->position.x, 1000);
    EXPECT_EQ(arrow->position.z, 150) << "arrows start 100 cm above the feet";
    // The target is straight along +y from the thrower, so the arrow gets heading 2048 and not the
    // thrower's own 512.
    EXPECT_EQ(arrow->dir, 2048);
    ASSERT_EQ(world.level.launches.size(), 1u);
    const ThrowLaunch& l = world.level.launches[0];
    EXPECT_EQ(l.parent, &c);
    EXPECT_EQ(l.displayMesh, 1);
    EXPECT_EQ(l.posZ, FXFromCm(150));
    // The arrow starts at 150, the target's height, so its vertical speed is 0.
    EXPECT_EQ(l.spdZ, 0) << "level with its target";
    EXPECT_NEAR(l.spdY, 157286, 1);

    world.level.rand = 499;
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(c.ThrowObjectAt(target, 0x1000, 0), objects[20 + i].get());
    EXPECT_EQ(world.level.launches.back().displayMesh, 0);
    EXPECT_EQ(c.ThrowObjectAt(target, 0x1000, 0), nullptr) << "four daggers";
    CActor* stone = c.ThrowObjectAt(target, 0x400, 0);
    // Stones start from index 0 because indexes 10 and 20 to 23 are taken by the arrow and the
    // daggers, not by stones.
    EXPECT_EQ(stone, objects[0].get());
    EXPECT_EQ(stone->position.z, 50) << "a placeholder without a pose puts it at the feet";

    // From the hand of a posed character: the placeholder turned by the heading.
    CActorDummy thrower;
    ASSERT_EQ(thrower.Load(SKELETON), 0);
    thrower.position.Init(1000, 2000, 50);
    // Heading 1024 turns the model's +x onto +y, so the hand's x of 40 (m30 shifted down by 8)
    // moves the stone to y = 2040, and its height is added to the feet.
    thrower.dir = 1024;
    stone = thrower.ThrowObjectAt(target, 0x400, 0);
    ASSERT_EQ(stone, objects[1].get());
    EXPECT_EQ(stone->position.x, 1000);
    EXPECT_EQ(stone->position.y, 2040);
    MAT hand;
    ASSERT_EQ(thrower.m_pAnimation->GetOrientedPlaceholder(hand, 0, 0, 8), 0);
    EXPECT_EQ(hand.m30 >> 8, 40);
    EXPECT_EQ(stone->position.z, 50 + (hand.m32 >> 8));
}

TEST_F(CharacterTest, IconsNeedTheirObjectAndRewindBeforeTheyGo)
{
    // The icon object is a local scene object loaded from the animated model, and the level
    // reports ICON_HAND as the only icon it holds.
    StaticSceneObject icon(0, 0);
    ASSERT_EQ(icon.Load(ANIMATED_MODEL, false), 0);
    world.level.icon3D = &icon;
    world.level.iconType = ICON_HAND;
    CActorDummy c;
    c.SetIcon(ICON_SKULL, 10);
    EXPECT_EQ(c.m_iconAboveHead_type, 0) << "no object for this icon";
    EXPECT_EQ(c.HasIcon(), 0);
    c.SetIcon(ICON_HAND, 6);
    EXPECT_EQ(c.HasIcon(), 1);
    // The player counts three still frames as 2048 (n = 2): the frame loops 0..1
    // while more than two frames remain, then counts back down.
    std::vector<int> frames;
    for (int i = 0; i < 6; ++i) {
        c.UpdateIcon();
        frames.push_back(c.m_iconAboveHead_frame);
    }
    EXPECT_EQ(frames, (std::vector<int>{1, 0, 1, 0, 0, 0}));
    // When the count runs out the icon type goes back to 0, so HasIcon turns false without a
    // reset.
    EXPECT_EQ(c.m_iconAboveHead_type, 0);
    EXPECT_EQ(c.HasIcon(), 0);
    // Switching the level's icon type first gives SetIcon an object for the sleepy icon, which the
    // skull lacked.
    world.level.iconType = ICON_SLEEPY;
    c.SetIcon(ICON_SLEEPY, 2);
    c.UpdateIcon();
    c.UpdateIcon();
    c.UpdateIcon();
    EXPECT_EQ(c.HasIcon(), 1) << "the sleepy icon stays until reset";
    c.ResetIcon();
    EXPECT_EQ(c.HasIcon(), 0);
}

TEST_F(CharacterTest, SparklesStartBetweenTheHands)
{
    CActorDummy c;
    ASSERT_EQ(c.Load(ANIMATED_MODEL), 0);
    c.position.Init(10, 20, 30);
    // Each start call adds one entry to the level, and the first entry begins at the actor's x and
    // z.
    c.StartBlockSparkles();
    c.StartAttackSparkles(2);
    ASSERT_EQ(world.level.sparkles.size(), 2u);
    EXPECT_EQ(world.level.sparkles[0].x, 10);
    EXPECT_EQ(world.level.sparkles[0].z, 30);
}

TEST_F(CharacterTest, RaysGoThroughTheLevel)
{
    CActorDummy a, b, npc;
    CActor* hit = &b;
    Vector3d from(0, 0, 0), to(500, 0, 0);
    // With no world and no ray target the call returns 0 and writes null into the output,
    // replacing b.
    EXPECT_EQ(a.CheckRayCollisions(from, to, &hit, 0), 0);
    EXPECT_EQ(hit, nullptr);
    world.level.rayHit = &npc;
    EXPECT_EQ(a.CheckRayCollisions(from, to, &hit, 0), 1);
    EXPECT_EQ(hit, &npc);
    hit = &b;
    // Mode 1 looks at the world only, so the level's rayHit actor is not considered and the output
    // is left as it was.
    EXPECT_EQ(a.CheckRayCollisions(from, to, &hit, 1), 0);
    EXPECT_EQ(hit, &b) << "world only: the actor is not written";
    // Without a collision world nothing can stand between two characters.
    EXPECT_EQ(a.GetCollisionBetween(&b, 100), 0);
}

TEST_F(CharacterTest, TheCollisionWorldBlocksTheSightBetweenCharacters)
{
    // A wall across x = 2 m, 3 m high.
    datakit::CollisionWorldData data;
    // Box bounds are in metres while positions are in centimetres, so the wall stands at x = 190
    // to 210 cm, 300 cm high.
    data.boxes.push_back(coltest::FileBox(coltest::Box(1.9, 2.1, -5, 5, 0, 3)));
    RigidWorld rigid;
    ASSERT_EQ(coltest::Load(rigid, data), 0);
    world.level.world = &rigid;
    CActorDummy one, other, beside;
    other.position.Init(400, 0, 0);
    beside.position.Init(150, 100, 0);
    // At 100 cm the sight line hits the wall, while 400 cm is above its 3 m. beside at x = 150
    // never reaches x = 190.
    EXPECT_EQ(one.GetCollisionBetween(&other, 100), 1);
    EXPECT_EQ(one.GetCollisionBetween(&other, 400), 0) << "over the wall";
    EXPECT_EQ(one.GetCollisionBetween(&beside, 100), 0);
    CActor* hit = nullptr;
    Vector3d from(0, 0, 100), to(400, 0, 100);
    EXPECT_EQ(one.CheckRayCollisions(from, to, &hit, 0), 1);
    // A hit in the world counts, but it names no actor, so the output stays null.
    EXPECT_EQ(hit, nullptr);
    // The rigid world is a local, so the level's pointer to it is cleared before it goes away.
    world.level.world = nullptr;
}

// The block is weapon, last weapon and slot count as single bytes, then each placeholder as four
// bytes low byte first, then maximum and current health as two bytes each (300 is 2C 01, 258 is 02
// 01), then the timer as four bytes (-2 is FE FF FF FF). The 0x5A marker comes straight after.
TEST_F(CharacterTest, SaveBlockBytes)
{
    CActorDummy c;
    GiveSlots(c, 3);
    c.m_selectedWeapon = 2;
    c.m_lastSelectedWeapon = 1;
    c.m_actorObjectsPH[0] = -1;
    c.m_actorObjectsPH[1] = 0x01020304;
    c.m_actorObjectsPH[2] = 7;
    c.SetMaxHealthPoints(300);
    c.SetHealthPoints(258);
    c.m_timer = -2;
    u8 buffer[128] = {};
    StoragePack pack(buffer, sizeof(buffer));
    pack.Reset();
    EXPECT_EQ(c.SaveActorDummy(&pack), 1);
    pack.WriteU8(0x5A);
    pack.WriteU8(0); // the coder holds the last byte back
    pack.Reset();
    const u8 expect[] = {2, 1, 3, 0xFF, 0xFF, 0xFF, 0xFF, 4, 3, 2, 1, 7, 0, 0, 0,
                         0x2C, 0x01, 0x02, 0x01, 0xFE, 0xFF, 0xFF, 0xFF, 0x5A};
    for (size_t i = 0; i < sizeof(expect); ++i)
        EXPECT_EQ(pack.ReadU8(), expect[i]) << "byte " << i;

    pack.Reset();
    CActorDummy d;
    GiveSlots(d, 3);
    // This hit starts a blink, so the load's effect on m_nBlinkTimer can be seen.
    d.AddHealthPoints(-1);
    EXPECT_EQ(d.LoadActorDummy(&pack), 0);
    EXPECT_EQ(d.m_selectedWeapon, 2);
    EXPECT_EQ(d.m_actorObjectsPH[1], 0x01020304);
    EXPECT_EQ(d.GetMaxHealthPoints(), 300);
    EXPECT_EQ(d.GetHealthPoints(), 258);
    EXPECT_EQ(d.m_nBlinkTimer, 0);
    EXPECT_EQ(d.m_timer, -2);
    // The marker comes next, so the load read exactly the bytes the save wrote.
    EXPECT_EQ(pack.ReadU8(), 0x5A);
}

// A saved count of 2 into four slots becomes the new count, yet the object already in slot 3 keeps
// its place.
TEST_F(CharacterTest, ASavedCountBelowTheSlotsBecomesTheCount)
{
    CActorDummy c;
    GiveSlots(c, 2);
    c.m_actorObjectsPH[0] = 4;
    c.m_actorObjectsPH[1] = 6;
    c.SetMaxHealthPoints(90);
    c.SetHealthPoints(50);
    u8 buffer[128] = {};
    StoragePack pack(buffer, sizeof(buffer));
    pack.Reset();
    c.SaveActorDummy(&pack);
    pack.WriteU8(0x5A);
    pack.WriteU8(0);
    pack.Reset();
    CActorDummy d;
    GiveSlots(d, 4);
    ASSERT_EQ(d.InitActorObject(STATIC_MODEL, 3, 1), 0); // an object past the saved count
    EXPECT_EQ(d.LoadActorDummy(&pack), 0);
    EXPECT_EQ(d.m_nbActorObjects, 2);
    EXPECT_EQ(d.m_actorObjectsPH[0], 4);
    EXPECT_EQ(d.m_actorObjectsPH[1], 6);
    EXPECT_EQ(d.GetHealthPoints(), 50);
    EXPECT_EQ(pack.ReadU8(), 0x5A);

    // The object past the count stays in its slot, and a save of all four slots
    // takes it up again.
    CActor* past = d.m_actorObjects[3];
    EXPECT_NE(past, nullptr);
    CActorDummy e;
    GiveSlots(e, 4);
    e.m_actorObjectsPH[3] = 9;
    pack.Reset();
    e.SaveActorDummy(&pack);
    pack.WriteU8(0);
    pack.Reset();
    // A later save of four slots brings the count back to 4, and the object kept in slot 3 is the
    // very same one as before, now with placeholder 9.
    EXPECT_EQ(d.LoadActorDummy(&pack), 0);
    EXPECT_EQ(d.m_nbActorObjects, 4);
    EXPECT_EQ(d.m_actorObjects[3], past);
    EXPECT_EQ(d.m_actorObjectsPH[3], 9);
}

// Five saved placeholders into two slots: the first two are kept, the other three are read and
// dropped, and the load returns -1. Because they are still read, the health, the timer and the
// marker after them are read correctly.
TEST_F(CharacterTest, ASavedCountAboveTheSlotsIsDroppedNotWrittenPastThem)
{
    CActorDummy c;
    GiveSlots(c, 5);
    for (int i = 0; i < 5; ++i)
        c.m_actorObjectsPH[i] = 10 + i;
    c.SetMaxHealthPoints(90);
    c.SetHealthPoints(40);
    c.m_timer = 33;
    u8 buffer[128] = {};
    StoragePack pack(buffer, sizeof(buffer));
    pack.Reset();
    c.SaveActorDummy(&pack);
    pack.WriteU8(0x5A);
    pack.WriteU8(0);
    pack.Reset();
    CActorDummy d;
    GiveSlots(d, 2);
    EXPECT_EQ(d.LoadActorDummy(&pack), -1);
    EXPECT_EQ(d.m_nbActorObjects, 2);
    EXPECT_EQ(d.m_actorObjectsPH[0], 10);
    EXPECT_EQ(d.m_actorObjectsPH[1], 11);
    EXPECT_EQ(d.GetHealthPoints(), 40) << "the fields after the placeholders stay in step";
    EXPECT_EQ(d.m_timer, 33);
    EXPECT_EQ(pack.ReadU8(), 0x5A);
}
