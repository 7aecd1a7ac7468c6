/*
 * Tests the fixed-point camera code: IPARAM steps one value towards a target on each update,
 * linearly or along a cubic, keeping it in 1024ths. CCamera keeps its position and rotation in
 * such parameters, builds its view matrix in updateMatrix and saves and loads its whole state as a
 * fixed-size record. The free and member ray-plane tests report how a segment meets a plane. A
 * full turn is 4096 angle units and a quarter turn 1024. Camera space comes out in 16ths of a
 * world unit, with the view along -z.
 */
#include "Lib3D/Camera.h"
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Calls update before each read, so element i is the stored value after i + 1 updates, still in
// the parameter's internal 1024ths.
std::vector<int> Step(IPARAM& p, int updates)
{
    std::vector<int> values;
    for (int i = 0; i < updates; ++i) {
        p.update();
        values.push_back(p.p);
    }
    return values;
}

TEST(CameraParam, LinearMoveTakesSixteenUpdatesAtDefaultSpeed)
{
    IPARAM x;
    // Speed 0 gives the default step: 100 is held as 100 << 10 = 102400, and 102400 / 6400 makes
    // 16 updates, the last landing exactly on the target and clearing bActive.
    x.set(100, IPARAM::LINEAR, 0);
    EXPECT_EQ(x.lDelta, 6400);
    std::vector<int> v = Step(x, 16);
    EXPECT_EQ(v[14], 15 * 6400);
    EXPECT_EQ(v[15], 102400);
    EXPECT_FALSE(x.bActive);
}

TEST(CameraParam, ShortLinearMoveSnaps)
{
    IPARAM x;
    // A one-unit move at speed 64 snaps at once: get already returns the target and update has
    // nothing left to do.
    x.set(1, IPARAM::LINEAR, 64);
    EXPECT_EQ(x.get(), 1);
    EXPECT_FALSE(x.update());
}

TEST(CameraParam, CubicMoveFollowsTheCurve)
{
    IPARAM x;
    // The three coefficients add up to the distance, 50 + 150 - 100 = 100; at speed 128 the value
    // rises on every one of 8 updates and ends on 102400.
    x.set(100, IPARAM::CUBIC, 128);
    EXPECT_EQ(x.crB, 50);
    EXPECT_EQ(x.crC, 150);
    EXPECT_EQ(x.crD, -100);
    std::vector<int> v = Step(x, 8);
    for (size_t i = 1; i < v.size(); ++i)
        EXPECT_GT(v[i], v[i - 1]);
    EXPECT_EQ(v[7], 102400);
    EXPECT_FALSE(x.bActive);
}

TEST(CameraParam, SpeedsOutsideTheRangeDoNotDivideByZero)
{
    // Speeds above the accepted range, negative ones and a huge one: each must still reach 100
    // within 2000 updates, for linear and cubic moves alike.
    const int speeds[] = {2048, 5000, -1, -3000, 1 << 30};
    for (int vel : speeds) {
        IPARAM x;
        x.set(100, IPARAM::LINEAR, vel);
        Step(x, 2000);
        EXPECT_EQ(x.get(), 100) << vel;
        IPARAM c;
        c.set(100, IPARAM::CUBIC, vel);
        Step(c, 2000);
        EXPECT_EQ(c.get(), 100) << vel;
    }
}

TEST(Camera, YawTurnsTheShortWay)
{
    CCamera cam;
    // IMMEDIATE places rz at 4000 with no transition; setRZ then runs with mode 4.
    cam.rz.set(4000, IPARAM::IMMEDIATE, 0);
    cam.setRZ(100, 4, 0);
    // From 4000 towards 100 the end is 4196, one turn of 4096 above 100, so the turn is 196 units
    // forward rather than 3900 back.
    EXPECT_EQ(cam.rz.pEnd >> 10, 4196);

    CCamera wound;
    wound.rz.set(4500, IPARAM::IMMEDIATE, 0);
    // From a yaw already past one turn, 4500, a target of 5000 ends at 904, one turn below the
    // target.
    wound.setRZ(5000, 4, 0);
    EXPECT_EQ(wound.rz.pEnd >> 10, 904);
}

TEST(Camera, LookAt)
{
    CCamera cam;
    // A target along +y gives pitch 1024 and yaw 0; one along +x gives yaw -1024.
    cam.lookAt(0, 100, 0, IPARAM::IMMEDIATE, 0);
    EXPECT_EQ(cam.rotX(), 1024);
    EXPECT_EQ(cam.rotZ(), 0);
    cam.lookAt(100, 0, 0, IPARAM::IMMEDIATE, 0);
    EXPECT_EQ(cam.rotZ(), -1024);
}

