// Loading a skeletal record, with the character model's trimming.
#include "Actors/Animation/AniObjSmp.h"

#include "Actors/Animation/AniMgr.h"
#include "Actors/Animation/AniReader.h"
#include "Game_Mem.h"
#include "Lib3D/GX_Math.h"

#include <cstring>

// m_use_first_mesh_bsphere stays false until LoadBoxes loads a special object.
CAniObjSmp::CAniObjSmp() : pAniSmp(nullptr), m_pCharMeshStruct(nullptr), m_use_first_mesh_bsphere(false) {}

CAniObjSmp::~CAniObjSmp()
{
    // Each mesh's pUph and pOph point into the object's tables. The placeholder keys are therefore
    // freed once, through those tables, after FreeKeyed has freed the meshes.
    if (pAniSmp) {
        FreeKeyed();
        for (int i = 0; pAniSmp->pUPh && i < pAniSmp->nuph; ++i)
            delete[] pAniSmp->pUPh[i].pKeys;
        for (int i = 0; pAniSmp->pOPh && i < pAniSmp->noph; ++i)
            delete[] pAniSmp->pOPh[i].pKeys;
        delete[] pAniSmp->pKeyBlocks;
        delete[] pAniSmp->pBones;
        delete[] pAniSmp->pUPh;
        delete[] pAniSmp->pOPh;
        delete pAniSmp;
    }
    delete m_pCharMeshStruct;
}

int CAniObjSmp::GetBoneParent(int bone, int which)
{
    if (!pAniSmp || bone < 0 || bone >= pAniSmp->nBones)
        return 0;
    // A non-zero which gives the position parent and zero gives the rotation parent. An
    // out-of-range bone gives 0, the same as the root.
    return which ? pAniSmp->pBones[bone].posp : pAniSmp->pBones[bone].rotp;
}

void CAniObjSmp::GetBoundingBox(int ani, int frm, int mesh, VEC& min, VEC& max)
{
    // A special object's box table holds one box per animation (see LoadBoxes), so frm and mesh
    // are not used here.
    if (!m_use_first_mesh_bsphere) {
        CAniObj::GetBoundingBox(ani, frm, mesh, min, max);
        return;
    }
    if (!m_pAABox || ani < 0 || ani >= m_na) {
        min.Clear();
        max.Clear();
        return;
    }
    const s16* b = m_pAABox + 6 * ani;
    min = VEC(b[0], b[1], b[2]);
    max = VEC(b[3], b[4], b[5]);
}

// An owned scratch array freed on every way out.
template <class T> struct ScopedArray {
    T* p;
    // A count of zero or less allocates nothing. Elements are value-initialized, so u8 and int
    // scratch starts at zero.
    explicit ScopedArray(long n) : p(n > 0 ? new T[n]() : nullptr) {}
    ~ScopedArray() { delete[] p; }
    ScopedArray(const ScopedArray&) = delete;
    ScopedArray& operator=(const ScopedArray&) = delete;
};

int CAniObjSmp::Load(CAniReader& rd, u16* aniStatus, u16 aniStatusNumber, s16* skippedGroups, s16 nSkippedGroups,
                     s16* skippedMeshes, s16 nSkippedMeshes, bool bSpecial)
{
    // Order matters. The header sets the counts and tables that the meshes fill. Meshes take
    // placeholder slots in file order through uphUsed and ophUsed. Meshes are dropped only after
    // all have been read, because the reader must pass through them. The boxes come last in the
    // data.
    int U = 0, O = 0;
    int rc = ReadHeaderAndKeys(rd, aniStatus, aniStatusNumber, bSpecial, U, O);
    if (rc != 0)
        return rc;
    int uphUsed = 0, ophUsed = 0;
    for (int i = 0; i < m_nm; ++i) {
        TempYieldFunc();
        rc = ReadMesh(rd, i, skippedGroups, nSkippedGroups, bSpecial, uphUsed, ophUsed);
        if (rc != 0)
            return rc;
    }
    if (bSpecial)
        DropMeshes(skippedMeshes, nSkippedMeshes);
    return LoadBoxes(rd, bSpecial);
}

