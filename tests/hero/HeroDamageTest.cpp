// Damage by state and kind, lethal blows, god mode, landings by the height of
// the fall, the start of a fall and the final death.
#include <gtest/gtest.h>

#include "Actors/Animation/ZabrinAnim.h"
#include "Actors/Entities/CRope.h"
#include "Actors/Hero/CActorHero.h"
#include "Actors/Hero/FallDamage.h"
#include "CPlayerProfile.h"
#include "DebugCheats.h"
#include "Game.h"
#include "HeroWorld.h"
#include "Level/Level.h"

using namespace qvtest;
using datakit::Metres;
typedef ZabrinState Z;

namespace {

class HeroDamage : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(w.ok());
        hero = w.hero;
        w.game()->m_pPlayerProfile->m_nDifficulty = 0;
        w.game()->m_pPlayerProfile->m_nMaxHealthSlots = 10; // 600
        g_bCheatGodMode = false;
        Reset(Z::IDLE, Z::IDLE, 600);
    }
    void TearDown() override { g_bCheatGodMode = false; }

    void Reset(Z::_enum state, Z::_enum prev, int hp)
    {
        w.Place(Metres(5), Metres(5), Metres(1), 1024);
        hero->m_state = state;
        hero->m_prevState = prev;
        hero->SetHealthPoints(hp);
        hero->m_selectedWeapon = CActorHero::WEAPON_SWORD;
        hero->m_isSwordOut = 0;
        hero->SwordHide();
        hero->CActor::SetAnim(0, CActor::ANIM_MODE);
        w.level()->m_damageEffectTimer = 0;
        w.ClearSounds();
    }

    HeroWorld w;
    CActorHero* hero = nullptr;
};

