// What the skeletal (CAniObjSmp) and vertex keyframe (CAniObjVtx) objects
// share: meshes with the same face layout and per-material alpha, texture
// coordinate and colour tracks, a root key track and animations on a time line.
#pragma once
#include "Actors/Animation/AniObj.h"
#include "Actors/Animation/KeyedData.h"

class CAniObjKeyed : public CAniObj {
public:
    ~CAniObjKeyed() override;

    int BuildBaseMeshes(CBaseMesh* meshes, bool bSpecial) override;
    int GetFrmCount(int ani) override;
    int GetAniLenght(int ani) override;
    int GetVtxCount(int mesh) override;
    int GetMeshFeatures(int mesh) override;

    // The loaded mesh, or null for an index outside the object or a dropped mesh.
    ANIOBJ_MESHES* GetMesh(int mesh) const;
    const ANIMATION* GetAnimation(int ani) const;
    // Root key k, or a zero key (identity, origin) outside the kept keys.
    ANIOBJ_PIVOT RootKey(int k) const;
    // Root key of an animation's frame f, kept inside the animation.
    ANIOBJ_PIVOT FrameRootKey(int ani, int f) const;
    // The root position at a position in 1/1024 frames, blended between two keys.
    VEC RootPosition(int ani, int frame) const;

protected:
    ANIOBJ_KEYED* m_pKeyed = nullptr; // the kind's record (owned by the kind)

    // Face layout of the feature bits: faceSize, uvOffset, vcOffset.
    static void SetFaceLayout(ANIOBJ_MESHES& m);
    // nf faces into m.faceData (allocated with nf + 1 slots); faces of a listed
    // material are dropped (the next face takes their slot); kept[i] tells
    // whether file face i survived. The kept count, or a negative code.
    static int ReadFaces(CAniReader& rd, ANIOBJ_MESHES& m, int nf, const s16* skippedGroups, int nSkippedGroups,
                         u8* kept);
    // The alpha, UV and colour sections of the feature bits. Remaps are read for
    // all nFileFaces and kept for the faces in `kept` (null: all).
    static int ReadTracks(CAniReader& rd, ANIOBJ_MESHES& m, int nFileFaces, const u8* kept);
    static void FreeMesh(ANIOBJ_MESHES* m);
    // The mesh counts and feature bits of a mesh header (nv, nf, nFrames, aKeys,
    // aTracks, -, uvTracks, -, vcTracks, nuph, noph, features).
    static void SetMeshCounts(ANIOBJ_MESHES& m, const s16* h);
    enum { ROOT_KEY_BYTES = 18 };
    // One root key record: its time (unused), position and rotation.
    static void ReadRootKey(CAniReader& rd, ANIOBJ_PIVOT& p);
    // An animation record's time span and root key span.
    static void ReadAnimationSpan(CAniReader& rd, ANIMATION& an);
    // Takes r as the kind's record with M mesh and A animation slots: 0, or -1
    // when a table cannot be had.
    int InitKeyed(ANIOBJ_KEYED& r, int M, int A);
    // The meshes, animations (with their key blocks) and root keys of the record.
    void FreeKeyed();
    // Animation records of the header's count: 0 or a negative code.
    int CheckAnimationSpans(int nKeys) const;
};
