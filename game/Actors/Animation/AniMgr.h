// The animation player of one drawn instance: current animation and position in
// 1/1024 frames, play mode, root-motion delta of the last step, and the answers
// the renderer and the game logic ask of the current pose. One subclass per kind.
#pragma once
#include "common/Types.h"
#include "Actors/Animation/BoneMath.h"

class CAniObj;
class CMesh;
class TVertex;
class StoragePack;

class CAniMgr {
public:
    enum {
        MODE_FORWARD = 0x001,
        MODE_BACKWARD = 0x002,
        MODE_PINGPONG_FORWARD = 0x004,
        MODE_PINGPONG_BACKWARD = 0x008,
        MODE_IGNORE_STOP = 0x010,
        MODE_KEEP_MASK = 0xFC5F
    };
    enum { STATE_FORWARD_LEG = 1, STATE_BACKWARD_LEG = 2 };
    enum { FRAME_ONE = 1024, FRAME_SHIFT = 10, MAX_BONES = 60 };
    enum { SAVE_RECORD_SIZE = 13 };

    s32 m_crtFrame1;
    s32 m_crtFrame2;
    s16 m_crtAni1;
    s16 m_crtAni2;
    s16 m_interpStepT;
    s16 m_state;
    s16 m_mode;
    u8 m_bMakeStatic;
    VEC m_speed;

    static u16 s_frameIncrement;
    // The mesh transform UpdateMesh leaves for the renderer (renderer layout:
    // read as CMatrix44 m00, m10, m20, m01, ...; rotation 4096 = 1.0).
    static MAT pTransformMatrix;
    static MAT pBoneMats[MAX_BONES];
    static B_QUAT pQuats1[MAX_BONES];
    static B_QUAT pQuats2[MAX_BONES];
    static B_QUAT pQuats3[MAX_BONES];
    // One-entry pose cache: the pose in pBoneMats belongs to this key.
    static const CAniObj* m_pLastAnimComputed;
    static s16 m_lastAni1;
    static s32 m_lastFrm1;
    static s16 m_lastInterpStep;
    static s16 m_lastAni2;
    static s32 m_lastFrm2;
    static u8 m_lastMakeStatic;

    CAniMgr();
    CAniMgr(const CAniMgr& o) = default;
    CAniMgr& operator=(const CAniMgr& o) = default;
    virtual ~CAniMgr() {}

    virtual bool HasVertexAnimation() = 0;
    virtual CAniObj* GetAniObj() const = 0;
    // The position kept inside the current animation (see NormalizeFrame).
    virtual void SetFrame(int frame);
    // A kind without a pose to build, or without the placeholder queried, leaves
    // the outputs alone and gives 0.
    virtual int BuildFrame() { return 0; }
    virtual int BuildFrame(int ani, int frm) { return 0; }
    virtual int GetUnorientedPlaceholder(int& x, int& y, int& z, int mesh, int ph, int prec) { return 0; }
    virtual int GetUnorientedPlaceholder(MAT& m, int mesh, int ph, int prec) { return 0; }
    // The oriented placeholder's position alone.
    virtual int GetOrientedPlaceholder(int& x, int& y, int& z, int mesh, int ph, int prec);
    virtual int GetOrientedPlaceholder(int& x, int& y, int& z, int& qx, int& qy, int& qz, int& qw, int mesh, int ph,
                                       int prec) { return 0; }
    virtual int GetOrientedPlaceholder(MAT& m, int mesh, int ph, int prec) { return 0; }
    virtual int GetAnimTime() { return 0; }
    virtual int GetCurrentALPHA(int time, unsigned short& alpha, int mesh, int track) { return 0; }
    virtual int GetCurrentUV(int time, int& u, int& v, int mesh, int face, int corner) { return 0; }
    virtual int GetCurrentVC(int time, unsigned char& r, unsigned char& g, unsigned char& b, int mesh, int face,
                             int corner) { return 0; }
    virtual int UpdateMeshStart(CMesh* m, int mesh) { return 0; }
    virtual int UpdateMesh(CMesh* m, int mesh, int part) = 0;
    virtual void GetMovementOffset(VEC& out, int frame, int ani) = 0;
    virtual void GetMovementOffsetShift(VEC& out, int frame, int ani) = 0;
    virtual void GetPivotRot(B_QUAT& out, int ani, int frm) = 0;

    // A player for the object's kind, or null.
    static CAniMgr* LoadAni(CAniObj* obj);

    int SetAnim(int ani, int mode, int makeStatic);
    int SetNextFrame(int stop);
    int GetFramesCount() { return GetFramesCount(m_crtAni1); }
    int GetFramesCount(int ani);
    int GetCurrentAnim() const { return m_crtAni1; }
    int GetCurrentFrame() const { return m_crtFrame1; }
    int GetBaseCurrentFrame() const { return m_crtFrame1 >> FRAME_SHIFT; }
    int GetAnimMode() const { return m_mode; }
    void SetAniState(int s) { m_state = (s16)s; }
    void ForceStaticState(u8 s) { m_bMakeStatic = s; }
    int GetSpeedX(bool) const { return m_speed.x; }
    int GetSpeedY(bool) const { return m_speed.y; }
    int GetSpeedZ(bool) const { return m_speed.z; }
    static void SetFrameIncrement(int factor);
    void GetMeshAABox(int mesh, VEC& min, VEC& max);
    int SetMeshAABox(CMesh* m, int mesh);
    void SaveAnimState(StoragePack* pack);
    void LoadAnimState(StoragePack* pack);
    static void ClearCurrentQuats();

    static void InterpQuat(B_QUAT& q1, B_QUAT q2, int t);
    static void InterpQuat(B_QUAT* out, const B_QUAT* q1, const B_QUAT* q2, int w1, int w2);
    static void InterpQuats(B_QUAT* q1, const B_QUAT* q2, int t, int count);
    static void InterpVec(VEC& a, VEC b, int t);
    // Byte offset of bone `bone`'s key in a skeletal key frame with these flags.
    static int GetOffset(u32 flags, int bone);
    void GetPivotRot(B_QUAT& rot, int ani, int frm, int t);
    static void QuatToAngles(B_QUAT& q, int& angle, int mode, int prec);

protected:
    // A position for SetFrame: reduced modulo the animation's length and kept on
    // or before its last frame.
    int NormalizeFrame(int frame, int frames) const;
    // n vertices of a stored frame a, blended towards frame b by t/1024.
    static void BlendVertices(TVertex* v, int n, const s16* a, const s16* b, int t);

private:
    int IncrementFrame(int stop);
    int DecrementFrame(int stop);
    // A step of a ping-pong mode whose first leg runs forward or backward.
    int PingPongStep(bool firstForward);
    int IncrementFrameSpan(VEC& d, s32& frame, int ani, int stop);
    int DecrementFrameSpan(VEC& d, s32& frame, int ani, int stop);
};
