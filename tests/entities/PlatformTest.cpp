// Moving platforms: legs and their step counts, waits and arrival scripts, the
// moving box (kept off when off, the world's list kept in order), crushing and
// pushing the hero, carrying a falling hero, the hero's distance for its sounds,
// and the checkpoint record.
#include <vector>

#include "Actors/Entities/CMobilePlatform.h"
#include "Game.h"
#include "MovingEntityWorld.h"
#include "Storage/StoragePack.h"

namespace qvtest {
namespace {

using datakit::CollisionBox;
using datakit::ResWaypoint;

// Waypoint property lists: platform id, wait, speed.
std::vector<int16_t> Props(int16_t wait, int16_t speed) { return {1, wait, speed}; }

class PlatformTest : public MovingEntityTest {
protected:
    // Two waypoints 400 cm apart along x at z = 100 and a 1 m box around the first.
    void StartLine(int16_t speed, int16_t wait = 0, int16_t script1 = -1, int16_t flags0 = 1)
    {
        StartWith({BoxCm(150, 150, 50, 250, 250, 150)},
                  {Waypoint(200, 200, 100, Props(wait, speed), {1}, -1, flags0),
                   Waypoint(600, 200, 100, Props(wait, speed), {0}, script1, 1)});
    }
    CMobilePlatform* MakePlatform(bool killer = false, bool onX = true, bool instant = false)
    {
        auto* p = new CMobilePlatform();
        EXPECT_EQ(p->Init(1, 0, killer, onX, instant), 0);
        SetList(ACTOR_TYPE_MOBILE_PLATFORM, {p});
        return p;
    }
    RigidWorld* World() { return level->GetRigidWorld(); }
};

TEST_F(PlatformTest, StepsAreTheLegRoundedToWholeSpeedsAndAtLeastOne)
{
    struct Case {
        int16_t x1, speed;
        int steps;
    };
    const Case cases[] = {
        {600, 100, 4},  // 400 cm at 100 cm a step
        {600, 150, 3},  // 2.67 rounds to 3
        {600, 300, 1},  // 1.33 rounds to 1
        {240, 100, 1},  // 40 cm: shorter than half a step, still one step
        {600, 0, 1},    // speed 0: the whole leg in one step
        {200, 0, 1},    // speed 0 and no length
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "to " << c.x1 << " at " << c.speed);
        TearDown();
        StartWith({BoxCm(150, 150, 50, 250, 250, 150)},
                  {Waypoint(200, 200, 100, Props(0, c.speed), {1}), Waypoint(c.x1, 200, 100, Props(0, c.speed), {0})});
        CMobilePlatform* p = MakePlatform();
        EXPECT_EQ(p->m_nNumSteps, c.steps);
        for (int i = 0; i < c.steps; ++i)
            p->Update();
        EXPECT_EQ(p->m_nCrtStep, c.steps);
        p->Update(); // the next leg starts at the far waypoint
        EXPECT_EQ(p->m_vPos, FxPoint(c.x1, 200, 100));
        EXPECT_EQ(p->m_initialWaypointID, 1);
    }
}

TEST_F(PlatformTest, TheArrivalScriptRunsBeforeTheFirstStepOfTheNewLeg)
{
    StartLine(100, 8, 7); // wait 8 x 20 / 16 = 10 frames
    CMobilePlatform* p = MakePlatform();
    EXPECT_EQ(p->m_nWaitTime, 10);
    for (int i = 0; i < 10; ++i)
        p->Update();
    EXPECT_EQ(p->position.x, 200); // waited, not moved
    for (int i = 0; i < 4; ++i)
        p->Update();
    EXPECT_TRUE(standIn.scripts.empty());
    EXPECT_EQ(p->position.x, 500);
    p->Update();
    ASSERT_EQ(standIn.scripts.size(), 1u);
    EXPECT_EQ(standIn.scripts[0].script, 7);
    EXPECT_EQ(standIn.scripts[0].waypoint, 0);
    // The new leg's first step stands on its start, and then the platform waits.
    EXPECT_EQ(p->position.x, 600);
    EXPECT_EQ(p->m_nCrtStep, 1);
    EXPECT_EQ(p->m_nWaitTime, 10);
}

TEST_F(PlatformTest, TheBoxMovesWithThePlatformAndAnOffBoxStaysOff)
{
    StartLine(100);
    CMobilePlatform* p = MakePlatform();
    RigidAABOX* box = p->m_pRigidAABOX;
    ASSERT_NE(box, nullptr);
    p->Update();
    p->Update();
    EXPECT_EQ(box->bb.minX, Fx(300) + (Fx(150) - Fx(200)));
    EXPECT_FALSE(World()->IsAABoxDisabled(box));
    World()->EnableAABox(box, 0);
    p->Update();
    EXPECT_TRUE(World()->IsAABoxDisabled(box));
    EXPECT_EQ(box->bb.minX, Fx(400) + (Fx(150) - Fx(200)));
    EXPECT_EQ(World()->GetAABox(FxPoint(400, 200, 100)), nullptr);
}

TEST_F(PlatformTest, TheWorldsBoxListStaysInOrderAsThePlatformPassesOthers)
{
    StartWith({BoxCm(150, 150, 50, 250, 250, 150), BoxCm(300, 800, 0, 320, 820, 20), BoxCm(500, 800, 0, 520, 820, 20)},
              {Waypoint(200, 200, 100, Props(0, 100), {1}), Waypoint(800, 200, 100, Props(0, 100), {0})});
    CMobilePlatform* p = MakePlatform();
    for (int frame = 0; frame < 14; ++frame) {
        p->Update();
        int count = 0;
        GFIXED last = INT32_MIN;
        for (RigidAABOX* b = World()->m_pListAABOX; b; b = b->Next(), ++count) {
            EXPECT_LE(last, b->bb.minX) << "frame " << frame;
            last = b->bb.minX;
        }
        EXPECT_EQ(count, 3);
    }
}

TEST_F(PlatformTest, AKillerCrushesAFullyCoveredHeroAndPushesAPartlyCoveredOne)
{
    struct Case {
        bool onX;         // the killer moves along x (else along y)
        int lo, hi;       // the hero's box across the crushing direction (cm)
        bool instant;
        int hurt, push;
    };
    const Case cases[] = {
        {true, 170, 230, false, -1000, -1},  // inside the box's y span: crushed
        {true, 230, 290, false, -5, 2048},   // sticking out at +y: pushed that way
        {true, 110, 170, false, -5, 0},      // sticking out at -y
        {true, 230, 290, true, -1000, -1},   // any touch of an instant killer kills
        {false, 170, 230, false, -1000, -1}, // inside the box's x span: crushed
        {false, 230, 290, false, -5, 1024},  // sticking out at +x
        {false, 110, 170, false, -5, 3072},  // sticking out at -x
        {false, 110, 170, true, -1000, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.onX ? "x " : "y ") << c.lo << ".." << c.hi << " instant " << c.instant);
        TearDown();
        StartLine(100);
        standIn.hurts.clear();
        standIn.platformPushes.clear();
        CMobilePlatform* p = MakePlatform(true, c.onX, c.instant);
        standIn.useHeroBox = true;
        if (c.onX)
            standIn.heroBox = {Fx(200), Fx(240), Fx(c.lo), Fx(c.hi), Fx(60), Fx(200)};
        else
            standIn.heroBox = {Fx(c.lo), Fx(c.hi), Fx(200), Fx(240), Fx(60), Fx(200)};
        p->Update();
        ASSERT_EQ(standIn.hurts.size(), 1u);
        EXPECT_EQ(standIn.hurts[0].change, c.hurt);
        EXPECT_EQ(standIn.hurts[0].type, DAMAGE_CRUSH);
        if (c.push < 0) {
            EXPECT_TRUE(standIn.platformPushes.empty());
        } else {
            EXPECT_EQ(standIn.platformPushes, std::vector<int>{c.push});
        }
    }
    // Above the box: nothing.
    TearDown();
    StartLine(100);
    standIn.hurts.clear();
    CMobilePlatform* p = MakePlatform(true, true, false);
    standIn.heroBox = {Fx(200), Fx(240), Fx(170), Fx(230), Fx(151), Fx(300)};
    p->Update();
    EXPECT_TRUE(standIn.hurts.empty());
}

