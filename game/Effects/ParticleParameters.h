// The parameters of one mission particle system: a 180-byte record of 45
// little-endian 32-bit fields (floats are IEEE-754 single precision).
#pragma once
#include "common/Types.h"

struct ParticleParameters {
    enum { RECORD_SIZE = 180 };

    int m_radius;
    int m_speedMin, m_speedMax;
    int m_lifeMin, m_lifeMax;
    float m_yaw, m_pitch;
    int m_yawSpread, m_pitchSpread;
    int m_alphaStart, m_alphaMiddleMin, m_alphaMiddleMax, m_alphaEnd, m_alphaMiddleStep;
    int m_colorRedStart, m_colorGreenStart, m_colorBlueStart;
    int m_colorRedEnd, m_colorGreenEnd, m_colorBlueEnd;
    int m_colorRedMiddleMin, m_colorGreenMiddleMin, m_colorBlueMiddleMin;
    int m_colorRedMiddleMax, m_colorGreenMiddleMax, m_colorBlueMiddleMax;
    int m_colorMiddleStep;
    int m_textureId;
    int m_type; // 0 normal blending, else additive
    float m_offsetX, m_offsetY, m_offsetZ;
    int m_particleSizeMinStart, m_particleSizeMaxStart;
    int m_particleSizeMinEnd, m_particleSizeMaxEnd;
    int m_maxParticlesPerFrame; // tenths of a particle per tick
    int m_particleRotation;
    int m_systemLife; // particles in total; 0 = endless
    int m_isVertical;
    int m_useYawForRotation;
    int m_gravitationAngle;
    int m_gravitationStart;
    int m_gravitationSteps;
    int m_systemDelay;

    // Reads one record from RECORD_SIZE bytes.
    void Read(const u8* in);
};

void copyParticleParameters(const ParticleParameters* src, ParticleParameters* dst);
