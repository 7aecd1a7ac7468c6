// Splits a position in 1/1024 frames into the two stored frames it blends and
// the weight of the second, kept inside an animation of `frames` frames.
#pragma once

struct CFramePos {
    int f, f2, t;
    bool valid;

    CFramePos(int pos, int frames)
    {
        valid = frames > 0;
        if (!valid || pos < 0) {
            f = f2 = t = 0;
            return;
        }
        f = pos >> 10;
        t = pos & 1023;
        if (f >= frames - 1) { // the last frame has nothing after it to blend toward
            f = frames - 1;
            t = 0;
        }
        f2 = t ? f + 1 : f;
    }
};
