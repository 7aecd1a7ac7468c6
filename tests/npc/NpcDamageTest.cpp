// Damage to NPCs: the table of damage kind, NPC kind and sex against the cry,
// the health left and the death path; who is spared; the low-health script;
// the dagger's off-balance draw; and the level's and the hero's ways in.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Actors/Clothes.h"
#include "Actors/Hero/CActorHero.h"
#include "Actors/Hero/HeroCrowd.h"
#include "Actors/Human/CActorHuman.h"
#include "Actors/Human/HumanDamage.h"
#include "Level/Level.h"
#include "NpcLifeSupport.h"
#include "NpcWorld.h"

namespace npc_damage_test {

using namespace qvtest;
typedef HumanState H;

namespace {

// The multiply is done in 64 bits because cm times 65536 overflows an int above 32767 cm. For
// example, Fx(100) is 65536, one metre.
int Fx(int cm)
{
    return (int)((long long)cm * 65536 / 100);
}

// The hero start and one script that heals the hero by 1, so that its runs can
// be counted.
datakit::MissionResource ScriptedMission()
{
    datakit::MissionResource r;
    datakit::ResWaypoint start;
    start.type = 6;
    start.x = 100;
    start.y = 100;
    r.waypoints.push_back(start);
    datakit::ResScript heal;
    // Action 302 with arguments 1, 1 is the heal the low-health test counts. This script is index
    // 0, the one that test assigns through m_actorScript.
    heal.actions.push_back({302, {1, 1}});
    r.scripts.push_back(heal);
    return r;
}

enum Sex { MALE, FEMALE };
enum { NO_CRY = -1 };

// Describes one hit on a new NPC: the damage kind and amount, then the expected cry range, health
// left and state. A guard starts at 100 health, which the rows subtract from.
struct DamageCase {
    const char* name;
    int wpType;
    Sex sex;
    DamageTypes type;
    int amount;
    int cryLo, cryHi;  // the cry heard, NO_CRY for none
    int health;        // left after the hit
    H::_enum state;    // IDLE when the hit leaves the state alone
    int anim;          // the death animation, -1 not checked
};

const int GUARD = CActorHuman::WP_GUARD, CIVILIAN = CActorHuman::WP_CIVILIAN, CIVILIAN2 = CActorHuman::WP_CIVILIAN2;

// The CIVILIAN2 rows start from lowered health, so the stone amounts of 5 and 1 kill. The kind-1
// civilian rows end with 1 health whatever the amount, even from a crush. A woman cries in 133 to
// 135 whatever killed her, while her state stays IDLE. A crush of 1 point still empties health and
// dies on animation 103.
const DamageCase DAMAGE_CASES[] = {
    {"sword wound on a guard", GUARD, MALE, DAMAGE_SWORD, 30, NO_CRY, 0, 70, H::IDLE, -1},
    {"fall wound is silent", GUARD, MALE, DAMAGE_FALL, 30, NO_CRY, 0, 70, H::IDLE, -1},
    {"trip wound is silent", GUARD, MALE, DAMAGE_COMBAT_TRIP, 30, NO_CRY, 0, 70, H::IDLE, -1},
    {"stone wound on a guard", GUARD, MALE, DAMAGE_STONE, 30, NO_CRY, 0, 70, H::IDLE, -1},
    {"sword kill leaves the knock-down to the blow", GUARD, MALE, DAMAGE_SWORD, 100, 103, 104, 0, H::IDLE, -1},
    {"dagger kill", GUARD, MALE, DAMAGE_DAGGER, 100, 101, 102, 0, H::DIE, 64},
    {"arrow kill", GUARD, MALE, DAMAGE_ARROW, 100, 99, 100, 0, H::DIE, 64},
    {"fall kill", GUARD, MALE, DAMAGE_FALL, 100, 74, 74, 0, H::DIE, 64},
    {"trip kill fades out", GUARD, MALE, DAMAGE_COMBAT_TRIP, 100, 74, 74, 0, H::FADE_DIE_NO_ORB, -1},
    {"axe special kill dies on the ground", GUARD, MALE, DAMAGE_AXEGUY_SPECIAL_HURT, 100, 74, 74, 0, H::DIE, 227},
    {"crush takes every point", GUARD, MALE, DAMAGE_CRUSH, 1, 70, 73, 0, H::DIE, 103},
    {"fire kill", GUARD, MALE, DAMAGE_FIRE, 150, 70, 73, 0, H::DIE, 64},
    {"unknown kill", GUARD, MALE, DAMAGE_UNKNOWN, 100, 70, 73, 0, H::DIE, 64},
    {"woman killed by a dagger only cries", GUARD, FEMALE, DAMAGE_DAGGER, 100, 133, 135, 0, H::IDLE, -1},
    {"woman killed by a stone only cries", CIVILIAN2, FEMALE, DAMAGE_STONE, 5, 133, 135, 0, H::IDLE, -1},
    {"kind-1 civilian is not hurt but cries", CIVILIAN, MALE, DAMAGE_SWORD, 50, 130, 132, 1, H::IDLE, -1},
    {"kind-1 woman is not hurt but cries", CIVILIAN, FEMALE, DAMAGE_STONE, 50, 133, 135, 1, H::IDLE, -1},
    {"kind-1 civilian survives a crush", CIVILIAN, MALE, DAMAGE_CRUSH, 0, 130, 132, 1, H::IDLE, -1},
    {"kind-4 civilian dies", CIVILIAN2, MALE, DAMAGE_STONE, 1, 70, 73, 0, H::DIE, 64},
};

class NpcDamage : public ::testing::Test {
protected:
    // mission is declared before world, so it is built first and world receives a pointer to an
    // already finished resource.
    datakit::MissionResource mission = ScriptedMission();
    NpcWorld world{&mission};

