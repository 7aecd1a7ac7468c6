// The container: construction, the engine links, destruction, and the views of
// the level that meshes, effects and scene objects reach through their hosts.
#include "Level/Level.h"

#include <cstring>

#include "CTrailMesh.h"
#include "Effects/CParticleEngine.h"
#include "Effects/CWeatherManager.h"
#include "Effects/FootPrints.h"
#include "Effects/ParticleManager.h"
#include "Game.h"
#include "Level/CAlarmManager.h"
#include "Level/CHintManager.h"
#include "Lib3D/Lib3D.h"
#include "PointSprite.h"
#include "SceneObject.h"
#include "Sound/SoundManager.h"
#include "Sprite.h"

// Object type of the placed instance that each mission particle manager belongs to.
static const int PARTICLE_MANAGER_OBJECT_TYPES[Level::NUM_PARTICLE_MANAGERS] = {57, 2753, 62, 4784, 4581,
                                                                                   66, 4501, 29, 50};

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
      m_nCrtParticlesDustTextureId(0), m_fovStep(0), m_stepsToChangeFov(0), m_nCachedLevel(-1),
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
    ResetCameraTuning();
    m_bMustUpdateOffsets = 0;
    m_bMustUpdateNewCameraOffsets = 0;
    m_bMustUpdateFov = 0;
    m_newFov = 0;
    for (int& id : m_particleInstancesIds)
        id = -1;
    g_pMeshLevel = this;
    g_pEffectsLevel = this;
    Init();
}

Level::~Level()
{
    ClearMission(0, true);
    delete m_weatherManager;
    m_weatherManager = nullptr;
    delete m_pFootPrints;
    m_pFootPrints = nullptr;
    for (CParticleEngine*& slot : pParticles)
        slot = nullptr;
    for (CParticleEngine*& engine : pParticleTypes) {
        delete engine;
        engine = nullptr;
    }
    FreeParticleManagers();
    FreeInstances();
    FreeLevelSounds();
    delete[] m_globalVertexList;
    m_globalVertexList = nullptr;
    FreeEffectObjects();
    delete m_pAlarmManager;
    m_pAlarmManager = nullptr;
    delete m_pHintManager;
    m_pHintManager = nullptr;
    RegisterSceneLevel(false);
    if (g_pEffectsLevel == this)
        g_pEffectsLevel = nullptr;
    if (g_pMeshLevel == this)
        g_pMeshLevel = nullptr;
}

int Level::Init()
{
    pGame = cGame::getGame();
    pSoundManager = pGame ? pGame->pSoundManager : nullptr;
    pLib3D = pGame ? pGame->m_lib3D : nullptr;
    pCamera = pLib3D ? pLib3D->m_camera : nullptr;
    // Each manager is checked where it is used: one that could not be made
    // leaves its particles out rather than the level.
    for (ParticleManager*& pm : mPM)
        if (!pm)
            pm = new ParticleManager();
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

u8* Level::ParticleRenderedMark(int instance)
{
    return m_particleRendered && instance >= 0 && instance < nInstances ? &m_particleRendered[instance] : nullptr;
}

void Level::SetGlobalVertexMax(int n)
{
    if (n > m_globalVertexNumber)
        m_globalVertexNumber = n;
}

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

void Level::playSound(int soundId, int mode)
{
    if (pSoundManager)
        pSoundManager->playSound(soundId, mode);
}