int CAniObjSmp::ReadHeaderAndKeys(CAniReader& rd, const u16* aniStatus, int aniStatusNumber, bool bSpecial, int& U,
                                  int& O)
{
    // Of the 16 header words, index 1 counts meshes, 10 animations, 11 root keys, 12 and 13 the
    // two placeholder kinds, and 14 bones; the others are dropped.
    s16 h[16];
    for (s16& v : h)
        v = (s16)rd.S16();
    const int M = h[1], A = h[10], K = h[11], B = h[14];
    U = h[12];
    O = h[13];
    if (rd.Failed() || M < 0 || A < 0 || K < 0 || U < 0 || O < 0 || B < 0)
        return ERR_BAD_DATA;
    // An animation record is 14 bytes and a root key 18, so both counts are checked against the
    // data before any table is made.
    if (B > CAniMgr::MAX_BONES || !rd.Fits(A, 14) || !rd.Fits(K, 18))
        return ERR_COUNTS;
    pAniSmp = new ANIOBJ_SMP();
    if (!pAniSmp)
        return -1;
    ANIOBJ_SMP& r = *pAniSmp;
    // The bone table has at least one slot, even when B is zero.
    r.pBones = new BONE[B ? B : 1]();
    r.pUPh = U ? new UPH[U]() : nullptr;
    r.pOPh = O ? new OPH[O]() : nullptr;
    if (InitKeyed(r, M, A) != 0 || !r.pBones || (U && !r.pUPh) || (O && !r.pOPh))
        return -1;
    r.nBones = (s16)B;
    r.nuph = (s16)U;
    r.noph = (s16)O;
    if (!MarkExcluded(A, aniStatus, aniStatusNumber))
        return ERR_NO_KEEP;

    for (int a = 0; a < A; ++a) {
        ANIMATION& an = r.pAnimations[a];
        ReadAnimationSpan(rd, an);
        // size is the animation's count of full keys; KeyBlockBytes adds 4 bytes for each.
        an.size = (s16)rd.S16();
        if (an.size < 0)
            return ERR_BAD_DATA;
    }
    const int rcSpan = CheckAnimationSpans(K);
    if (rd.Failed() || rcSpan != 0)
        return rd.Failed() ? ERR_BAD_DATA : rcSpan;

    // Only a special object keeps root keys: those of its kept animations.
    ScopedArray<u8> keepKey(bSpecial ? K : 0);
    if (bSpecial && K && !keepKey.p)
        return ERR_NO_KEEP;
    int kept = bSpecial ? 0 : K;
    if (bSpecial) {
        for (int a = 0; a < A; ++a)
            for (int k = 0; !IsAniExcluded(a) && k < r.pAnimations[a].fCount; ++k)
                keepKey.p[r.pAnimations[a].fStart + k] = 1;
        // rank[k] counts the kept keys before key k, which is key k's index in the kept table.
        // With keep marks 0,1,1,0,1, rank is 0,0,1,2,2 and rank[5] is 3, so an animation starting
        // at key 4 moves to 2.
        ScopedArray<s16> rank(K + 1);
        if (!rank.p)
            return ERR_NO_RENUMBER;
        for (int k = 0; k < K; ++k) {
            rank.p[k] = (s16)kept;
            kept += keepKey.p[k];
        }
        rank.p[K] = (s16)kept;
        for (int a = 0; a < A; ++a) {
            ANIMATION& an = r.pAnimations[a];
            // fStart is clamped into 0..K so that it always indexes rank.
            const int f = an.fStart < 0 ? 0 : (an.fStart > K ? K : an.fStart);
            an.fStart = rank.p[f];
        }
    }
    r.pPivot = new ANIOBJ_PIVOT[kept ? kept : 1]();
    if (!r.pPivot)
        return ERR_NO_PIVOTS;
    r.nFrames = (s16)kept;
    int next = 0;
    // For a non-special object every key passes the skip test, so all K keys are skipped in one
    // run and its K pivots stay zeroed.
    for (int k = 0; k < K;) {
        // A run of keys that are not kept is passed over at once.
        int skipped = 0;
        while (k + skipped < K && (!bSpecial || !keepKey.p[k + skipped]))
            ++skipped;
        if (skipped) {
            rd.Skip(ROOT_KEY_BYTES * skipped);
            k += skipped;
            continue;
        }
        ReadRootKey(rd, r.pPivot[next++]);
        ++k;
    }
    return rd.Failed() ? ERR_BAD_DATA : 0;
}

