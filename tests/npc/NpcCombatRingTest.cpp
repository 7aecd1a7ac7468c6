// The combat ring and the shield guards' ring: joining, spreading bearings,
// giving up and walking home, waiting one's turn, the shield guard's leash and
// bash, no closing in on a hero in the air, and running after a hero who gets
// away.
#include <gtest/gtest.h>

#include "Actors/Behaviours/CCombatBehaviour.h"
#include "Actors/Behaviours/CShieldGuyBehavior.h"
#include "Actors/Hero/CActorHero.h"
#include "Actors/Human/CActorHuman.h"
#include "Game.h"
#include "Level/CAlarmManager.h"
#include "Level/Level.h"
#include "MissionScriptBuilder.h"
#include "NpcCombatSupport.h"
#include "NpcWorld.h"

namespace npc_combat_ring_test {

using qvtest::NpcWorld;
typedef HumanState H;
typedef ZabrinState Z;

namespace {
const int HERO_X = 1000, HERO_Y = 1000;
const u32 HERO_IN_CROWD = 4;

struct Ring {
    NpcWorld w;
    explicit Ring(const datakit::MissionResource* resource = nullptr) : w(resource)
    {
        if (w.ok()) {
            w.Place(HERO_X * 65536 / 100, HERO_Y * 65536 / 100, 0, 0);
            w.hero->SetState(Z::IDLE);
        }
    }
    // A guard (or another kind) at (x, y) cm, idle, joined to the ring.
    CActorHuman* Join(int x, int y, int wpType = CActorHuman::WP_GUARD)
    {
        CActorHuman* n = w.AddNpc(wpType, 0);
        if (!n)
            return nullptr;
        n->position.Init(x, y, 0);
        n->SetState(H::IDLE);
        n->SetBehaviour(CActorHuman::BEHAVIOUR_COMBAT);
        return n;
    }
    CCombatBehaviour* ring() { return static_cast<CCombatBehaviour*>(CCombatBehaviour::m_Root); }
    // The ring's record of n, which must be in the ring.
    CCombatBehaviour::Combatant& rec(CActorHuman* n)
    {
        const int idx = ring()->GetActorIdx(n);
        EXPECT_GE(idx, 0) << "not in the ring";
        return ring()->m_Combatants[idx < 0 ? 0 : idx];
    }
};
} // namespace

TEST(CombatRing, JoiningGuardsGetABearingFromTheHero)
{
    Ring r;
    ASSERT_TRUE(r.w.ok());
    for (int k = 0; k < 12; ++k) {
        CActorHuman* n = r.Join(HERO_X + 300, HERO_Y);
        ASSERT_NE(n, nullptr);
        const CCombatBehaviour::Combatant& c = r.rec(n);
        EXPECT_GE(c.m_CombatantsDir, 1024 - 341);
        EXPECT_LE(c.m_CombatantsDir, 1024 + 341);
        EXPECT_GE(c.m_CombatantsDist, 150);
        EXPECT_LE(c.m_CombatantsDist, 200);
        EXPECT_GE(c.m_CombatantsTime, 5);
        EXPECT_LE(c.m_CombatantsTime, 50);
        EXPECT_EQ(c.m_bCloseCombatEngaged, 1);
        EXPECT_EQ(c.m_ResumePos.x, HERO_X + 300);
        EXPECT_TRUE(n->IsInCombat());
    }
    EXPECT_EQ(r.ring()->m_RandomDistLimit, 200);
    // Sixteen at most.
    for (int k = 0; k < 4; ++k)
        r.Join(HERO_X, HERO_Y + 300);
    CActorHuman* extra = r.Join(HERO_X, HERO_Y + 300);
    EXPECT_EQ(r.ring()->m_NumActors, 16);
    EXPECT_EQ(extra->m_CurrentBehaviour, nullptr);
}

TEST(CombatRing, SpreadAngles)
{
    const struct {
        const char* name;
        int dirs[3];
        int pushed, neighbour; // record indices, -1 none
    } cases[] = {
        {"255 apart are pushed", {1000, 1255, 3000}, 1, 0},
        {"256 apart stay", {1000, 1256, 3000}, -1, -1},
        {"4000 and 50 are 146 apart", {4000, 50, 2000}, 0, 1},
        {"3800 and 50 are 346 apart", {3800, 50, 2000}, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ring r;
        ASSERT_TRUE(r.w.ok());
        CActorHuman* n[3];
        for (int k = 0; k < 3; ++k) {
            n[k] = r.Join(HERO_X + 300, HERO_Y + 100 * k);
            r.rec(n[k]).m_CombatantsDir = c.dirs[k];
            r.rec(n[k]).m_CombatantsTime = 7;
            r.rec(n[k]).m_CombatantsDist = 170;
        }
        r.ring()->SpreadAngles();
        for (int k = 0; k < 3; ++k) {
            const CCombatBehaviour::Combatant& rc = r.rec(n[k]);
            EXPECT_EQ(rc.m_CombatantsDir != c.dirs[k], k == c.pushed) << k;
            // The placement timer takes the new spot at once; the distance stays.
            EXPECT_EQ(rc.m_CombatantsTime, k == c.pushed ? 50 : 7) << k;
            EXPECT_EQ(rc.m_CombatantsDist, 170);
        }
        // A pushed bearing lands 256..512 from its neighbour's, around the circle.
        if (c.pushed >= 0) {
            int gap = ((r.rec(n[c.pushed]).m_CombatantsDir - c.dirs[c.neighbour]) % 4096 + 4096) % 4096;
            if (gap > 2048)
                gap = 4096 - gap;
            EXPECT_GE(gap, 256);
            EXPECT_LE(gap, 512);
        }
    }
    // Two guards are never spread.
    Ring r;
    ASSERT_TRUE(r.w.ok());
    CActorHuman* a = r.Join(HERO_X + 300, HERO_Y);
    CActorHuman* b = r.Join(HERO_X + 300, HERO_Y + 50);
    r.rec(a).m_CombatantsDir = 1000;
    r.rec(b).m_CombatantsDir = 1001;
    r.ring()->SpreadAngles();
    EXPECT_EQ(r.rec(a).m_CombatantsDir, 1000);
    EXPECT_EQ(r.rec(b).m_CombatantsDir, 1001);
}

TEST(CombatRing, WithoutSightTheGuardWalksHomeAfter121Frames)
{
    Ring r;
    ASSERT_TRUE(r.w.ok());
    // In a crowd the hero is not seen.
    r.w.hero->m_movement_flags |= HERO_IN_CROWD;
    CActorHuman* n = r.Join(HERO_X + 150, HERO_Y);
    n->m_stance = E_Stance::STANCE_AGGRESSIVE;
    n->SwordShow();
    n->m_isSwordOut = 1;
    // It has followed the hero a little way from where it joined.
    n->position.Init(HERO_X, HERO_Y + 150, 0);
    for (int f = 0; f < 120; ++f)
        r.ring()->Update();
    EXPECT_EQ(r.rec(n).m_CoolDownTimer, 120);
    EXPECT_EQ(r.rec(n).m_bCloseCombatEngaged, 1);
    EXPECT_TRUE(n->HasSwordOut());
    r.ring()->Update();
    // Frame 121: it gives up and puts its sword away first.
    EXPECT_EQ(r.rec(n).m_bCloseCombatEngaged, 0);
    EXPECT_EQ(n->m_state, H::COMBAT_SHEATH);
    for (int f = 0; f < 400 && n->m_state == H::COMBAT_SHEATH; ++f)
        n->UpdateCombat();
    ASSERT_EQ(n->m_state, H::IDLE);
    r.ring()->Update();
    EXPECT_EQ(n->m_state, H::WALK);
    int x, y, z;
    n->GetTarget(x, y, z);
    EXPECT_EQ(x, HERO_X + 150);
    EXPECT_EQ(y, HERO_Y);
    // 30 cm from home it is still on its way; within 29 cm it leaves the ring.
    n->position.Init(HERO_X + 150, HERO_Y + 30, 0);
    r.ring()->Update();
    EXPECT_TRUE(n->IsInCombat());
    n->position.Init(HERO_X + 150, HERO_Y + 29, 0);
    r.ring()->Update();
    EXPECT_FALSE(n->IsInCombat());
    ASSERT_NE(n->m_CurrentBehaviour, nullptr);
    EXPECT_EQ(n->m_CurrentBehaviour->GetBehaviourType(), CActorHuman::BEHAVIOUR_DEFAULT);
    EXPECT_EQ(n->m_stance, E_Stance::STANCE_NORMAL);
    EXPECT_EQ(r.ring()->m_NumActors, 0);
}

TEST(CombatRing, SightKeepsTheAlarmUpAndCoolDownSendsHome)
{
    Ring r;
    ASSERT_TRUE(r.w.ok());
    CActorHuman* n = r.Join(HERO_X + 150, HERO_Y);
    n->dir = 3072; // facing the hero
    n->SwordShow();
    n->m_isSwordOut = 1;
    CAlarmManager* alarm = r.w.level()->m_pAlarmManager;
    ASSERT_NE(alarm, nullptr);
    alarm->SetGlobalAlarmLevel(0);
    r.ring()->m_Combatants[0].m_CoolDownTimer = 100;
    r.ring()->Update();
    EXPECT_EQ(alarm->GetGlobalAlarmLevel(), 100);
    EXPECT_EQ(r.rec(n).m_CoolDownTimer, 0);
    // In the crowd the hero is not seen, nor when the guard looks away.
    r.w.hero->m_movement_flags |= HERO_IN_CROWD;
    r.ring()->Update();
    EXPECT_EQ(r.rec(n).m_CoolDownTimer, 1);
    r.w.hero->m_movement_flags &= ~HERO_IN_CROWD;
    n->dir = 1024;
    n->SetState(H::IDLE);
    r.ring()->Update();
    EXPECT_EQ(r.rec(n).m_CoolDownTimer, 2);

    // Called off: it gives up although it sees the hero.
    n->position.Init(HERO_X, HERO_Y + 150, 0);
    n->SwordHide();
    n->m_isSwordOut = 0;
    n->SetState(H::IDLE);
    CCombatBehaviour::CoolDownAll();
    r.ring()->Update();
    EXPECT_EQ(n->m_state, H::WALK);
    int x, y, z;
    n->GetTarget(x, y, z);
    EXPECT_EQ(x, HERO_X + 150);
    EXPECT_EQ(r.rec(n).m_bCloseCombatEngaged, 0);
}

TEST(CombatRing, TheCalmingScriptSendsTheRingHome)
{
    // Script 0 calms the alarm while a guard fights the hero in full sight.
    datakit::MissionResource resource;
    resource.scripts = {datakit::MissionScript().CalmAlarm().Build()};
    Ring r(&resource);
    ASSERT_TRUE(r.w.ok());
    CActorHuman* n = r.Join(HERO_X + 150, HERO_Y);
    n->dir = 3072; // facing the hero
    n->SwordShow();
    n->m_isSwordOut = 1;
    CAlarmManager* alarm = r.w.level()->m_pAlarmManager;
    ASSERT_NE(alarm, nullptr);
    r.ring()->Update();
    ASSERT_EQ(alarm->GetGlobalAlarmLevel(), 100);

    r.w.level()->RunScript(0, -1, 0);
    EXPECT_EQ(alarm->GetGlobalAlarmLevel(), 0);
    r.ring()->Update();
    ASSERT_NE(r.ring(), nullptr);
    EXPECT_LT(r.ring()->GetActorIdx(n), 0) << "it leaves the ring although it sees the hero";
    EXPECT_EQ(n->m_state, H::COMBAT_SHEATH) << "it puts its sword away to walk home";
}

TEST(CombatRing, OneAttacksAtATime)
{
    Ring r;
    ASSERT_TRUE(r.w.ok());
    CActorHuman* a = r.Join(HERO_X, HERO_Y + 150);
    CActorHuman* b = r.Join(HERO_X + 150, HERO_Y);
    for (CActorHuman* n : {a, b}) {
        n->SwordShow();
        n->m_isSwordOut = 1;
        n->addActorFlag(ACTOR_FLAG_NO_GRAB);
    }
    a->dir = 0;
    // The hero fights another NPC: both wait, the timer held at 0.
    CActorHuman* other = r.w.AddNpc(CActorHuman::WP_GUARD, 0);
    r.w.hero->SetOpponent(other);
    a->m_EnGardeTimer = b->m_EnGardeTimer = 30;
    r.ring()->Update();
    EXPECT_EQ(a->m_EnGardeTimer, 0);
    EXPECT_EQ(b->m_EnGardeTimer, 0);
    EXPECT_EQ(a->m_state, H::LOOK_AT);
    EXPECT_EQ(b->m_state, H::LOOK_AT);

    // The hero free: the first on guard long enough attacks, the next waits its turn.
    r.w.hero->SetOpponent(nullptr);
    a->m_EnGardeTimer = 11;
    b->m_EnGardeTimer = 10;
    r.ring()->Update();
    EXPECT_EQ(a->m_state, H::COMBAT_ATTACK);
    EXPECT_GE(a->m_EnGardeTimer, -25);
    EXPECT_LE(a->m_EnGardeTimer, -10);
    EXPECT_EQ(r.w.hero->m_opponent, a);
    EXPECT_EQ(b->m_state, H::LOOK_AT);
    b->m_EnGardeTimer = 30;
    r.ring()->Update();
    EXPECT_EQ(b->m_EnGardeTimer, 0);
    EXPECT_NE(b->m_state, H::COMBAT_ATTACK);

    // A guard without its sword draws it before anything else.
    CActorHuman* c = r.Join(HERO_X - 150, HERO_Y);
    c->m_EnGardeTimer = 30;
    r.ring()->Update();
    EXPECT_EQ(c->m_state, H::COMBAT_UNSHEATH);
}

TEST(CombatRing, ShieldGuardOnALeash)
{
    for (int away : {600, 601}) {
        SCOPED_TRACE(away);
        Ring r;
        ASSERT_TRUE(r.w.ok());
            CActorHuman* s = r.Join(HERO_X + 600, HERO_Y + 100, CActorHuman::WP_SHIELD);
        ASSERT_TRUE(s->IsInCombat());
        // Led toward the hero, and past him.
        s->position.Init(HERO_X + 600 - away, HERO_Y + 100, 0);
        s->SetState(H::IDLE);
        r.ring()->Update();
        EXPECT_EQ(r.rec(s).m_bCloseCombatEngaged, away > 600 ? 0 : 1);
        int x, y, z;
        s->GetTarget(x, y, z);
        EXPECT_EQ(s->m_state == H::WALK && x == HERO_X + 600 && y == HERO_Y + 100, away > 600);
    }
}

// A shield guard in the ring, within its 100 cm radius: standing on guard long
// enough it bashes; walking it only turns to look, the bash being for a guard
// that stands; on guard too briefly it waits.
TEST(CombatRing, ShieldGuardBashesFromItsGuardWithin100Cm)
{
    const struct {
        const char* name;
        H::_enum state;
        int enGarde;
        H::_enum after;
    } cases[] = {
        {"standing, on guard 11 frames", H::IDLE, 11, H::SHIELDGUY_ATTACK},
        {"standing, on guard 10 frames", H::IDLE, 10, H::LOOK_AT},
        {"walking", H::WALK, 11, H::LOOK_AT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ring r;
        ASSERT_TRUE(r.w.ok());
        CActorHuman* s = r.Join(HERO_X + 90, HERO_Y, CActorHuman::WP_SHIELD);
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(r.rec(s).m_bCloseCombatEngaged, 1);
        s->SetState(c.state);
        s->m_EnGardeTimer = c.enGarde;
        r.ring()->Update();
        EXPECT_EQ(s->m_state, c.after);
        EXPECT_EQ(r.w.hero->m_opponent == s, c.after == H::SHIELDGUY_ATTACK);
        // After an attack the next placement waits 10..50 frames, else 0..10.
        const bool attacked = c.state == H::IDLE && c.enGarde > 10;
        EXPECT_GE(r.rec(s).m_CombatantsTime, attacked ? 10 : 0);
        EXPECT_LE(r.rec(s).m_CombatantsTime, attacked ? 50 : 10);
        EXPECT_EQ(s->m_EnGardeTimer, attacked ? 0 : c.enGarde) << "alone in the ring";
    }
}

// The hero in the air: the ring's guards stop closing in on him.
TEST(CombatRing, AHeroInTheAirIsNotClosedIn)
{
    for (Z::_enum heroState : {Z::JUMP, Z::IDLE}) {
        SCOPED_TRACE(heroState);
        Ring r;
        ASSERT_TRUE(r.w.ok());
        CActorHuman* n = r.Join(HERO_X + 300, HERO_Y);
        ASSERT_NE(n, nullptr);
        r.w.hero->SetState(heroState);
        r.ring()->Update();
        EXPECT_EQ(r.rec(n).m_bCloseCombatEngaged, heroState == Z::JUMP ? 0 : 1);
    }
}

TEST(CombatRing, UnengagedGuardRunsAtAHeroWhoGetsAway)
{
    const struct {
        const char* name;
        int dx, heroZ;
        bool runs;
    } cases[] = {
        {"451 cm away", 451, 0, true},
        {"449 cm away takes a spot", 449, 0, false},
        {"101 cm above", 300, 101, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ring r;
        ASSERT_TRUE(r.w.ok());
            CActorHuman* n = r.Join(HERO_X + c.dx, HERO_Y);
        n->SwordShow();
        n->m_isSwordOut = 1;
        if (c.heroZ) {
            // A ledge under the hero: the floor world has none, so lift him and the
            // ground probe follows the floor (0); the guard stands below.
            n->position.z = -c.heroZ;
        }
        r.rec(n).m_bCloseCombatEngaged = 0;
        r.rec(n).m_CombatantsTime = 0;
        r.ring()->Update();
        EXPECT_EQ(n->m_state == H::RUN, c.runs);
        int x, y, z;
        n->GetTarget(x, y, z);
        if (c.runs) {
            EXPECT_EQ(x, HERO_X);
            EXPECT_EQ(y, HERO_Y);
        }
    }
}

TEST(CombatRing, FreeGuardTakesItsSpotAndEngagesNearby)
{
    Ring r;
    ASSERT_TRUE(r.w.ok());
    CActorHuman* n = r.Join(HERO_X + 300, HERO_Y);
    n->SwordShow();
    n->m_isSwordOut = 1;
    CCombatBehaviour::Combatant& c = r.rec(n);
    c.m_bCloseCombatEngaged = 0;
    c.m_CombatantsDir = 1024;
    c.m_CombatantsDist = 180;
    c.m_CombatantsTime = 21;
    r.ring()->Update();
    // Heads for the spot east of the hero at its distance (running, as it is
    // more than 200 cm from the hero), and draws a new one.
    int x, y, z;
    n->GetTarget(x, y, z);
    EXPECT_EQ(n->m_state, H::RUN);
    EXPECT_EQ(x, HERO_X + 180);
    EXPECT_EQ(y, HERO_Y);
    EXPECT_GE(c.m_CombatantsDir, 1024 - 128);
    EXPECT_LE(c.m_CombatantsDir, 1024 + 128);
    // Standing within 500 cm it engages.
    n->SetState(H::IDLE);
    c.m_CombatantsTime = 0;
    r.ring()->Update();
    EXPECT_EQ(c.m_bCloseCombatEngaged, 1);
    EXPECT_EQ(n->m_state, H::LOOK_AT);
}

// A free guard on the move near its ring: it runs while more than 200 cm from
// the hero, walks from there and stands within 160 cm.
TEST(CombatRing, FreeGuardOnTheMoveRunsFarWalksNearAndStopsClose)
{
    const struct {
        H::_enum moving;
        int dist;
        H::_enum after;
    } cases[] = {
        {H::RUN, 180, H::WALK}, {H::WALK, 201, H::RUN}, {H::RUN, 200, H::WALK},
        {H::WALK, 160, H::WALK}, {H::RUN, 159, H::LOOK_AT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.moving << " at " << c.dist << " cm");
        Ring r;
        ASSERT_TRUE(r.w.ok());
        CActorHuman* n = r.Join(HERO_X + c.dist, HERO_Y);
        ASSERT_NE(n, nullptr);
        n->SwordShow();
        n->m_isSwordOut = 1;
        if (c.moving == H::RUN)
            n->ActionRunTo(HERO_X - 500, HERO_Y, 0);
        else
            n->ActionWalkTo(HERO_X - 500, HERO_Y, 0);
        ASSERT_EQ(n->m_state, c.moving);
        r.rec(n).m_bCloseCombatEngaged = 0;
        r.rec(n).m_CombatantsTime = 0;
        r.ring()->Update();
        EXPECT_EQ(n->m_state, c.after);
    }
}

TEST(CombatRing, StuckGuardRetreatsThenLeaves)
{
    Ring r;
    ASSERT_TRUE(r.w.ok());
    CActorHuman* n = r.Join(HERO_X + 150, HERO_Y);
    n->position.Init(HERO_X + 100, HERO_Y + 100, 0);
    r.ring()->HandleStuckEvent(0);
    EXPECT_EQ(r.rec(n).m_StuckRecTimer, 50);
    r.ring()->Update();
    EXPECT_EQ(n->m_state, H::WALK);
    for (int f = 0; f < 48; ++f)
        r.ring()->Update();
    EXPECT_TRUE(n->IsInCombat());
    r.ring()->Update();
    EXPECT_FALSE(n->IsInCombat());
    EXPECT_EQ(n->m_stance, E_Stance::STANCE_NORMAL);
}

// Not engaged and on its way within 450 cm of the hero, the shield guard walks to
// its spot on the ring once its time there passes 20 frames and draws the next
// spot; a stuck NPC walks back to where it joined while its stuck time runs out.
TEST(ShieldGuardRing, WalksToItsRingSpotAndWhenStuckBackHome)
{
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    w.Place(HERO_X * 65536 / 100, HERO_Y * 65536 / 100, 0, 0);
    CActorHuman* s = w.AddNpc(CActorHuman::WP_SHIELD, 0);
    ASSERT_NE(s, nullptr);
    s->position.Init(HERO_X + 400, HERO_Y, 0);
    s->SetBehaviour(CActorHuman::BEHAVIOUR_SHIELD);
    ASSERT_NE(s->m_CurrentBehaviour, nullptr);
    CShieldGuyBehavior* b = static_cast<CShieldGuyBehavior*>(s->m_CurrentBehaviour);
    auto& c = b->m_Combatants[0];

    // Its spot comes round only after 20 frames.
    const struct {
        int time;
        bool moves;
    } cases[] = {{20, false}, {21, true}};
    for (const auto& t : cases) {
        SCOPED_TRACE(t.time);
        s->position.Init(HERO_X + 400, HERO_Y, 0);
        s->ActionWalkTo(HERO_X + 400, HERO_Y + 300, 0);
        ASSERT_EQ(s->m_state, H::WALK);
        c.m_bCloseCombatEngaged = 0;
        c.m_CombatantsDir = 1024; // on the hero's +x side
        c.m_CombatantsDist = 150;
        c.m_CombatantsTime = t.time;
        b->Update();
        EXPECT_EQ(s->m_state, H::WALK);
        if (t.moves) {
            EXPECT_EQ(s->m_targetX, HERO_X + 150);
            EXPECT_EQ(s->m_targetY, HERO_Y);
            EXPECT_GE(c.m_CombatantsDist, 150);
            EXPECT_LE(c.m_CombatantsDist, 200);
            EXPECT_GE(c.m_CombatantsTime, 5 + 1);
            EXPECT_LE(c.m_CombatantsTime, 50 + 1);
        } else {
            EXPECT_EQ(s->m_targetY, HERO_Y + 300);
            EXPECT_EQ(c.m_CombatantsTime, 21);
        }
        EXPECT_EQ(c.m_bCloseCombatEngaged, 0) << "not idle: it does not engage";
    }

    c.m_ResumePos = Vector3d(HERO_X + 600, HERO_Y, 0);
    c.m_StuckRecTimer = 3;
    s->position.Init(HERO_X + 400, HERO_Y, 0);
    s->ActionSetIdle(true);
    b->Update();
    EXPECT_EQ(c.m_StuckRecTimer, 2);
    EXPECT_EQ(s->m_state, H::WALK);
    EXPECT_EQ(s->m_targetX, HERO_X + 600);
    EXPECT_EQ(s->m_CurrentBehaviour, b);
}

TEST(ShieldGuardRing, TypeAndProximity)
{
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    w.Place(HERO_X * 65536 / 100, HERO_Y * 65536 / 100, 0, 0);
    CActorHuman* s = w.AddNpc(CActorHuman::WP_SHIELD, 0);
    s->position.Init(HERO_X + 300, HERO_Y, 0);
    s->SetBehaviour(CActorHuman::BEHAVIOUR_SHIELD);
    ASSERT_NE(s->m_CurrentBehaviour, nullptr);
    CShieldGuyBehavior* b = static_cast<CShieldGuyBehavior*>(s->m_CurrentBehaviour);
    EXPECT_EQ(b->GetBehaviourType(), 10);
    EXPECT_FALSE(s->IsInCombat());
    EXPECT_EQ(b->m_Combatants[0].m_bCloseCombatEngaged, 0);
    EXPECT_EQ(b->m_RandomDistLimit, 200);

    // Within 500 cm it engages and faces the hero; at 700 cm it stays engaged and
    // only turns; it never attacks from this ring.
    b->Update();
    EXPECT_EQ(b->m_Combatants[0].m_bCloseCombatEngaged, 1);
    s->position.Init(HERO_X + 700, HERO_Y, 0);
    s->SetState(H::IDLE);
    b->Update();
    EXPECT_EQ(b->m_Combatants[0].m_bCloseCombatEngaged, 1);
    EXPECT_EQ(s->m_state, H::LOOK_AT);
    s->position.Init(HERO_X + 90, HERO_Y, 0);
    for (int f = 0; f < 30; ++f)
        b->Update();
    EXPECT_NE(s->m_state, H::SHIELDGUY_ATTACK);
    // Beyond 800 cm it lets go.
    s->position.Init(HERO_X + 801, HERO_Y, 0);
    b->Update();
    EXPECT_EQ(b->m_Combatants[0].m_bCloseCombatEngaged, 0);

    // Beyond 1000 cm for more than 120 frames it gives up; standing where it
    // joined, it leaves at once.
    b->m_Combatants[0].m_ResumePos = Vector3d(HERO_X + 1100, HERO_Y, 0);
    b->m_Combatants[0].m_CoolDownTimer = 0;
    s->position.Init(HERO_X + 1100, HERO_Y, 0);
    for (int f = 0; f < 120; ++f) {
        s->SetState(H::IDLE);
        b->Update();
    }
    EXPECT_EQ(s->m_state, H::WALK);
    EXPECT_EQ(s->m_CurrentBehaviour, b);
    s->SetState(H::IDLE);
    b->Update();
    ASSERT_NE(s->m_CurrentBehaviour, nullptr);
    EXPECT_EQ(s->m_CurrentBehaviour->GetBehaviourType(), CActorHuman::BEHAVIOUR_DEFAULT);
    EXPECT_EQ(s->m_stance, E_Stance::STANCE_NORMAL);
}

// A shield guard of its own ring that is busy (not ready for orders) is left as
// it is: engaged, with its timer, however far the hero.
TEST(ShieldGuardRing, ABusyShieldGuardIsLeftAlone)
{
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    w.Place(HERO_X * 65536 / 100, HERO_Y * 65536 / 100, 0, 0);
    CActorHuman* s = w.AddNpc(CActorHuman::WP_SHIELD, 0);
    ASSERT_NE(s, nullptr);
    s->position.Init(HERO_X + 300, HERO_Y, 0);
    s->SetBehaviour(CActorHuman::BEHAVIOUR_SHIELD);
    ASSERT_NE(s->m_CurrentBehaviour, nullptr);
    CShieldGuyBehavior* b = static_cast<CShieldGuyBehavior*>(s->m_CurrentBehaviour);
    b->Update();
    ASSERT_EQ(b->m_Combatants[0].m_bCloseCombatEngaged, 1);
    s->position.Init(HERO_X + 900, HERO_Y, 0);
    s->ActionPlayAnim(1, CActorHuman::ANIM_LOOP);
    ASSERT_EQ(s->m_state, H::PLAY_ANIM);
    b->m_Combatants[0].m_CombatantsTime = 33;
    b->Update();
    EXPECT_EQ(b->m_Combatants[0].m_bCloseCombatEngaged, 1);
    EXPECT_EQ(b->m_Combatants[0].m_CombatantsTime, 33);
    EXPECT_EQ(s->m_state, H::PLAY_ANIM);
    // Ready again, it lets go of a hero beyond 800 cm.
    s->ActionSetIdle(true);
    b->Update();
    EXPECT_EQ(b->m_Combatants[0].m_bCloseCombatEngaged, 0);
}

TEST(CombatRing, NearFallTripsAHurtGuardByCategory)
{
    const struct {
        const char* name;
        int appearance, draw, deltaZ;
        bool trips;
    } cases[] = {
        {"captain at 9", 3, 9, 65536, true},
        {"captain at 10", 3, 10, 65536, false},
        {"category 2 at 14", 2, 14, 65536, true},
        {"category 2 at 15", 2, 15, 65536, false},
        {"category 0 always", 0, 100, 65536, true},
        {"a drop of 500 is no edge", 0, 0, 500, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ring r;
        ASSERT_TRUE(r.w.ok());
        CActorHuman* n = r.w.AddNpc(CActorHuman::WP_GUARD, c.appearance);
        n->position.Init(HERO_X + 150, HERO_Y, 0);
        n->SetState(H::IDLE);
        n->SetBehaviour(CActorHuman::BEHAVIOUR_COMBAT);
        n->SetState(H::COMBAT_HIT);
        qvtest::SeedNextDraw(r.w.game(), 0, 100, c.draw);
        r.ring()->HandleNearFallEvent(0, c.deltaZ);
        EXPECT_EQ(n->m_state == H::COMBAT_TRIP_BACK, c.trips);
    }
}

TEST(CombatRing, FollowsTheHeroDownButNotOffACliff)
{
    for (int deltaZ : {0x4FFFF, 0x50000}) {
        SCOPED_TRACE(deltaZ);
        Ring r;
        ASSERT_TRUE(r.w.ok());
        // The guard stands on a ledge 100 cm above the hero's ground.
        CActorHuman* n = r.Join(HERO_X + 150, HERO_Y);
        n->position.z = 100;
        n->SetState(H::WALK);
        EXPECT_TRUE(r.ring()->ShouldFall(0));
        EXPECT_FALSE(r.ring()->ShouldJump(0));
        r.ring()->HandleNearFallEvent(0, deltaZ);
        EXPECT_EQ(n->m_state == H::FALL, deltaZ == 0x4FFFF);
    }
    // The hero in the air: nobody follows.
    Ring r;
    ASSERT_TRUE(r.w.ok());
    CActorHuman* n = r.Join(HERO_X + 150, HERO_Y);
    n->position.z = 100;
    n->SetState(H::WALK);
    r.w.hero->m_on_ground = 0;
    r.ring()->HandleNearFallEvent(0, 65536);
    EXPECT_EQ(n->m_state, H::WALK);
}

TEST(CombatRing, CollisionsInAFight)
{
    Ring r;
    ASSERT_TRUE(r.w.ok());
    CActorHuman* a = r.Join(HERO_X + 150, HERO_Y);
    CActorHuman* b = r.Join(HERO_X - 150, HERO_Y);
    // In a combat state only the opponent frees a locked walk.
    a->SetState(H::COMBAT_HIT);
    a->SetOpponent(r.w.hero);
    a->LockWalkCommands();
    r.ring()->HandleActorCollision(0, b);
    EXPECT_EQ(a->m_WalkLocked, 1);
    r.ring()->HandleActorCollision(0, r.w.hero);
    EXPECT_EQ(a->m_WalkLocked, 0);
    a->LockWalkCommands();
    r.ring()->HandleLevelCollision(0, a->position.x, a->position.y);
    EXPECT_EQ(a->m_WalkLocked, 0);
    EXPECT_EQ(r.ring()->m_IsResolvingCollision[0], 0);

    // Outside: the hero in reach and in plain sight ends the avoidance at once.
    b->SetState(H::WALK);
    r.ring()->HandleLevelCollision(1, b->position.x, b->position.y);
    EXPECT_EQ(r.ring()->m_IsResolvingCollision[1], 0);
    EXPECT_EQ(b->m_state, H::LOOK_AT);
    // Farther than 199 cm on an axis the side step goes on.
    b->position.Init(HERO_X - 250, HERO_Y, 0);
    b->SetState(H::WALK);
    r.ring()->HandleLevelCollision(1, b->position.x, b->position.y);
    EXPECT_EQ(r.ring()->m_IsResolvingCollision[1], 1);
    EXPECT_EQ(b->m_WalkLocked, 1);
    // Outside a combat state, bumping into another actor starts the same side step.
    r.ring()->CancelColAvoid(1);
    ASSERT_EQ(r.ring()->m_IsResolvingCollision[1], 0);
    b->SetState(H::WALK);
    r.ring()->HandleActorCollision(1, a);
    EXPECT_EQ(r.ring()->m_IsResolvingCollision[1], 1);
    EXPECT_EQ(b->m_WalkLocked, 1);
    EXPECT_EQ(b->m_state, H::WALK);
    // A falling guard is neither side-stepped nor turned toward the hero.
    r.ring()->CancelColAvoid(1);
    b->position.Init(HERO_X - 150, HERO_Y, 0);
    b->SetState(H::FALL);
    r.ring()->HandleLevelCollision(1, b->position.x, b->position.y);
    EXPECT_EQ(r.ring()->m_IsResolvingCollision[1], 0);
    EXPECT_EQ(b->m_state, H::FALL);
    // Hanging from a ledge the guard climbs up.
    r.ring()->HandleWallHang(1);
    EXPECT_EQ(b->m_state, H::HANG_PULL_UP);
}

TEST(CombatRing, ArcherLeavesBeyond300AndTheMovedGuardWaitsAFrame)
{
    {
        Ring r;
        ASSERT_TRUE(r.w.ok());
        r.w.hero->m_movement_flags |= HERO_IN_CROWD;
        CActorHuman* archer = r.Join(HERO_X + 310, HERO_Y, CActorHuman::WP_ARCHER);
        CActorHuman* guard = r.Join(HERO_X - 150, HERO_Y);
        ASSERT_EQ(r.ring()->GetActorIdx(archer), 0);
        r.ring()->Update();
        ASSERT_NE(archer->m_CurrentBehaviour, nullptr);
        EXPECT_EQ(archer->m_CurrentBehaviour->GetBehaviourType(), CActorHuman::BEHAVIOUR_DEFAULT);
        // The guard took the archer's slot after its own turn had passed.
        ASSERT_EQ(r.ring()->GetActorIdx(guard), 0);
        EXPECT_EQ(r.rec(guard).m_CoolDownTimer, 0);
        EXPECT_EQ(r.rec(guard).m_ResumePos.x, HERO_X - 150);
        r.ring()->Update();
        EXPECT_EQ(r.rec(guard).m_CoolDownTimer, 1);
    }

    // At 299 cm an archer stays and follows.
    Ring s;
    ASSERT_TRUE(s.w.ok());
    CActorHuman* near = s.Join(HERO_X + 299, HERO_Y, CActorHuman::WP_ARCHER);
    s.ring()->Update();
    EXPECT_TRUE(near->IsInCombat());
    EXPECT_EQ(s.rec(near).m_bCloseCombatEngaged, 1);
}

}  // namespace npc_combat_ring_test
