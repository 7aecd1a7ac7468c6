// The hero's state steps on foot, in the air and at walls: the drawn hero on his
// physics position while walking and running, vaults and climbs by wall height
// carrying the drawn hero smoothly, wall runs by side code, landings by jump
// animation, the wall-slide clock, falls with damage, and scripted play from
// standing to landing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "Actors/Hero/CActorHero.h"
#include "Actors/Hero/FallDamage.h"
#include "HeroWorld.h"
#include "KeyPadWrapper/DeviceKey.h"
#include "Level/Level.h"

using namespace qvtest;
using datakit::Metres;
typedef ZabrinState Z;

namespace {

// A wall across +X at x = 6 m, `thick` deep, its min X side coded `side`.
datakit::CollisionWorldData WallWorld(int top, int side, double thick = 0.5)
{
    datakit::CollisionBox b;
    b.minX = Metres(6);
    b.maxX = Metres(6 + thick);
    b.minY = Metres(2);
    b.maxY = Metres(18);
    b.minZ = 0;
    b.maxZ = top;
    b.codes = {0, 0, (int8_t)side, 0, 0, 0};
    return FloorWith({b});
}

// A runner just short of the wall at x = 6 m, heading +X.
void RunAtWall(HeroWorld& w)
{
    CActorHero* h = w.hero;
    w.Place(Metres(5.6), Metres(10), 0, 1024);
    h->m_state = Z::RUN;
    h->SetAnim(5, CActor::ANIM_MODE);
    h->m_vSpd = G3DXVECTOR3(16000, 0, 0);
    h->m_vAcc = G3DXVECTOR3();
}

// Runs at the wall and plays the frame in which the stick, still pushing into
// it, starts the move the wall's height allows.
void PushIntoTheWall(HeroWorld& w)
{
    RunAtWall(w);
    HeroInput in;
    in.stick = {2, 1024};
    w.SetInput(in);
    w.Frames(1, [](CActorHero& hero) { hero.Update(); });
}

TEST(HeroStates, WallHeightChoosesVaultClimbOrWallRun)
{
    struct Case {
        int top;
        int side;
        double thick;
        Z::_enum state;
        int anim;
    };
    const Case cases[] = {
        {32768, 1, 0.5, Z::WALL_JUMP, 106},  // under 0.64 m: vaulted from the feet
        {62914, 1, 0.5, Z::WALL_JUMP, 106},  // low vault, short drop behind
        {62915, 1, 0.5, Z::WALL_JUMP, 74},   // the 1.28 m branch
        {62914, 1, 2.0, Z::WALL_JUMP, 75},   // thick: climb
        {104857, 1, 0.5, Z::WALL_JUMP, 74},
        {104858, 1, 0.5, Z::WALL_JUMP, 79},  // the 1.92 m branch
        {104857, 1, 2.0, Z::WALL_JUMP, 85},
        {146800, 1, 0.5, Z::WALL_JUMP, 79},
        {146801, 3, 0.5, Z::WALL_RUN, 29},   // higher: wall run on side code 3
        {146801, 1, 0.5, Z::RUN, 5},         // not on side code 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.top << " side " << c.side << " thick " << c.thick);
        HeroWorld w(WallWorld(c.top, c.side, c.thick));
        ASSERT_TRUE(w.ok());
        RunAtWall(w);
        CActorHero* h = w.hero;
        h->Update();
        EXPECT_EQ(h->m_state, c.state);
        EXPECT_EQ(h->GetCurrentAnim(), c.anim);
        if (c.state == Z::WALL_RUN) {
            EXPECT_EQ(h->m_vPos.x, Metres(6) - 22937);
            EXPECT_EQ(h->m_wall_run_max_z, 142868);
            EXPECT_NE(h->m_pRigidPlatform, nullptr);
        } else if (c.state == Z::WALL_JUMP) {
            EXPECT_EQ(h->m_vPos.x, Metres(6) - 20971);
            EXPECT_EQ(h->m_dir, 1024);
            // A low wall places him 0.64 m below its top, never below his feet.
            if (c.top <= 62914) {
                EXPECT_EQ(h->m_vPos.z, std::max(0, c.top - 41943));
            }
        }
    }
}

TEST(HeroStates, VaultCarriesTheHeroOverTheWall)
{
    HeroWorld w(WallWorld(62914, 1));
    ASSERT_TRUE(w.ok());
    PushIntoTheWall(w);
    CActorHero* h = w.hero;
    ASSERT_EQ(h->m_state, Z::WALL_JUMP);
    const G3DXVECTOR3 start = h->m_vPos;
    w.Play(60);
    // The 1.92 m vault ends beyond the wall, 0.32 m up: the frame runs again as
    // a short fall that lands at once.
    bool ended = false;
    for (const HeroTraceRow& r : w.Trace())
        if (r.state != Z::WALL_JUMP && r.frame > 0) {
            EXPECT_EQ(r.x, start.x + 125829) << w.TraceText();
            EXPECT_EQ(r.state, Z::LAND);
            EXPECT_EQ(r.z, 0);
            ended = true;
            break;
        }
    EXPECT_TRUE(ended) << w.TraceText();
    EXPECT_EQ(h->m_state, Z::RUN) << "the stick still pushes";
}

// The drawn position (cm) against the physics position.
int DrawnAheadCm(const CActorHero& h)
{
    const int dx = h.position.x - (int)(((long long)h.m_vPos.x * 100) >> 16);
    const int dy = h.position.y - (int)(((long long)h.m_vPos.y * 100) >> 16);
    return std::max(std::abs(dx), std::abs(dy));
}

TEST(HeroStates, TheDrawnHeroWalksAndRunsWhereThePhysicsHasHim)
{
    for (const bool walking : {true, false}) {
        SCOPED_TRACE(walking ? "walking" : "running");
        HeroWorld w;
        ASSERT_TRUE(w.ok());
        CActorHero* h = w.hero;
        w.PlaceOnGround(Metres(2), Metres(10), 1024);
        if (walking)
            h->SetMovementFlagOn(CActorHero::MOVE_FORCED_WALK);
        HeroInput right;
        right.keysCurrent = Key_RIGHT;
        w.SetInput(right);
        // Over two and more whole strides of either clip, loops included.
        int furthest = 0, frames = 0;
        w.Frames(55, [&](CActorHero& hero) {
            HeroWorld::HeroFrame(hero);
            furthest = std::max(furthest, DrawnAheadCm(hero));
            frames += hero.m_state == (walking ? Z::WALK : Z::RUN);
        });
        EXPECT_GE(frames, 45);
        EXPECT_LE(furthest, 2);
        EXPECT_GT(h->m_vPos.x, Metres(walking ? 3 : 8)) << "the physics carried him";
    }
}

TEST(HeroStates, AVaultOrAClimbCarriesTheDrawnHeroSmoothly)
{
    const struct {
        int top;
        double thick;
        int anim;
    } cases[] = {{62914, 0.5, 106}, {62915, 0.5, 74}, {62914, 2.0, 75}, {104857, 2.0, 85}, {146800, 0.5, 79}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.anim);
        HeroWorld w(WallWorld(c.top, 1, c.thick));
        ASSERT_TRUE(w.ok());
        PushIntoTheWall(w);
        CActorHero* h = w.hero;
        ASSERT_EQ(h->GetCurrentAnim(), c.anim);
        // Every frame of the move and a few after it, the drawn hero goes on
        // by no more than a run's stride, never back.
        int last = h->position.x, moved = 0, after = 0;
        const int start = last;
        w.Frames(60, [&](CActorHero& hero) {
            HeroWorld::HeroFrame(hero);
            if (after > 4)
                return;
            after += hero.m_state != Z::WALL_JUMP;
            const int step = hero.position.x - last;
            EXPECT_GE(step, 0) << "frame " << moved;
            EXPECT_LE(step, 30) << "frame " << moved;
            last = hero.position.x;
            ++moved;
        });
        EXPECT_GT(after, 0) << "the move ended";
        EXPECT_GE(last - start, c.anim == 106 ? 192 : c.anim == 74 ? 128 : 64);
    }
}

