// Player of a vertex keyframe object: copies or blends two stored frames into
// the drawable mesh; the only player whose meshes change vertices every frame.
// This kind keeps no placeholder table: the placeholder queries write nothing.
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
    int UpdateMesh(CMesh* m, int mesh, int part) override;
    void GetMovementOffsetShift(VEC& out, int frame, int ani) override;
};
