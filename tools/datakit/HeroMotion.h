// The movements of the shared human model, one per animation id: a few sine
// curves per joint, chosen by what the id does (walking, running, jumping,
// climbing, sword blows, falling, ...). Loops end where they start; one-off
// moves start and end at rest unless they leave the body elsewhere (on the
// ground, crouching); held poses do not move.
#pragma once

#include "HeroSkeleton.h"

namespace datakit {

// Turns of each limb bone about x, y and z (degrees, applied in that order; the
// right-hand rule, x to the figure's right, y toward its back, z up).
struct LimbTurns {
    double deg[HERO_LIMB_BONES][3] = {};
};

// The pose of animation `anim` at whole frame `frame` of a clip of `frames`
// frames (the clip has frames + 1 keys).
LimbTurns HeroPoseAt(int anim, int frame, int frames);

} // namespace datakit
