// Level: what it holds and does for the level entities: the orb manager, the
// tar pits and fireballs, the pools of thrown objects in list 3, and the
// level-object calls of the actor seam.
#include "Actors/Entities/CFireball.h"
#include "Actors/Entities/LevelObject.h"
#include "Actors/Entities/LevelObjectPools.h"
#include "Actors/Entities/PotionMgr.h"
#include "Actors/Entities/Tar.h"
#include "Level/Level.h"

int Level::CreatePotionsMgr()
{
    // A retried step makes it anew.
    delete m_pPotionsMgr;
    m_pPotionsMgr = new PotionMgr();
    return m_pPotionsMgr ? 0 : -1;
}

int Level::InitLevelObjectPools(int start)
{
    CActor** list = actors[ACTOR_TYPE_LEVEL_OBJECT];
    if (!list || start < 0 || start > nb_of_actors[ACTOR_TYPE_LEVEL_OBJECT] - NUM_POOL_OBJECTS)
        return ERR_POOL_STONES;
    int first[NUM_POOL_RUNS];
    const int r = CreateLevelObjectPools(list, start, first);
    if (r < 0)
        return ERR_POOL_STONES + (r + 1);
    int* const counts[NUM_POOL_RUNS] = {&m_stones_num, &m_arrows_num, &m_daggers_num, &m_bombs_num,
                                        &m_smoking_bombs_num, &m_explosion_num, &m_smoke_num, &m_torches_num};
    int* const firsts[NUM_POOL_RUNS] = {&m_stone_index_0, &m_arrow_index_0, &m_dagger_index_0,
                                        &m_bomb_index_0, &m_smoking_bomb_index_0, &m_explosion_index_0,
                                        &m_smoke_index_0, &m_torches_index_0};
    for (int k = 0; k < NUM_POOL_RUNS; ++k) {
        *counts[k] = LEVEL_OBJECT_POOLS[k].count;
        *firsts[k] = first[k];
    }
    return 0;
}

void Level::FreeEntities()
{
    FreeChests();
    delete m_pPotionsMgr;
    m_pPotionsMgr = nullptr;
    for (CFireball*& f : m_fireballs) {
        delete f;
        f = nullptr;
    }
    for (int i = 0; m_tars && i < m_numTarpits; ++i)
        delete m_tars[i];
    delete[] m_tars;
    m_tars = nullptr;
    m_numTarpits = 0;
}

void Level::LaunchThrownObject(CActor* object, const ThrowLaunch& launch)
{
    if (!object || object->GetActorType() != ACTOR_TYPE_LEVEL_OBJECT)
        return;
    LevelObject* o = static_cast<LevelObject*>(object);
    o->m_vPos = G3DXVECTOR3(launch.posX, launch.posY, launch.posZ);
    o->m_vSpd = G3DXVECTOR3(launch.spdX, launch.spdY, launch.spdZ);
    // A pooled object may have flown straight before: gravity unless asked.
    o->m_vAcc = G3DXVECTOR3(0, 0, launch.zeroAccZ ? 0 : -LevelObject::GRAVITY);
    o->m_displayMesh = launch.displayMesh;
    o->m_parent = launch.parent;
    o->m_state = THROWN_START;
}

void Level::Destroy(CActor* levelObject)
{
    if (levelObject && levelObject->GetActorType() == ACTOR_TYPE_LEVEL_OBJECT)
        static_cast<LevelObject*>(levelObject)->Destroy();
}
