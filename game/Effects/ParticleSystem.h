// One mission particle system: up to 50 textured, coloured squares that fly
// along a heading and an elevation with alpha, colour and size ramps and an
// optional bend of their path. Floating point and the C library's rand(), as
// these visuals always were; the game logic never reads them.
#pragma once
#include "Effects/ParticleParameters.h"
#include "Lib3D/Vector.h"

class CLib3D;

// Heading offset (degrees) of every new particle: 270 until the first particle
// is drawn, 90 from then on.
extern float g_zAngle;

class Particle {
public:
    Vector3d m_cPos;
    Vector3d m_startPos;
    ParticleParameters* m_param; // the system's record, not owned
    int m_speedParticle;
    int m_step; // age in ticks
    int m_yaw, m_pitch; // degrees
    int m_alphaValue, m_alphaMiddle;
    int m_redValue, m_greenValue, m_blueValue;
    int m_redValueMiddle, m_greenValueMiddle, m_blueValueMiddle;
    int m_textureId;
    int m_nrSteps; // life
    bool m_isAlive;
    int m_offsetX, m_offsetY, m_offsetZ;
    int m_particleSize, m_particleSizeStart, m_particleSizeEnd;
    int m_particleRotation; // spin value
    int m_pitchOffset, m_pitchOffsetSteps, m_pitchOffsetStart;

    Particle();
    bool isAlive() const { return m_isAlive; }
    // Ignored for a living particle.
    void initParticle(ParticleParameters* param, Vector3d* pos);
    void createParticle(Vector3d* pos);
    void updateParticle();
    // Draws the particle's square with the renderer's current matrix; pos, when
    // not null, is added to its position.
    void renderParticle(CLib3D* lib, Vector3d* pos);
};

class ParticleSystem {
public:
    enum { MAX_PARTICLES = 50 };

    int m_nrParticles; // alive or born during the last update
    Vector3d m_pos;
    Particle m_particles[MAX_PARTICLES];
    bool m_isActive;
    int m_updateCount;   // ticks since the start
    int m_particleCount; // particles emitted since the start
    ParticleParameters m_param;

    ParticleSystem();
    // Ignored while active or for a null record.
    void startSystem(ParticleParameters* param, Vector3d pos);
    void updateSystem(Vector3d* pos);
    // Draws the living particles with `lib`'s current matrix; `texName` is the
    // GL name of the record's texture.
    void renderSystem(CLib3D* lib, unsigned int texName, Vector3d* pos);
    bool isSystemActive() const { return m_isActive; }
};
