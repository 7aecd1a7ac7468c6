// A behaviour pooled one object per NPC or per group: the class's active and
// free lists and what the level does with a whole list (update, draw, clear). A
// freed object is cleaned up and kept on the free list for the next one; a group
// that stays listed without NPCs overrides FreeBehaviour.
#pragma once
#include "Actors/Behaviours/CBaseBehaviour.h"

template <class T, class Base = CBaseBehaviour> class CPooledBehaviour : public Base {
public:
    static inline CBaseBehaviour* m_Root = nullptr;
    static inline CBaseBehaviour* m_FreeRoot = nullptr;

    // Null when memory runs out.
    static T* AllocBehaviour() { return Base::template AllocPooled<T>(&m_Root, &m_FreeRoot); }
    void FreeBehaviour() override { this->FreeToPool(&m_Root, &m_FreeRoot); }
    static void UpdateAll() { Base::UpdateList(m_Root); }
    static void DrawAll() { Base::DrawList(m_Root); }
    static void ClearAll()
    {
        Base::ClearList(&m_Root);
        Base::ClearList(&m_FreeRoot);
    }
};
