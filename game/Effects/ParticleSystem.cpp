/*
 * Simulates and draws one particle system: startSystem takes a record, updateSystem runs once per
 * tick to age living particles and release new ones into dead slots within an emission budget, and
 * renderSystem draws the living ones as coloured squares. Each particle points at the system's
 * m_param, rolls its random start values in createParticle, then moves and ramps alpha, colour and
 * size linearly in updateParticle. g_zAngle is shared: createParticle reads it as a heading offset
 * and renderParticle sets it.
 */
#include "Effects/ParticleSystem.h"
#include "Lib3D/Lib3D.h"
#include "Lib3D/Matrix.h"

#include <GLES/gl.h>
#include <climits>
#include <cmath>
#include <cstdlib>

float g_zAngle = 270.0f;

namespace {

// A value in [start, end) from the C library's generator.
double random(double start, double end)
{
    // With end below start the value runs from start down toward end.
    return (end - start) * (double)rand() / 2147483648.0 + start;
}

// Truncation toward zero that keeps values from the data inside int (NaN gives 0).
int Trunc(double v)
{
    // NaN is the only value unequal to itself; the clamps keep the cast below defined.
    if (v != v)
        return 0;
    if (v <= (double)INT_MIN)
        return INT_MIN;
    if (v >= (double)INT_MAX)
        return INT_MAX;
    return (int)v;
}

int RandomInt(int start, int end)
{
    // Truncation drops the end of a non-negative range: RandomInt(0, 5) gives 0 to 4.
    return Trunc(random(start, end));
}

// a / b with the divisions the data could make fault: by zero it adds nothing.
int SafeDiv(int a, int b)
{
    if (b == 0)
        return 0;
    if (b == -1)
        return -a;
    return a / b;
}

// from + step x (to - from) / steps, 32-bit products.
int Ramp(int from, int to, int step, int steps)
{
    // Example: Ramp(255, 0, 3, 10) = 255 + (3 × -255) / 10 = 255 - 76 = 179; with steps 0 it stays
    // at from.
    return from + SafeDiv(step * (to - from), steps);
}

// The value at `step` of a ramp from `start` through `middle` (reached at step m)
// to `end` (reached at `life`).
int RampViaMiddle(int start, int middle, int end, int step, int m, int life)
{
    // Example: start 0, middle 200, end 0, m 5, life 20; step 3 gives 600 / 5 = 120, step 10 gives
    // 200 + (5 × -200) / 15 = 134.
    if (step < m)
        return Ramp(start, middle, step, m);
    return Ramp(middle, end, step - m, life - m);
}

float Radians(int degrees)
{
    return (float)degrees * (float)M_PI / 180.0f;
}

} // namespace

Particle::Particle()
    : m_param(nullptr), m_speedParticle(0), m_step(0), m_yaw(0), m_pitch(0), m_alphaValue(0), m_alphaMiddle(0),
      m_redValue(0), m_greenValue(0), m_blueValue(0), m_redValueMiddle(0), m_greenValueMiddle(0),
      m_blueValueMiddle(0), m_textureId(0), m_nrSteps(0), m_isAlive(false), m_offsetX(0), m_offsetY(0),
      m_offsetZ(0), m_particleSize(0), m_particleSizeStart(0), m_particleSizeEnd(0), m_particleRotation(0),
      m_pitchOffset(0), m_pitchOffsetSteps(0), m_pitchOffsetStart(0)
{
}

void Particle::initParticle(ParticleParameters* param, Vector3d* pos)
{
    if (m_isAlive || !param || !pos)
        return;
    m_param = param;
    createParticle(pos);
}

