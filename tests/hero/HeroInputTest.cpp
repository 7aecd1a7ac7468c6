// The hero's input: the heading from keys and stick, the camera offset, the jump
// latch and its masks, walking against running, turning in place, the jump chain,
// the short and long jump by running speed, and wall jumps the level forbids.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Actors/Animation/ZabrinAnim.h"
#include "Actors/Hero/CActorHero.h"
#include "Actors/Hero/CActorHero_CombatTables.h"
#include "Game.h"
#include "HeroWorld.h"
#include "KeyPadWrapper/DeviceKey.h"
#include "Level/CGameCamera.h"
#include "Level/Level.h"
#include "RigidWorld/RigidWorld.h"

using namespace qvtest;
using datakit::Metres;
typedef ZabrinState Z;

namespace {

// A standing hero in the middle of the floor facing `dir`.
void Stand(HeroWorld& w, int dir)
{
    w.PlaceOnGround(Metres(10), Metres(10), dir);
    w.hero->m_state = Z::IDLE;
}

// One input pass with the given masks and no stick.
void Keys(HeroWorld& w, int& cur, int& pressed)
{
    w.hero->handleKeys(cur, pressed, nullptr);
}

TEST(HeroInput, HeadingFromTheDirectionKeysAndTheCamera)
{
    struct Case {
        const char* name;
        int keys;
        int offset;
        int dir;
    };
    const Case cases[] = {
        {"left", Key_LEFT, 0, 3072},
        {"left wins over right", Key_LEFT | Key_RIGHT, 0, 3072},
        {"left and up", Key_LEFT | Key_UP, 0, 2560},
        {"left and down", Key_LEFT | Key_DOWN, 0, 3584},
        {"right and up", Key_RIGHT | Key_UP, 0, 1536},
        {"right and down", Key_RIGHT | Key_DOWN, 0, 512},
        {"up wins over down", Key_UP | Key_DOWN, 0, 2048},
        {"down", Key_DOWN, 0, 0},
        {"up with the camera turned a quarter", Key_UP, 1024, 3072},
        {"left with the camera turned a quarter wraps", Key_LEFT, 1024, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeroWorld w;
        ASSERT_TRUE(w.ok());
        Stand(w, c.dir);
        w.hero->dir_offset = c.offset;
        int cur = c.keys, pressed = 0;
        Keys(w, cur, pressed);
        EXPECT_EQ(w.hero->m_desired_dir, c.dir);
        EXPECT_TRUE(w.hero->b_moving);
    }
}

TEST(HeroInput, StickGivesHeadingAndWalkOrRun)
{
    struct Case {
        int move, angle, offset;
        Z::_enum state;
        int dir;
    };
    const Case cases[] = {
        {1, 1024, 0, Z::WALK, 1024},
        {2, 1024, 0, Z::RUN, 1024},
        {2, 2048, 1024, Z::RUN, 3072},
    };
    for (const Case& c : cases) {
        HeroWorld w;
        ASSERT_TRUE(w.ok());
        Stand(w, c.dir);
        w.hero->dir_offset = c.offset;
        HeroInput in;
        in.stick = {c.move, c.angle};
        w.SetInput(in);
        w.Play(1);
        EXPECT_EQ(w.hero->m_state, c.state) << c.move << " " << c.angle;
        EXPECT_EQ(w.hero->m_desired_dir, c.dir);
    }
}

// Around a rotating camera the stick is turned by the hero's bearing from the
// camera's centre: pushed up it runs away from the centre, whichever side the
// hero is on.
TEST(HeroInput, TheRotatingCameraTurnsTheStickByTheHerosBearing)
{
    struct Case {
        const char* name;
        int centreX, centreY; // cm; the hero stands at (1000, 1000)
        int offset, dir;
    };
    const Case cases[] = {
        {"east of the centre", 0, 1000, 1024, 3072},
        {"north of the centre", 1000, 0, 2048, 0},
        {"west of the centre", 2000, 1000, 3072, 1024},
        {"south of the centre", 1000, 2000, 4096, 2048},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeroWorld w;
        ASSERT_TRUE(w.ok());
        Level* L = w.level();
        Stand(w, 0);
        L->m_cameraCenterX = c.centreX;
        L->m_cameraCenterY = c.centreY;
        for (int i = 0; i < 8; ++i)
            L->m_cameraAngles[i] = (i + 1) / 2 * 1024; // control angle = bearing
        CGameCamera camera(L);
        camera.Init();
        camera.UpdateRotatingCamera(1, 0);
        EXPECT_EQ(w.hero->dir_offset, c.offset);
        HeroInput in;
        in.stick = {2, 2048};
        w.SetInput(in);
        w.Play(1);
        EXPECT_TRUE(w.hero->b_moving);
        EXPECT_EQ(w.hero->m_desired_dir, c.dir);
    }
}

TEST(HeroInput, CrouchingTakesTheStickInFourWays)
{
    HeroWorld w;
    ASSERT_TRUE(w.ok());
    Stand(w, 1024);
    w.hero->m_state = Z::CROUCH;
    HeroInput in;
    in.keysCurrent = Key_DS_L;
    in.stick = {2, 1300};
    w.SetInput(in);
    w.Frames(1, [&w](CActorHero& h) {
        cGame* g = w.game();
        h.handleKeys(g->_keysCurrent, g->_keysPressed, w.stick);
    });
    EXPECT_EQ(w.hero->m_desired_dir, 1024);
    EXPECT_EQ(w.hero->m_state, Z::CROUCH_ROLL);
}

// The press that draws the sword is seen by the combat keys too: standing or
// running, X draws and swings the fourth attack at once.
TEST(HeroInput, QuickDrawDrawsAndStrikesInOnePress)
{
    struct Case {
        Z::_enum state;
        int keys;
        Z::_enum after;
        int anim;
    };
    const Case cases[] = {{Z::IDLE, 0, Z::COMBAT_ATTACK, ZabrinAnim::SW_IDLE_TO_SW_AT4},
                          {Z::WALK, Key_RIGHT | Key_DS_R, Z::COMBAT_ATTACK, ZabrinAnim::SW_IDLE_TO_SW_AT4},
                          {Z::RUN, Key_RIGHT, Z::COMBAT_ATTACK, ZabrinAnim::SW_IDLE_TO_SW_AT4}};
    for (const Case& c : cases) {
        HeroWorld w;
        ASSERT_TRUE(w.ok());
        Stand(w, 1024);
        CActorHero* h = w.hero;
        h->m_state = c.state;
        h->m_weaponNumUses[CActorDummy::WEAPON_SWORD] = 1;
        int cur = Key_DS_X | c.keys, pressed = Key_DS_X;
        Keys(w, cur, pressed);
        EXPECT_EQ(h->m_state, c.after);
        EXPECT_EQ(h->GetCurrentAnim(), c.anim);
        EXPECT_EQ(h->m_subState, ATTACK_4);
        EXPECT_TRUE(h->m_isSwordOut);
        EXPECT_TRUE(h->HasSwordOut());
    }
    // Without a sword to use the press does nothing of the kind.
    HeroWorld w;
    ASSERT_TRUE(w.ok());
    Stand(w, 1024);
    int cur = Key_DS_X, pressed = Key_DS_X;
    Keys(w, cur, pressed);
    EXPECT_EQ(w.hero->m_state, Z::IDLE);
}

TEST(HeroInput, JumpLatchAndForbiddenJumps)
{
    HeroWorld w;
    ASSERT_TRUE(w.ok());
    Stand(w, 1024);
    // A jump skill of -1 takes the jump bit out of both masks for every later reader.
    w.hero->m_jumpSkill = -1;
    int cur = Key_DS_B | Key_DS_X, pressed = Key_DS_B;
    Keys(w, cur, pressed);
    EXPECT_EQ(cur, (int)Key_DS_X);
    EXPECT_EQ(pressed, 0);
    EXPECT_EQ(w.hero->m_state, Z::IDLE);
    EXPECT_TRUE(w.hero->m_bJumpKeyDisabled);

    // The level's jump timer forbids it the same way.
    w.hero->m_jumpSkill = 2;
    w.level()->m_jumpDisabledTimer = 3;
    cur = pressed = Key_DS_B;
    Keys(w, cur, pressed);
    EXPECT_EQ(cur & Key_DS_B, 0);
    w.level()->m_jumpDisabledTimer = 0;

    // Released, the key jumps again: a standing jump is prepared.
    cur = pressed = 0;
    Keys(w, cur, pressed);
    EXPECT_FALSE(w.hero->m_bJumpKeyDisabled);
    cur = pressed = Key_DS_B;
    Keys(w, cur, pressed);
    EXPECT_EQ(w.hero->m_state, Z::PREPARE_JUMP);
    EXPECT_EQ(w.hero->m_fJumpImpulse, 18874);
    EXPECT_EQ(cur, (int)Key_DS_B);
}

TEST(HeroInput, SteepGroundJumpsLongAlongTheFacing)
{
    struct Case {
        int nz;
        Z::_enum state;
        int anim;
    };
    // A normal z of exactly 63300 is a slope; one above it is flat.
    const Case cases[] = {{63300, Z::JUMP, 15}, {63301, Z::PREPARE_JUMP, 384}};
    for (const Case& c : cases) {
        HeroWorld w;
        ASSERT_TRUE(w.ok());
        Stand(w, 1100);
        CActorHero* h = w.hero;
        RFace face;
        face.nz = c.nz;
        face.ny = 16000;
        h->m_ground_point.result = 1;
        h->m_ground_point.pFace = &face;
        int cur = Key_DS_B, pressed = Key_DS_B;
        Keys(w, cur, pressed);
        EXPECT_EQ(h->m_state, c.state) << c.nz;
        EXPECT_EQ(h->GetCurrentAnim(), c.anim);
        if (c.state == Z::JUMP) {
            EXPECT_EQ(h->m_dir, 1024);
            EXPECT_EQ(h->m_desired_dir, 1100) << "the desired heading is kept";
            EXPECT_NEAR(h->m_vSpd.x, 8388, 8);
            EXPECT_EQ(h->m_vSpd.z, 23068);
        }
        h->m_ground_point = CollisionPoint();
    }
}

TEST(HeroInput, JumpHeldThroughALandingStartsNoSecondJump)
{
    HeroWorld w;
    ASSERT_TRUE(w.ok());
    Stand(w, 1024);
    HeroInput in;
    in.keysPressed = Key_DS_B;
    w.SetInput(in);
    w.Play(120);
    int jumps = 0, lands = 0;
    for (size_t i = 1; i < w.Trace().size(); ++i) {
        if (w.Trace()[i].state == Z::JUMP && w.Trace()[i - 1].state != Z::JUMP)
            ++jumps;
        if (w.Trace()[i].state == Z::LAND && w.Trace()[i - 1].state != Z::LAND)
            ++lands;
    }
    EXPECT_EQ(jumps, 1) << w.TraceText();
    EXPECT_EQ(lands, 1);
    EXPECT_EQ(w.hero->m_state, Z::IDLE);
    EXPECT_EQ(w.hero->m_vPos.z, 0);
}

TEST(HeroInput, WideTurnFromStandingTurnsInPlace)
{
    HeroWorld w;
    ASSERT_TRUE(w.ok());
    Stand(w, 0);
    int cur = Key_UP, pressed = Key_UP; // 2048: four octants away
    Keys(w, cur, pressed);
    EXPECT_EQ(w.hero->m_state, Z::IDLE);
    EXPECT_EQ(w.hero->m_prevState, Z::WALK);
    EXPECT_EQ(w.hero->m_desired_dir, 2048);
    EXPECT_EQ(w.hero->m_vSpd.x, 0);
    EXPECT_EQ(w.hero->m_vSpd.y, 0);

    // One octant away the hero starts running at once.
    Stand(w, 1024);
    cur = Key_RIGHT | Key_UP;
    pressed = 0;
    Keys(w, cur, pressed);
    EXPECT_EQ(w.hero->m_state, Z::RUN);
}

TEST(HeroInput, RunningSpeedChoosesShortOrLongJump)
{
    struct Case {
        int speed;
        int anim;
        int vertical;
    };
    // 32 x the speed factor (256) is the boundary.
    const Case cases[] = {{8191, 8, 18874}, {8192, 15, 23068}};
    for (const Case& c : cases) {
        HeroWorld w;
        ASSERT_TRUE(w.ok());
        Stand(w, 1024);
        CActorHero* h = w.hero;
        h->m_state = Z::RUN;
        h->m_vSpd = G3DXVECTOR3(c.speed, 0, 0);
        int cur = Key_DS_B | Key_RIGHT, pressed = Key_DS_B;
        Keys(w, cur, pressed);
        EXPECT_EQ(h->m_state, Z::JUMP) << c.speed;
        EXPECT_EQ(h->GetCurrentAnim(), c.anim);
        EXPECT_EQ(h->m_vSpd.z, c.vertical);
        EXPECT_EQ(h->m_nJumpCount, 0);
        EXPECT_FALSE(h->m_on_ground);
        EXPECT_EQ(h->m_fall_initial_z, h->m_vPos.z);
    }
}

TEST(HeroInput, JumpChainGrowsUntilTheSkillIsSpent)
{
    HeroWorld w;
    ASSERT_TRUE(w.ok());
    CActorHero* h = w.hero;
    h->m_jumpSkill = 2;
    const int expectAnim[] = {15, 176, 179};
    const int expectCount[] = {0, 1, 2};
    // The fifth press lands from a spent chain: still no jump.
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        Stand(w, 1024);
        h->m_state = Z::RUN;
        h->m_vSpd = G3DXVECTOR3(16000, 0, 0);
        // Landing from the previous jump of the chain.
        h->m_nJumpTimer = i > 0 ? 5 : 0;
        int cur = Key_DS_B | Key_RIGHT, pressed = Key_DS_B;
        h->m_bJumpKeyDisabled = 0;
        Keys(w, cur, pressed);
        if (i < 3) {
            EXPECT_EQ(h->m_state, Z::JUMP);
            EXPECT_EQ(h->GetCurrentAnim(), expectAnim[i]);
            EXPECT_EQ(h->m_nJumpCount, expectCount[i]);
            EXPECT_EQ(h->m_vSpd.z, 23068 + 5242 * expectCount[i]);
        } else {
            EXPECT_EQ(h->m_state, Z::RUN);
            EXPECT_EQ(h->m_nJumpCount, -1);
            EXPECT_TRUE(h->m_bJumpKeyDisabled) << "the press is spent";
        }
    }
}

// A wall jump from a wall slide or a wall run, by their own impulses, only where
// the level allows it; where it does not the press is not consumed.
TEST(HeroInput, WallJumpOnlyWhereTheLevelAllowsIt)
{
    const struct {
        Z::_enum state;
        int h, v;
    } walls[] = {{Z::WALL_SLIDE, 15728, 24117}, {Z::WALL_RUN, 16777, 23068}};
    for (const auto& wall : walls)
        for (int allowed = 0; allowed <= 1; ++allowed) {
            SCOPED_TRACE(testing::Message() << wall.state << " allowed " << allowed);
            HeroWorld w;
            ASSERT_TRUE(w.ok());
            CActorHero* h = w.hero;
            w.Place(Metres(10), Metres(10), Metres(3), 1024);
            h->m_state = wall.state;
            w.level()->m_activeWallJump = (u8)allowed;
            int cur = Key_DS_B, pressed = Key_DS_B;
            Keys(w, cur, pressed);
            if (!allowed) {
                EXPECT_FALSE(h->m_bJumpKeyDisabled);
                // The slide stays; the run, let go of, drops.
                EXPECT_EQ(h->m_state, wall.state == Z::WALL_SLIDE ? Z::WALL_SLIDE : Z::FALL);
                continue;
            }
            EXPECT_EQ(h->m_state, Z::JUMP);
            EXPECT_EQ(h->m_dir, 3072);
            EXPECT_EQ(h->GetCurrentAnim(), 12);
            EXPECT_EQ(h->m_vSpd.z, wall.v);
            EXPECT_NEAR(h->m_vSpd.x, -wall.h, 4);
            EXPECT_TRUE(h->m_bJumpKeyDisabled);
        }
}

TEST(HeroInput, CrouchRollAndTheLowCeiling)
{
    // A ceiling at 1.5 m: room to crouch, not to stand.
    datakit::CollisionWorldData world = LevelWorldMission::FloorWorld();
    datakit::CollisionBox roof;
    roof.minX = Metres(9);
    roof.maxX = Metres(11);
    roof.minY = Metres(9);
    roof.maxY = Metres(11);
    roof.minZ = Metres(1.5);
    roof.maxZ = Metres(2);
    world.boxes.push_back(roof);
    datakit::SortCollisionWorld(world);
    HeroWorld w(world);
    ASSERT_TRUE(w.ok());
    w.Place(Metres(10), Metres(10), 0, 1024);
    CActorHero* h = w.hero;
    h->m_state = Z::IDLE;
    int cur = Key_DS_L, pressed = Key_DS_L;
    Keys(w, cur, pressed);
    EXPECT_EQ(h->m_state, Z::CROUCH);
    cur = pressed = 0;
    Keys(w, cur, pressed);
    EXPECT_EQ(h->m_state, Z::CROUCH) << "the ceiling keeps the hero down";
    cur = Key_DS_L | Key_RIGHT;
    Keys(w, cur, pressed);
    EXPECT_EQ(h->m_state, Z::CROUCH_ROLL);
    EXPECT_EQ(h->m_vSpd.x, 12582);
}

// Steep ground under a hero facing downhill slides him with the slide's sound,
// landing with the stick let go or setting off from standing; facing uphill he
// climbs it at a run, and on flat ground he sets off as usual, neither sliding
// nor sounding.
TEST(HeroInput, SteepGroundFacingDownhillSlidesWithItsSound)
{
    enum { SND_SLOPE_SLIDE = 87 };
    struct Case {
        const char* what;
        Z::_enum from;
        int nx, nz, keys;
        Z::_enum state;
        int anim;
        bool sound;
    };
    const Case cases[] = {
        {"landing, downhill", Z::LAND, 16000, 63300, 0, Z::IDLE, ZabrinAnim::SLOPE_DOWN_SLIDE, true},
        {"landing on the flat", Z::LAND, 16000, 63301, 0, Z::LAND, ZabrinAnim::IDLE_WAIT, false},
        {"setting off, downhill", Z::IDLE, 16000, 63300, Key_RIGHT, Z::RUN, ZabrinAnim::SLOPE_DOWN_SLIDE, true},
        {"setting off, uphill", Z::IDLE, -16000, 63300, Key_RIGHT, Z::RUN, ZabrinAnim::SLOPE_UP_RUN, false},
        {"setting off, flat", Z::IDLE, 0, 63301, Key_RIGHT, Z::RUN, ZabrinAnim::IDLE_WAIT_TO_WALK, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HeroWorld w;
        ASSERT_TRUE(w.ok());
        Stand(w, 1024);
        CActorHero* h = w.hero;
        h->m_state = c.from;
        h->SetAnim(ZabrinAnim::IDLE_WAIT, CActor::ANIM_MODE);
        RFace face;
        face.nx = c.nx;
        face.nz = c.nz;
        h->m_ground_point.result = 1;
        h->m_ground_point.pFace = &face;
        w.ClearSounds();
        int cur = c.keys, pressed = c.keys;
        Keys(w, cur, pressed);
        EXPECT_EQ(h->m_state, c.state);
        EXPECT_EQ(h->GetCurrentAnim(), c.anim);
        const std::vector<int>& sounds = w.PendingSounds();
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(), (int)SND_SLOPE_SLIDE), c.sound ? 1 : 0);
        if (c.sound) {
            EXPECT_EQ(h->m_vSpd.x, 0) << "the slide, not the stick, moves him";
        }
        h->m_ground_point = CollisionPoint();
    }
}