TEST_F(HeroDamage, BlowsThatDoNotKillByStateAndKind)
{
    const int SAME = -2; // animation 0 left playing
    struct Case {
        Z::_enum state, prev;
        int kind;
        Z::_enum after;
        int anim;
        bool dropped;
    };
    // Blows knock the hero loose from jumps, wall runs, moving wall climbs, a pull-up from a hang
    // and a rope into FALL. Spikes leave a climbing or rope-hanging hero in place. A block turns
    // aside sword blows but not arrows. The axe guy's blows put a fighting hero on the ground.
    const Case cases[] = {
        {Z::IDLE, Z::IDLE, DAMAGE_FIRE, Z::IDLE, ZabrinAnim::DAMAGE_IDLE, false},
        {Z::CROUCH, Z::IDLE, DAMAGE_STONE, Z::CROUCH, ZabrinAnim::DAMAGE_IDLE, false},
        {Z::WALK, Z::IDLE, DAMAGE_ARROW, Z::WALK, ZabrinAnim::DAMAGE_WALK, false},
        {Z::RUN, Z::IDLE, DAMAGE_ARROW, Z::RUN, ZabrinAnim::DAMAGE_RUN, false},
        {Z::PREPARE_JUMP, Z::IDLE, DAMAGE_FIRE, Z::IDLE, ZabrinAnim::DAMAGE_IDLE, false},
        {Z::JUMP, Z::RUN, DAMAGE_ARROW, Z::FALL, ZabrinAnim::JUMP_DOWN_IDLE, true},
        {Z::WALL_RUN, Z::RUN, DAMAGE_STONE, Z::FALL, ZabrinAnim::JUMP_DOWN_IDLE, true},
        {Z::WALLCLIMB_MOVE, Z::WALLCLIMB_IDLE, DAMAGE_ARROW, Z::FALL, ZabrinAnim::JUMP_DOWN_IDLE, true},
        {Z::WALLCLIMB_IDLE, Z::IDLE, DAMAGE_SPIKES, Z::WALLCLIMB_IDLE, SAME, false},
        {Z::HANGWALL_GET_DOWN, Z::IDLE, DAMAGE_ARROW, Z::HANGWALL_GET_DOWN, SAME, false},
        {Z::HANGWALL_PULL_UP, Z::LADDER_CLIMB, DAMAGE_ARROW, Z::HANGWALL_PULL_UP, SAME, false},
        {Z::HANGWALL_PULL_UP, Z::HANGWALL_IDLE, DAMAGE_ARROW, Z::FALL, ZabrinAnim::JUMP_DOWN_IDLE, true},
        {Z::ROPE_IDLE, Z::JUMP, DAMAGE_ARROW, Z::FALL, ZabrinAnim::JUMP_DOWN_IDLE, true},
        {Z::ROPE_IDLE, Z::JUMP, DAMAGE_SPIKES, Z::ROPE_IDLE, SAME, false},
        {Z::COMBAT_BLOCK_WAIT, Z::COMBAT_IDLE, DAMAGE_SWORD, Z::COMBAT_BLOCK_WAIT, SAME, false},
        {Z::COMBAT_BLOCK_WAIT, Z::COMBAT_IDLE, DAMAGE_FROM_SWORDGUY, Z::COMBAT_BLOCK_WAIT, SAME, false},
        {Z::COMBAT_BLOCK_WAIT, Z::COMBAT_IDLE, DAMAGE_ARROW, Z::COMBAT_HIT, ZabrinAnim::SW_DM1_TO_SW_IDLE, false},
        {Z::COMBAT_WALK, Z::COMBAT_IDLE, DAMAGE_FROM_AXEGUY, Z::COMBAT_HIT_TO_GROUND, ZabrinAnim::SW_DM1_TO_ON_GR,
         false},
        {Z::COMBAT_IDLE, Z::IDLE, DAMAGE_ARROW, Z::COMBAT_IDLE, SAME, false},
        {Z::COMBAT_HIT, Z::COMBAT_IDLE, DAMAGE_ARROW, Z::COMBAT_HIT, SAME, false},
        {Z::COMBAT_HIT, Z::COMBAT_IDLE, DAMAGE_FROM_AXEGUY, Z::COMBAT_HIT_TO_GROUND, ZabrinAnim::SW_DM1_TO_ON_GR,
         false},
        {Z::COMBAT_ONGROUND, Z::COMBAT_HIT, DAMAGE_FROM_AXEGUY, Z::COMBAT_ONGROUND, ZabrinAnim::ONGROUND_TO_CGDM3,
         false},
        {Z::SILENT_KILL_IDLE, Z::IDLE, DAMAGE_FIRE, Z::SILENT_KILL_HIT, ZabrinAnim::KILLBACKMC_TO_UNBALANCE, false},
        {Z::PICK_UP_CRATE, Z::IDLE, DAMAGE_FIRE, Z::IDLE, ZabrinAnim::DAMAGE_IDLE, false},
        {Z::RELEASE_CRATE, Z::IDLE, DAMAGE_FIRE, Z::IDLE, ZabrinAnim::DAMAGE_IDLE, false},
        {Z::LADDER_IDLE, Z::IDLE, DAMAGE_ARROW, Z::LADDER_IDLE, SAME, false},
    };
    // Each row starts from a fresh 600 HP and takes a 50 blow, so every row expects 550 and the
    // 20-frame damage effect whatever the reaction.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << (int)c.state << " kind " << c.kind);
        Reset(c.state, c.prev, 600);
        hero->HurtZabrin(-50, c.kind);
        EXPECT_EQ(hero->GetHealthPoints(), 550);
        EXPECT_EQ(w.level()->m_damageEffectTimer, 20);
        EXPECT_EQ(hero->m_state, c.after);
        EXPECT_EQ(hero->CActor::GetCurrentAnim(), c.anim == SAME ? 0 : c.anim);
        // A hero knocked into a fall is lowered 41943 below its 1 m start. The fall's start is
        // recorded at that new height, which is the height Fall2Land later measures the landing
        // from.
        EXPECT_EQ(hero->m_vPos.z, c.dropped ? Metres(1) - 41943 : Metres(1));
        if (c.dropped) {
            EXPECT_EQ(hero->m_fall_initial_z, hero->m_vPos.z);
        }
    }
}

