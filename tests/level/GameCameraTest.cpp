// The game camera driven by a scripted hero: eye heights and distances, the
// default camera's lateral tracking speeds after a turn, hanging, the classic
// camera's quiet frames and hysteresis, the rotating camera's control mapping, the
// leap-kill orbit, the death and tutorial views, and the checkpoint record.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "Actors/Animation/AniMgr.h"
#include "Actors/Animation/AniObj.h"
#include "Actors/Animation/ZabrinAnim.h"
#include "Actors/Hero/ZabrinState.h"
#include "FakeLevelHero.h"
#include "Game.h"
#include "Level/CGameCamera.h"
#include "Level/Level.h"
#include "Lib3D/Camera.h"
#include "Lib3D/GX_Math.h"
#include "Storage/StoragePack.h"

using leveltest::FakeLevelHero;
typedef ZabrinState S;

namespace {

// Frame counts per animation for the leap-kill orbit.
class FrameCountObj : public CAniObj {
public:
    int frames[3] = {1, 1, 1};
    int Load(CAniReader&, u16*, u16, s16*, s16, s16*, s16, bool) override { return 0; }
    int BuildBaseMeshes(CBaseMesh*, bool) override { return 0; }
    int GetFrmCount(int ani) override
    {
        switch (ani) {
        case ZabrinAnim::JUMP_TAKEOFF2_TO_JUMP_KILL: return frames[0];
        case ZabrinAnim::JUMP_KILL_IDLE: return frames[1];
        case ZabrinAnim::JUMP_KILL_TO_STAND_KILL_2: return frames[2];
        default: return 0;
        }
    }
    int GetAniLenght(int) override { return 0; }
    int GetVtxCount(int) override { return 0; }
    int GetMeshFeatures(int) override { return 0; }
    bool IsMeshLoaded(int) override { return false; }
};

class FrameCountPlayer : public CAniMgr {
public:
    FrameCountObj obj;
    bool HasVertexAnimation() override { return false; }
    CAniObj* GetAniObj() const override { return const_cast<FrameCountObj*>(&obj); }
    int UpdateMesh(CMesh*, int, int) override { return 0; }
    void GetMovementOffset(VEC& out, int, int) override { out.Clear(); }
    void GetMovementOffsetShift(VEC& out, int, int) override { out.Clear(); }
    void GetPivotRot(B_QUAT&, int, int) override {}
};

class GameCamera : public ::testing::Test {
protected:
    void SetUp() override
    {
        level.pCamera = &renderer;
        level.pLib3D = nullptr;
        CGameCamera::m_forceUpdateAfterCutscene = 0;
        CGameCamera::m_combatCameraUpdate = 0;
        g_frameIncrement = g_frameIncrementTarget = 787;
        hero.position = Vector3d(1000, 1000, 0);
        level.SetHero(&hero);
        camera.Init();
        // The level's mission defaults reach the camera's working copies (the
        // copies live for the whole run).
        level.m_bMustUpdateOffsets = 1;
        level.m_bMustUpdateNewCameraOffsets = 1;
    }
    void TearDown() override
    {
        level.SetHero(nullptr);
        g_frameIncrement = g_frameIncrementTarget = 787;
        CGameCamera::m_game_fov = 30;
    }
    // Where the renderer's camera is headed (the goal of its eased position).
    Vector3d RendererGoal() const
    {
        return Vector3d(renderer.x.pEnd >> 10, renderer.y.pEnd >> 10, renderer.z.pEnd >> 10);
    }

