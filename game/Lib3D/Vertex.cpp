/*
 * Keeps the game's live vertex count. Each construction or copy of a TVertex increments it and
 * each destruction decrements it, skipped while g_pGame is null. Assignment copies the fields
 * without changing the count.
 */
#include "Lib3D/Vertex.h"
#include "Game.h"
#include <cstddef>

TVertex::TVertex() : m_visibilityMask(0)
{
    if (g_pGame)
        g_pGame->IncrementVertex();
}

TVertex::TVertex(const TVertex& v)
    : ScreenPos(v.ScreenPos), WorldTPos(v.WorldTPos), InitialPos(v.InitialPos), m_visibilityMask(v.m_visibilityMask)
{
    if (g_pGame)
        g_pGame->IncrementVertex();
}

TVertex::~TVertex()
{
    if (g_pGame)
        g_pGame->DecrementVertex();
}

TVertex& TVertex::operator=(const TVertex& v)
{
    ScreenPos = v.ScreenPos;
    WorldTPos = v.WorldTPos;
    InitialPos = v.InitialPos;
    m_visibilityMask = v.m_visibilityMask;
    return *this;
}

TVertex* TVertex::FromInitialPos(Vector3d* initialPos)
{
    if (!initialPos)
        return nullptr;
    // Steps back from the InitialPos member to its enclosing TVertex; the pointer must really be
    // some TVertex's InitialPos.
    return reinterpret_cast<TVertex*>(reinterpret_cast<char*>(initialPos) - offsetof(TVertex, InitialPos));
}
