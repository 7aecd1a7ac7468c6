// Waypoint claims, path steps and free neighbours over a mission resource built by
// the data kit.
#include <gtest/gtest.h>

#include "ActorFixture.h"

using namespace actortest;
using datakit::ResWaypoint;

namespace {

// A waypoint of the given type at (x, y, z) with links and child offsets.
ResWaypoint Wp(int16_t type, int16_t x, std::vector<int16_t> links, int nChildren = 0, int16_t flags = 0)
{
    // Every waypoint's y is twice its x and its z is 7, so reading x alone tells which waypoint a
    // position came from.
    ResWaypoint w;
    w.type = type;
    w.x = x;
    w.y = 2 * x;
    w.z = 7;
    w.flags = flags;
    w.links = links;
    for (int i = 0; i < nChildren; ++i)
        w.children.push_back({0, (int16_t)(10 * (i + 1)), (int16_t)(-10 * (i + 1)), 0});
    return w;
}

class WaypointTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(world.ok()); }
    void Load(const std::vector<ResWaypoint>& wps)
    {
        datakit::MissionResource r;
        r.waypoints = wps;
        // An ASSERT in a helper only leaves the helper; the failure is still recorded, but the
        // calling test runs on.
        ASSERT_EQ(world.LoadResource(r), 0);
    }
    // A reference into the loaded table, so a test can change flags and types after Load; the
    // index is not checked.
    WAYPOINT& W(int i) { return world.resource.m_waypoints[i]; }
    ActorWorld world;
};

} // namespace

TEST_F(WaypointTest, PathSearchReturnsTheFirstHop)
{
    // 0 - 1 - 2 - 3, and 0 - 4 (type 5, not walkable) - 3; 5 is linked to nothing.
    Load({Wp(0, 0, {1, 4}), Wp(2, 100, {0, 2}), Wp(3, 200, {1, 3}), Wp(0, 300, {2, 4}), Wp(5, 400, {0, 3}),
          Wp(0, 500, {})});
    CActor a;
    struct Case {
        int target, from, hop;
        const char* what;
    } cases[] = {
        {1, 0, 1, "one link: the target itself"},
        {3, 0, 1, "around the non-walkable waypoint"},
        {3, 2, 3, "last step"},
        {0, 3, 2, "backwards"},
        {2, 2, -1, "to itself"},
        {5, 0, -1, "unreachable"},
        {1, -1, -1, "no start"},
        {1, 99, -1, "start outside the table"},
    };
    for (const Case& c : cases) {
        a.wID = c.target;
        // GetTargetWP takes the target from wID and the start as its argument, and returns the
        // first hop or -1.
        EXPECT_EQ(a.GetTargetWP(c.from), c.hop) << c.what;
    }
    // A disabled hop makes the way longer, or impossible.
    W(1).flags |= 1;
    a.wID = 3;
    EXPECT_EQ(a.GetTargetWP(0), -1) << "the only walkable way is closed";
    // With type 16 the expectation treats 4 as walkable, so 0 reaches 3 through 4 and the first
    // hop is 4.
    W(4).type = 16;
    EXPECT_EQ(a.GetTargetWP(0), 4);
}

TEST_F(WaypointTest, BadLinksAreSkipped)
{
    // Links -3 and 40 lie outside the two-entry table; the search must pass over them and still
    // reach 1 through the last link.
    Load({Wp(0, 0, {-3, 40, 1}), Wp(0, 100, {0})});
    CActor a;
    a.wID = 1;
    EXPECT_EQ(a.GetTargetWP(0), 1);
}

TEST_F(WaypointTest, SelectingClaimsAWaypointOrItsFirstFreeChild)
{
    Load({Wp(0, 0, {1}), Wp(0, 100, {0, 2}, 2), Wp(0, 200, {1})});
    CActor a;
    a.SetActorType(1);
    a.actor_id = 4;
    a.wID = 2;
    a.wtID = 2;
    a.cID = -1;
    // Waypoint 0 has no children: held itself, wtID kept.
    EXPECT_EQ(a.SelectWP(0), -1);
    EXPECT_EQ(a.wID, 0);
    EXPECT_EQ(a.wtID, 2);
    // Bit 2 marks a claim and actorId names its holder.
    EXPECT_EQ(W(0).flags & 2, 2);
    EXPECT_EQ(W(0).actorId, 4);
    short x, y, z;
    a.GetWPPos(x, y, z);
    // GetWPPos reads wtID, still 2, and Wp put waypoint 2 at x 200.
    EXPECT_EQ(x, 200) << "the previous target until wtID changes";

    // Child 0 is marked taken, so SelectWP must pass it and claim child 1.
    W(1).pChildren[0].flags |= 2; // taken by someone else
    EXPECT_EQ(a.SelectWP(1), 1);
    EXPECT_EQ(a.wID, 1);
    EXPECT_EQ(a.cID, 1);
    EXPECT_EQ(a.wtID, 1) << "the first step from the old waypoint";
    EXPECT_EQ(W(0).flags & 2, 0) << "the old claim is released";
    EXPECT_EQ(W(0).actorId, -1);
    EXPECT_EQ(W(1).pChildren[1].actorId, 4);
    a.GetWPPos(x, y, z);
    EXPECT_EQ(x, W(1).pChildren[1].x);
    EXPECT_EQ(y, W(1).pChildren[1].y);
    // z is the 7 that Wp gives every waypoint.
    EXPECT_EQ(z, 7);

    // All children taken: nothing changes.
    CActor b;
    b.wID = 2;
    b.cID = -1;
    EXPECT_EQ(b.SelectWP(1), -1);
    EXPECT_EQ(b.wID, 2);
    EXPECT_EQ(b.SelectWP(77), -1) << "a waypoint outside the table";
}

