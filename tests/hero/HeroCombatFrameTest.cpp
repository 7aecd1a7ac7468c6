// The hero's sword fight frame by frame: combos played with the keys against a
// real guard, the combo window, cancelling a recovery, evades, the sheath and
// the weapon changes, the hit-stop's order, the duel's about-turn, the trail,
// the block turning to the nearest enemy, the stand on an opponent's placeholder,
// the swing's whoosh and the block's clash in their windows, each reaction and
// hold played out into its next state, walking, running and sheathing with the
// sword, the eighth swing's sweep, swings at breakables, and the sword going
// away by itself downhill.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "Actors/Animation/AniMgr.h"
#include "Actors/Animation/ZabrinAnim.h"
#include "Actors/Entities/LevelObject.h"
#include "Actors/Hero/CActorHero.h"
#include "Actors/Hero/CActorHero_CombatTables.h"
#include "Actors/Human/CActorHuman.h"
#include "CTrailMesh.h"
#include "CharacterBoxes.h"
#include "Game.h"
#include "HeroInteractionWorld.h"
#include "HeroModelWriter.h"
#include "KeyPadWrapper/DeviceKey.h"
#include "KeyedObjectWriter.h"
#include "Level/Level.h"
#include "NpcLifeSupport.h"
#include "NpcWorld.h"
#include "SceneObject.h"

using qvtest::HeroInput;
using qvtest::HeroWorld;
using qvtest::InteractionWorld;
using qvtest::NpcWorld;
typedef ZabrinState Z;
typedef ZabrinAnim A;
typedef HumanState H;

namespace {

const int HERO_X = 1000, HERO_Y = 1000; // cm

int Fx(int cm) { return (int)((long long)cm * 65536 / 100); }

// The hero standing at (HERO_X, HERO_Y) facing heading 0 (-y) with the sword
// drawn and in hand.
void DrawnSword(HeroWorld& w)
{
    w.Place(Fx(HERO_X), Fx(HERO_Y), 0, 0);
    CActorHero* h = w.hero;
    h->m_weaponNumUses[CActorDummy::WEAPON_SWORD] = -1;
    h->m_selectedWeapon = CActorDummy::WEAPON_SWORD;
    h->m_isSwordOut = 1;
    h->SwordShow();
    h->SetAnim(A::SW_IDLE, CActor::ANIM_MODE);
    h->SetState(Z::COMBAT_IDLE);
}

// A guard `dy` cm in front of the hero that takes blows without blocking.
CActorHuman* Guard(NpcWorld& w, int dy, int health)
{
    CActorHuman* g = w.AddNpc(CActorHuman::WP_GUARD, 0);
    if (!g)
        return nullptr;
    g->position.Init(HERO_X, HERO_Y - dy, 0);
    g->m_isSwordOut = 0;
    g->SetHealthPoints(health);
    return g;
}

// One frame of the hero's own with `pressed` newly pressed and `held` held.
void Frame(HeroWorld& w, int pressed, int held = 0)
{
    HeroInput in;
    in.keysPressed = pressed;
    in.keysCurrent = held;
    w.SetInput(in);
    w.Play(1);
}

// Keys straight into the combat handler.
void CombatKeys(CActorHero* h, int held, int pressed, int movingDir = 0)
{
    int cur = held | pressed;
    h->HandleKeysCombat(cur, pressed, movingDir);
}

void SetFramePercent(CActorHero* h, int percent)
{
    h->m_pAnimation->SetFrame(h->m_pAnimation->GetFramesCount() * percent / 100);
}

} // namespace

TEST(HeroCombatFrame, ComboWithTheKeysAgainstAGuard)
{
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    DrawnSword(w);
    CActorHuman* guard = Guard(w, 150, 1000);
    ASSERT_NE(guard, nullptr);
    CActorHero* h = w.hero;
    h->m_swordComboSkill = 4;

    Frame(w, Key_DS_Y);
    ASSERT_EQ(h->m_state, Z::COMBAT_ATTACK);
    EXPECT_EQ(h->m_subState, ATTACK_1);
    EXPECT_EQ(h->m_opponent, guard);
    EXPECT_EQ(guard->m_state, H::COMBAT_HIT);

    // Y again every third frame keeps a key buffered for each blow.
    std::vector<int> attacks{ATTACK_1};
    int blows = 0;
    for (int f = 1; f < 200 && h->m_state == Z::COMBAT_ATTACK; f++) {
        const u32 stop = h->m_SlowDownSTime;
        Frame(w, f % 3 == 0 && attacks.size() < 3 ? (int)Key_DS_Y : 0);
        if (h->m_SlowDownSTime != stop)
            blows++;
        if (h->m_state == Z::COMBAT_ATTACK && h->m_subState != attacks.back())
            attacks.push_back(h->m_subState);
    }
    EXPECT_EQ(attacks, (std::vector<int>{ATTACK_1, ATTACK_2, ATTACK_3}));
    EXPECT_EQ(blows, 3);
    // The chain of the third blow ended: back to idle with no opponent.
    EXPECT_EQ(h->m_state, Z::COMBAT_IDLE);
    EXPECT_EQ(h->GetCurrentAnim(), A::SW_IDLE);
    EXPECT_EQ(h->m_opponent, nullptr);
}

// What an attack key starts against each kind of target, through the hero's
// frame: the kill of a dizzy charger, the axe heavy's special with his axe in
// the ground, the finishers on an unbalanced guard, the stab of a guard on the
// ground within 59 cm of the hero's height, and no attack at a sword master
// nearer than 410 cm outside his duel.
TEST(HeroCombatFrame, WhatAnAttackStartsByTarget)
{
    enum Kind { GUARD, CHARGER, AXE, MASTER };
    const struct {
        const char* name;
        Kind kind;
        H::_enum npcState;
        int dist, dz;
        int key;
        Z::_enum heroState;
        int attack;        // the hero's m_subState when he attacks, -1 to skip
        H::_enum npcAfter; // the NPC's state afterwards
        int npcDir = 2048; // facing the hero
    } cases[] = {
        {"dizzy charger, key X: the kill", CHARGER, H::CHARGERGUY_DIZZY, 150, 0, Key_DS_X, Z::CG_KILL_SUCCESS, -1,
         H::CHARGERGUY_HURT},
        {"dizzy charger, key Y: a plain blow", CHARGER, H::CHARGERGUY_DIZZY, 150, 0, Key_DS_Y, Z::COMBAT_ATTACK,
         ATTACK_1, H::CHARGERGUY_DIZZY},
        {"dizzy charger out of reach", CHARGER, H::CHARGERGUY_DIZZY, 250, 0, Key_DS_X, Z::COMBAT_ATTACK, ATTACK_4,
         H::CHARGERGUY_DIZZY},
        {"axe in the ground, key X: the special", AXE, H::AXEGUY_ATTACK3_IDLE, 150, 0, Key_DS_X, Z::AUTO_FALL, -1,
         H::AXEGUY_HURT},
        {"axe in the ground, key Y: a blocked blow", AXE, H::AXEGUY_ATTACK3_IDLE, 150, 0, Key_DS_Y, Z::COMBAT_ATTACK,
         ATTACK_1, H::AXEGUY_ATTACK3_IDLE},
        {"unbalanced guard, key Y: a finisher", GUARD, H::COMBAT_UNBALANCED, 150, 0, Key_DS_Y, Z::COMBAT_ATTACK, -2,
         H::COMBAT_HIT},
        {"unbalanced guard, key X: a finisher", GUARD, H::COMBAT_UNBALANCED, 150, 0, Key_DS_X, Z::COMBAT_ATTACK, -2,
         H::COMBAT_HIT},
        {"guard on the ground, level", GUARD, H::COMBAT_ONGROUND, 150, 0, Key_DS_Y, Z::COMBAT_ATTACK,
         ATTACK_ONGROUND, H::COMBAT_HIT},
        {"guard on the ground 59 cm up", GUARD, H::COMBAT_ONGROUND, 150, 59, Key_DS_Y, Z::COMBAT_ATTACK,
         ATTACK_ONGROUND, H::COMBAT_HIT},
        {"guard on the ground 59 cm down", GUARD, H::COMBAT_ONGROUND, 150, -59, Key_DS_X, Z::COMBAT_ATTACK,
         ATTACK_ONGROUND, H::COMBAT_HIT},
        {"guard on the ground 60 cm up: no stab", GUARD, H::COMBAT_ONGROUND, 150, 60, Key_DS_Y, Z::COMBAT_IDLE, -1,
         H::COMBAT_ONGROUND},
        {"guard on the ground 60 cm down: no stab", GUARD, H::COMBAT_ONGROUND, 150, -60, Key_DS_Y, Z::COMBAT_IDLE,
         -1, H::COMBAT_ONGROUND},
        {"sword master 300 cm away: kept off", MASTER, H::IDLE, 300, 0, Key_DS_Y, Z::COMBAT_IDLE, -1, H::IDLE},
        {"dizzy sword master, key Y: kept off", MASTER, H::SWORDGUY_DIZZY3, 300, 0, Key_DS_Y, Z::COMBAT_IDLE, -1,
         H::SWORDGUY_DIZZY3},
        {"axe heavy standing: blocks the blow", AXE, H::AXEGUY_IDLE, 150, 0, Key_DS_Y, Z::COMBAT_ATTACK, ATTACK_1,
         H::COMBAT_BLOCK},
        {"axe in the ground, turned away, key X: no special", AXE, H::AXEGUY_ATTACK3_IDLE, 150, 0, Key_DS_X,
         Z::COMBAT_ATTACK, ATTACK_4, H::AXEGUY_ATTACK3_IDLE, 1024},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NpcWorld w;
        ASSERT_TRUE(w.ok());
        DrawnSword(w);
        CActorHero* h = w.hero;
        h->m_swordComboSkill = 4;
        const int wpType = c.kind == CHARGER ? CActorHuman::WP_CHARGER
                           : c.kind == AXE   ? CActorHuman::WP_AXE
                           : c.kind == MASTER ? CActorHuman::WP_SWORDMASTER
                                             : CActorHuman::WP_GUARD;
        CActorHuman* n = w.AddNpc(wpType, 0);
        ASSERT_NE(n, nullptr);
        if (c.kind == CHARGER)
            n->SetBehaviour(CActorHuman::BEHAVIOUR_CHARGER);
        else if (c.kind == AXE)
            n->SetBehaviour(CActorHuman::BEHAVIOUR_AXE);
        n->position.Init(HERO_X, HERO_Y - c.dist, c.dz);
        n->dir = c.npcDir;
        n->m_isSwordOut = 0;
        n->SetHealthPoints(1000);
        n->SetState(c.npcState);
        if (c.kind == AXE)
            n->m_timerUnbalanced = 50;

        Frame(w, c.key);
        EXPECT_EQ(h->m_state, c.heroState);
        if (c.attack >= 0) {
            EXPECT_EQ(h->m_subState, c.attack);
        } else if (c.attack == -2) {
            EXPECT_GE(h->m_subState, FINAL_ATTACK_1);
            EXPECT_LE(h->m_subState, FINAL_ATTACK_3);
        }
        EXPECT_EQ(n->m_state, c.npcAfter);
        if (c.npcAfter == H::COMBAT_BLOCK) {
            // It turns to the hero and takes him on.
            EXPECT_EQ(n->GetCurrentAnim(), A::BG_IDLE_TO_BG_DM1);
            EXPECT_EQ(n->dir, 2048);
            EXPECT_EQ(n->m_opponent, h);
        }
    }
}

