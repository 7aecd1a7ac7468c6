// CRope: set-up, the swing step with its trailing segments, climbs, grabs and
// the hero's link.
#include "Actors/Entities/CRope.h"

#include <cstdint>
#include <new>

#include "Actors/Entities/CGrapplingPoint.h"
#include "Actors/Entities/MovingEntityLevel.h"
#include "Game.h"
#include "Lib3D/GX_Math.h"

namespace {

// Swing strength: acc = sin(θ) × -192.
enum { SWING_GRAVITY = -192 };
// The rope at rest within ±4 of vertical; the plane snaps to a new heading when
// the hero links within these angles (θ, not shifted).
enum { REST_ANGLE = 4, STILL_THETA_MIN = -0x370000, STILL_THETA_MAX = 0x380000 };
// Per unit of the hero's link speed.
enum { LINK_THETA = 45, LINK_OMEGA = 128 };

int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// One step toward 0.
int TowardZero(int v, int step)
{
    // Example: (5, 1) gives 4, (-5, 1) gives -4, and any value within ±step gives 0.
    if (v > step)
        return v - step;
    if (v < -step)
        return v + step;
    return 0;
}

// The 64-bit product avoids overflow, and the division truncates toward zero.
int MulDiv(int a, int num, int den) { return static_cast<int>(int64_t(a) * num / den); }

// A heading of 4096 a turn is mapped to its nearest eighth. Example: 700 gives 1 and 4000 gives 8,
// masked to 0.
int Eighth(int a) { return ((a + 256) >> 9) & 7; }

} // namespace

// No segments exist until Init or InitGrapplingHook allocates them. Idle sway starts at the size
// of one impulse.
CRope::CRope()
    : m_nShadowPosZ(0), m_nRotZ(0), m_nDesiredRotZ(0), m_nSegments(0), m_pSegmentsList(nullptr), m_nTheta(0),
      m_nOmega(0), m_nLinkSegment(0), m_pActor(nullptr), m_nCollisionState(0), m_nDisabledTimer(0),
      m_nGrapplingHook(0), m_IdleMovement(IMPULSE), m_pGP(nullptr), m_nCapacity(0)
{
}

CRope::~CRope() { delete[] m_pSegmentsList; }

bool CRope::Allocate(int count)
{
    // The old array is freed first. A count of 0 or below, or a failed nothrow allocation, leaves
    // a null array and a count and capacity of 0.
    delete[] m_pSegmentsList;
    m_pSegmentsList = count > 0 ? new (std::nothrow) CRopeSegment[count] : nullptr;
    m_nCapacity = m_pSegmentsList ? count : 0;
    m_nSegments = m_nCapacity;
    return m_pSegmentsList != nullptr;
}

// Returns -1 when allocation fails. The pivot and shadow height are already set by then. The link
// segment equals the segment count, which means no actor and a rope that swings as one piece.
int CRope::Init(int x, int y, int z, int num_segments)
{
    m_vPos = G3DXVECTOR3(FXFromCm(x), FXFromCm(y), FXFromCm(z));
    // The shadow height is 8 cm above the ground found below the pivot.
    m_nShadowPosZ = FXToCm(MovingEntityGroundZ(m_vPos.x, m_vPos.y, m_vPos.z)) + 8;
    m_nRotZ = m_nDesiredRotZ = 0;
    if (!Allocate(num_segments))
        return -1;
    m_nTheta = m_nOmega = 0;
    m_nLinkSegment = m_nSegments;
    m_pActor = nullptr;
    m_nDisabledTimer = 0;
    position.Init(x, y, z);
    for (int i = 0; i < m_nSegments; ++i) {
        m_pSegmentsList[i].m_nRot = 0;
        // Segment i ends (i + 1) segment lengths straight below the pivot, in rope-local
        // coordinates.
        m_pSegmentsList[i].m_vPos = G3DXVECTOR3(0, 0, -(i + 1) * SEGMENT_LEN);
    }
    m_nGrapplingHook = 0;
    m_vPosOffset = G3DXVECTOR3();
    return 0;
}

// The array is sized to the hook's maximum, and that capacity later bounds StretchFrom. No other
// field changes.
int CRope::InitGrapplingHook() { return Allocate(HOOK_SEGMENTS) ? 0 : -1; }

