// Collision sections written by the data kit, loaded into a RigidWorld through the
// game's own stream, raw or LZMA-compressed.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../common/GameDirs.h"
#include "CollisionWriter.h"
#include "LzmaWriter.h"
#include "RigidWorld/RigidWorld.h"
#include "common/LZMAFile.h"

namespace coltest {

using Bytes = std::vector<uint8_t>;
using datakit::Metres;

// Places the bytes as a game file and loads the section starting at `offset`; `after`
// receives the stream position once the load returned.
inline int LoadBytes(RigidWorld& world, const Bytes& bytes, bool compressed = false, int offset = 0,
                     int* after = nullptr)
{
    GameDirs dirs;
    std::vector<u8> zone(LZMAFile::TEMP_ZONE_SIZE);
    LZMAFile::SetTempZone(zone.data());
    int rc = -1000;
    Bytes file = compressed ? datakit::BuildLzmaAlone(bytes) : bytes;
    dirs.Put("/Res/world.bin", file);
    if (LZMAFile* f = LZMAFile::Open("/Res/world.bin", 0, compressed ? 0 : offset, compressed)) {
        if (compressed && offset > 0)
            f->skip(offset);
        rc = world.Load(f);
        if (after)
            *after = f->ftell();
        LZMAFile::Close(f);
    }
    LZMAFile::SetTempZone(nullptr);
    return rc;
}

inline int Load(RigidWorld& world, datakit::CollisionWorldData data)
{
    return LoadBytes(world, datakit::BuildCollisionSection(data));
}

inline G3DXVECTOR3 V(double x, double y, double z) { return G3DXVECTOR3(Metres(x), Metres(y), Metres(z)); }

// Bounds in metres, given as the members are ordered.
inline AABOX Box(double minX, double maxX, double minY, double maxY, double minZ, double maxZ)
{
    return {Metres(minX), Metres(maxX), Metres(minY), Metres(maxY), Metres(minZ), Metres(maxZ)};
}

inline datakit::CollisionBox FileBox(const AABOX& b, std::array<int8_t, 6> codes = {0, 0, 0, 0, 0, 0})
{
    datakit::CollisionBox box;
    box.minX = b.minX;
    box.minY = b.minY;
    box.minZ = b.minZ;
    box.maxX = b.maxX;
    box.maxY = b.maxY;
    box.maxZ = b.maxZ;
    box.codes = codes;
    return box;
}

// A flat square of ground from (x0, y0) to (x1, y1) at height z: two triangles.
inline void AddGround(datakit::CollisionWorldData& data, double x0, double y0, double x1, double y1, double z)
{
    int16_t a = data.AddVertex(Metres(x0), Metres(y0), Metres(z));
    int16_t b = data.AddVertex(Metres(x1), Metres(y0), Metres(z));
    int16_t c = data.AddVertex(Metres(x1), Metres(y1), Metres(z));
    int16_t d = data.AddVertex(Metres(x0), Metres(y1), Metres(z));
    data.AddQuad(a, b, c, d);
}

inline bool SameBox(const AABOX& a, const AABOX& b)
{
    return a.minX == b.minX && a.maxX == b.maxX && a.minY == b.minY && a.maxY == b.maxY && a.minZ == b.minZ &&
           a.maxZ == b.maxZ;
}

} // namespace coltest
