// The container: construction, the engine links, destruction, and the views of
// the level that meshes, effects and scene objects reach through their hosts.
#include "Level/Level.h"

#include "Actors/CActor.h"
#include "Effects/CParticleEngine.h"
#include "Effects/CWeatherManager.h"
#include "Effects/FootPrints.h"
#include "Effects/ParticleManager.h"
#include "Game.h"
#include "Level/CAlarmManager.h"
#include "Level/CHintManager.h"
#include "Level/LevelHero.h"
#include "Lib3D/Lib3D.h"
#include "RigidWorld/RigidWorld.h"
#include "Sound/SoundManager.h"
#include "Sprite.h"
#include "Storage/Pack.h"

// Object type of the placed instance that each mission particle manager belongs to.
static const int PARTICLE_MANAGER_OBJECT_TYPES[Level::NUM_PARTICLE_MANAGERS] = {57, 2753, 62, 4784, 4581,
                                                                                   66, 4501, 29, 50};

// Saved actor references resolve against the level that installed the resolver.
static Level* s_pResolverLevel = nullptr;

// Resolver hook that turns an actor into the pair a save records: the class comes from the actor
// itself, and the index is its position in that class's list of the installed level. A null actor
// gives (-1, -1). With no level installed the class is still reported but the index is -1.
static void IdentifyActor(CActor* actor, int& actorClass, int& index)
{
    actorClass = actor ? actor->GetActorType() : -1;
    index = s_pResolverLevel && actor ? s_pResolverLevel->FindIndex(actor) : -1;
}

// Count of one actor class in the installed level. It is 0 when no level is installed, so no saved
// reference can resolve then.
static int CountActors(int actorClass)
{
    return s_pResolverLevel ? s_pResolverLevel->GetActorsCount(actorClass) : 0;
}

// Null when no level is installed. Out-of-range classes and indices also give null, because
// Level::GetActor checks both bounds.
static CActor* GetActorRef(int actorClass, int index)
{
    return s_pResolverLevel ? s_pResolverLevel->GetActor(actorClass, index) : nullptr;
}

// The table handed to Pack::SetActorResolver. All three functions read s_pResolverLevel, so saved
// references resolve against the level that last installed it.
static const ActorRefResolver LEVEL_ACTOR_RESOLVER = {IdentifyActor, CountActors, GetActorRef};

