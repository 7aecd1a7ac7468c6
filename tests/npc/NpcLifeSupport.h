// What the state machine, damage and ranged tests share: the NPCs' sounds heard
// through the observer, a seed that makes the game's next draw a chosen value,
// and the level's pools of thrown objects in list 3.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "Actors/CActor.h"
#include "Actors/Entities/LevelObject.h"
#include "Actors/Entities/LevelObjectPools.h"
#include "Actors/Human/CActorHuman.h"
#include "Game.h"
#include "Level/Level.h"

namespace qvtest {

// Every sound an NPC plays while it lives.
class NpcSounds {
public:
    NpcSounds() { CActorHuman::SetSoundObserver(&NpcSounds::Heard, this); }
    ~NpcSounds() { CActorHuman::SetSoundObserver(nullptr, nullptr); }
    NpcSounds(const NpcSounds&) = delete;
    NpcSounds& operator=(const NpcSounds&) = delete;
    std::vector<int> ids;

private:
    static void Heard(int id, void* self) { static_cast<NpcSounds*>(self)->ids.push_back(id); }
};

// Sets the game's seed so that its next getRand(lo, hi) returns `value`.
inline void SeedNextDraw(cGame* game, int lo, int hi, int value)
{
    const u32 range = (u32)(hi - lo + 1);
    for (u32 s = 1;; ++s) {
        const u32 next = s * 1664525u + 1013904223u;
        if ((int)((next >> 16) % range) + lo == value) {
            game->g_RandomSeed = s;
            return;
        }
    }
}

// List 3 made anew with only the 33 pooled objects.
inline void MakePools(Level* level)
{
    if (level->actors[ACTOR_TYPE_LEVEL_OBJECT])
        for (int i = 0; i < level->nb_of_actors[ACTOR_TYPE_LEVEL_OBJECT]; ++i)
            delete level->actors[ACTOR_TYPE_LEVEL_OBJECT][i];
    delete[] level->actors[ACTOR_TYPE_LEVEL_OBJECT];
    level->actors[ACTOR_TYPE_LEVEL_OBJECT] = new CActor*[NUM_POOL_OBJECTS]();
    level->nb_of_actors[ACTOR_TYPE_LEVEL_OBJECT] = NUM_POOL_OBJECTS;
    ASSERT_EQ(level->InitLevelObjectPools(0), 0);
}

inline LevelObject* PoolObject(Level* level, int index)
{
    return static_cast<LevelObject*>(level->actors[ACTOR_TYPE_LEVEL_OBJECT][index]);
}

} // namespace qvtest
