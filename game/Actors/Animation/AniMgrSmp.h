// Player of a skeletal object: builds the pose of the current position into the
// class-wide bone matrices (once per distinct state, thanks to the pose cache),
// skins and places the meshes, and answers placeholder queries in that pose.
#pragma once
#include "Actors/Animation/AniMgrKeyed.h"
#include "Actors/Animation/AniObjSmp.h"

class TVertex;

class CAniMgrSmp : public CAniMgrKeyed {
public:
    CAniObjSmp* pAniObj;

    explicit CAniMgrSmp(CAniObjSmp* obj) : pAniObj(obj) {}

    bool HasVertexAnimation() override { return false; }
    CAniObj* GetAniObj() const override { return pAniObj; }
    int BuildFrame() override;
    int BuildFrame(int ani, int frm) override;
    int GetUnorientedPlaceholder(int& x, int& y, int& z, int mesh, int ph, int prec) override;
    int GetUnorientedPlaceholder(MAT& m, int mesh, int ph, int prec) override;
    using CAniMgr::GetOrientedPlaceholder;
    int GetOrientedPlaceholder(int& x, int& y, int& z, int& qx, int& qy, int& qz, int& qw, int mesh, int ph,
                               int prec) override;
    int GetOrientedPlaceholder(MAT& m, int mesh, int ph, int prec) override;
    int UpdateMesh(CMesh* m, int mesh, int part) override;
    void GetMovementOffsetShift(VEC& out, int frame, int ani) override;

    // A rigid mesh's matrix at the current position (blended between frames).
    void GetObjectMatrixSmpI(const ANIOBJ_MESHES* mesh, MAT& out, int prec);
    // Rigid vertices, each axis << (s1 - s2).
    static void SetVertexSmpM(int count, TVertex* v, const ANIOBJ_MESHES* mesh, int s1, int s2);
    // Skinned vertices: the weighted sum of the linked bones, >> (s2 - s1 + 17).
    static void SetVertexSmpB(int count, TVertex* v, const ANIOBJ_MESHES* mesh, int s1, int s2);

private:
    // True when the cache already holds this state's pose; else records it as the key.
    bool PoseCached(int ani1, int frm1, int ani2, int frm2);
    // Bone matrices of the rotations in pQuats1 with the root at rootPos.
    void Pose(const VEC& rootPos);
    // Placeholder ph of a loaded mesh, or null.
    const UPH* Uph(int mesh, int ph) const;
    const OPH* Oph(int mesh, int ph) const;
    // pTransformMatrix from a mesh matrix: rotation >> 2, translation >> shift.
    static void SetTransform(const MAT& m, int shift);
};