// The crossbow's toggle, standing or running, takes the crossbow out into the
// hand: the sword put away, the take-out clip, the crossbow selected.
TEST(HeroInput, TheCrossbowToggleTakesTheCrossbowOut)
{
    for (Z::_enum from : {Z::IDLE, Z::RUN}) {
        SCOPED_TRACE(from);
        HeroWorld w;
        ASSERT_TRUE(w.ok());
        Stand(w, 1024);
        CActorHero* h = w.hero;
        h->m_state = from;
        h->SetAnim(from == Z::IDLE ? ZabrinAnim::IDLE_WAIT : ZabrinAnim::RUN, CActor::ANIM_MODE);
        h->m_isSwordOut = 1;
        int cur = KEY_TOGGLE_CROSSBOW | (from == Z::RUN ? (int)Key_RIGHT : 0), pressed = KEY_TOGGLE_CROSSBOW;
        Keys(w, cur, pressed);
        EXPECT_EQ(h->m_state, Z::CROSSBOW_IDLE_TAKE_OUT);
        EXPECT_EQ(h->GetCurrentAnim(), ZabrinAnim::CROSSBOW_IDLE_TAKE_OUT);
        EXPECT_EQ(h->m_selectedWeapon, CActorHero::WEAPON_CROSSBOW);
        EXPECT_EQ(h->m_isSwordOut, 0);
    }
}