int CAniObjSmp::ReadMesh(CAniReader& rd, int i, const s16* skippedGroups, int nSkippedGroups, bool bSpecial,
                         int& uphUsed, int& ophUsed)
{
    s16 h[13];
    for (s16& v : h)
        v = (s16)rd.S16();
    // A mesh whose type word is non-zero has a link total right after its header.
    const int linkTotal = h[0] ? rd.S16() : 0;
    if (rd.Failed())
        return ERR_BAD_DATA;
    ANIOBJ_MESHES* m = new ANIOBJ_MESHES();
    if (!m)
        return -1;
    pAniSmp->pMeshes[i] = m;
    m->type = h[0];
    SetMeshCounts(*m, h + 1);
    const int nf = m->nf; // the file's faces; m->nf becomes the kept count
    if (m->nv < 0 || nf < 0 || m->nFrames < 0 || m->nuph < 0 || m->noph < 0 || linkTotal < 0)
        return ERR_BAD_DATA;
    // A mesh's placeholders must fit in the object's tables.
    if (m->nuph > pAniSmp->nuph - uphUsed || m->noph > pAniSmp->noph - ophUsed)
        return ERR_COUNTS;
    m->pUph = pAniSmp->pUPh ? pAniSmp->pUPh + uphUsed : nullptr;
    m->pOph = pAniSmp->pOPh ? pAniSmp->pOPh + ophUsed : nullptr;
    uphUsed += m->nuph;
    ophUsed += m->noph;
    SetFaceLayout(*m);

    // Only the first mesh, and only when groups are skipped, takes the kept face count and marks
    // its vertices. Other meshes keep the file's count.
    const bool prescan = i == 0 && nSkippedGroups != 0;
    ScopedArray<u8> kept(nf);
    if (nf && !kept.p)
        return -1;
    const int nKept = ReadFaces(rd, *m, nf, skippedGroups, nSkippedGroups, kept.p);
    if (nKept < 0)
        return nKept;
    m->nf = (s16)(prescan ? nKept : nf);

    int rc;
    if (!m->IsSkinned()) {
        rc = ReadRigid(rd, *m, i);
    } else {
        // marks[v] is set for each vertex a kept face uses; the first three values of Face(k) are
        // its vertex indices.
        ScopedArray<u8> marks(prescan ? m->nv : 0);
        if (prescan && m->nv && !marks.p)
            return ERR_NO_MARKS;
        for (int k = 0; marks.p && k < m->nf; ++k)
            for (int c = 0; c < 3; ++c)
                marks.p[m->Face(k)[c]] = 1;
        rc = ReadSkinned(rd, *m, linkTotal, marks.p);
        // The character structure is built from a special object's first mesh only, and only when
        // that mesh is skinned.
        if (rc == 0 && bSpecial && i == 0)
            rc = BuildCharMeshStruct(*m);
    }
    if (rc != 0)
        return rc;
    // Tracks carry one remap per file face, so the file count nf goes in, with kept telling which
    // faces to keep.
    return ReadTracks(rd, *m, nf, kept.p);
}