// Local to world: rotate about Z by the plane heading, then add the pivot.
G3DXVECTOR3 CRope::ToWorld(const G3DXVECTOR3& v) const
{
    G3DXVECTOR3 in = v, out = v;
    G3DXVec3RotateZ(&out, &in, m_nRotZ);
    return out + m_vPos;
}

// The first count segments are laid in one straight line at angle a (not shifted), five units of
// Sinus and Cosinus each, starting at the pivot. Segments past count are left untouched.
void CRope::LayOut(int count, int a)
{
    G3DXVECTOR3 end;
    const G3DXVECTOR3 step(5 * Sinus(a), 0, -5 * Cosinus(a));
    for (int i = 0; i < count; ++i) {
        end += step;
        m_pSegmentsList[i].m_nRot = a;
        m_pSegmentsList[i].m_vPos = end;
    }
}

int CRope::Update()
{
    // A negative timer (easing after a link) counts up to 0. A positive one (regrab lockout)
    // counts down to 0.
    if (m_nDisabledTimer < 0)
        ++m_nDisabledTimer;
    else if (m_nDisabledTimer > 0)
        --m_nDisabledTimer;

    if (m_nRotZ != m_nDesiredRotZ) {
        // The difference is wrapped to -2047..2048 so the turn takes the shorter way. Example:
        // heading 4000 toward 0 gives +96, and the mask wraps past 4095.
        int d = (m_nDesiredRotZ - m_nRotZ) & 4095;
        if (d > 2048)
            d -= 4096;
        m_nRotZ = (Abs(d) <= PLANE_STEP - 1 ? m_nDesiredRotZ : m_nRotZ + (d > 0 ? PLANE_STEP : -PLANE_STEP)) & 4095;
    }
    if (!m_pSegmentsList || m_nLinkSegment < 1)
        return 0;

    // This records the link end before the swing. TrailStep measures from its x how far the part
    // above moved.
    const G3DXVECTOR3 oldEnd = m_pSegmentsList[m_nLinkSegment - 1].m_vPos;
    if (m_nTheta != 0 || m_nOmega != 0)
        SwingStep();
    if (m_nLinkSegment < m_nSegments)
        TrailStep(oldEnd);

    if (!m_pActor) {
        const int rot = m_pSegmentsList[m_nLinkSegment - 1].m_nRot;
        // Without an actor, the segments below are absorbed one by one while their angle stays
        // within RIGID_JOIN of the linked part's angle. Each absorbed segment is set to that
        // angle, until the whole rope swings as one.
        while (m_nLinkSegment < m_nSegments && Abs(m_pSegmentsList[m_nLinkSegment].m_nRot - rot) < RIGID_JOIN)
            m_pSegmentsList[m_nLinkSegment++].m_nRot = rot;
    }
    const bool rigid = m_nLinkSegment == m_nSegments;
    // A rigid rope hanging still, with its angle in [0, 65536), drops its heading back to 0 at
    // once rather than by steps.
    if (rigid && m_nOmega == 0 && m_nTheta >= 0 && m_nTheta < 65536 && (m_nRotZ != 0 || m_nDesiredRotZ != 0))
        m_nRotZ = m_nDesiredRotZ = 0;
    // Random sway pushes in the direction of the current speed. A speed of zero is pushed
    // negative.
    if (rigid && g_pGame && g_pGame->getRand(0, 100) <= SWAY_CHANCE)
        m_nOmega += m_nOmega <= 0 ? -m_IdleMovement : m_IdleMovement;
    return 0;
}

void CRope::SwingStep()
{
    const int a0 = m_nTheta >> 16;
    // This is the same half-step integration as the pendulum: the angle advances by half the
    // acceleration plus the speed.
    const int acc = Sinus(a0) * SWING_GRAVITY;
    int theta = m_nTheta + (acc >> 1) + m_nOmega;
    // Example: a speed of 6400 becomes 6200 without an actor (31/32), or 6300 with one (63/64).
    int omega = MulDiv(m_nOmega + acc, m_pActor ? 63 : 31, m_pActor ? 64 : 32);
    theta = TowardZero(theta, 1);
    const int wasBlocked = m_nCollisionState;
    m_nCollisionState = 0;
    const int a1 = theta >> 16;
    // Segments are relaid and the hero tested only when the whole angle changes. Example: 0x50000
    // to 0x5FFFF stays at 5.
    if (a1 != a0) {
        if (m_pActor) {
            const int link = m_nLinkSegment;
            G3DXVECTOR3 foot = ToWorld(G3DXVECTOR3(link * 5 * Sinus(a1), 0, -link * 5 * Cosinus(a1)));
            // The foot test point is the hero's height below the link end at the new angle.
            foot.z -= HERO_HEIGHT;
            if (!m_pActor->IsColFree(foot.x, foot.y, foot.z))
                m_nCollisionState = 1;
        }
        // A block freezes the rope only on the frame it begins. While the block persists the swing
        // moves on. LinkActorAt sets the state to 1, so the first frame after a link never
        // freezes.
        if (m_nCollisionState && !wasBlocked) {
            theta = m_nTheta;
            omega = 0;
        } else {
            LayOut(m_nLinkSegment, a1);
        }
    } else if (a1 >= -REST_ANGLE && a1 <= REST_ANGLE) {
        // Near vertical (±4) with an unchanged whole angle, the rope stops dead.
        theta = omega = 0;
    }
    m_nTheta = theta;
    m_nOmega = omega;
}