TEST(HeroCombatFrame, AComboKillsAGuard)
{
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    DrawnSword(w);
    CActorHero* h = w.hero;
    const int first = h->GetSwordDamage(ATTACK_1), second = h->GetSwordDamage(ATTACK_2);
    ASSERT_GT(first, 0);
    // The third blow kills, whichever of its two kinds it is.
    CActorHuman* guard = Guard(w, 150, first + second + 1);
    ASSERT_NE(guard, nullptr);

    Frame(w, Key_DS_Y);
    ASSERT_EQ(h->m_opponent, guard);
    std::vector<int> health;
    int killedBy = ATTACK_TYPE_NONE;
    for (int f = 1; f < 200 && h->m_state == Z::COMBAT_ATTACK; f++) {
        const int before = guard->GetHealthPoints(), type = h->m_subState;
        Frame(w, f % 3 == 0 ? (int)Key_DS_Y : 0);
        if (guard->GetHealthPoints() != before)
            health.push_back(guard->GetHealthPoints());
        if (before > 0 && guard->GetHealthPoints() <= 0)
            killedBy = type;
    }
    ASSERT_EQ(health.size(), 3u);
    EXPECT_EQ(health[0], second + 1);
    EXPECT_EQ(health[1], 1);
    EXPECT_LE(health[2], 0);
    EXPECT_TRUE(killedBy == ATTACK_3 || killedBy == ATTACK_10) << killedBy;
    // A killing strong blow: the long hit-stop, and the guard falls to its death.
    EXPECT_EQ((int)h->m_SlowDeltaSTime, 800);
    EXPECT_EQ(guard->m_state, H::FALL_TO_DEATH);
    EXPECT_EQ(h->m_state, Z::COMBAT_IDLE);
    EXPECT_EQ(h->m_opponent, nullptr);
    EXPECT_EQ(h->FindOpponent(nullptr, 300, 4096), nullptr) << "the dying are no opponents";

    // The guard's own frames play its death through to the end.
    for (int f = 0; f < 2000 && guard->IsActive(); f++)
        guard->Update();
    EXPECT_FALSE(guard->IsActive());
}

TEST(HeroCombatFrame, OnlyAKeyWithinSixFramesOfTheBlowContinuesTheCombo)
{
    for (int age = 5; age <= 6; age++) {
        SCOPED_TRACE(age);
        NpcWorld w;
        ASSERT_TRUE(w.ok());
        DrawnSword(w);
        ASSERT_NE(Guard(w, 150, 1000), nullptr);
        CActorHero* h = w.hero;
        ASSERT_TRUE(h->AttackStart(ATTACK_KEY_1, true));
        // The key stays `age` frames old until the blow lands (the frame adds one).
        for (int f = 0; f < 100 && h->GetCurrentAnim() == A::SW_IDLE_TO_SW_AT1; f++) {
            h->m_attackType = ATTACK_KEY_1;
            h->m_AttackTimer = age;
            Frame(w, 0);
        }
        EXPECT_EQ(h->m_subState, age == 5 ? ATTACK_2 : ATTACK_1);
        EXPECT_EQ(h->GetCurrentAnim(), age == 5 ? A::SW_AT1_TO_SW_AT2 : A::SW_AT1_TO_SW_IDLE);
    }
}

TEST(HeroCombatKeys, AnAttackKeyPastTheCancelPointStartsAFreshCombo)
{
    const struct {
        int anim, type, percent;
    } cases[] = {
        {A::SW_AT1_TO_SW_IDLE, ATTACK_1, 50}, {A::SW_AT2_TO_SW_IDLE, ATTACK_2, 50},
        {A::SW_AT4_TO_SW_IDLE, ATTACK_4, 50}, {A::SW_AT6_TO_SW_IDLE, ATTACK_6, 75},
        {A::SW_AT3_TO_SW_IDLE, ATTACK_3, 40}, {A::SW_AT5_TO_SW_BLOCK, ATTACK_5, 40},
        {A::SW_AT7_TO_SW_IDLE, ATTACK_7, 40}, {A::SW_AT8_TO_SW_IDLE, ATTACK_8, 40},
        {A::SWAT9_TO_SW_IDLE, ATTACK_9, 40},
    };
    HeroWorld w;
    ASSERT_TRUE(w.ok());
    for (const auto& c : cases) {
        for (int past = 0; past < 2; past++) {
            SCOPED_TRACE(testing::Message() << c.anim << (past ? " past" : " at") << " the cancel point");
            DrawnSword(w);
            CActorHero* h = w.hero;
            h->SetState(Z::COMBAT_ATTACK);
            h->m_subState = c.type;
            h->m_attackCounter = 2;
            h->m_AttackTimer = 30;
            h->m_attackType = ATTACK_KEY_NONE;
            h->SetAnim(c.anim, CActor::ANIM_MODE);
            const int point = h->m_pAnimation->GetFramesCount() * c.percent / 100;
            h->m_pAnimation->SetFrame(point + past);
            CombatKeys(h, 0, Key_DS_Y, 1024);
            EXPECT_EQ(h->m_state, Z::COMBAT_ATTACK);
            if (past) {
                EXPECT_EQ(h->m_subState, ATTACK_1);
                EXPECT_EQ(h->GetCurrentAnim(), A::SW_IDLE_TO_SW_AT1);
                EXPECT_EQ(h->m_attackCounter, 0);
            } else {
                // Only buffered for the next blow.
                EXPECT_EQ(h->m_subState, c.type);
                EXPECT_EQ(h->GetCurrentAnim(), c.anim);
                EXPECT_EQ(h->m_attackType, ATTACK_KEY_1);
                EXPECT_EQ(h->m_AttackTimer, 0);
                EXPECT_EQ(h->m_combatdir, 1024);
            }
        }
    }
}

TEST(HeroCombatKeys, BufferingInAttackAndBlock)
{
    HeroWorld w;
    ASSERT_TRUE(w.ok());
    DrawnSword(w);
    CActorHero* h = w.hero;
    h->SetState(Z::COMBAT_ATTACK);
    h->m_subState = ATTACK_1;
    h->SetAnim(A::SW_IDLE_TO_SW_AT1, CActor::ANIM_MODE);
    // Both pressed: X, read last, wins.
    CombatKeys(h, 0, Key_DS_Y | Key_DS_X);
    EXPECT_EQ(h->m_attackType, ATTACK_KEY_2);
    // B while blocking buffers the counter key.
    h->SetState(Z::COMBAT_BLOCK);
    h->m_AttackTimer = 9;
    CombatKeys(h, Key_DS_B, 0);
    EXPECT_EQ(h->m_attackType, ATTACK_KEY_3);
    EXPECT_EQ(h->m_AttackTimer, 0);
    // While hit, Y is buffered only after a grab.
    h->SetState(Z::COMBAT_HIT);
    h->m_attackType = ATTACK_KEY_NONE;
    h->m_subState = ATTACK_1;
    CombatKeys(h, Key_DS_Y, 0);
    EXPECT_EQ(h->m_attackType, ATTACK_KEY_NONE);
    h->m_subState = ATTACK_GRAB;
    CombatKeys(h, Key_DS_Y, 0);
    EXPECT_EQ(h->m_attackType, ATTACK_KEY_1);
    // On the way back from an attack, with the stick's heading.
    h->SetState(Z::COMBAT_ATTACK_TO_IDLE);
    h->m_AttackTimer = 9;
    CombatKeys(h, 0, Key_DS_X, 512);
    EXPECT_EQ(h->m_attackType, ATTACK_KEY_2);
    EXPECT_EQ(h->m_AttackTimer, 0);
    EXPECT_EQ(h->m_combatdir, 512);
    EXPECT_EQ(h->m_state, Z::COMBAT_ATTACK_TO_IDLE);
}