int CAniObjSmp::ReadRigid(CAniReader& rd, ANIOBJ_MESHES& m, int index)
{
    // Each vertex is three s16, 6 bytes, checked against the data before allocating.
    if (!rd.Fits(m.nv, 6))
        return ERR_BAD_DATA;
    // frmData holds fixed slots before the vertices, at the RIGID_ indices: the parent kind and
    // index, and the local transform.
    m.frmData = new s16[ANIOBJ_MESHES::RIGID_VERTICES + 3 * m.nv]();
    if (!m.frmData)
        return ERR_NO_FRAME_DATA;
    s16* v = m.frmData + ANIOBJ_MESHES::RIGID_VERTICES;
    for (int k = 0; k < m.nv; ++k) {
        const u8* rec = rd.Record(6);
        if (!rec)
            return ERR_BAD_DATA;
        for (int c = 0; c < 3; ++c)
            v[3 * k + c] = (s16)CAniReader::S16At(rec + 2 * c);
    }
    m.frmData[ANIOBJ_MESHES::RIGID_PARENT_KIND] = (s16)rd.S16();
    // The parent index is read only when the kind is non-negative; otherwise its slot stays zero.
    if (m.frmData[ANIOBJ_MESHES::RIGID_PARENT_KIND] >= 0)
        m.frmData[ANIOBJ_MESHES::RIGID_PARENT_INDEX] = (s16)rd.S16();
    s16* local = m.frmData + ANIOBJ_MESHES::RIGID_LOCAL;
    // Seven local values: a position at 0..2 and a quaternion at 3..6, as used by the baking
    // below.
    for (int c = 0; c < 7; ++c)
        local[c] = (s16)rd.S16();
    const int trackFlag = rd.S16();
    // Track keys are read only when a track is flagged and the mesh is not baked. Each key is 30
    // bytes, checked before allocating. With FEAT_NO_OWN the keys are skipped and not stored.
    if (trackFlag && !(m.features & ANIOBJ_MESHES::FEAT_BAKED)) {
        if (!(m.features & ANIOBJ_MESHES::FEAT_NO_OWN)) {
            if (!rd.Fits(m.nFrames, 30))
                return ERR_BAD_DATA;
            if (m.nFrames && !(m.pAnimation = new RIGID_KEY[m.nFrames]()))
                return -1;
            for (int k = 0; k < m.nFrames; ++k) {
                RIGID_KEY& key = m.pAnimation[k];
                for (s32& t : key.t)
                    t = rd.S32();
                for (s16& r : key.r)
                    r = (s16)rd.S16();
            }
        } else {
            const s32 n = rd.S32();
            rd.Skip((2 * m.nFrames + 7) >> 8);
            rd.Skip(n);
        }
    }
    if (rd.Failed())
        return ERR_BAD_DATA;
    const int rc = ReadPlaceholders(rd, m, index);
    if (rc != 0 || !(m.features & ANIOBJ_MESHES::FEAT_BAKED))
        return rc;
    // Baked into the parent's space: the local transform goes into the vertices.
    MAT t;
    t.FromQuat(local[3], local[4], local[5], local[6], 2);
    // Positions are scaled up by 256 going in and shifted back after, so a vertex x of 10 enters
    // as 2560 and comes back as the transformed value over 256.
    t.AddTrans(local[0] << 8, local[1] << 8, local[2] << 8);
    for (int k = 0; k < m.nv; ++k, v += 3) {
        const VEC p = VEC(v[0] << 8, v[1] << 8, v[2] << 8) * t;
        v[0] = (s16)(p.x >> 8);
        v[1] = (s16)(p.y >> 8);
        v[2] = (s16)(p.z >> 8);
    }
    return 0;
}

