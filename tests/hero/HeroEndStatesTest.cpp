// The states that wait for their animation and need no weapon: dying into the
// final death and the mission's restart, hit reactions, supply boxes, the
// upgrade cheers and the chest, and the debug flying mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Actors/Animation/ZabrinAnim.h"
#include "Actors/Entities/SupplyBox.h"
#include "Actors/Hero/CActorHero.h"
#include "CPlayerProfile.h"
#include "DebugCheats.h"
#include "Game.h"
#include "HeroWorld.h"
#include "Level/Level.h"

using namespace qvtest;
using datakit::Metres;
typedef ZabrinState Z;

namespace {

// Records how often the level asks for a restart from the checkpoint; every other level-state hook
// does nothing.
struct RestartCounter : Level::ILevelStates {
    int restarts = 0;
    void RestartFromCheckpoint() override { ++restarts; }
    void EndGame() override {}
    void CombatTutorial() override {}
    void LoadNextLevel(int, int) override {}
    void PlayVideoCutscene(const char*, int, int) override {}
};

class HeroEndStates : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test starts with god mode off and an idle hero on the ground at 5 m, 5 m, so blows
        // can kill and state timers run from a known place.
        ASSERT_TRUE(w.ok());
        hero = w.hero;
        g_bCheatGodMode = false;
        w.PlaceOnGround(Metres(5), Metres(5), 1024);
        hero->m_state = Z::IDLE;
    }

    // Frames of the hero's own update until its state leaves `state`: the count,
    // or -1 after `limit`.
    int PlayWhile(Z::_enum state, int limit)
    {
        // Frames are counted from 1, so the value is the frame on which the state changed.
        // Returning at once keeps later frames from changing the state being checked.
        for (int f = 1; f <= limit; ++f) {
            w.Play(1);
            if (hero->m_state != state)
                return f;
        }
        return -1;
    }

    HeroWorld w;
    CActorHero* hero = nullptr;
};

TEST_F(HeroEndStates, ADeathEndsOnTheGroundWithTheFailureMessageThenTheMissionRestarts)
{
    // 10 HP against a 50 sword blow is lethal, and the dying state must end by itself within 400
    // frames.
    hero->SetHealthPoints(10);
    hero->HurtZabrin(-50, DAMAGE_SWORD);
    ASSERT_EQ(hero->m_state, Z::DYING);
    ASSERT_GT(PlayWhile(Z::DYING, 400), 0);

    Level* level = w.level();
    EXPECT_EQ(hero->m_state, Z::DEAD);
    EXPECT_EQ(hero->CActor::GetCurrentAnim(), ZabrinAnim::ONGROUND_DEATH_IDLE);
    EXPECT_TRUE(level->m_isMessageActive);
    // Entering DEAD shows a message that cannot be skipped for DEATH_MSG_FRAMES frames and starts
    // the death timer.
    EXPECT_EQ(level->m_messageTimer, CActorHero::DEATH_MSG_FRAMES);
    EXPECT_EQ(level->m_bMsgSkippable, 0);
    EXPECT_EQ(hero->m_timer, CActorHero::DEATH_TIMER);

    // The death clock runs down one a frame and stops at 0.
    w.Play(CActorHero::DEATH_TIMER - 1);
    EXPECT_EQ(hero->m_timer, 1);
    w.Play(5);
    EXPECT_EQ(hero->m_timer, 0);
    EXPECT_EQ(hero->m_state, Z::DEAD);

    // Then the level's frame restarts the mission from its checkpoint, once.
    RestartCounter states;
    // The counter is a local object, so the level's pointer to it is cleared before the test
    // returns. A level frame with the hero dead and its timer at 0 must restart exactly once.
    level->m_pStates = &states;
    level->m_nLevelFrameCnt = 1;
    level->update();
    EXPECT_EQ(states.restarts, 1);
    level->m_pStates = nullptr;
}

TEST_F(HeroEndStates, StatesThatEndWithTheirAnimation)
{
    struct Case {
        Z::_enum state;
        Z::_enum after;
        int anim;
    };
    // Each state starts on DAMAGE_IDLE and must hold for more than one frame. It leaves only when
    // that animation ends. START_OPEN_CHEST moves on to OPEN_CHEST, whose closing animation is
    // checked as well.
    const Case cases[] = {
        { Z::TAKE_DAMAGE, Z::IDLE, ZabrinAnim::DAMAGE_IDLE },
        { Z::UPGRADE_CHEER, Z::IDLE, ZabrinAnim::DAMAGE_IDLE },
        // The sword shown during the cheer is out afterwards.
        { Z::UPGRADE_CHEER_SWORD, Z::COMBAT_IDLE, ZabrinAnim::DAMAGE_IDLE },
        { Z::OPEN_CHEST, Z::IDLE, ZabrinAnim::DAMAGE_IDLE },
        { Z::START_OPEN_CHEST, Z::OPEN_CHEST, ZabrinAnim::DAMAGE_IDLE },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((int)c.state);
        w.PlaceOnGround(Metres(5), Metres(5), 1024);
        // The sword is sheathed before each row, so a COMBAT_IDLE after UPGRADE_CHEER_SWORD can
        // only come from the cheer drawing it.
        hero->SwordHide();
        hero->m_isSwordOut = 0;
        hero->CActor::SetAnim(c.anim, CActor::ANIM_MODE);
        hero->m_state = c.state;
        EXPECT_GT(PlayWhile(c.state, 400), 1) << "not before the animation ends";
        EXPECT_EQ((int)hero->m_state, (int)c.after);
        if (c.after == Z::OPEN_CHEST) {
            EXPECT_EQ(hero->CActor::GetCurrentAnim(), ZabrinAnim::OPENCHEST_TO_IDLE);
        }
    }
}