TEST(HeroStates, LandingAnimationFollowsTheJump)
{
    struct Case {
        int jump, land;
    };
    const Case cases[] = {{8, 10},    {9, 10},    {12, 17},   {15, 17},   {16, 17},  {21, 22},
                          {176, 178}, {177, 178}, {179, 181}, {180, 181}, {19, 19}};
    for (const Case& c : cases) {
        HeroWorld w;
        ASSERT_TRUE(w.ok());
        CActorHero* h = w.hero;
        w.PlaceOnGround(Metres(10), Metres(10), 1024);
        h->m_state = Z::JUMP;
        h->SetAnim(c.jump, CActor::ANIM_MODE);
        h->Update();
        EXPECT_EQ(h->m_state, Z::LAND) << c.jump;
        EXPECT_EQ(h->GetCurrentAnim(), c.land) << c.jump;
    }
}

TEST(HeroStates, JumpAnimationChain)
{
    struct Case {
        int from, to;
        Z::_enum state;
    };
    const Case cases[] = {{8, 9, Z::JUMP},     {9, 7, Z::FALL},     {16, 11, Z::FALL}, {21, 19, Z::FALL},
                          {176, 177, Z::JUMP}, {177, 11, Z::FALL},  {179, 180, Z::JUMP}, {180, 11, Z::FALL},
                          {12, 16, Z::JUMP},   {15, 16, Z::JUMP}};
    for (const Case& c : cases) {
        HeroWorld w;
        ASSERT_TRUE(w.ok());
        CActorHero* h = w.hero;
        w.Place(Metres(10), Metres(10), Metres(12), 1024);
        h->m_state = Z::JUMP;
        h->SetAnim(c.from, CActor::ANIM_MODE);
        int guard = 0;
        while (h->GetCurrentAnim() == c.from && ++guard < 200)
            h->Update();
        EXPECT_EQ(h->GetCurrentAnim(), c.to) << c.from;
        EXPECT_EQ(h->m_state, c.state) << c.from;
    }
}

