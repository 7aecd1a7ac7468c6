// The box table of a character object (the shared human model, which the game
// loads with one box per animation, for its skinned mesh 0): every whole frame of
// every animation posed as the player poses it, with the root turned but not
// moved, and the skinned points' extent taken. Stored with the model, it spares
// every mission load that computation.
#pragma once
#include <cstdint>
#include <vector>

#include "KeyedObjectWriter.h"

namespace datakit {

// Six values per animation: min x, y, z, max x, y, z of mesh 0 (model units).
std::vector<int16_t> CharacterBoxes(const SkelObject& obj);

} // namespace datakit
