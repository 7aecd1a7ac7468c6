// The pools of thrown objects and effects that follow the waypoint objects in the
// level's list 3: stones, arrows, daggers, bombs, the smoke bomb, explosions,
// smoke and torches. A thrower takes an inactive object of its run.
#pragma once

class CActor;

enum LevelObjectPoolRun {
    POOL_STONES,
    POOL_ARROWS,
    POOL_DAGGERS,
    POOL_BOMBS,
    POOL_SMOKE_BOMB,
    POOL_EXPLOSIONS,
    POOL_SMOKE,
    POOL_TORCHES,
    NUM_POOL_RUNS
};

struct LevelObjectPool {
    int count;
    int object;
    int anim;
    int kind;
};

extern const LevelObjectPool LEVEL_OBJECT_POOLS[NUM_POOL_RUNS];
enum { NUM_POOL_OBJECTS = 33 };

// Creates the pooled objects, inactive, into list[start .. start + 33) with their
// class and ids, and gives the first index of each run: 0, or -1 - run for the
// run whose object cannot be allocated (the entries made so far stay in the list).
int CreateLevelObjectPools(CActor** list, int start, int firstIndex[NUM_POOL_RUNS]);