// An attack key held as the parry returns to the block strikes back at once;
// earlier in the parry it is only buffered.
TEST(HeroCombatKeys, AnAttackAsTheParryEndsStrikesBack)
{
    for (int anim : {A::SW_BL1_TO_SW_BLOCK, A::SW_BLOCK_TO_SW_BL1}) {
        SCOPED_TRACE(anim);
        NpcWorld w;
        ASSERT_TRUE(w.ok());
        DrawnSword(w);
        CActorHuman* guard = Guard(w, 150, 1000);
        ASSERT_NE(guard, nullptr);
        CActorHero* h = w.hero;
        h->SetState(Z::COMBAT_BLOCK);
        h->SetAnim(anim, CActor::ANIM_MODE);
        h->m_attackType = ATTACK_KEY_NONE;
        h->b_moving = 1;
        CombatKeys(h, Key_DS_Y, Key_DS_Y, 0);
        if (anim == A::SW_BL1_TO_SW_BLOCK) {
            EXPECT_EQ(h->m_state, Z::COMBAT_ATTACK);
            EXPECT_EQ(h->m_subState, ATTACK_1);
            EXPECT_EQ(h->m_opponent, guard);
            EXPECT_EQ(h->b_moving, 0);
        } else {
            EXPECT_EQ(h->m_state, Z::COMBAT_BLOCK);
            EXPECT_EQ(h->GetCurrentAnim(), anim);
            EXPECT_EQ(h->m_attackType, ATTACK_KEY_1);
            EXPECT_EQ(h->b_moving, 1);
        }
    }
}

TEST(HeroCombatKeys, BlockEvadeAndRelease)
{
    const struct {
        int heading, key, anim, after;
    } cases[] = {
        {0, Key_RIGHT, A::SWBL_EVADEL_SWBL, 0},        {1024, Key_RIGHT, A::SWBL_EVADEF_SWBL, 1024},
        {3072, Key_LEFT, A::SWBL_EVADEF_SWBL, 3072},   {100, Key_UP, A::SWBL_EVADEB_SWBL, 0},
        {2048, Key_DOWN, A::SWBL_EVADEB_SWBL, 2048},   {1024, Key_UP, A::SWBL_EVADEL_SWBL, 1024},
        {2000, Key_RIGHT | Key_UP, A::SWBL_EVADER_SWBL, 2000},
    };
    HeroWorld w;
    ASSERT_TRUE(w.ok());
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.heading << " key " << c.key);
        DrawnSword(w);
        CActorHero* h = w.hero;
        // Block held from the idle stance.
        CombatKeys(h, Key_DS_BLOCK, 0);
        ASSERT_EQ(h->m_state, Z::COMBAT_BLOCK_WAIT);
        EXPECT_EQ(h->GetCurrentAnim(), A::SW_IDLE_TO_SW_BLOCK);
        h->m_dir = h->m_desired_dir = h->dir = c.heading;
        CombatKeys(h, Key_DS_BLOCK | c.key, 0);
        EXPECT_EQ(h->m_state, Z::COMBAT_BLOCK_EVADE);
        EXPECT_EQ(h->GetCurrentAnim(), c.anim);
        EXPECT_EQ(h->m_dir, c.after);
        EXPECT_EQ(h->m_desired_dir, c.after);
        EXPECT_EQ(h->dir, c.after);
    }
    // Letting go of the block.
    CActorHero* h = w.hero;
    h->SetState(Z::COMBAT_BLOCK_WAIT);
    h->m_vSpd = G3DXVECTOR3(100, 100, 0);
    CombatKeys(h, 0, 0);
    EXPECT_EQ(h->m_state, Z::COMBAT_IDLE);
    EXPECT_EQ(h->GetCurrentAnim(), A::SW_BLOCK_TO_SW_IDLE);
    EXPECT_EQ(h->m_vSpd.x, 0);
}

TEST(HeroCombatKeys, TheStickRunsOrTurnsFirst)
{
    HeroWorld w;
    ASSERT_TRUE(w.ok());
    DrawnSword(w);
    CActorHero* h = w.hero;
    h->b_moving = 1;
    // A quarter turn or more: a moment of WALK, then idle again, without speed.
    CombatKeys(h, 0, 0, 2048);
    EXPECT_EQ(h->m_state, Z::COMBAT_IDLE);
    EXPECT_EQ(h->m_prevState, Z::WALK);
    EXPECT_EQ(h->m_desired_dir, 2048);
    EXPECT_EQ(h->m_vSpd.x | h->m_vSpd.y, 0);
    // Within one sector: the sword run at the run's starting speed.
    CombatKeys(h, 0, 0, 300);
    EXPECT_EQ(h->m_state, Z::COMBAT_RUN);
    EXPECT_EQ(h->GetCurrentAnim(), A::SWORD_RUN);
    const G3DXVECTOR3 run = CActorHero::Along(300, h->m_speedFactor * (_RUN_MIN_SPEED >> 8));
    EXPECT_EQ(h->m_vSpd.x, run.x);
    EXPECT_EQ(h->m_vSpd.y, run.y);
}

TEST(HeroCombatFrame, SheathAndWeaponChanges)
{
    typedef CActorHero D;
    const struct {
        const char* name;
        int key;
        int nextState;   // m_nextState right after the key
        int framesToEnd; // frames until the sheath is over: -1 the whole animation
        int stateAfter;
        int weaponAfter;
    } cases[] = {
        {"sword toggle", KEY_TOGGLE_SWORD, 0, -1, Z::IDLE, D::WEAPON_NONE},
        {"daggers", KEY_TOGGLE_DAGGERS, Z::SWITCH_TO_DAGGERS, 1, Z::IDLE, D::WEAPON_DAGGERS},
        {"bomb", KEY_TOGGLE_BOMB, Z::SWITCH_TO_BOMB, 1, Z::IDLE, D::WEAPON_BOMB},
        {"smoke bomb", KEY_TOGGLE_SMOKE_BOMB, Z::SWITCH_TO_SMOKE_BOMB, 1, Z::IDLE, D::WEAPON_SMOKE_BOMB},
        {"crossbow", KEY_TOGGLE_CROSSBOW, Z::CROSSBOW_IDLE_TAKE_OUT, 1, Z::CROSSBOW_IDLE_TAKE_OUT, D::WEAPON_CROSSBOW},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HeroWorld w;
        ASSERT_TRUE(w.ok());
        DrawnSword(w);
        CActorHero* h = w.hero;
        CombatKeys(h, 0, c.key);
        ASSERT_EQ(h->m_state, Z::COMBAT_SHEATH);
        EXPECT_EQ(h->GetCurrentAnim(), A::SW_SHEATH);
        EXPECT_EQ(h->m_nextState, c.nextState);
        int frames = 0;
        while (h->m_state == Z::COMBAT_SHEATH && frames < 100) {
            Frame(w, 0);
            frames++;
        }
        if (c.framesToEnd > 0)
            EXPECT_EQ(frames, c.framesToEnd);
        else
            EXPECT_GT(frames, 10) << "the plain sheath plays its animation out";
        EXPECT_EQ(h->m_state, c.stateAfter);
        EXPECT_EQ(h->m_nextState, -1);
        EXPECT_EQ(h->m_selectedWeapon, c.weaponAfter);
        EXPECT_FALSE(h->m_isSwordOut);
        EXPECT_FALSE(h->HasSwordOut());
        if (c.stateAfter == Z::CROSSBOW_IDLE_TAKE_OUT) {
            EXPECT_EQ(h->GetCurrentAnim(), A::CROSSBOW_IDLE_TAKE_OUT);
            EXPECT_EQ(h->m_actorObjectsPH[0], 1);
        }
    }
}

// A weapon toggle while walking or running with the sword: the crossbow through
// the sheath animation; the others at once, running on at full speed without
// the sword (the run asked for shows as the sword run while the sword is out).
TEST(HeroCombatFrame, WeaponTogglesOnTheMove)
{
    typedef CActorHero D;
    const struct {
        const char* name;
        Z::_enum state;
        int key;
        int anim, nextState, stateAfter, weaponAfter;
    } cases[] = {
        {"running, daggers", Z::COMBAT_RUN, KEY_TOGGLE_DAGGERS, A::SWORD_RUN, Z::SWITCH_TO_DAGGERS, Z::RUN,
         D::WEAPON_DAGGERS},
        {"walking, bomb", Z::COMBAT_WALK, KEY_TOGGLE_BOMB, A::SWORD_RUN, Z::SWITCH_TO_BOMB, Z::RUN, D::WEAPON_BOMB},
        {"running, smoke bomb", Z::COMBAT_RUN, KEY_TOGGLE_SMOKE_BOMB, A::SWORD_RUN, Z::SWITCH_TO_SMOKE_BOMB, Z::RUN,
         D::WEAPON_SMOKE_BOMB},
        {"running, crossbow and daggers: the crossbow", Z::COMBAT_RUN, KEY_TOGGLE_CROSSBOW | KEY_TOGGLE_DAGGERS,
         A::SW_SHEATH, Z::CROSSBOW_IDLE_TAKE_OUT, Z::CROSSBOW_IDLE_TAKE_OUT, D::WEAPON_CROSSBOW},
    };
    HeroWorld w;
    ASSERT_TRUE(w.ok());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DrawnSword(w);
        CActorHero* h = w.hero;
        h->SetAnim(c.state == Z::COMBAT_RUN ? A::SWORD_RUN : A::AL_SWORD_STEP, CActor::ANIM_MODE);
        h->SetState(c.state);
        CombatKeys(h, 0, c.key, 0);
        ASSERT_EQ(h->m_state, Z::COMBAT_SHEATH);
        EXPECT_EQ(h->GetCurrentAnim(), c.anim);
        EXPECT_EQ(h->m_nextState, c.nextState);
        h->UpdateCombat();
        EXPECT_EQ(h->m_state, c.stateAfter);
        EXPECT_EQ(h->m_selectedWeapon, c.weaponAfter);
        EXPECT_FALSE(h->HasSwordOut());
        EXPECT_EQ(h->m_nextState, -1);
        if (c.stateAfter == Z::RUN) {
            EXPECT_EQ(h->GetCurrentAnim(), A::RUN);
            const G3DXVECTOR3 run = CActorHero::Along(0, _RUN_MAX_SPEED);
            EXPECT_EQ(h->m_vSpd.x, run.x);
            EXPECT_EQ(h->m_vSpd.y, run.y);
        }
    }
}

