// What meshes need from the running level and from the textures library. The
// level and the library implement these and register themselves; with nothing
// registered, meshes own no global vertex list, queue nothing for the alpha pass
// and bind no library texture.
#pragma once
#include "common/Types.h"

class CMesh;
class CMatrix44;
class TTexture;
class TVertex;

class IMeshLevel {
public:
    virtual ~IMeshLevel() {}
    // Address of the pointer that holds the level's shared vertex list (it may be
    // reallocated; meshes follow the pointer) and its current capacity.
    virtual TVertex** GetGlobalVertexList() = 0;
    virtual int GetGlobalVertexCount() = 0;
    // Raises the size the shared list must have when the mission starts.
    virtual void SetGlobalVertexMax(int nv) = 0;
    // Queues a mesh for the depth-sorted alpha pass; false when the list is full.
    virtual bool AddInAlphaMeshesList(CMesh* mesh, const CMatrix44* tm, int depth, int idInstance) = 0;
};

class IMeshTextures {
public:
    virtual ~IMeshTextures() {}
    virtual void SetTexFlags(int id, int flags) = 0;
    // The library slot of a texture id, or null when the library does not hold it.
    virtual TTexture** GetTexture(int id) = 0;
};

extern IMeshLevel* g_pMeshLevel;
extern IMeshTextures* g_pMeshTextures;
