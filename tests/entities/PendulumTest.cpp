// Pendulum traps: the amplitude kept exactly, scripted ramps, stopping, hits on
// the hero and NPCs, and the checkpoint record.
#include <algorithm>
#include <vector>

#include "Actors/Entities/CPendul.h"
#include "Lib3D/GX_Math.h"
#include "MovingEntityWorld.h"
#include "Storage/StoragePack.h"

namespace qvtest {
namespace {

// Each test starts the shared mission first, so the hero already stands at (500, 500, 0) cm in
// list 0. Each MakePendul call replaces list 7 whole, so when a test makes a second pendulum, only
// the newest stays in the list.
class PendulumTest : public MovingEntityTest {
protected:
    void SetUp() override { Start(); }

    // A pendulum of 6 segments (1.92 m) from (1000, 1000, 400) cm swinging in the
    // x-z plane, made the only entry of list 7.
    CPendul* MakePendul(bool blade, int angle = 30, int coefficient = 10)
    {
        auto* p = new CPendul();
        // Init returns 0 when it succeeds. The ninth argument becomes m_initialWaypointID (3 here)
        // and the last one chooses the blade.
        EXPECT_EQ(p->Init(1000, 1000, 400, 6, 0, coefficient, 0, angle, 3, blade ? 1 : 0), 0);
        SetList(ACTOR_TYPE_PENDUL, {p});
        return p;
    }
};

TEST_F(PendulumTest, InitStartsSwingingTowardTheNegativeSide)
{
    CPendul* p = MakePendul(false, 45);
    // 45 degrees becomes 512 angle units in 16.16, which is 4096 units a turn (45 / 360 x 4096 =
    // 512).
    EXPECT_EQ(p->m_nTheta, 512 << 16);
    EXPECT_EQ(p->m_maxAngle, 512 << 16);
    EXPECT_EQ(p->m_state, CPendul::STATE_SWINGING);
    EXPECT_EQ(p->m_dropping, 1);
    EXPECT_EQ(p->dir, 1024);
    // Each segment is 32 cm, and Fx(32) = (32 << 16) / 100 = 20971, so 6 segments give 6 x 20971.
    EXPECT_EQ(p->m_fixedLength, 6 * 20971);
    EXPECT_EQ(p->m_initialWaypointID, 3);
    auto* q = new CPendul();
    // 30000 segments are clamped to MAX_SEGMENTS, orientation 1 gives m_nRotZ 1024, and the
    // negative start angle leaves m_maxAngle as the negation of m_nTheta.
    q->Init(0, 0, 0, 30000, 1, 10, 0, -20, 0, 1);
    EXPECT_EQ(q->m_numSegments, CPendul::MAX_SEGMENTS);
    EXPECT_EQ(q->m_nRotZ, 1024);
    EXPECT_EQ(q->m_maxAngle, -q->m_nTheta);
    delete q;
}

TEST_F(PendulumTest, TheAmplitudeStaysExactSwingAfterSwing)
{
    for (int coefficient : {10, 40}) {
        SCOPED_TRACE(coefficient);
        CPendul* p = MakePendul(false, 30, coefficient);
        const int amp = p->m_maxAngle;
        // Each turn snaps to the amplitude, and every swing peaks alike.
        std::vector<int> peaks;
        int peak = 0, turns = 0;
        // The run lasts 5000 updates, which must hold more than 20 turns so that enough peaks are
        // collected.
        for (int i = 0; i < 5000; ++i) {
            const int before = p->m_dropping;
            p->Update();
            // A flip of m_dropping marks a turn, where the angle must sit exactly on the amplitude
            // with zero speed.
            if (p->m_dropping != before) {
                ++turns;
                EXPECT_EQ(p->m_nTheta, p->m_dropping ? amp : -amp);
                EXPECT_EQ(p->m_nOmega, 0);
                peaks.push_back(peak);
                peak = 0;
            }
            peak = std::max(peak, Abs(p->m_nTheta));
        }
        EXPECT_GT(turns, 20);
        ASSERT_GT(peaks.size(), 6u);
        // From the second full swing on (the first starts at rest at the top).
        for (size_t k = 4; k < peaks.size(); ++k)
            EXPECT_EQ(peaks[k], peaks[k - 2]) << "swing " << k;
        EXPECT_EQ(p->m_maxAngle, amp);
    }
}

TEST_F(PendulumTest, ScriptedChangesRampOverTheirStepsAndSnapToTheTargets)
{
    for (int steps : {1, 4, 0}) {
        SCOPED_TRACE(steps);
        CPendul* p = MakePendul(false, 30, 10);
        p->StartSwingChange(steps, 22, 60);
        const int n = steps < 1 ? 1 : steps;
        // Integer division gives the per-update change, so with 4 steps (10 - 22) / 4 = -3 and the
        // coefficient runs 13, 16, 19. With 1 or 0 steps the loop is skipped.
        const int accStep = (10 - 22) / n;
        for (int k = 1; k < n; ++k) {
            p->Update();
            EXPECT_EQ(p->m_accCoefficient, 10 - k * accStep);
            EXPECT_EQ(p->m_numberOfSteps, n - k);
        }
        // The last step lands on the targets whatever the rounding left, and it marks the change
        // for the checkpoint.
        p->Update();
        EXPECT_EQ(p->m_numberOfSteps, 0);
        EXPECT_EQ(p->m_accCoefficient, 22);
        EXPECT_EQ(p->m_maxAngle, PendulAngle(60));
        EXPECT_EQ(p->m_state, CPendul::STATE_SWINGING);
        EXPECT_EQ(p->m_SaveExtraBits, 1);
    }
}

TEST_F(PendulumTest, NoAmplitudeAndNoStrengthStopTheSwing)
{
    CPendul* p = MakePendul(false, 30, 10);
    // A one-step change to zero strength and zero amplitude brings the pendulum to rest after one
    // update. Later updates keep it there with no angle and no speed.
    p->StartSwingChange(1, 0, 0);
    p->Update();
    EXPECT_EQ(p->m_state, CPendul::STATE_REST);
    for (int i = 0; i < 10; ++i)
        p->Update();
    EXPECT_EQ(p->m_nTheta, 0);
    EXPECT_EQ(p->m_nOmega, 0);
}

TEST_F(PendulumTest, TheWeightKnocksTheHeroUnlessItHangsFromALedge)
{
    struct Case {
        bool blade;
        int state;
        size_t touches, hurts;
    };
    // A weight only knocks a hero who is not hanging from a ledge. A blade hurts in both states.
    const Case cases[] = {
        {false, 0, 1, 0},
        {false, ZABRIN_STATE_HANGWALL_GET_DOWN, 0, 0},
        {true, 0, 0, 1},
        {true, ZABRIN_STATE_HANGWALL_GET_DOWN, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "blade " << c.blade << " state " << c.state);
        standIn.hurts.clear();
        standIn.pendulumTouches.clear();
        // At rest straight down: the tip 1.92 m below the pivot, 2.08 m above the floor.
        CPendul* p = MakePendul(c.blade, 0, 0);
        PlaceHero(1000, 1000, 100);
        standIn.heroState = c.state;
        p->Update();
        EXPECT_EQ(standIn.pendulumTouches.size(), c.touches);
        ASSERT_EQ(standIn.hurts.size(), c.hurts);
        if (c.hurts) {
            EXPECT_EQ(standIn.hurts[0].change, -1000);
            EXPECT_EQ(standIn.hurts[0].type, DAMAGE_PENDUL);
        }
        if (c.touches) {
            EXPECT_EQ(standIn.pendulumTouches[0], p);
        }
    }
    // Out of reach: 61 cm aside, the tip 240 cm above the feet, or 60 cm below them.
    CPendul* p = MakePendul(true, 0, 0);
    const Vector3d tip = p->TipAt(0);
    EXPECT_EQ(tip.x, 1000);
    standIn.hurts.clear();
    // The reach limits are 60 cm sideways, 239 cm below the tip and 59 cm above it. Of the four
    // updates that follow, only the one at tip.z + 59 hurts.
    PlaceHero(1061, 1000, 100);
    p->Update();
    PlaceHero(1000, 1000, tip.z - 240);
    p->Update();
    PlaceHero(1000, 1000, tip.z + 60);
    p->Update();
    PlaceHero(1000, 1000, tip.z + 59);
    p->Update();
    EXPECT_EQ(standIn.hurts.size(), 1u);
    standIn.hurts.clear();
    PlaceHero(1000, 1060, tip.z - 239);
    p->Update();
    EXPECT_EQ(standIn.hurts.size(), 1u);
    standIn.hurts.clear();
    // The same miss, repeated after a hit, still records nothing.
    PlaceHero(1061, 1000, 100);
    p->Update();
    EXPECT_TRUE(standIn.hurts.empty());
}

TEST_F(PendulumTest, NpcsAreCutByTheBladeAndThrownByTheWeightUnlessFalling)
{
    auto npc = [](int x, int y) {
        auto* a = new CActorDummy();
        a->position = Vector3d(x, y, 100);
        return a;
    };
    CActorDummy* standing = npc(1000, 1000);
    CActorDummy* falling = npc(1010, 1000);
    CActorDummy* away = npc(1300, 1000);
    CActorDummy* inactive = npc(1000, 1010);
    // The inactive NPC stands in reach but must be left alone.
    inactive->clearActorFlag(ACTOR_FLAG_ACTIVE);
    SetList(ACTOR_TYPE_HUMAN, {standing, falling, away, inactive});
    standIn.fallingNpcs = {falling};
    PlaceHero(3000, 3000, 0);

    CPendul* weight = MakePendul(false, 0, 0);
    // Only the standing NPC is thrown. The falling one is skipped, and the NPC 300 cm away is out
    // of reach.
    weight->Update();
    ASSERT_EQ(standIn.falls.size(), 1u);
    EXPECT_EQ(standIn.falls[0], standing);
    // Thrown 100 cm: (0, 100, 0) turned by dir + 2048, dir being 1024 while
    // dropping: toward +x, the way the weight swings.
    EXPECT_EQ(standing->position.x, 1100);
    EXPECT_EQ(standing->position.y, 1000);
    EXPECT_EQ(falling->position.x, 1010);
    EXPECT_TRUE(standIn.damages.empty());

    // The blade cuts the falling NPC as well, while the away and inactive ones get no damage.
    CPendul* blade = MakePendul(true, 0, 0);
    standing->position = Vector3d(1000, 1000, 100);
    blade->Update();
    ASSERT_EQ(standIn.damages.size(), 2u); // the standing and the falling NPC
    EXPECT_EQ(standIn.damages[0].amount, 1000);
    EXPECT_EQ(standIn.damages[0].type, DAMAGE_PENDUL);
}

TEST_F(PendulumTest, TheCheckpointKeepsTheScriptedChange)
{
    CPendul* p = MakePendul(false, 30, 10);
    p->StartSwingChange(5, 20, 50);
    // One update of the five-step change leaves 4 steps, the number the record stores.
    p->Update();
    u8 buffer[128] = {};
    StoragePack pack(buffer, sizeof(buffer));
    pack.Reset();
    EXPECT_EQ(p->SavePendul(&pack), 0);
    // The marker written after the record proves that LoadPendul reads exactly what SavePendul
    // wrote.
    pack.WriteU8(0x5A);
    pack.WriteU8(0); // the coder holds the last byte back
    pack.Reset();
    EXPECT_EQ(pack.ReadU32(), 0x81000000u);
    EXPECT_EQ(pack.ReadU16(), 1);
    EXPECT_EQ(pack.ReadU8(), 1);
    EXPECT_EQ(pack.ReadS32(), 4);
    pack.Reset();

    // The second pendulum is made with other values, so every checked field must come from the
    // record.
    CPendul* q = MakePendul(false, 10, 3);
    EXPECT_EQ(q->LoadPendul(&pack), 0);
    EXPECT_EQ(pack.ReadU8(), 0x5A);
    EXPECT_EQ(q->m_numberOfSteps, 4);
    EXPECT_EQ(q->m_accCoefficient, 20);
    EXPECT_EQ(q->m_nTheta, PendulAngle(50));
    EXPECT_EQ(q->m_maxAngle, PendulAngle(50));
    EXPECT_EQ(q->m_SaveExtraBits, 1);
    // The remaining steps run on from the loaded values.
    q->Update();
    EXPECT_EQ(q->m_numberOfSteps, 3);
}

TEST_F(PendulumTest, ASwitchedOffTrapSavesItsFlagsAndStandsStill)
{
    // This one is a blade with default angle and coefficient, switched off before it is saved.
    CPendul* r = MakePendul(true);
    r->clearActorFlag(ACTOR_FLAG_ACTIVE);
    u8 buffer[64] = {};
    StoragePack pack(buffer, sizeof(buffer));
    pack.Reset();
    r->SavePendul(&pack);
    pack.WriteU8(0x5A);
    pack.WriteU8(0);
    pack.Reset();
    EXPECT_EQ(pack.ReadU32(), 0x01000000u);
    EXPECT_EQ(pack.ReadU8(), 0); // no state, no scripted change
    EXPECT_EQ(pack.ReadU8(), 0x5A);
    const int theta = r->m_nTheta;
    // With ACTOR_FLAG_ACTIVE cleared, an update leaves the angle as it was.
    r->Update();
    EXPECT_EQ(r->m_nTheta, theta);
}

TEST_F(PendulumTest, AStoredStepCountBelowZeroIsDropped)
{
    u8 buffer[64] = {};
    StoragePack pack(buffer, sizeof(buffer));
    pack.Reset();
    // The record is written by hand in the layout checked above, with a step count of -3.
    pack.WriteU32(0x81000000u);
    pack.WriteU16(1);
    pack.WriteU8(1);
    pack.WriteS32(-3);
    for (int i = 0; i < 4; ++i)
        pack.WriteS32(7);
    pack.WriteU8(0);
    pack.Reset();
    CPendul* s = MakePendul(false);
    s->LoadPendul(&pack);
    // The negative count is dropped to 0, but the coefficient is still read.
    EXPECT_EQ(s->m_numberOfSteps, 0);
    EXPECT_EQ(s->m_accCoefficient, 7);
}

} // namespace
} // namespace qvtest
