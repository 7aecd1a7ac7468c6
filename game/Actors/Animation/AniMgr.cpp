/*
 * Playback logic shared by the animation players: LoadAni picks the subclass for an object's kind,
 * SetAnim resets the position, and each SetNextFrame moves m_crtFrame1 by s_frameIncrement (in
 * 1/1024 frames) as the mode bits say. Each step leaves in m_speed the root-motion delta between
 * the old and new positions. Subclasses supply frame counts, movement offsets and pivot keys
 * through GetAniObj and the pure virtuals. The static matrices, quaternion buffers and one-entry
 * pose key are shared by every instance.
 */
#include "Actors/Animation/AniMgr.h"

#include "Actors/Animation/AniMgrMA.h"
#include "Actors/Animation/AniMgrSmp.h"
#include "Actors/Animation/AniMgrVtx.h"
#include "Actors/Animation/AniObj.h"
#include "Lib3D/GX_Math.h"
#include "Lib3D/Mesh.h"

extern int g_frameIncrement;

u16 CAniMgr::s_frameIncrement = 787;
MAT CAniMgr::pTransformMatrix;
MAT CAniMgr::pBoneMats[CAniMgr::MAX_BONES];
B_QUAT CAniMgr::pQuats1[CAniMgr::MAX_BONES];
B_QUAT CAniMgr::pQuats2[CAniMgr::MAX_BONES];
B_QUAT CAniMgr::pQuats3[CAniMgr::MAX_BONES];
const CAniObj* CAniMgr::m_pLastAnimComputed = nullptr;
s16 CAniMgr::m_lastAni1 = -1;
s32 CAniMgr::m_lastFrm1 = 0;
s16 CAniMgr::m_lastInterpStep = 0;
s16 CAniMgr::m_lastAni2 = -1;
s32 CAniMgr::m_lastFrm2 = 0;
u8 CAniMgr::m_lastMakeStatic = 0;

CAniMgr::CAniMgr()
    : m_crtFrame1(0), m_crtFrame2(0), m_crtAni1(-1), m_crtAni2(-1), m_interpStepT(0), m_state(0), m_mode(0),
      m_bMakeStatic(0)
{
}

// The player is allocated with new and is not kept here; a null object or an unknown kind gives
// null.
CAniMgr* CAniMgr::LoadAni(CAniObj* obj)
{
    if (!obj)
        return nullptr;
    switch (obj->GetType()) {
    case CAniObj::TYPE_MORPH: return new CAniMgrMA(static_cast<CAniObjMA*>(obj));
    case CAniObj::TYPE_VERTEX: return new CAniMgrVtx(static_cast<CAniObjVtx*>(obj));
    case CAniObj::TYPE_SKELETAL: return new CAniMgrSmp(static_cast<CAniObjSmp*>(obj));
    default: return nullptr;
    }
}

int CAniMgr::GetFramesCount(int ani)
{
    CAniObj* obj = GetAniObj();
    if (!obj)
        return 0;
    const int frames = obj->GetFrmCount(ani);
    // Span from the first to the last frame in 1/1024 frames: 5 frames give 4 << 10 = 4096; fewer
    // than 2 frames give 0.
    return frames < 2 ? 0 : (frames - 1) << FRAME_SHIFT;
}

int CAniMgr::SetAnim(int ani, int mode, int makeStatic)
{
    // Repeating the current animation keeps its position and make-static flag and only takes the
    // mode, with bits 0x20, 0x80, 0x100 and 0x200 cleared by MODE_KEEP_MASK; m_crtAni1 starts at
    // -1, so the first call always resets.
    if (ani == m_crtAni1) {
        m_mode = (s16)(mode & MODE_KEEP_MASK);
        return 0;
    }
    m_bMakeStatic = (u8)makeStatic;
    m_crtAni1 = m_crtAni2 = (s16)ani;
    m_mode = (s16)mode;
    m_crtFrame1 = 0;
    // Backward modes start one frame before the span's end: 5 frames give 4096 - 1024 = 3072.
    // m_state is not reset here.
    if (mode & (MODE_BACKWARD | MODE_PINGPONG_BACKWARD)) {
        const int last = GetFramesCount(ani) - FRAME_ONE;
        m_crtFrame1 = last > 0 ? last : 0;
    }
    m_crtFrame2 = -1;
    m_interpStepT = 0;
    m_speed.Clear();
    return 0;
}

int CAniMgr::SetNextFrame(int stop)
{
    m_interpStepT = 0;
    m_crtAni2 = m_crtAni1;
    m_mode = (s16)(m_mode & MODE_KEEP_MASK);
    // Returns 1 when the step stopped at or wrapped past an end, 0 otherwise; forward is tested
    // first, and with no direction bit nothing moves and m_speed keeps its last value.
    const int s = (m_mode & MODE_IGNORE_STOP) ? 0 : stop;

    if (m_mode & MODE_FORWARD)
        return IncrementFrame(s);
    if (m_mode & MODE_BACKWARD)
        return DecrementFrame(s);
    if (m_mode & MODE_PINGPONG_FORWARD)
        return PingPongStep(true);
    if (m_mode & MODE_PINGPONG_BACKWARD)
        return PingPongStep(false);
    return 0;
}