int CAniObjSmp::ReadSkinned(CAniReader& rd, ANIOBJ_MESHES& m, int linkTotal, const u8* marks)
{
    const int B = pAniSmp->nBones;
    if (!rd.Fits(m.nv, 2) || !rd.Fits(linkTotal, 10))
        return ERR_BAD_DATA;
    // For each vertex, frmData holds a link count and then 5 s16 per link, and linkOffset[k] is
    // where vertex k's count sits. A first vertex with 2 links fills slots 0..10, so the next
    // vertex starts at 11. The size allows one count per vertex, 5 values per link of the total,
    // plus one.
    m.frmData = new s16[m.nv + 5L * linkTotal + 1]();
    m.linkOffset = new s32[m.nv ? m.nv : 1]();
    if (!m.frmData || !m.linkOffset)
        return ERR_NO_FRAME_DATA;
    int pos = 0, used = 0;
    for (int k = 0; k < m.nv; ++k) {
        const int count = rd.S16();
        if (rd.Failed() || count < 0)
            return ERR_BAD_DATA;
        m.linkOffset[k] = pos;
        if (marks && !marks[k]) { // a vertex no kept face uses: no links
            m.frmData[pos++] = 0;
            // The vertex's links are skipped and do not count against linkTotal.
            if (!rd.Skip(10 * count))
                return ERR_BAD_DATA;
            continue;
        }
        // The links of kept vertices may not exceed the header's total, which sized frmData.
        if (count > linkTotal - used)
            return ERR_COUNTS;
        used += count;
        m.frmData[pos++] = (s16)count;
        for (int l = 0; l < count; ++l) {
            const u8* rec = rd.Record(10);
            if (!rec)
                return ERR_BAD_DATA;
            s16* link = m.frmData + pos;
            for (int c = 0; c < 5; ++c)
                link[c] = (s16)CAniReader::S16At(rec + 2 * c);
            // A link's first value is its bone, which must be below the bone count.
            if (link[0] < 0 || link[0] >= B)
                return ERR_BAD_DATA;
            pos += 5;
        }
    }
    // Bone 0 is not in the file, so its entry stays zeroed. Each later bone gives a rotation
    // parent, a position parent and an offset, and both parents must be existing bones.
    for (int j = 1; j < B; ++j) {
        BONE& b = pAniSmp->pBones[j];
        const int rotp = rd.S16(), posp = rd.S16();
        b.x = (s16)rd.S16();
        b.y = (s16)rd.S16();
        b.z = (s16)rd.S16();
        if (rotp < 0 || rotp >= B || posp < 0 || posp >= B)
            return ERR_BAD_DATA;
        b.rotp = (s8)rotp;
        b.posp = (s8)posp;
    }
    const int rc = rd.Failed() ? ERR_BAD_DATA : ReadPlaceholders(rd, m, -1);
    // Placeholders read with -1 carry their own bone parent; the key blocks follow them.
    return rc != 0 ? rc : ReadKeyBlocks(rd);
}

template <class KEY, class F> static int ReadPhKeys(CAniReader& rd, s16 nKeys, int keyBytes, KEY*& keys, F readKey)
{
    // Count and size are checked before allocating. A zero count allocates nothing and leaves keys
    // as it was.
    if (nKeys < 0 || !rd.Fits(nKeys, keyBytes))
        return CAniObj::ERR_BAD_DATA;
    if (nKeys == 0)
        return 0;
    if (!(keys = new KEY[nKeys]()))
        return -1;
    for (int k = 0; k < nKeys; ++k)
        readKey(keys[k]);
    return rd.Failed() ? CAniObj::ERR_BAD_DATA : 0;
}

// index: the mesh of a rigid mesh's placeholders, -1 for a skinned mesh (whose
// placeholders name their bone).
int CAniObjSmp::ReadPlaceholders(CAniReader& rd, ANIOBJ_MESHES& m, int index)
{
    for (int p = 0; p < m.nuph; ++p) {
        UPH& u = m.pUph[p];
        // The bone parent comes from the file only for a skinned mesh. A rigid mesh's placeholders
        // get -1, and the mesh index as object parent.
        u.boneParent = (s16)(index < 0 ? rd.S16() : -1);
        u.objParent = (s16)index;
        u.x = (s16)rd.S16();
        u.y = (s16)rd.S16();
        u.z = (s16)rd.S16();
        u.nKeys = (s16)rd.S16();
        // A position key is a 32-bit time and three s16, 10 bytes in all.
        const int rc = ReadPhKeys(rd, u.nKeys, 10, u.pKeys, [&](KEY_POS& k) {
            k.time = rd.U32();
            k.x = (s16)rd.S16();
            k.y = (s16)rd.S16();
            k.z = (s16)rd.S16();
        });
        if (rc != 0)
            return rc;
    }
    for (int p = 0; p < m.noph; ++p) {
        OPH& o = m.pOph[p];
        o.boneParent = (s16)(index < 0 ? rd.S16() : -1);
        o.objParent = (s16)index;
        s16* v[7] = {&o.x, &o.y, &o.z, &o.qx, &o.qy, &o.qz, &o.qw};
        for (s16* c : v)
            *c = (s16)rd.S16();
        o.nKeys = (s16)rd.S16();
        // A position-and-rotation key is a time and seven s16, 18 bytes in all.
        const int rc = ReadPhKeys(rd, o.nKeys, 18, o.pKeys, [&](KEY_POS_ROT& k) {
            k.time = rd.U32();
            s16* kv[7] = {&k.px, &k.py, &k.pz, &k.qx, &k.qy, &k.qz, &k.qw};
            for (s16* c : kv)
                *c = (s16)rd.S16();
        });
        if (rc != 0)
            return rc;
    }
    return rd.Failed() ? ERR_BAD_DATA : 0;
}