TEST_F(WaypointTest, AnActorNeverPlacedReleasesNothing)
{
    Load({Wp(0, 0, {}), Wp(0, 100, {})});
    W(0).flags |= 2;
    CActor a; // wID 0, cID 0: waypoint 0 has no child 0
    EXPECT_EQ(a.SelectWP(1), -1);
    EXPECT_EQ(W(0).flags & 2, 2) << "someone else's claim stays";
}

TEST_F(WaypointTest, AnActorNeverPlacedLeavesAnotherActorsChildClaim)
{
    Load({Wp(0, 0, {}, 2), Wp(0, 100, {})});
    CActor owner;
    owner.actor_id = 5;
    owner.wID = 1;
    owner.cID = -1;
    ASSERT_EQ(owner.SelectWP(0), 0);
    ASSERT_EQ(W(0).pChildren[0].actorId, 5);

    CActor stranger; // never placed: wID 0, cID 0
    stranger.actor_id = 3;
    // The stranger's default wID 0 and cID 0 point at the owner's child; the release must leave a
    // claim held by another actorId.
    EXPECT_EQ(stranger.SelectWP(1), -1);
    EXPECT_EQ(W(0).pChildren[0].flags & 2, 2) << "the owner's claim stays";
    EXPECT_EQ(W(0).pChildren[0].actorId, 5);
    EXPECT_EQ(W(1).actorId, 3);

    // The owner's own release still frees it.
    EXPECT_EQ(owner.SelectWP(1), -1);
    EXPECT_EQ(W(0).pChildren[0].flags & 2, 0);
    EXPECT_EQ(W(0).pChildren[0].actorId, -1);
}

TEST_F(WaypointTest, PositionOfAWaypointWithoutTheClaimedChild)
{
    Load({Wp(0, 0, {}, 1), Wp(0, 100, {})});
    CActor a;
    a.wID = 0;
    a.wtID = -1;
    // Child 3 lies beyond the single child Wp gave waypoint 0.
    a.cID = 3;
    short x = 1, y = 1, z = 1;
    a.GetWPPos(x, y, z);
    // With wtID -1, GetWPPos takes wID as the target and stores it.
    EXPECT_EQ(a.wtID, 0);
    EXPECT_EQ(x, 0) << "a child the waypoint does not have gives the waypoint";
    a.wID = -1;
    a.wtID = -1;
    // With no waypoint all three outputs are zeroed: z drops from the 7 the first call wrote to 0.
    a.GetWPPos(x, y, z);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(z, 0);
}

TEST_F(WaypointTest, AdvanceFindsALinkedWaypointWithAFreeChild)
{
    // 1 is disabled (flag 1), 2 and 3 have types or no children the search rejects, and 4 has two
    // free children; 0's link to itself is not returned either.
    Load({Wp(0, 0, {0, 1, 2, 3, 4}, 1), Wp(12, 100, {}, 1, 1), Wp(5, 200, {}, 1), Wp(23, 300, {}),
          Wp(18, 400, {}, 2)});
    CActor a;
    a.wID = 0;
    EXPECT_EQ(a.GetAdvanceWP(), 4);
    W(4).pChildren[0].flags |= 2;
    EXPECT_EQ(a.GetAdvanceWP(), 4);
    W(4).pChildren[1].flags |= 2;
    EXPECT_EQ(a.GetAdvanceWP(), -1) << "disabled, wrong type, no children, or full";
    W(1).flags = 0;
    // Once 1 is enabled it is found while 4 is full.
    EXPECT_EQ(a.GetAdvanceWP(), 1);
}

TEST_F(WaypointTest, InitialWaypointEnabled)
{
    Load({Wp(0, 0, {}), Wp(0, 0, {}, 0, 1)});
    CActor a;
    EXPECT_EQ(a.IsInitialWPEnabled(), 0) << "no initial waypoint";
    a.m_initialWaypointID = 0;
    EXPECT_EQ(a.IsInitialWPEnabled(), 1);
    a.m_initialWaypointID = 1;
    EXPECT_EQ(a.IsInitialWPEnabled(), 0);
    // An id past the two-entry table gives 0.
    a.m_initialWaypointID = 2;
    EXPECT_EQ(a.IsInitialWPEnabled(), 0);
}
