// What the hero's combat asks of an NPC: whether it can take a blow now and
// whether it is near enough, with a clear line, to stay the opponent.
#pragma once

class CActorDummy;
class CActorHuman;

namespace HeroCombatNpc {
// False while falling to death, dying or fading, attacking, being thrown to the
// ground, and for a civilian (kind 1) while hit.
bool CanBeAttacked(const CActorHuman* npc);
// Nearer than 250 cm across, less than 180 cm in height, and the world free
// between the two at 150 cm and 50 cm.
bool IsOpponentInRange(CActorHuman* npc, const CActorDummy* other);
} // namespace HeroCombatNpc
