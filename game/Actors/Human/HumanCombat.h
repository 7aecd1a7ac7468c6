// What the NPC's state machine asks of the NPC sword combat: the per-frame driver
// of the sword-combat states, the root motion of fight animations, the attack
// from stance, the archer's aim, the reach test of every NPC blow, the shield
// guard's alarm and drawing the sword. The sword-combat code registers itself in
// g_pHumanCombat. With nothing registered the sword-combat states do not
// advance, no NPC blow reaches the hero, an archer aims at where its target
// stands, and the other calls do nothing.
#pragma once

class CActorHuman;

class IHumanCombat {
public:
    virtual ~IHumanCombat() {}
    // `CActorHuman::UpdateCombat()`: every frame, from the state machine's preamble.
    virtual void UpdateCombat(CActorHuman* npc) = 0;
    // `CActorHuman::UpdateCombatPosition()`: the fight animation's root motion.
    virtual void UpdateCombatPosition(CActorHuman* npc) = 0;
    // `CActorHuman::ActionAttackHero()`: the attack that ends a feint.
    virtual void ActionAttackHero(CActorHuman* npc) = 0;
    // `CActorHuman::LockOnHeroTarget(speed)`: the archer's lead on a moving hero
    // into `m_target_pos`, and the turn toward it.
    virtual void LockOnHeroTarget(CActorHuman* npc, int speed) = 0;
    // `CActorHuman::TryToHurtZabrin(damage, damageType, range)`: whether the blow
    // reaches the hero; a non-zero damage (negative: a loss) is dealt on a hit.
    virtual bool TryToHurtZabrin(CActorHuman* npc, int damage, int damageType, int range) = 0;
    // `CActorHuman::ShieldGuyTriggerAlarm(x, y, z)`: a broken shield calls the
    // other shield guards that perceive the point into the ring.
    virtual void ShieldGuyTriggerAlarm(CActorHuman* npc, int x, int y, int z) = 0;
    // `CActorHuman::ActionUnsheathSword()`.
    virtual void ActionUnsheathSword(CActorHuman* npc) = 0;
};

extern IHumanCombat* g_pHumanCombat;
// The NPCs' own sword combat (CActorHuman_Combat.cpp): every NPC made registers
// it where nothing is registered.
IHumanCombat* HumanSwordCombat();