// The initialiser list zeroes the state or sets its defaults. The body then fills in the camera
// tuning and the actor lists. It registers this level as the mesh, effects and actor level and as
// the resolver level, all before Init links the engine. The scene level is left for the mission
// load.
Level::Level()
    : m_lastWP(0), m_lastAction(0), m_explosion_shake(0), m_explosion_intensity(0), m_isContinuing(0),
      m_signalScript(-1), m_gameResource(this), pCamera(nullptr), pLib3D(nullptr), pGame(nullptr),
      pSoundManager(nullptr), m_weatherManager(nullptr), m_nAlphaMeshes(0), m_pAlphaMeshes(),
      m_pAlphaMeshesSortIndex(), m_pAlphaDepthValue(), count(0), deathCounter(0), pParticleTypes(), pParticles(),
      m_particleCount(0), m_particleRendered(nullptr), m_particleManagerIds(), m_particleInstancesIds(), mPM(),
      m_rotInstances(), m_change_camera(-1), nInstances(0), pInstances(nullptr), nlevelSounds(0),
      levelSoundsSize(nullptr), levelSounds(nullptr), m_globalVertexList(nullptr), m_globalVertexNumber(0),
      m_globalLastVertexNumber(0), m_activeTimers(), m_activeTimersNumber(0), m_useTarget(0), m_targetShoot(0),
      m_targetDX(0), m_targetDY(0), nObjectives(0), objectives(), m_activeObjectives(0), objectiveIconFrame(),
      objectiveDrawFrame(), objectiveX(), objectiveY(), objectiveZ(), objectivePX(), objectivePY(),
      objectiveTimer(), m_objective_timer(0), m_objective_arrow(nullptr), m_icon_objects(nullptr),
      m_attack_sparkles1(nullptr), m_attack_sparkles2(nullptr), m_attack_sparkles3(nullptr),
      m_block_sparkles(nullptr), m_dizzy_stars(nullptr), m_block_sparkles_used(), m_attack_sparkles_used(),
      m_attack_sparkles_type(), m_nBossIconX(0), m_nBossIconY(0), m_bBossIconOn(0), m_nBossIconUsed(0),
      m_nBossIconTimer(0), m_pAlarmManager(nullptr), m_pHintManager(nullptr), m_activeWallJump(1),
      m_switchingLevels(0), m_levelSwitchTimer(0), m_nextLevel(0), m_nextMission(0), m_pVideoScriptAction(nullptr),
      m_isMessageActive(0), m_bMsgSkippable(0), m_lastMessageIdx(-1), m_nMsgFaceID{-1, -1}, m_Trails(),
      m_shadow(nullptr), m_FairyDustBottomPart(nullptr), m_FairyDustBlueOrb(nullptr), m_FairyDustRedOrb(nullptr),
      m_FairyDustBlueOrb2(nullptr), m_FairyDustBlueOrb3(nullptr), m_FairyDustRedCenter(nullptr),
      m_nCrtParticlesDustTextureId(0), m_pGameCamera(nullptr), m_fovStep(0), m_stepsToChangeFov(0), m_nCachedLevel(-1),
      m_nCachedMission(-1), m_ambient_r(255), m_ambient_g(255), m_ambient_b(255), m_interactionIcon(-1),
      m_nPrevInteractionIcon(-1), m_nInteractionFr(0), m_nLastValidIcon(-1), m_nLastValidCount(0), m_cameraType(0),
      m_cameraAngles(), m_cameraCenterX(0), m_cameraCenterY(0), m_cameraZOffsetTarget(100),
      m_cameraZOffsetEyePos(250), m_cameraRadiusOffset(800), m_jumpDisabledTimer(0), m_disableActorsCollisions(0),
      m_damageEffectTimer(0), m_killNPCTriggerIDs(), m_killNPCTriggerNum(0), m_rw_adjustement_num(0),
      m_fadeAlphaEffect(0), m_fadeAlphaEffectColor(0xFFFFFF), m_savedMissionTimer(-1), m_pTex2D(), m_nTex2DIdx(0),
      m_pFootPrints(nullptr), m_nUpScreenTimer(0), m_nUpScreenMaxTime(0), m_nTutorialActive(0),
      m_bWasTutorialActive(false), m_nLevelFrameCnt(0), m_escape_timer(0), m_det_alm_script(-1),
      m_needsCombatAmbiance(0), m_bAskIfLeftHanded(1), m_bLeftHanded(0), m_AutoWalk(false), m_AutoCrouch(false)
{
    // Supplies the game-camera offsets, which the initialiser list leaves out. The same call
    // restores those defaults later.
    ResetCameraTuning();
    m_bMustUpdateOffsets = 0;
    m_bMustUpdateNewCameraOffsets = 0;
    m_bMustUpdateFov = 0;
    m_newFov = 0;
    // Alpha slots start with instance id -1. That value lies outside the range
    // ParticleRenderedMark accepts, so it matches no placed instance.
    for (int& id : m_particleInstancesIds)
        id = -1;
    m_bResourceLoaded = false;
    // A null list with count 0 is the empty state. GetActorsCount and FreeActors both treat a null
    // list as holding no actors.
    for (int k = 0; k < NUM_ACTOR_CLASSES; ++k) {
        actors[k] = nullptr;
        nb_of_actors[k] = 0;
    }
    m_camera_actor_follow = nullptr;
    m_pHero = nullptr;
    pRigidWorld = nullptr;
    m_targetActor = nullptr;
    m_pickedActor = nullptr;
    m_stones_num = m_stone_index_0 = m_arrows_num = m_arrow_index_0 = 0;
    m_daggers_num = m_dagger_index_0 = m_bombs_num = m_bomb_index_0 = 0;
    m_smoking_bombs_num = m_smoking_bomb_index_0 = m_explosion_num = m_explosion_index_0 = 0;
    m_smoke_num = m_smoke_index_0 = m_torches_num = m_torches_index_0 = 0;
    // Each global is cleared by the destructor only while it still points at this level.
    g_pMeshLevel = this;
    g_pEffectsLevel = this;
    g_pActorLevel = this;
    s_pResolverLevel = this;
    Pack::SetActorResolver(&LEVEL_ACTOR_RESOLVER);
    // Init always returns 0, so its result is not checked here.
    Init();
}

Level::~Level()
{
    // The mission is cleared first, while the managers, the collision world and the actors it
    // releases still exist. Only then is each of them freed below.
    ClearMission(0, true);
    delete m_weatherManager;
    m_weatherManager = nullptr;
    delete m_pFootPrints;
    m_pFootPrints = nullptr;
    // Running slots only borrow engines from pParticleTypes. They are nulled rather than deleted,
    // because the loop below deletes those same engines.
    for (CParticleEngine*& slot : pParticles)
        slot = nullptr;
    for (CParticleEngine*& engine : pParticleTypes) {
        delete engine;
        engine = nullptr;
    }
    FreeParticleManagers();
    FreeActors();
    FreeEntities();
    FreeInstances();
    delete pRigidWorld;
    pRigidWorld = nullptr;
    FreeLevelSounds();
    delete[] m_globalVertexList;
    m_globalVertexList = nullptr;
    FreeEffectObjects();
    delete m_pAlarmManager;
    m_pAlarmManager = nullptr;
    delete m_pHintManager;
    m_pHintManager = nullptr;
    RegisterSceneLevel(false);
    // Only the level that installed the resolver removes it. A resolver installed by another level
    // stays in place.
    if (s_pResolverLevel == this) {
        s_pResolverLevel = nullptr;
        Pack::SetActorResolver(nullptr);
    }
    if (g_pActorLevel == this)
        g_pActorLevel = nullptr;
    if (g_pEffectsLevel == this)
        g_pEffectsLevel = nullptr;
    if (g_pMeshLevel == this)
        g_pMeshLevel = nullptr;
}

