// Whom the hero fights and where the fighters stand: the opponent search over
// real NPCs of the level, the grappling hook's target, the combo restart on a
// new target, the counter key and the finishers, and the distance keeping that
// never pushes the hero into a wall.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Actors/Hero/CActorHero.h"
#include "Actors/Hero/CActorHero_CombatTables.h"
#include "Actors/Human/CActorHuman.h"
#include "Level/Level.h"
#include "NpcWorld.h"

using qvtest::HeroWorld;
using qvtest::NpcWorld;
using datakit::Metres;
typedef ZabrinState Z;
typedef HumanState H;

namespace {

const int HERO_X = 1000, HERO_Y = 1000; // cm

int Fx(int cm) { return (int)((long long)cm * 65536 / 100); }

// The hero at (HERO_X, HERO_Y) facing heading 0 (towards -y).
void PlaceHero(HeroWorld& w) { w.Place(Fx(HERO_X), Fx(HERO_Y), 0, 0); }

// An NPC of a waypoint type `dy` cm in front of the hero and `dx` to the side.
CActorHuman* Npc(NpcWorld& w, int wpType, int dx, int dy)
{
    CActorHuman* n = w.AddNpc(wpType, 0);
    if (n)
        n->position.Init(HERO_X + dx, HERO_Y - dy, 0);
    return n;
}

} // namespace

TEST(HeroFindOpponent, DistanceRules)
{
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    PlaceHero(w);
    CActorHuman* g = Npc(w, CActorHuman::WP_GUARD, 0, 210);
    ASSERT_NE(g, nullptr);
    // -1 means 200 cm.
    EXPECT_EQ(w.hero->FindOpponent(nullptr, -1, 4096), nullptr);
    EXPECT_EQ(w.hero->FindOpponent(nullptr, 300, 4096), g);
    g->position.y = HERO_Y - 190;
    EXPECT_EQ(w.hero->FindOpponent(nullptr, -1, 4096), g);
    // Behind the hero: only an any-direction search finds it.
    g->position.y = HERO_Y + 150;
    EXPECT_EQ(w.hero->FindOpponent(nullptr, 300, 682), nullptr);
    EXPECT_EQ(w.hero->FindOpponent(nullptr, 300, 4096), g);
    // More than 150 cm in height, or not attackable.
    g->position.z = 151;
    EXPECT_EQ(w.hero->FindOpponent(nullptr, 300, 4096), nullptr);
    g->position.z = 0;
    g->SetState(H::COMBAT_ATTACK);
    EXPECT_EQ(w.hero->FindOpponent(nullptr, 300, 4096), nullptr);
}

TEST(HeroFindOpponent, KnockedDownGuardsAreNearOrNothing)
{
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    PlaceHero(w);
    CActorHuman* standing = Npc(w, CActorHuman::WP_GUARD, 0, 100);
    CActorHuman* down = Npc(w, CActorHuman::WP_GUARD, 0, 210);
    ASSERT_TRUE(standing && down);
    down->SetState(H::COMBAT_ONGROUND);
    EXPECT_EQ(w.hero->FindOpponent(nullptr, 400, 4096), standing);
    down->position.y = HERO_Y - 190;
    EXPECT_EQ(w.hero->FindOpponent(nullptr, 400, 4096), down);
}

TEST(HeroFindOpponent, Priorities)
{
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    PlaceHero(w);
    CActorHuman* guard = Npc(w, CActorHuman::WP_GUARD, 100, 100);
    CActorHuman* archer = Npc(w, CActorHuman::WP_ARCHER, -100, 100);
    CActorHuman* far = Npc(w, CActorHuman::WP_GUARD, 0, 180);
    ASSERT_TRUE(guard && archer && far);
    ASSERT_TRUE(archer->IsOneOfTypes(NPC_KIND_ARCHER));
    EXPECT_EQ(w.hero->FindOpponent(nullptr, 300, 4096), archer);
    archer->SetState(H::DIE);
    EXPECT_EQ(w.hero->FindOpponent(nullptr, 300, 4096), guard);
    // A guard about to strike comes before a nearer guard.
    far->SetState(H::PREPARE2HIT);
    EXPECT_EQ(w.hero->FindOpponent(nullptr, 300, 4096), far);
    // Snipers and shield guards are never picked.
    guard->m_actorType = NPC_KIND_SHIELD;
    far->m_actorType = NPC_KIND_SNIPER;
    EXPECT_EQ(w.hero->FindOpponent(nullptr, 300, 4096), nullptr);
}

