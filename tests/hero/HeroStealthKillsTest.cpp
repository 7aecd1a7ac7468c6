// The hero's stealth kills frame by frame against real guards: the leap from a
// terrace onto a guard below started with the action key, the leap kill's hold
// and strike distances, a dying or missing victim (or a pendulum left in
// m_victim) treated as a miss, a missed leap landing through JUMP, the ground
// kills' strike sound and escape timer, and the silent kill of a held victim.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Actors/Animation/AniMgr.h"
#include "Actors/Animation/ZabrinAnim.h"
#include "Actors/Entities/CPendul.h"
#include "Actors/Hero/CActorHero.h"
#include "Actors/Human/CActorHuman.h"
#include "Game.h"
#include "KeyPadWrapper/DeviceKey.h"
#include "Level/Level.h"
#include "NpcWorld.h"

namespace hero_stealth_kills_test {

using datakit::Metres;
using qvtest::HeroInput;
using qvtest::HeroWorld;
using qvtest::NpcWorld;
typedef ZabrinState Z;
typedef ZabrinAnim A;
typedef HumanState H;

namespace {

const int HERO_X = 1000, HERO_Y = 1000; // cm
const int ESCAPE_FRAMES = 815;
const int SND_KILL_STRIKE = 96;

int Fx(int cm) { return (int)((long long)cm * 65536 / 100); }

bool Played(const std::vector<int>& sounds, int id)
{
    return std::find(sounds.begin(), sounds.end(), id) != sounds.end();
}

// A guard `dx` cm along +x from the hero's spot, on the floor, full of health.
CActorHuman* Guard(NpcWorld& w, int dx)
{
    CActorHuman* g = w.AddNpc(CActorHuman::WP_GUARD, 0);
    if (!g)
        return nullptr;
    g->position.Init(HERO_X + dx, HERO_Y, 0);
    g->dir = 0;
    return g;
}

// The hero's frame as the level runs it, which lets the animation advance again
// after a strike held it for one frame.
void LevelFrames(NpcWorld& w, int n)
{
    w.Frames(n, [](CActorHero& h) {
        h.m_bNoFrameAdvance = 0;
        qvtest::HeroWorld::HeroFrame(h);
    });
}

// The hero in the leap kill at height z (cm) over the floor, playing `anim`,
// with gravity pulling as the leap's start leaves it.
void Leap(NpcWorld& w, int zCm, int anim, int dir, CActor* victim)
{
    CActorHero* h = w.hero;
    w.Place(Fx(HERO_X), Fx(HERO_Y), Fx(zCm), dir);
    h->m_vSpd = G3DXVECTOR3();
    h->m_vAcc = G3DXVECTOR3(0, 0, -CActorHero::GRAVITY_ACC);
    h->SetAnim(anim, CActor::ANIM_MODE);
    h->SetState(Z::HAWK_QUORVANATE);
    h->m_victim = victim;
}

// The floor with a 15 m wall whose -x face (at x = 6 m) carries side code `side`.
datakit::CollisionWorldData WallWorld(int side)
{
    datakit::CollisionBox b;
    b.minX = Metres(6);
    b.maxX = Metres(6.5);
    b.minY = Metres(2);
    b.maxY = Metres(18);
    b.minZ = 0;
    b.maxZ = Metres(15);
    b.codes = {0, 0, (int8_t)side, 0, 0, 0};
    return qvtest::FloorWith({b});
}

// A guard and the hero on a floor, the hero's frames played as the level plays them.
class HeroStealthKills : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(w.ok());
        h = w.hero;
    }

    // The hero in the leap kill (as Leap) at a guard `dx` cm along +x; the guard.
    CActorHuman* LeapAtGuard(int dx, int zCm, int anim, int dir)
    {
        CActorHuman* g = Guard(w, dx);
        if (g)
            Leap(w, zCm, anim, dir, g);
        return g;
    }

    NpcWorld w;
    CActorHero* h = nullptr;
};

} // namespace