TEST(HeroCombatFrame, AHitStopFreezesTheWorldFromItsStart)
{
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    DrawnSword(w);
    ASSERT_NE(Guard(w, 150, 1000), nullptr);
    CActorHero* h = w.hero;
    h->m_AttackTimer = 9999;
    ASSERT_TRUE(h->AttackStart(ATTACK_KEY_1, true));
    for (int f = 0; f < 100 && h->m_SlowDeltaSTime != 200; f++)
        Frame(w, 0);
    ASSERT_EQ((int)h->m_SlowDeltaSTime, 200);
    // Set while the blow lands, after this frame's ramp: frozen.
    EXPECT_EQ(h->m_SlowDown, 10.0f);
    EXPECT_EQ(h->m_SlowDownSTime, (u32)cGame::GetTime() - HeroWorld::FRAME_MS);
    // The next frame's ramp starts from there: one frame of 200 ms.
    Frame(w, 0);
    EXPECT_FLOAT_EQ(h->m_SlowDown, (float)HeroWorld::FRAME_MS * 100.0f / 200.0f);
    Frame(w, 0);
    Frame(w, 0);
    Frame(w, 0);
    Frame(w, 0);
    EXPECT_EQ(h->m_SlowDown, 100.0f);
}

TEST(HeroCombatFrame, TheDuelsAboutTurnKeepsTheHeadingInRange)
{
    HeroWorld w;
    ASSERT_TRUE(w.ok());
    DrawnSword(w);
    CActorHero* h = w.hero;
    h->SetState(Z::SG_EVADE_2);
    h->StartAnimSequence(A::SW_IDLE, -1, -1, -1);
    h->m_dir = 3000;
    h->m_desired_dir = 4000;
    h->m_bIsAnimEnded = 1;
    h->UpdateCombat();
    EXPECT_EQ(h->m_state, Z::COMBAT_IDLE);
    EXPECT_EQ(h->m_dir, 952);
    EXPECT_EQ(h->m_desired_dir, 1952);
}

TEST(HeroCombatFrame, OffTheGroundTheSwordGoesAway)
{
    HeroWorld w;
    ASSERT_TRUE(w.ok());
    DrawnSword(w);
    CActorHero* h = w.hero;
    // Above the floor with the last safe place elsewhere: put back there.
    w.Place(Fx(HERO_X), Fx(HERO_Y), Fx(300), 0);
    h->SetState(Z::COMBAT_IDLE);
    h->m_vSafePosOnGrnd = G3DXVECTOR3(Fx(HERO_X + 50), Fx(HERO_Y), 0);
    h->UpdateCombat();
    EXPECT_EQ(h->m_vPos.x, Fx(HERO_X + 50));
    EXPECT_EQ(h->m_vPos.z, 0);
    EXPECT_EQ(h->m_state, Z::COMBAT_IDLE);
    // Off the ground where it last stood safely: it falls with the sword away.
    h->m_vSafePosOnGrnd = h->m_vPos = G3DXVECTOR3(Fx(HERO_X), Fx(HERO_Y), Fx(300));
    h->UpdateCombat();
    EXPECT_EQ(h->m_state, Z::FALL);
    EXPECT_EQ(h->GetCurrentAnim(), A::JUMP_DOWN_IDLE);
    EXPECT_EQ(h->m_fall_initial_z, Fx(300));
    EXPECT_FALSE(h->m_isSwordOut);
    EXPECT_FALSE(h->HasSwordOut());
}

// The sword's moves off the ground: put back where the hero last stood, each
// tries the edge there and, with none, falls from that height.
TEST(HeroCombatFrame, OffTheGroundTheSwordsMovesFall)
{
    const struct {
        Z::_enum state;
        int anim;
    } cases[] = {
        {Z::COMBAT_RUN, A::SWORD_RUN},          {Z::COMBAT_WALK, A::AL_SWORD_STEP},
        {Z::COMBAT_RUN_SHEATH, A::RUN_SHEATH},  {Z::COMBAT_RUN_UNSHEATH, A::RUN_UNSHEATH},
        {Z::COMBAT_WALK_UNSHEATH, A::WALK_UNSHEATH},
    };
    HeroWorld w;
    ASSERT_TRUE(w.ok());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        DrawnSword(w);
        CActorHero* h = w.hero;
        w.Place(Fx(HERO_X), Fx(HERO_Y), Fx(300), 0);
        h->m_vSafePosOnGrnd = G3DXVECTOR3(Fx(HERO_X + 50), Fx(HERO_Y), Fx(200));
        h->SetAnim(c.anim, CActor::ANIM_MODE);
        h->SetState(c.state);
        h->UpdateCombat();
        EXPECT_EQ(h->m_state, Z::FALL);
        EXPECT_EQ(h->GetCurrentAnim(), A::JUMP_DOWN_IDLE);
        EXPECT_EQ(h->m_vPos.x, Fx(HERO_X + 50));
        EXPECT_EQ(h->m_fall_initial_z, Fx(200));
    }
}

TEST(HeroCombatFrame, TheSilentKillHoldEndsInAHit)
{
    HeroWorld w;
    ASSERT_TRUE(w.ok());
    DrawnSword(w);
    CActorHero* h = w.hero;
    h->SetState(Z::SILENT_KILL_IDLE);
    h->SetAnim(A::KILLBACK_MC_IDLE, CActor::ANIM_MODE);
    h->m_timer = 1;
    h->UpdateCombat();
    EXPECT_EQ(h->m_timer, 0);
    EXPECT_EQ(h->m_state, Z::SILENT_KILL_IDLE);
    h->UpdateCombat();
    EXPECT_EQ(h->m_state, Z::SILENT_KILL_HIT);
}

TEST(HeroCombatTrail, OnlyWhileTheBladeSwings)
{
    const struct {
        int anim, percent;
        bool trail;
    } cases[] = {
        {A::SW_IDLE_TO_SW_AT1, 50, false}, {A::SW_IDLE_TO_SW_AT1, 55, true},  {A::SW_AT2_TO_SW_AT3, 0, false},
        {A::SW_AT2_TO_SW_AT3, 5, true},    {A::SW_AT1_TO_SW_IDLE, 20, true}, {A::SW_AT1_TO_SW_IDLE, 25, false},
        {A::SW_AT5_TO_SW_BLOCK, 10, true}, {A::SW_IDLE, 50, false},          {A::SW_AT8_TO_SW_IDLE, 10, false},
    };
    HeroWorld w;
    ASSERT_TRUE(w.ok());
    DrawnSword(w);
    CActorHero* h = w.hero;
    h->SetState(Z::COMBAT_ATTACK);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.anim << " at " << c.percent << "%");
        h->SetAnim(c.anim, CActor::ANIM_MODE);
        SetFramePercent(h, c.percent);
        EXPECT_EQ(h->UseSwordTrail(), c.trail);
    }
    // Outside the fight never.
    h->SetAnim(A::SW_IDLE_TO_SW_AT1, CActor::ANIM_MODE);
    SetFramePercent(h, 75);
    h->m_isSwordOut = 0;
    h->SetState(Z::IDLE);
    EXPECT_FALSE(h->UseSwordTrail());
}

TEST(HeroCombatTrail, TheTrailIsInUseDuringTheSwing)
{
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    DrawnSword(w);
    CActorHero* h = w.hero;
    ASSERT_NE(h->m_swordTrail, nullptr);
    ASSERT_TRUE(h->AttackStart(ATTACK_KEY_1, true));
    bool used = false;
    for (int f = 0; f < 100 && h->m_state == Z::COMBAT_ATTACK; f++) {
        Frame(w, 0);
        EXPECT_EQ(h->m_swordTrail->m_bIsUsed != 0, h->UseSwordTrail());
        used = used || h->m_swordTrail->m_bIsUsed;
    }
    EXPECT_TRUE(used);
    EXPECT_EQ(h->m_state, Z::COMBAT_IDLE);
    EXPECT_EQ(h->m_swordTrail->m_bIsUsed, 0);
}