void Particle::createParticle(Vector3d* pos)
{
    const ParticleParameters& p = *m_param;
    m_isAlive = true;
    m_startPos.x = Trunc(pos->x + random(-p.m_radius, p.m_radius));
    m_startPos.y = Trunc(pos->y + random(-p.m_radius, p.m_radius));
    // Only vertical systems jitter the start height; others keep the emitter's z.
    m_startPos.z = p.m_isVertical ? Trunc(pos->z + random(-p.m_radius, p.m_radius)) : pos->z;
    m_cPos = m_startPos;

    m_speedParticle = RandomInt(p.m_speedMin, p.m_speedMax);
    m_nrSteps = RandomInt(p.m_lifeMin, p.m_lifeMax);
    m_alphaMiddle = RandomInt(p.m_alphaMiddleMin, p.m_alphaMiddleMax);
    m_step = 0;
    m_textureId = p.m_textureId;
    m_redValue = p.m_colorRedStart;
    m_greenValue = p.m_colorGreenStart;
    m_blueValue = p.m_colorBlueStart;
    m_redValueMiddle = RandomInt(p.m_colorRedMiddleMin, p.m_colorRedMiddleMax);
    m_greenValueMiddle = RandomInt(p.m_colorGreenMiddleMin, p.m_colorGreenMiddleMax);
    m_blueValueMiddle = RandomInt(p.m_colorBlueMiddleMin, p.m_colorBlueMiddleMax);
    m_offsetX = Trunc(p.m_offsetX);
    m_offsetY = Trunc(p.m_offsetY);
    m_offsetZ = Trunc(p.m_offsetZ);

    // The + 360 keeps the dividend positive for data angles above -360; example: yaw 10, no
    // spread, g_zAngle 270 gives 640 % 360 = 280.
    m_yaw = Trunc(p.m_yaw + (float)RandomInt(0, p.m_yawSpread) + 360.0f + (float)Trunc(g_zAngle)) % 360;
    m_pitch = Trunc(p.m_pitch + (float)RandomInt(0, p.m_pitchSpread) + 360.0f) % 360;

    m_particleSizeStart = RandomInt(p.m_particleSizeMinStart, p.m_particleSizeMaxStart);
    m_particleSizeEnd = RandomInt(p.m_particleSizeMinEnd, p.m_particleSizeMaxEnd);
    m_particleSize = m_particleSizeStart;
    m_alphaValue = p.m_alphaStart;
    m_particleRotation = RandomInt(-p.m_particleRotation, p.m_particleRotation);

    m_pitchOffset = m_pitchOffsetSteps = m_pitchOffsetStart = 0;
    if (p.m_gravitationAngle >= 0) {
        m_pitchOffsetSteps = RandomInt(p.m_gravitationSteps >> 1, p.m_gravitationSteps);
        m_pitchOffsetStart = RandomInt(1, p.m_gravitationStart);
        // diff is the turn from the pitch to gravitationAngle + 90, folded into -179..180 and
        // spread over the bend's ticks. Example: angle 180, pitch 30 gives 600 % 360 = 240, folded
        // to -120; over 40 ticks, -3 per tick.
        int diff = (p.m_gravitationAngle + 90 - m_pitch + 360) % 360;
        if (diff > 180)
            diff -= 360;
        m_pitchOffset = m_pitchOffsetSteps > 0 ? diff / m_pitchOffsetSteps : 0;
    }
}

void Particle::updateParticle()
{
    const ParticleParameters& p = *m_param;
    ++m_step;
    // The tick after the last one only clears m_isAlive, so a particle is never moved past its
    // life.
    if (m_step > m_nrSteps) {
        m_isAlive = false;
        return;
    }
    // The bend applies on ticks strictly between its start and start + steps, so steps - 1 times.
    if (m_step > m_pitchOffsetStart && m_step < m_pitchOffsetStart + m_pitchOffsetSteps)
        m_pitch += m_pitchOffset;

    double elevation = Radians(m_pitch), heading = Radians(m_yaw);
    // Speed splits into a horizontal part along the heading and a vertical part, each axis
    // truncated every tick; speed 10 at pitch 45 and yaw 0 moves x by 7.
    int h = Trunc(m_speedParticle * std::cos(elevation));
    m_cPos.x = Trunc(m_cPos.x + h * std::cos(heading));
    m_cPos.y = Trunc(m_cPos.y + h * std::sin(heading));
    m_cPos.z = Trunc(m_cPos.z + m_speedParticle * std::sin(elevation));

    // Alpha is recomputed only when it can change; a positive m_alphaMiddleStep goes through this
    // particle's rolled middle.
    if (p.m_alphaStart != p.m_alphaEnd || p.m_alphaMiddleStep != 0) {
        if (p.m_alphaMiddleStep > 0)
            m_alphaValue = RampViaMiddle(p.m_alphaStart, m_alphaMiddle, p.m_alphaEnd, m_step, p.m_alphaMiddleStep,
                                         m_nrSteps);
        else
            m_alphaValue = Ramp(p.m_alphaStart, p.m_alphaEnd, m_step, m_nrSteps);
    }

    const int m = p.m_colorMiddleStep;
    const int start[3] = {p.m_colorRedStart, p.m_colorGreenStart, p.m_colorBlueStart};
    const int middle[3] = {m_redValueMiddle, m_greenValueMiddle, m_blueValueMiddle};
    const int end[3] = {p.m_colorRedEnd, p.m_colorGreenEnd, p.m_colorBlueEnd};
    int* const value[3] = {&m_redValue, &m_greenValue, &m_blueValue};
    for (int c = 0; c < 3; ++c) {
        // A nonzero middle step routes every channel through its rolled middle even when its ends
        // match.
        if (m != 0)
            *value[c] = RampViaMiddle(start[c], middle[c], end[c], m_step, m, m_nrSteps);
        else if (start[c] != end[c])
            *value[c] = Ramp(start[c], end[c], m_step, m_nrSteps);
    }

    if (m_particleSizeStart != m_particleSizeEnd)
        m_particleSize = Ramp(m_particleSizeStart, m_particleSizeEnd, m_step, m_nrSteps);
}

