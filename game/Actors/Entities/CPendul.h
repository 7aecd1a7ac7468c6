// A swinging trap on a chain below a pivot: a blade that kills what it touches or
// a weight that knocks the hero back and throws NPCs off their feet. The swing
// keeps its amplitude exactly; a script can ramp the amplitude and the swing
// strength over a number of frames, or stop and start the trap.
//
// Units: pivot in 16.16 metres; m_nTheta, m_maxAngle, m_desiredAngle and
// m_angleStep are angles (4096 a turn) shifted left by 16.
#pragma once
#include "Actors/CActor.h"
#include "RigidWorld/g3dxmath.h"

class StoragePack;

class CPendul : public CActor {
public:
    enum { OBJECT_BLADE = 69, OBJECT_WEIGHT = 51 };
    enum { SEGMENT_HANG = 20971 };
    // The chain is built in the renderer's shared mesh buffers with 16-bit
    // coordinates 32 cm apart: no longer than both allow.
    enum { MAX_SEGMENTS = 1023 };
    enum { BLADE_DAMAGE = 1000, WEIGHT_PUSH = 100 };
    enum { SND_WEIGHT_FIRST = 78, SND_WEIGHT_LAST = 79 };
    enum { STATE_REST = 0, STATE_SWINGING = 1 };

    u8 m_state;
    G3DXVECTOR3 m_vPos;
    int m_nRotZ;
    int m_nDesiredRotZ;
    int m_maxAngle;
    int m_nTheta;
    int m_nOmega;
    int m_speed;
    int m_numSegments;
    int m_fixedLength;
    int m_accCoefficient;
    u8 m_dropping;
    u8 m_isBladePendul;
    int m_angleStep, m_accelerationStep;
    int m_desiredAcceleration, m_desiredAngle;
    int m_numberOfSteps;
    u8 m_SaveExtraBits;

    CPendul();

    // initState is not used: a pendulum starts swinging toward the negative side.
    // The model load may fail: the trap then draws only its chain. Returns 0.
    int Init(int x, int y, int z, int numSegments, int direction, int accCoefficient, int initState,
             int initialAngle, int initialWPId, signed char isBladePendul);
    int Update() override;
    int Render(CLib3D* lib) override;
    bool IsActorVisible(CLib3D* lib);

    // The scripted swing change: over `steps` frames (at least 1) toward the
    // coefficient and the amplitude in degrees.
    void StartSwingChange(int steps, int accCoefficient, int angleDegrees);

    int SavePendul(StoragePack* pack);
    int LoadPendul(StoragePack* pack);

    // The tip's position (cm) for an angle θ (shifted).
    Vector3d TipAt(int theta) const;
    // Whether a body standing at pos (cm, its feet) is hit by a tip at `tip`.
    static bool Hits(const Vector3d& tip, const Vector3d& pos);

private:
    void Swing();
    void HitActors();
    void DrawChain(CLib3D* lib);
};

// Degrees to an angle of 4096 a turn, shifted left by 16.
inline int PendulAngle(int degrees) { return (degrees * 2048 / 180) << 16; }
