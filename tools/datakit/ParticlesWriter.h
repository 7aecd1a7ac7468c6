// "/Res/particles.bar": nine parameter blocks of the mission particle systems.
// Block: four 32-bit header words (version, restart minimum, restart maximum,
// number of systems n; the game reads their low bytes), then n records of 45
// little-endian 32-bit fields (180 bytes).
#pragma once
#include <cstdint>
#include <vector>

namespace datakit {

struct ParticleRecord {
    int32_t radius = 0;
    int32_t speedMin = 0, speedMax = 0;
    int32_t lifeMin = 10, lifeMax = 11;
    float yaw = 0, pitch = 0;
    int32_t yawSpread = 0, pitchSpread = 0;
    int32_t alphaStart = 255, alphaMiddleMin = 255, alphaMiddleMax = 255, alphaEnd = 255, alphaMiddleStep = 0;
    int32_t colorStart[3] = {255, 255, 255};
    int32_t colorEnd[3] = {255, 255, 255};
    int32_t colorMiddleMin[3] = {255, 255, 255};
    int32_t colorMiddleMax[3] = {255, 255, 255};
    int32_t colorMiddleStep = 0;
    int32_t textureId = 0;
    int32_t type = 0; // 0 normal blending, else additive
    float offset[3] = {0, 0, 0};
    int32_t sizeMinStart = 8, sizeMaxStart = 9, sizeMinEnd = 8, sizeMaxEnd = 9;
    int32_t maxParticlesPerFrame = 10; // tenths per tick
    int32_t particleRotation = 0;
    int32_t systemLife = 0;
    int32_t isVertical = 0;
    int32_t useYawForRotation = 0;
    int32_t gravitationAngle = -1;
    int32_t gravitationStart = 0;
    int32_t gravitationSteps = 0;
    int32_t systemDelay = 0;
};

enum { PARTICLE_RECORD_SIZE = 180, PARTICLE_BLOCK_HEADER = 16, PARTICLE_BLOCKS = 9 };

void WriteParticleRecord(std::vector<uint8_t>& out, const ParticleRecord& r);
// A block whose count word is the number of records.
std::vector<uint8_t> BuildParticleBlock(const std::vector<ParticleRecord>& records, int32_t version = 1,
                                        int32_t restartMin = 0, int32_t restartMax = 0);
// A block with a given count word, for tests of blocks whose count and records disagree.
std::vector<uint8_t> BuildParticleBlockWithCount(uint32_t countWord, const std::vector<ParticleRecord>& records);
// The archive of nine blocks (missing ones are empty blocks with count 0).
std::vector<uint8_t> BuildParticlesBar(const std::vector<std::vector<uint8_t>>& blocks);

} // namespace datakit
