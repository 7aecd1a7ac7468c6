/*
 * Decodes one parameter record: 45 little-endian fields of 4 bytes each, 180 bytes in all, read in
 * a fixed order. Three groups of integers are interleaved with the yaw and pitch floats and the
 * three offset floats.
 */
#include "Effects/ParticleParameters.h"
#include "common/LeBytes.h"

#include <cstring>

namespace {
float GetLEFloat(const u8*& in)
{
    u32 bits = GetLE32(in);
    float f;
    // The 32 bits are copied unchanged into the float, so the file holds the float's own bit
    // pattern.
    std::memcpy(&f, &bits, sizeof f);
    return f;
}
} // namespace

void ParticleParameters::Read(const u8* in)
{
    int* const head[] = {&m_radius, &m_speedMin, &m_speedMax, &m_lifeMin, &m_lifeMax};
    for (int* f : head)
        *f = (int)GetLE32(in);
    m_yaw = GetLEFloat(in);
    m_pitch = GetLEFloat(in);
    int* const middle[] = {&m_yawSpread, &m_pitchSpread, &m_alphaStart, &m_alphaMiddleMin, &m_alphaMiddleMax,
                           &m_alphaEnd, &m_alphaMiddleStep, &m_colorRedStart, &m_colorGreenStart,
                           &m_colorBlueStart, &m_colorRedEnd, &m_colorGreenEnd, &m_colorBlueEnd,
                           &m_colorRedMiddleMin, &m_colorGreenMiddleMin, &m_colorBlueMiddleMin,
                           &m_colorRedMiddleMax, &m_colorGreenMiddleMax, &m_colorBlueMiddleMax,
                           &m_colorMiddleStep, &m_textureId, &m_type};
    for (int* f : middle)
        *f = (int)GetLE32(in);
    m_offsetX = GetLEFloat(in);
    m_offsetY = GetLEFloat(in);
    m_offsetZ = GetLEFloat(in);
    int* const tail[] = {&m_particleSizeMinStart, &m_particleSizeMaxStart, &m_particleSizeMinEnd,
                         &m_particleSizeMaxEnd, &m_maxParticlesPerFrame, &m_particleRotation, &m_systemLife,
                         &m_isVertical, &m_useYawForRotation, &m_gravitationAngle, &m_gravitationStart,
                         &m_gravitationSteps, &m_systemDelay};
    for (int* f : tail)
        *f = (int)GetLE32(in);
}

void copyParticleParameters(const ParticleParameters* src, ParticleParameters* dst)
{
    // A null source or destination copies nothing; otherwise every member is copied.
    if (src && dst)
        *dst = *src;
}
