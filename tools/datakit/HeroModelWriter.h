// The hero's model for tests and the sample data set: object 0 of the objects
// library, a skeletal character with a clip for every animation id of the
// character animation list, each of a plausible length, with root motion that
// carries walks and runs at their real speeds and the hard landing over its
// travel. Its mesh is a figure of coloured boxes about 1.8 m tall (head, hair,
// torso, arms, hands, legs, boots), all skinned to the one body bone, with the
// hands holding the hand placeholders. One builder, shared by the tests and
// tools/mkdata.
#pragma once
#include <cstdint>
#include <vector>

#include "KeyedObjectWriter.h"

namespace datakit {

enum {
    HERO_OBJECT_ID = 0,
    HERO_ANIM_COUNT = 467,  // animation ids 0..466
    // Root motion units per centimetre: characters are drawn at 32/256 and the
    // actor turns root offsets into centimetres by 1/16.
    HERO_ROOT_UNITS_PER_CM = 16,
    // Hand placeholders (oriented and unoriented) of the skinned mesh.
    HERO_PLACEHOLDERS = 3
};

// Walking and running speeds of the root motion (centimetres per second).
enum { HERO_WALK_CM_PER_S = 150, HERO_RUN_CM_PER_S = 500, HERO_SLOW_WALK_CM_PER_S = 100 };

struct HeroClip {
    int frames = 20;       // frame count of the player (keys - 1)
    int travelUnits = 0;   // root travel over the clip toward the facing (-y), in root units
};

// Length and root motion of one animation id (0..466; others get the default).
HeroClip HeroClipOf(int anim);
// Root units per clip frame for a speed in cm/s at the play frame step (47 ms
// frames, 787/1024 of a clip frame each).
int HeroRootUnitsPerFrame(int cmPerSecond);

SkelObject BuildHeroModel();
// The library entry bytes of object 0.
std::vector<uint8_t> WriteHeroModel();

} // namespace datakit
