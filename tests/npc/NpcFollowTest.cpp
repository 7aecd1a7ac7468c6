// The follow behaviour: the hint queue keeps the four newest hints, a waypoint
// hint every 110 cm of the hero's walk, one jump, fall or climb hint where each
// begins, the distances at which a follower sets off and stops, the order hints
// are taken and reached in, the jumps, drops and wall runs they lead to, and a follower trailing the
// hero through the level's frames.
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

#include "Actors/Behaviours/CFollowBehaviour.h"
#include "Actors/Hero/CActorHero.h"
#include "Actors/Human/CActorHuman.h"
#include "Level/Level.h"
#include "NpcWorld.h"

namespace npc_follow_test {

typedef HumanState H;

namespace {
const int NPC_X = qvtest::BehaviourWorld::NPC_X, NPC_Y = qvtest::BehaviourWorld::NPC_Y;

struct FollowWorld : qvtest::BehaviourWorld {
    CFollowBehaviour* b = nullptr;
    bool Add()
    {
        b = BehaviourWorld::Add<CFollowBehaviour>(CActorHuman::WP_CIVILIAN, CActorHuman::BEHAVIOUR_FOLLOW);
        return b != nullptr;
    }
};
} // namespace

TEST(NpcFollow, QueueKeepsTheFourNewestHints)
{
    FollowWorld w;
    ASSERT_TRUE(w.ok());
    ASSERT_TRUE(w.Add());
    EXPECT_EQ(w.b->m_NumFollowHints, 0);
    EXPECT_EQ(w.b->m_PrevHint.m_x, CFollowBehaviour::FAR_AWAY);
    for (int i = 1; i <= 5; ++i)
        w.b->AddFollowHint(i, 0, 0, 0, FollowHintTypes::HINT_WAYPOINT);
    EXPECT_EQ(w.b->m_NumFollowHints, 4);
    EXPECT_EQ(w.b->m_FollowHints[0].m_x, 5);
    EXPECT_EQ(w.b->m_FollowHints[3].m_x, 2);
    // The dropped oldest lands in the spare fifth slot, uncounted.
    EXPECT_EQ(w.b->m_FollowHints[4].m_x, 1);
}

TEST(NpcFollow, WaypointHintsEvery110CmAndOneJumpHintPerJump)
{
    FollowWorld w;
    ASSERT_TRUE(w.ok());
    ASSERT_TRUE(w.Add());
    w.hero->m_state = ZabrinState::IDLE;
    // Squared distance from the NPC 12000: no hint; 12100: one.
    struct Case {
        int dx, dy, hints;
    };
    const Case cases[] = {{100, 20, 0}, {110, 0, 1}, {150, 0, 1}, {220, 0, 2}};
    for (const Case& c : cases) {
        w.PutHero(c.dx, c.dy);
        w.b->LookForHints();
        EXPECT_EQ(w.b->m_NumFollowHints, c.hints) << c.dx;
    }
    // A jump: one jump hint at the take-off, none while in the air.
    w.hero->m_state = ZabrinState::JUMP;
    w.PutHero(230, 0);
    w.b->LookForHints();
    ASSERT_EQ(w.b->m_NumFollowHints, 3);
    EXPECT_EQ(w.b->m_FollowHints[0].m_hint, FollowHintTypes::HINT_JUMP);
    w.PutHero(600, 0);
    w.b->LookForHints();
    EXPECT_EQ(w.b->m_NumFollowHints, 3);
    // Landed in another state: the trail goes on.
    w.hero->m_state = ZabrinState::IDLE;
    w.b->LookForHints();
    EXPECT_EQ(w.b->m_NumFollowHints, 4);
    EXPECT_EQ(w.b->m_FollowHints[0].m_hint, FollowHintTypes::HINT_WAYPOINT);
}

// Each state the hero leaves the ground in marks its start with its own kind of
// hint, at his position and facing, even straight after another one.
TEST(NpcFollow, EachTakeOffStateLeavesItsOwnHint)
{
    FollowWorld w;
    ASSERT_TRUE(w.ok());
    ASSERT_TRUE(w.Add());
    struct Case {
        ZabrinState::_enum state;
        FollowHintTypes::_enum hint;
    };
    const Case cases[] = {
        {ZabrinState::JUMP, FollowHintTypes::HINT_JUMP},
        {ZabrinState::FALL, FollowHintTypes::HINT_FALL},
        {ZabrinState::WALL_RUN, FollowHintTypes::HINT_CLIMB},
        {ZabrinState::JUMP, FollowHintTypes::HINT_JUMP},
    };
    int step = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        w.hero->m_state = c.state;
        w.hero->m_dir = 300 + step;
        w.PutHero(20 + step, 30, 50);
        const int before = w.b->m_NumFollowHints;
        w.b->LookForHints();
        ASSERT_EQ(w.b->m_NumFollowHints, before + 1);
        const FollowHint& h = w.b->m_FollowHints[0];
        EXPECT_EQ(h.m_hint, c.hint);
        EXPECT_EQ(h.m_x, NPC_X + 20 + step);
        EXPECT_EQ(h.m_y, NPC_Y + 30);
        EXPECT_EQ(h.m_z, 50);
        EXPECT_EQ(h.m_dir, 300 + step);
        ++step;
    }
}