TEST(HeroFindOpponent, CiviliansGiveWayToAGuardListedBefore)
{
    for (int guardFirst = 0; guardFirst < 2; guardFirst++) {
        SCOPED_TRACE(guardFirst);
        NpcWorld w;
        ASSERT_TRUE(w.ok());
        PlaceHero(w);
        CActorHuman *guard = nullptr, *civilian = nullptr;
        if (guardFirst)
            guard = Npc(w, CActorHuman::WP_GUARD, 0, 350);
        civilian = Npc(w, CActorHuman::WP_CIVILIAN, 0, 100);
        if (!guardFirst)
            guard = Npc(w, CActorHuman::WP_GUARD, 0, 350);
        ASSERT_TRUE(guard && civilian);
        ASSERT_TRUE(civilian->IsOneOfTypes(NPC_KIND_CIVILIAN));
        // The guard lies beyond the search distance: only the civilian can be found.
        EXPECT_EQ(w.hero->FindOpponent(nullptr, 200, 4096), guardFirst ? nullptr : civilian);
    }
}

TEST(HeroFindOpponent, KeepsAGivenOpponentInRange)
{
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    PlaceHero(w);
    CActorHuman* kept = Npc(w, CActorHuman::WP_GUARD, 0, 240);
    CActorHuman* archer = Npc(w, CActorHuman::WP_ARCHER, 0, 100);
    ASSERT_TRUE(kept && archer);
    w.hero->position.Init(HERO_X, HERO_Y, 0);
    EXPECT_EQ(w.hero->FindOpponent(kept, 300, 4096), kept);
    kept->position.y = HERO_Y - 250;
    EXPECT_EQ(w.hero->FindOpponent(kept, 300, 4096), archer);
}

TEST(HeroAttackStart, SwitchingTargetRestartsTheCombo)
{
    for (int oldAlive = 0; oldAlive < 2; oldAlive++) {
        SCOPED_TRACE(oldAlive);
        NpcWorld w;
        ASSERT_TRUE(w.ok());
        PlaceHero(w);
        CActorHuman* a = Npc(w, CActorHuman::WP_GUARD, 0, 150);
        CActorHuman* b = Npc(w, CActorHuman::WP_GUARD, 60, 150);
        ASSERT_TRUE(a && b);
        CActorHero* h = w.hero;
        h->m_isSwordOut = 1;
        h->SetState(Z::COMBAT_ATTACK);
        h->m_subState = ATTACK_1;
        h->m_attackCounter = 1;
        h->SetOpponent(a);
        a->SetOpponent(h);
        if (!oldAlive)
            a->addActorFlag(ACTOR_FLAG_DESTROYED);
        ASSERT_TRUE(h->AttackStart(ATTACK_KEY_1, false));
        EXPECT_EQ(h->m_state, Z::COMBAT_ATTACK);
        EXPECT_EQ(h->m_opponent, oldAlive ? a : b);
        EXPECT_EQ(h->m_subState, oldAlive ? ATTACK_2 : ATTACK_1);
        EXPECT_EQ(h->m_attackCounter, oldAlive ? 2 : 0);
        EXPECT_EQ(h->m_AttackTimer, 9999);
        CActorHuman* target = oldAlive ? a : b;
        EXPECT_EQ(target->m_opponent, h);
        EXPECT_TRUE(target->m_state == H::COMBAT_HIT || target->m_state == H::COMBAT_BLOCK);
        EXPECT_EQ(target->m_subState, h->m_subState);
    }
}

TEST(HeroAttackStart, NoKeyOrNoComboStartsNothing)
{
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    PlaceHero(w);
    CActorHero* h = w.hero;
    h->SetState(Z::COMBAT_ATTACK);
    h->m_subState = ATTACK_4;
    EXPECT_FALSE(h->AttackStart(ATTACK_KEY_1, false));
    EXPECT_EQ(h->m_subState, ATTACK_4);
    // With no one around the attack still starts, against the air.
    h->SetState(Z::COMBAT_IDLE);
    EXPECT_TRUE(h->AttackStart(ATTACK_KEY_2, false));
    EXPECT_EQ(h->m_subState, ATTACK_4);
    EXPECT_EQ(h->m_attackCounter, 0);
    EXPECT_EQ(h->m_opponent, nullptr);
}