TEST(HeroStates, WallSlideClingsTwelveFramesThenSlidesAndFalls)
{
    HeroWorld w(WallWorld(Metres(15), 3));
    ASSERT_TRUE(w.ok());
    CActorHero* h = w.hero;
    w.Place(Metres(5.6), Metres(10), Metres(10), 1024);
    h->m_state = Z::JUMP;
    h->SetAnim(15, CActor::ANIM_MODE);
    h->m_vSpd = G3DXVECTOR3(16000, 0, 0);
    h->Update();
    ASSERT_EQ(h->m_state, Z::WALL_SLIDE);
    EXPECT_EQ(h->m_timer, 37);
    EXPECT_EQ(h->m_vPos.x, Metres(6) - 18350);
    const GFIXED z0 = h->m_vPos.z;
    w.Play(36);
    const std::vector<HeroTraceRow>& t = w.Trace();
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(t[i].z, z0) << i;
    EXPECT_LT(t[12].z, z0);
    EXPECT_EQ(t[35].state, Z::WALL_SLIDE);
    w.Play(1);
    EXPECT_EQ(h->m_state, Z::FALL);
}

TEST(HeroStates, WallRunRisesAndFallsAtItsTop)
{
    HeroWorld w(WallWorld(Metres(10), 3));
    ASSERT_TRUE(w.ok());
    PushIntoTheWall(w);
    CActorHero* h = w.hero;
    ASSERT_EQ(h->m_state, Z::WALL_RUN);
    w.Play(40);
    GFIXED top = 0;
    bool fell = false;
    for (const HeroTraceRow& r : w.Trace()) {
        if (r.z > top)
            top = r.z;
        if (r.state == Z::FALL)
            fell = true;
    }
    EXPECT_TRUE(fell) << w.TraceText();
    EXPECT_GT(top, 142868) << "above the run's limit only by the last step";
    EXPECT_LT(top, 142868 + 38010 + 16777);
    EXPECT_GT(w.PendingSounds().size() + w.Trace()[1].sounds.size(), 0u);
}

