// An animation player whose foot placeholders follow a script: each BuildFrame
// moves to the next scripted pose (placeholder translations in 1/256 units, as
// the skeletal player gives them with precision 8).
#pragma once
#include <vector>

#include "Actors/Animation/AniMgr.h"
#include "Lib3D/Vector.h"

namespace scenetest {

class ScriptedPlayer : public CAniMgr {
public:
    struct Pose {
        Vector3d left, right; // world units, before the hero's heading
    };
    std::vector<Pose> poses;
    int next = -1; // the pose of the last BuildFrame
    bool hasPlaceholders = true;

    bool HasVertexAnimation() override { return false; }
    CAniObj* GetAniObj() const override { return nullptr; }
    void SetFrame(int) override {}
    int BuildFrame() override
    {
        if (next < (int)poses.size() - 1)
            ++next;
        return 0;
    }
    int BuildFrame(int, int) override { return 0; }
    int GetUnorientedPlaceholder(int&, int&, int&, int, int, int) override { return -1; }
    int GetUnorientedPlaceholder(MAT&, int, int, int) override { return -1; }
    int GetOrientedPlaceholder(int&, int&, int&, int, int, int) override { return -1; }
    int GetOrientedPlaceholder(int&, int&, int&, int&, int&, int&, int&, int, int, int) override { return -1; }
    int GetOrientedPlaceholder(MAT& m, int mesh, int ph, int prec) override
    {
        if (!hasPlaceholders || mesh != 0 || prec != 8 || (ph != 9 && ph != 10) || next < 0)
            return -1;
        const Vector3d& p = ph == 10 ? poses[next].left : poses[next].right;
        m = MAT();
        m.m30 = p.x << 8;
        m.m31 = p.y << 8;
        m.m32 = p.z << 8;
        return 0;
    }
    int UpdateMesh(CMesh*, int, int) override { return 0; }
    void GetMovementOffset(VEC& out, int, int) override { out.Clear(); }
    void GetMovementOffsetShift(VEC& out, int, int) override { out.Clear(); }
    void GetPivotRot(B_QUAT&, int, int) override {}
};

} // namespace scenetest
