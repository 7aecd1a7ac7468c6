// The mission start: after the load steps have read the world, the placed
// instances and the mission resource, InitMission places the hero and the game
// camera, turns the waypoints into the actors of the lists, marks the textures
// the mission needs, and starts from the start scripts (or the checkpoint).
#include "Actors/Entities/CFireball.h"
#include "Actors/Entities/LevelObject.h"
#include "Actors/Entities/LevelObjectPools.h"
#include "Actors/Entities/PotionMgr.h"
#include "Actors/Entities/SupplyBox.h"
#include "Actors/Entities/Tar.h"
#include "Actors/Hero/CActorHero.h"
#include "CPlayerProfile.h"
#include "CTrailMesh.h"
#include "Effects/CWeatherManager.h"
#include "Effects/FootPrints.h"
#include "Game.h"
#include "Level/CGameCamera.h"
#include "Level/Level.h"
#include "Level/Level_UpdateEntities.h"
#include "Lib3D/Camera.h"
#include "Lib3D/GX_Math.h"
#include "SceneObject.h"

namespace {

// Waypoint type numbers, as compared with WAYPOINT::type; the WPF_ values below are bits of
// WAYPOINT::flags.
enum { WP_LEVEL_OBJECT = 8, WP_SUPPLY_BOX = 17, WP_TAR = 19, WP_STATIC_OBJECT = 20, WP_TRIGGER = 4, WP_HERO_START = 6 };
enum : s32 { WPF_DISABLED = 0x1, WPF_START = 0x2, WPF_KILL_ZONE = 0x200 };
// Level-object properties: orb kinds in p[3]; the static object's kind.
enum { ORB_LIFE = 8, ORB_POWER_UP = 256, KIND_STATIC_OBJECT = 64 };
// The hero: model, carried objects, start animation and heading.
enum { HERO_OBJECT = 0, HERO_START_ANIM = 1, HERO_START_DIR = 1024, WEAPON_NONE = 5, WEAPON_SWORD = 2 };
// Weather of the rainy levels.
enum { WEATHER_AMOUNT = 200, WEATHER_VELOCITY = 20, WEATHER_TYPE = 2 };
// Trails: 6 segments, 10 wide, texture 39 and its coordinates.
enum { TRAIL_SEGMENTS = 6, TRAIL_WIDTH = 10, TRAIL_TEXTURE = 39 };
enum { TARGET_DX = 240, TARGET_DY = 160, CAMERA_FORCED_FRAMES = 20, VERTEX_SLACK = 100, HALF_HEALTH_PERCENT = 49 };

// One dust particle texture per level 0..15, picked by InitMission step 2; any other level falls
// back to entry 0.
const int s_dustTextures[16] = {82, 80, 81, 81, 82, 83, 83, 84, 82, 83, 83, 83, 83, 83, 83, 82};
const int s_missionTextures[] = {144, 145, 180, 160, 161, 162, 159, 158, 141, 143};
// Marked by InitTexturesToLoad during the counting pass of initSceneActorsNPC.
const int s_texture_to_load[] = {1,  2,  3,  4,  5,  6,  7,   8,   9,   10,  11,  13,  14,  15,
                                 41, 42, 43, 44, 48, 49, 69,  70,  71,  89,  95,  93,  94,  96,
                                 108, 116, 117, 122, 123, 124, 125, 133, 146, 147, 148, 151, 154};

// Reads property i of a waypoint and gives 0 when the waypoint has no property list or fewer than
// i+1 entries, so callers can read optional properties without checking.
int Prop(const WAYPOINT& wp, int i) { return i < wp.nProps && wp.pProps ? wp.pProps[i] : 0; }

// A new list of `n` null entries (null for an empty list).
bool NewList(CActor**& list, int n)
{
    // An empty or negative count leaves the list null and still counts as success.
    list = nullptr;
    if (n <= 0)
        return true;
    list = new CActor*[n];
    if (!list)
        return false;
    for (int i = 0; i < n; i++)
        list[i] = nullptr;
    return true;
}

// Replaces a list (a retried step frees what it made before) by `n` null entries.
bool ResetList(CActor**& list, int& count, int n)
{
    // Deletes the old entries before the array itself, and zeroes the count first so a failed
    // allocation leaves a null list with count 0.
    for (int i = 0; list && i < count; i++)
        delete list[i];
    delete[] list;
    count = 0;
    if (!NewList(list, n))
        return false;
    count = n;
    return true;
}

// Creates every entry of a list of one actor class with class and index set.
template <class T> bool CreateActors(CActor** list, int n, int type)
{
    // Each actor's id is its index in the list; on a failed allocation the entries made so far
    // stay in the list for the next ResetList to free.
    for (int i = 0; i < n; i++) {
        T* a = new T();
        if (!a)
            return false;
        a->SetActorType(type);
        a->SetActorId(i);
        list[i] = a;
    }
    return true;
}

} // namespace

