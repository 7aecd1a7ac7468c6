// A supply box (actor list 8): a solid crate from which the hero takes weapons,
// torches or life. Its collision box stays in the world until the mission is
// cleared; boxes are not saved.
#pragma once
#include "Actors/CActor.h"
#include "RigidWorld/RigidObject.h"

class SupplyBox : public CActor {
public:
    // Models by content.
    enum { MODEL_LIFE = 77, MODEL_TORCHES = 76, MODEL_ARROWS = 73, MODEL_DAGGERS = 72, MODEL_BOMBS = 74,
           MODEL_SMOKE_BOMBS = 75 };
    enum { UNLIMITED = -1, GROUND_PROBE = 100 };

    int m_numObjects;
    int m_objectsInCrateType;
    RigidAABOX* m_collisionBox;

    SupplyBox();
    ~SupplyBox() override;

    int Init(int x, int y, int z, int objectsInCrateType, int numObjects);
    int Update() override { return 0; }
    int Render(CLib3D* lib) override;

    // The model of a content kind.
    static int ModelOf(int objectsInCrateType);
};
