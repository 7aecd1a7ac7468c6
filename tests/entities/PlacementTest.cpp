// The level places ropes, grappling points, pendulums, area forces and moving
// platforms on the mission's waypoints: list sizes, set-up arguments, the anchor
// of a negative first property left off, a platform without a box left out.
#include "Actors/Entities/CAreaForce.h"
#include "Actors/Entities/CGrapplingPoint.h"
#include "Actors/Entities/CMobilePlatform.h"
#include "Actors/Entities/CPendul.h"
#include "Actors/Entities/CRope.h"
#include "MovingEntityWorld.h"

namespace qvtest {
namespace {

datakit::ResWaypoint Typed(int16_t type, int16_t x, std::vector<int16_t> props, int16_t flags = 0,
                           int16_t script = -1)
{
    datakit::ResWaypoint w = Waypoint(x, 200, 300, std::move(props), {}, script, flags);
    w.type = type;
    return w;
}

class PlacementTest : public MovingEntityTest {};

TEST_F(PlacementTest, WaypointsBecomeTheActorsOfTheirLists)
{
    StartWith({BoxCm(150, 150, 250, 250, 250, 350)},
              {
                  Typed(9, 100, {8}, 1),          // 0: a rope of 8 segments
                  Typed(9, 300, {0}, 1, 12),      // 1: an anchor with a script
                  Typed(9, 500, {-1}),            // 2: counted as an anchor, never placed
                  Typed(14, 700, {6, 1, 10, 0, 45}, 1), // 3: a blade pendulum
                  Typed(11, 900, {100, 101, 50, 100, 2048, 4}), // 4: a force
                  Typed(13, 200, {3, 8, 100}, 1),  // 5: a platform on the box
                  Typed(13, 1500, {4, 8, 100}, 3), // 6: a killer without a box: left out
                  Typed(13, 200, {5, 8, 100}, 0),  // 7: flag bit 0 clear: no platform
                  Typed(9, 1100, {}),             // 8: no properties: an anchor
              });
    ASSERT_EQ(level->InitGrapplingPoints(), 0);
    ASSERT_EQ(level->InitRopes(), 0);
    ASSERT_EQ(level->InitPendulums(), 0);
    ASSERT_EQ(level->InitAreaForces(), 0);
    ASSERT_EQ(level->InitMobilePlatforms(), 0);

    ASSERT_EQ(level->GetActorsCount(ACTOR_TYPE_ROPE), 1);
    auto* rope = static_cast<CRope*>(level->GetActor(ACTOR_TYPE_ROPE, 0));
    EXPECT_EQ(rope->m_nSegments, 8);
    EXPECT_EQ(rope->m_initialWaypointID, 0);
    EXPECT_EQ(level->GetGameResource()->m_waypoints[0].flags & 1, 0);

    ASSERT_EQ(level->GetActorsCount(ACTOR_TYPE_GRAPPLING_POINT), 3);
    auto* gp = static_cast<CGrapplingPoint*>(level->GetActor(ACTOR_TYPE_GRAPPLING_POINT, 0));
    EXPECT_EQ(gp->m_ScriptTriggerId, 12);
    EXPECT_EQ(gp->m_initialWaypointID, 1);
    EXPECT_EQ(gp->position.x, 300);
    EXPECT_TRUE(gp->IsActive());
    EXPECT_EQ(level->GetActor(ACTOR_TYPE_GRAPPLING_POINT, 1)->position.x, 1100);
    // The anchor of waypoint 2 was counted but has no place: it stays off.
    EXPECT_FALSE(level->GetActor(ACTOR_TYPE_GRAPPLING_POINT, 2)->IsActive());

    ASSERT_EQ(level->GetActorsCount(ACTOR_TYPE_PENDUL), 1);
    auto* pendul = static_cast<CPendul*>(level->GetActor(ACTOR_TYPE_PENDUL, 0));
    EXPECT_EQ(pendul->m_isBladePendul, 1);
    EXPECT_EQ(pendul->m_nRotZ, 1024);
    EXPECT_EQ(pendul->m_accCoefficient, 10);
    EXPECT_EQ(pendul->m_maxAngle, PendulAngle(45));
    EXPECT_EQ(pendul->m_initialWaypointID, 3);

    ASSERT_EQ(level->GetActorsCount(ACTOR_TYPE_AREA_FORCE), 1);
    auto* force = static_cast<CAreaForce*>(level->GetActor(ACTOR_TYPE_AREA_FORCE, 0));
    EXPECT_EQ(force->m_aabox.minY, Fx(200 - 50));
    EXPECT_EQ(force->m_aabox.maxY, Fx(200 + 51));
    EXPECT_EQ(force->m_fForce, 65536);
    EXPECT_EQ(force->m_fForceRotZ, 2048);
    EXPECT_EQ(force->m_nId, 4);

    ASSERT_EQ(level->GetActorsCount(ACTOR_TYPE_MOBILE_PLATFORM), 1);
    auto* platform = static_cast<CMobilePlatform*>(level->GetActor(ACTOR_TYPE_MOBILE_PLATFORM, 0));
    EXPECT_EQ(platform->m_nId, 3);
    EXPECT_EQ(platform->m_initialWaypointID, 5);
    EXPECT_EQ(platform->GetActorId(), 0);
    EXPECT_EQ(platform->GetActorType(), ACTOR_TYPE_MOBILE_PLATFORM);

    // Made again, the lists replace the old ones.
    ASSERT_EQ(level->InitRopes(), 0);
    EXPECT_EQ(level->GetActorsCount(ACTOR_TYPE_ROPE), 1);
}

} // namespace
} // namespace qvtest
