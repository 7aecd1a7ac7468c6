// Where the NPCs' sword fight hands on the start of an NPC's death sequence: the
// damage and death code registers itself in g_pHumanDeath. With nothing
// registered a knocked-down NPC without health stays where it lies.
#pragma once

class CActorHuman;

class IHumanDeath {
public:
    virtual ~IHumanDeath() {}
    // `CActorHuman::ActionBeginDeathSeq(anim, mode)`.
    virtual void ActionBeginDeathSeq(CActorHuman* npc, int anim, int mode) = 0;
};

extern IHumanDeath* g_pHumanDeath;
