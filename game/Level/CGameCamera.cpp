// The game camera's follow modes: the default camera (type 0), the classic follow
// camera (type 1) and the rotating camera around a centre (any other type), with
// their shared tuning, snapping and the checkpoint record.
#include "Level/CGameCamera.h"

#include "Actors/Animation/ZabrinAnim.h"
#include "Actors/Hero/ZabrinState.h"
#include "Level/Level.h"
#include "Level/LevelHero.h"
#include "Lib3D/Camera.h"
#include "Lib3D/GX_Math.h"
#include "Lib3D/Lib3D.h"
#include "Storage/StoragePack.h"

// These statics are shared by every camera. The offset ranges start from the k_ constants and are
// overwritten from Level when its update flags are raised.
int CGameCamera::m_game_fov = 30;
// Frames still to be forced after a cutscene; BeginFrame counts it down.
int CGameCamera::m_forceUpdateAfterCutscene = 0;
// Lateral tracking speed in combat; UpdateNew raises it and lowers it by one each frame.
int CGameCamera::m_combatCameraUpdate = 0;
int CGameCamera::eyeOffset_x_min_other = k_eyeOffset_x_min_other;
int CGameCamera::eyeOffset_x_max_other = k_eyeOffset_x_max_other;
int CGameCamera::eyeOffset_l_min = k_eyeOffset_l_min;
int CGameCamera::eyeOffset_l_max = k_eyeOffset_l_max;
int CGameCamera::eyeOffset_h_min = k_eyeOffset_h_min;
int CGameCamera::eyeOffset_h_max = k_eyeOffset_h_max;
int CGameCamera::lookAt_offset_z_min = k_lookAt_offset_z_min;
int CGameCamera::lookAt_offset_z_max = k_lookAt_offset_z_max;
int CGameCamera::target_x_offset_from_midle = k_target_x_offset_from_midle;
int CGameCamera::Vertical_Back_Offset = k_Vertical_Back_Offset;
int CGameCamera::Vertical_Front_Offset = k_Vertical_Front_Offset;

namespace {

typedef ZabrinState S;

enum {
    EASE = 819,          // about a fifth of the gap per frame (Q12)
    HEIGHT_RANGE = 3200, // cm over which the eye climbs its whole range
    ROOF_Z = 200,
    UNDERGROUND_Z = -200,
    COMBAT_LOOK_Z = 100,
    FOLLOW_SPEED = 100,
    HANG_FOLLOW_SPEED = 40,
    HANG_WAIT_FRAMES = 30,
    HANG_DROP = 188,
    HANG_DROP_BELOW_GROUND = 94,
    // UpdateNew starts lateral tracking of a moving hero only once framesToNotUpdate exceeds this.
    FRAMES_BEFORE_TRACKING = 6,
    // Cap of the tracking step; it is TRACK_STEPS_ROPE while the hero is in ROPE_IDLE.
    TRACK_STEPS = 7,
    TRACK_STEPS_ROPE = 40,
    LADDER_SHIFT = 256,
    // Value of the hero's ground result that counts as standing on a mesh face.
    MESH_FACE = 1,
    CLASSIC_X_VELOCITY = 128,
};

void Ease(int& v, int a)
{
    // Moves 819/4096 of the gap, rounding down with an arithmetic shift. From 0 toward 1000 the
    // step is 199, but a positive gap under 6 is never closed: 5 * 819 >> 12 = 0.
    v += ((a - v) * EASE) >> 12;
}

void Ease(Vector3d& v, const Vector3d& a)
{
    Ease(v.x, a.x);
    Ease(v.y, a.y);
    Ease(v.z, a.z);
}

// Moves c toward g by at most s.
void Approach(int& c, int g, int s)
{
    // Never overshoots. For example, c=0, g=250, s=100 goes 100, 200, then 250.
    if (c < g)
        c = c + s < g ? c + s : g;
    else if (c > g)
        c = c - s > g ? c - s : g;
}

// Lead of the followed point for each eighth of a turn of the desired heading:
// straight (s) or diagonal (d) components, as signs.
struct Lead {
    int sx, sy;
    bool diagonal;
};
// Indexed by Sector >> 9. Entries 2 and 6 take the straight length, the rest the diagonal length,
// in SetDesiredCamPos.
const Lead LEADS[8] = {{0, -1, true}, {1, -1, true}, {1, 0, false}, {1, 1, true},
                       {0, 1, true},  {-1, 1, true}, {-1, 0, false}, {-1, -1, true}};

int Sector(int dir)
{
    // Rounds a heading to the nearest eighth of a turn, 0..3584, wrapping past 4096. For example,
    // 300 gives 512 and 4000 gives 0.
    return (dir + 256) & 0xE00;
}

} // namespace

