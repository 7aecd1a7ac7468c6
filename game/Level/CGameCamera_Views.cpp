// The game camera's short views: the orbit around the hero during a leap kill
// from height, the death view that swoops in and circles, and the tutorial
// close-up.
#include "Actors/Animation/AniMgr.h"
#include "Actors/Animation/ZabrinAnim.h"
#include "Actors/Hero/ZabrinState.h"
#include "Game.h"
#include "Level/CGameCamera.h"
#include "Level/Level.h"
#include "Level/LevelHero.h"
#include "Lib3D/Camera.h"
#include "Lib3D/GX_Math.h"

namespace {

// Angles run 0..4095 per turn, so HALF_TURN and QUARTER_TURN are 180 and 90 degrees; the
// slow-motion values go to Level::SetSlowMotionTarget.
enum {
    HALF_TURN = 2048,
    QUARTER_TURN = 1024,
    ORBIT_VELOCITY = 50,
    ORBIT_LOOK_Z = 50,
    SLOW_MOTION_FROZEN = 0,
    SLOW_MOTION_HALF = 50,
    LOOK_AHEAD = 60,
    DEATH_LOOK_Z = 20,
    DEATH_VELOCITY = 100,
    ARRIVED = 10,
    TUTORIAL_DIST = 640,
    TUTORIAL_HIGH = 400,
    TUTORIAL_LOOK_Z = 90,
    PLACEHOLDER_PRECISION = 8,
};

// The three animations of a leap kill: the orbit runs only while the hero plays one of them, and
// their frame counts are summed to size it.
const int LEAP_KILL_ANIMS[] = {ZabrinAnim::JUMP_TAKEOFF2_TO_JUMP_KILL, ZabrinAnim::JUMP_KILL_IDLE,
                               ZabrinAnim::JUMP_KILL_TO_STAND_KILL_2};

// (0, -dist, 0) turned to a heading, plus a point.
Vector3d AlongHeading(int dist, int heading, const Vector3d& from)
{
    // Example: dist 240, heading 0 and from (10, 20, 0) give (10, -220, 0); a negative dist, as
    // with LOOK_AHEAD, puts the point on the other side.
    Vector3d v(0, -dist, 0);
    v.RotateZ(heading);
    return v + from;
}

// Nine tenths of the old look-at point and one tenth of the new.
Vector3d Blend(const Vector3d& old, const Vector3d& to)
{
    // Applied once a frame it eases toward the new point: x 100 toward 200 gives 110, then 119.
    return (old * 90 + to * 10) / 100;
}

} // namespace

bool CGameCamera::UpdateQuorvanationCamera(int)
{
    ILevelHero* hero = m_pLevel->m_pHero;
    CAniMgr* player = hero ? hero->GetAnimation() : nullptr;
    const int anim = hero ? hero->GetCurrentAnim() : -1;
    bool leapKill = false;
    for (int a : LEAP_KILL_ANIMS)
        leapKill = leapKill || anim == a;
    if (!leapKill || !player) {
        // The jump's preparation resets the orbit, so the next leap kill starts at position 0 with
        // a full freeze.
        if (anim == ZabrinAnim::IDLE_TO_JUMP_PREP3) {
            m_hawkQuorvanationFrame = 0;
            m_hawkQuorvanationFrameFreeze = 0;
            m_nfr_old = 0;
        }
        return false;
    }

    // Every new orbit position starts with frozen frames, then runs at half speed.
    if (m_hawkQuorvanationFrameFreeze < HAWK_CAM_FREEZE_FRAMES) {
        m_pLevel->SetSlowMotionTarget(SLOW_MOTION_FROZEN, 1);
        if (++m_hawkQuorvanationFrameFreeze == HAWK_CAM_FREEZE_FRAMES)
            m_pLevel->SetSlowMotionTarget(SLOW_MOTION_HALF, 1);
    }
    m_hawkQuorvanationFrame += g_frameIncrement;

    int total = 0;
    for (int a : LEAP_KILL_ANIMS)
        total += player->GetFramesCount(a);
    // n is the number of orbit positions: whole frames over all three animations, capped at six.
    int n = total >> CAniMgr::FRAME_SHIFT;
    if (n > HAWK_CAM_POSITION_NUM)
        n = HAWK_CAM_POSITION_NUM;

    // Animations shorter than two frames together give one orbit position.
    int i = 0;
    if (n > 1 && total > 0) {
        // Maps elapsed time onto a position with a 64-bit product: n 6, total 600 and frame 250
        // give 6*250/600 = 2.
        i = (int)((long long)n * m_hawkQuorvanationFrame / total);
        if (i > n - 1)
            i = n - 1;
        if (i < 0)
            i = 0;
    }
    if (i != m_nfr_old) {
        // Reaching a new position restarts the freeze above, so each position begins with eight
        // frozen frames.
        m_hawkQuorvanationFrameFreeze = 0;
        m_nfr_old = i;
    }
    // Positions spread evenly from -1024 to +1024, half a turn around the hero: n 6 and i 2 give
    // -1024 - (-4096/5) = -1024 + 819 = -205.
    const int angle = n > 1 ? -QUARTER_TURN - (i * -HALF_TURN) / (n - 1) : -QUARTER_TURN;

    Frame f;
    ReadHero(f, IsCombatView(hero));
    SetDesiredCamPosNew();

    Vector3d eye(0, -HAWK_CAM_DIST, 0);
    eye.RotateZ(angle);
    eye += f.pos + Vector3d(0, 0, HAWK_CAM_HIGH);
    CCamera* cam = m_pLevel->pCamera;
    // Without a renderer camera the orbit still advances and counts as placed.
    if (!cam)
        return true;
    cam->setPos(eye, IPARAM::CUBIC, ORBIT_VELOCITY);
    Vector3d look = f.pos + Vector3d(0, 0, ORBIT_LOOK_Z);
    // At the first position the look-at eases from where the camera was looking; later positions
    // snap to the hero.
    if (m_nfr_old == 0) {
        m_targetPos = Blend(m_targetPos, look);
        cam->lookAt(m_targetPos, IPARAM::IMMEDIATE, 0);
    } else {
        cam->lookAt(look, IPARAM::IMMEDIATE, 0);
    }
    cam->update();
    return true;
}