TEST_F(HeroEndStates, SupplyBoxesFillUpToTheirCap)
{
    struct Case {
        int content;
        int weapon;
        int before;
        int added;
    };
    // Caps as these rows show them: daggers and crossbow bolts stop at 15, taking at most 5 a box,
    // and bombs stop at 5. A negative count is raised to 0 before adding, and content 1 adds
    // nothing.
    const Case cases[] = {
        { 4096, CActorHero::WEAPON_DAGGERS, 0, 5 },
        { 4096, CActorHero::WEAPON_DAGGERS, 12, 3 },
        { 4096, CActorHero::WEAPON_DAGGERS, 14, 1 },
        { 4096, CActorHero::WEAPON_DAGGERS, 15, 0 },
        { 4096, CActorHero::WEAPON_DAGGERS, -3, 5 },
        { 2048, CActorHero::WEAPON_CROSSBOW, 10, 5 },
        { 2048, CActorHero::WEAPON_CROSSBOW, 11, 4 },
        { 8192, CActorHero::WEAPON_BOMB, 4, 1 },
        { 8192, CActorHero::WEAPON_BOMB, 5, 0 },
        { 16384, CActorHero::WEAPON_SMOKE_BOMB, 0, 1 },
        { 1, CActorHero::WEAPON_DAGGERS, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.content << " " << c.before);
        SupplyBox box;
        box.m_objectsInCrateType = c.content;
        hero->m_weaponNumUses[c.weapon] = c.before;
        EXPECT_EQ(hero->TakeFromSupplyBox(box), c.added);
        EXPECT_EQ(hero->m_weaponNumUses[c.weapon], (c.before < 0 ? 0 : c.before) + c.added);
    }
}

TEST_F(HeroEndStates, UsingASupplyBoxTellsWhatWasTakenOnceAndCountsTheBoxDown)
{
    Level* level = w.level();
    SupplyBox box;
    box.m_objectsInCrateType = 4096;
    box.m_numObjects = 2;
    hero->m_weaponNumUses[CActorHero::WEAPON_DAGGERS] = 14;
    hero->m_targetActor = &box;
    hero->CActor::SetAnim(ZabrinAnim::DAMAGE_IDLE, CActor::ANIM_MODE);
    hero->m_state = Z::USE_SUPPLY_BOX;
    // The hero drops its target when the use is finished, so the loop stops there rather than
    // after all 400 frames.
    for (int f = 0; f < 400 && hero->m_targetActor; ++f)
        w.Play(1);
    EXPECT_EQ(hero->m_targetActor, nullptr);
    EXPECT_EQ(hero->m_weaponNumUses[CActorHero::WEAPON_DAGGERS], 15);
    EXPECT_EQ(box.m_numObjects, 1);
    EXPECT_TRUE(level->m_isMessageActive);
    EXPECT_EQ(level->m_messageTimer, 23);

    // At the cap the box gives nothing and says nothing, but still counts a use.
    level->Message_Deactivate();
    hero->m_targetActor = &box;
    hero->CActor::SetAnim(ZabrinAnim::DAMAGE_IDLE, CActor::ANIM_MODE);
    hero->m_state = Z::USE_SUPPLY_BOX;
    for (int f = 0; f < 400 && hero->m_targetActor; ++f)
        w.Play(1);
    EXPECT_EQ(box.m_numObjects, 0);
    EXPECT_LE(level->m_isMessageActive, 0);

    // An endless box stays endless.
    box.m_numObjects = SupplyBox::UNLIMITED;
    hero->m_weaponNumUses[CActorHero::WEAPON_DAGGERS] = 0;
    hero->m_targetActor = &box;
    hero->CActor::SetAnim(ZabrinAnim::DAMAGE_IDLE, CActor::ANIM_MODE);
    hero->m_state = Z::USE_SUPPLY_BOX;
    for (int f = 0; f < 400 && hero->m_targetActor; ++f)
        w.Play(1);
    EXPECT_EQ(box.m_numObjects, SupplyBox::UNLIMITED);
    // Even an unlimited box gives at most 5 daggers per use: 0 becomes 5.
    EXPECT_EQ(hero->m_weaponNumUses[CActorHero::WEAPON_DAGGERS], 5);
}

TEST_F(HeroEndStates, TheFlyingModeDampsAndLimitsItsSpeed)
{
    g_bCheatGhostMode = true;
    hero->m_state = Z::GHOST;
    hero->m_vSpd = G3DXVECTOR3(Metres(1), 0, -Metres(1));
    w.Play(1);
    // Scaled by the 16.16 quotient of the limit and the length.
    EXPECT_NEAR(hero->m_vSpd.x, CActorHero::GHOST_MAX_SPEED, 1);
    EXPECT_EQ(hero->m_vSpd.y, 0);
    EXPECT_EQ(hero->m_vSpd.z, -CActorHero::GHOST_MAX_SPEED);

    // Below the limit only the damping of a quarter applies.
    hero->m_vSpd = G3DXVECTOR3(8000, -4000, 400);
    // Each component loses a quarter: 8000 becomes 6000, -4000 becomes -3000 and 400 becomes 300.
    w.Play(1);
    EXPECT_EQ(hero->m_vSpd.x, 6000);
    EXPECT_EQ(hero->m_vSpd.y, -3000);
    EXPECT_EQ(hero->m_vSpd.z, 300);
    // Ghost mode is a global, so it is switched off before the test returns.
    g_bCheatGhostMode = false;
}

} // namespace
