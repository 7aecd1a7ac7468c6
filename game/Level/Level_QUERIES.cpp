// What actors ask of the level and the short effects they start: weapon trails,
// the preset particle effects and the life-slot size.
#include "CPlayerProfile.h"
#include "CTrailMesh.h"
#include "Effects/CParticleEngine.h"
#include "Game.h"
#include "Level/Level.h"
#include "Lib3D/Camera.h"
#include "Lib3D/Lib3D.h"

namespace {

enum {
    KIND_FAR_ONLY = 1, // starts only between 10 and 30 m from the camera
    FAR_MIN_SQR = 1000001,
    FAR_MAX_SQR = 8999999,
    KIND_GROWING = 0,   // grows, holds and shrinks with its time
    GROWING_TEXTURE = 22,
    KIND_DUST = 6,
};

// The growing effect's size, spread and lift at `t` frames from either end.
void SetGrowingShape(CParticleEngine* e, int t)
{
    e->w = e->h = 10 * t + 20;
    e->dvx = e->dvy = 2 * (t + 5);
    e->gz = 1000 * t + 10;
}

} // namespace

CTrailMesh* Level::AddTrail(int dir, Vector3d pos, unsigned char color)
{
    for (CTrailMesh* trail : m_Trails) {
        if (!trail || trail->m_bIsUsed)
            continue;
        trail->ClearPoints();
        trail->m_bIsUsed = 1;
        trail->m_trailColor = color;
        trail->SetDir(dir);
        trail->AddPoint(pos.x, pos.y, pos.z);
        return trail;
    }
    return nullptr;
}

int Level::setParticles(int type, int px, int py, int pz, int ID, int time, int maxTime)
{
    if (type < 0 || type >= PARTICLE_KINDS)
        return -1;
    if (type == KIND_FAR_ONLY) {
        if (!pCamera)
            return -1;
        const long long dx = px - pCamera->posX(), dy = py - pCamera->posY();
        const long long d = dx * dx + dy * dy;
        if (d < FAR_MIN_SQR || d > FAR_MAX_SQR)
            return -1;
    }
    CParticleEngine* engine = nullptr;
    int slot = -1;
    for (int s = 0; s < NUM_PARTICLE_SLOTS && !engine; ++s) {
        if (pParticles[s])
            continue;
        for (int c = 0; c < PARTICLE_COPIES && !engine; ++c) {
            CParticleEngine* e = pParticleTypes[type * PARTICLE_COPIES + c];
            if (e && !e->isActive()) {
                engine = e;
                slot = s;
            }
        }
    }
    if (!engine)
        return -1;
    if (type == KIND_DUST) {
        engine->setTexture(GetTexture(m_nCrtParticlesDustTextureId));
    } else if (type == KIND_GROWING) {
        engine->setTexture(GetTexture(GROWING_TEXTURE));
        if (time <= 9)
            SetGrowingShape(engine, time);
        else if (time < maxTime - 10) {
            engine->w = engine->h = 120;
            engine->dvx = engine->dvy = 30;
            engine->gz = 14000;
        } else
            SetGrowingShape(engine, maxTime - time);
    }
    CMatrix44 at;
    at.LoadIdentity().Translate(px, py, pz);
    engine->reset(at);
    engine->setActive(true);
    engine->m_ParentID = ID;
    engine->updateParticles();
    pParticles[slot] = engine;
    return slot;
}

void Level::resetParticlesByID(int ID)
{
    if (ID == -1)
        return;
    for (CParticleEngine*& slot : pParticles) {
        if (slot && slot->m_ParentID == ID) {
            slot->setActive(false);
            slot->m_ParentID = -1;
            slot = nullptr;
        }
    }
}

void Level::resetParticles(int& index)
{
    if (index >= 0 && index < NUM_PARTICLE_SLOTS && pParticles[index]) {
        pParticles[index]->setActive(false);
        pParticles[index]->m_ParentID = -1;
        pParticles[index] = nullptr;
    }
    index = -1;
}

int GetLifeSlotHP()
{
    static const int HP_BY_DIFFICULTY[3] = {60, 40, 20};
    cGame* game = cGame::getGame();
    const int d = game && game->m_pPlayerProfile ? game->m_pPlayerProfile->m_nDifficulty : 0;
    return HP_BY_DIFFICULTY[d < 3 ? d : 2];
}
