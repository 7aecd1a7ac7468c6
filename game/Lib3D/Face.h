// A triangle: three corners that point at their vertices' model-space positions
// (InitialPos) and carry texture coordinates (0..1023) and colours.
#pragma once
#include "common/Types.h"
#include "Lib3D/Vertex.h"

// The layout of one face corner.
struct TVxuv {
    Vector3d* Vx;
    u16 u, v;
    u8 r8, g8, b8, l8;
};

class TFace {
public:
    enum { FLAG_CULL_BACK = 1, FLAG_CLIPPED = 32 };

    u32 m_flag;
    TFace* next_face;
    Vector3d* VxA; u16 uA, vA; u8 rA, gA, bA, lA;
    Vector3d* VxB; u16 uB, vB; u8 rB, gB, bB, lB;
    Vector3d* VxC; u16 uC, vC; u8 rC, gC, bC, lC;
    // Software-path selectors: render id bits 16-17, rasteriser 18-21,
    // scan line 22-26, depth scan line 27-31.
    u32 m_flag_special;
    u16 iA, iB, iC;

    TFace();
    ~TFace();

    // Constructs n triangles in raw storage, and destroys them again (the storage
    // stays the caller's): what new[] and delete[] do, without a call per triangle.
    static void ConstructArray(TFace* faces, int n);
    static void DestroyArray(TFace* faces, int n);

    void SetVectorsIndexes(u16 a, u16 b, u16 c) { iA = a; iB = b; iC = c; }
    void SetVectors(TVertex* array);
    void SetVectorsABC(TVertex* a, TVertex* b, TVertex* c);
    void setUV(int ua, int va, int ub, int vb, int uc, int vc);

    void setRenderId(u16 id) { m_flag_special = (m_flag_special & ~0x30000u) | ((u32)id << 16); }
    void setRasterizeId(u16 id) { m_flag_special = (m_flag_special & ~(0xFu << 18)) | ((u32)id << 18); }
    void setScanlineId(u16 id) { m_flag_special = (m_flag_special & ~(0x1Fu << 22)) | ((u32)id << 22); }
    void setScanlineZId(u16 id) { m_flag_special = (m_flag_special & 0x07FFFFFFu) | ((u32)id << 27); }
    int getRenderId() const { return (m_flag_special >> 16) & 0x3; }
    int getRasterizeId() const { return (m_flag_special >> 18) & 0xF; }
    int getScanlineId() const { return (m_flag_special >> 22) & 0x1F; }
    int getScanlineZId() const { return m_flag_special >> 27; }

    void SetFlag(u32 f) { m_flag |= f; }
    void ClearFlag(u32 f) { m_flag &= ~f; }
    bool TestFlag(u32 f) const { return (m_flag & f) != 0; }
    void InitSubDivFace(const TFace* f) { m_flag = f->m_flag; m_flag_special = f->m_flag_special; }

    // Software-path accessors. Corners point at a vertex's InitialPos, so these
    // step back to the whole vertex instead of reading past it.
    TVertex* VertexA() const { return TVertex::FromInitialPos(VxA); }
    TVertex* VertexB() const { return TVertex::FromInitialPos(VxB); }
    TVertex* VertexC() const { return TVertex::FromInitialPos(VxC); }
    Vector3d* ScrVectorA() const { return VectorA(eVextexVxIndex::VEC_SCR); }
    Vector3d* ScrVectorB() const { return VectorB(eVextexVxIndex::VEC_SCR); }
    Vector3d* ScrVectorC() const { return VectorC(eVextexVxIndex::VEC_SCR); }
    Vector3d* VectorA(eVextexVxIndex::_enum i) const { return Position(VertexA(), i); }
    Vector3d* VectorB(eVextexVxIndex::_enum i) const { return Position(VertexB(), i); }
    Vector3d* VectorC(eVextexVxIndex::_enum i) const { return Position(VertexC(), i); }
    TVxuv* GetVxuvA() { return reinterpret_cast<TVxuv*>(&VxA); }
    TVxuv* GetVxuvB() { return reinterpret_cast<TVxuv*>(&VxB); }
    TVxuv* GetVxuvC() { return reinterpret_cast<TVxuv*>(&VxC); }

private:
    static Vector3d* Position(TVertex* v, eVextexVxIndex::_enum i);
};
