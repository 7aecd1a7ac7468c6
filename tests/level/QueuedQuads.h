// The 2D batch as drawing tests read it (no GL context needed: quads are only
// queued), and sprites of given frame sizes written by the data kit.
#pragma once
#include <utility>
#include <vector>

#include "LevelWorld.h"
#include "Lib3DGL/Lib3DGL.h"
#include "Sprite.h"
#include "SpriteWriter.h"
#include "common/LZMAFile.h"

namespace leveltest {

// Frame k of the sprite is module k of the given size.
inline Sprite* SizedSprite(qvtest::LevelWorld& world, const std::vector<std::pair<int, int>>& sizes)
{
    datakit::SpriteSheet sheet;
    sheet.exportFormat = datakit::SPRITE_NO_TEXTURE;
    for (size_t k = 0; k < sizes.size(); ++k) {
        sheet.modules.push_back({0, 0, sizes[k].first, sizes[k].second});
        sheet.fmodules.push_back({(int)k, 0, 0, 0});
        sheet.frames.push_back({(int)k, 1});
    }
    sheet.image.width = sheet.image.height = 16;
    sheet.image.pixels.assign(16 * 16 * 4, 255);
    world.Put("/Res/msg.bin", datakit::BuildSpriteStream(sheet));
    LZMAFile* f = LZMAFile::Open("/Res/msg.bin", 0, 0, false);
    Sprite* sprite = new Sprite();
    const int rc = f ? sprite->loadSprite(f, 0, 0, 0) : -1;
    LZMAFile::Close(f);
    EXPECT_EQ(rc, 0);
    return sprite;
}

struct Quad {
    int x, y, width, height;
    unsigned alpha;
};

inline std::vector<Quad> QueuedQuads()
{
    std::vector<Quad> quads;
    for (int q = 0; q < g_lib3DGL->m_nNum2DQuads; ++q) {
        const s16* v = g_lib3DGL->m_pVtxBuffer2D + q * 8;
        quads.push_back({v[0], v[1], v[2] - v[0], v[5] - v[1], g_lib3DGL->m_pClrBuffer2D[q * 16 + 3]});
    }
    return quads;
}

// The batch, made once for the test binary.
inline void PrepareQuadBatch()
{
    if (!g_lib3DGL) {
        g_lib3DGL = new Lib3DGL();
        g_lib3DGL->Init3D();
    }
    g_lib3DGL->ClearQuads();
}

} // namespace leveltest