TEST_F(PlatformTest, AKillerWithoutCollisionSwitchesItsBoxOffAfterEachStep)
{
    // Waypoint flag bit 4 keeps the killer's box solid; without it the box is off.
    for (int16_t flags : {1, 0x11}) {
        SCOPED_TRACE(flags);
        TearDown();
        StartLine(100, 0, -1, flags);
        CMobilePlatform* p = MakePlatform(true);
        const bool solid = flags & 0x10;
        EXPECT_EQ(World()->IsAABoxDisabled(p->m_pRigidAABOX), !solid);
        for (int i = 0; i < 3; ++i) {
            p->Update();
            EXPECT_EQ(World()->IsAABoxDisabled(p->m_pRigidAABOX), !solid);
        }
    }
}

TEST_F(PlatformTest, AnOrdinaryPlatformCarriesTheHeroOnlyWhileFalling)
{
    StartLine(100);
    CMobilePlatform* p = MakePlatform();
    for (int state : {0, (int)ZABRIN_STATE_FALL}) {
        SCOPED_TRACE(state);
        standIn.heroState = state;
        // On top of the box, 100 cm into it: still on it after a step of 100 cm.
        standIn.heroVPos = G3DXVECTOR3(p->m_pRigidAABOX->bb.minX + Fx(100), Fx(200), Fx(150));
        const G3DXVECTOR3 before = standIn.heroVPos;
        p->Update();
        const int moved = standIn.heroVPos.x - before.x;
        EXPECT_EQ(moved, state == ZABRIN_STATE_FALL ? (Fx(600) - Fx(200)) / 4 : 0);
        EXPECT_EQ(standIn.heroVPos.z, before.z);
    }
    // A hero on the ground is set back on it.
    standIn.heroOnGround = true;
    standIn.heroVPos = G3DXVECTOR3(p->m_pRigidAABOX->bb.minX + Fx(100), Fx(200), Fx(150));
    p->Update();
    EXPECT_EQ(standIn.heroVPos.z, Fx(150)); // the box's top, found from 0.64 m above
}

