// A behaviour with one object per NPC, pooled: the class's active and free
// lists and what the level does with a whole list (update, draw, clear). A
// freed object is cleaned up and kept on the free list for the next NPC.
#pragma once
#include "Actors/Behaviours/CBaseBehaviour.h"

template <class T> class CPooledBehaviour : public CBaseBehaviour {
public:
    static inline CBaseBehaviour* m_Root = nullptr;
    static inline CBaseBehaviour* m_FreeRoot = nullptr;

    // Null when memory runs out.
    static T* AllocBehaviour() { return AllocPooled<T>(&m_Root, &m_FreeRoot); }
    void FreeBehaviour() override { FreeToPool(&m_Root, &m_FreeRoot); }
    static void UpdateAll() { UpdateList(m_Root); }
    static void DrawAll() { DrawList(m_Root); }
    static void ClearAll()
    {
        ClearList(&m_Root);
        ClearList(&m_FreeRoot);
    }
};
