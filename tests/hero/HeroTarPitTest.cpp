// The hero in a tar pit through his own frames: stuck in it he walks at half
// speed, a press of the action key runs him on at 204/256 for a moment, a
// burning pit takes his sword and burns him each frame, and out of it he moves
// at full speed again.
#include <gtest/gtest.h>

#include "Actors/Animation/ZabrinAnim.h"
#include "Actors/Entities/Tar.h"
#include "Actors/Hero/CActorHero.h"
#include "HeroModelWriter.h"
#include "HeroWorld.h"
#include "KeyPadWrapper/DeviceKey.h"
#include "Level/Level.h"

namespace hero_tar_pit_test {

using namespace qvtest;
using datakit::Metres;
typedef ZabrinState Z;

namespace {
enum { TAR_X = 1000, TAR_Y = 1000, TAR_RADIUS = 300, TAR_MESH = 58, FIRE_MESH = 59 };

HeroInput Keys(int held, int pressed = 0)
{
    HeroInput in;
    in.keysCurrent = held;
    in.keysPressed = pressed;
    return in;
}

// A round tar pit of 3 m radius at (10 m, 10 m), as the mission start lays it.
datakit::MissionResource TarMission()
{
    datakit::MissionResource res;
    datakit::ResWaypoint tar;
    tar.type = 19;
    tar.x = TAR_X;
    tar.y = TAR_Y;
    tar.areaMode = 1;
    tar.radius1 = TAR_RADIUS;
    tar.props = {TAR_MESH, FIRE_MESH};
    res.waypoints = {tar};
    return res;
}

std::vector<datakit::LibraryObject> TarObjects()
{
    std::vector<datakit::LibraryObject> objects;
    for (uint16_t id : {(uint16_t)TAR_MESH, (uint16_t)FIRE_MESH, (uint16_t)Tar::FIRE_ABOVE_OBJECT})
        objects.push_back({id, datakit::WriteStillQuad(50, 5)});
    return objects;
}
} // namespace

TEST(HeroTarPit, SlowedRunningOnBurntAndFreedAgain)
{
    const datakit::MissionResource res = TarMission();
    HeroWorld w(LevelWorldMission::FloorWorld(), TarObjects(), &res);
    ASSERT_TRUE(w.ok());
    Level* level = w.level();
    ASSERT_GE(level->InitMission(2), 0) << "the pits laid out from the waypoints";
    ASSERT_EQ(level->m_numTarpits, 1);
    Tar* tar = level->m_tars[0];
    for (int f = 0; f < 50 && !tar->m_stickyActive; ++f)
        tar->Update();
    ASSERT_TRUE(tar->m_stickyActive);
    CActorHero* h = w.hero;

    // Running east into the pit from 4 m west of its centre.
    w.Place(Metres(6), Metres(10), 0, 1024);
    w.SetInput(Keys(Key_RIGHT));
    for (int f = 0; f < 120 && !h->m_tarpitAttached; ++f)
        w.Play(1);
    ASSERT_EQ(h->m_tarpitAttached, tar);

    struct Step {
        const char* name;
        int held, pressed, frames;
        int speed;
        bool forcedWalk;
    };
    const Step steps[] = {
        {"stuck: half speed, a forced walk", Key_RIGHT, 0, 2, 128, true},
        {"the action key: a run at 204", Key_RIGHT, Key_DS_A, 1, 204, false},
        {"still running", Key_RIGHT, 0, 10, 204, false},
        {"the run spent", Key_RIGHT, 0, 10, 128, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        w.SetInput(Keys(s.held, s.pressed));
        w.Play(1);
        w.SetInput(Keys(s.held));
        w.Play(s.frames - 1 > 0 ? s.frames - 1 : 0);
        ASSERT_EQ(h->m_tarpitAttached, tar);
        EXPECT_EQ(h->m_speedFactor, s.speed);
        EXPECT_EQ(h->IsMovementFlagOn(CActorHero::MOVE_FORCED_WALK) != 0, s.forcedWalk);
    }

    // The pit catches fire: the sword goes away and the fire burns 2 a frame.
    w.SetInput(Keys(0));
    h->m_selectedWeapon = CActorHero::WEAPON_SWORD;
    h->SwordShow();
    h->m_isSwordOut = 1;
    ASSERT_EQ(tar->StartBurning(), 0);
    ASSERT_TRUE(tar->IsBurning());
    const int health = h->GetHealthPoints();
    w.Play(1);
    EXPECT_EQ(h->GetHealthPoints(), health - 2);
    EXPECT_FALSE(h->HasSwordOut());
    EXPECT_EQ(h->m_isSwordOut, 0);
    EXPECT_EQ(h->m_selectedWeapon, CActorHero::WEAPON_NONE);
    w.Play(2);
    EXPECT_EQ(h->GetHealthPoints(), health - 6);

    // Out of the pit: full speed, no forced walk.
    w.Place(Metres(16), Metres(10), 0, 1024);
    w.Play(1);
    EXPECT_EQ(h->m_tarpitAttached, nullptr);
    EXPECT_EQ(h->m_speedFactor, 256);
    EXPECT_FALSE(h->IsMovementFlagOn(CActorHero::MOVE_FORCED_WALK));
}

// A pit whose waypoint is not among the mission's catches nobody; a hero locking
// on to a crate in a pit keeps the full speed factor for the lock.
TEST(HeroTarPit, ABadWaypointCatchesNobodyAndTheCrateLockKeepsFullSpeed)
{
    const datakit::MissionResource res = TarMission();
    HeroWorld w(LevelWorldMission::FloorWorld(), TarObjects(), &res);
    ASSERT_TRUE(w.ok());
    Level* level = w.level();
    ASSERT_GE(level->InitMission(2), 0);
    ASSERT_EQ(level->m_numTarpits, 1);
    Tar* tar = level->m_tars[0];
    for (int f = 0; f < 50 && !tar->m_stickyActive; ++f)
        tar->Update();
    ASSERT_TRUE(tar->m_stickyActive);
    CActorHero* h = w.hero;
    w.Place(Metres(10), Metres(10), 0, 1024);
    w.SetInput(Keys(0));
    for (int wp : {1, -1, 1000}) {
        SCOPED_TRACE(wp);
        tar->m_initialWP = wp;
        w.Play(1);
        EXPECT_EQ(h->m_tarpitAttached, nullptr);
        EXPECT_EQ(h->m_speedFactor, 256);
    }
    tar->m_initialWP = 0;
    w.Play(1);
    ASSERT_EQ(h->m_tarpitAttached, tar);
    EXPECT_EQ(h->m_speedFactor, 128);

    h->m_state = Z::LOCK_ON_TO_PUSHABLE_CRATE;
    h->SetAnim(ZabrinAnim::CRATE_PUSH_LOCK, CActor::ANIM_MODE);
    h->Update();
    EXPECT_EQ(h->m_tarpitAttached, tar);
    EXPECT_EQ(h->m_speedFactor, 256);
}

}  // namespace hero_tar_pit_test
