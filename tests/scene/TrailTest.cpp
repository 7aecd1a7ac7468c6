/*
 * Exercises the ribbon trail. CreateTrail sets up a ring of segment slots and the timings t1 and
 * t2. AddPoint and AddSwordPoints add a segment from the last head edge to a new one. Update ages
 * the segments until they expire, and frees the trail once the last one is gone. The checks read
 * the base mesh directly: the edge for slot s starts at vertex 4s, and a segment ends at the next
 * edge, 4s + 4.
 */
#include <gtest/gtest.h>

#include "CTrailMesh.h"

// The two trails of the game: the level's point trails and the hero's sword.
static void MakeLevelTrail(CTrailMesh& t) { ASSERT_EQ(t.CreateTrail(6, 10, 39, 2, 2, 111, 559), 1); }
// The first argument is the number of slots, the fourth and fifth are t1 and t2, and the last two
// become the texture coordinates of ages 1 and 2.
static void MakeSwordTrail(CTrailMesh& t) { ASSERT_EQ(t.CreateTrail(10, 10, 45, 2, 1, 31, 511), 1); }

TEST(Trail, TextureCoordinateFollowsTheAge)
{
    struct Case {
        const char* name;
        void (*make)(CTrailMesh&);
        std::vector<int> uv; // GetUV of ages 0, 1, 2, ...
    };
    const Case cases[] = {
        {"level", MakeLevelTrail, {0, 111, 559, 791, 1023, 1023}},
        {"sword", MakeSwordTrail, {0, 31, 511, 1023, 1023}},
    };
    // Past age 2 the coordinate steps to 1023 over t2 updates. The level trail has t2 2, so it
    // moves half of 559..1023 (791) at age 3 and reaches 1023 at age 4. The sword has t2 1, so it
    // reaches 1023 at age 3.
    for (const Case& c : cases) {
        CTrailMesh t(0);
        c.make(t);
        for (size_t age = 0; age < c.uv.size(); ++age)
            EXPECT_EQ(t.GetUV((int)age), c.uv[age]) << c.name << " age " << age;
    }
}

TEST(Trail, FirstPointOnlyStartsTheRibbon)
{
    CTrailMesh t(0);
    MakeLevelTrail(t);
    t.ClearPoints();
    t.SetDir(0); // side offset (5, 0)
    t.AddPoint(100, 200, 300);
    // A single point only lays the head edge: there is no segment yet, but the trail is no longer
    // clear.
    EXPECT_EQ(t.m_num_segments_onScreen, 0);
    EXPECT_EQ(t.m_IsClear, 0);
    const TVertex* v = t.m_baseMesh->GetVertexArray();
    EXPECT_EQ(v[0].InitialPos.x, 105);
    EXPECT_EQ(v[1].InitialPos.x, 95);
    EXPECT_EQ(v[2].InitialPos.z, 305);
    EXPECT_EQ(v[3].InitialPos.z, 295);

    t.AddPoint(110, 200, 300);
    EXPECT_EQ(t.m_num_segments_onScreen, 1);
    EXPECT_EQ(t.m_first_segment_onScreen, 0);
    EXPECT_EQ(v[4].InitialPos.x, 115);
    // The first face joins vertex 0 of the old edge to vertices 5 and 4 of the new one.
    const TFace& f = t.m_baseMesh->m_faceGroups[0][0];
    EXPECT_EQ(f.iA, 0);
    EXPECT_EQ(f.iB, 5);
    EXPECT_EQ(f.iC, 4);
}

TEST(Trail, SegmentLivesT1PlusT2UpdatesAndTheLastOneFreesTheTrail)
{
    CTrailMesh t(0);
    MakeLevelTrail(t);
    t.m_bIsUsed = 1;
    t.AddPoint(0, 0, 0);
    t.AddPoint(10, 0, 0);
    // A segment lives through t1 + t2 = 4 updates.
    for (int i = 0; i < 4; ++i) {
        t.Update();
        EXPECT_EQ(t.m_num_segments_onScreen, 1) << "update " << i;
    }
    EXPECT_EQ(t.m_bIsUsed, 1);
    // The fifth update expires it, and with no segment left the trail is freed.
    t.Update();
    EXPECT_EQ(t.m_num_segments_onScreen, 0);
    EXPECT_EQ(t.m_bIsUsed, 0);
}

TEST(Trail, OnePointPerUpdateKeepsAtMostFiveLiveSegments)
{
    CTrailMesh t(0);
    MakeLevelTrail(t);
    t.AddPoint(0, 0, 0);
    int most = 0;
    // The count is taken before each Update, so it holds the new segment plus the four earlier
    // ones not yet expired, five in all.
    for (int i = 1; i < 40; ++i) {
        t.AddPoint(10 * i, 0, 0);
        most = std::max(most, t.m_num_segments_onScreen);
        t.Update();
    }
    EXPECT_EQ(most, 5);
}

TEST(Trail, ReusedSlotZeroContinuesFromTheLastHeadEdge)
{
    CTrailMesh t(0);
    MakeLevelTrail(t);
    t.AddPoint(0, 0, 0);
    for (int i = 1; i <= 6; ++i) { // fills slots 0..5
        t.AddPoint(10 * i, 0, 0);
        t.Update();
    }
    ASSERT_GT(t.m_num_segments_onScreen, 0);
    const TVertex* v = t.m_baseMesh->GetVertexArray();
    ASSERT_EQ(v[4 * 6].InitialPos.x, 60);
    t.AddPoint(70, 0, 0); // slot 0 again
    // The reused slot starts from the previous head at 60, not from its own old edge at 0.
    EXPECT_EQ(v[0].InitialPos.x, 60);
    EXPECT_EQ(v[4].InitialPos.x, 70);
}

