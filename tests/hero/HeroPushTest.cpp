// What moves the hero from outside: area forces, a pendulum hit and a killer
// platform; and the rope caught in a jump.
#include <gtest/gtest.h>

#include "Actors/Entities/CAreaForce.h"
#include "Actors/Entities/CPendul.h"
#include "Actors/Entities/CRope.h"
#include "Actors/Hero/CActorHero.h"
#include "HeroWorld.h"
#include "Level/Level.h"

using namespace qvtest;
using datakit::Metres;
typedef ZabrinState Z;

namespace {

// Hands one actor to a level list, which frees it with the mission.
void GiveLevel(Level* level, int list, CActor* actor)
{
    delete[] level->actors[list];
    level->actors[list] = new CActor*[1];
    level->actors[list][0] = actor;
    level->nb_of_actors[list] = 1;
}

TEST(HeroPushes, AreaForcePushesOnlyInsideItsBox)
{
    struct Case {
        const char* name;
        int centreX;
        bool active;
        bool inside;
    };
    const Case cases[] = {
        {"inside", 1000, true, true}, {"beyond the margin", 1400, true, false}, {"switched off", 1000, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeroWorld w;
        ASSERT_TRUE(w.ok());
        CAreaForce* f = new CAreaForce();
        // A 2 m box around (centreX, 1000) cm, 3 m high, pushing toward +X (heading 1024) by 5 cm.
        f->Init(c.centreX, 1000, 150, 200, 200, 300, 5, 1024, 1);
        if (c.active)
            f->addActorFlag(ACTOR_FLAG_ACTIVE);
        else
            f->clearActorFlag(ACTOR_FLAG_ACTIVE);
        GiveLevel(w.level(), ACTOR_TYPE_AREA_FORCE, f);
        CActorHero* h = w.hero;
        w.Place(Metres(10), Metres(10), 0, 0);
        h->m_state = Z::WALK;
        h->SetMovementFlagOn(CActorHero::MOVE_WALK);
        h->m_vAcc = G3DXVECTOR3();
        h->Update();
        EXPECT_EQ((bool)h->m_wasTouchedByAreaForce, c.inside);
        if (c.inside)
            EXPECT_GT(h->m_vPos.x, Metres(10));
        else
            EXPECT_EQ(h->m_vPos.x, Metres(10));
    }
}

// Standing inside an area force the hero plays the push clip.
TEST(HeroPushes, AreaForcePushesAStandingHeroWithItsClip)
{
    HeroWorld w;
    ASSERT_TRUE(w.ok());
    CAreaForce* f = new CAreaForce();
    f->Init(1000, 1000, 150, 200, 200, 300, 5, 1024, 1);
    f->addActorFlag(ACTOR_FLAG_ACTIVE);
    GiveLevel(w.level(), ACTOR_TYPE_AREA_FORCE, f);
    CActorHero* h = w.hero;
    w.PlaceOnGround(Metres(10), Metres(10), 0);
    h->m_state = Z::IDLE;
    h->SetAnim(1, CActor::ANIM_MODE);
    h->Update();
    EXPECT_TRUE(h->m_wasTouchedByAreaForce);
    EXPECT_EQ(h->m_state, Z::IDLE);
    EXPECT_EQ(h->GetCurrentAnim(), 184);
}

TEST(HeroPushes, PendulumAndKillerPlatformTurnTheHeroAround)
{
    HeroWorld w;
    ASSERT_TRUE(w.ok());
    CActorHero* h = w.hero;
    w.PlaceOnGround(Metres(10), Metres(10), 0);
    CPendul pendulum;
    pendulum.dir = 2048;
    pendulum.m_accCoefficient = 1;
    h->m_victim = &pendulum;
    h->m_wasTouchedByPendulum = 1;
    h->m_state = Z::WALK;
    h->SetMovementFlagOn(CActorHero::MOVE_WALK);
    h->Update();
    // Facing 2048 + 2048 wraps to 0, never 4096; pushed along (0, 8388) turned by 0.
    EXPECT_EQ(h->m_dir, 0);
    EXPECT_EQ(h->m_victim, nullptr);
    EXPECT_FALSE(h->m_wasTouchedByPendulum);
    EXPECT_GT(h->m_vPos.y, Metres(10));

    h->m_touchedByKillerPlatformDir = 2048;
    h->m_dir = h->m_desired_dir = 1024;
    h->Update();
    EXPECT_EQ(h->m_dir, 0);
    EXPECT_EQ(h->m_touchedByKillerPlatformDir, -1);
}

TEST(HeroPushes, JumpCatchesARope)
{
    HeroWorld w;
    ASSERT_TRUE(w.ok());
    CRope* rope = new CRope();
    // Pivot 6 m up over (10 m, 10 m), ten segments of 0.32 m.
    ASSERT_EQ(rope->Init(1000, 1000, 600, 10), 0);
    GiveLevel(w.level(), ACTOR_TYPE_ROPE, rope);
    CActorHero* h = w.hero;
    w.Place(Metres(10.2), Metres(10), Metres(3.5), 1024);
    h->m_state = Z::JUMP;
    h->SetAnim(15, CActor::ANIM_MODE);
    h->m_vSpd = G3DXVECTOR3(0, 0, 1000);
    h->Update();
    EXPECT_EQ(h->m_state, Z::ROPE_IDLE);
    EXPECT_EQ(h->m_pRope, rope);
    EXPECT_EQ(h->GetCurrentAnim(), 153);
    EXPECT_EQ(h->m_vSpd.x, 0);
    EXPECT_EQ(h->m_vSpd.z, 0);
    EXPECT_EQ(h->m_dir, rope->GetActorDir());
}

} // namespace