// Bits of the bones 1 .. min(B - 1, 31) that a frame's flag word can mark.
static u32 FlagMask(int nb)
{
    // Bit 0 is never a bone bit: nb of 3 gives (1<<4)-2 = 0b1110, marking bones 1 to 3. For 31 or
    // more every bit but bit 0 is used, so no shift by 32 happens.
    return nb >= 31 ? 0xFFFFFFFEu : ((1u << (nb + 1)) - 2u);
}

// Bits set in v, counted in parallel: a frame's flag word often marks many bones.
static int PopCount(u32 v)
{
    // The steps add bit counts in pairs, then nibbles, then bytes, and the multiply adds the four
    // byte counts into the top byte; 0b1110 gives 3.
    v = v - ((v >> 1) & 0x55555555u);
    v = (v & 0x33333333u) + ((v >> 2) & 0x33333333u);
    v = (v + (v >> 4)) & 0x0F0F0F0Fu;
    return (int)((v * 0x01010101u) >> 24);
}

CAniObjSmp::KeyBlockSize CAniObjSmp::KeyBlockBytes(const ANIMATION& an) const
{
    // nb counts the bones other than the root. Frame 0 stores 8 bytes for each of the first 31 and
    // 4 for each one after. file counts each later frame's flag word and bone keys. keys is the
    // stored bytes plus 4 per full key. words adds an offset and a flag word per frame to the
    // keys, rounded up to whole u32. For B=4, fCount=3, size=2: frame0 is 24, file 56, keys 56,
    // words 20.
    const int nb = pAniSmp->nBones > 1 ? pAniSmp->nBones - 1 : 0;
    KeyBlockSize size;
    size.frame0 = 8 * (nb < 31 ? nb : 31) + 4 * (nb > 31 ? nb - 31 : 0);
    size.file = size.frame0 + (long)(an.fCount - 1) * (4 + 4 * nb);
    size.keys = size.frame0 + (long)(an.fCount - 1) * 4 * nb + 4L * an.size;
    size.words = 2L * an.fCount + (size.keys + 3) / 4;
    return size;
}

int CAniObjSmp::ReadKeyBlocks(CAniReader& rd)
{
    // A later skinned mesh repeats the blocks: the last ones read stay.
    delete[] pAniSmp->pKeyBlocks;
    pAniSmp->pKeyBlocks = nullptr;
    long file = 0, keys = 0, words = 0;
    // The first pass sums the sizes: file for every animation with frames, keys and words for kept
    // ones only.
    for (int a = 0; a < m_na; ++a) {
        ANIMATION& an = pAniSmp->pAnimations[a];
        an.data = nullptr;
        if (an.fCount <= 0)
            continue;
        const KeyBlockSize size = KeyBlockBytes(an);
        file += size.file;
        if (!IsAniExcluded(a)) {
            keys += size.keys;
            words += size.words;
        }
    }
    // The blocks together pass the checks each passes again as it is read, so
    // that no pool is made for blocks the entry cannot hold.
    if (file > rd.Remaining() || keys > rd.Remaining())
        return ERR_BAD_DATA;
    // One pool holds all the kept blocks, each placed right after the one before.
    if (words && !(pAniSmp->pKeyBlocks = new (kUnfilled) u32[words]))
        return -1;
    u32* next = pAniSmp->pKeyBlocks;
    for (int a = 0; a < m_na; ++a) {
        ANIMATION& an = pAniSmp->pAnimations[a];
        // Excluded blocks are still read through, with a null block.
        const bool keep = an.fCount > 0 && !IsAniExcluded(a);
        const int rc = ReadKeyBlock(rd, an, keep ? next : nullptr);
        if (rc != 0)
            return rc;
        if (keep)
            next += KeyBlockBytes(an).words;
    }
    return 0;
}