// The first leg turns at its end; the way back stops at its end, or turns there
// too when stops are ignored.
int CAniMgr::PingPongStep(bool firstForward)
{
    const int firstLeg = firstForward ? STATE_FORWARD_LEG : STATE_BACKWARD_LEG;
    const int backLeg = firstForward ? STATE_BACKWARD_LEG : STATE_FORWARD_LEG;
    // Any other m_state, including the 0 of a new player, takes the way back.
    if (m_state == firstLeg) {
        const int r = firstForward ? IncrementFrame(0) : DecrementFrame(0);
        if (r == 1) m_state = (s16)backLeg;
        return r;
    }
    const int stop = (m_mode & MODE_IGNORE_STOP) ? 0 : 1;
    const int r = firstForward ? DecrementFrame(stop) : IncrementFrame(stop);
    if (r == 1 && !stop) m_state = (s16)firstLeg;
    return r;
}

int CAniMgr::IncrementFrame(int stop)
{
    VEC d;
    const int r = IncrementFrameSpan(d, m_crtFrame1, m_crtAni1, stop);
    m_speed = d;
    return r;
}

int CAniMgr::DecrementFrame(int stop)
{
    VEC d;
    const int r = DecrementFrameSpan(d, m_crtFrame1, m_crtAni1, stop);
    m_speed = d;
    return r;
}

int CAniMgr::IncrementFrameSpan(VEC& d, s32& frame, int ani, int stop)
{
    const int L = GetFramesCount(ani);
    if (L == 0) {
        frame = 0;
        d.Clear();
        return 1;
    }
    const int old = frame;
    frame += s_frameIncrement;
    // With stop the position is held on the last keyed frame, span minus 1024, with no motion.
    if (stop && frame >= L - FRAME_ONE) {
        frame = L - FRAME_ONE;
        d.Clear();
        return 1;
    }
    VEC a, b;
    if (frame < L) {
        GetMovementOffset(a, frame, ani);
        GetMovementOffset(b, old, ani);
        d = a - b;
        return 0;
    }
    // Wrap keeps only the fraction inside a frame: span 4096, 3900 + 787 = 4687 becomes 591; the
    // delta joins the motion from the old position to the end with that from the start to the new
    // one, so root motion carries across the loop.
    frame &= FRAME_ONE - 1;
    VEC end, start;
    GetMovementOffset(end, L, ani);
    GetMovementOffset(b, old, ani);
    GetMovementOffset(a, frame, ani);
    GetMovementOffset(start, 0, ani);
    d = end - b;
    d += a;
    d -= start;
    return 1;
}

int CAniMgr::DecrementFrameSpan(VEC& d, s32& frame, int ani, int stop)
{
    const int L = GetFramesCount(ani);
    if (L == 0) {
        frame = 0;
        d.Clear();
        return 1;
    }
    const int old = frame;
    frame -= s_frameIncrement;
    VEC a, b;
    if (frame > 0) {
        GetMovementOffset(a, frame, ani);
        GetMovementOffset(b, old, ani);
        d = a - b;
        return 0;
    }
    if (stop) {
        frame = 0;
        d.Clear();
        return 1;
    }
    // Wrap from the end: span 4096, 500 - 787 = -287 becomes 3809, with the delta joined the same
    // way through start and end.
    frame += L;
    while (frame < 0) // a step longer than the whole animation
        frame += L;
    VEC start, end;
    GetMovementOffset(start, 0, ani);
    GetMovementOffset(b, old, ani);
    GetMovementOffset(a, frame, ani);
    GetMovementOffset(end, L, ani);
    d = start - b;
    d += a;
    d -= end;
    return 1;
}

void CAniMgr::SetFrameIncrement(int factor)
{
    // factor is in 1/256: 256 keeps g_frameIncrement, 128 halves it; the result is cut to 16 bits.
    s_frameIncrement = (u16)((factor * g_frameIncrement) >> 8);
}

void CAniMgr::SetFrame(int frame)
{
    if (frame == m_crtFrame1)
        return;
    CAniObj* obj = GetAniObj();
    m_crtFrame1 = NormalizeFrame(frame, obj ? obj->GetFrmCount(m_crtAni1) : 0);
}

int CAniMgr::GetOrientedPlaceholder(int& x, int& y, int& z, int mesh, int ph, int prec)
{
    int qx, qy, qz, qw;
    return GetOrientedPlaceholder(x, y, z, qx, qy, qz, qw, mesh, ph, prec);
}

void CAniMgr::BlendVertices(TVertex* v, int n, const s16* a, const s16* b, int t)
{
    const int s = 1024 - t;
    for (int k = 0; k < n; ++k, a += 3, b += 3) {
        // t is in 1/1024 towards b: 256 gives 3/4 of a plus 1/4 of b; 0 copies a exactly. Each
        // vertex reads three s16 from each array.
        if (t == 0)
            v[k].Init(a[0], a[1], a[2]);
        else
            v[k].Init((s * a[0] + t * b[0]) >> 10, (s * a[1] + t * b[1]) >> 10, (s * a[2] + t * b[2]) >> 10);
    }
}

