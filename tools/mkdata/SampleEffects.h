// The level's explosion, smoke and sparkle effects: the models a bomb's blast, a
// smoke bomb's cloud and the flash of a blow landing or blocked are drawn with,
// each playing its one animation once.
#pragma once
#include <vector>

#include "ObjectWriter.h"

namespace mkdata {

// The pools' model ids (the game's own) and their animations' lengths in clip
// frames: the game plays 787/1024 of a clip frame a play frame, the smoke only
// every second play frame, so the blast lasts about a second, the cloud three.
enum { SAMPLE_EXPLOSION_MODEL = 62, SAMPLE_SMOKE_MODEL = 66, SAMPLE_EXPLOSION_FRAMES = 17, SAMPLE_SMOKE_FRAMES = 25 };
// The sword sparkles of the three blow types and the block sparkle: the level
// shows one clip frame a play frame, so eight frames flash for about a third of
// a second.
enum {
    SAMPLE_SWORD_SPARKLE_MODEL = 170,
    SAMPLE_SWORD_SPARKLE_MODEL_2 = 221,
    SAMPLE_SWORD_SPARKLE_MODEL_3 = 222,
    SAMPLE_BLOCK_SPARKLE_MODEL = 55,
    SAMPLE_SPARKLE_FRAMES = 8
};

std::vector<datakit::LibraryObject> SampleEffectObjects();

} // namespace mkdata