void CRope::TrailStep(const G3DXVECTOR3& oldEnd)
{
    // Only the x of the ends drives the lag: how far the segment above moved.
    int ox = oldEnd.x;
    const G3DXVECTOR3& linkEnd = m_pSegmentsList[m_nLinkSegment - 1].m_vPos;
    int cx = linkEnd.x, cz = linkEnd.z;
    int k = m_nLinkSegment;
    // Below the hero's hands the rope hangs straight for two segments.
    for (int j = 0; m_pActor && j < 2 && k < m_nSegments; ++j, ++k) {
        CRopeSegment& s = m_pSegmentsList[k];
        const G3DXVECTOR3 old = s.m_vPos;
        cz -= SEGMENT_HANG;
        s.m_nRot = 0;
        s.m_vPos = G3DXVECTOR3(cx, 0, cz);
        ox = old.x;
    }
    for (; k < m_nSegments; ++k) {
        CRopeSegment& s = m_pSegmentsList[k];
        const int diff = cx - ox;
        const int r0 = s.m_nRot;
        int pushed = r0;
        if (diff != 0) {
            // The bend opposes the x motion and is capped at ±512 for a move of one segment
            // length. Example: a move of +SEGMENT_HANG/2 gives -256, and the result is clamped at
            // -1024.
            const int b = diff > SEGMENT_HANG ? -512 : diff < -SEGMENT_HANG ? 512 : MulDiv(diff, 512, -SEGMENT_HANG);
            pushed = diff > 0 ? Clamp(r0 + b, -1024, INT32_MAX) : Clamp(r0 + b, INT32_MIN, 1024);
        }
        // The weights are 2/8 for the angle above, 3/8 for the segment's own, and 3/8 for the
        // pushed angle. Example: 100, 40 and -216 give -41, then × 3/4 gives -30.
        int c = (2 * m_pSegmentsList[k - 1].m_nRot + 3 * r0 + 3 * pushed) / 8;
        const G3DXVECTOR3 old = s.m_vPos;
        if (c != 0) {
            c = c * 3 / 4;
            if (Abs(c) > RIGID_JOIN)
                c = TowardZero(c, RIGID_JOIN);
            cx += 5 * Sinus(c);
            cz -= 5 * Cosinus(c);
        } else {
            // A zero angle hangs the segment straight down.
            cz -= SEGMENT_HANG;
        }
        s.m_nRot = c;
        s.m_vPos = G3DXVECTOR3(cx, 0, cz);
        ox = old.x;
    }
}

void CRope::Damp()
{
    // Called by climbing and turning, so each of these attempts bleeds the swing even when
    // refused.
    m_nOmega = MulDiv(m_nOmega, 31, 32);
    m_nTheta = TowardZero(m_nTheta, 1);
}

int CRope::ClimbUp()
{
    Damp();
    // The limit is checked before the angle. Example: link 4 climbs to 2, but link 3 is refused.
    if (m_nGrapplingHook || m_nLinkSegment - 2 <= 1)
        return ERR_CLIMB_LIMIT;
    const int a = m_nTheta >> 16;
    if (a < -CLIMB_ANGLE || a > CLIMB_ANGLE)
        return ERR_SWINGING;
    m_nLinkSegment -= 2;
    return 0;
}

