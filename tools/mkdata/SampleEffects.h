// The level's explosion and smoke effects: the models a bomb's blast and a smoke
// bomb's cloud are drawn with, each playing its one animation once.
#pragma once
#include <vector>

#include "ObjectWriter.h"

namespace mkdata {

// The pools' model ids (the game's own) and their animations' lengths in clip
// frames: the game plays 787/1024 of a clip frame a play frame, the smoke only
// every second play frame, so the blast lasts about a second, the cloud three.
enum { SAMPLE_EXPLOSION_MODEL = 62, SAMPLE_SMOKE_MODEL = 66, SAMPLE_EXPLOSION_FRAMES = 17, SAMPLE_SMOKE_FRAMES = 25 };

std::vector<datakit::LibraryObject> SampleEffectObjects();

} // namespace mkdata
