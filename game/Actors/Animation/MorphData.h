// The loaded record of a morph object: meshes with their faces, and per
// animation the complete vertex positions of every frame.
#pragma once
#include "common/Types.h"

struct OLD_FACE {
    s16 v1, v2, v3;
    s16 mID;
    s16 tu1, tv1, tu2, tv2, tu3, tv3;
    u32 vc1, vc2, vc3;
    s16 matMode;
    s16 smg;
};

struct OLD_M_MESH {
    enum { FEAT_UV = 1, FEAT_COLOR = 2, FEAT_SMOOTH = 4 };
    s16 nv, nf, nd;
    s16 feats;
    s16 type;
    s16 startVtx; // first vertex triple of the mesh inside a frame
    OLD_FACE* face;
};

struct OLD_M_ANIMATION {
    s16 nframes;
    s16* data;   // nframes x frame size values
    s16** frames;
    s8* frameStatus;
};

struct OLD_MORPHANI {
    s16 nv;          // total vertices rounded up to even
    s16 nmf;         // pivots
    s32 frameValues; // s16 values per frame: (V + P + 1) * 3 + 7 * E
    s32 featureStart; // value index of feature 0 inside a frame
    s16 nMeshes;
    s16 nAnis;
    OLD_M_MESH* mesh;
    OLD_M_ANIMATION** ani; // null for an excluded animation

    // The frame's values, or null for an animation or frame that is not there.
    const s16* Frame(int a, int f) const
    {
        if (a < 0 || a >= nAnis || !ani[a] || f < 0 || f >= ani[a]->nframes)
            return nullptr;
        return ani[a]->frames[f];
    }
};
