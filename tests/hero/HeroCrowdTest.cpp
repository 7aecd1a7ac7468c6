// The hero meeting NPCs: pushes, throws and bounces, the guard's curiosity at
// being barged into, the sniper who is never knocked down, calm NPCs turning to
// look at a hero running past, and a carried crate that meets an NPC first. NPCs
// are plain actors of the human list; what only the human NPC class can answer
// comes from a recording stand-in.
#include <gtest/gtest.h>

#include "Actors/Animation/ZabrinAnim.h"
#include "Actors/Hero/CActorHero.h"
#include "Actors/Hero/HeroCrowd.h"
#include "Game.h"
#include "HeroWorld.h"
#include "Level/CAlarmManager.h"
#include "Level/Level.h"

using namespace qvtest;
using datakit::Metres;
typedef ZabrinState Z;

namespace {

struct Push {
    int dir, pushDir, strength;
    bool jumping;
};

class FakeNpc : public CActor {
public:
    int CanBePushed() override { return pushable; }
    int ActionPushActor(int dir, int pushDir, int strength, bool jumping) override
    {
        pushes.push_back({dir, pushDir, strength, jumping});
        if (movesWhenPushed)
            position.x += 200;
        return pushSucceeds;
    }

    bool pushable = true, pushSucceeds = true, movesWhenPushed = true;
    std::vector<Push> pushes;
};

class FakeCrowd : public IHeroCrowd {
public:
    bool IsInCombat(CActor* npc) override { return npc == fighting; }
    bool IsDying(CActor*) override { return false; }
    bool IsPushedFall(CActor*) override { return false; }
    void ActionCurious(CActor* npc) override { curious.push_back(npc); }
    void ActionPushFall(CActor* npc, int) override { pushFalls.push_back(npc); }
    // A thrown NPC lands out of the hero's way.
    void ActionThrowDown(CActor* npc, int) override
    {
        throwDowns.push_back(npc);
        npc->position.x += 200;
    }
    CActor* GetSniper() override { return sniper; }

    CActor* fighting = nullptr;
    CActor* sniper = nullptr;
    std::vector<CActor*> curious, pushFalls, throwDowns;
};

class HeroCrowd : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(w.ok());
        hero = w.hero;
        g_pHeroCrowd = &crowd;
        Level* lvl = w.level();
        lvl->actors[ACTOR_TYPE_HUMAN] = new CActor*[1]{npc = new FakeNpc()};
        lvl->nb_of_actors[ACTOR_TYPE_HUMAN] = 1;
        npc->SetActorType(ACTOR_TYPE_HUMAN);
        npc->position = Vector3d(530, 500, 0);
        npc->dir = 1024; // facing away from a hero coming from -X
        npc->m_actorType = 4;
        w.Place(Metres(5), Metres(5), 0, 1024);
        hero->m_state = Z::RUN;
        hero->CActor::SetAnim(5, CActor::ANIM_MODE);
        w.game()->g_RandomSeed = 5000;
    }
    void TearDown() override { g_pHeroCrowd = nullptr; }

    // The hero proposes to move to x (cm) along +X; returns the horizontal speed left.
    int Propose(int xCm, int speed = 4000)
    {
        pos = G3DXVECTOR3(xCm * 65536 / 100, hero->m_vPos.y, hero->m_vPos.z);
        spd = G3DXVECTOR3(speed, 0, 0);
        hero->m_vSpd = spd;
        int horiz = speed;
        hero->HandleAIBehaviour(pos, spd, horiz);
        return horiz;
    }

    // A seed with which the next getRand(0, 100) draws below or at/above `bound`.
    u32 SeedDrawing(bool below, int bound)
    {
        for (u32 seed = 1;; ++seed) {
            const u32 next = seed * 1664525u + 1013904223u;
            const int r = (int)((next >> 16) % 101u);
            if ((r < bound) == below)
                return seed;
        }
    }

    HeroWorld w;
    CActorHero* hero = nullptr;
    FakeNpc* npc = nullptr;
    FakeCrowd crowd;
    G3DXVECTOR3 pos, spd;
};

