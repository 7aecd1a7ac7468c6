#include "Level/Level.h"

#include "Effects/CParticleEngine.h"
#include "Game.h"
#include "Sprite.h"

Level::Level() : pGame(nullptr), pSoundManager(nullptr), pLib3D(nullptr), pParticleTypes(), pParticles()
{
    Init();
    g_pEffectsLevel = this;
}

Level::~Level()
{
    for (CParticleEngine*& slot : pParticles)
        slot = nullptr;
    for (CParticleEngine*& engine : pParticleTypes) {
        delete engine;
        engine = nullptr;
    }
    if (g_pEffectsLevel == this)
        g_pEffectsLevel = nullptr;
}

int Level::Init()
{
    pGame = cGame::getGame();
    pSoundManager = pGame ? pGame->pSoundManager : nullptr;
    pLib3D = pGame ? pGame->m_lib3D : nullptr;
    return 0;
}

int Level::initSceneObjects()
{
    for (int kind = 0; kind < PARTICLE_KINDS; ++kind) {
        for (int copy = 0; copy < PARTICLE_COPIES; ++copy) {
            CParticleEngine*& engine = pParticleTypes[kind * PARTICLE_COPIES + copy];
            if (engine)
                continue;
            engine = new CParticleEngine((u8)kind);
            if (!engine)
                return -1;
            if (engine->init() < 0)
                return -2;
        }
    }
    return 0;
}

int Level::getRand(int lo, int hi)
{
    return pGame ? pGame->getRand(lo, hi) : lo;
}

TTexture** Level::GetTexture(int id)
{
    return id >= 0 && id <= 0xFFFF ? m_texturesLibrary.GetTexture((u16)id) : nullptr;
}

void Level::SetTexFlags(int id, int flags)
{
    if (id >= 0 && id <= 0xFFFF)
        m_texturesLibrary.SetTexFlags((u16)id, (u8)flags);
}

void Level::RefreshTextures()
{
    m_texturesLibrary.Refresh(-1);
}

void Level::PaintDropDecal(int frame, int x, int y, int alpha)
{
    if (!pGame || !pGame->pSprites)
        return;
    Sprite* drops = pGame->pSprites[SPRITE_SLOT_RAIN_DROP];
    if (!drops)
        return;
    drops->SetBlendColor(((u32)(alpha & 0xFF) << 24) | 0xFFFFFF);
    drops->PaintFrame(frame, x, y, 0);
    drops->SetBlendColor(0xFFFFFFFF);
}