TEST(Camera, LookingAlongYPutsTargetsAhead)
{
    CCamera cam;
    cam.lookAt(0, 100, 0, IPARAM::IMMEDIATE, 0);
    // The matrix follows the parameters only after updateMatrix, so it is called before
    // transforming.
    cam.updateMatrix();
    Vector3d p(0, 100, 0), out;
    // The z call and the xy call together fill out; a point 100 ahead lands at z = -1600, 100 ×
    // 16, on the view axis.
    cam.GetMatrix()->TransformVectorz(&p, &out);
    cam.GetMatrix()->TransformVectorxy(&p, &out);
    EXPECT_NEAR(out.z, -1600, 2);
    EXPECT_NEAR(out.x, 0, 2);
}

TEST(Camera, RayAgainstPlane)
{
    // The plane passes through the origin with a normal along +z of length 4096.
    Vector3d q(0, 0, 0), n(0, 0, 4096), out;
    // A segment parallel to the plane, z staying 10, returns 0.
    EXPECT_EQ(Intersect_RayPlane(Vector3d(0, 0, 10), Vector3d(10, 0, 10), q, n, out), 0);
    // From z 30 to z -10 the crossing lies three quarters of the way along, at x = 0.75 × 40 = 30
    // and z 0, and the result is 2.
    EXPECT_EQ(Intersect_RayPlane(Vector3d(0, 0, 30), Vector3d(40, 0, -10), q, n, out), 2);
    EXPECT_EQ(out.x, 30);
    EXPECT_EQ(out.z, 0);
    // From z 30 to z 10 the segment heads for the plane but stops short of it, giving 1.
    EXPECT_EQ(Intersect_RayPlane(Vector3d(0, 0, 30), Vector3d(0, 0, 10), q, n, out), 1);
}

TEST(Camera, RecordRoundTripsFieldByField)
{
    CCamera cam;
    cam.setPos(10, -20, 300, IPARAM::LINEAR, 32);
    cam.setRZ(700, IPARAM::CUBIC, 64);
    cam.update();
    // Filling with 0xAA first makes any byte that WriteRecord leaves unwritten show up.
    u8 record[CCamera::RECORD_SIZE];
    memset(record, 0xAA, sizeof record);
    cam.WriteRecord(record);
    // 409 = 49 + 6 × 60: six parameter records of 60 bytes follow the first 49 bytes, and the loop
    // checks bytes 13 to 15 of each.
    EXPECT_EQ(CCamera::RECORD_SIZE, 409);
    // The padding bytes of each parameter record are zero.
    for (int i = 0; i < 6; ++i)
        for (int k = 13; k < 16; ++k)
            EXPECT_EQ(record[49 + 60 * i + k], 0);
    EXPECT_EQ(record[48], 1);

    CCamera loaded;
    loaded.ReadRecord(record);
    u8 again[CCamera::RECORD_SIZE];
    // Writing the loaded camera again must give the same bytes; transition fields and a matrix
    // cell are also compared directly.
    loaded.WriteRecord(again);
    EXPECT_EQ(0, memcmp(record, again, sizeof record));
    EXPECT_EQ(loaded.x.lDelta, cam.x.lDelta);
    EXPECT_EQ(loaded.rz.crD, cam.rz.crD);
    EXPECT_EQ(loaded.m_matrix.m03, cam.m_matrix.m03);
    // A loaded camera continues the transition.
    cam.update();
    // Both cameras take one more update from the same saved state, so the transition must carry on
    // identically.
    loaded.update();
    EXPECT_EQ(loaded.posX(), cam.posX());
    EXPECT_EQ(loaded.rotZ(), cam.rotZ());
}

} // namespace

