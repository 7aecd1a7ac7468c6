// Where the NPC's own commands hand on the health they take (a hard landing):
// the NPC's damage and death code registers itself in g_pHumanDamage. With
// nothing registered a landing hurts no NPC.
#pragma once
#include "Actors/DamageTypes.h"

class CActorHuman;

class IHumanDamage {
public:
    virtual ~IHumanDamage() {}
    // `CActorHuman::ActionTakeDamage(ammount, type)`: a positive loss of health.
    virtual void ActionTakeDamage(CActorHuman* npc, int ammount, DamageTypes type) = 0;
};

extern IHumanDamage* g_pHumanDamage;