// A blow on a rope must undo the hero's hold completely. Both sides are checked: the hero's rope,
// hook and jump state, and the rope's link, swing and grab window.
TEST_F(HeroDamage, KnockedOffARopeLetsGo)
{
    // Swinging on a rope hung 8 m up at (10 m, 10 m), the hands 2 m below the pivot.
    CRope rope;
    ASSERT_EQ(rope.Init(1000, 1000, 800, 10), 0);
    rope.m_IdleMovement = 0; // no sway: the grab window stays exact
    const G3DXVECTOR3 hands(Metres(10), Metres(10), Metres(6));
    const int segment = rope.CanActorGrabAt(hands);
    ASSERT_GT(segment, 0);
    Reset(Z::ROPE_IDLE, Z::JUMP, 600);
    rope.LinkActorAt(hero, segment, 0);
    hero->m_pRope = &rope;
    for (int f = 0; f < 5; ++f)
        rope.Update(); // the catch's smoothing over
    // A known swing of theta 0 and omega 3 << 20 makes the slowdown on release an exact number to
    // compare.
    rope.m_nTheta = 0;
    rope.m_nOmega = 3 << 20;
    // These values must all be reset by the blow. The desired direction 2048 becomes the hero's
    // facing, and the hook state, the jump count and the ground contact are cleared.
    hero->m_desired_dir = 2048;
    hero->m_nGrapplingHookState = 3;
    hero->m_nJumpCount = 2;
    hero->m_on_ground = 1;

    hero->HurtZabrin(-10, DAMAGE_STONE);
    EXPECT_EQ(hero->m_state, Z::FALL);
    EXPECT_EQ(hero->m_pRope, nullptr);
    EXPECT_EQ(hero->m_nGrapplingHookState, 0);
    EXPECT_EQ(hero->m_dir, 2048);
    EXPECT_EQ(hero->m_on_ground, 0);
    EXPECT_EQ(hero->m_pRigidPlatform, nullptr);
    EXPECT_EQ(hero->m_nJumpCount, 0);
    // The rope's side: it lets go, swings on slower, and is free again after its pause.
    EXPECT_EQ(rope.m_pActor, nullptr);
    // Letting go takes 0x100000 off the angular speed, so 0x300000 becomes 0x200000.
    EXPECT_EQ(rope.m_nOmega, (3 << 20) - 0x100000);
    // With the swing stopped the hands are back over the same spot. A refusal here can then only
    // come from the pause after release, and 20 updates later the same segment is grabbable again.
    rope.m_nTheta = rope.m_nOmega = 0;
    EXPECT_EQ(rope.CanActorGrabAt(hands), -1);
    for (int f = 0; f < 20; ++f)
        rope.Update();
    EXPECT_EQ(rope.CanActorGrabAt(hands), segment);
}

// A sword blow on a hero with no weapon drawn draws the sword only when the last weapon selected
// was the sword. With daggers last, the hero only cries.
TEST_F(HeroDamage, SwordBlowsDrawTheSword)
{
    Reset(Z::WALK, Z::IDLE, 600);
    hero->m_selectedWeapon = CActorHero::WEAPON_NONE;
    hero->m_lastSelectedWeapon = CActorHero::WEAPON_SWORD;
    hero->HurtZabrin(-20, DAMAGE_FROM_SWORDGUY);
    EXPECT_EQ(hero->m_isSwordOut, 1);
    EXPECT_EQ(hero->m_state, Z::COMBAT_UNSHEATH);
    EXPECT_EQ(hero->CActor::GetCurrentAnim(), ZabrinAnim::SW_UNSHEATH);
    // Sword blows cry 78; the guy's kind then cries once more unless one is playing.
    ASSERT_FALSE(w.PendingSounds().empty());
    EXPECT_EQ(w.PendingSounds()[0], 78);

    Reset(Z::WALK, Z::IDLE, 600);
    hero->m_selectedWeapon = CActorHero::WEAPON_NONE;
    hero->m_lastSelectedWeapon = CActorHero::WEAPON_DAGGERS;
    hero->HurtZabrin(-20, DAMAGE_SWORD);
    EXPECT_EQ(hero->m_isSwordOut, 0) << "only after the sword or the crossbow";
    EXPECT_EQ(w.PendingSounds(), std::vector<int>{78});
}

