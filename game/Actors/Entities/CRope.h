// A hanging rope the hero can jump to, climb, swing on and let go of: a chain of
// short rigid segments below a fixed pivot. The part down to the hero's hands
// (the link segment) swings as one rigid pendulum in a vertical plane that can
// turn about Z; the segments below trail behind it with a simple lag. The same
// class is the hero's grappling-hook rope, stretched from a grappling point.
//
// Units: positions in 16.16 metres; m_nTheta and m_nOmega are angles (4096 a
// turn) shifted left by 16; segment rotations are plain angles. A segment laid
// along an angle is 5 x 4096 = 20480 long, one hanging straight below another
// 20971 (0.32 m).
#pragma once
#include "Actors/CActor.h"
#include "RigidWorld/g3dxmath.h"

class CGrapplingPoint;

struct CRopeSegment {
    // Angle from vertical in the swing plane.
    int m_nRot = 0;
    // Lower end relative to the pivot in the rope's own frame (x along the plane, z up).
    G3DXVECTOR3 m_vPos;
};

class CRope : public CActor {
public:
    enum {
        SEGMENT_LEN = 5 * 4096,    // a segment laid along an angle
        SEGMENT_HANG = 20971,      // a segment hanging straight (0.32 m)
        HERO_HEIGHT = 117964,      // hands to feet (1.8 m)
        GRAB_REACH = 98304,        // 1.5 m
        GRAB_SQR_REACH = 147457,   // squared distances must stay below this
        GRAB_HANDS = 41943,        // 0.64 m
        HOOK_SEGMENTS = 16,
        HOOK_MIN_SEGMENTS = 4,
        HOOK_FULL_LENGTH = 335535, // at most this long a hook counts its segments
        OMEGA_MAX = 65536000,      // 1000 << 16
        THETA_KICK_MAX = 0x4000000,
        IMPULSE = 0xE000,
        CLIMB_ANGLE = 56,          // |theta >> 16| a climb or turn allows
        HANGING_ANGLE = 55,        // |theta >> 16| up to which a grab counts as hanging
        PLANE_STEP = 113,
        REGRAB_FRAMES = 20,
        LINK_SMOOTH_FRAMES = 5,
        RIGID_JOIN = 11,           // trailing segments this close join the rigid part
        SWAY_CHANCE = 9,           // of getRand(0, 100)
    };
    // Refusals of the climbs.
    enum { ERR_CLIMB_LIMIT = -1, ERR_SWINGING = -2 };

    G3DXVECTOR3 m_vPos;
    // Ground under the pivot in cm, plus 8.
    GFIXED m_nShadowPosZ;
    int m_nRotZ;
    int m_nDesiredRotZ;
    int m_nSegments;
    CRopeSegment* m_pSegmentsList;
    int m_nTheta;
    int m_nOmega;
    // Segments of the rigid upper part; the hero hangs at the end of segment
    // m_nLinkSegment - 1.
    int m_nLinkSegment;
    // The hero hanging on the rope (`CActorHero`), or null.
    CActor* m_pActor;
    // 1 when the last swing step was blocked at the hero's feet.
    int m_nCollisionState;
    // > 0: frames before the rope may be grabbed again; < 0: frames of link smoothing.
    int m_nDisabledTimer;
    int m_nGrapplingHook;
    G3DXVECTOR3 m_vPosOffset;
    int m_IdleMovement;
    CGrapplingPoint* m_pGP;

    CRope();
    ~CRope() override;

    // Pivot from cm and num_segments hanging straight: 0, -1 when the segments
    // cannot be allocated (or the count is not positive).
    int Init(int x, int y, int z, int num_segments);
    int Update() override;
    int Render(CLib3D* lib) override;

    // Both damp the swing first. 0, ERR_CLIMB_LIMIT on a grappling rope or near the
    // top (up) or the bottom (down), ERR_SWINGING outside -56..56.
    int ClimbUp();
    int ClimbDown();
    // Turns the plane a quarter turn when allowed: 1, else 0.
    int Rotate(bool bToLeft);
    void AddForewardImpulse();
    void AddBackwardImpulse();
    // The segment at which the hero's grab point could take the rope, or -1.
    int CanActorGrabAt(const G3DXVECTOR3& pos);
    void LinkActorAt(CActor* pActor, int nLinkSegment, int speed);
    void UnlinkActor();
    // The hero's own rope: a fresh array of 16 segments: 0, -1 without memory.
    int InitGrapplingHook();
    void StartGrapplingHook(CActor* pActor, CGrapplingPoint* pGP, int speed);
    // The hook in flight: stretched from the anchor toward the 16.16 point.
    void StartGrapplingTrigger(int X, int Y, int Z, CGrapplingPoint* pGP);
    // Where the hero's feet hang; pvPos holds the previous position on entry.
    void GetActorPos(G3DXVECTOR3* pvPos);
    int GetActorDir() const { return (m_nRotZ + 1024) & 4095; }
    // Adds the swing velocity at the hero's segment (for letting go).
    void AddActorSpeed(G3DXVECTOR3* pvSpeed);

    static int SqrDistPointPoint2D(int x1, int y1, int x2, int y2);
    static int SqrDistPointSegment2D(int px, int py, int ax, int ay, int bx, int by);

private:
    // Segments the array holds (the count in use may be smaller on a hook).
    int m_nCapacity;

    bool Allocate(int count);
    // ω × 31/32 and θ one step toward 0.
    void Damp();
    // Segments 0 .. count - 1 laid out straight along angle a from the pivot.
    void LayOut(int count, int a);
    // The rope point (own frame) turned by the plane and placed at the pivot.
    G3DXVECTOR3 ToWorld(const G3DXVECTOR3& v) const;
    void SwingStep();
    void TrailStep(const G3DXVECTOR3& oldEnd);
    // Anchor, plane and length of a hook toward a 16.16 point; returns the segments.
    int StretchFrom(CGrapplingPoint* pGP, const G3DXVECTOR3& from, bool groundLimit);
    void DrawShadow(CLib3D* lib);
};