CGameCamera::CGameCamera(Level* level)
    : m_pLevel(level), m_fov(0), m_fovAttractor(0), m_hawkQuorvanationFrame(0), m_hawkQuorvanationFrameFreeze(0),
      m_nfr_old(0), m_state(CAM_NORMAL), m_isCamUpdateForced(false)
{
}

void CGameCamera::Init()
{
    // With a hero, the camera snaps to him. Without one, everything is set to the zero vector
    // immediately.
    ILevelHero* hero = m_pLevel->m_pHero;
    if (hero) {
        MoveToPosition(hero->GetPosition());
    } else {
        Vector3d zero;
        Set(zero, zero, m_game_fov, true);
        m_desiredTargetPos = zero;
    }
    m_hawkQuorvanationFrame = 0;
    m_hawkQuorvanationFrameFreeze = 0;
    m_nfr_old = 0;
}

void CGameCamera::Set(const Vector3d& eye, const Vector3d& target, int fov, bool immediate)
{
    // Attractors are always updated. Only an immediate set also moves the current values, skipping
    // the easing.
    m_eyePosAttractor = eye;
    m_targetPosAttractor = target;
    m_fovAttractor = fov;
    if (immediate) {
        m_eyePos = eye;
        m_targetPos = target;
        m_fov = fov;
    }
}

void CGameCamera::MoveToPosition(Vector3d p)
{
    // Eye and target start on the same point; the one Update call that follows pushes the eye out
    // to its offset.
    Set(p, p, m_game_fov, true);
    m_desiredTargetPos = p;
    m_targetPos2 = p;
    if (m_pLevel->pCamera)
        m_pLevel->pCamera->setPos(p, IPARAM::IMMEDIATE, 0);
    Update(1, 0);
}

bool CGameCamera::IsQuorvanOnRoof()
{
    // On a roof means higher than 200.
    return m_pLevel->m_pHero && m_pLevel->m_pHero->GetPosition().z > ROOF_Z;
}

bool CGameCamera::IsCombatView(ILevelHero* hero)
{
    // The view is a combat view with the sword out or while unsheathing, except in combat run,
    // combat walk and the wall-climb states.
    if (!hero->HasSwordOut() && hero->GetCurrentAnim() != ZabrinAnim::SW_UNSHEATH)
        return false;
    int s = hero->getState();
    return s != S::COMBAT_RUN && s != S::COMBAT_WALK && !(s >= S::WALLCLIMB_IDLE && s <= S::WALLCLIMB_EVADE_R);
}

void CGameCamera::ReadHero(Frame& f, bool combat)
{
    ILevelHero* hero = m_pLevel->m_pHero;
    // The frame is cached in m_frame because SetDesiredCamPos and SetDesiredCamPosNew read it.
    // BeginFrame must therefore run before them.
    f.hero = hero;
    f.state = hero->getState();
    f.prevState = hero->getPrevState();
    f.anim = hero->GetCurrentAnim();
    f.pos = hero->GetPosition();
    f.combat = combat;
    // Walking does not count while attached to a tarpit.
    f.walking = hero->IsWalking() && !hero->IsAttachedToTarpit();
    f.meshGround = hero->GetGroundResult() == MESH_FACE;
    m_frame = f;
}

bool CGameCamera::BeginFrame(Frame& f, bool combat)
{
    // While the post-cutscene countdown runs, the frame is forced and the combat view is off.
    // m_isCamUpdateForced stays set until the followed point reaches its goal.
    bool recovering = m_forceUpdateAfterCutscene > 0;
    if (recovering) {
        combat = false;
        m_isCamUpdateForced = true;
        --m_forceUpdateAfterCutscene;
    }
    ReadHero(f, combat);
    FovTransitionStart();
    return recovering;
}

void CGameCamera::FovTransitionStart()
{
    Level* L = m_pLevel;
    // During a requested change, the step is added each frame and the last step snaps to the exact
    // new field of view. This drops any rounding left by the steps. Otherwise the level's target
    // simply mirrors the current field of view.
    if (L->m_bMustUpdateFov) {
        m_game_fov += L->m_fovStep;
        if (L->m_stepsToChangeFov == 1)
            m_game_fov = L->m_newFov;
    } else {
        L->m_newFov = m_game_fov;
    }
}