TEST_F(HeroDamage, CriesByKind)
{
    struct Case {
        int hp, damage, kind;
        int low, high; // the one sound expected, within [low, high]; low 0: none
    };
    // Rows at 10 HP taking 10 are lethal and pick a death cry by kind. Where low and high differ,
    // either sound in the range is accepted. A positive amount is a heal and cries nothing, and a
    // non-lethal arrow is silent.
    const Case cases[] = {
        {600, -10, DAMAGE_FALL, 92, 92},   {600, -10, DAMAGE_FIRE, 78, 79},
        {600, -10, DAMAGE_ARROW, 0, 0},    {600, 10, DAMAGE_SWORD, 0, 0},
        {10, -10, DAMAGE_ARROW, 99, 100},  {10, -10, DAMAGE_SWORD, 103, 104},
        {10, -10, DAMAGE_FROM_AXEGUY, 103, 104}, {10, -10, DAMAGE_WATER_DEATH, 75, 75},
        {10, -10, DAMAGE_FIRE, 70, 73},    {10, -10, DAMAGE_FALL, 70, 73},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hp << " " << c.damage << " kind " << c.kind);
        Reset(Z::IDLE, Z::IDLE, c.hp);
        hero->HurtZabrin(c.damage, c.kind);
        if (c.low == 0) {
            EXPECT_TRUE(w.PendingSounds().empty());
            continue;
        }
        ASSERT_EQ(w.PendingSounds().size(), 1u);
        EXPECT_GE(w.PendingSounds()[0], c.low);
        EXPECT_LE(w.PendingSounds()[0], c.high);
    }
}

TEST_F(HeroDamage, LethalBlowsByState)
{
    struct Case {
        Z::_enum state;
        int kind;
        Z::_enum after;
        int anim;
    };
    // Each row starts at 30 HP and takes 30, so health ends at exactly 0. COMBAT_HIT under a sword
    // keeps its state and animation 0. COMBAT_ONGROUND dies without a new animation. Other combat
    // states fall to the ground. Walking, jumping and idle combat play the height death.
    const Case cases[] = {
        {Z::COMBAT_HIT, DAMAGE_SWORD, Z::COMBAT_HIT, 0},
        {Z::COMBAT_HIT, DAMAGE_ARROW, Z::DYING, ZabrinAnim::SW_DM1_TO_ON_GR},
        {Z::COMBAT_ONGROUND, DAMAGE_ARROW, Z::DYING, 0},
        {Z::IDLE, DAMAGE_ARROW, Z::DYING, ZabrinAnim::SW_DM1_TO_ON_GR},
        {Z::COMBAT_BLOCK, DAMAGE_SWORD, Z::DYING, ZabrinAnim::SW_DM1_TO_ON_GR},
        {Z::COMBAT_RUN, DAMAGE_FIRE, Z::DYING, ZabrinAnim::SW_DM1_TO_ON_GR},
        {Z::SILENT_KILL_IDLE_FROM_GRAB, DAMAGE_FIRE, Z::DYING, ZabrinAnim::SW_DM1_TO_ON_GR},
        {Z::COMBAT_IDLE, DAMAGE_SWORD, Z::DYING, ZabrinAnim::HEIGHT_DEATH},
        {Z::WALK, DAMAGE_FIRE, Z::DYING, ZabrinAnim::HEIGHT_DEATH},
        {Z::JUMP, DAMAGE_ARROW, Z::DYING, ZabrinAnim::HEIGHT_DEATH},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << (int)c.state << " kind " << c.kind);
        Reset(c.state, Z::IDLE, 30);
        hero->HurtZabrin(-30, c.kind);
        EXPECT_EQ(hero->GetHealthPoints(), 0);
        EXPECT_EQ(hero->m_state, c.after);
        EXPECT_EQ(hero->CActor::GetCurrentAnim(), c.anim);
    }
    // Blows while dying change the health only.
    Reset(Z::DYING, Z::IDLE, 30);
    hero->HurtZabrin(-10, DAMAGE_FIRE);
    EXPECT_EQ(hero->GetHealthPoints(), 20);
    EXPECT_EQ(hero->m_state, Z::DYING);
    EXPECT_EQ(hero->CActor::GetCurrentAnim(), 0);
}