// The counter key strikes only as a finisher on an unbalanced guard; an
// unbalanced guard takes no blow but the first or the fourth.
TEST(HeroAttackStart, TheCounterKeyAndTheFinishers)
{
    const struct {
        const char* name;
        Z::_enum state;
        int current, key;
        H::_enum guardState;
        bool starts;
    } cases[] = {
        {"counter key, guard standing", Z::COMBAT_IDLE, ATTACK_TYPE_NONE, ATTACK_KEY_3, H::IDLE, false},
        {"counter key, guard unbalanced", Z::COMBAT_IDLE, ATTACK_TYPE_NONE, ATTACK_KEY_3, H::COMBAT_UNBALANCED, true},
        {"sixth attack at an unbalanced guard", Z::COMBAT_ATTACK, ATTACK_1, ATTACK_KEY_2, H::COMBAT_UNBALANCED, false},
        {"second attack at a reeling guard", Z::COMBAT_ATTACK, ATTACK_1, ATTACK_KEY_1, H::COMBAT_HIT_TO_UNBALANCED,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NpcWorld w;
        ASSERT_TRUE(w.ok());
        PlaceHero(w);
        CActorHuman* g = Npc(w, CActorHuman::WP_GUARD, 0, 150);
        ASSERT_NE(g, nullptr);
        g->SetState(c.guardState);
        CActorHero* h = w.hero;
        h->m_swordComboSkill = 4;
        h->SetState(c.state);
        h->m_subState = c.current;
        h->SetOpponent(c.state == Z::COMBAT_ATTACK ? g : nullptr);
        EXPECT_EQ(h->AttackStart(c.key, false), c.starts);
        if (c.starts) {
            EXPECT_EQ(h->m_state, Z::COMBAT_ATTACK);
            EXPECT_GE(h->m_subState, FINAL_ATTACK_1);
            EXPECT_LE(h->m_subState, FINAL_ATTACK_3);
            EXPECT_EQ(h->m_opponent, g);
        } else {
            EXPECT_EQ(h->m_state, c.state);
            EXPECT_EQ(h->m_subState, c.current);
            EXPECT_EQ(g->m_state, c.guardState);
        }
    }
}

namespace {
datakit::CollisionBox Box(double x0, double y0, double z0, double x1, double y1, double z1)
{
    datakit::CollisionBox b;
    b.minX = Metres(x0);
    b.minY = Metres(y0);
    b.minZ = Metres(z0);
    b.maxX = Metres(x1);
    b.maxY = Metres(y1);
    b.maxZ = Metres(z1);
    return b;
}
} // namespace

TEST(HeroOffsetOpponent, KeepsTheAttackDistanceUnlessAWallIsThere)
{
    for (int walled = 0; walled < 2; walled++) {
        SCOPED_TRACE(walled);
        datakit::CollisionWorldData world = qvtest::LevelWorldMission::FloorWorld();
        if (walled)
            world.boxes.push_back(Box(9.0, 8.7, 0.0, 11.0, 9.1, 3.0));
        datakit::SortCollisionWorld(world);
        HeroWorld w(world);
        ASSERT_TRUE(w.ok());
        PlaceHero(w);
        CActorHero* h = w.hero;
        CActorHuman opponent;
        opponent.position.Init(HERO_X, HERO_Y - 300, 0);
        opponent.dir = 2048;
        h->m_subState = ATTACK_1;
        const G3DXVECTOR3 before = h->m_vPos;
        h->OffsetOpponent(&opponent, 0, 1);
        // Too far: the attacker closes in to 192 cm, or stays where it was.
        EXPECT_EQ(h->m_vPos.x, before.x);
        if (walled) {
            EXPECT_EQ(h->m_vPos.y, before.y);
        } else {
            EXPECT_NEAR(h->m_vPos.y, before.y - Fx(108), Fx(2));
        }
        EXPECT_EQ(opponent.position.y, HERO_Y - 300);
        EXPECT_EQ(h->m_adjustOffsetX | h->m_adjustOffsetY, 0);
        // A type without a wanted distance leaves both alone.
        h->m_subState = ATTACK_2;
        const G3DXVECTOR3 after = h->m_vPos;
        h->OffsetOpponent(&opponent, 0, 1);
        EXPECT_EQ(h->m_vPos.y, after.y);
    }
}

TEST(HeroOrientToOpponent, FaceEachOther)
{
    HeroWorld w;
    ASSERT_TRUE(w.ok());
    PlaceHero(w);
    CActorHuman opponent;
    opponent.position.Init(HERO_X + 200, HERO_Y, 0);
    w.hero->OrientToOpponent(&opponent);
    EXPECT_EQ(w.hero->m_dir, w.hero->m_desired_dir);
    EXPECT_EQ((w.hero->m_dir + 2048) & 4095, opponent.dir);
    EXPECT_EQ(w.hero->m_dir, 1024); // +x is heading 1024
}

// The grappling hook pulls a soldier, a captain or an archer from 1 m on, in the
// hero's plain and sword stances; never an elite guard, anyone else, or from
// another state. The opponent search it runs looks no farther than 400 cm on
// either axis, whatever the hook's 800 cm.
TEST(HeroFindGHookOpponent, WhomTheHookPulls)
{
    const struct {
        const char* name;
        int wpType, category, dist;
        Z::_enum heroState;
        bool hook, pulled;
    } cases[] = {
        {"soldier", CActorHuman::WP_GUARD, 0, 300, Z::IDLE, true, true},
        {"captain, running", CActorHuman::WP_GUARD, 2, 300, Z::RUN, true, true},
        {"elite guard", CActorHuman::WP_GUARD, 3, 300, Z::IDLE, true, false},
        {"archer, sword drawn", CActorHuman::WP_ARCHER, 0, 300, Z::COMBAT_IDLE, true, true},
        {"civilian", CActorHuman::WP_CIVILIAN, 0, 300, Z::WALK, true, false},
        {"soldier at 1 m", CActorHuman::WP_GUARD, 0, 100, Z::IDLE, true, true},
        {"soldier within 1 m", CActorHuman::WP_GUARD, 0, 99, Z::IDLE, true, false},
        {"soldier beyond 400 cm", CActorHuman::WP_GUARD, 0, 401, Z::IDLE, true, false},
        {"soldier, hero crouching", CActorHuman::WP_GUARD, 0, 300, Z::CROUCH, true, false},
        {"no hook", CActorHuman::WP_GUARD, 0, 300, Z::IDLE, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NpcWorld w;
        ASSERT_TRUE(w.ok());
        PlaceHero(w);
        CActorHuman* n = Npc(w, c.wpType, 0, c.dist);
        ASSERT_NE(n, nullptr);
        n->m_category = c.category;
        w.hero->m_canUseGraplingHook = c.hook;
        w.hero->SetState(c.heroState);
        EXPECT_EQ(w.hero->FindGHookOpponent(), c.pulled ? n : nullptr);
    }
}

// The stab on the ground places the hero beside the lying guard, turned to it;
// where a wall stands in that place the hero stays where he is, only turned.
TEST(HeroOffsetOpponent, TheStabOnTheGroundStandsBesideTheGuardUnlessWalled)
{
    for (int walled = 0; walled < 2; walled++) {
        SCOPED_TRACE(walled);
        datakit::CollisionWorldData world = qvtest::LevelWorldMission::FloorWorld();
        if (walled)
            world.boxes.push_back(Box(8.5, 7.0, 0.0, 11.5, 9.3, 3.0));
        datakit::SortCollisionWorld(world);
        NpcWorld w(nullptr, world);
        ASSERT_TRUE(w.ok());
        PlaceHero(w);
        CActorHero* h = w.hero;
        CActorHuman* g = Npc(w, CActorHuman::WP_GUARD, 0, 150);
        ASSERT_NE(g, nullptr);
        g->SetState(H::COMBAT_ONGROUND);
        g->dir = 1024;
        h->m_subState = ATTACK_ONGROUND;
        const G3DXVECTOR3 before = h->m_vPos;
        h->OffsetOpponent(g, 0, 1);
        EXPECT_EQ(h->m_dir, 3072);
        EXPECT_EQ(h->m_desired_dir, 3072);
        if (walled) {
            EXPECT_EQ(h->m_vPos.x, before.x);
            EXPECT_EQ(h->m_vPos.y, before.y);
            EXPECT_EQ(h->m_vPos.z, before.z);
        } else {
            EXPECT_NE(h->m_vPos.y, before.y);
            EXPECT_LT(std::abs(h->m_vPos.y - Fx(HERO_Y - 150)), Fx(100)) << "within a metre of the guard";
            EXPECT_EQ(h->m_vPos.z, 0);
        }
        EXPECT_EQ(g->position.y, HERO_Y - 150) << "the guard stays";
    }
}