// The near plane lies 100 units in front of the camera, whichever way it looks:
// a segment leaving the camera forwards crosses it there (the plane's normal is
// 100 units long, so the crossing is found to within a few tens of units), one
// leaving backwards never does.
TEST(Camera, TheNearPlaneLiesAhead)
{
    // result uses the codes of the ray-plane tests: 2 for a crossing, 1 when the plane lies beyond
    // the end, 0 for none.
    struct Case {
        int dirX, dirY; // the way the camera looks
        int length;     // of the segment along that way; negative: backwards
        int result;
    } cases[] = {
        {0, 1, 300, 2}, {0, 1, -300, 0}, {1, 0, 300, 2}, {1, 0, -300, 0}, {-1, 0, 300, 2},
        {0, 1, 90, 1}, // the plane lies beyond the segment's end
    };
    for (const Case& c : cases) {
        CCamera cam;
        // The look target is at the same height, so every view here is level.
        cam.setPos(10, 20, 5, IPARAM::IMMEDIATE, 0);
        cam.lookAt(10 + 100 * c.dirX, 20 + 100 * c.dirY, 5, IPARAM::IMMEDIATE, 0);
        cam.updateMatrix();
        Vector3d from(10, 20, 5), to(10 + c.length * c.dirX, 20 + c.length * c.dirY, 5), out;
        SCOPED_TRACE(testing::Message() << "looking " << c.dirX << "," << c.dirY << ", length " << c.length);
        ASSERT_EQ(cam.Intersect_RayWithNearPlane(from, to, out), c.result);
        if (c.result == 0)
            continue;
        // ahead is the crossing's offset along the look direction, aside its offset across it in
        // the xy plane; the crossing must lie straight ahead.
        int ahead = (out.x - 10) * c.dirX + (out.y - 20) * c.dirY;
        int aside = (out.x - 10) * c.dirY - (out.y - 20) * c.dirX;
        EXPECT_GE(ahead, 100);
        EXPECT_LE(ahead, 140);
        EXPECT_EQ(aside, 0);
    }
}

// Yaw -1024 looks along +x: a point ahead lands on the camera's -z axis, a point
// on the camera's left (+y, looking along +x with z up) on its -x side.
TEST(Camera, YawTurnsTheViewTheWayItsConventionSays)
{
    CCamera cam;
    // Pitch 1024 makes the view level, as lookAt gives for a level target.
    cam.rx.set(1024, IPARAM::IMMEDIATE, 0);
    cam.rz.set(-1024, IPARAM::IMMEDIATE, 0);
    cam.updateMatrix();
    Vector3d ahead(100, 0, 0), left(100, 50, 0), out;
    cam.GetMatrix()->TransformVectorz(&ahead, &out);
    cam.GetMatrix()->TransformVectorxy(&ahead, &out);
    EXPECT_NEAR(out.z, -1600, 2);
    EXPECT_NEAR(out.x, 0, 2);
    cam.GetMatrix()->TransformVectorz(&left, &out);
    cam.GetMatrix()->TransformVectorxy(&left, &out);
    // The point 50 to the left lands at x = -800, 50 × 16.
    EXPECT_NEAR(out.x, -800, 2);
    EXPECT_NEAR(out.z, -1600, 2);
}

namespace {

// A camera at (10, 20, 30) looking level along +y: its right axis is +x, its up
// axis +z and its backward axis -y.
CCamera LookingAlongY()
{
    CCamera cam;
    cam.setPos(10, 20, 30, IPARAM::IMMEDIATE, 0);
    // rx 1024 with yaw 0 is the level view along +y that lookAt gives for such a target.
    cam.rx.set(1024, IPARAM::IMMEDIATE, 0);
    cam.updateMatrix();
    return cam;
}

// Position, then pitch, roll and yaw, then what the operation returned.
std::vector<int> Pose(const CCamera& cam, std::initializer_list<int> returned = {})
{
    std::vector<int> v{cam.posX(), cam.posY(), cam.posZ(), cam.rotX(), cam.rotY(), cam.rotZ()};
    // What the operation returned goes after the six pose values, so one vector compare checks
    // both.
    v.insert(v.end(), returned);
    return v;
}

} // namespace

