// Player of a morph object: copies or blends two stored frames into the mesh.
#pragma once
#include "Actors/Animation/AniMgr.h"
#include "Actors/Animation/AniObjMA.h"

class CAniMgrMA : public CAniMgr {
public:
    CAniObjMA* pAniObj;

    explicit CAniMgrMA(CAniObjMA* obj) : pAniObj(obj) {}

    bool HasVertexAnimation() override { return false; }
    CAniObj* GetAniObj() const override { return pAniObj; }
    using CAniMgr::GetOrientedPlaceholder;
    int GetOrientedPlaceholder(int& x, int& y, int& z, int& qx, int& qy, int& qz, int& qw, int mesh, int ph,
                               int prec) override;
    int UpdateMesh(CMesh* m, int mesh, int part) override;
    void GetMovementOffset(VEC& out, int frame, int ani) override;
    void GetMovementOffsetShift(VEC& out, int frame, int ani) override;
    void GetPivotRot(B_QUAT& out, int ani, int frm) override { out = B_QUAT(0, 0, 0, 4096); }
    using CAniMgr::GetPivotRot;

private:
    // The root offset at a position, blended (shift applied to the blend).
    void RootOffset(VEC& out, int frame, int ani, int shift);
};