// The HUD's health bar keeps its own record of every change: 0..120 units (at
// least 5 while alive) and a 16-frame glow, red after a blow, green after a heal.
TEST_F(HeroDamage, TheHealthBarFollowsBlowsAndHeals)
{
    // The 600 maximum fills 120 units, one unit per 5 HP. 450 HP shows 90, and 450 + 60 = 510
    // shows 102.
    cGame* game = w.game();
    ASSERT_EQ(hero->GetMaxHealthPoints(), 600);
    EXPECT_EQ(game->m_nCurrentBarHP, 120);
    game->m_nLifeBarGlowRed = game->m_nLifeBarGlowGreen = 0;

    hero->HurtZabrin(-150, DAMAGE_FIRE);
    EXPECT_EQ(game->m_nCurrentBarHP, 90);
    EXPECT_EQ(game->m_nPrevHP, 450);
    EXPECT_EQ(game->m_nLifeBarGlowRed, 16);
    EXPECT_EQ(game->m_nLifeBarGlowGreen, 0);
    // The red glow starts at 16 and each paint takes one off: 15 paints leave 1, the 16th leaves
    // 0.
    for (int f = 0; f < 15; ++f)
        game->Lifebar_Paint();
    EXPECT_EQ(game->m_nLifeBarGlowRed, 1);
    game->Lifebar_Paint();
    EXPECT_EQ(game->m_nLifeBarGlowRed, 0);

    hero->AddHealthPoints(60);
    EXPECT_EQ(game->m_nCurrentBarHP, 102);
    EXPECT_EQ(game->m_nLifeBarGlowGreen, 16);
    EXPECT_EQ(game->m_nLifeBarGlowRed, 0);

    const struct {
        int hp, units;
    } cases[] = {{1, 5}, {24, 5}, {25, 5}, {30, 6}, {0, 0}};
    for (const auto& c : cases) {
        hero->SetHealthPoints(c.hp);
        EXPECT_EQ(game->m_nCurrentBarHP, c.units) << c.hp;
    }
}

TEST_F(HeroDamage, GodModeKeepsTheHeroAlive)
{
    // With god mode on, a lethal blow still takes health to 0 and plays a death cry, but starts no
    // dying state and no reaction animation.
    g_bCheatGodMode = true;
    Reset(Z::IDLE, Z::IDLE, 10);
    hero->HurtZabrin(-50, DAMAGE_FIRE);
    EXPECT_EQ(hero->GetHealthPoints(), 0);
    EXPECT_EQ(hero->m_state, Z::IDLE) << "no dying state";
    EXPECT_EQ(hero->CActor::GetCurrentAnim(), 0) << "no reaction";
    ASSERT_EQ(w.PendingSounds().size(), 1u);
    EXPECT_GE(w.PendingSounds()[0], 70);
    EXPECT_LE(w.PendingSounds()[0], 73) << "the death cry sounds";

    w.ClearSounds();
    // The next blow on a hero at 0 HP first restores 200, then takes the 10: 190.
    hero->HurtZabrin(-10, DAMAGE_FIRE);
    EXPECT_EQ(hero->GetHealthPoints(), 190) << "200 back first, then the blow";
    EXPECT_EQ(hero->CActor::GetCurrentAnim(), ZabrinAnim::DAMAGE_IDLE);
}