void CGameCamera::EndFrame()
{
    // Runs after every Refresh call of the frame. It counts the field-of-view steps down and
    // clears the offset flags, so a raised flag applies for one frame only.
    Level* L = m_pLevel;
    if (L->m_stepsToChangeFov > 0)
        --L->m_stepsToChangeFov;
    if (L->m_stepsToChangeFov == 0)
        L->m_bMustUpdateFov = 0;
    L->m_bMustUpdateOffsets = 0;
    L->m_bMustUpdateNewCameraOffsets = 0;
}

void CGameCamera::RefreshXOffsets()
{
    Level* L = m_pLevel;
    if (L->m_bMustUpdateOffsets && (eyeOffset_x_min_other != L->m_minXOffset || eyeOffset_x_max_other != L->m_maxXOffset)) {
        eyeOffset_x_min_other = L->m_minXOffset;
        eyeOffset_x_max_other = L->m_maxXOffset;
    }
}

void CGameCamera::RefreshLHOffsets()
{
    Level* L = m_pLevel;
    if (!L->m_bMustUpdateOffsets)
        return;
    if (eyeOffset_l_min != L->m_minYOffset || eyeOffset_l_max != L->m_maxYOffset) {
        eyeOffset_l_min = L->m_minYOffset;
        eyeOffset_l_max = L->m_maxYOffset;
    }
    if (eyeOffset_h_min != L->m_minZOffset || eyeOffset_h_max != L->m_maxZOffset) {
        eyeOffset_h_min = L->m_minZOffset;
        eyeOffset_h_max = L->m_maxZOffset;
    }
    if (lookAt_offset_z_min != L->m_lookAtOffsetZMin || lookAt_offset_z_max != L->m_lookAtOffsetZMax) {
        lookAt_offset_z_min = L->m_lookAtOffsetZMin;
        lookAt_offset_z_max = L->m_lookAtOffsetZMax;
    }
}

void CGameCamera::RefreshNewCameraOffsets()
{
    Level* L = m_pLevel;
    if (L->m_bMustUpdateNewCameraOffsets &&
        (target_x_offset_from_midle != L->m_targetXOffsetFromMidle || Vertical_Back_Offset != L->m_verticalBackOffset ||
         Vertical_Front_Offset != L->m_verticalFrontOffset)) {
        target_x_offset_from_midle = L->m_targetXOffsetFromMidle;
        Vertical_Back_Offset = L->m_verticalBackOffset;
        Vertical_Front_Offset = L->m_verticalFrontOffset;
    }
    L->m_bMustUpdateNewCameraOffsets = 0;
}

// Grows with the size of z on either side of zero. With min 100 and max 200, z=1600 and z=-1600
// both give 150. It is not clamped past 3200.
int CGameCamera::LookAtHeight(int z) const
{
    int d = lookAt_offset_z_max - lookAt_offset_z_min;
    return z >= 0 ? lookAt_offset_z_min + d * z / HEIGHT_RANGE : lookAt_offset_z_min - d * z / HEIGHT_RANGE;
}

void CGameCamera::EyeHeightAndDistance(const Frame& f, int& h, int& l)
{
    // The order of priority is: combat, then roof, then walking, then underground, then the
    // default. Underground uses its own height maximum.
    RefreshLHOffsets();
    const int z = f.pos.z;
    int hr = eyeOffset_h_max - eyeOffset_h_min;
    int lr = eyeOffset_l_max - eyeOffset_l_min;
    if (z < UNDERGROUND_Z)
        hr = eyeOffset_h_max_for_underground - eyeOffset_h_min;
    if (f.combat) {
        h = eyeOffset_zoomed_h_combat;
        l = eyeOffset_zoomed_l_combat;
    } else if (IsQuorvanOnRoof()) {
        h = eyeOffset_h_min + hr * z / HEIGHT_RANGE;
        l = eyeOffset_l_min + lr * z / HEIGHT_RANGE;
    } else if (f.walking) {
        h = eyeOffset_zoomed_h_walk;
        l = eyeOffset_zoomed_l_walk;
    } else if (z < UNDERGROUND_Z) {
        h = eyeOffset_h_min - hr * z / HEIGHT_RANGE;
        l = eyeOffset_l_min - lr * z / HEIGHT_RANGE;
    } else {
        h = eyeOffset_h_min;
        l = eyeOffset_l_min;
    }
}

int CGameCamera::LateralOffset(int dir, int xmin, int xmax)
{
    // The heading is wrapped to 0..4095. The first half scales xmax by a triangle peaking at 1024,
    // the second scales xmin by one peaking at 3072. For example, 512 gives xmax/2.
    int a = dir & 4095;
    if (a <= 2048)
        return xmax * (1024 - Abs(1024 - a)) / 1024;
    return xmin * (1024 - Abs(3072 - a)) / 1024;
}

