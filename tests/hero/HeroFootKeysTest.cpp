// The keys of the hero's states on foot and in the air, one input pass each:
// the debug ghost flight, standing and walking on steep ground, the sword asked
// for while walking and running, the stick let go in the middle of a draw,
// letting go of a wall, landing into a walk, and steering away after bumping
// into an NPC.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "Actors/Animation/AniMgr.h"
#include "Actors/Animation/ZabrinAnim.h"
#include "Actors/Hero/CActorHero.h"
#include "DebugCheats.h"
#include "HeroWorld.h"
#include "KeyPadWrapper/DeviceKey.h"

using namespace qvtest;
using datakit::Metres;
// Short aliases for the state and clip enums, used throughout the case tables.
typedef ZabrinState Z;
typedef ZabrinAnim A;

namespace hero_foot_keys_test {

// Values the expectations compare against: the slide sound id, the per-axis ghost acceleration,
// and how far letting go of a wall moves the hero back along X.
enum { SND_SLOPE_SLIDE = 87, GHOST_ACC = 2097, WALL_LET_GO = 20971 };

// The ground under the hero (he faces +X): the flat floor, or a steep face
// rising (uphill) or falling (downhill) along +X.
enum Ground { FLAT, UPHILL, DOWNHILL };

// One input pass: the state and clip the hero starts in, the key masks passed to handleKeys, the
// ground under him and an optional setup, then the state and clip expected afterwards and an
// optional extra check; either std::function may be empty.
struct Case {
    const char* what;
    Z::_enum from;
    int anim;
    // keysCurrent is the held mask and keysPressed the newly pressed one, so a key put only in
    // keysCurrent tests holding rather than pressing.
    int keysCurrent, keysPressed;
    Ground ground;
    std::function<void(HeroWorld&)> setup;
    Z::_enum state;
    int expectAnim;
    std::function<void(HeroWorld&)> check;
};

// Counts the slide sound in the pending queue, so a check can tell a single play from none or from
// a repeat.
int SlideSounds(HeroWorld& w)
{
    const std::vector<int>& s = w.PendingSounds();
    return (int)std::count(s.begin(), s.end(), (int)SND_SLOPE_SLIDE);
}

// Each case builds a fresh HeroWorld; only the global ghost flag outlives it, which is why the
// loop switches it off at the end of every iteration.
void RunCases(const Case* cases, size_t n)
{
    for (size_t i = 0; i < n; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        HeroWorld w;
        // A failed world returns from RunCases, so the remaining cases in the table are skipped.
        ASSERT_TRUE(w.ok());
        CActorHero* h = w.hero;
        // Wall states start 3 m up, off the floor; every other state starts standing on the floor,
        // all facing 1024.
        if (c.from == Z::WALL_SLIDE || c.from == Z::WALL_RUN)
            w.Place(Metres(10), Metres(10), Metres(3), 1024);
        else
            w.PlaceOnGround(Metres(10), Metres(10), 1024);
        // State and clip are written directly, not reached through transitions, so handleKeys sees
        // exactly the starting pair.
        h->m_state = c.from;
        h->SetAnim(c.anim, CActor::ANIM_MODE);
        RFace face;
        // Steep cases inject a local face as the ground hit: a negative nx tilts the normal
        // against +X, so the face rises ahead of him, and a positive one makes it fall ahead; face
        // lives on the stack, so the pointer is cleared before the iteration ends.
        if (c.ground != FLAT) {
            face.nx = c.ground == UPHILL ? -16000 : 16000;
            face.nz = 63300;
            h->m_ground_point.result = 1;
            h->m_ground_point.pFace = &face;
        }
        // Setup runs after placement and the ground face, so it can override speed, flags or the
        // on-ground state.
        if (c.setup)
            c.setup(w);
        // Sounds queued by placement and setup are dropped, so only those from handleKeys are
        // counted.
        w.ClearSounds();
        int cur = c.keysCurrent, pressed = c.keysPressed;
        h->handleKeys(cur, pressed, nullptr);
        EXPECT_EQ(h->m_state, c.state);
        EXPECT_EQ(h->GetCurrentAnim(), c.expectAnim);
        if (c.check)
            c.check(w);
        // The cheat flag is global and would carry into the next case's fresh world.
        g_bCheatGhostMode = false;
        h->m_ground_point = CollisionPoint();
    }
}

// Turns the global ghost cheat on; RunCases turns it off again after the case.
void Ghost(HeroWorld&) { g_bCheatGhostMode = true; }

// A forward speed along +X, so a check can see whether the pass zeroed it.
void Moving(HeroWorld& w) { w.hero->m_vSpd = G3DXVECTOR3(9000, 0, 0); }

// Only the horizontal speed is checked; Dropped adds the vertical one.
void StillAndLevel(HeroWorld& w)
{
    EXPECT_EQ(w.hero->m_vSpd.x, 0);
    EXPECT_EQ(w.hero->m_vSpd.y, 0);
}

// A drop from rest: every speed component is zero and the fall's start height equals the current
// height.
void Dropped(HeroWorld& w)
{
    StillAndLevel(w);
    EXPECT_EQ(w.hero->m_vSpd.z, 0);
    EXPECT_EQ(w.hero->m_fall_initial_z, w.hero->m_vPos.z);
}

// One use left makes the sword drawable.
void SwordUsable(HeroWorld& w) { w.hero->m_weaponNumUses[CActorHero::WEAPON_SWORD] = 1; }

// The sword is chosen but has no uses left.
void SwordSelectedAndSpent(HeroWorld& w)
{
    w.hero->m_selectedWeapon = CActorHero::WEAPON_SWORD;
    w.hero->m_weaponNumUses[CActorHero::WEAPON_SWORD] = 0;
}

// Builds a check on the sword request value; the cases expect 2 when asking to draw and 1 when
// asking to sheathe.
std::function<void(HeroWorld&)> SwordRequest(int request)
{
    return [request](HeroWorld& w) { EXPECT_EQ(w.hero->m_sheatUnsheatSword, request); };
}

// Builds a check that the slide sound was queued exactly once, or not at all.
std::function<void(HeroWorld&)> Slides(bool slides)
{
    return [slides](HeroWorld& w) { EXPECT_EQ(SlideSounds(w), slides ? 1 : 0); };
}

TEST(HeroFootKeys, GhostFlightSteepGroundAndTheSword)
{
    const Case cases[] = {
        {"standing with the ghost cheat on takes to the air", Z::IDLE, A::IDLE_WAIT, 0, 0, FLAT,
         [](HeroWorld& w) {
             Ghost(w);
             Moving(w);
         },
         Z::GHOST, A::JUMP_DOWN_IDLE,
         [](HeroWorld& w) {
             Dropped(w);
             EXPECT_EQ(w.hero->m_vAcc.z, 0) << "no gravity in ghost flight";
         }},
        {"ghost flight follows the stick and climbs on R", Z::GHOST, A::JUMP_DOWN_IDLE, Key_RIGHT | Key_DS_R, 0, FLAT,
         Ghost, Z::GHOST, A::JUMP_DOWN_IDLE,
         [](HeroWorld& w) {
             // Holding RIGHT sets the wanted heading to 1024 (+X) and a full GHOST_ACC push along
             // X, allowing 2 units of rounding; R adds the same amount upward.
             EXPECT_NEAR(w.hero->m_vAcc.x, GHOST_ACC, 2);
             EXPECT_NEAR(w.hero->m_vAcc.y, 0, 2);
             EXPECT_EQ(w.hero->m_vAcc.z, GHOST_ACC);
             EXPECT_EQ(w.hero->m_desired_dir, 1024);
         }},
        {"ghost flight sinks on L", Z::GHOST, A::JUMP_DOWN_IDLE, Key_DS_L, 0, FLAT, Ghost, Z::GHOST,
         A::JUMP_DOWN_IDLE,
         [](HeroWorld& w) {
             // L with no direction gives no horizontal push and the same magnitude downward.
             EXPECT_EQ(w.hero->m_vAcc.x, 0);
             EXPECT_EQ(w.hero->m_vAcc.z, -GHOST_ACC);
         }},
        {"ghost flight with the cheat off drops", Z::GHOST, A::JUMP_DOWN_IDLE, 0, 0, FLAT, Moving, Z::FALL,
         A::JUMP_DOWN_IDLE, Dropped},
        {"the crouch key on steep ground does nothing", Z::IDLE, A::IDLE_WAIT, Key_DS_L, Key_DS_L, DOWNHILL, nullptr,
         Z::IDLE, A::IDLE_WAIT, nullptr},
        {"the sword toggle draws the sword from standing", Z::IDLE, A::IDLE_WAIT, KEY_TOGGLE_SWORD, KEY_TOGGLE_SWORD,
         FLAT, SwordUsable, Z::COMBAT_UNSHEATH, A::SW_UNSHEATH,
         [](HeroWorld& w) {
             EXPECT_TRUE(w.hero->m_isSwordOut);
             EXPECT_EQ(w.hero->m_selectedWeapon, CActorHero::WEAPON_SWORD);
             const std::vector<int>& s = w.PendingSounds();
             // Any id in the range passes, so the check does not depend on which draw sound is
             // chosen.
             EXPECT_TRUE(std::any_of(s.begin(), s.end(), [](int id) { return id >= 149 && id <= 152; }));
         }},
        {"a jump while setting off is short", Z::IDLE, A::IDLE_WAIT, Key_RIGHT | Key_DS_B, Key_DS_B, FLAT, nullptr,
         Z::JUMP, A::JUMP_SHORT, [](HeroWorld& w) { EXPECT_EQ(w.hero->m_vSpd.z, 18874); }},
        {"walking off up a steep slope", Z::IDLE, A::IDLE_WAIT, Key_RIGHT | Key_DS_R, Key_RIGHT, UPHILL, nullptr,
         Z::WALK, A::WALK,
         [](HeroWorld& w) {
             // Up the steep face the walk keeps its forward speed of 4 * 256 and queues no slide
             // sound.
             EXPECT_NEAR(w.hero->m_vSpd.x, 4 * 256, 2);
             EXPECT_EQ(SlideSounds(w), 0);
         }},
        {"walking off down a steep slope slides", Z::IDLE, A::IDLE_WAIT, Key_RIGHT | Key_DS_R, Key_RIGHT, DOWNHILL,
         nullptr, Z::WALK, A::SLOPE_DOWN_SLIDE,
         [](HeroWorld& w) {
             // Down the steep face the walk takes the slide clip instead: no horizontal speed, and
             // one slide sound.
             StillAndLevel(w);
             EXPECT_EQ(SlideSounds(w), 1);
         }},
        {"the crouch key released stands up", Z::CROUCH, A::CROUCH_IDLE, 0, 0, FLAT, nullptr, Z::IDLE, A::IDLE_WAIT,
         nullptr},
        {"walking, the sword toggle asks for the sword", Z::WALK, A::WALK, Key_RIGHT | KEY_TOGGLE_SWORD,
         KEY_TOGGLE_SWORD, FLAT, SwordUsable, Z::WALK, A::WALK, SwordRequest(2)},
        {"walking with the sword selected, the toggle asks to sheathe it", Z::WALK, A::WALK,
         Key_RIGHT | KEY_TOGGLE_SWORD, KEY_TOGGLE_SWORD, FLAT, SwordSelectedAndSpent, Z::WALK, A::WALK,
         SwordRequest(1)},
        {"walking, the crouch key crouches", Z::WALK, A::WALK, Key_RIGHT | Key_DS_L, Key_DS_L, FLAT, Moving, Z::CROUCH,
         A::CROUCH_IDLE, StillAndLevel},
        {"stopping on a steep slope facing up stands on it", Z::WALK, A::WALK, 0, 0, UPHILL, nullptr, Z::IDLE,
         A::SLOPE_IDLE, Slides(false)},
        {"stopping on a steep slope facing down slides", Z::WALK, A::WALK, 0, 0, DOWNHILL, nullptr, Z::IDLE,
         A::SLOPE_DOWN_SLIDE, Slides(true)},
        {"running, the sword toggle asks for the sword", Z::RUN, A::RUN, Key_RIGHT | KEY_TOGGLE_SWORD,
         KEY_TOGGLE_SWORD, FLAT, SwordUsable, Z::RUN, A::RUN, SwordRequest(2)},
        {"running with the sword selected and spent, the toggle asks to sheathe it", Z::RUN, A::RUN,
         Key_RIGHT | KEY_TOGGLE_SWORD, KEY_TOGGLE_SWORD, FLAT, SwordSelectedAndSpent, Z::RUN, A::RUN,
         SwordRequest(1)},
    };
    // The sizeof division gives the element count of the fixed array.
    RunCases(cases, sizeof cases / sizeof cases[0]);
}

// While the hero runs off the ground the running keys wait: only gravity acts.
TEST(HeroFootKeys, RunningOffTheGroundReadsNoKeys)
{
    const Case cases[] = {
        {"running in the air", Z::RUN, A::RUN, Key_RIGHT | Key_DS_L | KEY_TOGGLE_SWORD, Key_DS_L | KEY_TOGGLE_SWORD,
         FLAT,
         [](HeroWorld& w) {
             SwordUsable(w);
             // Off the ground, with a direction held and crouch and sword pressed, the check
             // expects only the gravity value on z, no horizontal push and no sword request.
             w.hero->m_on_ground = 0;
         },
         Z::RUN, A::RUN,
         [](HeroWorld& w) {
             EXPECT_EQ(w.hero->m_vAcc.x, 0);
             EXPECT_EQ(w.hero->m_vAcc.y, 0);
             EXPECT_EQ(w.hero->m_vAcc.z, -5627);
             EXPECT_EQ(w.hero->m_sheatUnsheatSword, 0);
         }},
    };
    RunCases(cases, sizeof cases / sizeof cases[0]);
}

// The stick let go while the sword is drawn or sheathed on the run: the hero
// stops and the draw or sheathe clip goes on from the frame the run's had reached.
TEST(HeroFootKeys, StoppingMidDrawKeepsTheClipsFrame)
{
    // Each row pairs a running draw or sheathe state and its run clip with the standing clip
    // expected to take over.
    const struct {
        Z::_enum state;
        int runAnim, anim;
    } cases[] = {{Z::COMBAT_RUN_SHEATH, A::RUN_SHEATH, A::SW_SHEATH},
                 {Z::COMBAT_RUN_UNSHEATH, A::RUN_UNSHEATH, A::SW_UNSHEATH}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.anim);
        HeroWorld w;
        ASSERT_TRUE(w.ok());
        CActorHero* h = w.hero;
        w.PlaceOnGround(Metres(10), Metres(10), 1024);
        h->m_state = c.state;
        h->m_isSwordOut = 1;
        h->SetAnim(c.runAnim, CActor::ANIM_MODE);
        // Frame 3 on the run clip lets the check see that the standing clip continues from that
        // frame rather than restarting at 0.
        h->m_pAnimation->SetFrame(3);
        h->m_vSpd = G3DXVECTOR3(9000, 0, 0);
        int cur = 0, pressed = 0;
        h->handleKeys(cur, pressed, nullptr);
        EXPECT_EQ(h->m_state, c.state);
        EXPECT_EQ(h->GetCurrentAnim(), c.anim);
        EXPECT_EQ(h->m_pAnimation->GetCurrentFrame(), 3);
        // Letting go of the stick also zeroes the forward speed.
        EXPECT_EQ(h->m_vSpd.x, 0);
    }
}

