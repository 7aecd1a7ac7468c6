// The grenadier's behaviour: it keeps the hero at throwing range (700 to 900 cm)
// and throws a bomb whenever its timer allows, runs at a hero farther off, backs
// away from one who comes nearer and draws its sword at arm's length. One object
// per NPC, pooled; it saves nothing.
#pragma once
#include "Actors/Behaviours/CPooledBehaviour.h"
#include "Lib3D/Vector.h"

class CGrenardierBehaviour : public CPooledBehaviour<CGrenardierBehaviour> {
public:
    enum { BEHAVIOUR_TYPE = 12 };
    int GetBehaviourType() override { return BEHAVIOUR_TYPE; }

    // Distance bands (cm) and the frames between throws.
    enum { RUN_DIST = 900, THROW_DIST = 700, SWORD_DIST = 100, THROW_FRAMES = 50, RUN_JITTER = 512 };

    // Frames until the next throw; a throw is allowed below 0.
    int m_throwTimer;
    // Where the NPC stood when it was added.
    Vector3d m_ResumePos;

    CGrenardierBehaviour();
    void Init() override;
    bool AddActor(CActorHuman* Act) override;
    void Update() override;
    bool SaveBehaviour(StoragePack*) override { return true; }
    int LoadBehaviour(StoragePack*) override { return 0; }
};
