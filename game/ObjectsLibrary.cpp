/*
 * Loads objects from the library file on demand. Init reads the index of offsets and ids,
 * GetObjIndex finds an id by binary search, and LoadObjectIndex reads one record into an animated
 * object and builds that object's mesh array once. The per-index arrays run in parallel and are
 * all sized by the entry count. The last entry only marks where the last record ends, so
 * m_objNumber is one less than the count. Meshes outlive their animated object: CleanAni frees
 * only the object, and a later load reuses the meshes, reading just the minimal part for static
 * ones. Calling HoldFile before a series of loads keeps one stream open across them until
 * ReleaseFile.
 */
#include "ObjectsLibrary.h"

#include <cstdint>

#include "Actors/Animation/AniObj.h"
#include "Actors/Animation/AniObjMA.h"
#include "Game.h"
#include "Game_Mem.h"
#include "LevelDescriptor.h"
#include "LoadFailure.h"
#include "Lib3D/Mesh.h"
#include "common/FileNames.h"
#include "common/LZMAFile.h"

namespace {

// Closes f when it leaves scope, so the stream is closed on every return path of the function that
// holds it.
struct StreamCloser {
    LZMAFile* f;
    ~StreamCloser() { LZMAFile::Close(f); }
};

} // namespace

ObjectsLibrary::ObjectsLibrary()
    : m_objNumber(0), m_objAni(nullptr), m_objMesh(nullptr), m_objOffsets(nullptr), m_objTypes(nullptr),
      m_objFlags(nullptr)
{
}

// A held file is closed first. Each object's animated object and meshes are then freed before the
// index arrays that those loops read.
ObjectsLibrary::~ObjectsLibrary()
{
    ReleaseFile();
    CleanUsage(RANGE_ALL);
    delete[] m_objOffsets;
    delete[] m_objTypes;
    delete[] m_objFlags;
    delete[] m_objAni;
    delete[] m_objMesh;
}

int ObjectsLibrary::Init()
{
    StreamCloser stream{LZMAFile::Open(KFile_ObjectsLib, 0, 0, false)};
    LZMAFile* f = stream.f;
    if (!f)
        return -1;
    // The count includes the end-marker entry.
    int n = f->readShort();
    if (n <= 0)
        return -8;
    int rc = 0;
    // If an allocation fails, the arrays already made stay and the destructor frees them. new[]()
    // zero-fills, so every object starts unloaded and with no flags.
    if (!(m_objOffsets = new int[n]()))
        rc = -2;
    else if (!(m_objFlags = new u8[n]()))
        rc = -3;
    else if (!(m_objTypes = new u16[n]()))
        rc = -4;
    else if (!(m_objAni = new CAniObj*[n]()))
        rc = -5;
    else if (!(m_objMesh = new CBaseMesh*[n]()))
        rc = -6;
    if (rc == 0) {
        // Offsets in the file count from the end of the index: 2 bytes for the count plus 6 per
        // entry. With n = 3 the base is 20, so stored offsets 0, 100 and 250 become 20, 120 and
        // 270. That gives two objects of 100 and 150 bytes, and the third entry only ends the
        // second, hence m_objNumber = n - 1.
        const int64_t base = 2 + 6ll * n;
        const int64_t length = f->GetLength();
        for (int i = 0; i < n && rc == 0; i++) {
            int64_t at = base + f->readInt();
            m_objTypes[i] = static_cast<u16>(f->readShort());
            // An offset before the records, past the file's end or below the previous one would
            // give a negative or overreaching record size in ReadObjectIndex. The order of the ids
            // is not checked here, although GetObjIndex relies on it.
            if (at < base || at > length || (i > 0 && at < m_objOffsets[i - 1]))
                rc = -8;
            m_objOffsets[i] = static_cast<int>(at);
        }
    }
    // Only a complete index has objects to look up.
    m_objNumber = rc == 0 ? n - 1 : 0;
    return rc;
}

