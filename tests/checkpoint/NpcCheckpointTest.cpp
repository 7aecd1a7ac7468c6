// NPCs in the checkpoint: a mission whose NPCs stand in every state the record
// writes differently (inactive, running a script, knocked down, throwing with and
// without a target, on a ladder, with queued animations, in a group, with no
// behaviour, bound to an area, on a spawn pool) is saved, restored into a fresh
// run of the same mission and saves again byte for byte; a record that names
// what the mission lacks refuses the whole checkpoint, and so does one cut short
// inside its NPC records; the hero's aim at an NPC comes back naming the same NPC.
#include <gtest/gtest.h>

#include "Actors/Behaviours/CDefaultBehaviour.h"
#include "Actors/Behaviours/CGroupBehavior.h"
#include "Actors/Hero/CActorHero.h"
#include "Actors/Human/CActorHuman.h"
#include "CheckpointWorld.h"
#include "Game.h"
#include "KeyPadWrapper/DeviceKey.h"
#include "Level/Level.h"
#include "MissionScriptBuilder.h"
#include "RigidWorld/RigidWorld.h"

using namespace qvtest;
using namespace datakit;
typedef HumanState H;
typedef CDefaultBehaviour D;

namespace {

enum { WP_AREA = 0, WP_POOL = 2, WP_AFTER_POOL = 3 };
enum { S_STEPPED = 1 };
// The NPCs of list 1, in order.
enum {
    N_INACTIVE, N_SCRIPTED, N_PUSHED_FALL, N_THROW_NO_TARGET, N_SHOOT_AT_HERO, N_LADDER, N_STACKED, N_GROUP,
    N_NO_BEHAVIOUR, N_AREA, N_POOL, N_COUNT
};

MissionResource NpcMission()
{
    MissionResource r = CheckpointWorld::DefaultMission();
    ResWaypoint pool, after;
    pool.id = 2;
    pool.type = 7;
    pool.x = 600;
    pool.y = 100;
    pool.links = {WP_AFTER_POOL};
    after.id = 3;
    after.type = 0;
    after.x = 700;
    after.y = 100;
    after.children = {{0, 0, 0, 0}};
    r.waypoints.push_back(pool);
    r.waypoints.push_back(after);
    r.scripts.resize(2);
    r.scripts[S_STEPPED] = MissionScript().NpcWait(40, 1).NpcIgnoreAlarm(1).Build(SCRIPT_CATEG_NPC_STEPPED);
    return r;
}

// The NPCs as the mission start would make them: set up and on the default
// behaviour; the group member already taken by its group.
bool MakeNpcs(CheckpointWorld& w)
{
    for (int k = 0; k < N_COUNT; ++k) {
        const int type = k == N_SHOOT_AT_HERO ? CActorHuman::WP_ARCHER
                         : k == N_THROW_NO_TARGET ? CActorHuman::WP_CIVILIAN
                                                  : CActorHuman::WP_GUARD;
        CActorHuman* n = w.AddNpc(type, 1);
        if (!n)
            return false;
        n->SetState(H::IDLE);
        n->wID = n->wtID = n->m_initialWaypointID = 1;
        n->cID = -1;
        if (k == N_GROUP) {
            CGroupBehavior* group = CGroupBehavior::AllocBehaviour();
            if (!group)
                return false;
            n->SetBehaviour(group);
        } else {
            n->SetBehaviour(CActorHuman::BEHAVIOUR_DEFAULT);
        }
    }
    return true;
}

CActorHuman* Npc(CheckpointWorld& w, int k)
{
    return static_cast<CActorHuman*>(w.level->actors[ACTOR_TYPE_HUMAN][k]);
}

RigidAABOX* WorldBox(CheckpointWorld& w)
{
    const G3DXVECTOR3 p(BOX_X * 65536 / 100, BOX_Y * 65536 / 100, BOX_Z * 65536 / 100);
    return w.level->pRigidWorld->GetAABox(p);
}

void PlayAWhile(CheckpointWorld& w)
{
    Npc(w, N_INACTIVE)->clearActorFlag(ACTOR_FLAG_ACTIVE);
    Npc(w, N_SCRIPTED)->ExecuteScript(S_STEPPED);
    CActorHuman* fall = Npc(w, N_PUSHED_FALL);
    fall->SetState(H::PUSHED_FALL);
    fall->FallSpeed = 12;
    fall->IsGHookFall = 1;
    fall->position.Init(420, 330, 5);
    CActorHuman* thrower = Npc(w, N_THROW_NO_TARGET);
    thrower->SetState(H::THROW_STONE_AT);
    thrower->m_target_pos.Init(10, 20, 30);
    thrower->m_throw_executed = 1;
    CActorHuman* archer = Npc(w, N_SHOOT_AT_HERO);
    archer->SetState(H::CROSSBOW_IDLE_SHOOT);
    archer->m_target_actor = w.hero;
    archer->m_target_pos = w.hero->position;
    CActorHuman* climber = Npc(w, N_LADDER);
    climber->SetState(H::LADDER_CLIMB);
    climber->m_ladder_box = WorldBox(w);
    CActorHuman* stacked = Npc(w, N_STACKED);
    stacked->ActionPlayAnimWithStack(3);
    stacked->ActionPlayAnimWithStack(5);
    Npc(w, N_NO_BEHAVIOUR)->SetBehaviour((CBaseBehaviour*)nullptr);
    CActorHuman* bound = Npc(w, N_AREA);
    bound->m_AreaBound = &w.level->m_gameResource.m_waypoints[WP_AREA];
    bound->m_stance = E_Stance::STANCE_AGGRESSIVE;
    bound->SetHealthPoints(33);
    CActorHuman* pooled = Npc(w, N_POOL);
    pooled->wID = pooled->wtID = WP_POOL;
}

} // namespace

