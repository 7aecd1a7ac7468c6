/*
 * Gives the robustness suite two things for sprite streams: where the counts and first records
 * sit, and a full use of a loaded sprite. AddSpriteFields walks the stream one section after
 * another with a running offset, working each section's length out from the sheet's table sizes.
 * UseSprite paints and measures every frame, animation frame and module the sprite reports, then
 * clears the renderer's quads.
 */
#include "SpriteChecks.h"

#include "Lib3DGL/Lib3DGL.h"
#include "Sprite.h"

namespace robust {

void AddSpriteFields(const datakit::SpriteSheet& s, std::vector<Field>& fields)
{
    size_t m = s.modules.size(), fm = s.fmodules.size(), fr = s.frames.size(), af = s.aframes.size(),
           an = s.anims.size();
    // Each section starts where the last ended: a count header, then fixed-size records times
    // their count. With 3 modules the width field sits at 8 + 12 = 20 and the frame-module section
    // starts at 8 + 24 = 32.
    size_t at = 0;
    fields.push_back({at, 2}); // export format
    fields.push_back({at + 6, 2});
    at += 8;
    fields.push_back({at + 4 * m, 2}); // first module width
    at += 8 * m;
    fields.push_back({at, 2});
    fields.push_back({at + 2, 2}); // first frame-module's index
    fields.push_back({at + 2 + 6, 1});
    // Frame-modules are 7 bytes each after a 2-byte count, so at + 2 + 6 is the last byte of the
    // first record.
    at += 2 + 7 * fm;
    fields.push_back({at, 2});
    fields.push_back({at + 2, 2}); // frame 0's count and first frame-module
    fields.push_back({at + 4, 2});
    // Frames take 8 bytes each, animation frames 5, and animations 4.
    at += 2 + 8 * fr;
    fields.push_back({at, 2});
    fields.push_back({at + 2, 1}); // animation frame 0's frame
    fields.push_back({at + 2 + 4, 1});
    at += 2 + 5 * af;
    fields.push_back({at, 2});
    fields.push_back({at + 2, 2});
    fields.push_back({at + 4, 2});
    // The texture header follows the animations, with width and height 2 and 4 bytes into it.
    at += 2 + 4 * an;
    fields.push_back({at + 2, 2}); // texture width and height
    fields.push_back({at + 4, 2});
}

void UseSprite(Sprite& sprite)
{
    for (int fr = 0; fr < sprite.GetFrameCount(); fr++) {
        sprite.PaintFrame(fr, 10, 10, 0);
        // Each frame is painted twice: once plain, once flipped on both axes.
        sprite.PaintFrame(fr, 10, 10, SPRITE_FLIP_X | SPRITE_FLIP_Y);
        int w, h, rc[4];
        sprite.ComputeFrameWH(fr, w, h);
        sprite.ComputeFrameRect(rc, fr, 0, 0, 0, 0, 0);
    }
    for (int a = 0; a < sprite.GetAnimCount(); a++) {
        for (int n = 0; n < sprite.GetNoAFrames(a); n++) {
            sprite.PaintAFrame(a, n, 20, 20, SPRITE_CLIP, 0, 0);
            sprite.GetAFrameTime(a, n);
        }
    }
    for (int m = 0; m < sprite.GetModuleCount(); m++) {
        sprite.PaintModule(m, 0, 0, sprite.getModuleW(m), sprite.getModuleH(m), 0, 1.0f, 1.0f);
        sprite.GetModuleMask(m);
    }
    // Runs once, after all the painting calls above have queued their quads.
    g_lib3DGL->ClearQuads();
}

} // namespace robust
