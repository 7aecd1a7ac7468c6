// What the NPCs' sword fight and the fighting behaviours ask of code that lives
// elsewhere: whether an NPC perceives a point (the perception code registers
// itself in g_pHumanPerception) and the start of an NPC's death sequence (the
// damage and death code registers itself in g_pHumanDeath). With nothing
// registered no NPC perceives anything and a knocked-down NPC without health
// stays where it lies.
#pragma once

class CActorHuman;

class IHumanPerception {
public:
    virtual ~IHumanPerception() {}
    // `CActorHuman::CheckVisibility(x, y, z, mode)`: not 0 when the NPC perceives the point (cm).
    virtual int CheckVisibility(CActorHuman* npc, int x, int y, int z, int mode) = 0;
};

class IHumanDeath {
public:
    virtual ~IHumanDeath() {}
    // `CActorHuman::ActionBeginDeathSeq(anim, mode)`.
    virtual void ActionBeginDeathSeq(CActorHuman* npc, int anim, int mode) = 0;
};

extern IHumanPerception* g_pHumanPerception;
extern IHumanDeath* g_pHumanDeath;