int CAniMgr::NormalizeFrame(int frame, int frames) const
{
    if (frames <= 0 || frame < 0)
        return 0;
    const int length = frames << FRAME_SHIFT;
    // With 5 frames: length 5120, last 4096; 6000 becomes 880, and 4500 is held at 4096.
    if (frame >= length)
        frame %= length;
    const int last = (frames - 1) << FRAME_SHIFT;
    return frame > last ? last : frame;
}

void CAniMgr::GetMeshAABox(int mesh, VEC& min, VEC& max)
{
    CAniObj* obj = GetAniObj();
    if (!obj) {
        min.Clear();
        max.Clear();
        return;
    }
    obj->GetBoundingBox(m_crtAni1, m_crtFrame1 >> FRAME_SHIFT, mesh, min, max);
    VEC off;
    GetMovementOffsetShift(off, m_crtFrame1, m_crtAni1);
    // The box follows the root offset of the current position: all axes for a static player,
    // otherwise only z.
    if (m_bMakeStatic) {
        min += off;
        max += off;
    } else {
        min.z += off.z;
        max.z += off.z;
    }
}

int CAniMgr::SetMeshAABox(CMesh* m, int mesh)
{
    if (!m)
        return 0;
    VEC min, max;
    GetMeshAABox(mesh, min, max);
    m->setBoundingBox(min.x, min.y, min.z, max.x, max.y, max.z);
    return (mesh == 0 && GetAniObj() && GetAniObj()->GetCMS()) ? 1 : 0;
}

void CAniMgr::ClearCurrentQuats()
{
    m_pLastAnimComputed = nullptr;
    m_lastAni1 = -1;
    m_lastFrm1 = 0;
    m_lastInterpStep = 0;
    m_lastAni2 = -1;
    m_lastFrm2 = 0;
    m_lastMakeStatic = 0;
}

static inline int QuatDot(const B_QUAT& a, const B_QUAT& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

void CAniMgr::InterpQuat(B_QUAT& q1, B_QUAT q2, int t)
{
    // q and -q are the same rotation, so q2 is flipped when they point apart and the blend takes
    // the shorter way; the result is not renormalized.
    if (QuatDot(q1, q2) < 0)
        q2 = B_QUAT(-q2.x, -q2.y, -q2.z, -q2.w);
    const int s = 1024 - t;
    q1.x = (s16)((s * q1.x + t * q2.x) >> 10);
    q1.y = (s16)((s * q1.y + t * q2.y) >> 10);
    q1.z = (s16)((s * q1.z + t * q2.z) >> 10);
    q1.w = (s16)((s * q1.w + t * q2.w) >> 10);
}

void CAniMgr::InterpQuat(B_QUAT* out, const B_QUAT* q1, const B_QUAT* q2, int w1, int w2)
{
    // w1 and w2 are in 1/1024; the same flip is done through the sign of w2.
    if (QuatDot(*q1, *q2) < 0)
        w2 = -w2;
    out->x = (s16)((w1 * q1->x + w2 * q2->x) >> 10);
    out->y = (s16)((w1 * q1->y + w2 * q2->y) >> 10);
    out->z = (s16)((w1 * q1->z + w2 * q2->z) >> 10);
    out->w = (s16)((w1 * q1->w + w2 * q2->w) >> 10);
}

void CAniMgr::InterpQuats(B_QUAT* q1, const B_QUAT* q2, int t, int count)
{
    for (int i = 0; i < count; ++i)
        InterpQuat(q1[i], q2[i], t);
}

void CAniMgr::InterpVec(VEC& a, VEC b, int t)
{
    a.Interp(b, t);
}

int CAniMgr::GetOffset(u32 flags, int bone)
{
    int offset = 0;
    // Bones 1 to bone - 1 take 8 bytes with their flag bit set, else 4 (bits past 31 count as 4):
    // flags 0x6 and bone 4 give 8 + 8 + 4 = 20.
    for (int j = 1; j < bone; ++j)
        offset += (j < 32 && (flags & (1u << j))) ? 8 : 4;
    return offset;
}

void CAniMgr::GetPivotRot(B_QUAT& rot, int ani, int frm, int t)
{
    GetPivotRot(rot, ani, frm);
    if (t == 0)
        return;
    B_QUAT next;
    GetPivotRot(next, ani, frm + 1);
    InterpQuat(rot, next, t);
}

void CAniMgr::QuatToAngles(B_QUAT& q, int& angle, int mode, int prec)
{
    // Components are shifted down by prec first; mode 1 gives 0, and modes other than 0 to 2 leave
    // angle unchanged.
    const int x = q.x >> prec, y = q.y >> prec, z = q.z >> prec, w = q.w >> prec;
    if (mode == 1)
        angle = 0;
    else if (mode == 0)
        angle = Atan2i(2 * (z * y + x * w), z * z - y * y + w * w - x * x);
    else if (mode == 2)
        angle = Atan2i(2 * (y * x + w * z), w * w + x * x - y * y - z * z);
}
