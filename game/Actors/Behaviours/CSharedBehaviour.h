// A behaviour of one object shared by all its NPCs (the combat rings): made on
// first use and kept, its list, and what the level does with it (update, draw,
// clear). Letting an NPC go only cleans the object up.
#pragma once
#include "Actors/Behaviours/CBaseBehaviour.h"

template <class T, class Base> class CSharedBehaviour : public Base {
public:
    static inline CBaseBehaviour* m_Root = nullptr;

    // Null when memory runs out.
    static T* AllocBehaviour() { return Base::template AllocShared<T>(&m_Root, false); }
    void FreeBehaviour() override { this->CleanUp(); }
    static void UpdateAll() { Base::UpdateList(m_Root); }
    static void DrawAll() { Base::DrawList(m_Root); }
    static void ClearAll() { Base::ClearList(&m_Root); }
};