TEST(HeroCombatPlacement, TheBlockTurnsToTheNearestEnemyInView)
{
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    DrawnSword(w);
    CActorHero* h = w.hero;
    CActorHuman* east = w.AddNpc(CActorHuman::WP_GUARD, 0);
    CActorHuman* west = w.AddNpc(CActorHuman::WP_GUARD, 0);
    CActorHuman* civilian = w.AddNpc(CActorHuman::WP_CIVILIAN, 0);
    ASSERT_TRUE(east && west && civilian);
    east->position.Init(HERO_X + 300, HERO_Y, 0);
    west->position.Init(HERO_X - 200, HERO_Y, 0);
    civilian->position.Init(HERO_X, HERO_Y + 100, 0);
    for (CActorHuman* n : {east, west, civilian})
        n->m_IsVisible = n->m_isFrustrumVisible = 1;
    // Only while waiting in the block.
    h->RotateBlockToClosestEnnemy();
    EXPECT_EQ(h->m_desired_dir, 0);
    h->SetState(Z::COMBAT_BLOCK_WAIT);
    h->RotateBlockToClosestEnnemy();
    EXPECT_EQ(h->m_desired_dir, 3072) << "the nearer guard, to the west";
    // Out of view, or beyond 600 cm: the other one.
    west->m_isFrustrumVisible = 0;
    h->RotateBlockToClosestEnnemy();
    EXPECT_EQ(h->m_desired_dir, 1024);
    east->position.x = HERO_X + 601;
    h->m_desired_dir = 77;
    h->RotateBlockToClosestEnnemy();
    EXPECT_EQ(h->m_desired_dir, 77);
}

TEST(HeroCombatPlacement, StandingOnAnOpponentsPlaceholder)
{
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    DrawnSword(w);
    CActorHero* h = w.hero;
    CActorHuman* npc = w.AddNpc(CActorHuman::WP_GUARD, 0);
    ASSERT_NE(npc, nullptr);
    ASSERT_NE(npc->m_pAnimation, nullptr);
    npc->position.Init(HERO_X + 100, HERO_Y - 100, 30);
    npc->SetAnim(A::SW_IDLE, CActorHuman::ANIM_LOOP);
    npc->m_pAnimation->SetFrame(3 << 10);

    int headings[4];
    Vector3d offsets[4];
    for (int q = 0; q < 4; q++) {
        npc->dir = 1024 * q;
        headings[q] = h->MoveToPlaceholder(npc, 1);
        offsets[q] = h->position - npc->position;
        EXPECT_EQ(h->m_vPos.z, Fx(30)) << "at the opponent's height";
    }
    EXPECT_GT(std::abs(offsets[0].x) + std::abs(offsets[0].y), 5) << "the hand placeholder lies off the opponent's feet";
    // The opponent's own frame stays where it was.
    EXPECT_EQ(npc->m_pAnimation->GetCurrentFrame(), 3 << 10);
    EXPECT_EQ(npc->GetCurrentAnim(), A::SW_IDLE);
    // The stand and the heading turn with the opponent.
    for (int q = 1; q < 4; q++) {
        Vector3d turned = offsets[0];
        turned.RotateZ(1024 * q);
        EXPECT_NEAR(offsets[q].x, turned.x, 2) << q;
        EXPECT_NEAR(offsets[q].y, turned.y, 2) << q;
        EXPECT_NEAR(((headings[q] - headings[0] - 1024 * q + 2048) & 4095) - 2048, 0, 8) << q;
    }
    // A model without the placeholder leaves the hero where it is.
    h->m_dir = 1234;
    const G3DXVECTOR3 before = h->m_vPos;
    EXPECT_EQ(h->MoveToPlaceholder(npc, 40), 1234);
    EXPECT_EQ(h->m_vPos.x, before.x);
    EXPECT_EQ(h->m_vPos.y, before.y);
}

TEST(HeroCombatPlacement, DizzyStarsOverTheReelingHero)
{
    HeroWorld w;
    ASSERT_TRUE(w.ok());
    SceneObject* stars = w.level()->m_dizzy_stars;
    ASSERT_NE(stars, nullptr);
    DrawnSword(w);
    CActorHero* h = w.hero;
    h->position.Init(HERO_X, HERO_Y, 40);
    h->dir = 1024;
    h->SetState(Z::COMBAT_UNBALANCED);
    h->DrawDizzy(nullptr);
    EXPECT_EQ(stars->tm.PosX(), HERO_X);
    EXPECT_EQ(stars->tm.PosY(), HERO_Y);
    EXPECT_EQ(stars->tm.PosZ(), 40 + h->m_nScale * 180 / 32 - 10);
    // On the ground: beside the hero, turned with it.
    h->SetState(Z::COMBAT_ONGROUND);
    h->DrawDizzy(nullptr);
    EXPECT_EQ(stars->tm.PosX(), HERO_X - 70);
    EXPECT_EQ(stars->tm.PosY(), HERO_Y);
    EXPECT_EQ(stars->tm.PosZ(), 90);
    // Standing: no stars drawn.
    h->SetState(Z::COMBAT_IDLE);
    stars->setTranslation(0, 0, 0);
    h->DrawDizzy(nullptr);
    EXPECT_EQ(stars->tm.PosX(), 0);
}

// An evade from the block, or a draw while walking, ends back in the block.
TEST(HeroCombatFrame, AnEvadeOrAWalkingDrawEndsInTheBlock)
{
    for (Z::_enum from : {Z::COMBAT_BLOCK_EVADE, Z::COMBAT_WALK_UNSHEATH}) {
        SCOPED_TRACE(from);
        HeroWorld w;
        ASSERT_TRUE(w.ok());
        DrawnSword(w);
        CActorHero* h = w.hero;
        h->SetState(from);
        h->SetAnim(from == Z::COMBAT_BLOCK_EVADE ? A::SWBL_EVADEL_SWBL : A::WALK_UNSHEATH, CActor::ANIM_MODE);
        for (int f = 0; f < 60 && h->m_state == from; ++f)
            Frame(w, 0, Key_DS_BLOCK);
        EXPECT_EQ(h->m_state, Z::COMBAT_BLOCK_WAIT);
        EXPECT_EQ(h->GetCurrentAnim(), A::SW_BLOCK);
    }
}

// Running off a 3 m ledge with the sword drawn and no edge taken: the hero
// falls, his sword put away, down to the floor.
namespace {

// A block from x 2 to 11 m and y 2 to 18 m, `height` metres high.
datakit::CollisionBox LedgeBlock(double height)
{
    datakit::CollisionBox ledge;
    ledge.minX = datakit::Metres(2);
    ledge.maxX = datakit::Metres(11);
    ledge.minY = datakit::Metres(2);
    ledge.maxY = datakit::Metres(18);
    ledge.minZ = 0;
    ledge.maxZ = datakit::Metres(height);
    return ledge;
}

// The hero on the block 1 m short of its end, facing it, with the sword drawn.
void StandWithTheSwordDrawnNearTheEnd(HeroWorld& w)
{
    CActorHero* h = w.hero;
    w.PlaceOnGround(datakit::Metres(10), datakit::Metres(10), 1024);
    h->m_weaponNumUses[CActorDummy::WEAPON_SWORD] = -1;
    h->m_selectedWeapon = CActorDummy::WEAPON_SWORD;
    h->m_isSwordOut = 1;
    h->SwordShow();
}

} // namespace