int ObjectsLibrary::GetObjIndex(int id)
{
    // Binary search over the ids in index order, which must be ascending. Returns -1 when the id
    // is absent or the index is empty (m_objNumber 0 leaves hi at -1).
    int lo = 0, hi = m_objNumber - 1;
    while (hi >= lo) {
        int mid = (lo + hi) / 2;
        if (m_objTypes[mid] < id)
            lo = mid + 1;
        else if (m_objTypes[mid] == id)
            return mid;
        else
            hi = mid - 1;
    }
    return -1;
}

CAniObj* ObjectsLibrary::ReadObject(LZMAFile* file, int index, int size)
{
    // Meshes exist here only when the object was loaded before and only its animated object was
    // freed.
    CBaseMesh* meshes = m_objMesh[index];
    if (m_objTypes[index] == CHARACTER_MODEL_ID) {
        // The character model leaves out what the current mission excludes.
        cGame* game = cGame::getGame();
        LevelDescriptor* d = game ? game->GetLevelDescriptor() : nullptr;
        int m = game ? game->GetCurrentMission() : -1;
        // Without a game, without a descriptor, or with a mission outside the descriptor's range,
        // the model loads with nothing excluded.
        if (d && m >= 0 && m < d->missionsNumber)
            return CAniObj::LoadObj(file, d->excludedAnimations[m], d->nbExcludedAnimations[m],
                                    d->excludedMeshGroups[m], d->nbExcludedMeshGroups[m], d->excludedChrs[m],
                                    d->nbExcludedChrs[m], true, size);
        return CAniObj::LoadObj(file, nullptr, 0, nullptr, 0, nullptr, 0, true, size);
    }
    // Prebuilt static meshes need only the object's minimal part.
    if (meshes && (meshes[0].m_baseFlags & CBaseMesh::FLAG_STATIC))
        return CAniObj::LoadMinimalObj(file, size);
    return CAniObj::LoadObj(file, nullptr, 0, nullptr, 0, nullptr, 0, false, size);
}

int ObjectsLibrary::BuildMeshes(int index, CAniObj* obj)
{
    int count = obj->GetMeshCount();
    if (count <= 0)
        return -5;
    CBaseMesh* meshes = new CBaseMesh[count];
    if (!meshes)
        return -4;
    // The mesh builder is told whether this is the character model. On failure the array is freed,
    // so the slot stays null and a later load tries again.
    if (obj->BuildBaseMeshes(meshes, m_objTypes[index] == CHARACTER_MODEL_ID) < 0) {
        delete[] meshes;
        return -5;
    }
    m_objMesh[index] = meshes;
    return 0;
}

int ObjectsLibrary::LoadObjectIndex(int index)
{
    if (!ValidIndex(index))
        return -1;
    // An object that is already loaded needs no read and produces no memory report.
    if (m_objAni[index])
        return 0;
    // The debug line reports the memory the load took, measured as the drop in free memory.
    const int freeBefore = GetFreeMem();
    const int rc = ReadObjectIndex(index);
    DbgFreeMem("object %d: %d bytes\n", index, freeBefore - GetFreeMem());
    // The library's file is named in the report of the load that stops here.
    if (rc != 0)
        NoteLoadFailure(KFile_ObjectsLib);
    return rc;
}

void ObjectsLibrary::HoldFile() { m_holdFile = true; }

void ObjectsLibrary::ReleaseFile()
{
    m_holdFile = false;
    LZMAFile::Close(m_file);
}

