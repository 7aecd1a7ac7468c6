// Vertex keyframe animated object: every mesh stores all its vertex positions
// (and placeholder records) for every root key, plus the same per-material
// tracks as the skeletal kind. Mission exclusion lists do not apply.
#pragma once
#include "Actors/Animation/AniObjKeyed.h"

class CAniObjVtx : public CAniObjKeyed {
public:
    ANIOBJ_VTX* pAniVtx;

    CAniObjVtx() : pAniVtx(nullptr) {}
    ~CAniObjVtx() override;

    int Load(CAniReader& rd, u16* aniStatus, u16 aniStatusNumber, s16* skippedGroups, s16 nSkippedGroups,
             s16* skippedMeshes, s16 nSkippedMeshes, bool bSpecial) override;
    bool IsMeshLoaded(int mesh) override { return true; }
    int GetType() override { return TYPE_VERTEX; }

private:
    int ReadMesh(CAniReader& rd, int i);
    void ComputeBoxes();
};