int CGameCamera::Hysteresis(int xo, int xmin, int xmax) const
{
    // Small offsets snap to half the range on the side of the last offset; m_lastEyeOffset.x holds
    // -xo. With xmax=200, xmin=-200, xo=40 and a last x of 60, the result is -100.
    if (xo > 0 && xo < xmax / 2)
        return m_lastEyeOffset.x < 0 ? xmax / 2 : xmin / 2;
    if (xo > xmin / 2 && xo <= 0)
        return m_lastEyeOffset.x <= 0 ? xmax / 2 : xmin / 2;
    return xo;
}

bool CGameCamera::IsIdleState(const Frame& f)
{
    // A state that looks idle still counts as active if the hero's platform has moved.
    return (f.state == S::IDLE || f.state == S::COMBAT_IDLE || f.state == S::BOMB_ARMED) && !f.hero->HasPlatformMoved();
}

void CGameCamera::CombatLateralRange(const Frame& f, int& xmin, int& xmax)
{
    // In combat, running or walking keeps the normal range; other combat states use the narrower
    // combat range.
    if (f.state == S::RUN || f.state == S::WALK) {
        xmin = eyeOffset_x_min_other;
        xmax = eyeOffset_x_max_other;
    } else {
        xmin = eyeOffset_x_min_combat;
        xmax = eyeOffset_x_max_combat;
    }
}

void CGameCamera::SetDesiredCamPos()
{
    const Frame& f = m_frame;
    ILevelHero* hero = f.hero;
    // When the hero is fully still, nothing is forced and no target is in use, the followed point
    // stays where it is.
    bool quiet = !m_isCamUpdateForced && !hero->IsMoving() && !f.combat && !f.meshGround && !hero->IsInAir() &&
                 !m_pLevel->m_useTarget && IsIdleState(f);
    if (quiet) {
        m_desiredTargetPos = m_targetPos2;
        return;
    }
    int s = f.walking ? Hori_MaxOffset_Walk : Hori_MaxOffset_Run;
    int d = f.walking ? Diag_MaxOffset_Walk : Diag_MaxOffset_Run;
    // Combat states other than run and walk get no lead; a collision in front to the south cancels
    // the diagonal lead.
    if (f.combat && f.state != S::RUN && f.state != S::WALK)
        s = d = 0;
    if (hero->HasCollisionInFrontOnSouth())
        d = 0;
    // For example, a desired heading of 1024 falls in sector 1024, index 2, so the lead is +s in
    // x.
    const Lead& lead = LEADS[Sector(hero->GetDesiredDir()) >> 9];
    const int len = lead.diagonal ? d : s;
    m_desiredTargetPos = f.pos + Vector3d(lead.sx * len, lead.sy * len, 0);
    m_desiredTargetPos.z = f.combat ? f.pos.z + COMBAT_LOOK_Z : f.pos.z + LookAtHeight(f.pos.z);
}

void CGameCamera::SetDesiredCamPosNew()
{
    RefreshNewCameraOffsets();
    const Frame& f = m_frame;
    ILevelHero* hero = f.hero;
    Vector3d base = f.pos;
    // The hanging counter lives on the hero. After 30 frames of hang idle or strafe, the base
    // drops 188, or 94 when below ground.
    int& hanging = hero->CameraFramesInHanging();
    if (f.state == S::HANGWALL_IDLE || f.state == S::HANGWALL_STRAFE) {
        if (++hanging > HANG_WAIT_FRAMES)
            base.z = f.pos.z < 0 ? f.pos.z - HANG_DROP_BELOW_GROUND : f.pos.z - HANG_DROP;
    } else {
        hanging = 0;
    }
    int back = f.combat ? 0 : Vertical_Back_Offset;
    int front = f.combat ? 0 : Vertical_Front_Offset;
    if (hero->HasCollisionInFrontOnSouth() && f.anim != ZabrinAnim::SLOPE_DOWN_SLIDE)
        back = 0;
    // The lead is in y only. Sectors 0, 512 and 3584 take the back offset, 1536..2560 the front
    // offset, and 1024 and 3072 none.
    switch (Sector(hero->GetDesiredDir())) {
    case 0:
    case 512:
    case 3584:
        m_desiredTargetPos = base + Vector3d(0, back, 0);
        break;
    case 1536:
    case 2048:
    case 2560:
        m_desiredTargetPos = base + Vector3d(0, front, 0);
        break;
    default:
        m_desiredTargetPos = base;
        break;
    }
    if (f.combat) {
        m_desiredTargetPos.z = f.pos.z + COMBAT_LOOK_Z;
    } else {
        m_desiredTargetPos.z = base.z + LookAtHeight(f.pos.z);
        // In an underground pull-up, the look point stays at least HANG_DROP above the hero.
        if (f.pos.z < 0 && f.state == S::HANGWALL_PULL_UP && m_desiredTargetPos.z < f.pos.z + HANG_DROP)
            m_desiredTargetPos.z = f.pos.z + HANG_DROP;
    }
}

