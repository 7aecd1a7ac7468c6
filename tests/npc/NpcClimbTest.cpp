// NPCs meeting a wall and a ladder in a level of the data kit: the behaviours
// that chase a target above run up the wall, hang, pull themselves onto the top,
// or climb the ladder; a target on their own level sends them round the obstacle
// (the avoidance walk), and a shield guard in a fight only frees its walk. The
// ring's own climbing and falling tests follow the ground under the hero; an NPC
// without a drop rule of its own steps off an edge of up to 5 m.
#include <gtest/gtest.h>

#include <vector>

#include "Actors/Behaviours/CBaseBehaviour.h"
#include "Actors/Behaviours/CRingBehaviour.h"
#include "Actors/Hero/CActorHero.h"
#include "Actors/Human/CActorHuman.h"
#include "Level/Level.h"
#include "NpcWorld.h"

namespace npc_climb_test {

using qvtest::FxOfCmUp;
using qvtest::NpcWorld;
typedef HumanState H;
typedef CActorHuman N;

namespace {

// Both blocks stand 30 cm ahead (+X) of where the NPCs start, 2.5 m high, with a
// ledge on top: the wall's sides are climbable (3), the other block's are a ladder
// (5). A third, 6 m high, has plain walls (1).
enum { START_X = 1000, WALL_Y = 1000, LADDER_Y = 400, TOWER_Y = 1600, FACE_X = 1030, TOP = 250, TOWER_TOP = 600 };

datakit::CollisionBox Block(int minYcm, int maxYcm, int8_t side, int topCm = TOP)
{
    datakit::CollisionBox b;
    b.minX = datakit::Metres(double(FACE_X) / 100);
    b.maxX = datakit::Metres(14);
    b.minY = datakit::Metres(minYcm / 100.0);
    b.maxY = datakit::Metres(maxYcm / 100.0);
    b.maxZ = datakit::Metres(double(topCm) / 100);
    b.codes = {6, 0, side, side, side, side};
    return b;
}

datakit::CollisionWorldData WallAndLadder()
{
    return qvtest::FloorWith({Block(WALL_Y - 200, WALL_Y + 200, 3), Block(LADDER_Y - 200, LADDER_Y + 200, 5),
                              Block(TOWER_Y - 200, TOWER_Y + 200, 1, TOWER_TOP)});
}

struct Chaser {
    const char* name;
    int behaviour;
    int wpType;
};
// The behaviours that climb after their target; the ring and the follower chase
// the hero, the default behaviour the point it walks to.
const Chaser CHASERS[] = {
    {"default", N::BEHAVIOUR_DEFAULT, N::WP_GUARD},
    {"follow", N::BEHAVIOUR_FOLLOW, N::WP_CIVILIAN},
    {"combat ring", N::BEHAVIOUR_COMBAT, N::WP_GUARD},
};

struct ClimbWorld : NpcWorld {
    ClimbWorld() : NpcWorld(nullptr, WallAndLadder()) {}