int Level::Init()
{
    // Without a game, every link below comes out null. Every use shown here checks its link first.
    pGame = cGame::getGame();
    pSoundManager = pGame ? pGame->pSoundManager : nullptr;
    pLib3D = pGame ? pGame->m_lib3D : nullptr;
    pCamera = pLib3D ? pLib3D->m_camera : nullptr;
    // Each manager is checked where it is used: one that could not be made
    // leaves its particles out rather than the level.
    for (ParticleManager*& pm : mPM)
        if (!pm)
            pm = new ParticleManager();
    // Manager i belongs to placed instances whose object type is PARTICLE_MANAGER_OBJECT_TYPES[i].
    for (int i = 0; i < NUM_PARTICLE_MANAGERS; ++i)
        m_particleManagerIds[i] = PARTICLE_MANAGER_OBJECT_TYPES[i];
    m_fadeAlphaEffectColor = 0xFFFFFF;
    m_det_alm_script = -1;
    m_escape_timer = 0;
    m_nLevelFrameCnt = 0;
    m_rw_adjustement_num = 0;
    m_fadeAlphaEffect = 0;
    m_bAskIfLeftHanded = 1;
    m_bLeftHanded = 0;
    m_switchingLevels = 0;
    m_levelSwitchTimer = 0;
    m_nextLevel = 0;
    m_nextMission = 0;
    return 0;
}

// Each manager is reset before it is deleted. Null slots skip the reset, and delete of null does
// nothing.
void Level::FreeParticleManagers()
{
    for (ParticleManager*& pm : mPM) {
        if (pm)
            pm->reset();
        delete pm;
        pm = nullptr;
    }
}