// The camera's moves that the game camera and the cutscenes leave to other
// callers, one row each, all immediate: the pose each leaves (and what it returns).
TEST(Camera, LesserMovesLeaveTheirDefinedPose)
{
    // Every move is IMMEDIATE, so the pose is final when the call returns; setRX(5096) ends at
    // 1000 and setRY(4000) at -96, each one turn of 4096 below the angle asked for.
    const int I = IPARAM::IMMEDIATE;
    struct Row {
        const char* move;
        std::function<std::vector<int>(CCamera&)> run;
        std::vector<int> pose;
    } rows[] = {
        {"move(-50) goes 50 forwards", [=](CCamera& c) { c.move(-50, I, 0); return Pose(c); },
         {10, 70, 30, 1024, 0, 0}},
        {"strafe(5) goes right", [=](CCamera& c) { c.strafe(5, I, 0); return Pose(c); }, {15, 20, 30, 1024, 0, 0}},
        {"updown(7) goes up", [=](CCamera& c) { c.updown(7, I, 0); return Pose(c); }, {10, 20, 37, 1024, 0, 0}},
        {"updownCompute(7) gives the point above and moves nothing",
         [](CCamera& c) {
             Vector3d out;
             c.updownCompute(7, out);
             return Pose(c, {out.x, out.y, out.z});
         },
         {10, 20, 30, 1024, 0, 0, 10, 20, 37}},
        {"move_to goes forwards by the distance to the point, level",
         [=](CCamera& c) { c.move_to(10, 80, 110, I, 0); return Pose(c); }, {10, 120, 30, 1024, 0, 0}},
        {"move_to, looking down, still keeps the height",
         [=](CCamera& c) {
             c.rx.set(512, I, 0); // half way down
             c.updateMatrix();
             // The distance to (10, 120, 30) is 100, but only its level part, about 100 × cos 45°
             // = 70, is added along +y, giving y 90 with z unchanged.
             c.move_to(10, 120, 30, I, 0);
             return Pose(c);
         },
         {10, 90, 30, 512, 0, 0}},
        {"setDX, setDY, setDZ add to the position",
         [=](CCamera& c) {
             c.setDX(5, I, 0);
             c.setDY(-3, I, 0);
             c.setDZ(4, I, 0);
             return Pose(c);
         },
         {15, 17, 34, 1024, 0, 0}},
        {"rotDY adds to the roll, turn after turn",
         [=](CCamera& c) {
             // 3000 + 3000 = 6000 is kept as it is, not reduced by a turn of 4096.
             c.rotDY(3000, I, 0);
             c.rotDY(3000, I, 0);
             return Pose(c);
         },
         {10, 20, 30, 1024, 6000, 0}},
        {"setRX takes the shorter way", [=](CCamera& c) { c.setRX(5096, I, 0); return Pose(c); },
         {10, 20, 30, 1000, 0, 0}},
        {"setRY takes the shorter way", [=](CCamera& c) { c.setRY(4000, I, 0); return Pose(c); },
         {10, 20, 30, 1024, -96, 0}},
        {"setPos(Vector3d&) sets all three coordinates",
         [=](CCamera& c) {
             Vector3d to(1, -2, 3);
             c.setPos(to, I, 0);
             return Pose(c);
         },
         {1, -2, 3, 1024, 0, 0}},
        {"goTo, eased: three quarters of the way, still moving",
         [](CCamera& c) {
             Vector3d dest(14, 24, 34), look(0, 0, 0);
             // Mode 1 eases: going from (10, 20, 30) to (14, 24, 34), each coordinate covers 3 of
             // its 4, the look point leaves the rotation as it was, and 1 means still moving.
             const int moving = c.goTo(dest, look, 10, 1);
             return Pose(c, {moving});
         },
         {13, 23, 33, 1024, 0, 0, 1}},
        {"goTo, eased: within a unit it arrives",
         [](CCamera& c) {
             Vector3d dest(11, 19, 30), look(0, 0, 0);
             const int moving = c.goTo(dest, look, 10, 1);
             return Pose(c, {moving});
         },
         {11, 19, 30, 1024, 0, 0, 0}},
        {"goTo, at a speed: one step towards the point, aiming at the look point",
         [](CCamera& c) {
             Vector3d dest(10, 220, 30), look(110, 70, 30);
             // Mode 0 steps by the speed: 50 along +y to y 70, then aims at the look point, which
             // lies along +x from there, so the yaw becomes -1024.
             const int moving = c.goTo(dest, look, 50, 0);
             return Pose(c, {moving});
         },
         {10, 70, 30, 1024, 0, -1024, 1}},
        {"goTo, at a speed: nearer than one step it arrives",
         [](CCamera& c) {
             Vector3d dest(10, 40, 30), look(110, 40, 30);
             // The destination is only 20 away, less than one step of 50, so the camera lands on
             // it and returns 0.
             const int moving = c.goTo(dest, look, 50, 0);
             return Pose(c, {moving});
         },
         {10, 40, 30, 1024, 0, -1024, 0}},
        {"computeSQDistToLineSight is the squared distance from the line of sight",
         [](CCamera& c) { return Pose(c, {c.computeSQDistToLineSight(Vector3d(13, 100, 34))}); },
         {10, 20, 30, 1024, 0, 0, 25}},
    };
    // In the last row the point (13, 100, 34) lies 3 off in x and 4 off in z from the line along
    // +y, so 9 + 16 = 25.
    for (const Row& row : rows) {
        // Each row gets a fresh camera, so one row's moves never reach the next.
        CCamera cam = LookingAlongY();
        EXPECT_EQ(row.run(cam), row.pose) << row.move;
    }
}