TEST(HeroStates, FallDamageByHeight)
{
    struct Case {
        double height;
        int fallClass; // -1 no damage
    };
    const Case cases[] = {{3.9, -1}, {4.2, 0}, {6.5, 2}, {12.0, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        HeroWorld w;
        ASSERT_TRUE(w.ok());
        CActorHero* h = w.hero;
        w.Place(Metres(10), Metres(10), Metres(c.height), 1024);
        h->SetAnim(19, CActor::ANIM_MODE);
        h->SetState(Z::FALL);
        h->m_fall_initial_z = h->m_vPos.z;
        const int before = h->GetHealthPoints();
        w.Play(80);
        const int expected = c.fallClass < 0 ? 0 : GetFallDamage(c.fallClass);
        if (before + expected > 0) {
            EXPECT_EQ(h->GetHealthPoints(), before + expected);
            EXPECT_EQ(h->m_state, Z::IDLE);
        } else {
            EXPECT_TRUE(h->m_state == Z::DYING || h->m_state == Z::DEAD);
        }
        EXPECT_EQ(h->m_vPos.z, 0);
    }
}

TEST(HeroStates, StandWalkRunJumpLand)
{
    HeroWorld w;
    ASSERT_TRUE(w.ok());
    CActorHero* h = w.hero;
    w.PlaceOnGround(Metres(4), Metres(10), 1024);
    w.Play(3);
    EXPECT_EQ(h->m_state, Z::IDLE);

    HeroInput in;
    in.stick = {1, 1024};
    w.SetInput(in);
    w.Play(10);
    EXPECT_EQ(h->m_state, Z::WALK);
    const GFIXED walkX = h->m_vPos.x;
    EXPECT_GT(walkX, Metres(4));

    in.stick = {2, 1024};
    w.SetInput(in);
    w.Play(15);
    EXPECT_EQ(h->m_state, Z::RUN);
    EXPECT_GT(h->m_vPos.x - walkX, Metres(1));

    in.keysPressed = Key_DS_B;
    w.SetInput(in);
    w.Play(1);
    EXPECT_EQ(h->m_state, Z::JUMP);
    EXPECT_EQ(h->GetCurrentAnim(), 15);
    in.keysPressed = 0;
    in.keysCurrent = 0;
    w.SetInput(in);
    bool landed = false;
    for (int i = 0; i < 60 && !landed; ++i) {
        w.Play(1);
        landed = h->m_state == Z::LAND;
    }
    EXPECT_TRUE(landed) << w.TraceText();
    EXPECT_EQ(h->m_vPos.z, 0);
    w.Play(2);
    EXPECT_EQ(h->m_state, Z::RUN) << "the stick still pushes: the landing runs on";
    in.stick = {0, 0};
    w.SetInput(in);
    w.Play(30);
    EXPECT_EQ(h->m_state, Z::IDLE);
}

} // namespace