TEST_F(HeroCrowd, NoCrowdNoContact)
{
    g_pHeroCrowd = nullptr;
    EXPECT_EQ(Propose(520), 4000);
    EXPECT_TRUE(npc->pushes.empty());
    EXPECT_EQ(pos.x, 520 * 65536 / 100);
}

TEST_F(HeroCrowd, TouchingAndPushing)
{
    Vector3d near(520, 500, 0), far(480, 500, 0);
    EXPECT_EQ(hero->IsCollidingWithActors(near), npc);
    EXPECT_EQ(hero->IsCollidingWithActors(far), nullptr) << "50 cm away";
    w.level()->m_disableActorsCollisions = 1;
    EXPECT_EQ(hero->IsCollidingWithActors(near), nullptr);
    w.level()->m_disableActorsCollisions = 0;

    // The hero running into the NPC from behind: unless the draw throws it down,
    // it is pushed aside to the hero's right or left.
    w.game()->g_RandomSeed = SeedDrawing(false, 20);
    const int left = Propose(520);
    ASSERT_EQ(npc->pushes.size(), 1u);
    EXPECT_EQ(npc->pushes[0].dir, 1024);
    EXPECT_EQ(npc->pushes[0].strength, 10);
    EXPECT_FALSE(npc->pushes[0].jumping);
    EXPECT_EQ(npc->pushes[0].pushDir, 0) << "the NPC straight ahead: H is not below A";
    EXPECT_EQ(left, 4000) << "a push keeps the speed";
    EXPECT_EQ(hero->m_SurpriseTimer, 20);
    EXPECT_EQ(hero->CActor::GetCurrentAnim(), ZabrinAnim::PUSH_NPC_RIGHT);

    npc->position.x = 530;
    w.game()->g_RandomSeed = SeedDrawing(true, 20);
    Propose(520);
    EXPECT_EQ(crowd.throwDowns.size(), 1u) << "from behind, one time in five";
    EXPECT_EQ(hero->CActor::GetCurrentAnim(), ZabrinAnim::AL_PUSHHARD_RUN);
}

TEST_F(HeroCrowd, MovingAwayDoesNotPush)
{
    npc->position.x = 490;
    Propose(505);
    EXPECT_TRUE(npc->pushes.empty());
    EXPECT_TRUE(crowd.throwDowns.empty());
    EXPECT_EQ(hero->m_state, Z::RUN);
}

TEST_F(HeroCrowd, AnNpcThatStaysInTheWayIsMetABoundedNumberOfTimes)
{
    npc->movesWhenPushed = false;
    npc->dir = 3072; // facing the hero: never thrown down
    Propose(520);
    EXPECT_EQ(npc->pushes.size(), 8u);
}

TEST_F(HeroCrowd, FailedPushKnocksTheNpcOver)
{
    npc->dir = 3072;
    npc->pushSucceeds = false;
    Propose(520);
    ASSERT_EQ(crowd.pushFalls.size(), 1u);
    EXPECT_EQ(hero->CActor::GetCurrentAnim(), ZabrinAnim::AL_PUSHHARD_RUN);
}

TEST_F(HeroCrowd, ImmovableNpcsStopTheHero)
{
    struct Case {
        int kind;
        u32 flags;
        bool stumbles;
    };
    const Case cases[] = {{2, 0, true}, {64, 0, false}, {4, 0x800000u, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " flags " << c.flags);
        w.Place(Metres(5), Metres(5), 0, 1024);
        hero->m_state = Z::RUN;
        hero->CActor::SetAnim(5, CActor::ANIM_MODE);
        hero->m_PushFailedDir = -7;
        npc->pushable = false;
        npc->m_actorType = c.kind;
        npc->setActorFlags(CActor::FLAGS_INITIAL | c.flags);
        w.level()->m_pAlarmManager->Update();
        const int horiz = Propose(520);
        EXPECT_EQ(horiz, 0);
        EXPECT_EQ(pos, hero->m_vPos);
        EXPECT_EQ(spd.x, 0);
        EXPECT_EQ(hero->m_vSpd.x, 0);
        EXPECT_EQ(hero->m_state, c.stumbles ? Z::NPC_PUSH_FAIL : Z::RUN);
        EXPECT_EQ(hero->CActor::GetCurrentAnim(), c.stumbles ? ZabrinAnim::AL_PUSH_STOPPED : 5);
        EXPECT_EQ(hero->m_PushFailedDir, 1024);
        // A guard barged into notices: one incident per frame of contact.
        EXPECT_EQ(w.level()->m_pAlarmManager->GetNumIncidents(), c.kind == 2 ? 1 : 0);
    }
}

