// The hero actions of the script interpreter on a placed hero, and the alarm
// actions on the level's alarm manager.
#include <gtest/gtest.h>

#include "Actors/Clothes.h"
#include "Actors/Hero/CActorHero.h"
#include "CGameResource.h"
#include "CPlayerProfile.h"
#include "Game.h"
#include "Level/CAlarmManager.h"
#include "Level/Level.h"
#include "ScriptWorld.h"

using datakit::MissionScript;
using datakit::ResWaypoint;
using namespace qvtest;

namespace {

// Makes a waypoint of type 1 at a point. Its id is left to Mission, which numbers waypoints by
// list position, so the first one given is waypoint 0.
ResWaypoint At(int16_t x, int16_t y)
{
    ResWaypoint w;
    w.type = 1;
    w.x = x;
    w.y = y;
    return w;
}

} // namespace

TEST(ScriptHero, FacingClampsAndWritesTheAngleBack)
{
    ScriptWorld w(Mission({At(0, 0)}, {MissionScript().HeroFace(400), MissionScript().HeroFaceKeepDir(-20)}));
    ASSERT_TRUE(w.ok());
    // The face action clamps 400 to 359 and writes the clamped value back into the script's own
    // first parameter. The expected heading 4084 equals 359 * 4096 / 360 with the fraction
    // dropped.
    w.level->RunScript(0, -1, 0);
    EXPECT_EQ(w.hero->dir, 4084);
    EXPECT_EQ(w.hero->m_desired_dir, 4084);
    EXPECT_EQ(w.hero->m_dir, 4084);
    EXPECT_EQ(w.level->m_gameResource.m_pScripts[0].pActions[0].pParams[0], 359);
    // The second script clamps -20 up to 0, so the angles run from 0 to 359.
    w.level->RunScript(1, -1, 0);
    EXPECT_EQ(w.hero->dir, 0);
    EXPECT_EQ(w.hero->m_desired_dir, 0);
    EXPECT_EQ(w.hero->m_dir, 4084); // 170 leaves m_dir alone
}

TEST(ScriptHero, TurnTowardsAWaypoint)
{
    ScriptWorld w(Mission({At(0, 500)}, {MissionScript().HeroTurn(0, 100), MissionScript().HeroTurn(-1, 300),
                                         MissionScript().HeroTurn(9, 0)}));
    ASSERT_TRUE(w.ok());
    w.level->RunScript(0, -1, 0);
    // Facing waypoint 0 at (0, 500) from the origin gives heading 2048, and the action's second
    // parameter, 100, is added on top.
    EXPECT_EQ(w.hero->dir, 2048 + 100); // facing +y is 2048 in actor headings
    w.hero->Update(); // the hero's own frame keeps the turn
    EXPECT_EQ(w.hero->dir, 2048 + 100);
    // Waypoint -1 gives nothing to face, so the heading is the second parameter alone, 300.
    w.level->RunScript(1, -1, 0);
    EXPECT_EQ(w.hero->dir, 300);
    w.hero->Update();
    EXPECT_EQ(w.hero->dir, 300);
    EXPECT_EQ(w.hero->m_desired_dir, 300);
    w.level->RunScript(2, -1, 0); // no such waypoint: nothing
    EXPECT_EQ(w.hero->dir, 300);
}

TEST(ScriptHero, TeleportMovesTheHeroAndRestartsIdle)
{
    ScriptWorld w(Mission({At(0, 0)}, {MissionScript().Teleport(300, -150, 25)}));
    ASSERT_TRUE(w.ok());
    // The hero is put in KICK first so that the return to IDLE after the teleport can be seen.
    w.PlaceHero(0, 0, 0, ZabrinState::KICK);
    w.level->RunScript(0, -1, 0);
    EXPECT_EQ(w.hero->position.x, 300);
    EXPECT_EQ(w.hero->position.y, -150);
    EXPECT_EQ(w.hero->position.z, 25);
    EXPECT_EQ(w.hero->m_vPos.x, 300 * 65536 / 100);
    EXPECT_EQ(w.hero->m_vPos.y, -150 * 65536 / 100);
    // Only z of the safe ground position is checked: 25 * 65536 / 100 = 16384.
    EXPECT_EQ(w.hero->m_vSafePosOnGrnd.z, 25 * 65536 / 100);
    EXPECT_EQ(w.hero->m_state, ZabrinState::IDLE);
    EXPECT_EQ(w.hero->m_prevState, ZabrinState::IDLE);
}