int ObjectsLibrary::ReadObjectIndex(int index)
{
    const int start = m_objOffsets[index];
    StreamCloser own{nullptr};
    LZMAFile* file = nullptr;
    // A stream kept while held is reused if it can seek to this record. Otherwise a fresh stream
    // is opened, positioned at the record's start.
    if (m_file && m_file->fseek(static_cast<unsigned>(start)) == 0) {
        file = m_file;
    } else {
        LZMAFile::Close(m_file);
        file = LZMAFile::Open(KFile_ObjectsLib, 0, start, false);
        if (!file)
            return -2;
        // While held, the new stream replaces the kept one; otherwise own closes it when this
        // function returns.
        if (m_holdFile)
            m_file = file;
        else
            own.f = file;
    }
    // The record's size is the next entry's offset minus this one. index + 1 is always in range
    // because ValidIndex stops below n - 1, so the last object ends at the marker entry.
    CAniObj* obj = ReadObject(file, index, m_objOffsets[index + 1] - start);
    if (!obj)
        return -3;
    CBaseMesh* meshes = m_objMesh[index];
    if (meshes) {
        // The existing meshes hold what the morph data was kept for.
        if (obj->GetType() == CAniObj::TYPE_MORPH && meshes[0].HasLists())
            static_cast<CAniObjMA*>(obj)->ReleaseMorphData();
    } else {
        // On the first load the meshes are built; if that fails the object is deleted and nothing
        // is kept.
        int rc = BuildMeshes(index, obj);
        if (rc != 0) {
            delete obj;
            return rc;
        }
    }
    m_objAni[index] = obj;
    return 0;
}

int ObjectsLibrary::LoadObject(u16 id)
{
    int index = GetObjIndex(id);
    // GetObjIndex's -1 becomes -100 so an unknown id can be told apart from an out-of-range index.
    return index < 0 ? -100 : LoadObjectIndex(index);
}

CAniObj* ObjectsLibrary::GetObjAnimIndex(int index)
{
    return ValidIndex(index) ? m_objAni[index] : nullptr;
}

CAniObj* ObjectsLibrary::GetObjAnim(u16 id)
{
    return GetObjAnimIndex(GetObjIndex(id));
}

CBaseMesh* ObjectsLibrary::GetObjMeshIndex(int index)
{
    return ValidIndex(index) ? m_objMesh[index] : nullptr;
}

CBaseMesh* ObjectsLibrary::GetObjMesh(u16 id)
{
    return GetObjMeshIndex(GetObjIndex(id));
}

int ObjectsLibrary::SetObjFlags(u16 id, u8 flags)
{
    int i = GetObjIndex(id);
    // Bits are only ever added here; CleanMeshIndex is what resets them. Returns the index, or -1.
    if (i >= 0)
        m_objFlags[i] |= flags;
    return i;
}

int ObjectsLibrary::GetObjFlags(u16 id, u8 flags)
{
    int i = GetObjIndex(id);
    return i >= 0 ? m_objFlags[i] & flags : 0;
}

void ObjectsLibrary::CleanAniIndex(int index)
{
    if (!ValidIndex(index))
        return;
    delete m_objAni[index];
    m_objAni[index] = nullptr;
}

void ObjectsLibrary::CleanAni(u16 id)
{
    CleanAniIndex(GetObjIndex(id));
}

void ObjectsLibrary::CleanMeshIndex(int index)
{
    if (!ValidIndex(index))
        return;
    // The animated object goes first, while the meshes it was built with still exist.
    CleanAniIndex(index);
    delete[] m_objMesh[index];
    m_objMesh[index] = nullptr;
    m_objFlags[index] = 0;
}

void ObjectsLibrary::CleanMesh(u16 id)
{
    CleanMeshIndex(GetObjIndex(id));
}

bool ObjectsLibrary::InRange(u16 id, int range)
{
    if (range == RANGE_ALL)
        return true;
    if (id < 1000)
        return (range & 1) != 0;
    // Ids from 1000 up belong to bit 1, except 0xFFFF, which only RANGE_ALL selects. For example,
    // range 1 frees id 250 but not id 1200.
    return id != 0xFFFF && (range & 2) != 0;
}

void ObjectsLibrary::CleanUsage(int range)
{
    for (int i = m_objNumber - 1; i >= 0; i--)
        if (InRange(m_objTypes[i], range))
            CleanMeshIndex(i);
}