    // An NPC of `c` walking toward +X at `y`, the hero (and the default
    // behaviour's target) on top of the block or on the floor behind the NPC.
    CActorHuman* Walker(const Chaser& c, int y, bool targetAbove)
    {
        if (targetAbove)
            Place(FxOfCmUp(1300), FxOfCmUp(y), FxOfCmUp(TOP), 0);
        else
            Place(FxOfCmUp(300), FxOfCmUp(y), 0, 0);
        CActorHuman* n = AddNpc(c.wpType, 0);
        if (!n)
            return nullptr;
        n->position.Init(START_X, y, 0);
        n->dir = 1024;
        n->m_IsVisible = 1;
        n->SetBehaviour(c.behaviour);
        n->ActionSetIdle(true);
        n->ActionWalkTo(1300, y, targetAbove ? TOP : 0);
        return n;
    }
};

} // namespace

TEST(NpcClimb, ChasersRunUpTheWallHangAndPullThemselvesUp)
{
    for (const Chaser& c : CHASERS) {
        SCOPED_TRACE(c.name);
        ClimbWorld w;
        ASSERT_TRUE(w.ok());
        CActorHuman* n = w.Walker(c, WALL_Y, true);
        ASSERT_NE(n, nullptr);
        ASSERT_EQ(n->GetState(), H::WALK);
        std::vector<int> seen{H::WALK};
        std::vector<Vector3d> at;
        for (int f = 0; f < 300 && !(seen.size() > 2 && n->GetState() == H::IDLE); ++f) {
            n->Update();
            if (n->GetState() != seen.back()) {
                seen.push_back(n->GetState());
                at.push_back(n->position);
                if (n->GetState() == H::HANG_IDLE) {
                    EXPECT_EQ(n->GetCurrentAnim(), 31) << "the grab";
                }
            }
        }
        ASSERT_EQ(seen, (std::vector<int>{H::WALK, H::WALL_RUN, H::HANG_IDLE, H::HANG_PULL_UP, H::IDLE}));
        // Hanging from the ledge, then 51 cm forward and 188 cm up onto it.
        const Vector3d grab = at[1];
        EXPECT_NEAR(grab.z, TOP - 189, 1);
        EXPECT_LT(grab.x, FACE_X);
        EXPECT_EQ(n->position.x, grab.x + 51);
        EXPECT_EQ(n->position.y, grab.y);
        EXPECT_EQ(n->position.z, grab.z + 188);
        EXPECT_EQ(n->dir, 1024);
    }
}

TEST(NpcClimb, ChasersClimbTheLadderOntoTheTop)
{
    for (const Chaser& c : CHASERS) {
        SCOPED_TRACE(c.name);
        ClimbWorld w;
        ASSERT_TRUE(w.ok());
        CActorHuman* n = w.Walker(c, LADDER_Y, true);
        ASSERT_NE(n, nullptr);
        std::vector<Vector3d> at;
        std::vector<int> climbZ;
        std::vector<int> seen{H::WALK};
        for (int f = 0; f < 300 && !(seen.size() > 2 && n->GetState() == H::IDLE); ++f) {
            n->Update();
            if (n->GetState() == H::LADDER_CLIMB)
                climbZ.push_back(n->position.z);
            if (n->GetState() != seen.back()) {
                seen.push_back(n->GetState());
                at.push_back(n->position);
            }
        }
        ASSERT_EQ(seen, (std::vector<int>{H::WALK, H::LADDER_CLIMB, H::LADDER_PULL_UP, H::IDLE}));
        // Up the rungs 0.144 m a frame, until the head passes the top.
        ASSERT_GE(climbZ.size(), 2u);
        for (size_t i = 1; i < climbZ.size(); ++i)
            EXPECT_NEAR(climbZ[i] - climbZ[i - 1], 14, 1) << i;
        EXPECT_LT(at[0].x, FACE_X) << "against the ladder";
        const Vector3d top = at[1];
        EXPECT_EQ(n->position.x, top.x + 51);
        EXPECT_EQ(n->position.z, top.z + 188);
    }
}

// A target on the NPC's own level: the wall and the ladder are walked round.
TEST(NpcClimb, ATargetOnTheSameLevelSendsTheNpcRoundTheWallAndTheLadder)
{
    std::vector<Chaser> walkers(std::begin(CHASERS), std::end(CHASERS));
    walkers.push_back({"flee", N::BEHAVIOUR_FLEE, N::WP_CIVILIAN});
    walkers.push_back({"shield ring", N::BEHAVIOUR_SHIELD, N::WP_SHIELD});
    for (const Chaser& c : walkers) {
        for (int y : {WALL_Y, LADDER_Y}) {
            SCOPED_TRACE(testing::Message() << c.name << (y == WALL_Y ? ", wall" : ", ladder"));
            ClimbWorld w;
            ASSERT_TRUE(w.ok());
            CActorHuman* n = w.Walker(c, y, false);
            ASSERT_NE(n, nullptr);
            ASSERT_TRUE(n->GetState() == H::WALK || n->GetState() == H::RUN) << n->GetState();
            CBaseBehaviour* b = n->m_CurrentBehaviour;
            ASSERT_NE(b, nullptr);
            const int k = b->GetActorIdx(n);
            for (int f = 0; f < 20 && !b->m_IsResolvingCollision[k]; ++f)
                n->Update();
            EXPECT_EQ(b->m_IsResolvingCollision[k], 1);
            EXPECT_EQ(b->m_DestX[k], 1300) << "the way on is kept";
            EXPECT_EQ(n->m_WalkLocked, 1);
            EXPECT_EQ(n->position.z, 0);
            EXPECT_LT(n->position.x, FACE_X);
            EXPECT_TRUE(n->GetState() == H::WALK || n->GetState() == H::RUN) << n->GetState();
        }
    }
}

TEST(NpcClimb, AShieldGuardInAFightOnlyFreesItsWalk)
{
    ClimbWorld w;
    ASSERT_TRUE(w.ok());
    CActorHuman* n = w.Walker({"shield ring", N::BEHAVIOUR_SHIELD, N::WP_SHIELD}, WALL_Y, false);
    ASSERT_NE(n, nullptr);
    CBaseBehaviour* b = n->m_CurrentBehaviour;
    n->SetState(H::COMBAT_BLOCK);
    n->LockWalkCommands();
    b->HandleLevelCollision(0, n->position.x, n->position.y);
    EXPECT_EQ(n->m_WalkLocked, 0);
    EXPECT_EQ(b->m_IsResolvingCollision[0], 0);
    EXPECT_EQ(n->GetState(), H::COMBAT_BLOCK);
}

TEST(NpcClimb, TheRingClimbsJumpsAndFallsByTheGroundUnderTheHero)
{
    ClimbWorld w;
    ASSERT_TRUE(w.ok());
    CActorHuman* n = w.AddNpc(N::WP_GUARD, 0);
    ASSERT_NE(n, nullptr);
    n->SetBehaviour(N::BEHAVIOUR_COMBAT);
    CRingBehaviour* ring = static_cast<CRingBehaviour*>(n->m_CurrentBehaviour);
    ASSERT_NE(ring, nullptr);
    // The hero's ground is the block's top (2.5 m) wherever he stands above it.
    w.Place(FxOfCmUp(1300), FxOfCmUp(WALL_Y), FxOfCmUp(TOP + 60), 0);
    struct Case {
        int npcZ;
        bool climb, fall;
    };
    const Case cases[] = {{TOP - 41, true, false}, {TOP - 40, false, false}, {TOP + 40, false, false},
                          {TOP + 41, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.npcZ);
        n->position.Init(START_X, WALL_Y, c.npcZ);
        EXPECT_EQ(ring->ShouldClimb(0), c.climb);
        EXPECT_EQ(ring->ShouldJump(0), c.climb);
        EXPECT_EQ(ring->ShouldFall(0), c.fall);
    }

    // At a drop the ring jumps toward a hero above and drops toward one below,
    // though not over more than the near-fall limit; at his height it walks on.
    w.hero->m_on_ground = 1;
    w.hero->SetState(ZabrinState::IDLE);
    const struct {
        int npcZ, drop;
        H::_enum state;
    } drops[] = {{TOP - 41, 0x4FFFF, H::JUMP},
                 {TOP, 0x4FFFF, H::WALK},
                 {TOP + 41, 0x4FFFF, H::FALL},
                 {TOP + 41, 0x50000, H::WALK}};
    for (const auto& c : drops) {
        SCOPED_TRACE(testing::Message() << c.npcZ << ", drop " << c.drop);
        n->position.Init(START_X, WALL_Y, c.npcZ);
        n->ActionSetIdle(true);
        n->SetState(H::WALK);
        ring->HandleNearFallEvent(0, c.drop);
        EXPECT_EQ(n->m_state, c.state);
    }
}

// Behaviours without a drop rule of their own (here the fleeing NPC) step off an
// edge up to just under 5 m down and walk round a higher one.
TEST(NpcClimb, WithoutADropRuleOfItsOwnAnNpcFallsUpToFiveMetres)
{
    struct Case {
        const char* name;
        int y, top;
        bool falls;
    };
    const Case cases[] = {{"2.5 m", WALL_Y, TOP, true}, {"6 m", TOWER_Y, TOWER_TOP, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClimbWorld w;
        ASSERT_TRUE(w.ok());
        w.Place(FxOfCmUp(300), FxOfCmUp(300), 0, 0);
        CActorHuman* n = w.AddNpc(N::WP_CIVILIAN, 0);
        ASSERT_NE(n, nullptr);
        n->position.Init(FACE_X + 60, c.y, c.top);
        n->m_IsVisible = 1;
        n->SetBehaviour(N::BEHAVIOUR_FLEE);
        CBaseBehaviour* b = n->m_CurrentBehaviour;
        ASSERT_NE(b, nullptr);
        n->ActionSetIdle(true);
        n->ActionWalkTo(600, c.y, 0);
        ASSERT_EQ(n->GetState(), H::WALK);
        bool fell = false;
        for (int f = 0; f < 120 && !b->m_IsResolvingCollision[0]; ++f) {
            n->Update();
            fell = fell || n->GetState() == H::FALL;
            if (fell && n->GetState() == H::IDLE)
                break;
        }
        EXPECT_EQ(fell, c.falls);
        if (c.falls) {
            EXPECT_EQ(n->position.z, 0);
            EXPECT_LT(n->position.x, FACE_X);
        } else {
            EXPECT_EQ(b->m_IsResolvingCollision[0], 1);
            EXPECT_EQ(n->position.z, c.top);
            EXPECT_GE(n->position.x, FACE_X);
        }
    }
}

}  // namespace npc_climb_test