int CGameCamera::UpdateDeathCamera(int)
{
    ILevelHero* hero = m_pLevel->m_pHero;
    CCamera* cam = m_pLevel->pCamera;
    // Returns 1 in every case, and places nothing when there is no hero or no camera.
    if (!hero || !cam)
        return 1;
    const Vector3d pos = hero->GetPosition();
    const int dir = hero->GetDir();
    int d = DEATH_CAM_DIST, h = DEATH_CAM_HIGH;
    Vector3d p = AlongHeading(-LOOK_AHEAD, dir, pos);
    if (hero->getState() == ZabrinState::FAILURE) {
        m_pLevel->SetSlowMotionTarget(SLOW_MOTION_FROZEN, 1);
        d = FAILURE_CAM_DIST;
        // The tracked body point: placeholder 0 of mesh 0, translation x 256.
        MAT m;
        if (CAniMgr* player = hero->GetAnimation()) {
            player->BuildFrame();
            player->GetOrientedPlaceholder(m, 0, 0, PLACEHOLDER_PRECISION);
        }
        p = Vector3d(m.m30 >> 8, m.m31 >> 8, m.m32 >> 8);
        p.RotateZ(dir);
        p += pos;
        // h keeps the eye FAILURE_CAM_HIGH above the tracked body point rather than above the
        // hero's feet.
        h = p.z - pos.z + FAILURE_CAM_HIGH;
    } else {
        p.z += DEATH_LOOK_Z;
    }
    // The side from which the camera now sees the hero.
    int b = AngleDiff(cam->posX() - pos.x, cam->posY() - pos.y, 0);

    switch (m_state) {
    case CAM_DEATH_ZOOM_IN: {
        Vector3d goal = AlongHeading(d, b & 4095, pos) + Vector3d(0, 0, h);
        cam->setPos(goal, IPARAM::LINEAR, DEATH_VELOCITY);
        m_targetPos = Blend(m_targetPos, p);
        cam->lookAt(m_targetPos, IPARAM::IMMEDIATE, 0);
        cam->update();
        // The camera's x, y and z minus the goal's must each be under 10 before the circling
        // starts.
        if (cam->posX() - goal.x < ARRIVED && cam->posY() - goal.y < ARRIVED && cam->posZ() - goal.z < ARRIVED)
            m_state = CAM_DEATH_ROTATE;
        break;
    }
    case CAM_DEATH_ROTATE: {
        b += DEATH_CAM_ROT_SPEED;
        // The bearing is read back from the camera each frame and the eye is set 16 past it, so
        // the camera circles 16 angle units per frame: bearing 1000 puts it at 1016.
        Vector3d eye = AlongHeading(d, (b + DEATH_CAM_ROT_SPEED) & 4095, pos) + Vector3d(0, 0, h);
        cam->setPos(eye, IPARAM::IMMEDIATE, 0);
        m_targetPos = p;
        cam->lookAt(p, IPARAM::IMMEDIATE, 0);
        cam->update();
        break;
    }
    // The tutorial close-up eases in and then holds; nothing here moves it on to
    // CAM_TUTORIAL_IDLE.
    case CAM_TUTORIAL_ZOOM_IN: {
        Vector3d goal = AlongHeading(TUTORIAL_DIST, b & 4095, pos) + Vector3d(0, 0, TUTORIAL_HIGH);
        cam->setPos(goal, IPARAM::LINEAR, DEATH_VELOCITY);
        Vector3d q = AlongHeading(-LOOK_AHEAD, dir, pos) + Vector3d(0, 0, TUTORIAL_LOOK_Z);
        m_targetPos = Blend(m_targetPos, q);
        cam->lookAt(m_targetPos, IPARAM::IMMEDIATE, 0);
        cam->update();
        break;
    }
    // The other states place nothing here.
    default:
        break;
    }
    return 1;
}
