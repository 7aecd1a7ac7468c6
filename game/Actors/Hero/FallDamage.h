// Health lost in a fall, by height class and difficulty; shared by the hero and
// the NPCs that fall.
#pragma once

enum { FALL_CLASSES = 8 };

// The (negative) health change of fall class 0..7 at the profile's difficulty;
// classes outside the table clamp to its ends.
int GetFallDamage(int limit);