TEST(NpcFollow, SetsOffBeyond200CmAndStopsWithin158)
{
    FollowWorld w;
    ASSERT_TRUE(w.ok());
    ASSERT_TRUE(w.Add());
    w.hero->m_state = ZabrinState::IDLE;
    // Idle at exactly 200 cm: it only looks.
    w.n->ActionSetIdle(true);
    w.PutHero(200, 0);
    w.b->Update();
    EXPECT_TRUE(w.n->IsIdleOnGround());
    w.b->Init();
    w.b->AddActor(w.n);
    w.PutHero(201, 0);
    w.b->Update();
    EXPECT_FALSE(w.n->IsIdleOnGround());
    // On the move: 24749 (squared, below 24999) stops it, 25000 keeps it running.
    struct Case {
        int dx, dy;
        bool idle;
    };
    const Case cases[] = {{157, 10, true}, {150, 50, false}};
    for (const Case& c : cases) {
        w.b->Init();
        w.b->AddActor(w.n);
        w.n->position.Init(NPC_X, NPC_Y, 0);
        w.n->SetState(H::RUN);
        w.PutHero(c.dx, c.dy);
        w.b->Update();
        EXPECT_EQ(w.n->IsIdleOnGround(), c.idle) << c.dx * c.dx + c.dy * c.dy;
    }
}

namespace {
// Hints along +x from the NPC, the first given the oldest.
void QueueAlongX(CFollowBehaviour* b, std::initializer_list<std::pair<int, FollowHintTypes::_enum>> hints)
{
    for (const auto& h : hints)
        b->AddFollowHint(NPC_X + h.first, NPC_Y, 0, 0, h.second);
}
} // namespace

TEST(NpcFollow, HintsAreTakenOldestFirstAndAJumpHintReachedArmsTheNextJump)
{
    FollowWorld w;
    ASSERT_TRUE(w.ok());
    ASSERT_TRUE(w.Add());
    w.PutHero(600, 0);
    QueueAlongX(w.b, {{100, FollowHintTypes::HINT_WAYPOINT},
                      {200, FollowHintTypes::HINT_JUMP},
                      {300, FollowHintTypes::HINT_WAYPOINT}});
    // The NPC walks on along x; each row is one search.
    struct Step {
        int npcAt;
        bool got;
        int current, queued, prevJumpAt;
    };
    const int none = CFollowBehaviour::FAR_AWAY;
    // Reached within 89 cm (7921 below 8000 squared), not at 90 (8100).
    const Step steps[] = {
        {0, true, 100, 2, none},    // the oldest first
        {10, true, 100, 2, none},   // 90 cm short
        {11, true, 200, 1, none},   // reached: the next one
        {110, true, 200, 1, none},
        {111, true, 300, 0, 200},   // the jump hint reached arms the next jump
        {210, true, 300, 0, 200},
        {211, false, 300, 0, 200},  // the last one reached: the hero is the target
    };
    for (const Step& s : steps) {
        w.n->position.Init(NPC_X + s.npcAt, NPC_Y, 0);
        w.b->TakeNextHint();
        EXPECT_EQ(w.b->m_GotCurrentHint, s.got) << s.npcAt;
        EXPECT_EQ(w.b->m_CurrentHint.m_x, NPC_X + s.current) << s.npcAt;
        EXPECT_EQ(w.b->m_NumFollowHints, s.queued) << s.npcAt;
        EXPECT_EQ(w.b->m_PrevHint.m_x, s.prevJumpAt == none ? none : NPC_X + s.prevJumpAt) << s.npcAt;
        int x, y, z;
        w.b->GetTargetXYZ(x, y, z);
        EXPECT_EQ(x, s.got ? NPC_X + s.current : NPC_X + 600) << s.npcAt;
    }
}