int CRope::ClimbDown()
{
    Damp();
    // Example with 20 segments: link 16 moves to 18, but link 17 is refused.
    if (m_nGrapplingHook || m_nSegments - 2 < m_nLinkSegment + 2)
        return ERR_CLIMB_LIMIT;
    const int a = m_nTheta >> 16;
    if (a < -CLIMB_ANGLE || a > CLIMB_ANGLE)
        return ERR_SWINGING;
    m_nLinkSegment += 2;
    return 0;
}

int CRope::Rotate(bool bToLeft)
{
    Damp();
    const int a = m_nTheta >> 16;
    // Returns 0 while on the hook, while still turning, or while swinging past CLIMB_ANGLE.
    // Otherwise it sets a quarter-turn target, which Update approaches step by step.
    if (m_nGrapplingHook || m_nRotZ != m_nDesiredRotZ || a < -CLIMB_ANGLE || a > CLIMB_ANGLE)
        return 0;
    m_nDesiredRotZ = (m_nDesiredRotZ + (bToLeft ? 1024 : -1024)) & 4095;
    return 1;
}

void CRope::AddForewardImpulse() { m_nOmega = Clamp(m_nOmega + IMPULSE, -OMEGA_MAX, OMEGA_MAX); }

void CRope::AddBackwardImpulse() { m_nOmega = Clamp(m_nOmega - IMPULSE, -OMEGA_MAX, OMEGA_MAX); }

int CRope::SqrDistPointPoint2D(int x1, int y1, int x2, int y2)
{
    const int dx = x1 - x2, dy = y1 - y2;
    return FXMul(dx, dx) + FXMul(dy, dy);
}

// t is the fixed-point fraction along a to b of the point's projection. Example: 0.5 measures to
// the midpoint. An empty segment measures to a.
int CRope::SqrDistPointSegment2D(int px, int py, int ax, int ay, int bx, int by)
{
    // The projection onto the segment itself, clamped to its ends. (Ordering each
    // axis's bounds separately would measure a falling segment as the other
    // diagonal of its bounding rectangle.)
    const int dx = bx - ax, dy = by - ay;
    const int len2 = FXMul(dx, dx) + FXMul(dy, dy);
    if (len2 <= 0)
        return SqrDistPointPoint2D(px, py, ax, ay);
    const int t = FXDiv(FXMul(px - ax, dx) + FXMul(py - ay, dy), len2);
    if (t < 0)
        return SqrDistPointPoint2D(px, py, ax, ay);
    if (t > GFIXED_ONE)
        return SqrDistPointPoint2D(px, py, bx, by);
    return SqrDistPointPoint2D(px, py, ax + FXMul(t, dx), ay + FXMul(t, dy));
}

int CRope::CanActorGrabAt(const G3DXVECTOR3& pos)
{
    // Returns the segment to hold at, or -1. A linked rope, a running lockout, or missing segments
    // refuse.
    const int n = m_nSegments;
    // The grab segment is clamped to 2 .. n - 2: a shorter rope has no such segment.
    if (m_pActor || m_nDisabledTimer >= 1 || !m_pSegmentsList || n < 4)
        return -1;
    const int a = m_nTheta >> 16;
    const int L = n * SEGMENT_HANG;
    // d is how far the hands would be below the pivot.
    const int d = m_vPos.z - pos.z - GRAB_HANDS;
    if (a >= -HANGING_ANGLE && a <= HANGING_ANGLE) {
        if (Abs(pos.x - m_vPos.x) > GRAB_REACH || Abs(pos.y - m_vPos.y) > GRAB_REACH || d < 0 || d > L)
            return -1;
        // The segment is proportional to the depth. Example: n 20 at d = L/2 gives 10, and a tiny
        // d clamps up to 2.
        const int seg = Clamp(MulDiv(d, n, L), 2, n - 2);
        return SqrDistPointPoint2D(pos.x, pos.y, m_vPos.x, m_vPos.y) < GRAB_SQR_REACH ? seg : -1;
    }
    if (Abs(pos.x - m_vPos.x) > L + GRAB_REACH)
        return -1;
    // While swinging, the reach below the pivot shrinks to the rope's vertical extent. Both the
    // chosen segment's end and the rope's line in plan must lie within reach.
    const int h = (L >> 12) * Cosinus(a);
    // A rope swung up to the horizontal or beyond reaches nothing below its pivot.
    if (h <= 0 || d < 0 || d > h)
        return -1;
    const int seg = Clamp(MulDiv(d, n, h), 2, n - 2);
    const G3DXVECTOR3& e = m_pSegmentsList[seg - 1].m_vPos;
    const int ex = m_vPos.x + e.x, ey = m_vPos.y + e.y;
    if (Abs(ex - pos.x) > GRAB_REACH || Abs(ey - pos.y) > GRAB_REACH ||
        SqrDistPointPoint2D(ex, ey, pos.x, pos.y) >= GRAB_SQR_REACH)
        return -1;
    const G3DXVECTOR3 far = ToWorld(G3DXVECTOR3((L >> 12) * Sinus(a), 0, -h));
    return SqrDistPointSegment2D(pos.x, pos.y, m_vPos.x, m_vPos.y, far.x, far.y) < GRAB_SQR_REACH ? seg : -1;
}