    void SetUp() override
    {
        ASSERT_TRUE(world.ok());
        // The hero is placed at Fx(100) on both axes, one metre in fixed point.
        world.Place(Fx(100), Fx(100), 0, 0);
    }
    CActorHuman* Npc(int wpType, Sex sex)
    {
        // The appearance argument is 0 here; the female look is applied afterwards through
        // m_appearence.
        CActorHuman* n = world.AddNpc(wpType, 0);
        if (!n)
            return nullptr;
        n->position.Init(1000, 1000, 0);
        // The forced idle makes every NPC start in IDLE, the value the tables use for an unchanged
        // state.
        n->ActionSetIdle(true);
        if (sex == FEMALE)
            n->m_appearence = CLOTHES_WOMAN1;
        return n;
    }
    int HeroHealth() { return world.hero->GetHealthPoints(); }
};

TEST_F(NpcDamage, KindSexAndDamageDecideCryHealthAndDeathPath)
{
    for (const DamageCase& c : DAMAGE_CASES) {
        SCOPED_TRACE(c.name);
        CActorHuman* n = Npc(c.wpType, c.sex);
        ASSERT_NE(n, nullptr);
        // Kind-4 civilians are capped at 100 and lowered to 5 or 1, matching the stone amounts in
        // their rows so that the hit brings them to 0.
        if (c.wpType == CIVILIAN2) {
            n->SetMaxHealthPoints(100);
            n->SetHealthPoints(c.sex == FEMALE ? 5 : 1);
        }
        // The recorder is made after the NPC exists, so its list holds only this hit's cry.
        NpcSounds heard;
        n->ActionTakeDamage(c.amount, c.type);
        EXPECT_EQ(n->GetHealthPoints(), c.health);
        EXPECT_EQ(n->GetState(), c.state);
        if (c.anim >= 0) {
            EXPECT_EQ(n->GetCurrentAnim(), c.anim);
        }
        if (c.cryLo == NO_CRY) {
            EXPECT_TRUE(heard.ids.empty());
        } else {
            ASSERT_EQ(heard.ids.size(), 1u);
            EXPECT_GE(heard.ids[0], c.cryLo);
            EXPECT_LE(heard.ids[0], c.cryHi);
        }
        // The finished NPC is deactivated before the next case adds another.
        n->clearActorFlag(ACTOR_FLAG_ACTIVE);
    }
}

TEST_F(NpcDamage, HeaviesSniperAndSwordMasterShrugOffMissilesButNotStonesOrSwords)
{
    const int kinds[] = {CActorHuman::WP_AXE, CActorHuman::WP_CHARGER, CActorHuman::WP_SHIELD,
                         CActorHuman::WP_SNIPER, CActorHuman::WP_SWORDMASTER};
    for (int wp : kinds) {
        SCOPED_TRACE(wp);
        CActorHuman* n = Npc(wp, MALE);
        ASSERT_NE(n, nullptr);
        // Health is set to 500 of 1000 so two 100-point hits are visible. The arrow and the dagger
        // leave 500 and the state untouched, silently; the stone and the sword bring it to 300.
        n->SetMaxHealthPoints(1000);
        n->SetHealthPoints(500);
        const H::_enum state = n->GetState();
        NpcSounds heard;
        n->ActionTakeDamage(100, DAMAGE_ARROW);
        n->ActionTakeDamage(100, DAMAGE_DAGGER);
        EXPECT_EQ(n->GetHealthPoints(), 500);
        EXPECT_EQ(n->GetState(), state);
        EXPECT_TRUE(heard.ids.empty());
        n->ActionTakeDamage(100, DAMAGE_STONE);
        n->ActionTakeDamage(100, DAMAGE_SWORD);
        EXPECT_EQ(n->GetHealthPoints(), 300);
        n->clearActorFlag(ACTOR_FLAG_ACTIVE);
    }
}

TEST_F(NpcDamage, ProtectedInactiveStealthBoundAndDeadNpcsTakeNothing)
{
    CActorHuman* n = Npc(GUARD, MALE);
    ASSERT_NE(n, nullptr);
    NpcSounds heard;
    // Four hits that must each do nothing: the no-damage flag, m_canBeQuorvanated, an inactive
    // NPC, and a zero amount. Each condition is undone before the next, so only one applies at a
    // time. Without them the crush would empty health.
    n->addActorFlag(ACTOR_FLAG_NO_DAMAGE);
    n->ActionTakeDamage(100, DAMAGE_CRUSH);
    n->clearActorFlag(ACTOR_FLAG_NO_DAMAGE);
    n->m_canBeQuorvanated = 1;
    n->ActionTakeDamage(100, DAMAGE_CRUSH);
    n->m_canBeQuorvanated = 0;
    n->clearActorFlag(ACTOR_FLAG_ACTIVE);
    n->ActionTakeDamage(100, DAMAGE_CRUSH);
    n->addActorFlag(ACTOR_FLAG_ACTIVE);
    n->ActionTakeDamage(0, DAMAGE_SWORD);
    EXPECT_EQ(n->GetHealthPoints(), 100);
    EXPECT_EQ(n->GetState(), H::IDLE);
    EXPECT_TRUE(heard.ids.empty());

    // A dead guard hit by an arrow neither changes state nor cries.
    n->SetHealthPoints(0);
    n->ActionTakeDamage(50, DAMAGE_ARROW);
    EXPECT_EQ(n->GetState(), H::IDLE);
    EXPECT_TRUE(heard.ids.empty());
}

TEST_F(NpcDamage, LowHealthScriptRunsOnceSilentlyThenHitsTakeTheNormalPath)
{
    CActorHuman* n = Npc(GUARD, MALE);
    ASSERT_NE(n, nullptr);
    // Script 0 is set to fire below 50 % health. The hero is lowered to 20 so that each heal of 1
    // shows.
    n->m_activateScriptPercentage = 50;
    n->m_actorScript = 0;
    world.hero->SetHealthPoints(20);
    NpcSounds heard;

    // Hits of 30 and then 20 leave exactly 50, which is not below the mark, so the script waits.
    n->ActionTakeDamage(30, DAMAGE_DAGGER);
    n->ActionTakeDamage(20, DAMAGE_DAGGER);
    EXPECT_EQ(n->GetHealthPoints(), 50);
    EXPECT_EQ(HeroHealth(), 20) << "at 50 % the script waits";
    EXPECT_EQ(n->GetState(), H::IDLE) << "no hit reaction either";

    // One more point, leaving 49, runs the script once: the hero goes to 21 and
    // m_activateScriptPercentage becomes -1, so it cannot fire again. This hit is silent and
    // brings no reaction.
    n->ActionTakeDamage(1, DAMAGE_DAGGER);
    EXPECT_EQ(HeroHealth(), 21);
    EXPECT_EQ(n->m_activateScriptPercentage, -1);
    EXPECT_TRUE(heard.ids.empty());
    EXPECT_EQ(n->GetState(), H::IDLE);

    // At 40 health the script stays spent, and this hit reacts normally.
    n->ActionTakeDamage(9, DAMAGE_DAGGER);
    EXPECT_EQ(HeroHealth(), 21);
    EXPECT_TRUE(n->GetState() == H::COMBAT_HIT || n->GetState() == H::COMBAT_HIT_TO_UNBALANCED);

    // The killing blow: the cry, and the same script once more as the death script.
    n->ActionTakeDamage(40, DAMAGE_DAGGER);
    ASSERT_EQ(heard.ids.size(), 1u);
    EXPECT_GE(heard.ids[0], 101);
    EXPECT_EQ(n->GetState(), H::DIE);
    // The death runs script 0 once more, bringing the hero to 22, and afterwards m_actorScript is
    // -1.
    EXPECT_EQ(HeroHealth(), 22);
    EXPECT_EQ(n->m_actorScript, -1);
}

TEST_F(NpcDamage, DaggerPutsALowCategoryOffBalanceOnDrawsUpTo599)
{
    struct DrawCase {
        int appearance, draw;
        H::_enum state;
    };
    // Guard appearances 0 and 2 are categories 0 and 2.
    const DrawCase cases[] = {{0, 599, H::COMBAT_HIT_TO_UNBALANCED},
                              {0, 600, H::COMBAT_HIT},
                              {0, 0, H::COMBAT_HIT_TO_UNBALANCED},
                              {2, 0, H::COMBAT_HIT}};
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.appearance << " " << c.draw);
        CActorHuman* n = world.AddNpc(GUARD, c.appearance);
        ASSERT_NE(n, nullptr);
        // Seeds the next draw from 0 to 1000 with c.draw. For appearance 0, values up to 599 put
        // the guard off balance and 600 does not; appearance 2 stays balanced even at 0.
        SeedNextDraw(world.game(), 0, 1000, c.draw);
        n->ActionTakeDamage(10, DAMAGE_DAGGER);
        EXPECT_EQ(n->GetState(), c.state);
        // Animation 149 plays in all four cases; only the state differs.
        EXPECT_EQ(n->GetCurrentAnim(), 149);
        n->clearActorFlag(ACTOR_FLAG_ACTIVE);
    }
}

