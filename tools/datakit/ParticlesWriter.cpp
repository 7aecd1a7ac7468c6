/*
 * Writes the particles archive. Each block is a 16-byte header of four u32 words followed by
 * 180-byte records from WriteParticleRecord. BuildParticlesBar pads or trims the list to nine
 * blocks before handing them to BuildBar.
 */
#include "ParticlesWriter.h"
#include "BarWriter.h"
#include "ByteWriter.h"

#include <cstring>

namespace datakit {

namespace {
void PutFloat(ByteWriter& w, float f)
{
    // The float's bit pattern is stored exactly as a u32 would be.
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    w.u32(bits);
}

std::vector<uint8_t> Block(uint32_t version, uint32_t restartMin, uint32_t restartMax, uint32_t count,
                           const std::vector<ParticleRecord>& records)
{
    // The header comes from the ByteWriter, and then the records are appended straight onto out.
    std::vector<uint8_t> out;
    ByteWriter w;
    w.u32(version);
    w.u32(restartMin);
    w.u32(restartMax);
    w.u32(count);
    out = w.data();
    for (const ParticleRecord& r : records)
        WriteParticleRecord(out, r);
    return out;
}
} // namespace

void WriteParticleRecord(std::vector<uint8_t>& out, const ParticleRecord& r)
{
    ByteWriter w;
    // The order of these loops fixes the record layout: 5 + 2 + 7 + 12 + 3 + 3 + 13 = 45 fields of
    // 4 bytes, which is 180 bytes.
    for (int32_t v : {r.radius, r.speedMin, r.speedMax, r.lifeMin, r.lifeMax})
        w.s32(v);
    PutFloat(w, r.yaw);
    PutFloat(w, r.pitch);
    for (int32_t v : {r.yawSpread, r.pitchSpread, r.alphaStart, r.alphaMiddleMin, r.alphaMiddleMax, r.alphaEnd,
                      r.alphaMiddleStep})
        w.s32(v);
    for (const int32_t* rgb : {r.colorStart, r.colorEnd, r.colorMiddleMin, r.colorMiddleMax})
        for (int c = 0; c < 3; ++c)
            w.s32(rgb[c]);
    for (int32_t v : {r.colorMiddleStep, r.textureId, r.type})
        w.s32(v);
    for (float f : r.offset)
        PutFloat(w, f);
    for (int32_t v : {r.sizeMinStart, r.sizeMaxStart, r.sizeMinEnd, r.sizeMaxEnd, r.maxParticlesPerFrame,
                      r.particleRotation, r.systemLife, r.isVertical, r.useYawForRotation, r.gravitationAngle,
                      r.gravitationStart, r.gravitationSteps, r.systemDelay})
        w.s32(v);
    // The bytes are appended, so successive calls build up a run of records in out.
    out.insert(out.end(), w.data().begin(), w.data().end());
}

std::vector<uint8_t> BuildParticleBlock(const std::vector<ParticleRecord>& records, int32_t version,
                                        int32_t restartMin, int32_t restartMax)
{
    // The signed arguments are reinterpreted as u32, so a version of -1 is written as 0xFFFFFFFF.
    return Block((uint32_t)version, (uint32_t)restartMin, (uint32_t)restartMax, (uint32_t)records.size(), records);
}

std::vector<uint8_t> BuildParticleBlockWithCount(uint32_t countWord, const std::vector<ParticleRecord>& records)
{
    // The version is 1 and both restart words are 0, while the count word may differ from the
    // number of records actually written.
    return Block(1, 0, 0, countWord, records);
}

std::vector<uint8_t> BuildParticlesBar(const std::vector<std::vector<uint8_t>>& blocks)
{
    std::vector<std::vector<uint8_t>> entries;
    for (int i = 0; i < PARTICLE_BLOCKS; ++i)
        entries.push_back(i < (int)blocks.size() ? blocks[i] : BuildParticleBlock({}));
    return BuildBar(entries);
}

} // namespace datakit