TEST_F(HeroStealthKills, LeapKillHoldsWithinThreeMetresAndStrikesWithinOne)
{
    Level* level = w.level();
    const struct {
        int dx;
        bool held, struck;
    } cases[] = {{300, false, false}, {299, true, false}, {100, true, false}, {99, true, true}, {-40, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dx);
        // Facing -x: the held victim turns to 3072 + 2048, wrapped to 1024.
        CActorHuman* g = LeapAtGuard(c.dx, 200, A::JUMP_KILL_IDLE, 3072);
        ASSERT_NE(g, nullptr);
        level->m_escape_timer = 0;
        w.ClearSounds();
        w.Play(1);

        EXPECT_EQ(g->GetState() == H::WAIT_QUORVANATE || c.struck, c.held);
        EXPECT_EQ(g->dir, c.held ? 1024 : 0);
        EXPECT_EQ(h->m_state, Z::HAWK_QUORVANATE);
        EXPECT_EQ(h->GetCurrentAnim() == A::JUMP_KILL_TO_STAND_KILL_2, c.struck);
        EXPECT_EQ(g->IsDying(), c.struck);
        EXPECT_EQ(Played(w.Trace().back().sounds, SND_KILL_STRIKE), c.struck);
        EXPECT_EQ(level->m_escape_timer, c.struck ? ESCAPE_FRAMES : 0);
        if (c.struck) {
            // Snapped down to the floor, stopped, the victim dying on its own animation.
            EXPECT_EQ(h->m_vPos.z, 0);
            EXPECT_EQ(h->m_vSpd.x, 0);
            EXPECT_EQ(h->m_vSpd.z, 0);
            EXPECT_EQ(g->GetHealthPoints(), 0);
        } else if (c.held) {
            EXPECT_EQ(g->GetCurrentAnim(), A::NPC_STAND_TO_INIT_KILL);
        }
        // Out of the way of the next case.
        g->position.Init(HERO_X + 5000, HERO_Y + 5000, 0);
        h->m_victim = nullptr;
    }
}

TEST_F(HeroStealthKills, TheTakeOffPushesOffThenEndsBeforeTheVictimIsLookedAt)
{
    // Within the hold's reach from the start: only the take-off's end lets the
    // leap look at him.
    CActorHuman* g = LeapAtGuard(290, 0, A::IDLE_TO_JUMP_PREP3, 1024);
    ASSERT_NE(g, nullptr);
    int takeOffFrames = 0, airborneTakeOffFrames = 0;
    bool heldInTakeOff = false;
    for (int f = 0; f < 80 && h->GetCurrentAnim() != A::JUMP_TAKEOFF2_TO_JUMP_KILL; ++f) {
        const bool inTakeOff = h->GetCurrentAnim() == A::JUMP_PREP3_TO_TAKEOFF2;
        w.Play(1);
        if (!inTakeOff)
            continue;
        ++takeOffFrames;
        airborneTakeOffFrames += !h->m_on_ground && h->GetCurrentAnim() == A::JUMP_PREP3_TO_TAKEOFF2;
        heldInTakeOff = heldInTakeOff || g->GetState() == H::WAIT_QUORVANATE;
    }
    ASSERT_EQ(h->GetCurrentAnim(), A::JUMP_TAKEOFF2_TO_JUMP_KILL);
    EXPECT_FALSE(heldInTakeOff);
    // The push-off, then a frame or two in the air before the take-off ends.
    EXPECT_GE(airborneTakeOffFrames, 1);
    EXPECT_LE(airborneTakeOffFrames, 2);
    EXPECT_LE(takeOffFrames, 6);
    EXPECT_EQ(h->m_state, Z::HAWK_QUORVANATE);
    w.Play(1);
    EXPECT_EQ(g->GetState(), H::WAIT_QUORVANATE) << "held once the take-off has ended";
}

TEST_F(HeroStealthKills, LeapKillEndsInIdleWithTheKillMessage)
{
    CActorHuman* g = LeapAtGuard(50, 60, A::JUMP_KILL_IDLE, 1024);
    ASSERT_NE(g, nullptr);
    w.Play(1);
    ASSERT_EQ(h->GetCurrentAnim(), A::JUMP_KILL_TO_STAND_KILL_2);
    w.level()->m_messageTimer = 0;
    for (int f = 0; f < 60 && h->m_state == Z::HAWK_QUORVANATE; ++f) {
        EXPECT_EQ(w.level()->m_messageTimer, 0);
        LevelFrames(w, 1);
    }
    EXPECT_EQ(h->m_state, Z::IDLE);
    // The kill message is up.
    EXPECT_EQ(w.level()->m_messageTimer, 75);
    EXPECT_EQ(h->m_prevState, Z::IDLE);
    EXPECT_EQ(h->m_vSpd.x, 0);
    EXPECT_EQ(h->m_vSpd.y, 0);
    EXPECT_EQ(h->m_vAcc.x, 0);
    EXPECT_EQ(h->m_vAcc.y, 0);
}

