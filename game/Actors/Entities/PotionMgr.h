// The level's orb manager: a fixed pool of 41 level objects used as life orbs,
// power-up orbs and pick-up splashes, the spacing of their appearance in time,
// the drop table of deaths and broken props, and up to 50 placeholders that
// release a power-up orb when the hero comes near. Not an actor: the level owns
// it (`m_pPotionsMgr`), updates it after its actors and saves it after the hero.
#pragma once
#include "Actors/Entities/LevelObject.h"
#include "common/Types.h"
#include "Lib3D/Vector.h"

class CLib3D;
class StoragePack;

struct ORB_PCH {
    s16 x, y, z;
    s16 occupied;
};

class PotionMgr {
public:
    enum {
        NUM_LIFE_ORBS = 15,
        NUM_POWERUP_ORBS = 20,
        NUM_SPLASHES = 3,
        FIRST_LIFE_ORB = 0,
        FIRST_POWERUP_ORB = FIRST_LIFE_ORB + NUM_LIFE_ORBS,
        FIRST_RED_SPLASH = FIRST_POWERUP_ORB + NUM_POWERUP_ORBS,
        FIRST_BLUE_SPLASH = FIRST_RED_SPLASH + NUM_SPLASHES,
        NUM_INSTANCES = FIRST_BLUE_SPLASH + NUM_SPLASHES,
        MAX_ORB_PCHS = 50
    };
    // Objects of the four runs.
    enum { OBJ_LIFE_ORB = 94, OBJ_POWERUP_ORB = 92, OBJ_RED_SPLASH = 151, OBJ_BLUE_SPLASH = 152 };
    // Milliseconds between two orbs; caps of the profile; placeholder window (cm).
    enum { SPAWN_SPACING = 800, MAX_GAINED_ORBS = 1500, MAX_ORBS_PER_LEVEL = 20, PCH_WINDOW = 2000 };
    enum { MAX_ORB_SIZE = 4, DROP_SPREAD = 30 };

    LevelObject m_pInstances[NUM_INSTANCES];
    u32 m_nLastSpawnTime;
    ORB_PCH m_pOrbPCHs[MAX_ORB_PCHS];
    int m_nOccupiedPCHs;

    // Chance in percent of each life-orb size class, by difficulty and health
    // band (> 50, 21..50, <= 20).
    static const u8 s_dropTable[3 * 3 * 5];

    PotionMgr();
    ~PotionMgr() = default;
    PotionMgr(const PotionMgr&) = delete;
    PotionMgr& operator=(const PotionMgr&) = delete;

    int InitInstances();
    unsigned GetTimeStamp(bool bSpawnNow);
    int AddLifeOrb(int x, int y, int z, int type, bool bStartTracking, bool bImmediate);
    int AddPowerUpOrb(int x, int y, int z, bool bStartTracking, bool bImmediate);
    int Add2StateOrb(int x, int y, int z, int xt, int yt, int zt);
    int TryAddOrb(Vector3d* pos, int lifePercent);
    int AddSplash(bool bRed);
    int AddOrbPCH(int x, int y, int z);
    int Update();
    int Render();
    int SaveManager(StoragePack* pack);
    // 1, or -1 for a record whose placeholder count is negative or above 50.
    int LoadManager(StoragePack* pack);

private:
    // The first inactive object of [first, first + count), or null.
    LevelObject* FreeSlot(int first, int count);
    // The profile lets no more power-up orbs appear.
    static bool OrbCapReached();
    void StartOrb(LevelObject* orb, int x, int y, int z, bool bStartTracking, bool bImmediate);
};