// Every waypoint loop of the level is bounded by this: the smaller of the resource's waypoint
// count and MAX_SCANNED_WAYPOINTS, or 0 before the resource is loaded.
int Level::ScannedWaypoints()
{
    if (!m_bResourceLoaded)
        return 0;
    const int n = m_gameResource.m_nWaypoints;
    return n < MAX_SCANNED_WAYPOINTS ? n : MAX_SCANNED_WAYPOINTS;
}

void Level::CollectKillZones()
{
    // Rebuilt from scratch on each call, so a retried step 0 does not append duplicates.
    m_killNPCTriggerNum = 0;
    for (int i = 0; i < ScannedWaypoints(); i++) {
        const WAYPOINT& wp = m_gameResource.m_waypoints[i];
        // The list holds the first 30; later kill zones stay inactive.
        if (wp.type == WP_TRIGGER && (wp.flags & WPF_KILL_ZONE) && m_killNPCTriggerNum < MAX_KILL_TRIGGERS)
            m_killNPCTriggerIDs[m_killNPCTriggerNum++] = (s16)i;
    }
}

// With on, creates the seam once and publishes it in both globals; with off, clears each global
// only if it still points at this level's seam, so a pointer set by another owner is left alone,
// then deletes the seam.
void Level::RegisterEntitySeams(bool on)
{
    if (on && !m_pEntitySeam)
        m_pEntitySeam = new MissionEntityLevel(this);
    if (on && m_pEntitySeam) {
        g_pEntityLevel = m_pEntitySeam;
        g_pMovingEntityLevel = m_pEntitySeam;
        return;
    }
    if (g_pEntityLevel == m_pEntitySeam)
        g_pEntityLevel = nullptr;
    if (g_pMovingEntityLevel == m_pEntitySeam)
        g_pMovingEntityLevel = nullptr;
    delete m_pEntitySeam;
    m_pEntitySeam = nullptr;
}

// The load runs steps 0 to 4 in order, and each returns 0 or a negative error. Step 2 needs the
// hero placed in step 1, because initSceneActors5 turns it, and step 4 needs it again. Any other
// step number returns ERR_INIT_STEP.
int Level::InitMission(int step)
{
    switch (step) {
    case 0:
        if (pGame)
            pGame->g_RandomSeed = (u32)cGame::GetTime();
        m_cutsceneMgr.SetLevel(this);
        m_cutsceneMgr.Reset();
        m_groupstandings.InitStandings(1);
        // The NPCs' strike countdown is set here when that lands.
        m_particleCount = 0;
        m_stones_num = m_stone_index_0 = 0;
        m_arrows_num = m_arrow_index_0 = 0;
        m_useTarget = 0;
        m_targetShoot = 0;
        m_targetDX = TARGET_DX;
        m_targetDY = TARGET_DY;
        m_AutoCrouch = m_AutoWalk = false;
        m_AutoCrouchWP = m_AutoWalkWP = -1;
        CollectKillZones();
        RegisterEntitySeams(true);
        return 0;
    case 1: {
        const int r = initSceneActors0();
        if (r < 0)
            return r;
        delete m_pGameCamera;
        m_pGameCamera = new CGameCamera(this);
        if (!m_pGameCamera)
            return ERR_INIT_CAMERA;
        m_pGameCamera->Init();
        return 0;
    }
    case 2: {
        int r = initSceneActorsNPC();
        if (r >= 0)
            r = initSceneActors5();
        if (r < 0)
            return r;
        const int level = pGame ? pGame->nCurrentLevel : 0;
        // For example, level 3 uses the fourth entry, and level 20 or -1 uses entry 0.
        m_nCrtParticlesDustTextureId = s_dustTextures[level >= 0 && level < 16 ? level : 0];
        SetTexFlags(m_nCrtParticlesDustTextureId, 1);
        for (int id : s_missionTextures)
            SetTexFlags(id, 1);
        for (int i = 0; pInstances && i < nInstances; i++)
            if (pInstances[i])
                pInstances[i]->SetTextures();
        return 0;
    }
    case 3: {
        // Post-increment: each call of step 3 passes the counter's current value to Refresh and
        // advances it for the next call.
        const int stepNo = pGame ? pGame->m_nLevelLoadTexturesStep++ : 0;
        return m_texturesLibrary.Refresh(stepNo);
    }
    case 4:
        return StartMission();
    default:
        return ERR_INIT_STEP;
    }
}