// A hit reaction: the hit state with its animation; while hit already only the
// next animation is queued; a running wait ignores it, one that has run out does not.
TEST_F(NpcDamage, AHurtReactionStartsTheHitStateUnlessBusyOrAlreadyHit)
{
    CActorHuman* n = Npc(GUARD, MALE);
    ASSERT_NE(n, nullptr);
    // m_nextHitAnim is preset so that starting the reaction can be seen to clear it to -1.
    n->m_nextHitAnim = 5;
    n->ActionHurt(149);
    EXPECT_EQ(n->GetState(), H::COMBAT_HIT);
    EXPECT_EQ(n->GetCurrentAnim(), 149);
    EXPECT_EQ(n->m_nextHitAnim, -1);

    // Already in COMBAT_HIT, so 72 is only queued in m_nextHitAnim while 149 keeps playing.
    n->ActionHurt(72);
    EXPECT_EQ(n->GetState(), H::COMBAT_HIT);
    EXPECT_EQ(n->GetCurrentAnim(), 149) << "the running reaction goes on";
    EXPECT_EQ(n->m_nextHitAnim, 72);

    // A wait with animation -1 for 50 frames. Whatever it shows is kept while the hurt is refused.
    n->ActionWait(-1, 50);
    const int waiting = n->GetCurrentAnim();
    n->ActionHurt(149);
    EXPECT_EQ(n->GetState(), H::WAIT);
    EXPECT_EQ(n->GetCurrentAnim(), waiting);
    n->crtTime = n->maxTime; // the wait has run out
    n->ActionHurt(149);
    EXPECT_EQ(n->GetState(), H::COMBAT_HIT);
    EXPECT_EQ(n->GetCurrentAnim(), 149);

    // The debug hook of a selected NPC changes nothing.
    const Vector3d at = n->position;
    const int health = n->GetHealthPoints();
    n->DebugSelected();
    EXPECT_EQ(n->GetState(), H::COMBAT_HIT);
    EXPECT_EQ(n->position.x, at.x);
    EXPECT_EQ(n->position.y, at.y);
    EXPECT_EQ(n->GetHealthPoints(), health);
}

