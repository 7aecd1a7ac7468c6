// What the rooftops mission needs besides its blocks: the models of its crates and
// of the buried chest, for the objects library.
#pragma once
#include <vector>

#include "ObjectWriter.h"

namespace mkdata {

// Object ids of the crates the mission places and of the ladder it shows (the
// chest's ids are the game's own).
enum { SAMPLE_CARRY_BOX_MODEL = 240, SAMPLE_PUSH_CRATE_MODEL = 241, SAMPLE_LADDER_MODEL = 242 };

// The carryable box, the pushable crate, the ladder and the chest's four models
// (chest, soil piles, blow, mound).
std::vector<datakit::LibraryObject> SampleRooftopsObjects();

} // namespace mkdata
