/*
 * Allocates the fixed pools of thrown objects and effects in table order into consecutive slots of
 * an actor list. Each object is created inactive and without a script, and the start of each run
 * is recorded so a thrower can take an object from its own run.
 */
#include "Actors/Entities/LevelObjectPools.h"

#include "Actors/Entities/LevelObject.h"

const LevelObjectPool LEVEL_OBJECT_POOLS[NUM_POOL_RUNS] = {
    {10, 43, 0, LevelObject::KIND_STONE},      {10, 47, 0, LevelObject::KIND_ARROW},
    {4, 48, 0, LevelObject::KIND_DAGGER},      {2, 61, 0, LevelObject::KIND_BOMB},
    {1, 61, 0, LevelObject::KIND_SMOKE_BOMB},  {2, 62, 62, LevelObject::KIND_EXPLOSION},
    {1, 66, 66, LevelObject::KIND_SMOKE},      {3, 38, 0, LevelObject::KIND_TORCH},
};

int CreateLevelObjectPools(CActor** list, int start, int firstIndex[NUM_POOL_RUNS])
{
    int at = start;
    for (int r = 0; r < NUM_POOL_RUNS; ++r) {
        const LevelObjectPool& run = LEVEL_OBJECT_POOLS[r];
        // Runs sit back to back: stones start at start, arrows at start + 10, daggers at start +
        // 20.
        firstIndex[r] = at;
        for (int i = 0; i < run.count; ++i, ++at) {
            LevelObject* o = new LevelObject();
            if (!o)
                return -1 - r;
            list[at] = o;
            o->SetActorId(at);
            // Script -1: a pooled object runs no mission script.
            o->Init(0, 0, 0, run.object, 0, run.anim, run.kind, 0, -1);
            o->clearActorFlag(ACTOR_FLAG_ACTIVE);
        }
    }
    return 0;
}
