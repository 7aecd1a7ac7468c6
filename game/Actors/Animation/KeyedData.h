// The loaded records of the skeletal and vertex keyframe objects: meshes with
// their faces and per-material tracks, root keys, animations, bones and
// placeholders. Every table is a typed array of its own, sized from the counts
// that were read and checked against the entry.
#pragma once
#include "common/Types.h"

// Root key: rotation (4096 = 1.0) and root position.
struct ANIOBJ_PIVOT {
    s16 qx, qy, qz, qw;
    s16 x, y, z;
};

struct BONE {
    s8 rotp; // bone whose rotation this bone's rotation is composed with
    s8 posp; // bone whose matrix carries this bone's offset
    s16 x, y, z;
};

struct KEY_POS {
    u32 time;
    s16 x, y, z;
};

struct KEY_POS_ROT {
    u32 time;
    s16 px, py, pz, qx, qy, qz, qw;
};

// Position-only attachment point.
struct UPH {
    s16 boneParent; // -1 for a rigid mesh's placeholder
    s16 objParent;  // mesh index, -1 for a skinned mesh's placeholder
    s16 nKeys;
    s16 x, y, z;
    KEY_POS* pKeys;
};

// Oriented attachment point.
struct OPH {
    s16 boneParent, objParent, nKeys;
    s16 x, y, z, qx, qy, qz, qw;
    KEY_POS_ROT* pKeys;
};

struct KEY_ALPHA {
    u32 time;
    s16 val;
};
struct KEY_UV {
    u32 time;
    s16 u, v;
};
struct KEY_VC {
    u32 time;
    u8 a, r, g, b;
};
struct TRACK_ALPHA {
    s16 nKeys, matId;
    KEY_ALPHA* pKeys;
};
struct TRACK_UV {
    s16 nKeys;
    KEY_UV* pKeys;
};
struct TRACK_VC {
    s16 nKeys;
    KEY_VC* pKeys;
};

// Own transform of a rigid mesh at one root key: translation, rotation rows
// m00..m22 (4096 = 1.0).
struct RIGID_KEY {
    s32 t[3];
    s16 r[9];
};

struct ANIOBJ_MESHES {
    enum {
        FEAT_UV = 0x001,
        FEAT_COLOR = 0x002,
        FEAT_EXTRA = 0x004,
        FEAT_ALPHA_TRACKS = 0x010,
        FEAT_UV_TRACKS = 0x020,
        FEAT_VC_TRACKS = 0x040,
        FEAT_BAKED = 0x100,   // rigid mesh baked into its parent's space
        FEAT_NO_OWN = 0x200   // rigid mesh without own transform
    };
    // Rigid frmData: parent kind, parent index, local x, y, z, qx, qy, qz, qw, then the vertices.
    enum { RIGID_PARENT_KIND = 0, RIGID_PARENT_INDEX = 1, RIGID_LOCAL = 2, RIGID_VERTICES = 9 };

    s16 type; // 0 rigid, else skinned
    s16 nv, nf;
    s16 noph, nuph;
    s16 aTracks, aKeys;
    s16 features;
    s16 nFrames;
    s16 vcOffset, uvOffset, faceSize;
    s32 frameSize;   // vertex kind: s16 values per stored frame
    s16* faceData;   // faceSize values per face (nf + 1 faces)
    s16* frmData;    // skeletal: rigid layout, or the link area of a skinned mesh
    s32* linkOffset; // skinned: per vertex, its link record's index in frmData
    s16* vtxData;    // vertex kind: nFrames stored frames of frameSize values
    s16* uvRemap;    // three track indices per face
    s16* vcRemap;
    RIGID_KEY* pAnimation; // nFrames own transforms, or null
    TRACK_ALPHA* pATracks;
    TRACK_UV* pUVTracks;
    s16 uvTracks;
    TRACK_VC* pVCTracks;
    s16 vcTracks;
    OPH* pOph; // this mesh's placeholders inside the object's tables
    UPH* pUph;

    bool IsSkinned() const { return type != 0; }
    const s16* Face(int i) const { return faceData + faceSize * i; }
    // Skinned: the link record of vertex k (s16 count, then count x bone, weight, x, y, z).
    const s16* Links(int k) const { return frmData + linkOffset[k]; }
    const s16* RigidVertex(int k) const { return frmData + RIGID_VERTICES + 3 * k; }
    const s16* Frame(int k) const { return (k >= 0 && k < nFrames && vtxData) ? vtxData + (long)frameSize * k : nullptr; }
};

// One animation's span on the track time line, its root keys and (skeletal)
// its compressed bone key block.
struct ANIMATION {
    s32 tStart, tEnd;
    s16 fStart, fCount;
    s16 size; // full bone keys in frames 1 .. fCount - 1
    // Key block: fCount frame offsets (bytes into Keys()), fCount flag words
    // (frame 0's all ones), then the keys as read. Null when excluded. It lies in
    // its object's pool of key blocks (ANIOBJ_SMP), which owns it.
    u32* data;

    const u32* Offsets() const { return data; }
    const u32* Flags() const { return data + fCount; }
    const u8* Keys() const { return reinterpret_cast<const u8*>(data + 2 * fCount); }
};

// Per material id of the character body, the distinct vertices its faces use.
struct CHARACTER_MESH_STRUCT {
    enum { MATERIALS = 128 };
    s16* verts[MATERIALS];
    s16 nVerts[MATERIALS];
    s16* pool; // the lists, one after another

    CHARACTER_MESH_STRUCT() : verts(), nVerts(), pool(nullptr) {}
    ~CHARACTER_MESH_STRUCT() { delete[] pool; }
    CHARACTER_MESH_STRUCT(const CHARACTER_MESH_STRUCT&) = delete;
    CHARACTER_MESH_STRUCT& operator=(const CHARACTER_MESH_STRUCT&) = delete;
};

// What both keyed kinds share: meshes, root keys and animations.
struct ANIOBJ_KEYED {
    s16 nFrames; // root keys kept
    s16 nBones;
    ANIOBJ_MESHES** pMeshes; // null entry: a mesh dropped at load
    ANIOBJ_PIVOT* pPivot;
    ANIMATION* pAnimations;
};

struct ANIOBJ_SMP : ANIOBJ_KEYED {
    s16 noph, nuph;
    BONE* pBones;
    UPH* pUPh;
    OPH* pOPh;
    // The kept animations' key blocks one after another: one allocation for the
    // hundreds of blocks of a character.
    u32* pKeyBlocks;
};

struct ANIOBJ_VTX : ANIOBJ_KEYED {};