TEST_F(HeroDamage, LandingsByFallHeight)
{
    struct Case {
        int height;
        int animBefore;
        int hpLost;
        int landing;
    };
    // Heights are the fall start minus the ground, in the same units as Metres. Below 0x40000
    // nothing is lost and each falling animation gets its matching landing. From 0x40000 the loss
    // grows by class: 20, 40, 80 and up to 250. Short landings give way to long ones at 0x60000,
    // and to the hard landing with 300 lost at 0xB0000.
    const Case cases[] = {
        {0x3FFFF, ZabrinAnim::JUMP_DOWN_IDLE, 0, ZabrinAnim::JUMP_LAND},
        {0x3FFFF, ZabrinAnim::JUMP_SHORT_DOWN_IDLE, 0, ZabrinAnim::JUMP_SHORT_LAND},
        {0x3FFFF, ZabrinAnim::JUMP_LONG_DOWN_IDLE, 0, ZabrinAnim::JUMP_LONG_LAND},
        {0x3FFFF, ZabrinAnim::ONGROUND_IDLE, 0, ZabrinAnim::ONGROUND_TO_SW_IDLE},
        {0x40000, ZabrinAnim::JUMP_DOWN_IDLE, 20, ZabrinAnim::JUMP_SHORT_LAND},
        {0x4FFFF, ZabrinAnim::JUMP_DOWN_IDLE, 20, ZabrinAnim::JUMP_SHORT_LAND},
        {0x50000, ZabrinAnim::JUMP_DOWN_IDLE, 40, ZabrinAnim::JUMP_SHORT_LAND},
        {0x60000, ZabrinAnim::JUMP_DOWN_IDLE, 80, ZabrinAnim::JUMP_LONG_LAND},
        {0xAFFFF, ZabrinAnim::JUMP_DOWN_IDLE, 250, ZabrinAnim::JUMP_LONG_LAND},
        {0xB0000, ZabrinAnim::JUMP_DOWN_IDLE, 300, ZabrinAnim::AL_LAND_HARD},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.height);
        Reset(Z::FALL, Z::JUMP, 600);
        hero->CActor::SetAnim(c.animBefore, CActor::ANIM_MODE);
        hero->m_ground_z = Metres(1);
        hero->m_fall_initial_z = Metres(1) + c.height;
        hero->Fall2Land();
        EXPECT_EQ(hero->GetHealthPoints(), 600 - c.hpLost);
        EXPECT_EQ(hero->m_state, Z::LAND);
        EXPECT_EQ(hero->CActor::GetCurrentAnim(), c.landing);
    }
    // The hard landing sounds its crash and cry on entering LAND, after the fall cry.
    EXPECT_EQ(w.PendingSounds(), (std::vector<int>{92, 93, 92}));

    // A deadly fall.
    Reset(Z::FALL, Z::JUMP, 100);
    hero->CActor::SetAnim(ZabrinAnim::JUMP_DOWN_IDLE, CActor::ANIM_MODE);
    hero->m_ground_z = 0;
    // A drop of 0xC0000 onto a hero with 100 HP is lethal: the hero dies with the height death,
    // and 74 is the last sound queued.
    hero->m_fall_initial_z = 0xC0000;
    hero->Fall2Land();
    EXPECT_EQ(hero->m_state, Z::DYING);
    EXPECT_EQ(hero->CActor::GetCurrentAnim(), ZabrinAnim::HEIGHT_DEATH);
    ASSERT_FALSE(w.PendingSounds().empty());
    EXPECT_EQ(w.PendingSounds().back(), 74);

    // A hero already dying on the ground ends in the final death.
    Reset(Z::DYING, Z::FALL, 10);
    hero->CActor::SetAnim(ZabrinAnim::ONGROUND_DEATH_IDLE, CActor::ANIM_MODE);
    // A landing blow on a hero already dying in the on-ground death pose goes straight to DEAD and
    // starts a 150-frame timer.
    hero->Fall2LandDamage(-50, ZabrinAnim::JUMP_LAND);
    EXPECT_EQ(hero->m_state, Z::DEAD);
    EXPECT_EQ(hero->m_timer, 150);
}