TEST(ScriptHero, HealthActions)
{
    ScriptWorld w(Mission({At(0, 0)}, {MissionScript().HeroHealthSet(30), MissionScript().HeroHealthAdd(true, 12),
                                       MissionScript().HeroHealthAdd(false, 10)}));
    ASSERT_TRUE(w.ok());
    w.level->RunScript(0, -1, 0);
    EXPECT_EQ(w.hero->GetHealthPoints(), 30);
    w.level->RunScript(1, -1, 0);
    // The true form adds to the 30 just set, giving 42.
    EXPECT_EQ(w.hero->GetHealthPoints(), 42);
    w.level->RunScript(2, -1, 0);
    // The false form is only checked to lower the health, not by how much.
    EXPECT_LT(w.hero->GetHealthPoints(), 42);
}

TEST(ScriptHero, WeaponSlots)
{
    struct Case {
        const char* name;
        MissionScript script;
        int slot, before, after;
        bool swordTutorial;
    };
    // Giving sets the slot to a fixed count (-1 for the sword, 15 for the daggers) and taking sets
    // 0. WeaponCount with true adds (3 + 6 = 9), and with false it replaces (5 becomes 2).
    const std::vector<Case> cases = {
        {"give sword", MissionScript().GiveWeapon(2, true), 2, 0, -1, true},
        {"give sword again", MissionScript().GiveWeapon(2, true), 2, 3, -1, false},
        {"give daggers", MissionScript().GiveWeapon(0, true), 0, 0, 15, false},
        {"take bombs", MissionScript().GiveWeapon(3, false), 3, 4, 0, false},
        {"add arrows", MissionScript().WeaponCount(1, 6, true), 1, 3, 9, false},
        {"set smoke", MissionScript().WeaponCount(4, 2, false), 4, 5, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptWorld w(Mission({At(0, 0)}, {c.script}));
        ASSERT_TRUE(w.ok());
        w.hero->m_weaponNumUses[c.slot] = c.before;
        // Clearing the profile's tutorial flags lets tutorial 4 start. In these cases it starts
        // only when the sword goes into an empty slot, not when the slot already holds 3.
        w.game->m_pPlayerProfile->m_nTutorialFlags = 0;
        w.level->RunScript(0, -1, 0);
        EXPECT_EQ(w.hero->m_weaponNumUses[c.slot], c.after);
        EXPECT_EQ(w.level->m_nTutorialActive == 4, c.swordTutorial);
    }
}

TEST(ScriptHero, OutOfRangeWeaponSlotsAreIgnored)
{
    // Slots 5, -1, 9 and -30000 all fall outside the weapon table. The script must still end with
    // result 0 and leave every count as it was.
    ScriptWorld w(Mission({At(0, 0)}, {MissionScript().GiveWeapon(5, true).GiveWeapon(-1, true).WeaponCount(9, 3, false)
                                           .WeaponCount(-30000, 3, true)}));
    ASSERT_TRUE(w.ok());
    int before[CActorHero::NUM_WEAPONS];
    for (int k = 0; k < CActorHero::NUM_WEAPONS; k++)
        before[k] = w.hero->m_weaponNumUses[k];
    EXPECT_EQ(w.level->RunScript(0, -1, 0), 0);
    for (int k = 0; k < CActorHero::NUM_WEAPONS; k++)
        EXPECT_EQ(w.hero->m_weaponNumUses[k], before[k]);
}

TEST(ScriptHero, MovementFlagsSkillsAndColours)
{
    // WallRun(false) sets m_disableWallrun to 1, the opposite of its argument. HeroSpeed(50) gives
    // a factor of 128, which is 50 * 256 / 100.
    ScriptWorld w(Mission({At(0, 0)}, {MissionScript().ForceWalk(true).NoStandingJump(true).WallRun(false).JumpSkill(3)
                                           .HeroSpeed(50).WallJump(true).HeroAmbient(1, 2, 3).LevelAmbient(7, 8, 9),
                                       MissionScript().ForceWalk(false).NoStandingJump(false).WallRun(true)}));
    ASSERT_TRUE(w.ok());
    Level& l = *w.level;
    CActorHero& h = *w.hero;
    l.RunScript(0, -1, 0);
    EXPECT_TRUE(h.IsMovementFlagOn(CActorHero::MOVE_FORCED_WALK));
    EXPECT_TRUE(h.IsMovementFlagOn(CActorHero::MOVE_NO_STANDING_JUMP));
    EXPECT_EQ(h.m_disableWallrun, 1);
    EXPECT_EQ(h.m_jumpSkill, 3);
    EXPECT_EQ(h.m_speedFactor, 128);
    EXPECT_EQ(l.m_activeWallJump, 1);
    EXPECT_EQ(l.m_ambient_r, 7);
    EXPECT_EQ(l.m_ambient_b, 9);
    // The hero's green ambient reads 8, not 2: the level ambient set later in the same script also
    // reaches the hero.
    EXPECT_EQ(h.m_nAmbientG, 8);
    l.RunScript(1, -1, 0);
    EXPECT_FALSE(h.IsMovementFlagOn(CActorHero::MOVE_FORCED_WALK));
    EXPECT_FALSE(h.IsMovementFlagOn(CActorHero::MOVE_NO_STANDING_JUMP));
    EXPECT_EQ(h.m_disableWallrun, 0);
}

TEST(ScriptAlarm, RaiseAndCalm)
{
    ScriptWorld w(Mission({At(0, 0)}, {MissionScript().RaiseAlarm(), MissionScript().CalmAlarm()}));
    ASSERT_TRUE(w.ok());
    ASSERT_NE(w.level->m_pAlarmManager, nullptr);
    // The escape timer is set beforehand so the calm action can be seen to clear it; raising puts
    // the global alarm at 100 and calming brings it back to 0.
    w.level->m_escape_timer = 40;
    w.level->RunScript(0, -1, 0);
    EXPECT_EQ(w.level->m_pAlarmManager->GetGlobalAlarmLevel(), 100);
    w.level->RunScript(1, -1, 0);
    EXPECT_EQ(w.level->m_pAlarmManager->GetGlobalAlarmLevel(), 0);
    EXPECT_EQ(w.level->m_escape_timer, 0);
}

TEST(ScriptHero, ClothesAndReset)
{
    ScriptWorld w(Mission({At(0, 0)}, {MissionScript().HeroClothes(-1), MissionScript().HeroClothes(7),
                                       MissionScript().ResetHero(), MissionScript().HeroClothes(33),
                                       MissionScript().HeroClothes(-2)}));
    ASSERT_TRUE(w.ok());
    CActorHero& h = *w.hero;
    h.m_appearence = 5;
    h.m_startMesh = 4;
    h.m_endMesh = 9;
    // Clothes -1 gives the CLOTHES_ZABRIN look: the start mesh comes from that row of the table,
    // while the end mesh is 1.
    w.level->RunScript(0, -1, 0);
    EXPECT_EQ(h.m_appearence, CLOTHES_ZABRIN);
    EXPECT_EQ(h.m_startMesh, g_clothes_table[CLOTHES_ZABRIN].mesh_start);
    EXPECT_EQ(h.m_endMesh, 1);

    // Entry 7 of the NPC appearances is the look of row 9 of the clothes table.
    w.level->RunScript(1, -1, 0);
    const APPEARENCE& npc = g_clothes_table[CLOTHES_BRUVEN];
    EXPECT_EQ(h.m_appearence, CLOTHES_BRUVEN);
    EXPECT_EQ(h.m_startMesh, npc.mesh_start);
    EXPECT_EQ(h.m_endMesh, npc.mesh_start + npc.mesh_num);
    // Scripts 3 and 4 ask for 33 and -2, both past the list, so the look from script 1 stays.
    for (int script : {3, 4}) {
        w.level->RunScript(script, -1, 0);
        EXPECT_EQ(h.m_appearence, CLOTHES_BRUVEN) << "an appearance past the list changes nothing";
    }

    // ResetHero is run from KICK so that its return to IDLE shows.
    w.PlaceHero(0, 0, 0, ZabrinState::KICK);
    w.level->RunScript(2, -1, 0);
    EXPECT_EQ(h.m_state, ZabrinState::IDLE);
}
