/*
 * Loads one parameter block into parallel arrays of systems and their parameter records, then
 * starts, updates and draws those systems. The counts grow as each pair is made, so reset frees
 * exactly what exists. The destructor frees nothing, so the owner must call reset.
 */
#include "Effects/ParticleManager.h"
#include "Effects/EffectsLevel.h"
#include "Lib3D/Texture.h"


namespace {
// The low byte of a header word, signed.
int HeaderByte(const u8* word)
{
    // A byte of 200 reads as -56, so such a count loads nothing and returns 0.
    return (s8)word[0];
}
} // namespace

ParticleManager::ParticleManager()
    : pParams(nullptr), pSystem(nullptr), m_pSystem(0), m_version(0), m_nrParams(0), m_restartMin(-1),
      m_restartMax(-1)
{
}

int ParticleManager::loadParametersFromBuffer(const char* buffer, int size)
{
    reset();
    if (!buffer || size < HEADER_SIZE)
        return ERR_SHORT;
    const u8* in = reinterpret_cast<const u8*>(buffer);
    m_version = HeaderByte(in);
    m_restartMin = HeaderByte(in + 4);
    m_restartMax = HeaderByte(in + 8);
    const int count = HeaderByte(in + 12);
    if (count <= 0)
        return 0;
    // With two systems the block needs at least 16 + 2 * 180 = 376 bytes.
    if (size - HEADER_SIZE < count * (int)ParticleParameters::RECORD_SIZE)
        return ERR_SIZE;

    pSystem = new ParticleSystem*[count];
    pParams = new ParticleParameters*[count];
    if (!pSystem || !pParams) {
        reset();
        return ERR_NO_MEMORY;
    }
    for (int i = 0; i < count; ++i) {
        pSystem[i] = new ParticleSystem();
        pParams[i] = new ParticleParameters();
        // Counted as it goes so that reset() frees exactly what was made.
        m_pSystem = m_nrParams = i + 1;
        if (!pSystem[i] || !pParams[i]) {
            reset();
            return ERR_NO_MEMORY;
        }
        pParams[i]->Read(in + HEADER_SIZE + i * ParticleParameters::RECORD_SIZE);
        // Each record's texture is only marked here; the marked textures are all loaded in one
        // refresh after the loop.
        if (g_pEffectsLevel)
            g_pEffectsLevel->SetTexFlags(pParams[i]->m_textureId, 1);
    }
    if (g_pEffectsLevel)
        g_pEffectsLevel->RefreshTextures();
    return 0;
}

void ParticleManager::reset()
{
    for (int i = 0; pSystem && i < m_pSystem; ++i)
        delete pSystem[i];
    for (int i = 0; pParams && i < m_nrParams; ++i)
        delete pParams[i];
    delete[] pSystem;
    delete[] pParams;
    pSystem = nullptr;
    pParams = nullptr;
    m_pSystem = m_nrParams = 0;
}

void ParticleManager::start_systems()
{
    // Every system starts at the origin; update_systems with a position moves it.
    for (int i = 0; i < m_pSystem; ++i)
        if (pSystem[i])
            pSystem[i]->startSystem(pParams[i], Vector3d(0, 0, 0));
}

void ParticleManager::update_systems(Vector3d* pos)
{
    for (int i = 0; i < m_pSystem; ++i)
        if (pSystem[i])
            pSystem[i]->updateSystem(pos);
}

void ParticleManager::update_systems(int x, int y, int z)
{
    Vector3d pos(x, y, z);
    update_systems(&pos);
}

void ParticleManager::render_systems(Vector3d* pos)
{
    if (!g_pEffectsLevel)
        return;
    CLib3D* lib = g_pEffectsLevel->GetLib3D();
    // Inactive systems and systems whose texture is not loaded are skipped.
    for (int i = 0; i < m_pSystem; ++i) {
        ParticleSystem* system = pSystem[i];
        if (!system || !system->isSystemActive())
            continue;
        // A texture id the library does not hold draws nothing.
        TTexture** slot = g_pEffectsLevel->GetTexture(system->m_param.m_textureId);
        TTexture* texture = slot && *slot ? (*slot)->GetBaseTexturePtr() : nullptr;
        if (texture)
            system->renderSystem(lib, texture->m_glTextureName, pos);
    }
}