void Particle::renderParticle(CLib3D* lib, Vector3d* pos)
{
    const float s = (float)m_particleSize;
    // Culling is off so the flat square shows from both sides.
    glDisable(GL_CULL_FACE);
    // A square in the local XZ plane.
    const GLfloat corners[4 * 3] = {s, 0, -s, s, 0, s, -s, 0, s, -s, 0, -s};
    static const GLfloat uv[4 * 2] = {1, 0, 1, 1, 0, 1, 0, 0};
    static const GLushort indices[6] = {0, 1, 2, 3, 0, 2};
    GLubyte colors[4 * 4];
    for (int i = 0; i < 4; ++i) {
        // Values outside 0..255 wrap modulo 256 in the GLubyte conversion.
        colors[i * 4 + 0] = (GLubyte)m_redValue;
        colors[i * 4 + 1] = (GLubyte)m_greenValue;
        colors[i * 4 + 2] = (GLubyte)m_blueValue;
        colors[i * 4 + 3] = (GLubyte)m_alphaValue;
    }

    Vector3d at(m_cPos.x + m_offsetX, m_cPos.y + m_offsetY, m_cPos.z + m_offsetZ);
    if (pos)
        at.Add(pos);
    CMatrix44 local;
    local.LoadIdentity();
    local.Translate(at);
    // This is what moves later particles' heading offset from 270 to 90.
    g_zAngle = 90.0f;
    local.RotateZ((Trunc(g_zAngle) * 360) >> 12);
    // With m_useYawForRotation the spin follows the current pitch, so a bending particle turns
    // with its path.
    int spin = m_param && m_param->m_useYawForRotation ? m_particleRotation + 90 - m_pitch : m_particleRotation;
    local.RotateY((spin * 360) >> 12);

    CMatrix44* top = lib->PushMatrix();
    if (top) {
        top->Mult(&local);
        glLoadMatrixf(top->GetGLMatrix());
        glVertexPointer(3, GL_FLOAT, 0, corners);
        glTexCoordPointer(2, GL_FLOAT, 0, uv);
        glColorPointer(4, GL_UNSIGNED_BYTE, 0, colors);
        glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, indices);
    }
    lib->PopMatrix();
}

ParticleSystem::ParticleSystem() : m_nrParticles(0), m_isActive(false), m_updateCount(0), m_particleCount(0), m_param()
{
}

void ParticleSystem::startSystem(ParticleParameters* param, Vector3d pos)
{
    if (m_isActive || !param)
        return;
    m_updateCount = 0;
    m_particleCount = 0;
    m_isActive = true;
    m_pos = pos;
    copyParticleParameters(param, &m_param);
}

void ParticleSystem::updateSystem(Vector3d* pos)
{
    if (!m_isActive)
        return;
    // Any living particle, any birth, or an endless record raises m_isActive again; a tick with
    // none ends the system.
    m_isActive = false;
    m_nrParticles = 0;
    if (pos)
        m_pos = *pos;
    ++m_updateCount;
    // During the delay nothing ages or is born, yet the system stays active.
    if (m_updateCount < m_param.m_systemDelay) {
        m_isActive = true;
        return;
    }
    // budget is the running total allowed so far, in tenths per tick: delay 0 and 5 per frame give
    // 0.5 on tick 1 and 1.0 on tick 2, so with the <= test below one particle is born on each.
    const float budget = (float)(m_updateCount - m_param.m_systemDelay) * (float)m_param.m_maxParticlesPerFrame / 10;
    const int life = m_param.m_systemLife;
    for (Particle& particle : m_particles) {
        if (particle.isAlive()) {
            m_isActive = true;
            particle.updateParticle();
            ++m_nrParticles;
            continue;
        }
        if (life == 0)
            m_isActive = true;
        // A particle born here is first updated on the next tick; births fill dead slots in array
        // order.
        if ((float)m_particleCount <= budget && (life == 0 || m_particleCount < life)) {
            m_isActive = true;
            ++m_nrParticles;
            particle.initParticle(&m_param, &m_pos);
            ++m_particleCount;
        }
    }
}

void ParticleSystem::renderSystem(CLib3D* lib, unsigned int texName, Vector3d* pos)
{
    if (!m_isActive || !lib)
        return;
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texName);
    // Fog goes back on only when the renderer had it enabled.
    const bool fog = lib->m_bFogEnabled;
    if (fog)
        glDisable(GL_FOG);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, m_param.m_type != 0 ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    for (Particle& particle : m_particles)
        if (particle.isAlive())
            particle.renderParticle(lib, pos);
    glDisable(GL_BLEND);
    if (fog)
        glEnable(GL_FOG);
}