TEST(NpcFollow, HintsBehindTheHeroAreSkipped)
{
    FollowWorld w;
    ASSERT_TRUE(w.ok());
    ASSERT_TRUE(w.Add());
    // The hero came back toward the NPC: the hints farther than him are passed over.
    w.PutHero(120, 0);
    w.b->m_CurrentHint.m_x = NPC_X + 500;
    w.b->m_CurrentHint.m_y = NPC_Y;
    w.b->m_GotCurrentHint = true;
    QueueAlongX(w.b, {{700, FollowHintTypes::HINT_WAYPOINT},
                      {400, FollowHintTypes::HINT_WAYPOINT},
                      {95, FollowHintTypes::HINT_WAYPOINT},
                      {110, FollowHintTypes::HINT_WAYPOINT}});
    w.b->TakeNextHint();
    EXPECT_TRUE(w.b->m_GotCurrentHint);
    EXPECT_EQ(w.b->m_CurrentHint.m_x, NPC_X + 95);
    EXPECT_EQ(w.b->m_NumFollowHints, 1);
}

TEST(NpcFollow, NearAFallJumpsAtAnArmedHintElseDropsOnlyAfterAHeroOnTheGround)
{
    FollowWorld w;
    ASSERT_TRUE(w.ok());
    ASSERT_TRUE(w.Add());
    enum { NPC_Z = 100 };
    struct Case {
        int jumpHintAt;                // cm from the NPC along x; 0: no jump hint reached
        FollowHintTypes::_enum kind;
        int heroBelow;                 // cm below the NPC
        bool heroOnGround;
        int deltaZ;
        H::_enum state;
    };
    const int DZ = CBaseBehaviour::NEAR_FALL_LIMIT;
    const Case cases[] = {
        {157, FollowHintTypes::HINT_JUMP, 0, true, DZ, H::JUMP},
        {157, FollowHintTypes::HINT_JUMP, 0, false, DZ + 1, H::JUMP},
        {159, FollowHintTypes::HINT_JUMP, 0, true, DZ, H::IDLE},
        {10, FollowHintTypes::HINT_FALL, 0, true, DZ, H::IDLE},
        {0, FollowHintTypes::HINT_JUMP, 41, true, DZ, H::FALL},
        {0, FollowHintTypes::HINT_JUMP, 40, true, DZ, H::IDLE},
        {0, FollowHintTypes::HINT_JUMP, 41, false, DZ, H::IDLE},
        {0, FollowHintTypes::HINT_JUMP, 41, true, DZ + 1, H::IDLE},
    };
    for (const Case& c : cases) {
        w.b->Init();
        w.b->AddActor(w.n);
        w.n->position.Init(NPC_X, NPC_Y, NPC_Z);
        w.n->ActionSetIdle(true);
        if (c.jumpHintAt) {
            w.b->m_PrevHint.m_x = NPC_X + c.jumpHintAt;
            w.b->m_PrevHint.m_y = NPC_Y;
            w.b->m_PrevHint.m_hint = c.kind;
        }
        w.PutHero(400, 0, NPC_Z - c.heroBelow);
        w.hero->m_state = ZabrinState::IDLE;
        w.hero->m_on_ground = c.heroOnGround;
        w.b->HandleNearFallEvent(0, c.deltaZ);
        EXPECT_EQ(w.n->m_state, c.state) << c.jumpHintAt << " cm, " << c.heroBelow << " below, deltaZ " << c.deltaZ;
    }
}