void CGameCamera::EaseAll()
{
    Ease(m_eyePos, m_eyePosAttractor);
    Ease(m_targetPos, m_targetPosAttractor);
    Ease(m_fov, m_fovAttractor);
}

void CGameCamera::SetRendererFov()
{
    if (m_pLevel->pLib3D)
        m_pLevel->pLib3D->SetFOV(m_game_fov);
}

void CGameCamera::LateralRange(const Frame& f, int& xmin, int& xmax)
{
    if (f.combat) {
        CombatLateralRange(f, xmin, xmax);
    } else {
        RefreshXOffsets();
        xmin = eyeOffset_x_min_other;
        xmax = eyeOffset_x_max_other;
    }
}

bool CGameCamera::AimFromEyeOffset(const Frame& f, bool active, int xmin, int xmax, int l, int h)
{
    // In the air, or resting after a change of state on a mesh, the eye keeps its
    // last offset so the view does not jump with the new state.
    Vector3d offset;
    // Outside combat attacks, airborne or idle frames that change state on a mesh keep the
    // previous offset.
    if ((f.hero->IsInAir() || !active) && f.prevState != f.state && f.meshGround &&
        !(f.combat && f.state != S::COMBAT_IDLE)) {
        offset = m_lastEyeOffset;
    } else {
        int xo = Hysteresis(LateralOffset(f.hero->GetDir(), xmin, xmax), xmin, xmax);
        // The eye sits -xo to the side, l behind in y and h above the followed point, looking 1
        // unit ahead in +y.
        offset = Vector3d(-xo, -l, h);
        m_lastEyeOffset = offset;
    }
    // An idle frame that changed state off a mesh leaves the attractors untouched and reports no
    // refresh.
    if (!(active || f.prevState == f.state || f.meshGround))
        return false;
    if (f.combat)
        m_targetPos2.z = f.pos.z + COMBAT_LOOK_Z;
    Set(m_targetPos2 + offset, m_targetPos2 + Vector3d(0, 1, 0), m_fov, false);
    return true;
}

void CGameCamera::Update(int step, signed char force)
{
    Frame f;
    const bool forced = BeginFrame(f, IsCombatView(m_pLevel->m_pHero)) || force;
    const bool active = forced || !IsIdleState(f);

    int xmin, xmax;
    LateralRange(f, xmin, xmax);

    SetDesiredCamPos();
    // Equality ends a forced update. Otherwise each axis closes by up to step*100; a gap of 250
    // takes three frames at step 1.
    if (m_targetPos2.Equals(m_desiredTargetPos)) {
        m_isCamUpdateForced = false;
    } else {
        Approach(m_targetPos2.x, m_desiredTargetPos.x, step * FOLLOW_SPEED);
        Approach(m_targetPos2.y, m_desiredTargetPos.y, step * FOLLOW_SPEED);
        Approach(m_targetPos2.z, m_desiredTargetPos.z, step * FOLLOW_SPEED);
    }

    int h, l;
    EyeHeightAndDistance(f, h, l);
    const bool refresh = AimFromEyeOffset(f, active, xmin, xmax, l, h);
    if (refresh)
        EaseAll();
    SetRendererFov();
    if (refresh && m_pLevel->pCamera) {
        CCamera* cam = m_pLevel->pCamera;
        // x glides linearly at speed 128 while y and z jump, so sideways moves are smoothed only
        // by the renderer camera.
        cam->setX(m_eyePos.x, IPARAM::LINEAR, CLASSIC_X_VELOCITY);
        cam->setY(m_eyePos.y, IPARAM::IMMEDIATE, 0);
        cam->setZ(m_eyePos.z, IPARAM::IMMEDIATE, 0);
        cam->lookAt(m_targetPos, IPARAM::IMMEDIATE, 0);
        cam->update();
    }
    EndFrame();
}