TEST_F(HeroCrowd, JumpsKnockNpcsDownButNeverTheSniper)
{
    hero->m_state = Z::JUMP;
    Propose(520);
    EXPECT_EQ(crowd.pushFalls.size(), 1u);
    EXPECT_TRUE(npc->pushes.empty());

    crowd.pushFalls.clear();
    crowd.sniper = npc;
    npc->dir = 3072;
    w.Place(Metres(5), Metres(5), 0, 1024);
    hero->m_state = Z::JUMP;
    Propose(520);
    EXPECT_TRUE(crowd.pushFalls.empty());
    ASSERT_FALSE(npc->pushes.empty()) << "pushed aside instead";
    EXPECT_TRUE(npc->pushes[0].jumping);
}

TEST_F(HeroCrowd, FightingNpcsThrowAJumpingHeroToTheGround)
{
    crowd.fighting = npc;
    w.Place(Metres(5), Metres(5), Metres(0.5), 1024);
    hero->m_state = Z::FALL;
    hero->CActor::SetAnim(19, CActor::ANIM_MODE);
    const int horiz = Propose(520);
    EXPECT_EQ(horiz, 0);
    EXPECT_EQ(hero->m_state, Z::COMBAT_HIT_TO_GROUND);
    EXPECT_EQ(hero->CActor::GetCurrentAnim(), ZabrinAnim::SW_DM1_TO_ON_GR);
    EXPECT_EQ(hero->m_vPos.z, 0) << "put on the ground";
    EXPECT_EQ(pos.z, 0);
    EXPECT_EQ(pos.x, hero->m_vPos.x);

    w.Place(Metres(5), Metres(5), 0, 1024);
    hero->m_state = Z::WALK;
    Propose(520);
    EXPECT_EQ(hero->m_state, Z::NPC_PUSH_FAIL);
    EXPECT_EQ(hero->CActor::GetCurrentAnim(), ZabrinAnim::AL_PUSH_STOPPED);
}

TEST_F(HeroCrowd, CombatHoldsTheHero)
{
    hero->m_state = Z::COMBAT_RUN;
    const int horiz = Propose(520);
    EXPECT_EQ(horiz, 0);
    EXPECT_EQ(pos, hero->m_vPos);
    EXPECT_TRUE(npc->pushes.empty());

    // The opponent is not met at all during the fourth counter, the stab on
    // the ground, a grab and the counter to a grab.
    hero->m_opponent = npc;
    for (int type : {11, 15, 17, 18}) {
        hero->m_subState = type;
        EXPECT_EQ(Propose(520), 4000) << type;
    }
    hero->m_subState = 1;
    EXPECT_EQ(Propose(520), 0) << "an opponent met in a plain attack holds the hero";
    hero->m_opponent = nullptr;
}