TEST(NpcFollow, RunsUpAWallOnlyToATargetAbove)
{
    FollowWorld w;
    ASSERT_TRUE(w.ok());
    ASSERT_TRUE(w.Add());
    // Otherwise the ordinary way round the obstacle.
    struct Case {
        int heroAbove;
        bool wallRun;
    };
    const Case cases[] = {{41, true}, {40, false}};
    for (const Case& c : cases) {
        w.n->position.Init(NPC_X, NPC_Y, 0);
        w.n->ActionSetIdle(true);
        w.PutHero(300, 0, c.heroAbove);
        w.b->HandleWallCollision(0, nullptr, 0);
        EXPECT_EQ(w.n->m_state == H::WALL_RUN, c.wallRun) << c.heroAbove;
    }
    // Hanging on a ledge it always climbs up.
    w.n->ActionSetIdle(true);
    w.b->HandleWallHang(0);
    EXPECT_EQ(w.n->m_state, H::HANG_PULL_UP);
}


namespace {
int Cm(int fx)
{
    return (int)(((long long)fx * 100) >> 16);
}
} // namespace

// Through the level's frames: the hero runs 10 m along the floor and stops; the
// follower sets off once he is more than 200 cm away, walks the hints of his
// trail (taken 110 cm apart, one after another) and stops within 158 cm of him.
TEST(NpcFollow, AFollowerTrailsTheRunningHeroAndStopsNearHim)
{
    qvtest::NpcWorld w;
    ASSERT_TRUE(w.ok());
    enum { Y = 1000, HERO_X = 400, NPC_AT = 250 };
    w.Place(HERO_X * 65536 / 100, Y * 65536 / 100, 0, 1024);
    CActorHuman* n = w.AddNpc(CActorHuman::WP_CIVILIAN, 0);
    ASSERT_NE(n, nullptr);
    n->position.Init(NPC_AT, Y, 0);
    n->ActionSetIdle(true);
    n->SetBehaviour(CActorHuman::BEHAVIOUR_FOLLOW);
    ASSERT_NE(n->m_CurrentBehaviour, nullptr);
    auto* b = static_cast<CFollowBehaviour*>(n->m_CurrentBehaviour);
    Level* level = w.level();
    // The frame's drawing marks an NPC near the hero visible; nothing is drawn here.
    auto frame = [level, n](CActorHero&) {
        n->m_IsVisible = 1;
        level->update();
    };
    auto gap = [&]() { return Cm(w.hero->m_vPos.x) - n->position.x; };

    w.Frames(5, frame);
    EXPECT_TRUE(n->IsIdleOnGround()) << "150 cm from the hero it stays";
    qvtest::HeroInput run;
    run.stick = {2, 1024};
    w.SetInput(run);
    int lastGap = gap(), setOffGap = -1, gapBefore = -1;
    std::vector<int> hintsHeadedFor;
    for (int f = 0; f < 40; ++f) {
        w.Frame(frame);
        if (setOffGap < 0 && !n->IsIdleOnGround()) {
            setOffGap = gap();
            gapBefore = lastGap;
        }
        lastGap = gap();
        if (b->m_GotCurrentHint && (hintsHeadedFor.empty() || hintsHeadedFor.back() != b->m_CurrentHint.m_x))
            hintsHeadedFor.push_back(b->m_CurrentHint.m_x);
    }
    ASSERT_EQ(Cm(w.hero->m_vPos.y), Y) << "the hero ran along x";
    EXPECT_GT(Cm(w.hero->m_vPos.x), HERO_X + 900);
    EXPECT_GT(setOffGap, 200);
    EXPECT_LE(gapBefore, 200);
    // Each hint lies more than sqrt(12000) cm on from the one before it: the
    // trail is measured from the newest hint, not from the follower.
    ASSERT_GE(hintsHeadedFor.size(), 6u);
    for (size_t i = 1; i < hintsHeadedFor.size(); ++i)
        EXPECT_GT(hintsHeadedFor[i] - hintsHeadedFor[i - 1], 109) << i;

    w.SetInput(qvtest::HeroInput());
    w.Frames(60, frame);
    const int stoppedAt = n->position.x;
    EXPECT_TRUE(n->IsIdleOnGround());
    EXPECT_GT(gap(), 0);
    EXPECT_LE((long long)gap() * gap(), CFollowBehaviour::STOP_D2);
    w.Frames(60, frame);
    EXPECT_EQ(n->position.x, stoppedAt) << "it stays while the hero stands";
}

}  // namespace npc_follow_test