void CGameCamera::UpdateNew(int step, signed char force)
{
    Frame f;
    const bool forced = BeginFrame(f, IsCombatView(m_pLevel->m_pHero)) || force;
    ILevelHero* hero = f.hero;
    int& framesToNotUpdate = hero->CameraFramesToNotUpdate();
    int& trackStep = hero->CameraStepToUpdate();

    // 1. Which side of the screen the hero heads for, and the lead toward it.
    const int dd = hero->GetDesiredDir() & 4095;
    // Headings within 342 of 0 or 2048 give side 0. For example, 800 gives +800 and 3400 gives
    // -696, choosing a screen offset of plus or minus target_x_offset_from_midle.
    int side = 0;
    if (dd >= 342 && dd <= 1024)
        side = dd;
    else if (dd >= 1025 && dd <= 1706)
        side = 2048 - dd;
    else if (dd >= 2390 && dd <= 3072)
        side = 2048 - dd;
    else if (dd >= 3073 && dd <= 3754)
        side = dd - 4096;
    int xs = side > 0 ? target_x_offset_from_midle : side < 0 ? -target_x_offset_from_midle : 0;

    // 2. Flags.
    if (f.combat) {
        xs = 0;
        // Combat pins both counters at 7, above FRAMES_BEFORE_TRACKING, so a moving hero is
        // tracked at once.
        framesToNotUpdate = TRACK_STEPS;
        trackStep = TRACK_STEPS;
    }
    const bool onLadder = f.state >= S::LADDER_IDLE && f.state <= S::LADDER_GET_DOWN;
    bool freeSide = !hero->HasCollisionInFrontOnX();
    const bool standing = (f.state == S::IDLE && f.anim != ZabrinAnim::SLOPE_DOWN_SLIDE) ||
                          f.state == S::COMBAT_IDLE || f.state == S::BOMB_ARMED || f.state == S::WALLCLIMB_IDLE ||
                          f.state == S::KICK;
    bool moving = !(standing && !hero->HasPlatformMoved());
    // far means the target's x has drifted more than the offset plus 100 from the hero's
    // screen-side point.
    bool far = Abs(m_targetPos.x - xs - f.pos.x) > target_x_offset_from_midle + 100;
    if (far || f.anim == ZabrinAnim::SLOPE_DOWN_SLIDE)
        freeSide = true;
    // A far camera always tracks, and also resets the wait counter to 7.
    bool track = (moving && framesToNotUpdate > FRAMES_BEFORE_TRACKING) || far;
    if (forced)
        freeSide = moving = track = far = true;
    if (far)
        framesToNotUpdate = TRACK_STEPS;

    // 3. Tracking accelerates step by step.
    if (track) {
        // The step rises by one each tracked frame up to the cap, speeding the tracking.
        const int cap = f.state == S::ROPE_IDLE ? TRACK_STEPS_ROPE : TRACK_STEPS;
        if (++trackStep > cap)
            trackStep = cap;
    }

    // 4. Lateral eye range.
    int xmin = 0, xmax = 0;
    // Only combat states other than run and walk get a lateral range; elsewhere xo is 0 and the
    // eye sits straight behind.
    if (f.combat && f.state != S::RUN && f.state != S::WALK) {
        xmin = eyeOffset_x_min_combat;
        xmax = eyeOffset_x_max_combat;
    }

    // 5. The followed point, in y and z only.
    SetDesiredCamPosNew();
    if (m_targetPos2.Equals(m_desiredTargetPos)) {
        m_isCamUpdateForced = false;
    } else {
        const bool hanging =
            f.state == S::HANGWALL_IDLE || f.state == S::HANGWALL_GET_DOWN || f.state == S::HANGWALL_STRAFE;
        Approach(m_targetPos2.y, m_desiredTargetPos.y, step * FOLLOW_SPEED);
        // While hanging, z closes at a fixed 40 per call whatever the step.
        Approach(m_targetPos2.z, m_desiredTargetPos.z, hanging ? HANG_FOLLOW_SPEED : step * FOLLOW_SPEED);
    }

    // 6, 7. Eye offset.
    int h, l;
    EyeHeightAndDistance(f, h, l);
    Vector3d offset;
    // Same rule as AimFromEyeOffset, but not tied to a mesh.
    if ((hero->IsInAir() || !moving) && f.prevState != f.state && !(f.combat && f.state != S::COMBAT_IDLE)) {
        offset = m_lastEyeOffset;
    } else {
        int xo = LateralOffset(hero->GetDir(), xmin, xmax);
        offset = Vector3d(-xo, -l, h);
        m_lastEyeOffset = offset;
    }

    // 8, 9. Attractors and lateral tracking.
    if (moving || far || f.prevState == f.state || f.meshGround) {
        // x is left out of the followed point and set from the eye's current x; lateral motion is
        // handled by tracking.
        m_targetPos2.x = m_eyePos.x;
        if (f.combat)
            m_targetPos2.z = f.pos.z + COMBAT_LOOK_Z;
        Set(m_targetPos2 + offset, m_targetPos2 + Vector3d(0, 1, 0), m_fov, false);

        int ex = m_eyePos.x - f.pos.x - xs;
        int tx = m_targetPos.x - f.pos.x - xs;
        // On a ladder heading exactly at side plus or minus 1024, the eye aims 256 further to that
        // side.
        if (onLadder && side == -1024)
            ex -= LADDER_SHIFT;
        else if (onLadder && side == 1024)
            ex += LADDER_SHIFT;
        if (track && (freeSide || onLadder)) {
            const int k = trackStep;
            // Speed grows with the step: k=1 gives 20, k=7 gives 44, k=40 gives 498. Each frame
            // moves eye and target x by v, or by the whole remaining gap if smaller.
            int v = 2 * k + k * k / 4 + 18;
            if (f.combat) {
                // In combat, the speed is the larger of the decaying value and a sixth of the eye
                // gap once the gap exceeds 100. A gap of 600 gives 100.
                if (Abs(ex) > 100 && Abs(ex) / 6 > m_combatCameraUpdate)
                    m_combatCameraUpdate = Abs(ex) / 6;
                v = m_combatCameraUpdate;
            }
            if (Abs(ex) > v)
                m_eyePos.x += ex <= 0 ? v : -v;
            else
                m_eyePos.x -= ex;
            if (Abs(tx) > v)
                m_targetPos.x += tx <= 0 ? v : -v;
            else
                m_targetPos.x -= tx;
        }
        // x attractors match the tracked values so easing cannot pull x back.
        m_eyePosAttractor.x = m_eyePos.x;
        m_targetPosAttractor.x = m_targetPos.x;
        if (m_combatCameraUpdate > 0)
            --m_combatCameraUpdate;
    }

    // 10. Easing leaves x to the tracking.
    if (moving || f.prevState == f.state || f.meshGround) {
        // x is saved around EaseAll and restored, so only y, z and the field of view ease.
        const int eyeX = m_eyePos.x, targetX = m_targetPos.x;
        EaseAll();
        m_eyePos.x = eyeX;
        m_targetPos.x = targetX;
    }

    // 11. The renderer's camera.
    SetRendererFov();
    if (CCamera* cam = m_pLevel->pCamera) {
        // A full position set happens when tracking, far or settled; otherwise x always moves, and
        // y and z only when moving.
        if (track || far || f.prevState == f.state || f.meshGround) {
            cam->setPos(m_eyePos, IPARAM::IMMEDIATE, 0);
        } else {
            cam->setX(m_eyePos.x, IPARAM::IMMEDIATE, 0);
            if (moving) {
                cam->setY(m_eyePos.y, IPARAM::IMMEDIATE, 0);
                cam->setZ(m_eyePos.z, IPARAM::IMMEDIATE, 0);
            }
        }
        cam->lookAt(m_targetPos, IPARAM::IMMEDIATE, 0);
        cam->update();
    }

    // 12. The hero's input resets it on a turn: the camera waits before tracking.
    ++framesToNotUpdate;
    EndFrame();
}