TEST_F(PlatformTest, TheHerosDistanceHoldsFarBeyondThirtyTwoBitSquares)
{
    StartLine(100);
    CMobilePlatform* p = MakePlatform(); // at (200, 200, 100) cm
    struct Case {
        int dx, dy, dz, distance;
    };
    const Case cases[] = {
        {300, 400, 0, 500},           {0, 0, -1200, 1200},
        {65535, 0, 0, 65535},         // the square just below 2^32
        {65536, 0, 0, 65536},         // and at it
        {200000, 0, 0, 200000},       // 2 km: the square needs 36 bits
        {-300000, 400000, 0, 500000}, {1000000, 1000000, 1000000, 1732050},
    };
    for (const Case& c : cases) {
        PlaceHero(200 + c.dx, 200 + c.dy, 100 + c.dz);
        // The table root below 32 bits is within one of the exact root.
        EXPECT_NEAR(p->HeroDistance(), c.distance, 1) << c.dx << ", " << c.dy << ", " << c.dz;
    }
    standIn.hero = nullptr;
    EXPECT_EQ(p->HeroDistance(), -1);
}

TEST_F(PlatformTest, AWaypointWithoutALinkEndsTheLine)
{
    StartWith({BoxCm(150, 150, 50, 250, 250, 150)},
              {Waypoint(200, 200, 100, Props(0, 100), {1}), Waypoint(600, 200, 100, Props(0, 100), {}, 5),
               Waypoint(0, 0, 0, {}, {77})});
    CMobilePlatform* p = MakePlatform();
    for (int i = 0; i < 20; ++i)
        p->Update();
    EXPECT_EQ(p->position.x, 600);
    EXPECT_EQ(standIn.scripts.size(), 1u);
    // A link that names no waypoint, and a waypoint outside the mission.
    EXPECT_EQ(p->SetCurrentWayPoint(2), 0);
    EXPECT_EQ(p->m_vDelta, G3DXVECTOR3());
    EXPECT_EQ(p->SetCurrentWayPoint(3), CMobilePlatform::ERR_WAYPOINT);
    EXPECT_EQ(p->SetCurrentWayPoint(-1), CMobilePlatform::ERR_WAYPOINT);
    EXPECT_EQ(p->m_initialWaypointID, 2);
    auto* q = new CMobilePlatform();
    EXPECT_EQ(q->Init(1, 9, 0, 0, 0), CMobilePlatform::ERR_WAYPOINT);
    // No box at the waypoint.
    EXPECT_EQ(q->Init(1, 2, 0, 0, 0), CMobilePlatform::ERR_NO_BOX);
    delete q;
}