// A push at more than 32 x the speed factor, or of an NPC already falling, is
// the soft push run rather than a sidestep.
TEST_F(HeroCrowd, AFastOrFallingPushIsTheSoftPush)
{
    class FallingCrowd : public FakeCrowd {
    public:
        bool IsPushedFall(CActor*) override { return true; }
    } falling;
    const struct {
        const char* name;
        int speed;
        bool fallingNpc;
        int anim;
    } cases[] = {
        {"at 32 x the factor", 32, false, ZabrinAnim::PUSH_NPC_RIGHT},
        {"faster", 33, false, ZabrinAnim::AL_PUSHSOFT_RUN},
        {"an NPC already falling", 1, true, ZabrinAnim::AL_PUSHSOFT_RUN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_pHeroCrowd = c.fallingNpc ? &falling : &crowd;
        w.Place(Metres(5), Metres(5), 0, 1024);
        hero->m_state = Z::RUN;
        hero->CActor::SetAnim(5, CActor::ANIM_MODE);
        npc->position.x = 530;
        npc->dir = 3072; // facing the hero: never thrown down
        Propose(520, hero->m_speedFactor * c.speed);
        EXPECT_EQ(hero->CActor::GetCurrentAnim(), c.anim);
    }
}

// A crate in the hero's hands meets an NPC the hero itself does not touch yet.
TEST_F(HeroCrowd, ACarriedCrateMeetsTheNpcFirst)
{
    CActor crate;
    npc->position.x = 600;
    hero->m_attachedObjectPhX = hero->m_attachedObjectPhZ = 0;
    hero->m_attachedObjectPhY = -60;
    hero->m_attachedObjectOffsetX = hero->m_attachedObjectOffsetZ = 0;
    hero->m_attachedObjectOffsetY = -30; // 90 cm ahead of the hero
    Vector3d here(500, 500, 0);
    EXPECT_EQ(hero->IsCollidingWithActors(here), nullptr) << "nothing held";
    for (int kind : {0x01, 0x80, 0x10}) {
        SCOPED_TRACE(kind);
        crate.m_actorType = kind;
        hero->m_attachedObject = &crate;
        EXPECT_EQ(hero->IsCollidingWithActors(here), kind == 0x10 ? nullptr : npc) << "a torch is no crate";
    }
    // Carrying a box into it: held where it is, a stumble.
    crate.m_actorType = 0x01;
    hero->m_state = Z::CARRY_CRATE_WALK;
    const int horiz = Propose(510);
    EXPECT_EQ(horiz, 0);
    EXPECT_EQ(pos.x, hero->m_vPos.x);
    EXPECT_EQ(hero->m_state, Z::NPC_PUSH_FAIL);
    EXPECT_TRUE(npc->pushes.empty());
    EXPECT_TRUE(crowd.pushFalls.empty());
    hero->m_attachedObject = nullptr;
}

TEST_F(HeroCrowd, CalmNpcsTurnToLookAtARunningHero)
{
    npc->position = Vector3d(600, 500, 0); // 100 cm: 10000 cm squared
    npc->dir = 3072;                       // facing the hero
    hero->m_nrFramesRunning = 20;
    // First frame: the NPC becomes the nearest one.
    Propose(502);
    EXPECT_EQ(hero->m_LastClosestActor, npc);
    EXPECT_EQ(hero->m_LastClosestActorTimer, 0);
    EXPECT_EQ(hero->m_LastClosestActorDist, 10000);
    EXPECT_TRUE(crowd.curious.empty());

    // Next frame: a draw above the running chance leaves it calm; the timer counts.
    w.game()->g_RandomSeed = SeedDrawing(false, 30);
    Propose(502);
    EXPECT_TRUE(crowd.curious.empty());
    EXPECT_EQ(hero->m_LastClosestActorTimer, 1);

    w.game()->g_RandomSeed = SeedDrawing(true, 30);
    Propose(502);
    ASSERT_EQ(crowd.curious.size(), 1u);
    EXPECT_EQ(hero->m_SurpriseTimer, 80);

    // While the surprise timer runs nothing is looked at, not even the bookkeeping.
    Propose(502);
    EXPECT_EQ(hero->m_LastClosestActorTimer, 2);
    // Heavy kinds never turn.
    hero->m_SurpriseTimer = 0;
    hero->m_LastClosestActorTimer = 0;
    npc->m_actorType = 16;
    w.game()->g_RandomSeed = SeedDrawing(true, 10);
    Propose(502);
    EXPECT_EQ(crowd.curious.size(), 1u);
}

} // namespace