int Level::StartMission()
{
    // Depends on step 1 having placed the hero; without it the mission cannot start.
    CActorHero* hero = HeroActor();
    if (!hero)
        return ERR_INIT_NO_HERO;
    hero->m_selectedWeapon = WEAPON_NONE;
    hero->m_lastSelectedWeapon = WEAPON_SWORD;
    CPlayerProfile* profile = pGame ? pGame->m_pPlayerProfile : nullptr;
    // A checkpoint that does not fit the mission is refused and undone: the
    // mission then starts from its start scripts.
    if (profile && profile->CanContinue() && LoadGame() == 1) {
        // The camera recovers as after a cutscene.
        CGameCamera::m_forceUpdateAfterCutscene = CAMERA_FORCED_FRAMES;
    } else {
        RunStartScripts();
    }
    // Continuing on difficulty 0 refills the hero. Otherwise, a hero at or below 49% is raised to
    // half: with max 300 and 149 HP, 14900/300 is 49, so HP becomes 150. With 150 HP it gives 50
    // and nothing changes. The max > 0 test keeps the division from being by zero.
    if (m_isContinuing) {
        if (profile && profile->m_nDifficulty == 0)
            hero->SetHealthPoints(hero->GetMaxHealthPoints());
        const int max = hero->GetMaxHealthPoints();
        if (max > 0 && hero->GetHealthPoints() * 100 / max <= HALF_HEALTH_PERCENT)
            hero->SetHealthPoints(max / 2);
    }
    // Runs after the continue adjustments and overrides them: max HP becomes slots times the HP
    // per slot, and the hero is filled to it.
    if (profile && profile->OnMissionStart()) {
        const int hp = profile->m_nMaxHealthSlots * GetLifeSlotHP();
        hero->SetMaxHealthPoints(hp);
        hero->SetHealthPoints(hp);
    }
    // The vertex buffer is only reallocated when it is missing or the vertex count changed, with
    // VERTEX_SLACK spare entries. A failed allocation zeroes the remembered count, so the next
    // start tries again.
    if (!m_globalVertexList || m_globalLastVertexNumber != m_globalVertexNumber) {
        delete[] m_globalVertexList;
        m_globalVertexList = new TVertex[m_globalVertexNumber + VERTEX_SLACK];
        if (!m_globalVertexList) {
            m_globalLastVertexNumber = 0;
            return ERR_INIT_VERTICES;
        }
        m_globalLastVertexNumber = m_globalVertexNumber;
    }
    PrepareInstanceIndexLists();
    return 0;
}

void Level::RunStartScripts()
{
    for (int i = 0; i < ScannedWaypoints(); i++) {
        const WAYPOINT& wp = m_gameResource.m_waypoints[i];
        if (wp.type == WP_TRIGGER && (wp.flags & WPF_START) && !(wp.flags & WPF_DISABLED))
            RunScript(wp.script, i, 0);
    }
}