TEST_F(HeroStealthKills, AVictimThatCannotBeHeldMakesTheLeapAMiss)
{
    CActorHuman* dying = Guard(w, 30);
    ASSERT_NE(dying, nullptr);
    dying->SetHealthPoints(0);
    ASSERT_TRUE(dying->IsDying());
    // A pendulum that struck the hero stays in m_victim until the frame reads it.
    CPendul pendulum;
    pendulum.SetActorType(ACTOR_TYPE_PENDUL);
    pendulum.position.Init(HERO_X, HERO_Y, 0);

    const struct {
        const char* what;
        CActor* victim;
    } cases[] = {{"dying", dying}, {"pendulum", &pendulum}, {"none", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const H::_enum before = dying->GetState();
        w.level()->m_escape_timer = 0;
        // On the floor in the leap's air loop: the air check lands the hero.
        Leap(w, 0, A::JUMP_KILL_IDLE, 1024, c.victim);
        w.Play(1);
        EXPECT_EQ(h->m_state, Z::JUMP);
        EXPECT_EQ(h->GetCurrentAnim(), A::JUMP_LONG_LAND);
        EXPECT_EQ(w.level()->m_escape_timer, ESCAPE_FRAMES);
        EXPECT_EQ(dying->GetState(), before);
        EXPECT_NE(dying->GetState(), H::WAIT_QUORVANATE);
        w.Play(1);
        EXPECT_EQ(h->m_state, Z::LAND);
    }
}

TEST_F(HeroStealthKills, AMissedLeapTakesOffAndLandsThroughJump)
{
    // The victim 8 m on: never within reach of the leap.
    CActorHuman* g = LeapAtGuard(800, 0, A::IDLE_TO_JUMP_PREP3, 1024);
    ASSERT_NE(g, nullptr);

    std::vector<int> states;
    int highest = 0, takeOffX = 0;
    for (int f = 0; f < 200 && h->m_state != Z::IDLE; ++f) {
        w.Play(1);
        if (states.empty() || states.back() != h->m_state)
            states.push_back(h->m_state);
        if (h->m_vPos.z > highest) {
            highest = h->m_vPos.z;
            takeOffX = h->m_vSpd.x;
        }
    }
    EXPECT_EQ(states, (std::vector<int>{Z::HAWK_QUORVANATE, Z::JUMP, Z::LAND, Z::IDLE}));
    // Up and forward along the facing (+x).
    EXPECT_GT(highest, 0);
    EXPECT_GT(takeOffX, 0);
    EXPECT_GT(h->m_vPos.x, Fx(HERO_X + 100));
    EXPECT_NE(g->GetState(), H::WAIT_QUORVANATE);
    EXPECT_FALSE(g->IsDying());
}

// The air is looked at in the very frame the take-off ends, not a frame later
// from the leap's air loop: a take-off that meets a wall in its last frame falls
// then (a frame later the wall has stopped it and is no longer met), and one
// that never left the floor lands then.
TEST(HeroLeapIntoAWall, TheTakeOffLooksAtTheAirInTheFrameItEnds)
{
    const struct {
        const char* what;
        bool pushOff;
        Z::_enum state;
        int anim;
    } cases[] = {{"pushed off into the wall", true, Z::FALL, A::JUMP_DOWN_IDLE},
                 {"still on the floor", false, Z::JUMP, A::JUMP_LONG_LAND}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HeroWorld w(WallWorld(0));
        ASSERT_TRUE(w.ok());
        CActorHero* h = w.hero;
        // On the floor 0.4 m short of the wall, facing it, the take-off starting:
        // pushed off, it reaches the wall in the take-off's last frame.
        w.Place(Metres(5.6), Metres(10), 0, 1024);
        h->SetAnim(A::JUMP_PREP3_TO_TAKEOFF2, CActor::ANIM_MODE);
        h->SetState(Z::HAWK_QUORVANATE);
        h->m_victim = nullptr;
        h->m_frameEvent = c.pushOff ? 1 : 0;
        int f = 0;
        for (; f < 20 && h->GetCurrentAnim() == A::JUMP_PREP3_TO_TAKEOFF2; ++f)
            w.Play(1);
        ASSERT_LT(f, 20) << "the take-off never ended";
        EXPECT_EQ(h->m_state, c.state);
        EXPECT_EQ(h->GetCurrentAnim(), c.anim);
    }
}

TEST(HeroLeapIntoAWall, AMissedLeapSlidesDownOrFalls)
{
    const struct {
        int side;
        Z::_enum state;
        int anim;
    } cases[] = {{3, Z::WALL_SLIDE, 78}, {0, Z::FALL, A::JUMP_DOWN_IDLE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.side);
        HeroWorld w(WallWorld(c.side));
        ASSERT_TRUE(w.ok());
        CActorHero* h = w.hero;
        // In the leap's air loop 5 m up, 0.4 m short of the wall and flying at it.
        w.Place(Metres(5.6), Metres(10), Metres(5), 1024);
        h->SetAnim(A::JUMP_KILL_IDLE, CActor::ANIM_MODE);
        h->SetState(Z::HAWK_QUORVANATE);
        h->m_victim = nullptr;
        h->m_vSpd = G3DXVECTOR3(16000, 0, 0);
        h->m_vAcc = G3DXVECTOR3();
        w.level()->m_escape_timer = 0;
        for (int f = 0; f < 10 && h->m_state == Z::HAWK_QUORVANATE; ++f)
            w.Play(1);
        EXPECT_EQ(h->m_state, c.state);
        EXPECT_EQ(h->GetCurrentAnim(), c.anim);
        EXPECT_EQ(w.level()->m_escape_timer, ESCAPE_FRAMES);
        if (c.state == Z::WALL_SLIDE) {
            EXPECT_EQ(h->m_vPos.x, Metres(6) - 18350);
            EXPECT_EQ(h->m_timer, 37);
        } else {
            EXPECT_EQ(h->m_fall_initial_z, h->m_vPos.z);
        }
    }
}

TEST_F(HeroStealthKills, GroundKillsStrikeWithSoundAndEscapeTimerAndEndInIdle)
{
    const struct {
        int anim;
        bool fromBehind;
    } cases[] = {{A::KILL_FRONT_ZABRIN, false},
                 {A::KILL_LEFT_ZABRIN, false},
                 {A::KILL_RIGHT_ZABRIN, false},
                 {A::IDLE_TO_KILLBACKMC, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.anim);
        w.Place(Fx(HERO_X), Fx(HERO_Y), 0, 0);
        h->SetAnim(c.anim, CActor::ANIM_MODE);
        h->SetState(Z::QUORVANATE);
        w.level()->m_escape_timer = 0;
        std::vector<int> strikeFrames;
        std::vector<int> anims;
        for (int f = 0; f < 100 && h->m_state == Z::QUORVANATE; ++f) {
            w.Play(1);
            if (Played(w.Trace().back().sounds, SND_KILL_STRIKE))
                strikeFrames.push_back(h->m_pAnimation->GetCurrentFrame());
            if (anims.empty() || anims.back() != h->GetCurrentAnim())
                anims.push_back(h->GetCurrentAnim());
        }
        EXPECT_EQ(h->m_state, Z::IDLE);
        EXPECT_EQ(w.level()->m_escape_timer, ESCAPE_FRAMES);
        ASSERT_FALSE(strikeFrames.empty());
        if (c.fromBehind) {
            // Once, as the grab turns into the kill.
            EXPECT_EQ(strikeFrames.size(), 1u);
            EXPECT_EQ(anims, (std::vector<int>{A::IDLE_TO_KILLBACKMC, A::KILLBACKMC_TO_IDLE, A::IDLE_WAIT}));
        } else {
            // Around the ninth frame only.
            for (int frame : strikeFrames) {
                EXPECT_GT(frame, 8 * 1024);
                EXPECT_LT(frame, 10 * 1024);
            }
        }
    }
}

TEST_F(HeroStealthKills, AGroundKillStartedOnAGuardRunsToIdle)
{
    CActorHuman* g = Guard(w, 100);
    ASSERT_NE(g, nullptr);
    w.Place(Fx(HERO_X), Fx(HERO_Y), 0, 1024);
    w.level()->m_escape_timer = 0;
    h->StartQuorvanate(g, false);
    ASSERT_EQ(h->m_state, Z::QUORVANATE);
    bool strike = false;
    for (int f = 0; f < 100 && h->m_state == Z::QUORVANATE; ++f) {
        w.Play(1);
        strike = strike || Played(w.Trace().back().sounds, SND_KILL_STRIKE);
    }
    EXPECT_EQ(h->m_state, Z::IDLE);
    EXPECT_TRUE(strike);
    EXPECT_EQ(w.level()->m_escape_timer, ESCAPE_FRAMES);
    EXPECT_TRUE(g->IsDying());
}

TEST_F(HeroStealthKills, SilentKillOfTheHeldVictim)
{
    struct Case {
        Z::_enum state;
        int pressed;
        bool victim;
        bool kills;
    };
    const Case cases[] = {
        {Z::SILENT_KILL_IDLE, 0, true, true},
        {Z::SILENT_KILL_IDLE_FROM_GRAB, 0, true, false},
        {Z::SILENT_KILL_IDLE_FROM_GRAB, Key_DS_B, true, false},
        {Z::SILENT_KILL_IDLE_FROM_GRAB, Key_DS_X, true, true},
        {Z::SILENT_KILL_IDLE_FROM_GRAB, Key_DS_Y, true, true},
        {Z::SILENT_KILL_IDLE_FROM_GRAB, Key_DS_A, true, true},
        {Z::SILENT_KILL_IDLE, 0, false, false},
        {Z::SILENT_KILL_IDLE_FROM_GRAB, Key_DS_A, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.state << " keys " << c.pressed << " victim " << c.victim);
        CActorHuman* g = Guard(w, 60);
        ASSERT_NE(g, nullptr);
        w.Place(Fx(HERO_X), Fx(HERO_Y), 0, 1024);
        h->SetAnim(A::KILLBACK_MC_IDLE, CActor::ANIM_MODE);
        h->SetState(c.state);
        h->m_timer = 32;
        h->m_victim = c.victim ? g : nullptr;
        HeroInput in;
        in.keysPressed = in.keysCurrent = c.pressed;
        w.SetInput(in);
        w.Play(1);
        w.SetInput(HeroInput());

        const std::vector<int>& sounds = w.Trace().back().sounds;
        const bool cry = Played(sounds, 101) || Played(sounds, 102);
        EXPECT_EQ(cry, c.kills);
        EXPECT_EQ(g->IsDying(), c.kills);
        if (c.kills) {
            EXPECT_EQ(h->m_state, Z::SILENT_KILL_DONE);
            EXPECT_EQ(h->GetCurrentAnim(), A::KILLBACKMC_TO_IDLE);
            EXPECT_EQ(h->m_victim, nullptr);
            EXPECT_EQ(g->GetHealthPoints(), 0);
            EXPECT_EQ(g->GetCurrentAnim(), A::KILLBACKNPC_TO_DEAD01);
        } else {
            EXPECT_EQ(h->m_state, c.state);
            EXPECT_EQ(h->m_victim, c.victim ? g : nullptr);
        }
        g->position.Init(HERO_X + 5000, HERO_Y + 5000, 0);
    }
}

TEST_F(HeroStealthKills, TheActionKeyOnATerraceLeapsOntoTheGuardBelowAndKillsHim)
{
    // A 45 cm terrace whose edge lies 0.75 m ahead of the hero; the guard stands
    // on the floor 3.75 m ahead with his back turned (both face +x).
    RigidWorld* rigid = w.level()->GetRigidWorld();
    ASSERT_NE(rigid, nullptr);
    qvtest::TempBox terrace(rigid, HERO_X - 400, HERO_X + 75, HERO_Y - 500, HERO_Y + 500, -Fx(100), Fx(45), 1);
    CActorHuman* g = Guard(w, 375);
    ASSERT_NE(g, nullptr);
    g->dir = 1024;
    g->SetHealthPoints(100);
    g->SetState(H::IDLE);
    g->m_canBeQuorvanated = 1;
    w.PlaceOnGround(Fx(HERO_X), Fx(HERO_Y), 1024);
    h->SetAnim(A::IDLE_WAIT, CActor::ANIM_MODE);
    h->SetState(Z::IDLE);
    w.Play(1);
    ASSERT_EQ(h->m_interactionableActors[CActorHero::IA_LEAP_KILL], g);

    HeroInput action;
    action.keysPressed = action.keysCurrent = Key_DS_A;
    w.SetInput(action);
    w.Play(1);
    w.SetInput(HeroInput());
    ASSERT_EQ(h->m_state, Z::HAWK_QUORVANATE);
    ASSERT_EQ(h->m_victim, g);

    w.level()->m_escape_timer = 0;
    bool held = false, struck = false;
    for (int f = 0; f < 200 && h->m_state == Z::HAWK_QUORVANATE; ++f) {
        LevelFrames(w, 1);
        held = held || g->GetState() == H::WAIT_QUORVANATE;
        struck = struck || Played(w.Trace().back().sounds, SND_KILL_STRIKE);
    }
    EXPECT_TRUE(held);
    EXPECT_TRUE(struck);
    EXPECT_TRUE(g->IsDying());
    EXPECT_EQ(g->GetHealthPoints(), 0);
    EXPECT_EQ(w.level()->m_escape_timer, ESCAPE_FRAMES);
    // Down on the floor beside the guard, standing, the kill message up.
    EXPECT_EQ(h->m_state, Z::IDLE);
    EXPECT_EQ(h->m_vPos.z, 0);
    const int dx = g->position.x - h->position.x, dy = g->position.y - h->position.y;
    EXPECT_LT(dx * dx + dy * dy, 100 * 100);
    EXPECT_EQ(w.level()->m_messageTimer, 75);
}

}  // namespace hero_stealth_kills_test