// A frame's bone keys and full keys come as one record.
static_assert(4 * (CAniMgr::MAX_BONES - 1) + 4 * 31 <= CAniReader::RECORD_MAX, "a key frame fits in a record");

int CAniObjSmp::ReadKeyBlock(CAniReader& rd, ANIMATION& an, u32* block)
{
    if (an.fCount <= 0)
        return 0;
    const int nb = pAniSmp->nBones > 1 ? pAniSmp->nBones - 1 : 0;
    const KeyBlockSize size = KeyBlockBytes(an);
    // Room for the header's count of full keys; flag words asking for more fail.
    if (!rd.Fits(1, (int)size.file) || !rd.Fits(1, (int)size.keys))
        return ERR_BAD_DATA;
    // An excluded animation's block is walked and checked as a kept one's, but
    // not stored.
    u32* offsets = block;
    // A block is fCount offsets, then fCount flag words, then the key bytes.
    u32* flags = block ? block + an.fCount : nullptr;
    u8* keys = block ? reinterpret_cast<u8*>(block + 2 * an.fCount) : nullptr;
    if (block) {
        an.data = block;
        offsets[0] = 0;
        // Frame 0 is stored whole, so its flag word marks everything and its keys start at offset
        // 0.
        flags[0] = 0xFFFFFFFFu;
    }
    if (!(block ? rd.Read(keys, size.frame0) : rd.Skip(size.frame0)))
        return ERR_BAD_DATA;
    long pos = size.frame0;
    // A frame is its flag word, then 4 bytes per bone and 4 more per full key,
    // read straight into their place.
    for (int f = 1; f < an.fCount; ++f) {
        const u32 flag = rd.U32();
        if (rd.Failed())
            return ERR_BAD_DATA;
        // A frame takes 4 bytes per bone, plus 4 for each full key its flag marks among the
        // flaggable bones. With nb of 3 and flag 0b0110 that is 12 + 8 = 20.
        const int bytes = 4 * nb + 4 * PopCount(flag & FlagMask(nb));
        // pos may not pass size.keys, so a frame that marks more full keys than the animation's
        // size allows fails.
        if (pos + bytes > size.keys)
            return ERR_BAD_DATA;
        if (block) {
            flags[f] = flag;
            offsets[f] = (u32)pos;
        }
        if (block) {
            const u8* frame = rd.Record(bytes);
            if (!frame)
                return ERR_BAD_DATA;
            std::memcpy(keys + pos, frame, (size_t)bytes);
        } else if (!rd.Skip(bytes)) {
            return ERR_BAD_DATA;
        }
        pos += bytes;
    }
    // The pool is not zero-filled: the room the keys did not use is cleared here.
    if (block)
        std::memset(keys + pos, 0, (size_t)(4 * size.words - 8L * an.fCount - pos));
    return 0;
}

