// An animated object of "/Res/objectslib.bar": the immutable meshes, animations
// and boxes that every player of the object reads. Three kinds derive from it:
// morph (CAniObjMA), vertex keyframe (CAniObjVtx) and skeletal (CAniObjSmp).
#pragma once
#include "common/Types.h"
#include "Actors/Animation/BoneMath.h"

class CAniReader;
class CBaseMesh;
class LZMAFile;
struct CHARACTER_MESH_STRUCT;

class CAniObj {
public:
    enum { TYPE_NONE = -1, TYPE_MORPH = 0, TYPE_VERTEX = 3, TYPE_SKELETAL = 4 };
    enum { KIND_MORPH = 0, KIND_EXTENDED = 102, SUBKIND_SKELETAL = 1, SUBKIND_VERTEX = 2 };
    enum { EMPTY_ENTRY = 'X' };
    // Load failures besides the kinds' own allocation codes.
    enum { ERR_BAD_DATA = -100, ERR_COUNTS = -101 };

    s16 m_nm;
    s16 m_na;
    s16 m_nfeat;
    s16* m_pAABox;
    u8* m_pAniStatus;

    CAniObj() : m_nm(0), m_na(0), m_nfeat(0), m_pAABox(nullptr), m_pAniStatus(nullptr) {}
    virtual ~CAniObj();
    CAniObj(const CAniObj&) = delete;
    CAniObj& operator=(const CAniObj&) = delete;

    // Reads the kind's record (the reader is bounded by the entry); 0 or a negative code.
    virtual int Load(CAniReader& rd, u16* aniStatus, u16 aniStatusNumber, s16* skippedGroups, s16 nSkippedGroups,
                     s16* skippedMeshes, s16 nSkippedMeshes, bool bSpecial) = 0;
    virtual int LoadMinimal(CAniReader& rd) { return 0; }
    virtual int BuildBaseMeshes(CBaseMesh* meshes, bool bSpecial) = 0;
    virtual int GetFrmCount(int ani) = 0;
    virtual CHARACTER_MESH_STRUCT* GetCMS() { return nullptr; }
    virtual int GetAniLenght(int ani) = 0;
    virtual int GetVtxCount(int mesh) = 0;
    virtual int GetMeshFeatures(int mesh) = 0;
    virtual bool IsMeshLoaded(int mesh) = 0;
    virtual int GetType() { return TYPE_NONE; }
    virtual int GetBoneParent(int bone, int which) { return 0; }
    virtual int GetBonesCount() { return 0; }
    // Entry (ani, mesh) of the box table; zero for indices outside the table.
    virtual void GetBoundingBox(int ani, int frm, int mesh, VEC& min, VEC& max);

    int GetAniCount() const { return m_na; }
    int GetMeshCount() const { return m_nm; }
    bool IsAniExcluded(int ani) const { return m_pAniStatus && ani >= 0 && ani < m_na && m_pAniStatus[ani]; }

    static int Round4(int x) { return (x + 3) & ~3; }
    static u32 RGB888TO555(u32 c) { return ((c & 0xF80000) >> 9) | ((c & 0xF800) >> 6) | ((c >> 3) & 0x1F); }

    // One library entry of nFileSize bytes: a new object, or null for an empty
    // ('X') entry, an unknown kind, or a record that fails to load.
    static CAniObj* LoadObj(LZMAFile* pFile, u16* aniStatus, u16 aniStatusNumber, s16* skippedGroups,
                            s16 nSkippedGroups, s16* skippedMeshes, s16 nSkippedMeshes, bool bSpecial, int nFileSize);
    // Only the counts of a morph entry whose meshes were built before; null otherwise.
    static CAniObj* LoadMinimalObj(LZMAFile* pFile, int nFileSize);

protected:
    // m_pAniStatus for na animations with the listed indices marked (indices
    // at or past na ignored); false when it cannot be allocated.
    bool MarkExcluded(int na, const u16* aniStatus, int aniStatusNumber);
};
