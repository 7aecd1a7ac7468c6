// Helpers of the NPC sword-combat tests.
#pragma once

class cGame;

namespace qvtest {

// Seeds the game's generator so that its next getRand(lo, hi) returns `wanted`.
void SeedNextDraw(cGame* game, int lo, int hi, int wanted);
// A seed for the game's generator after which the next `count` draws of
// getRand(lo, hi) all lie within [least, most]: for a frame in which several
// draws are made, whichever of them is the one a test is after. 0 when none of
// the seeds tried has it.
unsigned SeedForDraws(int lo, int hi, int least, int most, int count);

} // namespace qvtest