int Level::initSceneActors0()
{
    const int level = pGame ? pGame->nCurrentLevel : 0;
    const int mission = pGame ? pGame->nCurrentMission : 0;
    // Only levels 1, 6 and 9 get weather; a failed allocation is reported as ERR_INIT_HERO.
    if (level == 1 || level == 6 || level == 9) {
        delete m_weatherManager;
        m_weatherManager = new CWeatherManager();
        if (!m_weatherManager)
            return ERR_INIT_HERO;
        m_weatherManager->initWeather(WEATHER_AMOUNT, WEATHER_VELOCITY, 0, 0);
        m_weatherManager->SetWeatherType(WEATHER_TYPE);
    }
    // The first type-6 waypoint is the start, else the first waypoint; a mission
    // without waypoints has no start and fails here.
    int start = -1;
    // The loop stops at the first hero-start waypoint, because start is then no longer negative.
    for (int i = 0; i < ScannedWaypoints() && start < 0; i++)
        if (m_gameResource.m_waypoints[i].type == WP_HERO_START)
            start = i;
    if (start < 0 && ScannedWaypoints() > 0)
        start = 0;
    if (start < 0)
        return ERR_INIT_NO_WAYPOINTS;

    // A retried step replaces the hero it placed before.
    if (actors[ACTOR_TYPE_HERO]) {
        // The old hero is unregistered before it is deleted, so the level never keeps a pointer to
        // a freed hero.
        SetHero(nullptr);
        delete actors[ACTOR_TYPE_HERO][0];
        actors[ACTOR_TYPE_HERO][0] = nullptr;
    } else {
        // On the first try the hero list is made with one slot, which stays for later retries.
        if (!NewList(actors[ACTOR_TYPE_HERO], 1))
            return ERR_INIT_HERO_LIST;
        nb_of_actors[ACTOR_TYPE_HERO] = 1;
    }
    CActorHero* hero = new CActorHero();
    if (!hero)
        return ERR_INIT_HERO;
    actors[ACTOR_TYPE_HERO][0] = hero;
    hero->SetActorType(ACTOR_TYPE_HERO);
    hero->SetActorId(0);
    // Any Init failure or negative Load result aborts the step; the half-set-up hero stays in the
    // list and is replaced on a retry.
    if (hero->Init() != 0 || hero->Load(HERO_OBJECT) < 0)
        return ERR_INIT_HERO;
    hero->m_appearence = 0;
    hero->m_startMesh = 0;
    hero->m_endMesh = 1;
    hero->m_weaponNumUses[WEAPON_SWORD] = -1;
    // For example, level 7 and level 9 mission 1 allow the grappling hook, while level 6 and level
    // 9 mission 2 do not.
    hero->m_canUseGraplingHook = level > 6 && !(level == 9 && (mission == 2 || mission == 3));
    hero->m_actorType = -1;
    // Level 9 on, or level 8 from mission 2, passes 5 as the third argument for the first object;
    // otherwise it passes -1.
    const bool daggerBelt = level > 8 || (level == 8 && mission > 1);
    const int objects[5][3] = {{42, 0, daggerBelt ? 5 : -1}, {17, 3, -1}, {148, 4, -1}, {147, 5, -1}, {146, 6, -1}};
    for (const auto& o : objects) {
        const int r = hero->InitActorObject(o[0], o[1], o[2]);
        if (r < 0)
            return r;
    }
    const WAYPOINT& wp = m_gameResource.m_waypoints[start];
    hero->position = Vector3d(wp.x, wp.y, wp.z);
    // Unlike position, which keeps the waypoint's values, m_vPos scales each coordinate by
    // 65536/100: a waypoint x of 250 gives 163840.
    hero->m_vPos = G3DXVECTOR3(wp.x * 65536 / 100, wp.y * 65536 / 100, wp.z * 65536 / 100);
    hero->dir = HERO_START_DIR;
    hero->m_dir = hero->m_desired_dir = HERO_START_DIR;
    hero->SetAnim(HERO_START_ANIM, CActor::ANIM_MODE);
    SetHero(hero);

    delete m_pFootPrints;
    m_pFootPrints = new FootPrints();
    return m_pFootPrints ? 0 : ERR_INIT_FOOTPRINTS;
}

void Level::InitTexturesToLoad()
{
    for (int id : s_texture_to_load)
        SetTexFlags(id, 1);
}