// Running off a 3 m ledge with the sword drawn, or drawing it, and no edge
// taken: the hero falls from that state, the sword put away, down to the floor.
TEST(HeroCombatFrame, RunningOffALedgeWithTheSwordDrawnFallsWithTheSwordPutAway)
{
    const struct {
        Z::_enum state;
        int anim;
        bool swordOut;
    } cases[] = {
        {Z::COMBAT_RUN, A::SWORD_RUN, true},
        {Z::COMBAT_RUN_UNSHEATH, A::RUN_UNSHEATH, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        HeroWorld w(qvtest::FloorWith({LedgeBlock(3)}));
        ASSERT_TRUE(w.ok());
        CActorHero* h = w.hero;
        StandWithTheSwordDrawnNearTheEnd(w);
        // Close enough to the end that the draw is still playing.
        w.PlaceOnGround(datakit::Metres(10.8), datakit::Metres(10), 1024);
        h->m_isSwordOut = c.swordOut;
        h->SetAnim(c.anim, CActor::ANIM_MODE);
        h->SetState(c.state);
        HeroInput in;
        in.stick = {2, 1024};
        w.SetInput(in);
        int before = c.state;
        for (int f = 0; f < 60 && h->m_state != Z::FALL; ++f) {
            before = h->m_state;
            w.Play(1);
        }
        ASSERT_EQ(h->m_state, Z::FALL) << w.TraceText();
        EXPECT_EQ(before, c.state) << "fell from the state itself";
        EXPECT_EQ(h->GetCurrentAnim(), A::JUMP_DOWN_IDLE);
        w.SetInput(HeroInput());
        w.Play(30);
        EXPECT_EQ(h->m_isSwordOut, 0) << "the sword is put away";
        EXPECT_FALSE(h->HasSwordOut());
        EXPECT_EQ(h->m_vPos.z, 0) << w.TraceText();
    }
}

// Walking off a ledge with the sword drawn: put back where he last stood, the
// hero first tries the edge he walked off and hangs from a 5 m one; from a 3 m
// one he falls. Either way the sword is put away.
TEST(HeroCombatFrame, WalkingOffALedgeWithTheSwordDrawnTriesItsEdgeFirst)
{
    struct Case {
        double height;
        Z::_enum state;
    };
    const Case cases[] = {{5, Z::HANGWALL_GET_DOWN}, {3, Z::FALL}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        datakit::CollisionBox ledge = LedgeBlock(c.height);
        ledge.codes = {RIGID_KIND_LEDGE, 0, 0, 0, 0, 0};
        HeroWorld w(qvtest::FloorWith({ledge}));
        ASSERT_TRUE(w.ok());
        CActorHero* h = w.hero;
        StandWithTheSwordDrawnNearTheEnd(w);
        h->SetAnim(A::AL_SWORD_STEP, CActor::ANIM_MODE);
        h->SetState(Z::COMBAT_WALK);
        h->SetMovementFlagOn(CActorHero::MOVE_FORCED_WALK);
        HeroInput in;
        in.stick = {1, 1024};
        w.SetInput(in);
        GFIXED lastOnLedge = 0;
        bool left = false;
        for (int f = 0; f < 100 && !left; ++f) {
            if (h->m_on_ground)
                lastOnLedge = h->m_vPos.x;
            w.Play(1);
            left = !h->IsCombatState(h->m_state);
        }
        ASSERT_TRUE(left) << w.TraceText();
        ASSERT_EQ(h->m_state, c.state) << w.TraceText();
        if (c.state == Z::HANGWALL_GET_DOWN) {
            EXPECT_EQ(h->m_dir, 3072);
            EXPECT_EQ(h->m_vPos.z, datakit::Metres(c.height));
        } else {
            EXPECT_EQ(h->GetCurrentAnim(), A::JUMP_DOWN_IDLE);
            EXPECT_EQ(h->m_fall_initial_z, datakit::Metres(c.height)) << "from where he last stood";
            EXPECT_LT(h->m_vPos.x - lastOnLedge, datakit::Metres(0.3)) << w.TraceText();
        }
        w.SetInput(HeroInput());
        w.Play(1);
        EXPECT_EQ(h->m_isSwordOut, 0) << "the sword is put away";
    }
}

namespace {

// The hero's model with animation `anim` standing still at animation time -t
// from its first frame to its last, as the game's sword animations are timed.
datakit::LibraryObject HeroModelTimed(int anim, int t)
{
    datakit::SkelObject o = datakit::BuildHeroModel();
    o.animations[anim].tStart = o.animations[anim].tEnd = -t;
    o.boxes = datakit::CharacterBoxes(o);
    return {datakit::HERO_OBJECT_ID, datakit::WriteSkeletalObject(o)};
}

// Ids of `sounds` from `first` to `last`.
std::vector<int> Within(const std::vector<int>& sounds, int first, int last)
{
    std::vector<int> in;
    for (int id : sounds)
        if (id >= first && id <= last)
            in.push_back(id);
    return in;
}

} // namespace

// The first swing of a combo whooshes once, a sound of 166..169 drawn from the
// game's generator, when its animation time lies in its window (lower bound
// left out); times apart by 200 or less from the last whoosh stay silent.
TEST(HeroCombatFrame, TheSwingWhooshesInItsWindowOnceADraw)
{
    const struct {
        int t, lastWhoosh;
        bool whoosh;
    } cases[] = {
        {444519, 0, false}, {444520, 0, true}, {444651, 0, true}, {444652, 0, false}, {444600, 444400, false},
        {444600, 444399, true},
    };
    for (const auto& c : cases) {
        HeroWorld w(qvtest::LevelWorldMission::FloorWorld(), {HeroModelTimed(A::SW_IDLE_TO_SW_AT1, c.t)});
        ASSERT_TRUE(w.ok());
        for (int id = 166; id <= 169; id += c.whoosh ? 1 : 4) {
            SCOPED_TRACE(testing::Message() << "time " << c.t << ", sound " << id);
            DrawnSword(w);
            CActorHero* h = w.hero;
            h->m_lastWhooshTime = c.lastWhoosh;
            qvtest::SeedNextDraw(w.game(), 166, 169, id);
            Frame(w, Key_DS_Y);
            ASSERT_EQ(h->m_state, Z::COMBAT_ATTACK);
            ASSERT_EQ(h->GetCurrentAnim(), A::SW_IDLE_TO_SW_AT1);
            std::vector<int> sounds = w.Trace().back().sounds;
            for (int f = 0; f < 200 && h->m_state == Z::COMBAT_ATTACK; f++) {
                Frame(w, 0);
                sounds.insert(sounds.end(), w.Trace().back().sounds.begin(), w.Trace().back().sounds.end());
            }
            EXPECT_EQ(Within(sounds, 166, 169), c.whoosh ? std::vector<int>{id} : std::vector<int>{});
        }
    }
}

// While the first block of the chain plays at an animation time of 437619 to
// 437815, the blade clashes every frame, a sound of 162..165 drawn from the
// game's generator.
TEST(HeroCombatFrame, TheBlockClashesInItsWindowEveryFrame)
{
    const struct {
        int t;
        bool clash;
    } cases[] = {{437618, false}, {437619, true}, {437815, true}, {437816, false}};
    for (const auto& c : cases) {
        HeroWorld w(qvtest::LevelWorldMission::FloorWorld(), {HeroModelTimed(A::SW_BLOCK_TO_SW_BL1, c.t)});
        ASSERT_TRUE(w.ok());
        for (int id = 162; id <= 165; id += c.clash ? 1 : 4) {
            SCOPED_TRACE(testing::Message() << "time " << c.t << ", sound " << id);
            DrawnSword(w);
            CActorHero* h = w.hero;
            h->m_subState = ATTACK_1;
            h->SetState(Z::COMBAT_BLOCK);
            h->StartAnimSequence(s_block_to_idle[ATTACK_1]);
            ASSERT_EQ(h->GetCurrentAnim(), A::SW_BLOCK_TO_SW_BL1);
            for (int frame = 0; frame < 2; frame++) {
                qvtest::SeedNextDraw(w.game(), 162, 165, id);
                const u32 seed = w.game()->g_RandomSeed;
                Frame(w, 0);
                ASSERT_EQ(h->m_state, Z::COMBAT_BLOCK);
                EXPECT_EQ(Within(w.Trace().back().sounds, 162, 165),
                          c.clash ? std::vector<int>{id} : std::vector<int>{});
                if (c.clash) {
                    EXPECT_EQ(w.game()->g_RandomSeed, seed * 1664525u + 1013904223u) << "one draw";
                }
            }
        }
    }
}

// The reactions and holds of the fight, played through the hero's frame until
// they hand over: each ends in the state and animation of its own rule.
TEST(HeroCombatFrame, EachReactionPlaysOutIntoItsNextState)
{
    enum Weapon { SWORD_OUT, SWORD_AWAY, NO_WEAPON };
    const struct {
        const char* name;
        Z::_enum state;
        int a1, a2; // the chain the state starts with
        Weapon weapon;
        int health, timer, held;
        Z::_enum stateAfter;
        int animAfter;
        int frames;  // frames to the hand-over, -1 unchecked
        int heading; // the hero's heading afterwards (it starts at 0), -1 unchecked
    } cases[] = {
        {"the parry ends in the block, turned to the guard", Z::COMBAT_BLOCK, A::SW_BLOCK_TO_SW_BL1,
         A::SW_BL1_TO_SW_BLOCK, SWORD_OUT, 100, 0, Key_DS_BLOCK, Z::COMBAT_BLOCK_WAIT, A::SW_BLOCK, -1, 1024},
        {"the raised block settles into its stance", Z::COMBAT_BLOCK_WAIT, A::SW_IDLE_TO_SW_BLOCK, -1, SWORD_OUT,
         100, 0, Key_DS_BLOCK, Z::COMBAT_BLOCK_WAIT, A::SW_BLOCK, -1, -1},
        {"let go of a grab: turned about, the sword ready", Z::COMBAT_HIT, A::SW_IDLE_TO_CHESTGREBBED,
         A::CHESTGRABBED_TO_IDLE, SWORD_OUT, 100, 0, 0, Z::COMBAT_IDLE, A::SW_IDLE, -1, 2048},
        {"a plain hit, no sword in hand: idle", Z::COMBAT_HIT, A::SW_IDLE_TO_SW_DM1, A::SW_DM1_TO_SW_IDLE, NO_WEAPON,
         100, 0, 0, Z::IDLE, A::IDLE_WAIT, -1, 0},
        {"countered, the sword out: reels back to the stance", Z::COMBAT_HIT_TO_UNBALANCED, A::SW_AT1_COUNTERED,
         A::UNB_S_TO_UNB_IDLE, SWORD_OUT, 100, 0, 0, Z::COMBAT_IDLE, A::SW_IDLE, -1, -1},
        {"countered, the sword away: reels back to idle", Z::COMBAT_HIT_TO_UNBALANCED, A::SW_AT1_COUNTERED,
         A::UNB_S_TO_UNB_IDLE, SWORD_AWAY, 100, 0, 0, Z::IDLE, A::IDLE_WAIT, -1, -1},
        {"down, the count runs out: up with the sword", Z::COMBAT_ONGROUND, A::ONGROUND_IDLE, -1, SWORD_OUT, 100, 3,
         0, Z::COMBAT_IDLE, A::ONGROUND_TO_SW_IDLE, 4, -1},
        {"down, no sword in hand: up to idle", Z::COMBAT_ONGROUND, A::ONGROUND_IDLE, -1, NO_WEAPON, 100, 3, 0,
         Z::IDLE, A::IDLE_WAIT, 4, -1},
        {"the silent kill's strike ends in the hold", Z::SILENT_KILL_ATTACK, A::KILL_BACK_ZABRIN, -1, SWORD_AWAY, 100,
         0, 0, Z::SILENT_KILL_IDLE, A::KILLBACK_MC_IDLE, -1, -1},
        {"the silent kill done: idle", Z::SILENT_KILL_DONE, A::KILLBACKMC_TO_IDLE, -1, SWORD_AWAY, 100, 0, 0, Z::IDLE,
         A::IDLE_WAIT, -1, -1},
        {"hit out of the hold: idle", Z::SILENT_KILL_HIT, A::KILLBACKMC_TO_UNBALANCE, -1, SWORD_AWAY, 100, 0, 0,
         Z::IDLE, A::IDLE_WAIT, -1, -1},
        {"the sword master's bounce ends in the stance", Z::SG_BOUNCE_BACK, A::INT01_TO_SWBL11, A::SWBL11_TO_SWIDLE,
         SWORD_OUT, 100, 0, 0, Z::COMBAT_IDLE, A::SW_IDLE, -1, -1},
        {"the evade of the master's first blow ends in the block", Z::SG_EVADE_1, A::INT01_TO_EVADE01,
         A::EVADE01_TO_INT02, SWORD_OUT, 100, 0, Key_DS_BLOCK, Z::COMBAT_BLOCK_WAIT, A::SW_BLOCK, -1, -1},
    };
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    // A guard to the east the block turns to.
    CActorHuman* guard = w.AddNpc(CActorHuman::WP_GUARD, 0);
    ASSERT_NE(guard, nullptr);
    guard->position.Init(HERO_X + 300, HERO_Y, 0);
    guard->m_IsVisible = guard->m_isFrustrumVisible = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DrawnSword(w);
        CActorHero* h = w.hero;
        if (c.weapon != SWORD_OUT) {
            h->m_isSwordOut = 0;
            h->SwordHide();
        }
        if (c.weapon == NO_WEAPON)
            h->ActivateWeapon(CActorDummy::WEAPON_SWORD, false, CActorDummy::WEAPON_NONE);
        h->SetHealthPoints(c.health);
        h->m_timer = c.timer;
        h->SetState(c.state);
        h->StartAnimSequence(c.a1, c.a2, -1, -1);
        w.level()->m_messageTimer = 0;
        int frames = 0;
        while (frames < 300 && h->m_state == c.state && h->GetCurrentAnim() != c.animAfter) {
            Frame(w, 0, c.held);
            frames++;
        }
        EXPECT_EQ(h->m_state, c.stateAfter) << w.TraceText();
        EXPECT_EQ(h->GetCurrentAnim(), c.animAfter);
        if (c.frames >= 0) {
            EXPECT_EQ(frames, c.frames);
        } else {
            EXPECT_GT(frames, 1) << "the animation plays out first";
        }
        if (c.heading >= 0) {
            EXPECT_EQ(h->m_desired_dir, c.heading);
            if (c.state != Z::COMBAT_BLOCK) {
                EXPECT_EQ(h->m_dir, c.heading);
            }
        }
        if (c.stateAfter == Z::SILENT_KILL_IDLE) {
            EXPECT_EQ(h->m_timer, 32);
        }
        // Only a finished silent kill shows its message.
        EXPECT_EQ(w.level()->m_messageTimer, c.state == Z::SILENT_KILL_DONE ? 75 : 0);
    }
}