TEST_F(NpcDamage, SurvivorOfAnAxeBlowCriesOnDrawsUpTo69)
{
    const int axeCries[] = {103, 104, 82, 83, 84};
    CActorHuman* n = Npc(GUARD, MALE);
    ASSERT_NE(n, nullptr);
    {
        NpcSounds heard;
        // A draw of 70 out of 100 is past the cry band, so this survived axe hit stays silent. The
        // braces close this recorder before the next one is made, so each covers only its own hit.
        SeedNextDraw(world.game(), 0, 100, 70);
        n->ActionTakeDamage(10, DAMAGE_FROM_AXEGUY);
        EXPECT_TRUE(heard.ids.empty());
    }
    NpcSounds heard;
    // A draw of 69 is inside the band, giving one cry from axeCries. Both 10-point hits count,
    // leaving 80, and neither moves the guard from IDLE.
    SeedNextDraw(world.game(), 0, 100, 69);
    n->ActionTakeDamage(10, DAMAGE_FROM_AXEGUY);
    ASSERT_EQ(heard.ids.size(), 1u);
    EXPECT_NE(std::find(std::begin(axeCries), std::end(axeCries), heard.ids[0]), std::end(axeCries));
    EXPECT_EQ(n->GetHealthPoints(), 80);
    EXPECT_EQ(n->GetState(), H::IDLE);
}

