/*
 * Runs the level's pool of orb and splash objects and the proximity placeholders that release
 * power-up orbs. Pool slots fall into four contiguous runs: life orbs, power-up orbs, red splashes
 * and blue splashes. Every Add call takes the first inactive slot of its run and activates it.
 * InitInstances must run first, because it builds the slots and marks them all inactive. Update
 * steps and Render draws only the active slots. Orbs that appear one after another are spaced in
 * time through m_nLastSpawnTime. SaveManager and LoadManager must read and write the pool and the
 * placeholder flags in the same order.
 */
#include "Actors/Entities/PotionMgr.h"

#include "Actors/Animation/AniMgr.h"
#include "Actors/CActorDummy.h"
#include "Actors/Entities/EntityLevel.h"
#include "CPlayerProfile.h"
#include "Game.h"
#include "Storage/StoragePack.h"

// Five size-class percentages per row, with nine rows indexed (difficulty * 3 + health band).
const u8 PotionMgr::s_dropTable[3 * 3 * 5] = {
    10, 15, 20, 25, 30, 5,  10, 20, 30, 35, 5,  10, 15, 30, 40, // easy
    30, 25, 20, 15, 10, 15, 20, 25, 20, 20, 10, 15, 20, 25, 30, // normal
    35, 30, 20, 10, 5,  35, 25, 25, 10, 5,  20, 30, 25, 15, 10, // hard
};

namespace {

int CmToMetres(int cm)
{
    // Converts centimetres to 16.16 metres; the 64-bit shift keeps large values from overflowing,
    // e.g. 150 cm gives 9830400 / 100 = 98304 (1.5 m).
    return (int)(((long long)cm << 16) / 100);
}

int Draw(int a, int b)
{
    // Without a running game there is no random source, so the draw falls back to the low bound a.
    return g_pGame ? g_pGame->getRand(a, b) : a;
}

} // namespace

PotionMgr::PotionMgr() : m_nLastSpawnTime(0), m_pOrbPCHs(), m_nOccupiedPCHs(0) {}

int PotionMgr::InitInstances()
{
    static const struct {
        int first, count, object, kind;
    } RUNS[] = {{FIRST_LIFE_ORB, NUM_LIFE_ORBS, OBJ_LIFE_ORB, LevelObject::KIND_LIFE_ORB},
                {FIRST_POWERUP_ORB, NUM_POWERUP_ORBS, OBJ_POWERUP_ORB, LevelObject::KIND_POWERUP_ORB},
                {FIRST_RED_SPLASH, NUM_SPLASHES, OBJ_RED_SPLASH, LevelObject::KIND_LIFE_SPLASH},
                {FIRST_BLUE_SPLASH, NUM_SPLASHES, OBJ_BLUE_SPLASH, LevelObject::KIND_POWERUP_SPLASH}};
    // Each run initialises its own slice of m_pInstances with its object and kind.
    for (const auto& run : RUNS) {
        for (int i = run.first; i < run.first + run.count; ++i) {
            LevelObject& o = m_pInstances[i];
            // Extended kinds are given as the whole value.
            if (o.Init(0, 0, 0, run.object, run.object, 0, run.kind, 0, -1) != 0)
                return -1;
            // Initialised objects start inactive, so that FreeSlot sees every slot as available.
            o.clearActorFlag(ACTOR_FLAG_ACTIVE);
        }
    }
    // Starting the spacing clock at init time makes the first non-immediate orb wait a full
    // spacing.
    m_nLastSpawnTime = (u32)cGame::GetTime();
    m_nOccupiedPCHs = 0;
    return 0;
}

unsigned PotionMgr::GetTimeStamp(bool bSpawnNow)
{
    const u32 now = (u32)cGame::GetTime();
    u32 stamp = now;
    if (!bSpawnNow) {
        // The signed difference also works across the wraparound of the 32-bit clock.
        const int delta = (int)(now - m_nLastSpawnTime);
        // The stamp goes SPAWN_SPACING past the previous one, less the time already elapsed. With
        // last = 1000 and now = 1300 (delta 300), the stamp is 1000 - 300 + 800 = 1500. A delta of
        // 0 or less gives last + 800, and a delta of 800 or more gives now.
        if (delta <= 0)
            stamp = m_nLastSpawnTime + SPAWN_SPACING;
        else if (delta < SPAWN_SPACING)
            stamp = m_nLastSpawnTime - delta + SPAWN_SPACING;
    }
    // Each stamp becomes the base of the next one, so a burst of orbs comes out staggered.
    m_nLastSpawnTime = stamp;
    return stamp;
}

LevelObject* PotionMgr::FreeSlot(int first, int count)
{
    for (int i = first; i < first + count; ++i)
        if (!m_pInstances[i].IsActive())
            return &m_pInstances[i];
    return nullptr;
}

bool PotionMgr::OrbCapReached()
{
    const CPlayerProfile* p = g_pGame ? g_pGame->m_pPlayerProfile : nullptr;
    return p && (p->m_nTotalGainedOrbs >= MAX_GAINED_ORBS || p->m_nOrbsPerLevel >= MAX_ORBS_PER_LEVEL);
}