TEST_F(PlatformTest, TheCheckpointRestoresTheLegAndRefusesForeignIndices)
{
    StartLine(100, 0, 7);
    CMobilePlatform* p = MakePlatform();
    // A second platform on the same box, to load the first one's record.
    auto* q = new CMobilePlatform();
    ASSERT_EQ(q->Init(1, 0, 0, 0, 0), 0);
    for (int i = 0; i < 6; ++i)
        p->Update();
    u8 buffer[256] = {};
    StoragePack pack(buffer, sizeof(buffer));
    pack.Reset();
    EXPECT_EQ(p->SavePlatform(&pack), 0);
    pack.WriteU8(0x5A);
    pack.WriteU8(0);
    pack.Reset();

    EXPECT_EQ(q->LoadPlatform(&pack), 0);
    EXPECT_EQ(pack.ReadU8(), 0x5A);
    EXPECT_EQ(q->m_initialWaypointID, p->m_initialWaypointID);
    EXPECT_EQ(q->m_nCrtStep, p->m_nCrtStep);
    EXPECT_EQ(q->m_nNumSteps, p->m_nNumSteps);
    EXPECT_EQ(q->m_vP1, p->m_vP1);
    EXPECT_EQ(q->m_vDelta, p->m_vDelta);
    EXPECT_EQ(q->m_vPos, p->m_vPos);
    EXPECT_EQ(q->m_pRigidAABOX->bb.minX, p->m_vPos.x + q->m_vRigidAABOXOffsetMin.x);
    p->Update();
    q->Update();
    EXPECT_EQ(q->m_vPos, p->m_vPos);

    struct Bad {
        int scene, wp, steps, crt;
    };
    const Bad bads[] = {{-1, 2, 4, 1}, {-1, -1, 4, 1}, {-1, 0, 0, 0}, {-1, 0, 4, 5}, {-1, 0, 4, -1}, {3, 0, 4, 1}};
    for (const Bad& b : bads) {
        SCOPED_TRACE(testing::Message() << b.scene << " " << b.wp << " " << b.steps << " " << b.crt);
        pack.Reset();
        pack.WriteS32(b.scene);
        pack.WriteS32(b.wp);
        pack.WriteS32(0);
        pack.WriteS32(b.steps);
        pack.WriteS32(b.crt);
        for (int i = 0; i < 12; ++i)
            pack.WriteS32(1);
        pack.WriteU8(0x5A);
        pack.WriteU8(0);
        pack.Reset();
        const G3DXVECTOR3 pos = q->m_vPos;
        EXPECT_EQ(q->LoadPlatform(&pack), CMobilePlatform::ERR_RECORD);
        EXPECT_EQ(pack.ReadU8(), 0x5A); // the record was read whole
        EXPECT_EQ(q->m_vPos, pos);
    }
    delete q;
}

// Three missions start a sound a number of frames after a platform leaves one
// of their waypoints: the counter is armed by the mission, the waypoint's id and
// nothing else, and counts down once a frame.
TEST_F(PlatformTest, MissionSoundCountersArmOnTheirWaypointsAndCountDown)
{
    struct Case {
        const char* name;
        int level, mission;
        int16_t id;
        int spike, stone;
    } cases[] = {
        {"level 4 mission 1, waypoint 96", 4, 1, 96, 10, 0},
        {"level 6 mission 2, waypoint 86", 6, 2, 86, 35, 0},
        {"level 8 mission 3, waypoint 36", 8, 3, 36, 0, 30},
        {"level 8 mission 3, waypoint 30", 8, 3, 30, 0, 0},
        {"level 4 mission 2, waypoint 96", 4, 2, 96, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        StartLine(100, 80);
        level->m_gameResource.m_waypoints[0].id = c.id;
        cGame* game = world->game;
        const int gameLevel = game->nCurrentLevel, gameMission = game->nCurrentMission;
        game->nCurrentLevel = c.level;
        game->nCurrentMission = c.mission;
        CMobilePlatform* p = MakePlatform();
        game->nCurrentLevel = gameLevel;
        game->nCurrentMission = gameMission;
        EXPECT_EQ(p->m_SpikeHackCounter, c.spike);
        EXPECT_EQ(p->m_StoneHackCounter, c.stone);
        for (int f = 0; f < 5; f++)
            p->Update();
        EXPECT_EQ(p->m_SpikeHackCounter, c.spike ? c.spike - 5 : 0);
        EXPECT_EQ(p->m_StoneHackCounter, c.stone ? c.stone - 5 : 0);
    }
}

} // namespace
} // namespace qvtest
