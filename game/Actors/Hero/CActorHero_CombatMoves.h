// The hero's combat moves that depend on tables alone: blow strength and the
// hit-stop it causes, the cancel points of the recovery animations, and the
// evades out of the block.
#pragma once

namespace CombatMoves {
enum { BLOW_LIGHT = 0, BLOW_MEDIUM = 1, BLOW_STRONG = 2 };
// The strength of a blow of an attack type (the sparkles' strength too).
int BlowStrength(int attackType);
// The world's freeze (ms) when a blow meets a block.
int BlockedHitStopMs(int attackType);
// The freeze (ms) when a blow lands; longer when it killed.
int HitStopMs(int attackType, bool killed);
// The percentage of its frames after which a recovery animation may be cut by a
// new attack, or -1 for an animation that is no recovery.
int CancelPercent(int anim);
// Whether `anim` (frame `frame` of `frames`) is past its cancel point.
bool PastCancelPoint(int anim, int frame, int frames);

struct Evade {
    int anim;    // the evade animation, -1 when no direction key is held
    int heading; // the new heading, or -1 to keep the current one
};
// The evade for the held keys (first of right, left, up, down) while facing
// `heading`.
Evade EvadeFor(int keyCurrent, int heading);
} // namespace CombatMoves