TEST(NpcCheckpoint, NpcsInEveryRecordedStateComeBackAndSaveAgainByteForByte)
{
    std::vector<uint8_t> first;
    {
        CheckpointWorld w(NpcMission(), 2, N_COUNT);
        ASSERT_TRUE(w.ok());
        ASSERT_TRUE(MakeNpcs(w));
        PlayAWhile(w);
        ASSERT_EQ(w.level->SaveGame(0, 0), 1);
        ASSERT_FALSE(w.level->m_bCheckpointOverflowed);
        first = w.StoredPack0();
    }
    CheckpointWorld w(NpcMission(), 2, N_COUNT);
    ASSERT_TRUE(w.ok());
    ASSERT_TRUE(MakeNpcs(w));
    w.PutStoredPack0(first);
    ASSERT_EQ(w.level->LoadGame(), 1);

    EXPECT_FALSE(Npc(w, N_INACTIVE)->IsActive());
    CActorHuman* scripted = Npc(w, N_SCRIPTED);
    EXPECT_EQ(scripted->GetState(), H::WAIT);
    EXPECT_EQ(scripted->m_script, &w.level->m_gameResource.m_pScripts[S_STEPPED]);
    EXPECT_EQ(scripted->crtAction, 0);
    ASSERT_NE(scripted->m_CurrentBehaviour, nullptr);
    EXPECT_EQ(static_cast<D*>(scripted->m_CurrentBehaviour)->m_state, D::PLAY_SCRIPT);
    EXPECT_EQ(Npc(w, N_PUSHED_FALL)->FallSpeed, 12);
    EXPECT_EQ(Npc(w, N_PUSHED_FALL)->position.x, 420);
    EXPECT_EQ(Npc(w, N_THROW_NO_TARGET)->m_target_actor, nullptr);
    EXPECT_EQ(Npc(w, N_THROW_NO_TARGET)->m_target_pos.z, 30);
    EXPECT_EQ(Npc(w, N_SHOOT_AT_HERO)->m_target_actor, w.hero);
    EXPECT_EQ(Npc(w, N_SHOOT_AT_HERO)->m_actorType, NPC_KIND_ARCHER);
    ASSERT_NE(WorldBox(w), nullptr);
    EXPECT_EQ(Npc(w, N_LADDER)->m_ladder_box, WorldBox(w));
    EXPECT_EQ(Npc(w, N_STACKED)->m_AnimStackSize, 2);
    EXPECT_EQ(Npc(w, N_STACKED)->m_AnimStack[1], 5);
    ASSERT_NE(Npc(w, N_GROUP)->m_CurrentBehaviour, nullptr);
    EXPECT_EQ(Npc(w, N_GROUP)->m_CurrentBehaviour->GetBehaviourType(), CActorHuman::BEHAVIOUR_GROUP);
    EXPECT_EQ(Npc(w, N_NO_BEHAVIOUR)->m_CurrentBehaviour, nullptr);
    EXPECT_EQ(Npc(w, N_AREA)->m_AreaBound, &w.level->m_gameResource.m_waypoints[WP_AREA]);
    EXPECT_EQ(Npc(w, N_AREA)->m_stance, E_Stance::STANCE_AGGRESSIVE);
    EXPECT_EQ(Npc(w, N_AREA)->GetHealthPoints(), 33);
    EXPECT_EQ(Npc(w, N_POOL)->wID, WP_AFTER_POOL);

    // The spawn-pool NPC moved on to its next waypoint when read, so its waypoint
    // fields differ in the next save; everything else is as it was.
    CActorHuman* pooled = Npc(w, N_POOL);
    pooled->wID = pooled->wtID = WP_POOL;
    pooled->cID = -1;
    w.level->SaveGame(0, 0);
    EXPECT_EQ(w.StoredPack0(), first);
}

