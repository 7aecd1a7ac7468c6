// Skeletal animated object: a bone hierarchy animated by delta-compressed
// rotations, a root track, skinned and rigid meshes, placeholders and
// per-material tracks. The character model (loaded with the special flag) is
// trimmed by the mission's excluded animations, material groups and meshes.
#pragma once
#include "Actors/Animation/AniMgr.h"
#include "Actors/Animation/AniObjKeyed.h"

class CAniObjSmp : public CAniObjKeyed {
public:
    enum { MESH_RANGE = 15 }; // a listed mesh range s drops meshes 15s + 1 .. 15s + 15
    enum { ERR_NO_KEEP = -9998, ERR_NO_RENUMBER = -898, ERR_NO_PIVOTS = -9876, ERR_NO_MARKS = -9696,
           ERR_NO_FACES = -785, ERR_NO_FRAME_DATA = -783 };

    ANIOBJ_SMP* pAniSmp;
    CHARACTER_MESH_STRUCT* m_pCharMeshStruct;
    bool m_use_first_mesh_bsphere;

    CAniObjSmp();
    ~CAniObjSmp() override;

    int Load(CAniReader& rd, u16* aniStatus, u16 aniStatusNumber, s16* skippedGroups, s16 nSkippedGroups,
             s16* skippedMeshes, s16 nSkippedMeshes, bool bSpecial) override;
    bool IsMeshLoaded(int mesh) override { return GetMesh(mesh) != nullptr; }
    int GetType() override { return TYPE_SKELETAL; }
    CHARACTER_MESH_STRUCT* GetCMS() override { return m_pCharMeshStruct; }
    int GetBoneParent(int bone, int which) override;
    int GetBonesCount() override { return pAniSmp ? pAniSmp->nBones : 0; }
    void GetBoundingBox(int ani, int frm, int mesh, VEC& min, VEC& max) override;

    // Bone rotations and root position (x 16) of a position in 1/1024 frames.
    void CalcQuatsSmpF(int ani, int frame, B_QUAT* quats, VEC& rootPos) const;
    // The class-wide bone matrices from rotations; bone 0 takes rootTrans.
    void CalcMatsSmp(const B_QUAT* quats, const VEC& rootTrans) const;
    // A rigid mesh's matrix at a whole frame on the current bone matrices
    // (identity for a skinned mesh; not written for a mesh without own transform).
    void GetObjectMatrixSmp(const ANIOBJ_MESHES* mesh, MAT& out, int ani, int frame, int prec) const;
    // Vertex k of a skinned mesh in the current bone matrices: the weighted sum
    // of its links, before the final shift. Inline: skinning and the boxes at
    // load run it for every vertex.
    static inline VEC SkinSum(const ANIOBJ_MESHES* m, int k);
    // A valid bone's current matrix, else null.
    const MAT* BoneMatrix(int bone) const;

private:
    int ReadHeaderAndKeys(CAniReader& rd, const u16* aniStatus, int aniStatusNumber, bool bSpecial, int& U, int& O);
    int ReadMesh(CAniReader& rd, int i, const s16* skippedGroups, int nSkippedGroups, bool bSpecial, int& uphUsed,
                 int& ophUsed);
    int ReadRigid(CAniReader& rd, ANIOBJ_MESHES& m, int index);
    int ReadSkinned(CAniReader& rd, ANIOBJ_MESHES& m, int linkTotal, const u8* marks);
    int ReadPlaceholders(CAniReader& rd, ANIOBJ_MESHES& m, int index);
    // An animation of at least one frame: its first frame's bytes, the fewest
    // bytes its block takes in the file (every later frame a flag word and a
    // delta key a bone), the room for its keys (the header's count of full keys
    // included), and its block's u32 words in memory (offsets, flags, keys).
    struct KeyBlockSize {
        long frame0, file, keys, words;
    };
    KeyBlockSize KeyBlockBytes(const ANIMATION& an) const;
    // Reads every animation's key block, the kept ones into a new pool.
    int ReadKeyBlocks(CAniReader& rd);
    // block: where the key block goes (KeyBlockWords(an) words); null: it is only
    // walked through (an excluded animation).
    int ReadKeyBlock(CAniReader& rd, ANIMATION& an, u32* block);
    int BuildCharMeshStruct(const ANIOBJ_MESHES& m);
    void DropMeshes(const s16* skippedMeshes, int nSkippedMeshes);
    int LoadBoxes(CAniReader& rd, bool bSpecial);
    // 0, or -1 when the pass has no room for its per-mesh state.
    int ComputeBoxes(bool bSpecial);
    void ObjectMatrix(const ANIOBJ_MESHES* m, MAT& out, int ani, int frame, int depth) const;
};

VEC CAniObjSmp::SkinSum(const ANIOBJ_MESHES* m, int k)
{
    const s16* l = m->Links(k);
    int x = 0, y = 0, z = 0;
    for (int i = 0; i < l[0]; ++i) {
        const s16* link = l + 1 + 5 * i;
        const VEC p = VEC(link[2], link[3], link[4]) * CAniMgr::pBoneMats[link[0]];
        x += link[1] * p.x;
        y += link[1] * p.y;
        z += link[1] * p.z;
    }
    return VEC(x, y, z);
}
