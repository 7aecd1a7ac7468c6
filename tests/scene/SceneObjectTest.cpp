/*
 * Checks the scene object through its public calls: flag bits and the needs-save mark, the
 * transform setters, the see-through fade driven by the hero's position, model loading and
 * bounding boxes, animation counters, trap sounds, and the SaveObjState/LoadObjState round trip.
 * The SeeThrough fixture installs a fake level in the global g_pSceneLevel and removes it in
 * TearDown. The SceneObjects fixture builds a SceneWorld and resets the static m_SpikeHackTimer
 * before each test, because that timer is shared by every object and would otherwise carry over
 * from one test to the next.
 */
#include <functional>
#include <gtest/gtest.h>
#include <vector>

#include "Actors/Animation/AniMgr.h"
#include "Lib3D/Mesh.h"
#include "SceneFixture.h"
#include "SceneObject.h"
#include "Storage/StoragePack.h"

using namespace scenetest;

TEST(SceneObjectFlags, FreshObjectIsMarkedForSaveUntilCleared)
{
    StaticSceneObject o(5, 3);
    // A new object carries the needs-save bit. The next two checks show it is 0x8000, since
    // clearing it turns 0x8C82 into 0x0C82.
    EXPECT_EQ(o.m_flags, 0x8C82u);
    EXPECT_EQ(o.getObjectType(), 5);
    EXPECT_EQ(o.getObjectId(), 3);
    o.ClearNeedSaveFlag();
    EXPECT_EQ(o.m_flags, 0x0C82u);
    // Any transform change, here the scale, sets the needs-save bit again.
    o.SetScale(300);
    EXPECT_EQ(o.m_flags, 0x8C82u);
    // Only the low 16 bits of the flag word move.
    o.setObjectFlag(0x12340000u | SceneObject::FLAG_LATCH);
    // The 0x1234 in the high half is dropped, and the low half gains only 0x0200.
    EXPECT_EQ(o.m_flags, 0x8E82u);
    // The id keeps just its low 12 bits, so 0x1FFFF reads back as 0xFFF.
    o.setObjectId(0x1FFFF);
    EXPECT_EQ(o.getObjectId(), 0xFFF);
}

TEST(SceneObjectFlags, LatchMovesOnTheNextUpdate)
{
    StaticSceneObject o(5, 0);
    // Setting FLAG_LATCH only records a request. Update then turns it into FLAG_LATCHED and clears
    // the request.
    o.setObjectFlag(SceneObject::FLAG_LATCH);
    o.Update();
    EXPECT_TRUE(o.getObjectFlag(SceneObject::FLAG_LATCHED));
    EXPECT_FALSE(o.getObjectFlag(SceneObject::FLAG_LATCH));
}