void PotionMgr::StartOrb(LevelObject* orb, int x, int y, int z, bool bStartTracking, bool bImmediate)
{
    orb->SetPosition(x, y, z);
    orb->addActorFlag(ACTOR_FLAG_ACTIVE);
    // The timestamp is stored in the orb's m_parameter. When bImmediate is set it is simply the
    // current time.
    orb->m_parameter = (int)GetTimeStamp(bImmediate);
    // A tracked orb starts in ORB_INVISIBLE with zero transparency; otherwise it starts IDLE.
    if (bStartTracking) {
        orb->m_state = ORB_INVISIBLE;
        orb->m_transparencyValue = 0;
    } else {
        orb->m_state = IDLE;
    }
}

int PotionMgr::AddLifeOrb(int x, int y, int z, int type, bool bStartTracking, bool bImmediate)
{
    LevelObject* orb = FreeSlot(FIRST_LIFE_ORB, NUM_LIFE_ORBS);
    // A full life-orb run returns -1 and nothing is spawned.
    if (!orb)
        return -1;
    // Size classes are clamped to 0..MAX_ORB_SIZE, e.g. type 7 becomes 4 and type -2 becomes 0.
    orb->m_animatedMesh = (u32)(type < 0 ? 0 : type > MAX_ORB_SIZE ? MAX_ORB_SIZE : type);
    StartOrb(orb, x, y, z, bStartTracking, bImmediate);
    return 0;
}

int PotionMgr::AddPowerUpOrb(int x, int y, int z, bool bStartTracking, bool bImmediate)
{
    // When the profile's cap is reached, the call returns 0 as a quiet no-op rather than the -1 of
    // a full pool.
    if (OrbCapReached())
        return 0;
    LevelObject* orb = FreeSlot(FIRST_POWERUP_ORB, NUM_POWERUP_ORBS);
    if (!orb)
        return -1;
    StartOrb(orb, x, y, z, bStartTracking, bImmediate);
    return 0;
}

int PotionMgr::Add2StateOrb(int x, int y, int z, int xt, int yt, int zt)
{
    if (OrbCapReached())
        return 0;
    LevelObject* orb = FreeSlot(FIRST_POWERUP_ORB, NUM_POWERUP_ORBS);
    if (!orb)
        return -1;
    orb->SetPosition(x, y, z);
    orb->addActorFlag(ACTOR_FLAG_ACTIVE);
    orb->m_state = ORB_RADIAL;
    orb->m_transparencyValue = CActor::FADE_OPAQUE;
    // m_parameter holds the flight's frame count here, not a timestamp.
    orb->m_parameter = LevelObject::ORB_FLIGHT_FRAMES;
    const G3DXVECTOR3 start(CmToMetres(x), CmToMetres(y), CmToMetres(z));
    const G3DXVECTOR3 target(CmToMetres(xt), CmToMetres(yt), CmToMetres(zt));
    orb->m_vPos = start;
    // A constant per-frame speed carries the orb from start to target in exactly ORB_FLIGHT_FRAMES
    // frames, all in 16.16 metres.
    orb->m_vSpd = G3DXVECTOR3((target.x - start.x) / LevelObject::ORB_FLIGHT_FRAMES,
                              (target.y - start.y) / LevelObject::ORB_FLIGHT_FRAMES,
                              (target.z - start.z) / LevelObject::ORB_FLIGHT_FRAMES);
    return 0;
}

int PotionMgr::TryAddOrb(Vector3d* pos, int lifePercent)
{
    if (!pos)
        return -1;
    int health = lifePercent;
    // A negative lifePercent means the caller asks for the hero's current health, or 0 when there
    // is no hero.
    if (health < 0) {
        IEntityLevel* el = EntityLevel();
        CActorDummy* hero = el ? el->GetHero() : nullptr;
        health = hero ? hero->GetHealthProcent() : 0;
    }
    const CPlayerProfile* profile = g_pGame ? g_pGame->m_pPlayerProfile : nullptr;
    int difficulty = profile ? profile->m_nDifficulty : 0;
    if (difficulty > 2)
        difficulty = 2;
    // The health bands are: above 50 gives band 0, 21..50 gives band 1, and 20 or below gives band
    // 2. For example, health 30 on difficulty 1 selects the row starting at (1 * 3 + 1) * 5 = 20.
    const int band = health > 50 ? 0 : health > 20 ? 1 : 2;
    const u8* row = &s_dropTable[(difficulty * 3 + band) * 5];
    const int roll = Draw(0, 100);
    int sum = 0;
    // The running sum picks the first size class whose cumulative percentage exceeds the roll. If
    // no prefix sum exceeds it, nothing drops.
    for (int i = 0; i < 5; ++i) {
        sum += row[i];
        if (roll >= sum)
            continue;
        const int rx = Draw(-DROP_SPREAD, DROP_SPREAD);
        const int ry = Draw(-DROP_SPREAD, DROP_SPREAD);
        const int rz = Draw(-DROP_SPREAD, DROP_SPREAD);
        // The life orb of size class i is placed at the drop point, jittered by up to DROP_SPREAD
        // on each axis.
        AddLifeOrb(pos->x + rx, pos->y + ry, pos->z + rz, i, true, false);
        // Size classes 0..3 also drop a power-up orb at its own jittered point; class 4 drops a
        // life orb only.
        if (i <= 3) {
            const int px = Draw(-DROP_SPREAD, DROP_SPREAD);
            const int py = Draw(-DROP_SPREAD, DROP_SPREAD);
            const int pz = Draw(-DROP_SPREAD, DROP_SPREAD);
            AddPowerUpOrb(pos->x + px, pos->y + py, pos->z + pz, true, false);
        }
        return 0;
    }
    return 0;
}