int Level::initSceneObjects()
{
    // Engines sit at index kind * PARTICLE_COPIES + copy; for example, kind 2, copy 3 is at 15.
    // Slots that are already filled are skipped, which is why a second call keeps its engines.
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

// Without a game the lower bound is returned.
int Level::getRand(int lo, int hi)
{
    return pGame ? pGame->getRand(lo, hi) : lo;
}

void Level::ResetCameraTuning()
{
    m_minXOffset = -100;
    m_maxXOffset = 100;
    m_minYOffset = 1000;
    m_maxYOffset = 1200;
    m_minZOffset = 300;
    m_maxZOffset = 2600;
    m_lookAtOffsetZMin = 150;
    m_lookAtOffsetZMax = -400;
    m_targetXOffsetFromMidle = 150;
    m_verticalBackOffset = -400;
    m_verticalFrontOffset = 200;
    m_cameraType = 0;
}

void Level::RegisterSceneLevel(bool on)
{
    if (on)
        g_pSceneLevel = this;
    else if (g_pSceneLevel == this)
        g_pSceneLevel = nullptr;
}

// The index is bounded by nInstances, the size of the mark array. The result is null before the
// marks exist.
u8* Level::ParticleRenderedMark(int instance)
{
    return m_particleRendered && instance >= 0 && instance < nInstances ? &m_particleRendered[instance] : nullptr;
}

// Records the largest count requested and never lowers it. For example, requests of 300 and then
// 200 leave 300. The list itself is allocated at mission start from this maximum.
void Level::SetGlobalVertexMax(int n)
{
    if (n > m_globalVertexNumber)
        m_globalVertexNumber = n;
}

// When 128 meshes are already queued, the mesh is refused and false is returned. Each entry's sort
// index starts as its own slot, and the depth is kept for the depth sort that reorders these
// indices.
bool Level::AddInAlphaMeshesList(CMesh* mesh, const CMatrix44* tm, int depth, int idInstance)
{
    if (m_nAlphaMeshes >= MAX_ALPHA_MESHES)
        return false;
    const int i = m_nAlphaMeshes++;
    m_pAlphaMeshes[i] = mesh;
    // Callers pass matrices that live only while they draw: keep a copy.
    if (tm)
        m_pAlphaMeshesTM[i].Load(tm);
    m_pAlphaMeshesSortIndex[i] = i;
    m_pAlphaDepthValue[i] = depth;
    m_particleInstancesIds[i] = idInstance;
    return true;
}

TTexture** Level::GetTexture(int id)
{
    // Ids outside 0..0xFFFF give null instead of being narrowed. Without this check, 65536 would
    // become id 0.
    return id >= 0 && id <= 0xFFFF ? m_texturesLibrary.GetTexture((u16)id) : nullptr;
}

void Level::SetTexFlags(int id, int flags)
{
    // Out-of-range ids change nothing. Only the low 8 bits of the flags are kept.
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
    // Only the low byte of alpha goes into the top byte of the blend colour; for example, alpha
    // 128 gives 0x80FFFFFF. Afterwards the colour is set back to opaque white, so later draws of
    // this sprite are not faded.
    drops->SetBlendColor(((u32)(alpha & 0xFF) << 24) | 0xFFFFFF);
    drops->PaintFrame(frame, x, y, 0);
    drops->SetBlendColor(0xFFFFFFFF);
}

void Level::playSound(int soundId, int mode)
{
    if (pSoundManager)
        pSoundManager->playSound(soundId, mode);
}

// Frees every actor of each list and then the list array itself. Each class is left as a null list
// with count 0, so the level can be filled again.
void Level::FreeActors()
{
    for (int k = 0; k < NUM_ACTOR_CLASSES; ++k) {
        for (int i = 0; actors[k] && i < nb_of_actors[k]; ++i)
            delete actors[k][i];
        delete[] actors[k];
        actors[k] = nullptr;
        nb_of_actors[k] = 0;
    }
}

// Out-of-range classes and null lists count 0. GetActor and FindIndex rely on this as their bounds
// check before they index actors.
int Level::GetActorsCount(int actorType)
{
    return actorType >= 0 && actorType < NUM_ACTOR_CLASSES && actors[actorType] ? nb_of_actors[actorType] : 0;
}

CActor* Level::GetActor(int actorType, int index)
{
    // The count check also rejects a bad actorType, so actors[actorType] is only read for a valid
    // class.
    return index >= 0 && index < GetActorsCount(actorType) ? actors[actorType][index] : nullptr;
}

int Level::FindIndex(CActor* a)
{
    if (!a)
        return -1;
    // Only the list of the actor's own class is searched, following the rule that list k holds the
    // actors of type k. An actor missing from it gives -1.
    const int k = a->GetActorType();
    for (int i = 0; i < GetActorsCount(k); ++i)
        if (actors[k][i] == a)
            return i;
    return -1;
}

SceneObject* Level::GetShadow()
{
    return m_shadow;
}

void Level::GetAmbient(int& r, int& g, int& b)
{
    r = m_ambient_r;
    g = m_ambient_g;
    b = m_ambient_b;
}

int Level::GetPoolIndex0(int objectType)
{
    // Arrow and dagger types give their own pool's first index. Every other type falls back to the
    // stones' first index.
    enum { KIND_ARROW = 0x800, KIND_DAGGER = 0x1000 };
    if (objectType == KIND_ARROW)
        return m_arrow_index_0;
    return objectType == KIND_DAGGER ? m_dagger_index_0 : m_stone_index_0;
}

void Level::AddBlockSparkles(const Vector3d& pos)
{
    // Takes the first free slot of the four. When all are in use, the sparkle is dropped without
    // notice.
    for (int i = 0; i < NUM_SPARKLE_SLOTS; ++i) {
        if (!m_block_sparkles_used[i]) {
            m_block_sparkles_used[i] = 1;
            m_block_sparkles_position[i] = pos;
            return;
        }
    }
}

void Level::AddAttackSparkles(const Vector3d& pos, int type)
{
    for (int i = 0; i < NUM_SPARKLE_SLOTS; ++i) {
        if (!m_attack_sparkles_used[i]) {
            m_attack_sparkles_used[i] = 1;
            m_attack_sparkles_position[i] = pos;
            // The type is kept in a u8, so only its low 8 bits survive.
            m_attack_sparkles_type[i] = (u8)type;
            return;
        }
    }
}

void Level::TriggerAllarm()
{
    if (m_pAlarmManager)
        m_pAlarmManager->TriggerAllarm();
}

void Level::SetHero(ILevelHero* hero)
{
    m_pHero = hero;
    // The hint trail is told about every change of hero, including a null hero.
    if (m_pHintManager)
        m_pHintManager->SetHero(hero);
}

ISceneHero* Level::GetHero()
{
    // The same hero pointer serves both as the scene's hero and, in GetHeroQueries, as the hero
    // queries.
    return m_pHero;
}

CHeroQueries* Level::GetHeroQueries()
{
    return m_pHero;
}
