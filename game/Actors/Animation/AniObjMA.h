// Morph animated object: every frame stores all vertex positions, a root offset
// and the feature points.
#pragma once
#include "Actors/Animation/AniObj.h"
#include "Actors/Animation/MorphData.h"

class CAniObjMA : public CAniObj {
public:
    enum { STATIC_SLAB_EXTENT = 4000 };

    OLD_MORPHANI* pMorphani;
    VEC m_nSavedOffset;

    CAniObjMA() : pMorphani(nullptr) {}
    ~CAniObjMA() override;

    int Load(CAniReader& rd, u16* aniStatus, u16 aniStatusNumber, s16* skippedGroups, s16 nSkippedGroups,
             s16* skippedMeshes, s16 nSkippedMeshes, bool bSpecial) override;
    int LoadMinimal(CAniReader& rd) override;
    int BuildBaseMeshes(CBaseMesh* meshes, bool bSpecial) override;
    int GetFrmCount(int ani) override;
    int GetAniLenght(int ani) override { return 0; }
    int GetVtxCount(int mesh) override;
    int GetMeshFeatures(int mesh) override { return 0; }
    bool IsMeshLoaded(int mesh) override { return true; }
    int GetType() override { return TYPE_MORPH; }

    // Frees the record (the objects library does it once prebuilt meshes make it redundant).
    void ReleaseMorphData();

private:
    int ReadMesh(CAniReader& rd, OLD_M_MESH& m);
    int ReadAnimation(CAniReader& rd, int a, bool excluded);
    void ComputeBoxes();
};
