// Helpers of the NPC sword-combat tests: the next random draw chosen, a
// perception that answers as the test says, and a guard facing the hero.
#pragma once
#include "Actors/Human/HumanCombatHooks.h"
#include "common/Types.h"

class cGame;
class CActorHuman;

namespace qvtest {

// Seeds the game's generator so that its next getRand(lo, hi) returns `wanted`.
void SeedNextDraw(cGame* game, int lo, int hi, int wanted);

// Registered while it lives: every NPC perceives every point while `sees` is set.
class ScriptedPerception : public IHumanPerception {
public:
    ScriptedPerception();
    ~ScriptedPerception() override;
    int CheckVisibility(CActorHuman*, int, int, int, int) override { return sees ? 1 : 0; }
    bool sees = true;
};

} // namespace qvtest