TEST(NpcCheckpoint, AnNpcRecordThatDoesNotFitRefusesTheCheckpoint)
{
    std::vector<uint8_t> saved;
    {
        CheckpointWorld w(NpcMission(), 2, 2);
        ASSERT_TRUE(w.ok());
        CActorHuman* a = w.AddNpc(CActorHuman::WP_GUARD, 0);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(w.AddNpc(CActorHuman::WP_GUARD, 0), nullptr);
        a->m_nScale = 0x5A5A5A5A;
        a->SetHealthPoints(20);
        // A queue longer than the table: never made by the game, refused on reading.
        a->m_AnimStackSize = 11;
        ASSERT_EQ(w.level->SaveGame(0, 0), 1);
        saved = w.StoredPack0();
    }
    CheckpointWorld w(NpcMission(), 2, 2);
    ASSERT_TRUE(w.ok());
    CActorHuman* a = w.AddNpc(CActorHuman::WP_GUARD, 0);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(w.AddNpc(CActorHuman::WP_GUARD, 0), nullptr);
    w.PutStoredPack0(saved);
    EXPECT_EQ(w.level->LoadGame(), Level::LOAD_REJECTED);
    // The mission is as it started, and the continue point is gone.
    EXPECT_EQ(a->GetHealthPoints(), a->GetMaxHealthPoints());
    EXPECT_EQ(a->m_AnimStackSize, 0);
    EXPECT_NE(a->m_nScale, 0x5A5A5A5A);
    EXPECT_EQ(w.level->LoadGame(), 1);
}

// A checkpoint cut short inside its NPC records: each NPC reads what is left and
// nothing beyond, and the checkpoint as a whole is refused, leaving the mission
// as it started.
TEST(NpcCheckpoint, ACheckpointCutShortInItsNpcRecordsIsRefused)
{
    enum : int32_t { SCALE_MARK = 0x5A5A1357, LAST_SCALE_MARK = 0x5A5A2468 };
    std::vector<uint8_t> whole;
    {
        CheckpointWorld w(NpcMission(), 2, N_COUNT);
        ASSERT_TRUE(w.ok());
        ASSERT_TRUE(MakeNpcs(w));
        PlayAWhile(w);
        Npc(w, N_STACKED)->m_nScale = SCALE_MARK;
        Npc(w, N_POOL)->m_nScale = LAST_SCALE_MARK;
        ASSERT_EQ(w.level->SaveGame(0, 0), 1);
        whole = w.DecodedPack0();
    }
    const int mid = FindS32(whole, SCALE_MARK), last = FindS32(whole, LAST_SCALE_MARK);
    ASSERT_GT(mid, 0);
    ASSERT_GT(last, mid);
    const struct {
        const char* name;
        int keep;
    } cuts[] = {
        {"before the middle NPC's scale", mid - 1},
        {"inside the middle NPC's scale", mid + 2},
        {"after the middle NPC's scale", mid + 4},
        {"inside the last NPC's scale", last + 3},
        {"after the last NPC's record", last + 8},
    };
    for (const auto& c : cuts) {
        SCOPED_TRACE(c.name);
        CheckpointWorld w(NpcMission(), 2, N_COUNT);
        ASSERT_TRUE(w.ok());
        ASSERT_TRUE(MakeNpcs(w));
        w.PutDecodedPack0(std::vector<uint8_t>(whole.begin(), whole.begin() + c.keep));
        EXPECT_EQ(w.level->LoadGame(), Level::LOAD_REJECTED);
        for (int k = 0; k < N_COUNT; ++k) {
            CActorHuman* n = Npc(w, k);
            EXPECT_TRUE(n->IsActive()) << k;
            EXPECT_EQ(n->GetHealthPoints(), n->GetMaxHealthPoints()) << k;
            EXPECT_EQ(n->m_AnimStackSize, 0) << k;
            EXPECT_NE(n->m_nScale, SCALE_MARK) << k;
            EXPECT_EQ(n->GetState(), H::IDLE) << k;
        }
    }
}

