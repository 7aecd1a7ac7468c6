// NPC perception: the sight and hearing boundaries, the crossbow and lock-on
// tests, the guards' stance from the hero and the frame's incidents, and the
// civilians' scare.
#include <gtest/gtest.h>

#include <memory>

#include "Actors/Hero/CActorHero.h"
#include "Actors/Human/CActorHuman.h"
#include "HeroModelWriter.h"
#include "Level/CAlarmManager.h"
#include "Level/Level.h"
#include "MissionScriptBuilder.h"
#include "LevelWorld.h"
#include "NpcWorld.h"

namespace npc_perception_test {

using qvtest::NpcWorld;
typedef ZabrinState Z;
typedef E_Stance S;

namespace {
enum { NPC_X = 3000, NPC_Y = 3000 };

// The hero's physics position for a point in cm (non-negative), so that the
// NPCs' conversion (x 100 >> 16) gives the point back exactly.
int FxOf(int cm) { return (int)(((long long)cm * 65536 + 99) / 100); }

void PutHero(CActorHero* hero, int x, int y, int z)
{
    hero->m_vPos = G3DXVECTOR3(FxOf(x), FxOf(y), FxOf(z));
    hero->position.Init(x, y, z);
}

// A guard at (NPC_X, NPC_Y, 0) facing -Y, drawn this frame and near the hero.
CActorHuman* AddWatcher(NpcWorld& w, int wpType = CActorHuman::WP_GUARD)
{
    CActorHuman* n = w.AddNpc(wpType, 0);
    if (!n)
        return nullptr;
    n->position.Init(NPC_X, NPC_Y, 0);
    n->dir = 0;
    n->m_IsVisible = 1;
    n->m_isFrustrumVisible = 1;
    return n;
}

struct PerceptionWorld : NpcWorld {
    CAlarmManager* alarm() { return level() ? level()->m_pAlarmManager : nullptr; }
    // One perception frame of the level: incidents cleared, then the pass.
    void Frames(CActorHuman* n, int count)
    {
        for (int i = 0; i < count; ++i) {
            alarm()->Update();
            n->UpdateAlarmLevel();
        }
    }
};
} // namespace

TEST(NpcPerception, SightAndHearingBoundaries)
{
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    CActorHuman* n = AddWatcher(w);
    ASSERT_NE(n, nullptr);

    // dir 0 faces -Y; the point (dx, dy, dz) relative to the NPC.
    struct Case {
        int dir, dx, dy, dz, sound, sleepy, expected;
    };
    const Case cases[] = {
        {0, 0, -600, 0, 0, 0, 1},   // 600 cm ahead: seen
        {0, 0, -601, 0, 1, 0, 0},   // 601 cm: neither seen nor heard
        {0, 0, -100, 374, 0, 0, 1}, // height 374 perceived
        {0, 0, -100, 375, 1, 0, 0}, // 375 not
        {0, 0, -100, -374, 0, 0, 1},
        {0, 0, -100, -375, 1, 0, 0},
        {0, 300, 0, 0, 0, 0, 1},    // +X at 1024 from the heading: seen
        {1, 300, 0, 0, 0, 0, 1},    // 1023
        {4095, 300, 0, 0, 0, 0, 0}, // 1025: not seen, quiet
        {4095, 250, 0, 0, 1, 0, 2}, // 1025 and loud within 300: heard
        {0, 0, 250, 0, 1, 0, 2},    // loud 250 cm behind an awake guard: heard
        {0, 0, 300, 0, 1, 0, 2},
        {0, 0, 301, 0, 1, 0, 0},
        {0, 0, 350, 0, 1, 0, 0},    // 350 behind: not
        {0, 0, 250, 0, 0, 0, 0},    // quiet behind: nothing
        {0, 0, 350, 0, 1, 1, 2},    // a sleeper hears it
        {0, 0, 600, 0, 1, 1, 2},    // up to 600
        {0, 0, 601, 0, 1, 1, 0},
        {0, 0, -600, 0, 0, 1, 1},   // and sees as far as an awake guard
    };
    for (const Case& c : cases) {
        n->dir = c.dir;
        if (c.sleepy)
            n->addActorFlag(ACTOR_FLAG_SLEEPY);
        else
            n->clearActorFlag(ACTOR_FLAG_SLEEPY);
        EXPECT_EQ(n->CheckVisibility(NPC_X + c.dx, NPC_Y + c.dy, c.dz, c.sound), c.expected)
            << "dir " << c.dir << " at " << c.dx << "," << c.dy << "," << c.dz << " sound " << c.sound << " sleepy "
            << c.sleepy;
    }

    // A sleeper off screen, or not near the hero, perceives nothing even beside it.
    n->dir = 0;
    n->addActorFlag(ACTOR_FLAG_SLEEPY);
    n->m_isFrustrumVisible = 0;
    EXPECT_EQ(n->CheckVisibility(NPC_X, NPC_Y - 50, 0, 1), 0);
    n->m_isFrustrumVisible = 1;
    n->m_IsVisible = 0;
    EXPECT_EQ(n->CheckVisibility(NPC_X, NPC_Y - 50, 0, 1), 0);
    // An awake guard does not need to be drawn.
    n->clearActorFlag(ACTOR_FLAG_SLEEPY);
    n->m_isFrustrumVisible = 0;
    EXPECT_EQ(n->CheckVisibility(NPC_X, NPC_Y - 50, 0, 0), 1);
}

TEST(NpcPerception, CrossbowAimAcceptsHalfAngle1023AndLeavesTheAngleOnEarlyRefusals)
{
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    CActorHuman* n = AddWatcher(w);
    ASSERT_NE(n, nullptr);
    // The hero 1000 cm on the -X side of the NPC: (NPC - hero) points along +X.
    PutHero(w.hero, NPC_X - 1000, NPC_Y, 0);

    w.hero->dir = 1; // 1023 off
    EXPECT_TRUE(n->CheckInRange(w.hero));
    EXPECT_TRUE(n->m_bCanBeShot);
    EXPECT_EQ(n->m_AngleToHero, 1023);
    w.hero->dir = 2047; // -1023 off
    EXPECT_TRUE(n->CheckInRange(w.hero));
    EXPECT_EQ(n->m_AngleToHero, -1023);
    w.hero->dir = 0; // 1024 off
    EXPECT_FALSE(n->CheckInRange(w.hero));
    EXPECT_FALSE(n->m_bCanBeShot);
    EXPECT_EQ(n->m_AngleToHero, 1024);

    // Range: 2500 in, 2501 out, with the angle untouched by the refusal.
    w.hero->dir = 1024;
    PutHero(w.hero, NPC_X - 2500, NPC_Y, 0);
    EXPECT_TRUE(n->CheckInRange(w.hero));
    EXPECT_EQ(n->m_AngleToHero, 0);
    n->m_AngleToHero = 777;
    PutHero(w.hero, NPC_X - 2501, NPC_Y, 0);
    EXPECT_FALSE(n->CheckInRange(w.hero));
    EXPECT_EQ(n->m_AngleToHero, 777);

    // Not drawn, not near the hero, or dying: refused before the angle.
    PutHero(w.hero, NPC_X - 1000, NPC_Y, 0);
    n->m_isFrustrumVisible = 0;
    EXPECT_FALSE(n->CheckInRange(w.hero));
    n->m_isFrustrumVisible = 1;
    n->m_IsVisible = 0;
    EXPECT_FALSE(n->CheckInRange(w.hero));
    n->m_IsVisible = 1;
    n->m_nHealthPoints = 0;
    n->m_bCanBeShot = true;
    EXPECT_FALSE(n->CheckInRange(w.hero));
    EXPECT_FALSE(n->m_bCanBeShot);
    EXPECT_EQ(n->m_AngleToHero, 777);
}

TEST(NpcPerception, LockOnReachesExactly2500InAnyHorizontalDirection)
{
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    CActorHuman* n = AddWatcher(w);
    ASSERT_NE(n, nullptr);
    struct Case {
        int dx, dy;
        bool expected;
    };
    const Case cases[] = {{2500, 0, true},     {0, -2500, true},    {-1500, 2000, true}, {2501, 0, false},
                          {0, 2501, false},    {1501, -2000, false}, {0, 0, true}};
    for (const Case& c : cases) {
        PutHero(w.hero, NPC_X + c.dx, NPC_Y + c.dy, 900);
        EXPECT_EQ(n->CanBeTarget(), c.expected) << c.dx << "," << c.dy;
    }
    PutHero(w.hero, NPC_X + 100, NPC_Y, 0);
    n->m_isFrustrumVisible = 0;
    EXPECT_FALSE(n->CanBeTarget());
    n->m_isFrustrumVisible = 1;
    n->m_IsVisible = 0;
    EXPECT_FALSE(n->CanBeTarget());
    n->m_IsVisible = 1;
    n->SetState(HumanState::DIE);
    EXPECT_FALSE(n->CanBeTarget());
}

TEST(NpcPerception, BlendingHeroIsNeverPerceived)
{
    PerceptionWorld w;
    ASSERT_TRUE(w.ok());
    ASSERT_NE(w.alarm(), nullptr);
    CActorHuman* awake = AddWatcher(w);
    CActorHuman* sleeper = AddWatcher(w);
    ASSERT_NE(awake, nullptr);
    ASSERT_NE(sleeper, nullptr);
    sleeper->addActorFlag(ACTOR_FLAG_SLEEPY);
    for (CActorHuman* n : {awake, sleeper}) {
        n->m_AgressionLevel = 2;
        n->m_isCombatOnSight = 1;
    }
    // Right in front, attacking, during a global alarm: still unseen while blending.
    PutHero(w.hero, NPC_X, NPC_Y - 40, 0);
    w.hero->SetMovementFlagOn(CActorHero::MOVE_MONK_BLEND);
    for (int f = 0; f < 120; ++f) {
        w.alarm()->Update();
        w.alarm()->TriggerAllarm();
        w.hero->m_state = f % 2 ? Z::COMBAT_ATTACK : Z::COMBAT_WALK;
        awake->UpdateAlarmLevel();
        sleeper->UpdateAlarmLevel();
        ASSERT_EQ(awake->m_stance, S::STANCE_NORMAL) << f;
        ASSERT_EQ(sleeper->m_stance, S::STANCE_NORMAL) << f;
        ASSERT_EQ(awake->m_last_hero_state, -1);
    }
    // The same hero not blending is perceived at once.
    w.hero->SetMovementFlagOff(CActorHero::MOVE_MONK_BLEND);
    awake->UpdateAlarmLevel();
    sleeper->UpdateAlarmLevel();
    EXPECT_EQ(awake->m_stance, S::STANCE_AGGRESSIVE);
    EXPECT_EQ(sleeper->m_stance, S::STANCE_AGGRESSIVE);
}

// The NPC's sight script runs once, in the frame it first perceives the hero,
// awake or asleep; a hero out of view does not start it.
TEST(NpcPerception, SightScriptRunsOnceWhenTheHeroIsFirstPerceived)
{
    datakit::MissionResource r;
    r.scripts = {datakit::MissionScript().Build(), datakit::MissionScript().HeroHealthSet(37).Build()};
    for (bool sleepy : {false, true}) {
        SCOPED_TRACE(sleepy ? "sleeper" : "awake");
        NpcWorld w(&r);
        ASSERT_TRUE(w.ok());
        CAlarmManager* alarm = w.level()->m_pAlarmManager;
        ASSERT_NE(alarm, nullptr);
        CActorHuman* n = AddWatcher(w);
        ASSERT_NE(n, nullptr);
        n->ActionSetSleepy(sleepy ? 1 : 0);
        n->m_ScriptOnSight = 1;
        auto frame = [&] {
            alarm->Update();
            n->UpdateAlarmLevel();
        };
        const int health = w.hero->GetHealthPoints();
        ASSERT_NE(health, 37);
        // Behind the NPC and far off.
        PutHero(w.hero, NPC_X, NPC_Y + 1500, 0);
        frame();
        EXPECT_EQ(w.hero->GetHealthPoints(), health);
        EXPECT_EQ(n->m_ScriptOnSight, 1);
        // Right in front.
        PutHero(w.hero, NPC_X, NPC_Y - 300, 0);
        frame();
        EXPECT_EQ(w.hero->GetHealthPoints(), 37);
        EXPECT_EQ(n->m_ScriptOnSight, -1);
        w.hero->SetHealthPoints(health);
        frame();
        EXPECT_EQ(w.hero->GetHealthPoints(), health) << "only once";
    }
}

TEST(NpcPerception, AggressionTimerClimbsPastThirtyOutsideCombat)
{
    PerceptionWorld w;
    ASSERT_TRUE(w.ok());
    CActorHuman* n = AddWatcher(w);
    ASSERT_NE(n, nullptr);
    n->m_AgressionLevel = 2;
    // The hero runs about in front of the guard: not idle, not a sword walk.
    PutHero(w.hero, NPC_X, NPC_Y - 300, 0);
    w.hero->m_state = Z::RUN;
    w.Frames(n, 30);
    EXPECT_EQ(n->m_AgressionTimer, 30);
    EXPECT_EQ(n->m_stance, S::STANCE_NORMAL);
    w.Frames(n, 1);
    EXPECT_EQ(n->m_stance, S::STANCE_SUSPICIOUS);
    EXPECT_EQ(n->m_AgressionTimer, 0);
    w.Frames(n, 31);
    EXPECT_EQ(n->m_stance, S::STANCE_AGGRESSIVE);

    // Aggression level 1 does not count a hero walking; level 0 never counts.
    CActorHuman* calm = AddWatcher(w);
    ASSERT_NE(calm, nullptr);
    calm->m_AgressionLevel = 1;
    w.hero->m_state = Z::WALK;
    w.Frames(calm, 5);
    EXPECT_EQ(calm->m_AgressionTimer, 0);
    w.hero->m_state = Z::RUN;
    w.Frames(calm, 5);
    EXPECT_EQ(calm->m_AgressionTimer, 5);
    calm->m_AgressionLevel = 0;
    w.Frames(calm, 1);
    EXPECT_EQ(calm->m_AgressionTimer, 0);
}

TEST(NpcPerception, SuspiciousGuardCalmsDownAfterFortyFramesUnlessInCombat)
{
    PerceptionWorld w;
    ASSERT_TRUE(w.ok());
    CActorHuman* n = AddWatcher(w);
    ASSERT_NE(n, nullptr);
    PutHero(w.hero, NPC_X, NPC_Y + 3000, 0); // far behind
    w.hero->m_state = Z::IDLE;
    n->m_stance = S::STANCE_SUSPICIOUS;
    n->m_AgressionTimer = 12;
    w.Frames(n, 40);
    EXPECT_EQ(n->m_stance, S::STANCE_SUSPICIOUS);
    EXPECT_EQ(n->m_curious_timer, 40);
    EXPECT_EQ(n->m_AgressionTimer, 12);
    w.Frames(n, 1);
    EXPECT_EQ(n->m_stance, S::STANCE_NORMAL);
    EXPECT_EQ(n->m_curious_timer, 0);
    EXPECT_EQ(n->m_AgressionTimer, 0);

    // A hero walking calmly in view counts as calm too.
    n->m_stance = S::STANCE_SUSPICIOUS;
    PutHero(w.hero, NPC_X, NPC_Y - 200, 0);
    w.hero->m_state = Z::WALK;
    w.Frames(n, 41);
    EXPECT_EQ(n->m_stance, S::STANCE_NORMAL);

    // In the combat ring the stance stays.
    n->m_stance = S::STANCE_SUSPICIOUS;
    n->SetBehaviour(CActorHuman::BEHAVIOUR_COMBAT);
    PutHero(w.hero, NPC_X, NPC_Y + 3000, 0);
    w.Frames(n, 60);
    EXPECT_EQ(n->m_stance, S::STANCE_SUSPICIOUS);
}

TEST(NpcPerception, IncidentsAndHeroEventsStepTheStance)
{
    PerceptionWorld w;
    ASSERT_TRUE(w.ok());
    CActorHuman* n = AddWatcher(w);
    ASSERT_NE(n, nullptr);
    CAlarmManager* alarm = w.alarm();
    PutHero(w.hero, NPC_X, NPC_Y + 3000, 0);
    w.hero->m_state = Z::IDLE;
    typedef EAlarmIncidentTypes I;

    // An aggressive guard out of sight: nothing until the hero is perceived.
    alarm->Update();
    alarm->AddIncident(I::IT_GUARD_AGGRESSIVE, NPC_X, NPC_Y + 5000, 0);
    n->UpdateAlarmLevel();
    EXPECT_EQ(n->m_stance, S::STANCE_NORMAL);
    alarm->Update();
    alarm->AddIncident(I::IT_GUARD_AGGRESSIVE, NPC_X, NPC_Y + 5000, 0);
    PutHero(w.hero, NPC_X, NPC_Y - 300, 0);
    n->UpdateAlarmLevel();
    EXPECT_EQ(n->m_stance, S::STANCE_AGGRESSIVE);

    // Seen incidents: curious and a death make a calm guard suspicious; a death
    // seen by a suspicious guard, or a major incident, makes it aggressive; a minor
    // one steps it once. Unseen ones count for nothing.
    struct Case {
        S::_enum before;
        I::_enum type;
        int dy;
        S::_enum after;
    };
    const Case cases[] = {
        {S::STANCE_NORMAL, I::IT_GUARD_CURIOUS, -200, S::STANCE_SUSPICIOUS},
        {S::STANCE_NORMAL, I::IT_GUARD_CURIOUS, 200, S::STANCE_NORMAL},
        {S::STANCE_NORMAL, I::IT_DECOR_DIE, -200, S::STANCE_SUSPICIOUS},
        {S::STANCE_SUSPICIOUS, I::IT_DECOR_DIE, -200, S::STANCE_AGGRESSIVE},
        {S::STANCE_NORMAL, I::IT_MINOR, -200, S::STANCE_SUSPICIOUS},
        {S::STANCE_SUSPICIOUS, I::IT_MINOR, -200, S::STANCE_AGGRESSIVE},
        {S::STANCE_AGGRESSIVE, I::IT_MINOR, -200, S::STANCE_AGGRESSIVE},
        {S::STANCE_NORMAL, I::IT_MAJOR, -200, S::STANCE_AGGRESSIVE},
        {S::STANCE_NORMAL, I::IT_MAJOR, 200, S::STANCE_NORMAL},
    };
    PutHero(w.hero, NPC_X, NPC_Y + 3000, 0);
    for (const Case& c : cases) {
        n->m_stance = c.before;
        n->m_curious_timer = 0;
        alarm->Update();
        alarm->AddIncident(c.type, NPC_X, NPC_Y + c.dy, 0);
        n->UpdateAlarmLevel();
        EXPECT_EQ(n->m_stance, c.after) << int(c.before) << " type " << int(c.type) << " at " << c.dy;
    }

    // Hero events in view, counted once when the hero enters the state.
    alarm->Update();
    PutHero(w.hero, NPC_X, NPC_Y - 300, 0);
    n->m_stance = S::STANCE_NORMAL;
    w.hero->m_state = Z::KICK;
    n->UpdateAlarmLevel();
    EXPECT_EQ(n->m_stance, S::STANCE_SUSPICIOUS);
    n->UpdateAlarmLevel();
    EXPECT_EQ(n->m_stance, S::STANCE_SUSPICIOUS);
    w.hero->m_state = Z::COMBAT_ATTACK;
    n->UpdateAlarmLevel();
    EXPECT_EQ(n->m_stance, S::STANCE_AGGRESSIVE);
    // The sword walk steps the stance every frame.
    n->m_stance = S::STANCE_NORMAL;
    w.hero->m_state = Z::COMBAT_WALK;
    n->UpdateAlarmLevel();
    EXPECT_EQ(n->m_stance, S::STANCE_SUSPICIOUS);
    n->UpdateAlarmLevel();
    EXPECT_EQ(n->m_stance, S::STANCE_AGGRESSIVE);
}

TEST(NpcPerception, IgnoringGuardsAndAwakeArchersKeepTheirStance)
{
    PerceptionWorld w;
    ASSERT_TRUE(w.ok());
    CActorHuman* guard = AddWatcher(w);
    CActorHuman* archer = AddWatcher(w, CActorHuman::WP_ARCHER);
    ASSERT_NE(guard, nullptr);
    ASSERT_NE(archer, nullptr);
    ASSERT_EQ(archer->m_actorType, NPC_KIND_ARCHER);
    guard->m_IgnoreAlarm = 1;
    guard->m_stance = S::STANCE_AGGRESSIVE;
    guard->m_curious_timer = 9;
    archer->m_stance = S::STANCE_SUSPICIOUS;
    PutHero(w.hero, NPC_X, NPC_Y - 100, 0);
    w.hero->m_state = Z::COMBAT_ATTACK;
    w.alarm()->Update();
    w.alarm()->TriggerAllarm();
    w.alarm()->AddIncident(EAlarmIncidentTypes::IT_MAJOR, NPC_X, NPC_Y - 100, 0);
    guard->UpdateAlarmLevel();
    archer->UpdateAlarmLevel();
    EXPECT_EQ(guard->m_stance, S::STANCE_NORMAL);
    EXPECT_EQ(guard->m_curious_timer, 0);
    EXPECT_EQ(archer->m_stance, S::STANCE_SUSPICIOUS);

    // A sleeping archer runs the sleeper's check: the alarm makes it aggressive.
    archer->addActorFlag(ACTOR_FLAG_SLEEPY);
    archer->UpdateAlarmLevel();
    EXPECT_EQ(archer->m_stance, S::STANCE_AGGRESSIVE);
}

TEST(NpcPerception, SleeperWakesAfterItsThresholds)
{
    PerceptionWorld w;
    ASSERT_TRUE(w.ok());
    CActorHuman* n = AddWatcher(w);
    ASSERT_NE(n, nullptr);
    n->addActorFlag(ACTOR_FLAG_SLEEPY);
    // Seen in front, standing: 50 frames of a calm sleeper, then suspicious.
    PutHero(w.hero, NPC_X, NPC_Y - 300, 0);
    w.hero->m_state = Z::IDLE;
    w.Frames(n, 50);
    EXPECT_EQ(n->m_stance, S::STANCE_NORMAL);
    w.Frames(n, 1);
    EXPECT_EQ(n->m_stance, S::STANCE_SUSPICIOUS);
    // 43 more frames to aggression.
    w.Frames(n, 43);
    EXPECT_EQ(n->m_stance, S::STANCE_SUSPICIOUS);
    w.Frames(n, 1);
    EXPECT_EQ(n->m_stance, S::STANCE_AGGRESSIVE);

    // Out of sight the sleeper cools down one step after 18 frames.
    PutHero(w.hero, NPC_X, NPC_Y + 3000, 0);
    w.Frames(n, 18);
    EXPECT_EQ(n->m_stance, S::STANCE_AGGRESSIVE);
    w.Frames(n, 1);
    EXPECT_EQ(n->m_stance, S::STANCE_SUSPICIOUS);
    w.Frames(n, 19);
    EXPECT_EQ(n->m_stance, S::STANCE_NORMAL);

    // A noise behind a calm sleeper that has stirred wakes it at once.
    PutHero(w.hero, NPC_X, NPC_Y + 400, 0);
    w.hero->m_state = Z::RUN;
    w.Frames(n, 1);
    EXPECT_EQ(n->m_stance, S::STANCE_SUSPICIOUS);
    // An ignoring sleeper never goes beyond suspicion.
    n->m_IgnoreAlarm = 1;
    w.Frames(n, 40);
    EXPECT_EQ(n->m_stance, S::STANCE_SUSPICIOUS);
}

// The jump among a guard's minor events is the hero's state 11, the wall run: a
// calm guard who sees the hero run up a wall grows suspicious, one who sees him
// jump does not.
TEST(NpcPerception, AWallRunInViewIsAMinorEventAndAJumpIsNot)
{
    const struct {
        const char* name;
        Z::_enum heroState;
        S::_enum after;
    } cases[] = {
        {"wall run", Z::WALL_RUN, S::STANCE_SUSPICIOUS},
        {"jump", Z::JUMP, S::STANCE_NORMAL},
        {"rope", Z::ROPE_IDLE, S::STANCE_SUSPICIOUS},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PerceptionWorld w;
        ASSERT_TRUE(w.ok());
        CActorHuman* n = AddWatcher(w);
        ASSERT_NE(n, nullptr);
        PutHero(w.hero, NPC_X, NPC_Y - 300, 0);
        w.hero->m_state = Z::IDLE;
        w.Frames(n, 1);
        ASSERT_EQ(n->m_stance, S::STANCE_NORMAL);
        w.hero->m_state = c.heroState;
        w.Frames(n, 1);
        EXPECT_EQ(n->m_stance, c.after);
    }
}

// A calm sleeper wakes at the first loud noise behind it: the noise stirs it and
// the stirred sleeper wakes in the same frame. A suspicious sleeper needs 19
// frames of noise, and a quiet hero behind it is not heard at all.
TEST(NpcPerception, TheFirstLoudNoiseBehindACalmSleeperWakesItAtOnce)
{
    const struct {
        const char* name;
        S::_enum before;
        Z::_enum heroState;
        int frames;
        S::_enum after;
    } cases[] = {
        {"a calm sleeper, one noise", S::STANCE_NORMAL, Z::RUN, 1, S::STANCE_SUSPICIOUS},
        {"a suspicious sleeper, 18 frames", S::STANCE_SUSPICIOUS, Z::RUN, 18, S::STANCE_SUSPICIOUS},
        {"a suspicious sleeper, 19 frames", S::STANCE_SUSPICIOUS, Z::RUN, 19, S::STANCE_AGGRESSIVE},
        {"a quiet hero", S::STANCE_NORMAL, Z::IDLE, 40, S::STANCE_NORMAL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PerceptionWorld w;
        ASSERT_TRUE(w.ok());
        CActorHuman* n = AddWatcher(w);
        ASSERT_NE(n, nullptr);
        n->addActorFlag(ACTOR_FLAG_SLEEPY);
        n->m_stance = c.before;
        ASSERT_EQ(n->m_AgressionTimer, 0);
        // 4 m behind him, out of sight, within a sleeper's hearing.
        PutHero(w.hero, NPC_X, NPC_Y + 400, 0);
        w.hero->m_state = c.heroState;
        w.Frames(n, c.frames);
        EXPECT_EQ(n->m_stance, c.after);
    }
}

TEST(NpcPerception, OnlyCiviliansOfTheFirstKindAreScaredBySeenDeaths)
{
    PerceptionWorld w;
    ASSERT_TRUE(w.ok());
    CActorHuman* first = AddWatcher(w, CActorHuman::WP_CIVILIAN);
    CActorHuman* second = AddWatcher(w, CActorHuman::WP_CIVILIAN2);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(first->m_actorType, NPC_KIND_CIVILIAN);
    ASSERT_EQ(second->m_actorType, NPC_KIND_CIVILIAN2);
    typedef EAlarmIncidentTypes I;
    CAlarmManager* alarm = w.alarm();

    // A death behind the civilian, or another kind of incident, does not scare.
    alarm->Update();
    alarm->AddIncident(I::IT_DECOR_DIE, NPC_X, NPC_Y + 100, 0);
    alarm->AddIncident(I::IT_MAJOR, NPC_X, NPC_Y - 100, 0);
    first->UpdateAlarmLevel();
    EXPECT_EQ(first->m_IsSCared, 0);

    alarm->Update();
    alarm->AddIncident(I::IT_DECOR_DIE, NPC_X, NPC_Y - 100, 0);
    first->UpdateAlarmLevel();
    second->UpdateAlarmLevel();
    EXPECT_EQ(first->m_IsSCared, 300);
    EXPECT_EQ(second->m_IsSCared, 0);
    EXPECT_EQ(second->m_stance, S::STANCE_NORMAL);
}

TEST(NpcPerception, IncidentsReachTheAlarmManagerOnlyWhenTheNpcMayRaiseThem)
{
    PerceptionWorld w;
    ASSERT_TRUE(w.ok());
    CActorHuman* n = AddWatcher(w);
    ASSERT_NE(n, nullptr);
    w.alarm()->Update();
    n->m_CanTriggerAllarm = 0;
    n->AddIncident(EAlarmIncidentTypes::IT_MAJOR, 1, 2, 3);
    EXPECT_EQ(w.alarm()->GetNumIncidents(), 0);
    n->m_CanTriggerAllarm = 1;
    n->AddIncident(EAlarmIncidentTypes::IT_MAJOR, 1, 2, 3);
    ASSERT_EQ(w.alarm()->GetNumIncidents(), 1);
    EAlarmIncidentTypes::_enum type = EAlarmIncidentTypes::IT_MINOR;
    int x = 0, y = 0, z = 0;
    w.alarm()->GetIncident(0, type, x, y, z);
    EXPECT_EQ(type, EAlarmIncidentTypes::IT_MAJOR);
    EXPECT_EQ(x + y + z, 6);
}

TEST(NpcPerception, PickpocketingIsRefusedWhileAngrySuspiciousOrFighting)
{
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    CActorHuman* n = AddWatcher(w);
    ASSERT_NE(n, nullptr);
    n->SetState(HumanState::IDLE);
    EXPECT_TRUE(n->IsInPickpocketableState());
    n->SetState(HumanState::ANGRY);
    EXPECT_FALSE(n->IsInPickpocketableState());
    n->SetState(HumanState::SUSPICIOUS);
    EXPECT_FALSE(n->IsInPickpocketableState());
    n->SetState(HumanState::WALK);
    n->SetBehaviour(CActorHuman::BEHAVIOUR_COMBAT);
    EXPECT_FALSE(n->IsInPickpocketableState());
}

TEST(NpcPerception, LevelFrameTakesAGuardThatSeesTheHeroIntoTheRing)
{
    using namespace datakit;
    MissionResource res;
    ResWaypoint start;
    start.type = 6;
    start.x = 100;
    start.y = 100;
    // A guard 300 cm from the hero's start, facing it (-Y), and one far away.
    ResWaypoint near;
    near.id = 1;
    near.type = 0;
    near.x = 100;
    near.y = 400;
    near.props = {0, 2};
    near.children = {{2, 0, 0, 0}};
    ResWaypoint far;
    far.id = 2;
    far.type = 0;
    far.x = 3000;
    far.y = 3000;
    far.props = {0, 2};
    far.children = {{2, 0, 0, 0}};
    res.waypoints = {start, near, far};

    qvtest::LevelWorldData data;
    data.missions[0].resource = res;
    data.extraObjects = NpcCarriedObjects();
    data.extraObjects.push_back({HERO_OBJECT_ID, WriteCharacterModel()});
    for (uint16_t id : {146, 147, 148})
        data.extraObjects.push_back({id, WriteStillQuad(5, 10)});
    auto world = std::make_unique<qvtest::LevelWorld>(data);
    ASSERT_TRUE(world->ok());
    ASSERT_EQ(world->LoadMission(0), 0);
    Level* level = world->level;
    for (int step : {0, 1, 2, 4})
        ASSERT_GE(level->InitMission(step), 0) << step;
    ASSERT_NE(level->HeroActor(), nullptr);
    ASSERT_EQ(level->nb_of_actors[ACTOR_TYPE_HUMAN], 2);
    CActorHuman* seer = static_cast<CActorHuman*>(level->actors[ACTOR_TYPE_HUMAN][0]);
    CActorHuman* away = static_cast<CActorHuman*>(level->actors[ACTOR_TYPE_HUMAN][1]);
    ASSERT_EQ(seer->position.y, 400);
    seer->m_isCombatOnSight = 1;
    away->m_isCombatOnSight = 1;

    for (int f = 0; f < 5; ++f)
        level->update();
    EXPECT_EQ(seer->m_stance, S::STANCE_AGGRESSIVE);
    EXPECT_TRUE(seer->IsInCombat());
    // The other guard hears of it (every frame's IT_GUARD_AGGRESSIVE) but does not
    // see the hero: it stays calm on its post.
    EXPECT_EQ(away->m_stance, S::STANCE_NORMAL);
    EXPECT_FALSE(away->IsInCombat());
    level->ClearMission(FALSE, false);
}

}  // namespace npc_perception_test