// The transform setters that the level's loader leaves to other callers, one row
// each: every one marks the object for save and leaves its transform (rotation row
// by row, then the position) and its scale as given.
TEST(SceneObjectFlags, LesserTransformSettersMarkForSave)
{
    // Angles are in 4096ths of a turn, so 1024 + 4096 and -3072 both come to a quarter turn.
    // Matrix cells use the same 4096-per-unit scale. The quaternion rows come out near, not at,
    // the exact cells (46, 4050, 4095).
    struct Row {
        const char* setter;
        std::function<void(SceneObject&)> apply;
        std::vector<int> cells; // m00 m01 m02 m10 m11 m12 m20 m21 m22, x y z, scale
    } rows[] = {
        {"setRotation(s8*): an 8-bit quaternion, near a quarter turn about z",
         [](SceneObject& o) { s8 q[4] = {0, 0, 90, 90}; o.setRotation(q); },
         {46, 4050, 0, -4050, 46, 0, 0, 0, 4096, 1, 2, 3, 256}},
        {"setRotation(s16*): a 16-bit quaternion, a quarter turn about x",
         [](SceneObject& o) { s16 q[4] = {11585, 0, 0, 11585}; o.setRotation(q); },
         {4096, 0, 0, 0, 0, 4095, 0, -4096, 0, 1, 2, 3, 256}},
        {"rotateOX turns about x, the angle taken modulo a turn",
         [](SceneObject& o) { o.rotateOX(1024 + 4096); },
         {4096, 0, 0, 0, 0, -4096, 0, 4096, 0, 1, 2, 3, 256}},
        {"rotateOY turns about y", [](SceneObject& o) { o.rotateOY(-3072); },
         {0, 0, 4096, 0, 4096, 0, -4096, 0, 0, 1, 2, 3, 256}},
        {"rotateOXYZ turns about a unit axis",
         [](SceneObject& o) { Vector3d z(0, 0, 4096); o.rotateOXYZ(&z, 1024); },
         {0, -4096, 0, 4096, 0, 0, 0, 0, 4096, 1, 2, 3, 256}},
        {"setTranslation(Vector3d)", [](SceneObject& o) { o.setTranslation(Vector3d(-4, 5, 6)); },
         {4096, 0, 0, 0, 4096, 0, 0, 0, 4096, -4, 5, 6, 256}},
        {"setTranslation(s16*)", [](SceneObject& o) { const s16 at[3] = {7, -8, 9}; o.setTranslation(at); },
         {4096, 0, 0, 0, 4096, 0, 0, 0, 4096, 7, -8, 9, 256}},
        {"SetScale(x, y, z) takes x", [](SceneObject& o) { o.SetScale(300, 400, 500); },
         {4096, 0, 0, 0, 4096, 0, 0, 0, 4096, 1, 2, 3, 300}},
    };
    // Each row starts from a fresh object at (1, 2, 3) with its save mark cleared, so the
    // needs-save flag checked below can only come from the row's setter. Cells a row leaves alone
    // show the identity (4096 on the diagonal) and the scale of 256.
    for (const Row& row : rows) {
        StaticSceneObject o(5, 3);
        o.setTranslation(1, 2, 3);
        o.ClearNeedSaveFlag();
        row.apply(o);
        const CMatrix44& m = *o.GetMatrix();
        // The cells are read in the order of Row::cells, so one vector compare reports the whole
        // transform of a failing row.
        const std::vector<int> cells{m.m00, m.m01, m.m02, m.m10, m.m11, m.m12, m.m20, m.m21, m.m22,
                                     o.posX(), o.posY(), o.posZ(), o.m_scale};
        EXPECT_EQ(cells, row.cells) << row.setter;
        EXPECT_TRUE(o.getObjectFlag(SceneObject::FLAG_NEEDS_SAVE)) << row.setter;
    }
}

// A see-through object at x 1000..1100, depth 100, top at z 1000.
class SeeThrough : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Update finds the hero through the global level, so the fixture points that global at its
        // fake level. TearDown nulls it so that no later test reaches this fixture's destroyed
        // level.
        level.hero = &hero;
        g_pSceneLevel = &level;
        o.setTranslation(1000, 0, 0);
        o.m_boundingBox = {0, 100, 100, 1000};
        // Without this flag, Update leaves the transparency at 31 (see the next test).
        o.setObjectFlag(SceneObject::FLAG_SEE_THROUGH);
    }
    void TearDown() override { g_pSceneLevel = nullptr; }

    FakeHero hero;
    FakeLevel level;
    StaticSceneObject o{5, 0};
};

TEST_F(SeeThrough, FadesFromOpaqueOutsideToFourteenInside)
{
    struct Case {
        int x, y, z;
        int transparency;
    };
    // Inside the x span the value is 14. Outside it, the value rises with the distance to the
    // nearer end: 50 away gives 23 on either side, and 99 away already reaches 31. At 100 away,
    // the depth, the hero no longer counts as near. The hero must also be behind the object (y 10,
    // not -10) and more than 100 below its top: z 899 fades, z 900 does not.
    const Case cases[] = {
        {1000, 10, 0, 14},   // at x0
        {1050, 10, 0, 14},   // inside
        {901, 10, 0, 31},    // x0 - 99
        {950, 10, 0, 23},    // x0 - 50
        {1150, 10, 0, 23},   // x1 + 50
        {900, 10, 0, 31},    // x0 - d: not near
        {1050, -10, 0, 31},  // in front of the object
        {1050, 10, 900, 31}, // not below its top by 100
        {1050, 10, 899, 14},
    };
    for (const Case& c : cases) {
        hero.pos.Init(c.x, c.y, c.z);
        // Update recomputes the value from the hero's current position on each call, so one object
        // serves every case in turn.
        o.Update();
        EXPECT_EQ(o.m_transparencyValue, c.transparency) << c.x << " " << c.y << " " << c.z;
    }
}