namespace {
enum { AIM_HERO_X = 1000, AIM_HERO_Y = 1000, AIM_NPC_DIST = 380 };

// One frame of the hero alone: its input from the keys, then its update.
void HeroFrame(CheckpointWorld& w, int held, int pressed)
{
    w.game->_keysCurrent = held;
    w.game->_keysPressed = pressed;
    w.hero->handleKeys(w.game->_keysCurrent, w.game->_keysPressed, nullptr);
    w.hero->Update();
}

// Two guards: the first far behind the hero, the second 3.8 m in front of him
// (he faces +y, 2048).
bool AimingWorld(CheckpointWorld& w)
{
    CActorHuman* far = w.AddNpc(CActorHuman::WP_GUARD, 0);
    CActorHuman* near = w.AddNpc(CActorHuman::WP_GUARD, 0);
    if (!far || !near)
        return false;
    far->position.Init(200, 200, 0);
    near->position.Init(AIM_HERO_X, AIM_HERO_Y + AIM_NPC_DIST, 0);
    for (CActorHuman* n : {far, near}) {
        n->SetState(H::IDLE);
        n->m_IsVisible = n->m_isFrustrumVisible = 1;
    }
    const int x = AIM_HERO_X * 65536 / 100, y = AIM_HERO_Y * 65536 / 100;
    w.hero->m_vPos = G3DXVECTOR3(x, y, 0);
    w.hero->position.Init(AIM_HERO_X, AIM_HERO_Y, 0);
    w.hero->m_dir = w.hero->m_desired_dir = w.hero->dir = 2048;
    w.hero->m_on_ground = 1;
    w.hero->SetState(ZabrinState::IDLE);
    return true;
}
} // namespace

// A checkpoint taken while the hero aims at an NPC names that NPC: the guard the
// hook is thrown at, and the guard a raised bomb is let go at.
TEST(NpcCheckpoint, ACheckpointTakenWhileAimingNamesTheAimedNpc)
{
    enum Aim { HOOK, BOMB };
    for (Aim aim : {HOOK, BOMB}) {
        SCOPED_TRACE(aim == HOOK ? "the hook" : "a bomb");
        std::vector<uint8_t> saved;
        {
            CheckpointWorld w(NpcMission(), 2, 2);
            ASSERT_TRUE(w.ok());
            ASSERT_TRUE(AimingWorld(w));
            CActorHero* h = w.hero;
            if (aim == HOOK) {
                h->m_canUseGraplingHook = 1;
                HeroFrame(w, 0, Key_DS_A);
                ASSERT_EQ(h->m_TempGPHuman, Npc(w, 1));
            } else {
                h->m_weaponNumUses[CActorHero::WEAPON_BOMB] = 1;
                h->ActivateWeapon(CActorHero::WEAPON_BOMB, true, CActorHero::WEAPON_NONE);
                HeroFrame(w, Key_UP, 0);
                HeroFrame(w, Key_UP | Key_DS_Y, Key_DS_Y);
                ASSERT_EQ(h->m_state, ZabrinState::BOMB_ARMED);
                HeroFrame(w, Key_DS_Y, 0);
                HeroFrame(w, 0, 0);
                ASSERT_EQ(h->m_state, ZabrinState::BOMB_THROW);
                ASSERT_EQ(h->m_pActorInPerimeter, Npc(w, 1));
            }
            ASSERT_EQ(w.level->SaveGame(0, 0), 1);
            saved = w.StoredPack0();
        }
        CheckpointWorld w(NpcMission(), 2, 2);
        ASSERT_TRUE(w.ok());
        ASSERT_TRUE(AimingWorld(w));
        w.PutStoredPack0(saved);
        ASSERT_EQ(w.level->LoadGame(), 1);
        EXPECT_EQ(w.hero->m_TempGPHuman, aim == HOOK ? Npc(w, 1) : nullptr);
        EXPECT_EQ(w.hero->m_pActorInPerimeter, aim == BOMB ? Npc(w, 1) : nullptr);
    }
}
