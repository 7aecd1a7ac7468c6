// An invisible box in which a horizontal push (wind, a current) acts on the
// hero: the vector (0, -m_fForce, 0) turned about Z by m_fForceRotZ. The hero's
// update reads it; scripts change its strength and heading by id.
#pragma once
#include "Actors/CActor.h"
#include "RigidWorld/RigidObject.h"

class StoragePack;

class CAreaForce : public CActor {
public:
    AABOX m_aabox;
    // Push strength, 16.16 metres per step.
    GFIXED m_fForce;
    // Push heading 0..4095.
    GFIXED m_fForceRotZ;
    int m_nId;

    CAreaForce();

    // A box of dx, dy, dz cm centred on (x, y, z) cm, spanning exactly the sizes
    // (an odd size puts the extra cm on the max side); force in cm: 0.
    int Init(int x, int y, int z, int dx, int dy, int dz, int force, int force_rot_z, int id);
    void SetForce(int force) { m_fForce = FXFromCm(force); }
    void SetForceRotZ(int force_rot_z) { m_fForceRotZ = force_rot_z; }
    int Update() override { return 0; }
    // Debug view: the box as twelve flat triangles and an arrow along the push.
    void RenderAxis(CLib3D* lib) override;

    // Checkpoint record: strength and heading (the box and id come from set-up).
    void SaveTheForce(StoragePack* pack);
    void LoadTheForce(StoragePack* pack);
};