TEST(Trail, FullRingGivesTheOldestSlotToTheNewSegment)
{
    CTrailMesh t(0);
    MakeLevelTrail(t);
    t.AddPoint(0, 0, 0);
    for (int i = 1; i <= 20; ++i) // no updates: nothing expires
        t.AddPoint(10 * i, 0, 0);
    EXPECT_EQ(t.m_num_segments_onScreen, 6);
    // The newest segment (the 20th, slot 19 % 6 = 1) ends at the last point and
    // starts where the one before it ended.
    const TVertex* v = t.m_baseMesh->GetVertexArray();
    EXPECT_EQ(v[4 * 1 + 4].InitialPos.x, 200);
    EXPECT_EQ(v[4 * 1].InitialPos.x, 190);
    // The six live segments are the 15th to the 20th, in slots 2, 3, 4, 5, 0 and 1, so the oldest
    // is slot 2.
    EXPECT_EQ(t.m_first_segment_onScreen, 2);
}

TEST(Trail, OneSlotRingKeepsItsRibbonJoined)
{
    CTrailMesh t(0);
    ASSERT_EQ(t.CreateTrail(1, 10, 39, 2, 2, 111, 559), 1);
    t.AddPoint(0, 0, 0);
    t.AddPoint(10, 0, 0);
    t.AddPoint(20, 0, 0);
    const TVertex* v = t.m_baseMesh->GetVertexArray();
    EXPECT_EQ(t.m_num_segments_onScreen, 1);
    // With one slot, each new segment overwrites it but still starts at the previous head.
    EXPECT_EQ(v[0].InitialPos.x, 10);
    EXPECT_EQ(v[4].InitialPos.x, 20);
}

TEST(Trail, PlaneTrailHeadShowsFirstColoursUntilItsFirstUpdate)
{
    CTrailMesh t(0);
    MakeSwordTrail(t);
    t.m_isPlaneTrail = 1;
    t.m_trailColor = 2;
    t.AddSwordPoints(0, 0, 0, 0, 0, 100);
    t.AddSwordPoints(10, 0, 0, 10, 0, 100);
    const TFace* f = t.m_baseMesh->m_faceGroups[0];
    EXPECT_EQ(f[0].rA, 254);
    EXPECT_EQ(f[0].gA, 131); // corner A is on the older edge
    EXPECT_EQ(f[0].gB, 239);
    EXPECT_EQ(f[0].bC, 154);
    EXPECT_EQ(f[1].gB, 131);
    EXPECT_EQ(f[1].gC, 239);
    // After one update every corner of both head faces takes the same colours.
    t.Update();
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(f[k].gA, 131);
        EXPECT_EQ(f[k].gB, 131);
        EXPECT_EQ(f[k].gC, 131);
        EXPECT_EQ(f[k].bC, 0);
    }
}

TEST(Trail, ColourRowOutsideTheTablesUsesRowZero)
{
    CTrailMesh t(0);
    MakeLevelTrail(t);
    t.AddPoint(0, 0, 0);
    // The colour row is read when the segment is added, so setting it between the two points
    // applies to that segment.
    t.m_trailColor = 200;
    t.AddPoint(10, 0, 0);
    const TFace& f = t.m_baseMesh->m_faceGroups[0][0];
    EXPECT_EQ(f.rA, 255);
    EXPECT_EQ(f.gB, 255);
    EXPECT_EQ(f.bC, 255);
}

TEST(Trail, TimingThatCannotBeDrawnIsRefusedAndTheEmptyTrailIsInert)
{
    struct Case {
        int segments, t1, t2;
    };
    // These are refused: t1 below 2, t2 below 1, a zero or negative slot count, or a slot count
    // too large.
    const Case bad[] = {{6, 1, 2}, {6, 0, 2}, {6, 2, 0}, {6, 2, -1}, {0, 2, 2}, {-3, 2, 2}, {100000, 2, 2}};
    for (const Case& c : bad) {
        CTrailMesh t(0);
        EXPECT_EQ(t.CreateTrail(c.segments, 10, 39, c.t1, c.t2, 111, 559), 0)
            << c.segments << " " << c.t1 << " " << c.t2;
        EXPECT_EQ(t.m_baseMesh, nullptr);
        // After a refused CreateTrail every later call must do nothing: no segments, nothing
        // rendered, and no negative texture coordinate.
        t.m_bIsUsed = 1;
        t.AddPoint(0, 0, 0);
        t.AddPoint(10, 0, 0);
        t.AddSwordPoints(0, 0, 0, 1, 1, 1);
        t.Update();
        EXPECT_EQ(t.m_num_segments_onScreen, 0);
        EXPECT_EQ(t.render(nullptr, 0, 1), 0);
        for (int age = 0; age < 6; ++age)
            EXPECT_GE(t.GetUV(age), 0);
    }
}

TEST(Trail, FailedRebuildDropsTheOldGeometry)
{
    CTrailMesh t(0);
    MakeLevelTrail(t);
    t.AddPoint(0, 0, 0);
    t.AddPoint(10, 0, 0);
    // A refused rebuild also drops the segments made before it, and later points add none.
    EXPECT_EQ(t.CreateTrail(6, 10, 39, 1, 2, 111, 559), 0);
    EXPECT_EQ(t.m_num_segments_onScreen, 0);
    t.AddPoint(20, 0, 0);
    EXPECT_EQ(t.m_num_segments_onScreen, 0);
}