int CAniObjSmp::BuildCharMeshStruct(const ANIOBJ_MESHES& m)
{
    enum { MATERIALS = CHARACTER_MESH_STRUCT::MATERIALS };
    CHARACTER_MESH_STRUCT* cms = new CHARACTER_MESH_STRUCT();
    if (!cms)
        return -1;
    m_pCharMeshStruct = cms;
    // Each face adds at most three entries, one per corner, so the pool never needs more than 3*nf
    // slots.
    cms->pool = new s16[3 * m.nf + 1];
    ScopedArray<u8> seen(m.nv);
    // The faces sorted by material, in file order within one: each face is seen
    // once, however many materials there are.
    ScopedArray<int> byMaterial(m.nf);
    int first[MATERIALS + 1] = {};
    if (!cms->pool || (m.nv && !seen.p) || (m.nf && !byMaterial.p))
        return -1;
    // This is a counting sort. first[mat + 1] counts the faces of material mat, and a running sum
    // then makes first[mat] the start of that material's run. Faces whose material (Face(k)[3])
    // lies outside 0..MATERIALS-1 are left out. With face materials 1,0,1 and two materials, first
    // becomes 0,1,3 and byMaterial 1,0,2.
    for (int k = 0; k < m.nf; ++k) {
        const int mat = m.Face(k)[3];
        if (mat >= 0 && mat < MATERIALS)
            ++first[mat + 1];
    }
    for (int mat = 0; mat < MATERIALS; ++mat)
        first[mat + 1] += first[mat];
    int next[MATERIALS];
    for (int mat = 0; mat < MATERIALS; ++mat)
        next[mat] = first[mat];
    for (int k = 0; k < m.nf; ++k) {
        const int mat = m.Face(k)[3];
        if (mat >= 0 && mat < MATERIALS)
            byMaterial.p[next[mat]++] = k;
    }
    // Per material its vertices in the order its faces first use them.
    int used = 0;
    for (int mat = 0; mat < MATERIALS; ++mat) {
        cms->verts[mat] = cms->pool + used;
        for (int i = first[mat]; i < first[mat + 1]; ++i) {
            const s16* f = m.Face(byMaterial.p[i]);
            for (int c = 0; c < 3; ++c)
                if (!seen.p[f[c]]) {
                    seen.p[f[c]] = 1;
                    cms->pool[used++] = f[c];
                    ++cms->nVerts[mat];
                }
        }
        // seen is cleared only for this material's vertices, so a vertex shared with the next
        // material is listed again there.
        for (int k = 0; k < cms->nVerts[mat]; ++k)
            seen.p[cms->verts[mat][k]] = 0;
    }
    return 0;
}

void CAniObjSmp::DropMeshes(const s16* skippedMeshes, int nSkippedMeshes)
{
    for (int n = 0; skippedMeshes && n < nSkippedMeshes; ++n) {
        const int s = skippedMeshes[n];
        if (s < 0)
            continue;
        // Group s covers meshes MESH_RANGE*s+1 to MESH_RANGE*s+MESH_RANGE, cut off at m_nm, so a
        // non-negative s never drops mesh 0. Freed slots become null, which GetMesh reports as a
        // dropped mesh.
        for (int i = MESH_RANGE * s + 1; i <= MESH_RANGE * s + MESH_RANGE && i < m_nm; ++i) {
            FreeMesh(pAniSmp->pMeshes[i]);
            pAniSmp->pMeshes[i] = nullptr;
        }
    }
}

int CAniObjSmp::LoadBoxes(CAniReader& rd, bool bSpecial)
{
    // A special object keeps one box per animation; any other keeps one per mesh and animation.
    const int n = bSpecial ? 1 : m_nm;
    // The flag is set before the early return, so a special object uses the per-animation layout
    // even when it has no boxes.
    if (bSpecial)
        m_use_first_mesh_bsphere = true;
    if ((long)n * m_na == 0)
        return 0;
    m_pAABox = new s16[6L * n * m_na]();
    if (!m_pAABox)
        return -1;
    // When data remains, the stored boxes follow one dropped word at 12 bytes each; otherwise they
    // are computed from the loaded data.
    if (rd.Remaining() > 0) {
        rd.S16();
        if (!rd.Fits(n * m_na, 12))
            return ERR_BAD_DATA;
        for (long k = 0; k < 6L * n * m_na; ++k)
            m_pAABox[k] = (s16)rd.S16();
        return rd.Failed() ? ERR_BAD_DATA : 0;
    }
    return ComputeBoxes(bSpecial);
}
