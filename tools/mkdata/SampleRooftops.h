// What the rooftops mission needs besides its blocks: the models of its crates and
// of the buried chest, for the objects library.
#pragma once
#include <vector>

#include "ObjectWriter.h"

namespace mkdata {

// Object ids of the crates the mission places (the chest's ids are the game's own).
enum { SAMPLE_CARRY_BOX_MODEL = 240, SAMPLE_PUSH_CRATE_MODEL = 241 };

// The carryable box, the pushable crate and the chest's four models (chest, soil
// piles, blow, mound).
std::vector<datakit::LibraryObject> SampleRooftopsObjects();

} // namespace mkdata