TEST_F(HeroDamage, FallDamageTable)
{
    // GetFallDamage takes a height class and reads a table per difficulty level. At difficulty 2
    // class 7 and class 99 both give -100, and a negative class gives -10.
    CPlayerProfile* p = w.game()->m_pPlayerProfile;
    p->m_nDifficulty = 1;
    EXPECT_EQ(GetFallDamage(0), -20);
    EXPECT_EQ(GetFallDamage(6), -195);
    p->m_nDifficulty = 2;
    EXPECT_EQ(GetFallDamage(7), -100);
    EXPECT_EQ(GetFallDamage(99), -100) << "classes beyond the table clamp";
    EXPECT_EQ(GetFallDamage(-3), -10);
    p->m_nDifficulty = 0;
}

TEST_F(HeroDamage, FallsStartWhenTheGroundDropsAway)
{
    struct Case {
        int heightCm;
        Z::_enum state;
        bool falls;
    };
    // The fall starts only when the hero is more than 10 cm above its ground: 11 cm falls and 10
    // cm does not. A hero in HAWK_QUORVANATE never falls here, even 100 cm up.
    const Case cases[] = {{100, Z::WALK, true}, {11, Z::WALK, true}, {10, Z::WALK, false}, {0, Z::IDLE, false},
                          {100, Z::HAWK_QUORVANATE, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.heightCm << " cm, state " << (int)c.state);
        Reset(c.state, Z::IDLE, 600);
        w.Place(Metres(5), Metres(5), 0, 1024);
        hero->position.z = c.heightCm;
        EXPECT_EQ(hero->CheckFall(ZabrinAnim::JUMP_DOWN_IDLE), c.falls);
        if (c.falls) {
            EXPECT_EQ(hero->m_state, Z::FALL);
            // A starting fall begins with a fixed downward speed of 20971 and no horizontal speed.
            // The start height is recorded for the landing's damage.
            EXPECT_EQ(hero->m_vSpd, G3DXVECTOR3(0, 0, -20971));
            EXPECT_EQ(hero->m_fall_initial_z, hero->m_vPos.z);
            EXPECT_EQ(hero->CActor::GetCurrentAnim(), ZabrinAnim::JUMP_DOWN_IDLE);
        } else {
            EXPECT_EQ(hero->m_state, c.state);
        }
    }
    Reset(Z::WALK, Z::IDLE, 600);
    w.Place(Metres(5), Metres(5), Metres(2), 1024);
    hero->CActor::SetAnim(3, CActor::ANIM_MODE);
    // An animation argument of -1 starts the fall but leaves the current animation (3) playing.
    EXPECT_TRUE(hero->CheckFall(-1));
    EXPECT_EQ(hero->CActor::GetCurrentAnim(), 3) << "-1 keeps the animation";
}

TEST_F(HeroDamage, LyingOnTheGround)
{
    // Exactly these 15 animations in 0..466 count as lying on the ground; the count check at 748
    // makes sure no other index does.
    const int lying[] = {207, 208, 209, 227, 236, 246, 257, 279, 281, 303, 311, 312, 313, 433, 457};
    int count = 0;
    for (int a = 0; a < 467; ++a)
        count += CActorHero::IsAnimLiedOnGround(a);
    EXPECT_EQ(count, 15);
    for (int a : lying)
        EXPECT_TRUE(CActorHero::IsAnimLiedOnGround(a)) << a;
}

} // namespace