TEST_F(SeeThrough, NoFadeWithoutTheFlagOrWithoutHero)
{
    hero.pos.Init(1050, 10, 0);
    // The hero stands where the fade would give 14, so the 31 below comes from the missing flag
    // alone.
    o.clearObjectFlag(SceneObject::FLAG_SEE_THROUGH);
    o.Update();
    EXPECT_EQ(o.m_transparencyValue, 31);
    o.setObjectFlag(SceneObject::FLAG_SEE_THROUGH);
    // With the flag back but no hero in the level, the object also stays at 31.
    level.hero = nullptr;
    o.Update();
    EXPECT_EQ(o.m_transparencyValue, 31);
}

class SceneObjects : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every test below loads models through this world, so stop here if it was not built.
        ASSERT_TRUE(world.ok());
        // The trap sound cool-down is static and shared by all objects, so each test starts it at
        // zero.
        StaticSceneObject::m_SpikeHackTimer = 0;
    }
    SceneWorld world;
};

TEST_F(SceneObjects, BakedObjectKeepsMeshesButNoPlayer)
{
    StaticSceneObject o(BAKED, 1);
    ASSERT_EQ(o.Load(BAKED, false), 0);
    EXPECT_EQ(o.nMeshes, 1);
    EXPECT_FALSE(o.HasAnimation());
    EXPECT_EQ(o.GetAnimation(), nullptr);
    // A baked model has no player. InitAnimation therefore refuses with -1, and SetFrame takes
    // frames out of range at both ends without creating a player.
    EXPECT_EQ(o.InitAnimation(0, 1, -1, 0), -1);
    o.SetFrame(-1);
    o.SetFrame(5000);
    EXPECT_EQ(o.m_pAnimation, nullptr);
    // Load leaves the object unmarked for save.
    EXPECT_EQ(o.m_flags & SceneObject::FLAG_NEEDS_SAVE, 0u);
    // The object box comes from the quad's vertices.
    EXPECT_EQ(o.m_boundingBox.minX, -60);
    EXPECT_EQ(o.m_boundingBox.maxX, 60);
    EXPECT_EQ(o.m_boundingBox.maxZ, 40);
}