int PotionMgr::AddSplash(bool bRed)
{
    LevelObject* splash = FreeSlot(bRed ? FIRST_RED_SPLASH : FIRST_BLUE_SPLASH, NUM_SPLASHES);
    if (!splash)
        return -1;
    IEntityLevel* el = EntityLevel();
    CActorDummy* hero = el ? el->GetHero() : nullptr;
    // Without a hero, the splash keeps whatever position its slot last had.
    if (hero)
        splash->SetPosition(hero->position.x, hero->position.y, hero->position.z);
    splash->addActorFlag(ACTOR_FLAG_ACTIVE);
    // The animation is restarted at frame 0, so a reused slot plays the splash from its start.
    splash->SetAnim(0, CActor::ANIM_MODE);
    if (splash->m_pAnimation)
        splash->m_pAnimation->SetFrame(0);
    splash->m_state = IDLE;
    return 0;
}

int PotionMgr::AddOrbPCH(int x, int y, int z)
{
    if (m_nOccupiedPCHs >= MAX_ORB_PCHS)
        return -1;
    int at = 0;
    // The insertion point lies after every entry with x less than or equal to the new x. This
    // keeps the table sorted by x, with equal x in arrival order. For example, inserting 200 into
    // xs 100, 300 gives at = 1, and 300 moves to index 2.
    while (at < m_nOccupiedPCHs && m_pOrbPCHs[at].x <= x)
        ++at;
    for (int i = m_nOccupiedPCHs; i > at; --i)
        m_pOrbPCHs[i] = m_pOrbPCHs[i - 1];
    // A new placeholder starts occupied, i.e. it still holds its power-up orb.
    m_pOrbPCHs[at] = ORB_PCH{(s16)x, (s16)y, (s16)z, 1};
    ++m_nOccupiedPCHs;
    return 0;
}

int PotionMgr::Update()
{
    for (LevelObject& o : m_pInstances)
        if (o.IsActive())
            o.Update();
    IEntityLevel* el = EntityLevel();
    CActorDummy* hero = el ? el->GetHero() : nullptr;
    if (!hero)
        return 0;
    const int hx = hero->position.x;
    for (int i = 0; i < m_nOccupiedPCHs; ++i) {
        ORB_PCH& p = m_pOrbPCHs[i];
        // The scan relies on the table being sorted by x. It skips placeholders left of the window
        // or already released, and stops at the first one past the right edge.
        if (p.x < hx - PCH_WINDOW || !p.occupied)
            continue;
        if (p.x > hx + PCH_WINDOW)
            break;
        // A released orb appears at once and untracked, and its placeholder is marked empty so it
        // fires only once.
        AddPowerUpOrb(p.x, p.y, p.z, false, true);
        p.occupied = 0;
    }
    return 0;
}

int PotionMgr::Render()
{
    CLib3D* lib = g_pGame ? g_pGame->m_lib3D : nullptr;
    for (LevelObject& o : m_pInstances)
        if (o.IsActive())
            o.Render(lib);
    return 0;
}

// Every pool slot is written, active or not, followed by the placeholder count and one occupied
// byte each. Placeholder positions are not written.
int PotionMgr::SaveManager(StoragePack* pack)
{
    for (LevelObject& o : m_pInstances)
        o.SaveObject(pack);
    pack->WriteS32(m_nOccupiedPCHs);
    for (int i = 0; i < m_nOccupiedPCHs; ++i)
        pack->WriteU8((u8)m_pOrbPCHs[i].occupied);
    return 1;
}

int PotionMgr::LoadManager(StoragePack* pack)
{
    // The pool is read back slot for slot in the order SaveManager wrote it.
    for (LevelObject& o : m_pInstances)
        o.LoadObject(pack);
    // The placeholders themselves come from the mission's waypoints: a saved count
    // beyond those set up reads all its flags and sets those there are. A count the
    // table cannot hold is a damaged record: refused before any flag is read.
    const int saved = pack->ReadS32();
    if (saved < 0 || saved > MAX_ORB_PCHS)
        return -1;
    for (int i = 0; i < saved; ++i) {
        const u8 occupied = pack->ReadU8();
        if (i < m_nOccupiedPCHs)
            m_pOrbPCHs[i].occupied = occupied ? 1 : 0;
    }
    return 1;
}
