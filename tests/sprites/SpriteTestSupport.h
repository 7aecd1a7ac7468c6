// Sprite streams from the data kit loaded through the game's resource stream, and
// the quads they queue in the 2D batcher read back as plain numbers.
#pragma once
#include <cstdint>
#include <vector>

#include "Lib3DGL/Lib3DGL.h"
#include "Sprite.h"
#include "SpriteWriter.h"
#include "common/LZMAFile.h"
#include "tests/common/GameDirs.h"

namespace spritetest {

// Loads bytes as one sprite stream from a file under "/Res".
inline int LoadSprite(GameDirs& dirs, Sprite& sprite, const std::vector<uint8_t>& bytes, int maskStart = 0,
                      int maskCount = 0)
{
    dirs.Put("/Res/sprite.bin", bytes);
    LZMAFile* f = LZMAFile::Open("/Res/sprite.bin", 0, 0, false);
    if (!f)
        return -1000;
    int rc = sprite.loadSprite(f, 0, maskStart, maskCount);
    LZMAFile::Close(f);
    return rc;
}

struct Quad {
    int x, y, w, h;
    float uL, vT, uR, vB;
    unsigned tex;
    uint32_t color; // 0xAARRGGBB
};

// The quads queued since the batcher was last cleared.
inline std::vector<Quad> Queued()
{
    std::vector<Quad> quads;
    for (int q = 0; q < g_lib3DGL->m_nNum2DQuads; ++q) {
        const s16* v = g_lib3DGL->m_pVtxBuffer2D + q * 8;
        const float* t = g_lib3DGL->m_pTexBuffer2D + q * 8;
        const u8* c = g_lib3DGL->m_pClrBuffer2D + q * 16;
        quads.push_back({v[0], v[1], v[2] - v[0], v[5] - v[1], t[0], t[1], t[2], t[5], g_lib3DGL->m_pTexID[q],
                         (uint32_t)c[3] << 24 | (uint32_t)c[0] << 16 | (uint32_t)c[1] << 8 | c[2]});
    }
    return quads;
}

// Makes the batcher (buffers only, no OpenGL needed to queue) and empties it.
inline void ResetBatcher()
{
    if (!g_lib3DGL) {
        g_lib3DGL = new Lib3DGL();
        g_lib3DGL->Init3D();
    }
    g_lib3DGL->ClearQuads();
}

// A sheet without texture: modules of the given sizes laid out in a row on a
// 256x256 sheet, frame i showing module i at (0, 0).
inline datakit::SpriteSheet GeometrySheet(const std::vector<std::pair<int, int>>& sizes)
{
    datakit::SpriteSheet sheet;
    sheet.exportFormat = datakit::SPRITE_NO_TEXTURE;
    sheet.image.width = sheet.image.height = 256;
    int x = 0;
    for (size_t i = 0; i < sizes.size(); ++i) {
        sheet.modules.push_back({x, 0, sizes[i].first, sizes[i].second});
        sheet.fmodules.push_back({(int)i, 0, 0, 0});
        sheet.frames.push_back({(int)i, 1});
        x += sizes[i].first;
    }
    return sheet;
}

} // namespace spritetest
