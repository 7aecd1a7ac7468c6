/*
 * Common storage for animated objects, plus the loader that picks the kind. LoadObj reads a marker
 * byte, then a second byte as the high half of a 16-bit kind. The extended kind carries a further
 * 16-bit subkind that selects skeletal or vertex. The new object reads the rest of the entry from
 * the same bounded reader. Any nonzero result deletes it, so the caller gets a loaded object or
 * null.
 */
#include "Actors/Animation/AniObj.h"

#include "Actors/Animation/AniObjMA.h"
#include "Actors/Animation/AniObjSmp.h"
#include "Actors/Animation/AniObjVtx.h"
#include "Actors/Animation/AniReader.h"

CAniObj::~CAniObj()
{
    delete[] m_pAABox;
    delete[] m_pAniStatus;
}

void CAniObj::GetBoundingBox(int ani, int frm, int mesh, VEC& min, VEC& max)
{
    if (!m_pAABox || ani < 0 || ani >= m_na || mesh < 0 || mesh >= m_nm) {
        min.Clear();
        max.Clear();
        return;
    }
    // The box table holds six s16 per (ani, mesh), animation-major, and frm is not used. Animation
    // 2, mesh 1 with m_nm = 3 reads entry 7, at offset 42.
    const s16* b = m_pAABox + 6 * (ani * m_nm + mesh);
    min = VEC(b[0], b[1], b[2]);
    max = VEC(b[3], b[4], b[5]);
}

bool CAniObj::MarkExcluded(int na, const u16* aniStatus, int aniStatusNumber)
{
    // No animations need no table. m_pAniStatus stays null and IsAniExcluded answers false.
    if (na <= 0)
        return true;
    m_pAniStatus = new u8[na];
    if (!m_pAniStatus)
        return false;
    for (int i = 0; i < na; ++i)
        m_pAniStatus[i] = 0;
    // A listed index is marked once however often it repeats.
    for (int i = 0; aniStatus && i < aniStatusNumber; ++i)
        if (aniStatus[i] < na)
            m_pAniStatus[aniStatus[i]] = 1;
    return true;
}

CAniObj* CAniObj::LoadObj(LZMAFile* pFile, u16* aniStatus, u16 aniStatusNumber, s16* skippedGroups,
                          s16 nSkippedGroups, s16* skippedMeshes, s16 nSkippedMeshes, bool bSpecial, int nFileSize)
{
    CAniReader rd(pFile, nFileSize);
    const int first = rd.U8();
    if (rd.Failed() || first == EMPTY_ENTRY)
        return nullptr;
    // The first byte is the low half of the kind.
    const int kind = first | (rd.U8() << 8);
    if (rd.Failed())
        return nullptr;

    CAniObj* obj = nullptr;
    int rc = -1;
    if (kind == KIND_MORPH) {
        obj = new CAniObjMA();
        // Only the skeletal kind receives the skipped groups, the skipped meshes and bSpecial.
        if (obj)
            rc = obj->Load(rd, aniStatus, aniStatusNumber, nullptr, 0, nullptr, 0, false);
    } else if (kind == KIND_EXTENDED) {
        // The subkind is read only for the extended kind. Any other kind or subkind leaves obj
        // null.
        const int sub = rd.S16();
        if (rd.Failed())
            return nullptr;
        if (sub == SUBKIND_SKELETAL) {
            obj = new CAniObjSmp();
            if (obj)
                rc = obj->Load(rd, aniStatus, aniStatusNumber, skippedGroups, nSkippedGroups, skippedMeshes,
                               nSkippedMeshes, bSpecial);
        } else if (sub == SUBKIND_VERTEX) {
            obj = new CAniObjVtx();
            if (obj)
                rc = obj->Load(rd, aniStatus, aniStatusNumber, nullptr, 0, nullptr, 0, false);
        }
    }
    if (obj && rc != 0) {
        delete obj;
        obj = nullptr;
    }
    return obj;
}

CAniObj* CAniObj::LoadMinimalObj(LZMAFile* pFile, int nFileSize)
{
    CAniReader rd(pFile, nFileSize);
    const int first = rd.U8();
    if (rd.Failed() || first == EMPTY_ENTRY)
        return nullptr;
    const int kind = first | (rd.U8() << 8);
    if (rd.Failed() || kind != KIND_MORPH)
        return nullptr;
    CAniObj* obj = new CAniObjMA();
    // LoadMinimal is called only for a morph entry; other kinds return null above.
    if (obj && obj->LoadMinimal(rd) != 0) {
        delete obj;
        obj = nullptr;
    }
    return obj;
}
