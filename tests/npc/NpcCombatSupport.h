// Helpers of the NPC sword-combat tests.
#pragma once

class cGame;

namespace qvtest {

// Seeds the game's generator so that its next getRand(lo, hi) returns `wanted`.
void SeedNextDraw(cGame* game, int lo, int hi, int wanted);

} // namespace qvtest
