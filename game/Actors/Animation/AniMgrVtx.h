// Player of a vertex keyframe object: copies or blends two stored frames into
// the drawable mesh; the only player whose meshes change vertices every frame.
#pragma once
#include "Actors/Animation/AniMgrKeyed.h"
#include "Actors/Animation/AniObjVtx.h"

class CAniMgrVtx : public CAniMgrKeyed {
public:
    CAniObjVtx* pAniObj;

    explicit CAniMgrVtx(CAniObjVtx* obj) : pAniObj(obj) {}

    bool HasVertexAnimation() override { return true; }
    CAniObj* GetAniObj() const override { return pAniObj; }
    // The position asked for is scaled by 16/20 first.
    void SetFrame(int frame) override;
    int BuildFrame() override { return 0; }
    int BuildFrame(int ani, int frm) override { return 0; }
    // This kind keeps no placeholder table: the queries write nothing.
    int GetUnorientedPlaceholder(int& x, int& y, int& z, int mesh, int ph, int prec) override { return 0; }
    int GetUnorientedPlaceholder(MAT& m, int mesh, int ph, int prec) override { return 0; }
    int GetOrientedPlaceholder(int& x, int& y, int& z, int mesh, int ph, int prec) override { return 0; }
    int GetOrientedPlaceholder(int& x, int& y, int& z, int& qx, int& qy, int& qz, int& qw, int mesh, int ph,
                               int prec) override { return 0; }
    int GetOrientedPlaceholder(MAT& m, int mesh, int ph, int prec) override { return 0; }
    int UpdateMesh(CMesh* m, int mesh, int part) override;
    void GetMovementOffset(VEC& out, int frame, int ani) override;
    void GetMovementOffsetShift(VEC& out, int frame, int ani) override;
    void GetPivotRot(B_QUAT& out, int ani, int frm) override;
    using CAniMgr::GetPivotRot;
};
