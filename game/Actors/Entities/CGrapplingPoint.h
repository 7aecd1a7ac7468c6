// An anchor in the air that the hero can throw the grappling hook at; the hero
// then swings on its own rope hung from it. It draws nothing (the anchor is part
// of the scenery).
#pragma once
#include "Actors/CActor.h"
#include "RigidWorld/g3dxmath.h"

class CGrapplingPoint : public CActor {
public:
    G3DXVECTOR3 m_vPos;
    // Ground under the anchor in cm, plus 8.
    GFIXED m_nShadowPosZ;
    // The hero hooked to it (`CActorHero`), or null.
    CActor* m_pActor;
    // Frames before the anchor can be chosen again.
    int m_nDisabledTimer;
    // Script run when the hook is used; -1 for none.
    int m_ScriptTriggerId;

    CGrapplingPoint();

    // Anchor from cm: 0.
    int Init(int x, int y, int z);
    int Update() override;
    int Render(CLib3D*) override { return 0; }
};
