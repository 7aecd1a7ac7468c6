// Every animated object and placed model, from "/Res/objectslib.bar". The index
// is read once; objects load on demand by id into an animated object and the
// base meshes built from it, which actors and scene objects borrow. Object 0 is
// the character model, loaded with the current mission's exclusion lists.
//
// File: s16 N = T + 1, then N entries (s32 offset counted from the end of the
// index, u16 object id, ids ascending), then the object records in index order.
#pragma once
#include "common/Types.h"

class CAniObj;
class CBaseMesh;
class LZMAFile;

class ObjectsLibrary {
public:
    enum { FLAG_PLACED = 1 };
    enum { CHARACTER_MODEL_ID = 0 };
    // Id classes selected by CleanUsage: bit 0 ids 0-999, bit 1 ids 1000-65534; 15
    // selects every object.
    enum { RANGE_ALL = 15 };

    int m_objNumber;
    CAniObj** m_objAni;
    CBaseMesh** m_objMesh; // per index an owned array of GetMeshCount() meshes
    int* m_objOffsets;
    u16* m_objTypes;
    u8* m_objFlags;

    ObjectsLibrary();
    ~ObjectsLibrary();
    ObjectsLibrary(const ObjectsLibrary&) = delete;
    ObjectsLibrary& operator=(const ObjectsLibrary&) = delete;

    // Reads the index. 0, or -1 file not opened; -2 to -6 offsets, flags, ids,
    // object slots or mesh slots not allocated; -8 an index that is empty, or whose
    // offsets go backwards or past the end of the file.
    int Init();
    int GetObjIndex(int id);
    // 0 when loaded now or before; -1 index out of range, -2 file not opened, -3 the
    // animated object failed to load, -4 mesh array not allocated, -5 building the
    // meshes failed. After a failure the object is not kept.
    int LoadObjectIndex(int index);
    // As LoadObjectIndex; -100 for an id not in the library.
    int LoadObject(u16 id);
    CAniObj* GetObjAnim(u16 id);
    CAniObj* GetObjAnimIndex(int index);
    CBaseMesh* GetObjMesh(u16 id);
    CBaseMesh* GetObjMeshIndex(int index);
    int SetObjFlags(u16 id, u8 flags);
    int GetObjFlags(u16 id, u8 flags);
    // Frees the animated object and keeps the meshes.
    void CleanAniIndex(int index);
    void CleanAni(u16 id);
    // Frees the animated object and the meshes and clears the flags.
    void CleanMeshIndex(int index);
    void CleanMesh(u16 id);
    void CleanUsage(int range);

    // While held, the objects read share one open of the library's file, each
    // sought to from the last; on release the file closes. Outside, each object
    // opens the file for its own read.
    void HoldFile();
    void ReleaseFile();

private:
    bool ValidIndex(int index) const { return index >= 0 && index < m_objNumber; }
    static bool InRange(u16 id, int range);
    // Reads the object's record from an open stream positioned at its start.
    CAniObj* ReadObject(LZMAFile* file, int index, int size);
    // LoadObjectIndex for an object not yet loaded.
    int ReadObjectIndex(int index);
    int BuildMeshes(int index, CAniObj* obj);

    bool m_holdFile = false;
    LZMAFile* m_file = nullptr; // open while held and an object has been read
};