// Counts the placed entities first, so each list is sized before it is filled. Orb waypoints are
// left out of nObjects because InitLevelObjects hands them to the potions manager instead of
// making actors.
int Level::initSceneActorsNPC()
{
    // Counting pass of the entities; the NPCs of the waypoints (children with
    // bit 1, spawn pools of type 7) are counted and made by InitNPCs.
    int nObjects = 0, nBoxes = 0, nTars = 0;
    const int n = ScannedWaypoints();
    for (int i = 0; i < n; i++) {
        const WAYPOINT& wp = m_gameResource.m_waypoints[i];
        if (wp.type == WP_LEVEL_OBJECT && !(Prop(wp, 3) & (ORB_LIFE | ORB_POWER_UP)))
            nObjects++;
        else if (wp.type == WP_STATIC_OBJECT)
            nObjects++;
        else if (wp.type == WP_SUPPLY_BOX)
            nBoxes++;
        else if (wp.type == WP_TAR)
            nTars++;
    }
    InitTexturesToLoad();

    int r = InitNPCs();
    if (r < 0)
        return r;
    r = InitGrapplingPoints();
    if (r >= 0)
        r = InitRopes();
    if (r >= 0)
        r = InitPendulums();
    if (r < 0)
        return r;
    // A retried step frees the previous boxes. All boxes are made first and then initialised in
    // waypoint order; kBox cannot pass nBoxes because the same type test and the same n did the
    // counting.
    if (!ResetList(actors[ACTOR_TYPE_SUPPLY_BOX], nb_of_actors[ACTOR_TYPE_SUPPLY_BOX], nBoxes) ||
        !CreateActors<SupplyBox>(actors[ACTOR_TYPE_SUPPLY_BOX], nBoxes, ACTOR_TYPE_SUPPLY_BOX))
        return ERR_INIT_ALLOC;
    int kBox = 0;
    for (int i = 0; i < n; i++) {
        const WAYPOINT& wp = m_gameResource.m_waypoints[i];
        if (wp.type != WP_SUPPLY_BOX)
            continue;
        SupplyBox* b = static_cast<SupplyBox*>(actors[ACTOR_TYPE_SUPPLY_BOX][kBox++]);
        if (b->Init(wp.x, wp.y, wp.z, Prop(wp, 0), Prop(wp, 1)) < 0)
            return ERR_INIT_SUPPLY_BOX;
    }
    r = InitChests();
    if (r < 0)
        return r;

    // Needs CreatePotionsMgr to have run, otherwise InitLevelObjects fails with ERR_INIT_POTIONS.
    r = InitLevelObjects(nObjects);
    if (r < 0)
        return r;
    r = InitAreaForces();
    if (r >= 0)
        r = InitMobilePlatforms();
    if (r < 0)
        return r;
    // Trails and fireballs are fixed-size arrays; each slot's previous object is deleted first, so
    // retries do not leak.
    for (int t = 0; t < NUM_TRAILS; t++) {
        delete m_Trails[t];
        m_Trails[t] = new CTrailMesh((short)t);
        if (!m_Trails[t])
            return ERR_INIT_ALLOC;
        m_Trails[t]->CreateTrail(TRAIL_SEGMENTS, TRAIL_WIDTH, TRAIL_TEXTURE, 2, 2, 111, 559);
    }
    for (int f = 0; f < NUM_FIREBALLS; f++) {
        delete m_fireballs[f];
        m_fireballs[f] = new CFireball(f);
        if (!m_fireballs[f])
            return ERR_INIT_ALLOC;
    }
    // The tar count from the counting pass sizes the tar array; its result ends the step.
    return InitTars(nTars);
}