// Knocked down with the count still running, the lying animation starts again
// each time it ends.
TEST(HeroCombatFrame, DownTheLyingAnimationRepeats)
{
    HeroWorld w;
    ASSERT_TRUE(w.ok());
    DrawnSword(w);
    CActorHero* h = w.hero;
    h->SetState(Z::COMBAT_ONGROUND);
    h->SetAnim(A::ONGROUND_IDLE, CActor::ANIM_MODE);
    const int length = h->m_pAnimation->GetFramesCount();
    h->m_timer = 1000;
    int restarts = 0, last = h->m_pAnimation->GetCurrentFrame();
    for (int f = 0; f < 200; f++) {
        Frame(w, 0);
        ASSERT_EQ(h->m_state, Z::COMBAT_ONGROUND);
        ASSERT_EQ(h->GetCurrentAnim(), A::ONGROUND_IDLE);
        if (h->m_pAnimation->GetCurrentFrame() < last)
            restarts++;
        last = h->m_pAnimation->GetCurrentFrame();
    }
    EXPECT_GE(restarts, 2) << "length " << length;
    EXPECT_EQ(h->m_timer, 800);
}

// With the sword drawn the walk flag alone picks the step or the run; a sheath
// asked for on the run waits for the stride to end, puts the sword away and runs
// on without it.
TEST(HeroCombatFrame, WalkingRunningAndSheathingOnTheRun)
{
    HeroWorld w;
    ASSERT_TRUE(w.ok());
    CActorHero* h = w.hero;
    w.PlaceOnGround(datakit::Metres(2), datakit::Metres(10), 1024);
    h->m_weaponNumUses[CActorDummy::WEAPON_SWORD] = -1;
    h->ActivateWeapon(CActorDummy::WEAPON_SWORD, true, CActorDummy::WEAPON_NONE);
    h->m_isSwordOut = 1;
    h->SwordShow();
    h->SetAnim(A::AL_SWORD_STEP, CActor::ANIM_MODE);
    h->SetState(Z::COMBAT_WALK);
    HeroInput in;
    in.stick = {1, 1024};
    w.SetInput(in);
    // Nothing forces the walk: the run.
    w.Play(1);
    EXPECT_EQ(h->m_state, Z::COMBAT_RUN);
    EXPECT_EQ(h->GetCurrentAnim(), A::SWORD_RUN);
    // A forced walk: the step, started again each time it ends.
    h->SetMovementFlagOn(CActorHero::MOVE_FORCED_WALK);
    w.Play(1);
    EXPECT_EQ(h->m_state, Z::COMBAT_WALK);
    EXPECT_EQ(h->GetCurrentAnim(), A::AL_SWORD_STEP);
    int restarts = 0, last = h->m_pAnimation->GetCurrentFrame();
    for (int f = 0; f < 60 && restarts == 0; f++) {
        w.Play(1);
        ASSERT_EQ(h->m_state, Z::COMBAT_WALK);
        ASSERT_EQ(h->GetCurrentAnim(), A::AL_SWORD_STEP);
        restarts += h->m_pAnimation->GetCurrentFrame() < last;
        last = h->m_pAnimation->GetCurrentFrame();
    }
    EXPECT_EQ(restarts, 1);

    // Back to the run, with a sheath asked for.
    h->SetMovementFlagOff(CActorHero::MOVE_FORCED_WALK);
    w.Play(1);
    ASSERT_EQ(h->m_state, Z::COMBAT_RUN);
    h->m_sheatUnsheatSword = 1;
    int frames = 0;
    for (; frames < 60 && h->m_state == Z::COMBAT_RUN; frames++) {
        EXPECT_EQ(h->GetCurrentAnim(), A::SWORD_RUN);
        w.Play(1);
    }
    ASSERT_EQ(h->m_state, Z::COMBAT_RUN_SHEATH) << w.TraceText();
    EXPECT_GT(frames, 1) << "the stride ends first";
    EXPECT_EQ(h->GetCurrentAnim(), A::RUN_SHEATH);
    EXPECT_EQ(h->m_isSwordOut, 0);
    EXPECT_TRUE(h->HasSwordOut()) << "still in the hand";
    bool awayBeforeTheEnd = false;
    for (frames = 0; frames < 60 && h->m_state == Z::COMBAT_RUN_SHEATH; frames++) {
        awayBeforeTheEnd = awayBeforeTheEnd || !h->HasSwordOut();
        w.Play(1);
    }
    EXPECT_EQ(h->m_state, Z::RUN) << w.TraceText();
    EXPECT_EQ(h->GetCurrentAnim(), A::RUN);
    EXPECT_TRUE(awayBeforeTheEnd) << "put away at its frame, before the animation ends";
    EXPECT_FALSE(h->HasSwordOut());
    EXPECT_EQ(h->m_selectedWeapon, CActorDummy::WEAPON_NONE);
    EXPECT_EQ(h->m_sheatUnsheatSword, 0);
}

// The stab of a guard on the ground lands once, as the hero's frame passes 3
// (3072 in 1/1024), whatever the chain does before and after.
TEST(HeroCombatFrame, TheStabOfAGuardOnTheGroundLandsOnceAtItsFrame)
{
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    DrawnSword(w);
    CActorHuman* guard = Guard(w, 150, 1000);
    ASSERT_NE(guard, nullptr);
    guard->SetState(H::COMBAT_ONGROUND);
    CActorHero* h = w.hero;
    Frame(w, Key_DS_Y);
    ASSERT_EQ(h->m_state, Z::COMBAT_ATTACK);
    ASSERT_EQ(h->m_subState, ATTACK_ONGROUND);
    const int damage = h->GetSwordDamage(ATTACK_ONGROUND);
    ASSERT_GT(damage, 0);
    std::vector<int> landedAt;
    for (int f = 0; f < 200 && h->m_state == Z::COMBAT_ATTACK; f++) {
        const int before = guard->GetHealthPoints(), frameBefore = h->m_pAnimation->GetCurrentFrame();
        Frame(w, 0);
        if (guard->GetHealthPoints() != before) {
            landedAt.push_back(h->m_pAnimation->GetCurrentFrame());
            EXPECT_LE(frameBefore, 3072);
            EXPECT_EQ(guard->GetHealthPoints(), std::max(0, before - damage));
        }
    }
    ASSERT_EQ(landedAt.size(), 1u);
    EXPECT_GT(landedAt[0], 3072);
    EXPECT_EQ(h->m_frameEvent, 0);
    EXPECT_EQ(h->m_state, Z::COMBAT_IDLE);
}

