// The world's slow motion: the level sets the frame's time step as a percentage
// of normal speed, and the animation players follow it.
#include "Actors/Animation/AniMgr.h"
#include "Game.h"
#include "Level/Level.h"

namespace {
enum { NORMAL_STEP = 787, FULL_SPEED = 100 };
}

void Level::SetSlowMotionTarget(int percent, signed char immediate)
{
    if (percent == FULL_SPEED) {
        g_frameIncrement = NORMAL_STEP;
        g_frameIncrementTarget = NORMAL_STEP;
        return;
    }
    g_frameIncrementTarget = percent * NORMAL_STEP / 100;
    if (immediate)
        g_frameIncrement = g_frameIncrementTarget;
    if (g_frameIncrement != NORMAL_STEP)
        CAniMgr::SetFrameIncrement(g_frameIncrement * 256 / NORMAL_STEP);
}