int Level::InitLevelObjects(int nObjects)
{
    if (!m_pPotionsMgr || m_pPotionsMgr->InitInstances() < 0)
        return ERR_INIT_POTIONS;
    // Placed objects fill slots 0..k-1, and the NUM_POOL_OBJECTS pooled objects follow from k.
    // InitLevelObjectPools refuses a start past the list's count minus NUM_POOL_OBJECTS.
    const int total = nObjects + NUM_POOL_OBJECTS;
    if (!ResetList(actors[ACTOR_TYPE_LEVEL_OBJECT], nb_of_actors[ACTOR_TYPE_LEVEL_OBJECT], total))
        return ERR_INIT_ALLOC;
    CActor** list = actors[ACTOR_TYPE_LEVEL_OBJECT];
    int k = 0;
    for (int i = 0; i < ScannedWaypoints(); i++) {
        const WAYPOINT& wp = m_gameResource.m_waypoints[i];
        // A life orb gets its amount from property 2 and adds no actor, so k does not advance.
        if (wp.type == WP_LEVEL_OBJECT && (Prop(wp, 3) & ORB_LIFE)) {
            m_pPotionsMgr->AddLifeOrb(wp.x, wp.y, wp.z, Prop(wp, 2), false, true);
            continue;
        }
        // A placed power-up orb waits as a placeholder until the hero comes near.
        if (wp.type == WP_LEVEL_OBJECT && (Prop(wp, 3) & ORB_POWER_UP)) {
            m_pPotionsMgr->AddOrbPCH(wp.x, wp.y, wp.z);
            continue;
        }
        if (wp.type != WP_LEVEL_OBJECT && wp.type != WP_STATIC_OBJECT)
            continue;
        LevelObject* o = new LevelObject();
        if (!o)
            return ERR_INIT_ALLOC;
        list[k] = o;
        o->SetActorType(ACTOR_TYPE_LEVEL_OBJECT);
        // Ids follow k, not the waypoint index, so they match the slot in the list; the waypoint
        // index is kept in m_initialWaypointID.
        o->SetActorId(k);
        k++;
        o->m_initialWaypointID = i;
        if (wp.type == WP_LEVEL_OBJECT) {
            if (o->Init(wp.x, wp.y, wp.z, Prop(wp, 0), Prop(wp, 1), Prop(wp, 2), Prop(wp, 3), (u16)Prop(wp, 4),
                        wp.script) < 0)
                return ERR_INIT_LEVEL_OBJECT;
        } else {
            // A static object is initialised as kind KIND_STATIC_OBJECT, with only its model
            // property; property 1 becomes its heading instead.
            if (o->Init(wp.x, wp.y, wp.z, Prop(wp, 0), 0, 0, KIND_STATIC_OBJECT, 0, wp.script) < 0)
                return ERR_INIT_STATIC_OBJECT;
            o->dir = Prop(wp, 1);
        }
    }
    const int r = InitLevelObjectPools(k);
    if (r < 0)
        return r;
    // The pooled entries get the level-object actor type again once the pools are made.
    for (int i = k; i < k + NUM_POOL_OBJECTS; i++)
        list[i]->SetActorType(ACTOR_TYPE_LEVEL_OBJECT);
    return 0;
}

int Level::InitTars(int nTars)
{
    for (int i = 0; m_tars && i < m_numTarpits; i++)
        delete m_tars[i];
    delete[] m_tars;
    m_tars = nullptr;
    m_numTarpits = 0;
    if (nTars <= 0)
        return 0;
    m_tars = new Tar*[nTars];
    if (!m_tars)
        return ERR_INIT_ALLOC;
    for (int i = 0; i < nTars; i++)
        m_tars[i] = nullptr;
    m_numTarpits = nTars;
    int k = 0;
    // Stops once nTars tars exist. Each tar gets its array index, and Init gets its waypoint
    // index.
    for (int i = 0; i < ScannedWaypoints() && k < nTars; i++) {
        const WAYPOINT& wp = m_gameResource.m_waypoints[i];
        if (wp.type != WP_TAR)
            continue;
        Tar* t = new Tar(k);
        if (!t)
            return ERR_INIT_ALLOC;
        m_tars[k++] = t;
        if (t->Init(wp.x, wp.y, wp.z, Prop(wp, 0), Prop(wp, 1), i) < 0)
            return ERR_INIT_TAR;
    }
    return 0;
}

int Level::initSceneActors5()
{
    CActorHero* hero = HeroActor();
    // Every enabled start trigger turns the hero toward it, so with several, the last one in
    // waypoint order wins. Without a hero the loop is skipped and only the groups are made.
    for (int i = 0; hero && i < ScannedWaypoints(); i++) {
        const WAYPOINT& wp = m_gameResource.m_waypoints[i];
        if (wp.type != WP_TRIGGER || !(wp.flags & WPF_START) || (wp.flags & WPF_DISABLED))
            continue;
        // The mask keeps the heading in 0..4095: a raw angle of 4000 plus 1024 is 5024, which
        // wraps to 928.
        const int d = (Atan2i(wp.x - hero->position.x, wp.y - hero->position.y) + 1024) & 4095;
        // The hero faces and heads that way: its movement heading turns with it,
        // as when a script sets the hero's direction.
        hero->dir = d;
        hero->m_dir = hero->m_desired_dir = d;
        // The camera is set 2048, half of the 4096-step circle, away from the hero's heading.
        if (pCamera)
            pCamera->setRZ(d - 2048, 4, 0);
    }
    return InitGroups();
}