bool CGameCamera::IsRotatingCombatView(ILevelHero* hero)
{
    const int anim = hero->GetCurrentAnim();
    return hero->HasSwordOut() || anim == ZabrinAnim::SW_UNSHEATH || anim == ZabrinAnim::SW_SHEATH;
}

int CGameCamera::RotatingControlAngle(const int angles[8], int b)
{
    // angles holds an (a, e) pair for each quarter. A bearing before a maps to the quarter's
    // start, between a and e linearly, and past e to the next quarter. The result 4096 wraps to 0.
    // For example, q=1, a=1100, e=1900 and b=1500 give 1536. b must be in 0..4095.
    const int q = b >> 10;
    const int a = angles[2 * q], e = angles[2 * q + 1];
    int m;
    if (b < a)
        m = q * 1024;
    else if (b < e)
        m = q * 1024 + (b - a) * 1024 / (e - a); // a <= b < e: e - a > 0
    else
        m = (q + 1) * 1024;
    return m > 4095 ? 0 : m;
}

void CGameCamera::UpdateRotatingCamera(int, signed char force)
{
    Frame f;
    const bool forced = BeginFrame(f, IsRotatingCombatView(m_pLevel->m_pHero)) || force;
    ILevelHero* hero = f.hero;
    Level* L = m_pLevel;
    const bool active = forced || !IsIdleState(f);

    int xmin, xmax;
    LateralRange(f, xmin, xmax);

    // The rotating camera uses the minimum distance and height, with z set from the level's
    // offsets below.
    RefreshLHOffsets();
    const bool refresh = AimFromEyeOffset(f, active, xmin, xmax, eyeOffset_l_min, eyeOffset_h_min);
    if (refresh) {
        m_eyePosAttractor.z = f.pos.z + L->m_cameraZOffsetEyePos;
        m_targetPosAttractor.z = f.pos.z + L->m_cameraZOffsetTarget;
        // The eye's x and y ease here but are overwritten below unless the hero is idle on a rope
        // ladder. Of the target, only z eases.
        Ease(m_eyePos, m_eyePosAttractor);
        Ease(m_targetPos.z, m_targetPosAttractor.z);
        Ease(m_fov, m_fovAttractor);
    }
    SetRendererFov();

    const bool ropeLadderIdle =
        f.anim >= ZabrinAnim::ROPELADDER_IDLE_D1_IDLE && f.anim <= ZabrinAnim::ROPELADDER_IDLE_U2_IDLE;
    if (!ropeLadderIdle) {
        m_targetPos.x = f.pos.x;
        m_targetPos.y = f.pos.y;
    }
    // Bearing of the hero from the centre: 0 due north, 1024 due east.
    const int b = Atan2i(f.pos.y - L->m_cameraCenterY, f.pos.x - L->m_cameraCenterX) & 4095;
    const int m = RotatingControlAngle(L->m_cameraAngles, b);
    // For example, m=1536 gives 512; m=2048 gives 4096, not 0.
    hero->SetDirOffset(4096 - ((m + 2048) & 4095));
    if (!ropeLadderIdle) {
        // The eye sits m_cameraRadiusOffset from the hero along bearing b.
        m_eyePos.x = f.pos.x + ((Sinus(b) * L->m_cameraRadiusOffset) >> 12);
        m_eyePos.y = f.pos.y + ((Cosinus(b) * L->m_cameraRadiusOffset) >> 12);
    }
    if (refresh && L->pCamera) {
        CCamera* cam = L->pCamera;
        if (!ropeLadderIdle) {
            cam->setX(m_eyePos.x, IPARAM::IMMEDIATE, 0);
            cam->setY(m_eyePos.y, IPARAM::IMMEDIATE, 0);
        }
        cam->setZ(m_eyePos.z, IPARAM::IMMEDIATE, 0);
        cam->lookAt(m_targetPos, IPARAM::IMMEDIATE, 0);
        cam->update();
    }
    EndFrame();
}

