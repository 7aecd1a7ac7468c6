// The flee behaviour: a frightened civilian runs from the hero in short dashes
// while the alarm is up or it is scared, and goes back to the default behaviour
// once both have passed. One object per NPC, pooled; it saves nothing.
#pragma once
#include "Actors/Behaviours/CPooledBehaviour.h"
#include "Lib3D/Vector.h"

class CFleeBehaviour : public CPooledBehaviour<CFleeBehaviour> {
public:
    enum { BEHAVIOUR_TYPE = 9 };
    // Hero distances (cm): nearer, a new dash every frame; beyond the far one the
    // NPC stands. Frames between dashes in between; the dash's reach.
    enum { NEAR_DIST = 1000, FAR_DIST = 4000, DASH_FRAMES = 20, DASH_STEP_X = 100, DASH_JITTER_X = 50,
           DASH_JITTER_Y = 130 };

    int m_FleeTimer;
    // Where the NPC stood when it began to flee.
    Vector3d m_ResumePos;

    CFleeBehaviour();

    int GetBehaviourType() override { return BEHAVIOUR_TYPE; }

    void Init() override;
    bool AddActor(CActorHuman* Act) override;
    void Update() override;

    // The side of a dash along x for the heading away from the hero (0..4095):
    // +1 for headings 1..2047, else -1.
    static int DashSideX(int awayHeading);
    // A dash away from a hero (dx, dy) = hero - NPC, in cm: x one step to the side
    // the away heading points to, plus a random jitter on x then on y.
    static void DashTarget(const CActorHuman* n, int dx, int dy, int& x, int& y, int& z);
};