TEST_F(NpcDamage, LevelAndCommandsReachTheNpc)
{
    CActorHuman* n = Npc(GUARD, MALE);
    ASSERT_NE(n, nullptr);
    Level* level = world.level();
    // Level::ActionTakeDamage passes the hit to the NPC: 30 from 100 leaves 70. The hero and a
    // null target are passed too; the check only asks that the hero is still alive.
    level->ActionTakeDamage(n, 30, DAMAGE_STONE);
    EXPECT_EQ(n->GetHealthPoints(), 70);
    level->ActionTakeDamage(world.hero, 30, DAMAGE_STONE);
    level->ActionTakeDamage(nullptr, 30, DAMAGE_STONE);
    EXPECT_GT(world.hero->GetHealthPoints(), 0);

    // A hard landing hurts through the commands' seam.
    ASSERT_NE(g_pHumanDamage, nullptr);
    n->SetState(H::FALL);
    // A 350 cm drop from z 0 lies in the 301 to 400 band, 50 %. The 50 points taken are half of
    // the guard's 100 starting health, not half of the 70 left.
    n->m_FallStartZ = 350;
    n->ActionLand();
    EXPECT_EQ(n->GetHealthPoints(), 70 - 50);
}

TEST_F(NpcDamage, HeroCrowdQuestionsAreAnsweredByTheNpc)
{
    CActorHuman* n = Npc(GUARD, MALE);
    ASSERT_NE(n, nullptr);
    ASSERT_NE(g_pHeroCrowd, nullptr);
    // A fresh guard is neither dying nor fighting, and the hero, passed in place of an NPC, gets
    // false for IsDying.
    EXPECT_FALSE(g_pHeroCrowd->IsDying(n));
    EXPECT_FALSE(g_pHeroCrowd->IsInCombat(n));
    EXPECT_FALSE(g_pHeroCrowd->IsDying(world.hero)) << "only NPCs answer";
    g_pHeroCrowd->ActionCurious(n);
    EXPECT_EQ(n->GetState(), H::CURIOUS);
    g_pHeroCrowd->ActionPushFall(n, 1024);
    EXPECT_EQ(n->GetState(), H::PUSHED_FALL);
    EXPECT_TRUE(g_pHeroCrowd->IsPushedFall(n));
    n->SetState(H::IDLE);
    // From IDLE a throw-down also ends in PUSHED_FALL, on animation 72.
    g_pHeroCrowd->ActionThrowDown(n, 1024);
    EXPECT_EQ(n->GetState(), H::PUSHED_FALL);
    EXPECT_EQ(n->GetCurrentAnim(), 72);
    // Zero health alone is enough for IsDying, with no death state set.
    n->SetHealthPoints(0);
    EXPECT_TRUE(g_pHeroCrowd->IsDying(n));

    // GetSniper finds nothing until a WP_SNIPER NPC is added, and then returns that NPC.
    EXPECT_EQ(g_pHeroCrowd->GetSniper(), nullptr);
    CActorHuman* sniper = world.AddNpc(CActorHuman::WP_SNIPER, 0);
    EXPECT_EQ(g_pHeroCrowd->GetSniper(), sniper);
}

} // namespace

}  // namespace npc_damage_test
