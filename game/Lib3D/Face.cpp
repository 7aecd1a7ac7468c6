/*
 * Builds and wires triangles: each TFace adds itself to the game's face count while g_pGame is set
 * and removes itself on destruction, the array helpers run those constructors and destructors over
 * raw storage, and SetVectors turns the stored indices into pointers at their vertices'
 * InitialPos. New faces start with white corner colours, zero light and no vertices.
 */
#include "Lib3D/Face.h"
#include "Game.h"
#include <cstddef>
#include <new>

// Each corner must read as one TVxuv.
static_assert(offsetof(TFace, VxB) - offsetof(TFace, VxA) == sizeof(TVxuv));
static_assert(offsetof(TFace, VxC) - offsetof(TFace, VxB) == sizeof(TVxuv));
static_assert(offsetof(TFace, uA) - offsetof(TFace, VxA) == offsetof(TVxuv, u));
static_assert(offsetof(TFace, lA) - offsetof(TFace, VxA) == offsetof(TVxuv, l8));

TFace::TFace()
    : m_flag(0), next_face(nullptr),
      VxA(nullptr), uA(0), vA(0), rA(255), gA(255), bA(255), lA(0),
      VxB(nullptr), uB(0), vB(0), rB(255), gB(255), bB(255), lB(0),
      VxC(nullptr), uC(0), vC(0), rC(255), gC(255), bC(255), lC(0),
      m_flag_special(0), iA(0), iB(0), iC(0)
{
    if (g_pGame)
        g_pGame->IncrementFace();
}

TFace::~TFace()
{
    if (g_pGame)
        g_pGame->DecrementFace();
}

void TFace::ConstructArray(TFace* faces, int n)
{
    for (int i = 0; i < n; ++i)
        new (&faces[i]) TFace();
}

void TFace::DestroyArray(TFace* faces, int n)
{
    for (int i = 0; i < n; ++i)
        faces[i].~TFace();
}

void TFace::SetVectors(TVertex* array)
{
    // iA, iB and iC must already index into array, as SetVectorsIndexes stores them.
    VxA = &array[iA].InitialPos;
    VxB = &array[iB].InitialPos;
    VxC = &array[iC].InitialPos;
}

void TFace::SetVectorsABC(TVertex* a, TVertex* b, TVertex* c)
{
    VxA = &a->InitialPos;
    VxB = &b->InitialPos;
    VxC = &c->InitialPos;
}

void TFace::setUV(int ua, int va, int ub, int vb, int uc, int vc)
{
    // Each value is truncated to 16 bits.
    uA = (u16)ua; vA = (u16)va;
    uB = (u16)ub; vB = (u16)vb;
    uC = (u16)uc; vC = (u16)vc;
}

Vector3d* TFace::Position(TVertex* v, eVextexVxIndex::_enum i)
{
    // A null vertex gives null; any index other than screen or world gives InitialPos.
    if (!v)
        return nullptr;
    switch (i) {
    case eVextexVxIndex::VEC_SCR: return &v->ScreenPos;
    case eVextexVxIndex::VEC_WRD: return &v->WorldTPos;
    default: return &v->InitialPos;
    }
}