    Level level;
    CCamera renderer;
    FakeLevelHero hero;
    CGameCamera camera{&level};
};

TEST_F(GameCamera, EyeHeightAndDistanceFollowTheHeroHeight)
{
    struct Case {
        const char* what;
        int z;
        BOOL walking;
        int sword;
        int h, l;
    } const cases[] = {
        {"ground", 0, 0, 0, 300, 1000},
        {"roof at 2.5 m", 250, 0, 0, 479, 1015},
        {"roof wins over walking", 250, 1, 0, 479, 1015},
        {"walking", 0, 1, 0, 400, 1000},
        {"combat", 250, 0, 1, 250, 800},
        {"32 m below", -3200, 0, 0, 1000, 1200},
        {"32 m up", 3200, 0, 0, 2600, 1200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int mode = 0; mode < 2; ++mode) {
            hero.position.z = c.z;
            hero.walking = c.walking;
            hero.swordOut = c.sword;
            hero.Stay(c.sword ? S::COMBAT_IDLE : S::RUN);
            hero.dir = 1024;
            if (mode == 0)
                camera.UpdateNew(1, 0);
            else
                camera.Update(1, 0);
            EXPECT_EQ(camera.m_lastEyeOffset.y, -c.l) << "mode " << mode;
            EXPECT_EQ(camera.m_lastEyeOffset.z, c.h) << "mode " << mode;
        }
    }
}

TEST_F(GameCamera, DefaultCameraWaitsAfterATurnThenAccelerates)
{
    // A lead of 4 m to the side the hero runs to, so that the catch-up is not far.
    level.m_targetXOffsetFromMidle = 400;
    level.m_bMustUpdateNewCameraOffsets = 1;
    hero.Stay(S::IDLE);
    camera.UpdateNew(1, 0);
    ASSERT_EQ(CGameCamera::target_x_offset_from_midle, 400);

    // The hero turns east and runs 10 cm a frame.
    hero.Turn(1024);
    hero.Stay(S::RUN);
    hero.moving = true;
    hero.groundResult = 1;
    std::vector<int> steps;
    for (int frame = 0; frame < 16; ++frame) {
        hero.position.x += 10;
        int before = camera.m_eyePos.x;
        camera.UpdateNew(1, 0);
        steps.push_back(camera.m_eyePos.x - before);
        EXPECT_EQ(renderer.posX(), camera.m_eyePos.x);
    }
    const std::vector<int> expected = {0, 0, 0, 0, 0, 0, 0, 20, 23, 26, 30, 34, 39, 44, 44, 44};
    EXPECT_EQ(steps, expected);
    // It heads for the hero plus the lead, on the side the hero runs to.
    EXPECT_LT(camera.m_eyePos.x, hero.position.x + 400);

    // A turn north (no lead): seven frames of rest again.
    hero.Turn(2048);
    int before = camera.m_eyePos.x;
    for (int frame = 0; frame < 7; ++frame)
        camera.UpdateNew(1, 0);
    EXPECT_EQ(camera.m_eyePos.x, before);
    camera.UpdateNew(1, 0);
    EXPECT_EQ(camera.m_eyePos.x, before - 20);
}

TEST_F(GameCamera, DefaultCameraCatchesUpAtOnceWhenFarBehind)
{
    hero.Stay(S::RUN);
    hero.moving = true;
    hero.groundResult = 1;
    camera.UpdateNew(1, 0);
    // The hero is carried 5 m east without turning: no wait, tracking at once.
    hero.framesToNotUpdate = hero.stepToUpdate = 0;
    hero.position.x += 500;
    const int before = camera.m_eyePos.x;
    camera.UpdateNew(1, 0);
    EXPECT_EQ(camera.m_eyePos.x - before, 20);
    EXPECT_EQ(hero.framesToNotUpdate, 8); // set to 7, then counted
}

TEST_F(GameCamera, ScriptTuningReachesTheCameraOnlyWhenFlagged)
{
    hero.Stay(S::RUN);
    level.m_minZOffset = 500;
    level.m_bMustUpdateOffsets = 0;
    camera.UpdateNew(1, 0);
    EXPECT_EQ(camera.m_lastEyeOffset.z, 300);
    level.m_bMustUpdateOffsets = 1;
    camera.UpdateNew(1, 0);
    EXPECT_EQ(camera.m_lastEyeOffset.z, 500);
    EXPECT_EQ(level.m_bMustUpdateOffsets, 0); // each mode clears the flags
    // The copies outlive the mission: the level's defaults come back flagged.
    level.m_minZOffset = 300;
    level.m_bMustUpdateOffsets = 1;
    camera.UpdateNew(1, 0);
    EXPECT_EQ(camera.m_lastEyeOffset.z, 300);
}

TEST_F(GameCamera, FieldOfViewTransition)
{
    CGameCamera::m_game_fov = 30;
    level.m_bMustUpdateFov = 1;
    level.m_fovStep = 2;
    level.m_stepsToChangeFov = 3;
    level.m_newFov = 40;
    hero.Stay(S::RUN);
    const int expected[4] = {32, 34, 40, 40};
    for (int frame = 0; frame < 4; ++frame) {
        camera.Update(1, 0);
        EXPECT_EQ(CGameCamera::m_game_fov, expected[frame]) << frame;
    }
    EXPECT_EQ(level.m_bMustUpdateFov, 0);
    EXPECT_EQ(level.m_newFov, 40);
}

TEST_F(GameCamera, HangingLowersTheFollowedPointAfterThirtyFrames)
{
    hero.position = Vector3d(1000, 1000, 500);
    hero.Stay(S::RUN);
    for (int i = 0; i < 40; ++i)
        camera.UpdateNew(1, 0);
    const int settled = camera.m_desiredTargetPos.z;
    EXPECT_EQ(camera.m_targetPos2.z, settled);

    hero.Stay(S::HANGWALL_IDLE);
    for (int frame = 1; frame <= 30; ++frame)
        camera.UpdateNew(1, 0);
    EXPECT_EQ(camera.m_desiredTargetPos.z, settled);
    camera.UpdateNew(1, 0);
    EXPECT_EQ(camera.m_desiredTargetPos.z, settled - 188);
    EXPECT_EQ(camera.m_targetPos2.z, settled - 40);
    camera.UpdateNew(1, 0);
    EXPECT_EQ(camera.m_targetPos2.z, settled - 80);
    // Another state resets the wait.
    hero.Stay(S::RUN);
    camera.UpdateNew(1, 0);
    EXPECT_EQ(hero.framesInHanging, 0);
}

TEST_F(GameCamera, ClassicCameraLeadsAndRestsOnABox)
{
    // Running north: the followed point leads 2 m ahead, at the look-at height.
    hero.Stay(S::RUN);
    hero.desiredDir = 2048;
    camera.Update(1, 0);
    EXPECT_EQ(camera.m_desiredTargetPos.y, hero.position.y + 200);
    EXPECT_EQ(camera.m_desiredTargetPos.x, hero.position.x);
    EXPECT_EQ(camera.m_desiredTargetPos.z, 150);

    // Idle on a box (not a mesh face), just changed state: nothing moves.
    for (int i = 0; i < 10; ++i)
        camera.Update(1, 0);
    hero.state = S::IDLE;
    hero.prevState = S::RUN;
    hero.groundResult = 2;
    const Vector3d followed = camera.m_targetPos2, eye = camera.m_eyePos, goal = RendererGoal();
    const Vector3d attractor = camera.m_eyePosAttractor;
    hero.position.y += 300;
    camera.Update(1, 0);
    EXPECT_TRUE(camera.m_desiredTargetPos.Equals(const_cast<Vector3d&>(followed)));
    EXPECT_TRUE(camera.m_eyePos.Equals(const_cast<Vector3d&>(eye)));
    EXPECT_TRUE(camera.m_eyePosAttractor.Equals(const_cast<Vector3d&>(attractor)));
    Vector3d now = RendererGoal();
    EXPECT_TRUE(now.Equals(const_cast<Vector3d&>(goal)));
}

TEST_F(GameCamera, ClassicHysteresisAtHeadingSouth)
{
    hero.Stay(S::RUN);
    hero.dir = 2048;
    camera.m_lastEyeOffset = Vector3d(0, 0, 0);
    camera.Update(1, 0);
    EXPECT_EQ(camera.m_lastEyeOffset.x, -50); // xo = xmax / 2
    camera.m_lastEyeOffset.x = 10;
    camera.Update(1, 0);
    EXPECT_EQ(camera.m_lastEyeOffset.x, 50); // xo = xmin / 2
    // Heading east: the full range.
    hero.dir = 1024;
    camera.Update(1, 0);
    EXPECT_EQ(camera.m_lastEyeOffset.x, -100);
}

TEST_F(GameCamera, ClassicHysteresisNearTheSmallHeadings)
{
    // Heading 256: the lead would be a quarter of the range (25), inside the
    // band around 0 where the eye keeps to the side it came from.
    struct Case {
        int lastX, wantX;
    } cases[] = {{-10, -50}, {10, 50}};
    hero.Stay(S::RUN);
    hero.dir = 256;
    for (const Case& c : cases) {
        camera.m_lastEyeOffset = Vector3d(c.lastX, 0, 0);
        camera.Update(1, 0);
        EXPECT_EQ(camera.m_lastEyeOffset.x, c.wantX) << "from " << c.lastX;
    }
}

TEST_F(GameCamera, ScriptTuningOfTheSideAndDistanceReachesTheCamera)
{
    // Flagged by a script, the level's lateral range reaches the classic camera
    // (heading east: the whole range) and its distance the default camera.
    hero.Stay(S::RUN);
    hero.dir = 1024;
    const int minX = level.m_minXOffset, maxX = level.m_maxXOffset, minY = level.m_minYOffset;
    level.m_maxXOffset = 240;
    level.m_minXOffset = -240;
    level.m_bMustUpdateOffsets = 1;
    camera.Update(1, 0);
    EXPECT_EQ(camera.m_lastEyeOffset.x, -240);
    level.m_minYOffset = 700;
    level.m_bMustUpdateOffsets = 1;
    camera.UpdateNew(1, 0);
    EXPECT_EQ(camera.m_lastEyeOffset.y, -700);
    // The copies outlive the mission: the level's defaults come back flagged.
    level.m_minXOffset = minX;
    level.m_maxXOffset = maxX;
    level.m_minYOffset = minY;
    level.m_bMustUpdateOffsets = 1;
    camera.Update(1, 0);
    EXPECT_EQ(camera.m_lastEyeOffset.x, -maxX);
}

TEST_F(GameCamera, RotatingCameraMapsBearingsToControlAngles)
{
    const int angles[8] = {256, 768, 1024, 2048, 2560, 2560, 3072, 4096};
    struct Case {
        int bearing, expected;
    } const cases[] = {
        {0, 0},       {255, 0},     {256, 0},     {512, 512},   {768, 1024}, {1024, 1024},
        {1536, 1536}, {2047, 2047}, {2048, 2048}, {2559, 2048}, {2560, 3072}, {3072, 3072},
        {3584, 3584}, {4095, 4095},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CGameCamera::RotatingControlAngle(angles, c.bearing), c.expected) << c.bearing;
    // The end of the last quarter wraps to 0.
    const int flat[8] = {0, 0, 1024, 1024, 2048, 2048, 3072, 3072};
    EXPECT_EQ(CGameCamera::RotatingControlAngle(flat, 3500), 0);

    // The eye stands beyond the hero on the line from the centre.
    level.m_cameraCenterX = 1000;
    level.m_cameraCenterY = 0;
    for (int i = 0; i < 8; ++i)
        level.m_cameraAngles[i] = (i + 1) / 2 * 1024; // control angle = bearing
    hero.position = Vector3d(1000, 1000, 0); // due north of the centre
    hero.Stay(S::RUN);
    camera.UpdateRotatingCamera(1, 0);
    EXPECT_EQ(camera.m_eyePos.x, 1000);
    EXPECT_EQ(camera.m_eyePos.y, 1800);
    EXPECT_EQ(hero.dirOffset, 2048);
    EXPECT_EQ(renderer.posY(), 1800);
    hero.position = Vector3d(2000, 0, 0); // due east
    camera.UpdateRotatingCamera(1, 0);
    EXPECT_EQ(camera.m_eyePos.x, 2800);
    EXPECT_EQ(camera.m_eyePos.y, 0);
    EXPECT_EQ(hero.dirOffset, 1024);
}

class LeapKillOrbit : public GameCamera {
protected:
    // Runs the orbit for `frames` frames and lists each new eye goal's angle.
    std::vector<int> Run(int a, int b, int c, int frames)
    {
        player.obj.frames[0] = a;
        player.obj.frames[1] = b;
        player.obj.frames[2] = c;
        hero.player = &player;
        hero.anim = ZabrinAnim::IDLE_TO_JUMP_PREP3;
        EXPECT_FALSE(camera.UpdateQuorvanationCamera(1));
        hero.Stay(S::HAWK_QUORVANATE);
        hero.anim = ZabrinAnim::JUMP_KILL_IDLE;
        std::vector<int> angles;
        for (int i = 0; i < frames; ++i) {
            EXPECT_TRUE(camera.UpdateQuorvanationCamera(1));
            Vector3d goal = RendererGoal();
            EXPECT_EQ(goal.z, hero.position.z + 200);
            int angle = -1;
            for (int candidate = -1024; candidate <= 1024; ++candidate) {
                Vector3d eye(0, -240, 0);
                eye.RotateZ(candidate);
                eye += hero.position + Vector3d(0, 0, 200);
                if (eye.Equals(goal)) {
                    angle = candidate;
                    break;
                }
            }
            if (angles.empty() || angles.back() != angle)
                angles.push_back(angle);
        }
        return angles;
    }
    FrameCountPlayer player;
};

TEST_F(LeapKillOrbit, SixPositionsFromLeftToRight)
{
    // 3 + 3 + 3 frames: 6 frame lengths, six positions.
    std::vector<int> angles = Run(3, 3, 3, 200);
    // Positions that share a rotated eye are told apart by their exact angles.
    ASSERT_EQ(angles.size(), 6u);
    const int expected[6] = {-1024, -615, -205, 204, 614, 1024};
    for (int i = 0; i < 6; ++i) {
        Vector3d want(0, -240, 0), got(0, -240, 0);
        want.RotateZ(expected[i]);
        got.RotateZ(angles[i]);
        EXPECT_TRUE(want.Equals(got)) << i << ": " << angles[i];
    }
    EXPECT_EQ(camera.m_nfr_old, 5);
}

TEST_F(LeapKillOrbit, FewerFramesGiveFewerPositions)
{
    struct Case {
        int a, b, c;
        std::vector<int> expected;
    } const cases[] = {
        {2, 2, 2, {-1024, 0, 1024}},
        {3, 2, 2, {-1024, -342, 341, 1024}},
        // Shorter than two frames together: one position, no division by zero.
        {2, 1, 1, {-1024}},
        {1, 1, 1, {-1024}},
    };
    for (const Case& c : cases) {
        camera.Init();
        std::vector<int> angles = Run(c.a, c.b, c.c, 200);
        ASSERT_EQ(angles.size(), c.expected.size()) << c.a << c.b << c.c;
        for (size_t i = 0; i < angles.size(); ++i) {
            Vector3d want(0, -240, 0), got(0, -240, 0);
            want.RotateZ(c.expected[i]);
            got.RotateZ(angles[i]);
            EXPECT_TRUE(want.Equals(got)) << i << ": " << angles[i];
        }
    }
}

TEST_F(LeapKillOrbit, EachPositionFreezesSevenFramesThenRunsAtHalfSpeed)
{
    Run(3, 3, 3, 0);
    std::vector<int> accumulator;
    for (int i = 0; i < 9; ++i) {
        camera.UpdateQuorvanationCamera(1);
        accumulator.push_back(camera.m_hawkQuorvanationFrame);
    }
    const std::vector<int> expected = {0, 0, 0, 0, 0, 0, 0, 393, 786};
    EXPECT_EQ(accumulator, expected);
    EXPECT_EQ(g_frameIncrement, 393);
    // The next position (at 1024) freezes again.
    while (camera.m_nfr_old == 0)
        camera.UpdateQuorvanationCamera(1);
    EXPECT_EQ(camera.m_hawkQuorvanationFrameFreeze, 0);
    const int at = camera.m_hawkQuorvanationFrame;
    for (int i = 0; i < 7; ++i)
        camera.UpdateQuorvanationCamera(1);
    EXPECT_EQ(camera.m_hawkQuorvanationFrame, at);
    EXPECT_EQ(g_frameIncrement, 0);
    camera.UpdateQuorvanationCamera(1);
    EXPECT_EQ(camera.m_hawkQuorvanationFrame, at + 393);
    // Other animations end the orbit.
    hero.anim = ZabrinAnim::IDLE_WAIT;
    EXPECT_FALSE(camera.UpdateQuorvanationCamera(1));
}

TEST_F(GameCamera, DeathViewGlidesInThenCircles)
{
    // The camera stands 10 m south of the hero and 6 m up.
    renderer.setPos(1000, 0, 600, IPARAM::IMMEDIATE, 0);
    renderer.update();
    hero.Stay(S::DEAD);
    camera.SetState(CGameCamera::CAM_DEATH_ZOOM_IN);
    int frames = 0;
    while (camera.GetState() == CGameCamera::CAM_DEATH_ZOOM_IN && frames < 200) {
        EXPECT_EQ(camera.UpdateDeathCamera(1), 1);
        ++frames;
    }
    ASSERT_EQ(camera.GetState(), CGameCamera::CAM_DEATH_ROTATE);
    EXPECT_GT(frames, 1);
    // Arrived when no coordinate is 10 or more above the goal 4.8 m south of the
    // hero and 4 m up: the height decides here.
    EXPECT_LT(renderer.posZ() - 400, 10);
    EXPECT_LT(renderer.posY() - 520, 10);
    EXPECT_EQ(renderer.posX(), 1000);

    // Circling: each frame the eye stands 16 units further round than the
    // bearing it was seen from.
    for (int i = 0; i < 5; ++i) {
        int bearing = AngleDiff(renderer.posX() - 1000, renderer.posY() - 1000, 0);
        camera.UpdateDeathCamera(1);
        Vector3d want(0, -480, 0);
        want.RotateZ((bearing + 16) & 4095);
        EXPECT_EQ(renderer.posX(), 1000 + want.x);
        EXPECT_EQ(renderer.posY(), 1000 + want.y);
        EXPECT_EQ(renderer.posZ(), 400);
    }
    EXPECT_EQ(camera.GetState(), CGameCamera::CAM_DEATH_ROTATE);
}

TEST_F(GameCamera, FailureFreezesTheWorldEveryFrame)
{
    hero.Stay(S::FAILURE);
    camera.SetState(CGameCamera::CAM_DEATH_ROTATE);
    for (int i = 0; i < 3; ++i) {
        g_frameIncrement = 787;
        camera.UpdateDeathCamera(1);
        EXPECT_EQ(g_frameIncrement, 0);
        // 3.4 m from the hero, 1 m above its feet without a body point.
        Vector3d eye(renderer.posX() - 1000, renderer.posY() - 1000, 0);
        EXPECT_NEAR(eye.x * eye.x + eye.y * eye.y, 340 * 340, 700);
        EXPECT_EQ(renderer.posZ(), 100);
    }
}

TEST_F(GameCamera, TutorialCloseUpKeepsItsBearing)
{
    renderer.setPos(1000 + 1000, 1000, 300, IPARAM::IMMEDIATE, 0); // due east of the hero
    renderer.update();
    camera.SetState(CGameCamera::CAM_TUTORIAL_ZOOM_IN);
    for (int i = 0; i < 100; ++i)
        camera.UpdateDeathCamera(1);
    EXPECT_EQ(camera.GetState(), CGameCamera::CAM_TUTORIAL_ZOOM_IN);
    EXPECT_NEAR(renderer.posX(), 1000 + 640, 2);
    EXPECT_NEAR(renderer.posY(), 1000, 2);
    EXPECT_EQ(renderer.posZ(), 400);
    // Any other state changes nothing.
    camera.SetState(CGameCamera::CAM_NORMAL);
    renderer.setPos(0, 0, 0, IPARAM::IMMEDIATE, 0);
    camera.UpdateDeathCamera(1);
    EXPECT_EQ(renderer.posX(), 0);
}

TEST_F(GameCamera, CheckpointRecordRoundTrips)
{
    hero.Stay(S::RUN);
    for (int i = 0; i < 5; ++i)
        camera.UpdateNew(1, 0);
    camera.m_hawkQuorvanationFrame = 1234;
    camera.m_hawkQuorvanationFrameFreeze = 3;
    camera.m_nfr_old = 2;
    camera.m_isCamUpdateForced = true;
    // The checkpoint's run-length pack: a byte follows the record, as the
    // checkpoint's other blocks do.
    u8 buffer[256] = {};
    StoragePack out(buffer, sizeof(buffer));
    EXPECT_EQ(camera.SaveCamera(&out), 1);
    out.WriteU8(0x5A);
    out.WriteU8(0);

    // Field by field, little-endian: the eye first, the flag last, 105 bytes.
    u8 raw[CGameCamera::RECORD_SIZE + 1];
    StoragePack decode(buffer, sizeof(buffer));
    decode.Read(raw, sizeof(raw));
    EXPECT_EQ(CGameCamera::RECORD_SIZE, 105);
    EXPECT_EQ(raw[0] | raw[1] << 8 | raw[2] << 16 | raw[3] << 24, camera.m_eyePos.x);
    EXPECT_EQ(raw[104], 1);
    EXPECT_EQ(raw[105], 0x5A);

    CGameCamera loaded(&level);
    StoragePack in(buffer, sizeof(buffer));
    loaded.LoadCamera(&in);
    EXPECT_EQ(in.ReadU8(), 0x5A);
    EXPECT_TRUE(loaded.m_eyePos.Equals(camera.m_eyePos));
    EXPECT_TRUE(loaded.m_targetPos2.Equals(camera.m_targetPos2));
    EXPECT_TRUE(loaded.m_lastEyeOffset.Equals(camera.m_lastEyeOffset));
    EXPECT_EQ(loaded.m_fov, camera.m_fov);
    EXPECT_EQ(loaded.m_hawkQuorvanationFrame, 1234);
    EXPECT_EQ(loaded.m_nfr_old, 2);
    EXPECT_TRUE(loaded.m_isCamUpdateForced);
}

// The camera's small operations: the hero's height against the roof line, and
// the death view started without the level's SetState.
TEST_F(GameCamera, RoofTestAndDeathViewStart)
{
    const struct {
        const char* name;
        int heroZ, state;
        std::function<int(CGameCamera&)> call;
        int want, wantState;
    } rows[] = {
        {"IsQuorvanOnRoof at 200", 200, CGameCamera::CAM_NORMAL,
         [](CGameCamera& c) { return (int)c.IsQuorvanOnRoof(); },
         0, CGameCamera::CAM_NORMAL},
        {"IsQuorvanOnRoof at 201", 201, CGameCamera::CAM_NORMAL,
         [](CGameCamera& c) { return (int)c.IsQuorvanOnRoof(); },
         1, CGameCamera::CAM_NORMAL},
        {"StartDeathCamera", 0, CGameCamera::CAM_NORMAL,
         [](CGameCamera& c) {
             c.StartDeathCamera();
             return 0;
         },
         0, CGameCamera::CAM_DEATH_ZOOM_IN},
        {"StartDeathCamera over the tutorial view", 0, CGameCamera::CAM_TUTORIAL_ZOOM_IN,
         [](CGameCamera& c) {
             c.StartDeathCamera();
             return 0;
         },
         0, CGameCamera::CAM_DEATH_ZOOM_IN},
    };
    for (const auto& r : rows) {
        hero.position.z = r.heroZ;
        camera.SetState(r.state);
        EXPECT_EQ(r.call(camera), r.want) << r.name;
        EXPECT_EQ(camera.GetState(), r.wantState) << r.name;
    }
    // Without a hero nobody is on a roof.
    level.SetHero(nullptr);
    EXPECT_FALSE(camera.IsQuorvanOnRoof());
}

} // namespace