TEST(HeroFootKeys, WallsLandingsAndBumps)
{
    // The last two rows put the failed-push heading on either side of the wrap at 0 and 4096, so
    // the test that the stick points toward the NPC must compare headings across the wrap; in both
    // he stays and gains no speed.
    const Case cases[] = {
        {"pulling away from a wall slide lets go", Z::WALL_SLIDE, A::WALLRUNNING_CYCLE, Key_LEFT, Key_LEFT, FLAT,
         Moving, Z::FALL, A::JUMP_DOWN_IDLE,
         [](HeroWorld& w) {
             Dropped(w);
             // He ends WALL_LET_GO units short of the 10 m start along X, away from the wall.
             EXPECT_EQ(w.hero->m_vPos.x, Metres(10) - WALL_LET_GO);
         }},
        {"the crouch key lets go of a wall slide", Z::WALL_SLIDE, A::WALLRUNNING_CYCLE, Key_DS_L, Key_DS_L, FLAT,
         nullptr, Z::FALL, A::JUMP_DOWN_IDLE,
         [](HeroWorld& w) { EXPECT_EQ(w.hero->m_vPos.x, Metres(10) - WALL_LET_GO); }},
        {"a wall run with the stick let go drops", Z::WALL_RUN, A::WALLRUNNING_CYCLE, 0, 0, FLAT,
         [](HeroWorld& w) { w.hero->m_vSpd = G3DXVECTOR3(0, 0, 16777); }, Z::FALL, A::JUMP_DOWN_IDLE, Dropped},
        {"landing into a walk", Z::LAND, A::JUMP_SHORT_LAND, Key_RIGHT | Key_DS_R, 0, FLAT, nullptr, Z::WALK, A::WALK,
         Slides(false)},
        {"landing into a walk down a steep slope slides", Z::LAND, A::JUMP_SHORT_LAND, Key_RIGHT | Key_DS_R, 0,
         DOWNHILL, nullptr, Z::WALK, A::SLOPE_DOWN_SLIDE, Slides(true)},
        {"bumped, steering away runs off", Z::NPC_PUSH_FAIL, A::IDLE_WAIT, Key_LEFT, 0, FLAT,
         [](HeroWorld& w) { w.hero->m_PushFailedDir = 1024; }, Z::RUN, A::IDLE_WAIT_TO_WALK,
         [](HeroWorld& w) {
             // Steering left, away from the NPC at 1024, turns the wanted heading to 3072 with the
             // run speed -16 * 256 along X; the next row, with R held, expects the walk speed -4 *
             // 256 instead.
             EXPECT_NEAR(w.hero->m_vSpd.x, -16 * 256, 2);
             EXPECT_EQ(w.hero->m_desired_dir, 3072);
         }},
        {"bumped, steering away walks off with R", Z::NPC_PUSH_FAIL, A::IDLE_WAIT, Key_LEFT | Key_DS_R, 0, FLAT,
         [](HeroWorld& w) { w.hero->m_PushFailedDir = 1024; }, Z::WALK, A::IDLE_WAIT_TO_WALK,
         [](HeroWorld& w) { EXPECT_NEAR(w.hero->m_vSpd.x, -4 * 256, 2); }},
        {"bumped, steering toward the NPC across 0 stays", Z::NPC_PUSH_FAIL, A::IDLE_WAIT, Key_DOWN, 0, FLAT,
         [](HeroWorld& w) { w.hero->m_PushFailedDir = 3500; }, Z::NPC_PUSH_FAIL, A::IDLE_WAIT, StillAndLevel},
        {"bumped, steering toward the NPC across 4096 stays", Z::NPC_PUSH_FAIL, A::IDLE_WAIT, Key_LEFT, 0, FLAT,
         [](HeroWorld& w) { w.hero->m_PushFailedDir = 200; }, Z::NPC_PUSH_FAIL, A::IDLE_WAIT, StillAndLevel},
    };
    // Each case builds its own world, so their order in the table does not matter.
    RunCases(cases, sizeof cases / sizeof cases[0]);
}

} // namespace hero_foot_keys_test