void CRope::LinkActorAt(CActor* pActor, int nLinkSegment, int speed)
{
    m_pActor = pActor;
    // The state starts blocked, so the first blocked swing frame does not freeze the hero in
    // place.
    m_nCollisionState = 1;
    m_nLinkSegment = Clamp(nLinkSegment, 1, m_nSegments);
    // The heading is 0 or 2048 depending on which half the actor faces.
    const int p = pActor && pActor->dir > 2047 ? 2048 : 0;
    // In whole angles this range is -55..55. Inside it, a hanging rope takes the actor's plane
    // outright.
    if (m_nTheta >= STILL_THETA_MIN && m_nTheta < STILL_THETA_MAX) {
        m_nRotZ = m_nDesiredRotZ = p;
    } else {
        const int c = Eighth(p), e = Eighth(m_nRotZ);
        const int apart = (e - c) & 7;
        if (apart == 1 || apart == 7) {
            // One eighth apart, the heading jumps to the actor's, but the target stays, so Update
            // turns it back.
            m_nRotZ = p;
        } else if (apart >= 3 && apart <= 5) {
            // The same swing seen from the other side.
            m_nRotZ = m_nDesiredRotZ = ((e + 4) & 7) * 512;
            m_nTheta = -m_nTheta;
            m_nOmega = -m_nOmega;
        }
    }
    // These kicks from the link speed are capped from above only.
    m_nTheta = m_nTheta + speed * LINK_THETA > THETA_KICK_MAX ? THETA_KICK_MAX : m_nTheta + speed * LINK_THETA;
    m_nOmega = m_nOmega + speed * LINK_OMEGA > OMEGA_MAX ? OMEGA_MAX : m_nOmega + speed * LINK_OMEGA;
    // While the timer counts up from this value, GetActorPos eases the hero onto the rope.
    m_nDisabledTimer = -LINK_SMOOTH_FRAMES;
    Update();
}

void CRope::UnlinkActor()
{
    m_pActor = nullptr;
    // CanActorGrabAt refuses this rope until Update counts the timer down to 0.
    m_nDisabledTimer = REGRAB_FRAMES;
}

int CRope::StretchFrom(CGrapplingPoint* pGP, const G3DXVECTOR3& from, bool groundLimit)
{
    m_vPos = pGP->m_vPos;
    m_pGP = pGP;
    m_nShadowPosZ = pGP->m_nShadowPosZ;
    position = pGP->position;
    const G3DXVECTOR3 d = m_vPos - from;
    m_nRotZ = Atan2i(d.x, d.y) & 4095;
    // The target heading follows the larger horizontal axis of d.
    const bool plusY = Abs(d.x) < Abs(d.y) ? d.y >= 0 : d.x < 0;
    m_nDesiredRotZ = plusY ? 2048 : 0;
    m_nCollisionState = 1;
    const GFIXED dist = G3DXVec3Length(&d);
    int segments = dist <= HOOK_FULL_LENGTH ? dist / SEGMENT_HANG : HOOK_SEGMENTS;
    if (groundLimit) {
        // The ground room may come out negative. The minimum below then applies.
        const int room = (m_vPos.z - MovingEntityGroundZ(m_vPos.x, m_vPos.y, m_vPos.z) - HERO_HEIGHT) / SEGMENT_HANG;
        if (segments > room)
            segments = room;
    }
    if (segments < HOOK_MIN_SEGMENTS)
        segments = HOOK_MIN_SEGMENTS;
    // Never more than the hook's array holds.
    m_nSegments = segments < m_nCapacity ? segments : m_nCapacity;
    // The hands are placed two segments above the end.
    m_nLinkSegment = m_nSegments - 2;
    const G3DXVECTOR3 flat(d.x, d.y, 0);
    // Returns the elevation of d: Atan2i of its horizontal length against its height.
    return Atan2i(G3DXVec3Length(&flat), d.z);
}