namespace {

void WriteVector(StoragePack* pack, const Vector3d& v)
{
    // Fields are written in a fixed order that LoadCamera reads back the same way: seven vectors,
    // five integers, then the forced flag as one byte. Static tuning and the post-cutscene
    // countdown are not saved.
    pack->WriteS32(v.x);
    pack->WriteS32(v.y);
    pack->WriteS32(v.z);
}

void ReadVector(StoragePack* pack, Vector3d& v)
{
    v.x = pack->ReadS32();
    v.y = pack->ReadS32();
    v.z = pack->ReadS32();
}

} // namespace

int CGameCamera::SaveCamera(StoragePack* pack)
{
    WriteVector(pack, m_eyePos);
    WriteVector(pack, m_targetPos);
    WriteVector(pack, m_targetPos2);
    WriteVector(pack, m_desiredTargetPos);
    WriteVector(pack, m_eyePosAttractor);
    WriteVector(pack, m_targetPosAttractor);
    WriteVector(pack, m_lastEyeOffset);
    pack->WriteS32(m_fov);
    pack->WriteS32(m_fovAttractor);
    pack->WriteS32(m_hawkQuorvanationFrame);
    pack->WriteS32(m_hawkQuorvanationFrameFreeze);
    pack->WriteS32(m_nfr_old);
    pack->WriteU8(m_isCamUpdateForced ? 1 : 0);
    return 1;
}

void CGameCamera::LoadCamera(StoragePack* pack)
{
    ReadVector(pack, m_eyePos);
    ReadVector(pack, m_targetPos);
    ReadVector(pack, m_targetPos2);
    ReadVector(pack, m_desiredTargetPos);
    ReadVector(pack, m_eyePosAttractor);
    ReadVector(pack, m_targetPosAttractor);
    ReadVector(pack, m_lastEyeOffset);
    m_fov = pack->ReadS32();
    m_fovAttractor = pack->ReadS32();
    m_hawkQuorvanationFrame = pack->ReadS32();
    m_hawkQuorvanationFrameFreeze = pack->ReadS32();
    m_nfr_old = pack->ReadS32();
    m_isCamUpdateForced = pack->ReadU8() != 0;
}