// The debug cheats of the frame set-up: L, R and X held together drop the hero
// from the top of the world with a fall that never hurts; F2 held flies him up
// by 0.32 m a frame, the stick pushing him along at no more than that.
TEST(HeroInput, TheSkyDropAndFlyCheats)
{
    enum { FLY_STEP = 20971, HARMLESS_FALL_Z = -100 * 65536 };
    HeroWorld w;
    ASSERT_TRUE(w.ok());
    CActorHero* h = w.hero;
    const GFIXED top = w.level()->GetRigidWorld()->m_vWorldMax.z;

    // Without the game's cheats the keys do nothing of the kind.
    Stand(w, 1024);
    int cur = Key_DS_L | Key_DS_R | Key_DS_X, pressed = Key_DS_X;
    Keys(w, cur, pressed);
    EXPECT_NE(h->m_state, Z::FALL);
    EXPECT_EQ(h->m_vPos.z, 0);

    w.game()->g_cheatsEnabled = 1;
    Stand(w, 1024);
    h->m_vSpd = G3DXVECTOR3(3000, 0, 5000);
    cur = Key_DS_L | Key_DS_R | Key_DS_X;
    pressed = Key_DS_X;
    Keys(w, cur, pressed);
    EXPECT_EQ(h->m_state, Z::FALL);
    EXPECT_EQ(h->GetCurrentAnim(), ZabrinAnim::JUMP_DOWN_IDLE);
    EXPECT_EQ(h->m_vPos.z, top);
    EXPECT_EQ(h->m_vSpd.z, 0);
    EXPECT_EQ(h->m_vAcc.z, 0);
    EXPECT_EQ(h->m_vSpd.x, 3000) << "the drop keeps the horizontal speed";
    EXPECT_EQ(h->m_fall_initial_z, HARMLESS_FALL_Z);

    // Flying: up by a step (not above the top), the push along the stick
    // scaled to the step.
    w.Place(Metres(10), Metres(10), top - 2 * FLY_STEP, 1024);
    h->m_state = Z::FALL;
    h->m_vSpd = G3DXVECTOR3(FLY_STEP, 0, 0);
    cur = Key_F2 | Key_UP;
    pressed = 0;
    Keys(w, cur, pressed);
    EXPECT_EQ(h->m_state, Z::FALL);
    EXPECT_FALSE(h->m_on_ground);
    EXPECT_EQ(h->m_vPos.z, top - FLY_STEP);
    EXPECT_EQ(h->m_vSpd.z, FLY_STEP);
    const double len = std::sqrt((double)h->m_vSpd.x * h->m_vSpd.x + (double)h->m_vSpd.y * h->m_vSpd.y);
    EXPECT_NEAR(len, FLY_STEP, 16);
    EXPECT_GT(h->m_vSpd.y, 0) << "pushed toward +Y";
    EXPECT_EQ(h->m_desired_dir, 2048);
    EXPECT_EQ(h->m_fall_initial_z, HARMLESS_FALL_Z);
    Keys(w, cur, pressed);
    Keys(w, cur, pressed);
    EXPECT_EQ(h->m_vPos.z, top) << "no higher than the top of the world";
}

// The block key held while being hit counts the frames; let go, the count restarts.
TEST(HeroInput, BlockHeldWhileHitIsCounted)
{
    HeroWorld w;
    ASSERT_TRUE(w.ok());
    Stand(w, 1024);
    CActorHero* h = w.hero;
    h->m_state = Z::COMBAT_HIT;
    h->m_isSwordOut = 1;
    for (int i = 1; i <= 2; ++i) {
        int cur = Key_DS_BLOCK, pressed = i == 1 ? (int)Key_DS_BLOCK : 0;
        Keys(w, cur, pressed);
        ASSERT_EQ(h->m_state, Z::COMBAT_HIT);
        EXPECT_EQ(h->m_BlockTimer, i);
    }
    int cur = 0, pressed = 0;
    Keys(w, cur, pressed);
    EXPECT_EQ(h->m_BlockTimer, 0);
}

} // namespace