// A swing at no one breaks a breakable object within 150 cm in front; a snake
// sparkles as it dies. Anything else, or farther, stays.
TEST(HeroCombatFrame, ASwingAtNoOneBreaksWhatLiesInFront)
{
    const struct {
        const char* name;
        int kind, dist;
        bool broken, sparkles;
    } cases[] = {
        {"breakable", LevelObject::KIND_BREAKABLE, 100, true, false},
        {"snake", LevelObject::KIND_SNAKE, 140, true, true},
        {"a box", LevelObject::KIND_BOX, 100, false, false},
        {"breakable out of reach", LevelObject::KIND_BREAKABLE, 160, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InteractionWorld w;
        ASSERT_TRUE(w.ok());
        DrawnSword(w);
        LevelObject* o = w.Object(c.kind, 0, -c.dist);
        ASSERT_NE(o, nullptr);
        CActorHero* h = w.hero;
        Frame(w, Key_DS_Y);
        ASSERT_EQ(h->m_state, Z::COMBAT_ATTACK);
        ASSERT_EQ(h->m_opponent, nullptr);
        for (int f = 0; f < 100 && h->m_state == Z::COMBAT_ATTACK; f++)
            Frame(w, 0);
        EXPECT_EQ(o->getActorFlag(ACTOR_FLAG_DESTROYED) != 0, c.broken);
        int sparkles = 0;
        for (int i = 0; i < Level::NUM_SPARKLE_SLOTS; i++) {
            if (w.level()->m_attack_sparkles_used[i]) {
                sparkles++;
                EXPECT_EQ(w.level()->m_attack_sparkles_type[i], 2);
            }
        }
        EXPECT_EQ(sparkles, c.sparkles ? 1 : 0);
    }
}

// The lying count's own end for a hero without health: the death on the ground.
// (In the game the frame's death check comes first, so the step is driven alone.)
TEST(HeroCombatFrame, DownWithoutHealthTheCountEndsInDeath)
{
    HeroWorld w;
    ASSERT_TRUE(w.ok());
    DrawnSword(w);
    CActorHero* h = w.hero;
    h->SetState(Z::COMBAT_ONGROUND);
    h->SetAnim(A::ONGROUND_IDLE, CActor::ANIM_MODE);
    h->SetHealthPoints(0);
    h->m_timer = 1;
    h->UpdateCombat();
    EXPECT_EQ(h->m_state, Z::COMBAT_ONGROUND);
    EXPECT_EQ(h->m_timer, 0);
    h->UpdateCombat();
    EXPECT_EQ(h->m_state, Z::DYING);
    EXPECT_EQ(h->GetCurrentAnim(), A::ONGROUND_DEATH);
}

// The sword drawn on the run: the run goes on with the sword, in hand, ready.
TEST(HeroCombatFrame, DrawingTheSwordOnTheRun)
{
    HeroWorld w;
    ASSERT_TRUE(w.ok());
    CActorHero* h = w.hero;
    w.PlaceOnGround(datakit::Metres(2), datakit::Metres(10), 1024);
    h->m_weaponNumUses[CActorHero::WEAPON_SWORD] = -1;
    h->SetAnim(A::RUN, CActor::ANIM_MODE);
    h->SetState(Z::RUN);
    HeroInput in;
    in.stick = {2, 1024};
    in.keysPressed = in.keysCurrent = KEY_TOGGLE_SWORD;
    w.SetInput(in);
    w.Play(1);
    in.keysPressed = in.keysCurrent = 0;
    w.SetInput(in);
    for (int f = 0; f < 60 && h->m_state != Z::COMBAT_RUN_UNSHEATH; f++)
        w.Play(1);
    ASSERT_EQ(h->m_state, Z::COMBAT_RUN_UNSHEATH) << w.TraceText();
    EXPECT_EQ(h->GetCurrentAnim(), A::RUN_UNSHEATH);
    EXPECT_FALSE(h->HasSwordOut()) << "not in the hand yet";
    int frames = 0;
    for (; frames < 60 && h->m_state == Z::COMBAT_RUN_UNSHEATH; frames++)
        w.Play(1);
    EXPECT_GT(frames, 1);
    EXPECT_EQ(h->m_state, Z::COMBAT_RUN) << w.TraceText();
    EXPECT_EQ(h->GetCurrentAnim(), A::SWORD_RUN);
    EXPECT_TRUE(h->HasSwordOut());
    EXPECT_EQ(h->m_isSwordOut, 1);
    EXPECT_EQ(h->m_selectedWeapon, CActorHero::WEAPON_SWORD);
    EXPECT_EQ(h->m_sheatUnsheatSword, 0);
}

// The eighth swing sweeps the crowd: a guard beside the hero is knocked down
// while the blade passes; the opponent takes the blow itself.
TEST(HeroCombatFrame, TheEighthSwingSweepsTheCrowd)
{
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    DrawnSword(w);
    CActorHero* h = w.hero;
    CActorHuman* opponent = Guard(w, 150, 1000);
    CActorHuman* beside = w.AddNpc(CActorHuman::WP_GUARD, 0);
    ASSERT_TRUE(opponent && beside);
    beside->position.Init(HERO_X + 200, HERO_Y, 0);
    beside->SetBehaviour(CActorHuman::BEHAVIOUR_DEFAULT);
    beside->SetState(H::IDLE); // ready for what comes
    opponent->SetState(H::COMBAT_HIT);
    h->SetOpponent(opponent);
    opponent->SetOpponent(h);
    h->SetState(Z::COMBAT_ATTACK);
    h->m_subState = ATTACK_8;
    h->m_attackType = ATTACK_KEY_NONE;
    h->StartAnimSequence(s_attacks[ATTACK_8]);
    ASSERT_EQ(h->GetCurrentAnim(), A::SW_AT6_TO_AT8);
    const int health = opponent->GetHealthPoints();
    std::vector<int> sounds;
    for (int f = 0; f < 200 && h->m_state == Z::COMBAT_ATTACK; f++) {
        Frame(w, 0);
        sounds.insert(sounds.end(), w.Trace().back().sounds.begin(), w.Trace().back().sounds.end());
    }
    EXPECT_EQ(h->m_state, Z::COMBAT_IDLE);
    EXPECT_EQ(beside->m_state, H::COMBAT_HIT_TO_GROUND);
    EXPECT_EQ(beside->dir, 3072) << "turned to the hero";
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 89), 1) << "the one sweep hit";
    EXPECT_EQ(opponent->m_state, H::COMBAT_HIT_TO_GROUND) << "knocked down by the blow";
    EXPECT_EQ(opponent->GetHealthPoints(), std::max(0, health - h->GetSwordDamage(ATTACK_8)));
}

namespace {

// A floor 20 m square rising toward +X at 20 degrees: too steep to stand on flat.
datakit::CollisionWorldData Incline()
{
    datakit::CollisionWorldData w;
    const int top = datakit::Metres(20 * 0.36397);
    const int16_t a = w.AddVertex(0, 0, 0), b = w.AddVertex(datakit::Metres(20), 0, top),
                  c = w.AddVertex(datakit::Metres(20), datakit::Metres(20), top),
                  d = w.AddVertex(0, datakit::Metres(20), 0);
    w.AddQuad(a, b, c, d);
    datakit::LinkCollisionNeighbours(w);
    datakit::SortCollisionWorld(w);
    return w;
}

} // namespace

// On steep ground with no enemy about, a hero turned downhill puts the sword away
// by himself; turned uphill, or with a fight near, he keeps it.
TEST(HeroCombatFrame, DownhillWithNoOneAboutTheSwordGoesAway)
{
    const struct {
        const char* name;
        int heading;
        bool enemy, sheathes;
    } cases[] = {
        {"downhill", 3072, false, true},
        {"uphill", 1024, false, false},
        {"downhill, a fight near", 3072, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NpcWorld w(nullptr, Incline());
        ASSERT_TRUE(w.ok());
        CActorHero* h = w.hero;
        w.PlaceOnGround(datakit::Metres(10), datakit::Metres(10), c.heading);
        h->m_weaponNumUses[CActorHero::WEAPON_SWORD] = -1;
        h->ActivateWeapon(CActorHero::WEAPON_SWORD, true, CActorHero::WEAPON_NONE);
        h->m_isSwordOut = 1;
        h->SwordShow();
        h->SetAnim(A::SW_IDLE, CActor::ANIM_MODE);
        h->SetState(Z::COMBAT_IDLE);
        if (c.enemy) {
            CActorHuman* g = w.AddNpc(CActorHuman::WP_GUARD, 0);
            ASSERT_NE(g, nullptr);
            g->position = h->position;
            g->position.x += 500;
            g->SetBehaviour(CActorHuman::BEHAVIOUR_COMBAT);
            ASSERT_TRUE(g->IsInCombat());
        }
        Frame(w, 0);
        if (c.sheathes) {
            EXPECT_EQ(h->m_state, Z::COMBAT_SHEATH);
            EXPECT_EQ(h->m_nextState, Z::COMBAT_TO_IDLE_FAKE);
            EXPECT_EQ(h->m_isSwordOut, 0);
            Frame(w, 0);
            EXPECT_EQ(h->m_state, Z::IDLE) << "at once, without the sheath's animation";
            EXPECT_EQ(h->m_nextState, -1);
            EXPECT_FALSE(h->HasSwordOut());
            EXPECT_EQ(h->m_selectedWeapon, CActorHero::WEAPON_NONE);
        } else {
            EXPECT_EQ(h->m_state, Z::COMBAT_IDLE);
            EXPECT_TRUE(h->HasSwordOut());
        }
    }
}