// Crouching and rolling as the keys lead there: the crouch key held crouches
// and keeps the crouch looping; the stick along the facing rolls at the
// crouch speed into a crouch again, and so does the crouch key while running;
// a crouch that loses its floor falls.
TEST(HeroStates, CrouchAndRollThroughTheKeys)
{
    enum { ROLL_SLACK = 64 };
    struct Case {
        const char* what;
        Z::_enum from;
        int fromAnim;
        HeroStick stick;
        int rollAnim; // -1 no roll
    };
    const Case cases[] = {
        {"crouching, the stick still", Z::IDLE, 1, {0, 0}, -1},
        {"crouching, the stick along the facing", Z::CROUCH, 187, {2, 1024}, 186},
        {"running", Z::RUN, 5, {2, 1024}, 189},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HeroWorld w;
        ASSERT_TRUE(w.ok());
        CActorHero* h = w.hero;
        w.PlaceOnGround(Metres(5), Metres(10), 1024);
        h->m_state = c.from;
        h->SetAnim(c.fromAnim, CActor::ANIM_MODE);
        HeroInput in;
        in.keysCurrent = Key_DS_L;
        in.stick = c.stick;
        w.SetInput(in);
        w.Play(1);
        if (c.rollAnim < 0) {
            EXPECT_EQ(h->m_state, Z::CROUCH);
            // Past the end of the crouch's clip it plays again.
            w.Play(60);
            for (const HeroTraceRow& r : w.Trace()) {
                EXPECT_EQ(r.state, Z::CROUCH) << w.TraceText();
                EXPECT_EQ(r.anim, 187) << w.TraceText();
            }
            continue;
        }
        EXPECT_EQ(h->m_state, Z::CROUCH_ROLL);
        EXPECT_EQ(h->GetCurrentAnim(), c.rollAnim);
        in.stick = {};
        w.SetInput(in);
        int rolled = 0;
        for (int f = 0; f < 60 && h->m_state == Z::CROUCH_ROLL; ++f) {
            const GFIXED x = h->m_vPos.x;
            w.Play(1);
            if (h->m_state == Z::CROUCH_ROLL) {
                EXPECT_NEAR(h->m_vPos.x - x, CActorHero::CROUCH_SPEED, ROLL_SLACK) << "frame " << f;
                ++rolled;
            }
        }
        EXPECT_GT(rolled, 0);
        EXPECT_EQ(h->m_state, Z::CROUCH) << w.TraceText();
        EXPECT_EQ(h->GetCurrentAnim(), 187);
        EXPECT_EQ(h->m_vSpd.x, 0);
        EXPECT_EQ(h->m_vSpd.y, 0);
    }
}

TEST(HeroStates, ACrouchOrARollThatLosesItsFloorFalls)
{
    for (Z::_enum s : {Z::CROUCH, Z::CROUCH_ROLL}) {
        HeroWorld w;
        ASSERT_TRUE(w.ok());
        CActorHero* h = w.hero;
        w.Place(Metres(10), Metres(10), Metres(6), 1024);
        h->m_state = s;
        h->SetAnim(s == Z::CROUCH ? 187 : 186, CActor::ANIM_MODE);
        HeroInput in;
        in.keysCurrent = Key_DS_L;
        w.SetInput(in);
        w.Frames(1, [](CActorHero& hero) { hero.Update(); });
        EXPECT_EQ(h->m_state, Z::FALL) << s;
        EXPECT_EQ(h->GetCurrentAnim(), 19) << s;
    }
}

// A vault or climb ends moved by its clip's travel along the facing: on a
// diagonal facing each axis takes 1/sqrt(2) of it, so that the hero ends where
// the clip has carried the drawn hero (the octant step itself would throw him
// 0.53 m further at the end of a low vault).
TEST(HeroStates, AVaultEndsItsTravelAlongTheFacing)
{
    const long long travel = 83886; // 1.28 m
    const long long diagonal = travel * 46341 >> 16;
    struct Case { int dir, dx, dy; };
    const Case cases[] = {{1024, 1, 0}, {512, 1, -1}, {1536, 1, 1}, {3584, -1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dir);
        HeroWorld w;
        ASSERT_TRUE(w.ok());
        CActorHero* h = w.hero;
        w.PlaceOnGround(Metres(10), Metres(10), c.dir);
        h->m_state = Z::WALL_JUMP;
        h->SetAnim(73, CActor::ANIM_MODE);
        const G3DXVECTOR3 start = h->m_vPos;
        for (int f = 0; f < 60 && h->m_state == Z::WALL_JUMP; ++f)
            w.Frames(1, [](CActorHero& hero) { hero.Update(); });
        EXPECT_EQ(h->m_state, Z::IDLE);
        const long long along = c.dx != 0 && c.dy != 0 ? diagonal : travel;
        EXPECT_EQ(h->m_vPos.x - start.x, c.dx * along);
        EXPECT_EQ(h->m_vPos.y - start.y, c.dy * along);
    }
}