void CRope::StartGrapplingHook(CActor* pActor, CGrapplingPoint* pGP, int speed)
{
    // A missing point or actor, or an array smaller than the hook minimum, does nothing.
    if (!pGP || !pActor || m_nCapacity < HOOK_MIN_SEGMENTS)
        return;
    const G3DXVECTOR3* heroPos = g_pMovingEntityLevel ? g_pMovingEntityLevel->GetHeroVPos() : nullptr;
    const G3DXVECTOR3 from = heroPos ? *heroPos
                                     : G3DXVECTOR3(FXFromCm(pActor->position.x), FXFromCm(pActor->position.y),
                                                   FXFromCm(pActor->position.z));
    const int o = StretchFrom(pGP, from, true);
    m_pActor = pActor;
    // Example: o = 1536 gives 512. o = 3500 gives 2476, above 2047, so it becomes -428. Anything
    // past 1024 is capped.
    int theta = o - 1024;
    if (theta > 2047)
        theta = 3072 - o;
    if (theta > 1024)
        theta = 1024;
    m_nTheta = theta << 16;
    m_nOmega = 0;
    LayOut(m_nSegments, theta);
    // Unlike LinkActorAt, the angle kick here is clamped on both sides.
    m_nTheta = Clamp(m_nTheta + speed * LINK_THETA, -THETA_KICK_MAX, THETA_KICK_MAX);
    m_nOmega = m_nOmega + speed * LINK_OMEGA > OMEGA_MAX ? OMEGA_MAX : m_nOmega + speed * LINK_OMEGA;
    m_nDisabledTimer = -LINK_SMOOTH_FRAMES;
    m_nGrapplingHook = 1;
    Update();
}

void CRope::StartGrapplingTrigger(int X, int Y, int Z, CGrapplingPoint* pGP)
{
    if (!pGP || m_nCapacity < HOOK_MIN_SEGMENTS)
        return;
    // No actor, no ground limit and no kick. The hook flag is left as it was.
    const int o = StretchFrom(pGP, G3DXVECTOR3(X, Y, Z), false);
    m_pActor = nullptr;
    m_nTheta = (o - 1024) << 16;
    m_nOmega = 0;
    LayOut(m_nSegments, o - 1024);
}

void CRope::GetActorPos(G3DXVECTOR3* pvPos)
{
    if (!pvPos || !m_pSegmentsList || m_nLinkSegment < 1)
        return;
    G3DXVECTOR3 target = ToWorld(m_pSegmentsList[m_nLinkSegment - 1].m_vPos);
    target.z -= HERO_HEIGHT;
    // During easing the position moves 5/8 of the way to the target, and the remaining gap is kept
    // as the offset. Example: x 0 toward 800 gives 500.
    if (m_nDisabledTimer < 0) {
        pvPos->x = static_cast<int>((3 * int64_t(pvPos->x) + 5 * int64_t(target.x)) / 8);
        pvPos->y = static_cast<int>((3 * int64_t(pvPos->y) + 5 * int64_t(target.y)) / 8);
        pvPos->z = static_cast<int>((3 * int64_t(pvPos->z) + 5 * int64_t(target.z)) / 8);
        m_vPosOffset = *pvPos - target;
    } else {
        *pvPos = target;
        m_vPosOffset = G3DXVECTOR3();
    }
    if (m_nGrapplingHook) {
        const G3DXVECTOR3 p = m_vPos + m_vPosOffset;
        // On the hook the rope's own position follows the pivot plus the easing offset, in cm.
        position.Init(FXToCm(p.x), FXToCm(p.y), FXToCm(p.z));
    }
}

void CRope::AddActorSpeed(G3DXVECTOR3* pvSpeed)
{
    if (!pvSpeed)
        return;
    const int a = (m_nTheta >> 16) & 4095;
    // This is the link point's tangential speed, taken from the speed shifted down 10 bits times
    // the link's depth. It is added along the swing tangent in unrotated y and z.
    const int v = FXMul(m_nOmega >> 10, m_nLinkSegment * SEGMENT_HANG) >> 12;
    pvSpeed->y -= Cosinus(a) * v;
    pvSpeed->z += Sinus(a) * v;
}