// A still prop whose mesh keeps its own vertices but no stored box takes its
// object box from the vertices: the least x, and the greatest x and z counted
// from 0 (an object wholly below or behind its origin keeps 0 there), and the
// depth from the y extent.
TEST_F(SceneObjects, AStillPropsBoxComesFromItsOwnVertices)
{
    struct Case {
        int model;
        int minX, maxX, maxZ, dY;
    } cases[] = {{STILL_PROP, 10, 50, 70, 50}, {STILL_PROP_MIRRORED, -50, 0, 0, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        StaticSceneObject o(c.model, 1);
        ASSERT_EQ(o.Load(c.model, false), 0);
        ASSERT_EQ(o.nMeshes, 1);
        EXPECT_FALSE(o.HasAnimation());
        const CBaseMesh* base = o.pMeshes[0]->m_baseMesh;
        // These are the preconditions for the vertex scan: the mesh owns its vertices and has no
        // stored box yet.
        ASSERT_NE(base->m_baseFlags & CBaseMesh::FLAG_OWN_VERTICES, 0);
        ASSERT_EQ(base->m_baseFlags & CBaseMesh::FLAG_BOX_DONE, 0);
        EXPECT_EQ(o.m_boundingBox.minX, c.minX);
        EXPECT_EQ(o.m_boundingBox.maxX, c.maxX);
        EXPECT_EQ(o.m_boundingBox.maxZ, c.maxZ);
        EXPECT_EQ(o.m_boundingBox.dY, c.dY);
    }
}

// The point an aim takes on an object: a skeletal object's unoriented placeholder
// 0 in its current pose, added to its position; any other object's position.
TEST_F(SceneObjects, TheTargetPointIsTheSkeletonsPlaceholderOrThePosition)
{
    struct Case { const char* what; int model; int result, dx, dy, dz; };
    // Only the jointed model answers 1 and adds its placeholder offset of (20, 0, 4). The morph
    // and baked models answer 0 and return the position unchanged.
    const Case cases[] = {
        {"skeletal: placeholder 0 of mesh 0", JOINTED, 1, 20, 0, 4},
        {"morph: the position", ANIMATED, 0, 0, 0, 0},
        {"baked: the position", BAKED, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StaticSceneObject o(c.model, 1);
        ASSERT_EQ(o.Load(c.model, false), 0);
        // A position away from the origin makes any added offset visible.
        o.setTranslation(100, -200, 300);
        int x = 0, y = 0, z = 0;
        EXPECT_EQ(o.getTargetPoint(x, y, z), c.result);
        EXPECT_EQ(x, 100 + c.dx);
        EXPECT_EQ(y, -200 + c.dy);
        EXPECT_EQ(z, 300 + c.dz);
        Vector3d v;
        // The Vector3d overload must give the same answer and point as the three-int one.
        EXPECT_EQ(o.getTargetPoint(v), c.result);
        EXPECT_EQ(v.x, x);
        EXPECT_EQ(v.z, z);
    }
}

// Face culling is switched on and off for the object and every one of its meshes,
// without touching the meshes' other flags.
TEST_F(SceneObjects, FaceCullingIsSwitchedForTheObjectAndEachMesh)
{
    StaticSceneObject o(BAKED, 1);
    ASSERT_EQ(o.Load(BAKED, false), 0);
    ASSERT_EQ(o.nMeshes, 1);
    CMesh* m = o.pMeshes[0];
    // These are the mesh's non-cull bits, which every switch must leave as they were.
    const u32 others = m->m_meshFlags & ~(u32)CMesh::RF_CULL;
    // Switching each way twice shows that off really clears the bit and on sets it again, not just
    // that the first change took.
    for (bool on : {true, false, true, false}) {
        o.setCullFacesFlag(on);
        EXPECT_EQ(o.getObjectFlag(SceneObject::FLAG_CULL) != 0, on);
        EXPECT_EQ((m->m_meshFlags & CMesh::RF_CULL) != 0, on);
        EXPECT_EQ(m->m_meshFlags & ~(u32)CMesh::RF_CULL, others);
    }
    m->clearMeshFlag(0xFFF); // the owner's bits are not flags
    EXPECT_EQ(m->m_meshFlags & ~(u32)CMesh::RF_CULL, others);
}

TEST_F(SceneObjects, LoadFailuresAreReported)
{
    StaticSceneObject o(5, 1);
    // An unknown model number fails and leaves no meshes.
    EXPECT_EQ(o.Load(777, false), StaticSceneObject::ERR_NO_OBJECT);
    EXPECT_EQ(o.nMeshes, 0);
    // Without a level, even a known model fails the same way, so Load needs g_pSceneLevel.
    g_pSceneLevel = nullptr;
    EXPECT_EQ(o.Load(BAKED, false), StaticSceneObject::ERR_NO_OBJECT);
}

TEST_F(SceneObjects, ReloadReplacesTheParts)
{
    StaticSceneObject o(ANIMATED, 1);
    ASSERT_EQ(o.Load(ANIMATED, false), 0);
    ASSERT_TRUE(o.HasAnimation());
    // Mesh 0 points at the same player the object holds.
    EXPECT_EQ(o.pMeshes[0]->m_pAnimation, o.m_pAnimation);
    // Loading a baked model over an animated one drops the player and leaves just the baked mesh.
    ASSERT_EQ(o.Load(BAKED, false), 0);
    EXPECT_FALSE(o.HasAnimation());
    EXPECT_EQ(o.nMeshes, 1);
}

TEST_F(SceneObjects, InitAnimationPicksModeAndStartFrame)
{
    StaticSceneObject o(TRAP_ANIM4, 1);
    ASSERT_EQ(o.Load(TRAP_ANIM4, false), 0);
    struct Case {
        int loop;
        int mode;
        int frame;
        int state;
    };
    // Loop 1 gives mode 17, which is 1 with bit 16 added. Loop 0 and loop 2 give mode 1 from frame
    // 0. Any negative loop gives mode 2, starting at frame 1024 in state 2. Only the low five mode
    // bits are compared.
    const Case cases[] = {{1, 17, 0, 1}, {0, 1, 0, 1}, {2, 1, 0, 1}, {-1, 2, 1024, 2}, {-2, 2, 1024, 2}};
    for (const Case& c : cases) {
        // Both marks are cleared first, so each case shows that InitAnimation sets them again.
        o.ClearNeedSaveFlag();
        o.clearObjectFlag(SceneObject::FLAG_ANIMATING);
        // Loop 1 uses animation 3 and the other cases use animation 2; both lie within this
        // model's 0 to 4.
        ASSERT_EQ(o.InitAnimation(c.loop == 1 ? 3 : 2, c.loop, 7, 4), 0);
        EXPECT_EQ(o.m_pAnimation->GetAnimMode() & 0x1F, c.mode) << c.loop;
        EXPECT_EQ(o.m_pAnimation->GetCurrentFrame(), c.frame) << c.loop;
        EXPECT_EQ(o.m_pAnimation->m_state, c.state) << c.loop;
        EXPECT_TRUE(o.m_int_NeedsSave);
        EXPECT_TRUE(o.getObjectFlag(SceneObject::FLAG_ANIMATING));
        EXPECT_EQ(o.m_counter_animation, 7);
        EXPECT_EQ(o.m_counter_delay, 4);
    }
    EXPECT_EQ(o.InitAnimation(-1, 1, -1, 0), -1);
    EXPECT_EQ(o.InitAnimation(5, 1, -1, 0), -1); // the object has animations 0 to 4
}

TEST_F(SceneObjects, DelayAndAnimationCountersStopTheAnimation)
{
    StaticSceneObject o(ANIMATED, 1);
    ASSERT_EQ(o.Load(ANIMATED, false), 0);
    // This asks for one animation step after a delay of two updates.
    ASSERT_EQ(o.InitAnimation(0, 1, 1, 2), 0);
    o.Update();
    o.Update();
    EXPECT_EQ(o.m_pAnimation->GetCurrentFrame(), 0); // two frames of delay
    // The third update is the first to move the frame.
    o.Update();
    EXPECT_GT(o.m_pAnimation->GetCurrentFrame(), 0);
    EXPECT_TRUE(o.getObjectFlag(SceneObject::FLAG_ANIMATING));
    // The fourth update spends the single animation step and clears FLAG_ANIMATING.
    o.Update();
    EXPECT_FALSE(o.getObjectFlag(SceneObject::FLAG_ANIMATING));
    const int frame = o.m_pAnimation->GetCurrentFrame();
    // Once stopped, further updates leave the frame where it is.
    o.Update();
    EXPECT_EQ(o.m_pAnimation->GetCurrentFrame(), frame);
}

TEST_F(SceneObjects, VisibleCounterHidesAndSkipsThatAnimationStep)
{
    StaticSceneObject o(ANIMATED, 1);
    ASSERT_EQ(o.Load(ANIMATED, false), 0);
    ASSERT_EQ(o.InitAnimation(0, 1, -1, 0), 0);
    // With the flag clear and the counter at 0, the counter hides the object when it runs out
    // rather than showing it.
    o.clearObjectFlag(SceneObject::FLAG_VISIBLE_AFTER_COUNTER);
    o.setCounterVisible(0);
    o.Update();
    EXPECT_FALSE(o.getObjectFlag(SceneObject::FLAG_VISIBLE));
    EXPECT_EQ(o.m_pAnimation->GetCurrentFrame(), 0);
    // On the next update the animation moves again, and the counter rests at -1.
    o.Update();
    EXPECT_GT(o.m_pAnimation->GetCurrentFrame(), 0);
    EXPECT_EQ(o.m_counter_visible, -1);
}

// Updates until the trap's animation has come back to frame 0 once.
static void RunOneLoop(StaticSceneObject& o)
{
    for (int i = 0; i < 4; ++i) // 787/1024 of a frame per update: 2 frames wrap on the 3rd
        o.Update();
}

TEST_F(SceneObjects, TrapSoundsWithinRangeOnItsAnimationFrame)
{
    struct Case {
        int type, anim;
        int heroDistance;
        bool visible;
        bool sounds;
    };
    // A sound needs a trap model, a visible object and the hero within 999 on either side; 1000 is
    // already out. It also needs the right animation for the model: animation 0 on TRAP, only
    // animation 4 on TRAP_ANIM4. The ANIMATED model never sounds.
    const Case cases[] = {
        {TRAP, 0, 999, true, true},        {TRAP, 0, -999, true, true},
        {TRAP, 0, 1000, true, false},      {TRAP, 0, 0, false, false},
        {TRAP_ANIM4, 4, 999, true, true},  {TRAP_ANIM4, 0, 0, true, false},
        {ANIMATED, 0, 0, true, false},
    };
    for (const Case& c : cases) {
        // Each case builds a new object, but the cool-down is shared, so it is reset on every
        // pass.
        StaticSceneObject::m_SpikeHackTimer = 0;
        world.level.sounds.clear();
        StaticSceneObject o(c.type, 1);
        ASSERT_EQ(o.Load(c.type, false), 0);
        o.setTranslation(5000, 0, 0);
        world.hero.pos.Init(5000 - c.heroDistance, 0, 0);
        // Visibility is set directly, so each case alone decides whether the trap counts as seen.
        o.m_IsVisible = c.visible;
        ASSERT_EQ(o.InitAnimation(c.anim, 1, -1, 0), 0);
        RunOneLoop(o);
        EXPECT_EQ(world.level.sounds.size(), c.sounds ? 1u : 0u) << c.type << " " << c.anim << " " << c.heroDistance;
        if (c.sounds) {
            // The trap plays sound 18 and starts the shared cool-down at 5.
            EXPECT_EQ(world.level.sounds[0], 18);
            EXPECT_EQ(StaticSceneObject::m_SpikeHackTimer, 5);
        }
    }
}

TEST_F(SceneObjects, SecondTrapWithinTheCoolDownStaysSilent)
{
    StaticSceneObject a(TRAP, 1), b(TRAP, 2);
    for (StaticSceneObject* o : {&a, &b}) {
        ASSERT_EQ(o->Load(TRAP, false), 0);
        o->m_IsVisible = true;
        ASSERT_EQ(o->InitAnimation(0, 1, -1, 0), 0);
    }
    // Both traps keep their starting position with the hero on it, and they reach their sound
    // frame in the same update. The first to sound starts the shared cool-down, so the second
    // stays silent.
    world.hero.pos.Init(0, 0, 0);
    for (int i = 0; i < 4; ++i) {
        a.Update();
        b.Update();
    }
    EXPECT_EQ(world.level.sounds.size(), 1u);
}

// This marker is written right after a record, so a reader can check where the record ended.
static const u32 TRAILER = 0xA53CC35Au;

// Writes an object's record and a trailer (and a pad byte, which the run-length
// code holds back), then reads it back into `into` and checks that the trailer
// follows. Returns the record's length in bytes.
static int RoundTrip(SceneObject& from, SceneObject& into)
{
    static u8 buffer[512];
    StoragePack out(buffer, sizeof buffer);
    // SaveObjState answers 1 when it has written the record.
    EXPECT_EQ(from.SaveObjState(&out), 1);
    out.WriteU32(TRAILER);
    out.WriteU8(0);
    StoragePack in(buffer, sizeof buffer);
    // Finding the trailer right after LoadObjState shows that loading used exactly the bytes that
    // saving wrote.
    into.LoadObjState(&in);
    EXPECT_EQ(in.ReadU32(), TRAILER);
    // A raw scan shifts each new byte in at the top of a four-byte window. The window equals
    // TRAILER only once its bytes have been read lowest first, and the record length is the count
    // read minus those four.
    StoragePack raw(buffer, sizeof buffer);
    u32 window = 0;
    for (int n = 1; n <= 256; ++n) {
        window = (window >> 8) | ((u32)raw.ReadU8() << 24);
        if (n >= 4 && window == TRAILER)
            return n - 4;
    }
    // The answer is -1 when the trailer is not within the first 256 bytes.
    return -1;
}

TEST_F(SceneObjects, CleanObjectRecordHoldsOnlyItsFlags)
{
    StaticSceneObject o(BAKED, 1);
    // With no save mark and the object hidden, the record is the flag word alone, which is 4
    // bytes.
    o.ClearNeedSaveFlag();
    o.clearObjectFlag(SceneObject::FLAG_VISIBLE);
    StaticSceneObject back(BAKED, 2);
    EXPECT_EQ(RoundTrip(o, back), 4);
    EXPECT_EQ(back.m_flags, o.m_flags);
}

TEST_F(SceneObjects, FullRecordRoundTrips)
{
    StaticSceneObject o(ANIMATED, 9);
    ASSERT_EQ(o.Load(ANIMATED, false), 0);
    o.setTranslation(100, -200, 300);
    o.rotateOZ(512);
    o.SetScale(300);
    o.SetZRot(77);
    o.setCounterVisible(12);
    // A negative loop puts the player in mode 2, so the record keeps a non-default mode to
    // compare.
    ASSERT_EQ(o.InitAnimation(0, -1, 40, 3), 0);
    o.m_transparencyValue = 20;

    StaticSceneObject back(ANIMATED, 0);
    // The target loads the same model so that it has a player to take the animation block.
    ASSERT_EQ(back.Load(ANIMATED, false), 0);
    // flags, scale, matrix, type/id, four counters; needs-save, two counters,
    // the player's 13 bytes, transparency.
    EXPECT_EQ(RoundTrip(o, back), 4 + 2 + 48 + 4 + 8 + 1 + 4 + CAniMgr::SAVE_RECORD_SIZE + 1);
    EXPECT_EQ(back.m_flags, o.m_flags);
    EXPECT_EQ(back.m_scale, 300);
    EXPECT_EQ(0, memcmp(&back.tm, &o.tm, sizeof o.tm));
    EXPECT_EQ(back.getObjectType(), ANIMATED);
    EXPECT_EQ(back.getObjectId(), 9);
    EXPECT_EQ(back.m_counter_visible, 12);
    EXPECT_EQ(back.m_counter_animation, 40);
    EXPECT_EQ(back.m_counter_delay, 3);
    EXPECT_EQ(back.GetZRot(), 77);
    EXPECT_TRUE(back.m_int_NeedsSave);
    EXPECT_EQ(back.m_transparencyValue, 20);
    EXPECT_EQ(back.m_pAnimation->GetCurrentFrame(), o.m_pAnimation->GetCurrentFrame());
    EXPECT_EQ(back.m_pAnimation->GetAnimMode(), o.m_pAnimation->GetAnimMode());
}

TEST_F(SceneObjects, HiddenObjectRecordSkipsTheAnimationBlock)
{
    StaticSceneObject o(ANIMATED, 1);
    ASSERT_EQ(o.Load(ANIMATED, false), 0);
    ASSERT_EQ(o.InitAnimation(0, 1, -1, 0), 0);
    // Hiding the object shortens its record even though an animation is running.
    o.clearObjectFlag(SceneObject::FLAG_VISIBLE);
    StaticSceneObject back(ANIMATED, 1);
    ASSERT_EQ(back.Load(ANIMATED, false), 0);
    EXPECT_EQ(RoundTrip(o, back), 4); // needs-save flag was cleared by Load
}

TEST_F(SceneObjects, DamagedTransparencyIsKeptInRange)
{
    static u8 buffer[64];
    StoragePack out(buffer, sizeof buffer);
    out.WriteU32(0x0480); // active and visible, transform block absent
    // Following the size breakdown in the full-record test, this is the needs-save byte, followed
    // by two 16-bit counters.
    out.WriteU8(1);
    out.WriteS16(-1);
    out.WriteS16(0);
    out.WriteU8(200); // transparency (no player on a baked object)
    out.WriteU32(0);
    StaticSceneObject o(BAKED, 1);
    ASSERT_EQ(o.Load(BAKED, false), 0);
    StoragePack in(buffer, sizeof buffer);
    o.LoadObjState(&in);
    // The stored 200 is out of range, and loading brings it back to 31, the opaque value the
    // see-through tests use.
    EXPECT_EQ(o.m_transparencyValue, 31);
}
