// Loading a mission into the level, one step per frame, and clearing it out again.
//
// Mission block (entry m of the level archive's mission table): a ".bar" table of
// three parts read one after another from the same stream: the collision world
// section, the placed instances (u16 count; per instance u16 object type, s16
// x, y, z, s16 quaternion x, y, z, w with 16384 = 1.0) and the mission resource.
#include <cstring>

#include "CPlayerProfile.h"
#include "CTrailMesh.h"
#include "Actors/Animation/AniObj.h"
#include "Effects/CWeatherManager.h"
#include "Effects/FootPrints.h"
#include "Effects/ParticleManager.h"
#include "Game.h"
#include "Level/CAlarmManager.h"
#include "Level/CHintManager.h"
#include "Level/LevelHero.h"
#include "Level/CGameCamera.h"
#include "Level/Level.h"
#include "Lib3D/GX_Math.h"
#include "Lib3D/Lib3D.h"
#include "Lib3D/Mesh.h"
#include "LoadFailure.h"
#include "PointSprite.h"
#include "RigidWorld/RigidWorld.h"
#include "SceneObject.h"
#include "Sound/SoundManager.h"
#include "Storage/StorageMgr.h"
#include "common/FileHeader.h"
#include "common/FileNames.h"
#include "common/LZMAFile.h"
#include "common/StringManager.h"

namespace {

// Closes the stream when the step returns.
struct StreamCloser {
    // Loads a mission in five steps that LoadMission dispatches by number: managers and particles,
    // level sounds, effect objects, the mission block (collision world, placed instances, mission
    // resource), and last the meshes of the placed instances. Step 3 fills pInstances, which step
    // 4 walks, so the steps must run in order. Each step frees what it is about to make before
    // making it, so a failed step can be run again, and any failure comes back as a nonzero code.
    // ClearMission undoes all of it, and keeps the vertex list and object usage only when the
    // cached level and mission still match the game's current ones.
    LZMAFile* f;
    // The stream is closed on the early error returns as well, so no step leaves its stream open.
    ~StreamCloser() { LZMAFile::Close(f); }
};

// A record is 2 bytes of type, 6 of position and 8 of quaternion; START_FOV is the field of view
// each mission begins with.
enum { INSTANCE_RECORD_SIZE = 16, START_FOV = 30 };

// Reads a little-endian 16-bit value byte by byte, so the data needs no alignment: bytes 0x34,
// 0x12 give 0x1234.
u16 U16At(const u8* p)
{
    return (u16)(p[0] | (p[1] << 8));
}

} // namespace

// Runs load step `step` of mission `mission` and returns 0 when the step is done, or a nonzero
// error code. Steps above 4 do nothing and return 0. The descriptor and the mission range are
// checked on every step, which is what lets the steps index the descriptor's per-mission arrays by
// `mission` directly.
int Level::LoadMission(int mission, int step)
{
    LevelDescriptor* desc = pGame ? pGame->GetLevelDescriptor() : nullptr;
    if (!desc)
        return ERR_NO_DESCRIPTOR;
    if (mission < 0 || mission >= desc->missionsNumber)
        return ERR_MISSION_RANGE;
    // The level is registered again on each step; ClearMission ends by registering it with false.
    RegisterSceneLevel(true);
    switch (step) {
    case 0:
        return LoadManagersAndParticles(mission);
    case 1:
        return LoadLevelSounds();
    case 2:
        return LoadEffectObjects();
    case 3:
        return LoadMissionBlock(mission);
    case 4:
        return LoadInstanceObjects();
    default:
        return 0;
    }
}

// Step 0 resets camera and field-of-view state and clears the game's pause state. It then applies
// the mission's excluded textures and interrogation setting, makes the alarm, potion and hint
// managers, and finally loads the particles.
int Level::LoadManagersAndParticles(int mission)
{
    LevelDescriptor* desc = pGame->GetLevelDescriptor();
    ResetCameraTuning();
    m_bMustUpdateOffsets = 1;
    m_bMustUpdateFov = 1;
    // The field of view starts at START_FOV and gets there in a single step.
    m_newFov = START_FOV;
    m_fovStep = 0;
    m_stepsToChangeFov = 1;
    m_bMustUpdateNewCameraOffsets = 1;
    pGame->m_timePaused = 0;
    pGame->m_timePauseFlags = 0;

    // A mission may list texture ids to flag as excluded. A missing list, a missing count array or
    // a negative id is passed over.
    if (desc->excludedTextures && desc->nbExcludedTextures && desc->excludedTextures[mission]) {
        for (int i = 0; i < desc->nbExcludedTextures[mission]; ++i) {
            const int id = desc->excludedTextures[mission][i];
            if (id >= 0)
                m_texturesLibrary.SetTexFlags((u16)id, TexturesLibrary::FLAG_EXCLUDED);
        }
    }
    if (m_bHasInterrogation && m_bHasInterrogation[mission] && pGame->m_pPlayerProfile)
        pGame->m_pPlayerProfile->m_interrogationConfiguration = 1;

    // A retried step makes its managers anew.
    delete m_pAlarmManager;
    if (!(m_pAlarmManager = new CAlarmManager()))
        return ERR_MANAGER;
    if (CreatePotionsMgr() != 0)
        return ERR_POTIONS;
    delete m_pHintManager;
    if (!(m_pHintManager = new CHintManager()))
        return ERR_MANAGER;
    m_pHintManager->SetHero(m_pHero);
    return LoadParticles();
}

// Any failure code from ReadParticles is passed on unchanged.
int Level::LoadParticles()
{
    const int rc = ReadParticles();
    // The particles' file is named in the report of the load that stops here.
    if (rc != 0)
        NoteLoadFailure(KFile_Particles);
    return rc;
}

int Level::ReadParticles()
{
    // Entry i of the file's table goes to the particle manager of the same index. A header with
    // any count other than PARTICLE_BLOCKS fails the whole load.
    StreamCloser file{LZMAFile::Open(KFile_Particles, 0, 0, false)};
    if (!file.f)
        return ERR_PARTICLES;
    FileHeader table;
    if (table.LoadHeader(file.f, 0) != 0 || table.GetNumber() != PARTICLE_BLOCKS)
        return ERR_PARTICLES;
    for (int i = 0; i < PARTICLE_BLOCKS; ++i) {
        const int size = (int)table.GetSize(i);
        // The skip is relative to the current position, so it moves from block to block. A skip
        // that fails ends the load.
        if (file.f->skip((int)table.GetOffset(i) - file.f->ftell()) != 0)
            return ERR_PARTICLES;
        // A block of size 0 still gets a one-byte buffer, so new[] is never asked for zero bytes.
        char* buffer = new char[size > 0 ? size : 1];
        if (!buffer)
            return ERR_PARTICLES;
        int rc = file.f->read(buffer, (unsigned)size);
        // A null manager slot still has its block read, so the stream keeps its place; the data is
        // then dropped.
        if (rc == 0 && mPM[i])
            rc = mPM[i]->loadParametersFromBuffer(buffer, size);
        delete[] buffer;
        if (rc != 0)
            return ERR_PARTICLES;
    }
    // Systems start only once every block has loaded, so a failure leaves none of them running.
    for (ParticleManager* pm : mPM)
        if (pm)
            pm->start_systems();
    return 0;
}

// Can run any number of times: it resets the pointers and the count after freeing, so nothing is
// freed twice.
void Level::FreeLevelSounds()
{
    for (int i = 0; levelSounds && i < nlevelSounds; ++i)
        delete[] levelSounds[i];
    delete[] levelSounds;
    levelSounds = nullptr;
    delete[] levelSoundsSize;
    levelSoundsSize = nullptr;
    nlevelSounds = 0;
}

int Level::LoadLevelSounds()
{
    // The sounds of an earlier load, or of a retried step, are dropped first.
    FreeLevelSounds();
    LevelDescriptor* desc = pGame->GetLevelDescriptor();
    // The sounds table sits at the level file's LEVEL_SOUNDS_ENTRY offset. The stream opens at
    // that offset and the header is read relative to it.
    const unsigned base = desc->filesOffsets[LEVEL_SOUNDS_ENTRY];
    StreamCloser file{LZMAFile::Open(pGame->GetLevelFileName(), 0, (int)base, false)};
    if (!file.f)
        return ERR_SOUNDS_OPEN;
    FileHeader table;
    if (table.LoadHeader(file.f, base) != 0)
        return ERR_SOUNDS_TABLE;
    const int n = table.GetNumber();
    // An empty table is not an error; the level then has no sounds.
    if (n <= 0)
        return 0;
    // Both arrays start zeroed, so slots not yet filled hold null and size 0.
    levelSounds = new unsigned char*[n]();
    levelSoundsSize = new int[n]();
    if (!levelSounds || !levelSoundsSize) {
        FreeLevelSounds();
        return ERR_SOUNDS_ARRAYS;
    }
    // The count is set before the blobs are filled. After a failure, the next FreeLevelSounds (on
    // a retry or in ClearMission) deletes the blobs made so far along with the null rest.
    nlevelSounds = n;
    for (int i = 0; i < n; ++i) {
        const int size = (int)table.GetSize(i);
        if (!(levelSounds[i] = new unsigned char[size > 0 ? size : 1]))
            return ERR_SOUNDS_BLOB;
        levelSoundsSize[i] = size;
        // The table was checked against the file: a failed read is damaged data.
        if (file.f->skip((int)table.GetOffset(i) - file.f->ftell()) != 0 ||
            file.f->read(levelSounds[i], (unsigned)size) != 0)
            return ERR_SOUNDS_TABLE;
    }
    return 0;
}

// Step 2: each init reports failure as a negative value. The first failure stops the step, and the
// fairy dust has an error code of its own.
int Level::LoadEffectObjects()
{
    if (InitObjectiveArrow() < 0 || InitShadow() < 0 || Init3DIcons() < 0 || InitEffectObjects() < 0)
        return ERR_EFFECT_OBJECTS;
    return FairyDust_Init() < 0 ? ERR_FAIRY_DUST : 0;
}

// Sets the mission's fog colour and zeroes the fog's transition state, so no fade carries over
// from the previous mission: the initial and desired colours both become the new colour. Does
// nothing without a renderer or a fog table.
void Level::ApplyFog(int mission)
{
    LevelDescriptor* desc = pGame->GetLevelDescriptor();
    if (!pLib3D || !desc->levelFog)
        return;
    const u32 fog = desc->levelFog[mission];
    pLib3D->setFogColor(fog);
    pLib3D->m_start_intensity = pLib3D->m_desired_start_intensity = 0;
    pLib3D->m_first_intensity = pLib3D->m_desired_first_intensity = 0;
    pLib3D->m_second_intensity = pLib3D->m_desired_second_intensity = 0;
    pLib3D->m_first_distance = pLib3D->m_second_distance = 0;
    pLib3D->m_current_step = pLib3D->m_total_steps = 0;
    pLib3D->m_initial_color = pLib3D->m_desired_color = (int)fog;
    pLib3D->TransformFogForWindows();
}

// Deletes each instance and then the arrays. This also works on an empty or partly filled array,
// since unfilled slots are null.
void Level::FreeInstances()
{
    for (int i = 0; pInstances && i < nInstances; ++i)
        delete pInstances[i];
    delete[] pInstances;
    pInstances = nullptr;
    nInstances = 0;
    delete[] m_particleRendered;
    m_particleRendered = nullptr;
}

// Step 3 switches the string packs to the mission's and applies its fog. It then reads the mission
// block's three parts from one stream, in file order.
int Level::LoadMissionBlock(int mission)
{
    if (StringManager* sm = pGame->m_pStringManager) {
        sm->UsePack(0);
        // Pack 0 stays in use; the mission's own pack is numbered from 3 up.
        sm->UsePack(3 + cGame::GetMissionStringPackIndex(pGame->nCurrentLevel, mission));
        sm->RefreshPacks(0);
    }
    ApplyFog(mission);

    LevelDescriptor* desc = pGame->GetLevelDescriptor();
    if (!desc->missionOffsets)
        return ERR_BLOCK_OPEN;
    const unsigned base = desc->missionOffsets[mission];
    StreamCloser block{LZMAFile::Open(pGame->GetLevelFileName(), 0, (int)base, false)};
    if (!block.f)
        return ERR_BLOCK_OPEN;
    FileHeader table;
    // The block's table must list exactly MISSION_BLOCK_PARTS parts.
    if (table.LoadHeader(block.f, base) != 0 || table.GetNumber() != MISSION_BLOCK_PARTS)
        return ERR_BLOCK_TABLE;
    // A retried step makes its world anew.
    delete pRigidWorld;
    if (!(pRigidWorld = new RigidWorld()))
        return ERR_WORLD_ALLOC;
    // The world reads its own section from the current position, which leaves the stream at the
    // instances.
    if (pRigidWorld->Load(block.f) != RigidWorld::LOAD_OK)
        return ERR_WORLD_LOAD;
    int rc = LoadPlacedInstances(block.f);
    if (rc != 0)
        return rc;
    // The flag stays false while the resource loads, so a failed load never leaves it set.
    m_bResourceLoaded = false;
    if (m_gameResource.Load(block.f) != 0)
        return ERR_RESOURCE;
    m_bResourceLoaded = true;
    return 0;
}

int Level::LoadPlacedInstances(LZMAFile* stream)
{
    int rc = ReadPlacedInstances(stream);
    // A half-read array is not kept: the next steps see no instances at all.
    if (rc != 0)
        FreeInstances();
    return rc;
}

int Level::ReadPlacedInstances(LZMAFile* stream)
{
    // An earlier array is freed first, so a retried step does not keep it.
    FreeInstances();
    u8 head[2];
    if (stream->read(head, 2) != 0)
        return ERR_INSTANCE;
    // The count is a little-endian u16, so there are at most 65535 instances. A count of 0 leaves
    // both arrays null.
    const int n = U16At(head);
    if (n == 0)
        return 0;
    pInstances = new SceneObject*[n]();
    // m_particleRendered holds one zeroed byte per instance and is sized together with pInstances.
    m_particleRendered = new u8[n]();
    if (!pInstances || !m_particleRendered)
        return ERR_INSTANCE_ARRAY;
    // The count is set before the records are read. If a later record fails, FreeInstances then
    // releases the objects already made, and the zeroed array makes the rest null.
    nInstances = n;
    for (int i = 0; i < n; ++i) {
        u8 rec[INSTANCE_RECORD_SIZE];
        // A record cut short is an instance that cannot be made.
        if (stream->read(rec, INSTANCE_RECORD_SIZE) != 0)
            return ERR_INSTANCE;
        // Record layout: type at byte 0, position x, y, z at 2, 4 and 6, quaternion x, y, z, w at
        // 8 through 14. The casts to s16 make 0xFFFF read as -1.
        const int type = U16At(rec);
        StaticSceneObject* obj = new StaticSceneObject(type, i);
        if (!obj)
            return ERR_INSTANCE;
        pInstances[i] = obj;
        s16 pos[3], quat[4];
        for (int k = 0; k < 3; ++k)
            pos[k] = (s16)U16At(rec + 2 + 2 * k);
        for (int k = 0; k < 4; ++k)
            quat[k] = (s16)U16At(rec + 8 + 2 * k);
        obj->GetMatrix()->setTranslation(pos);
        obj->GetMatrix()->setQuaternionMed(quat);
        obj->ClearNeedSaveFlag();
        // The type is flagged as placed in the objects library once for each of its instances.
        m_objectsLibrary.SetObjFlags((u16)type, ObjectsLibrary::FLAG_PLACED);
    }
    return 0;
}

// Loads the meshes of instance `index` by its object type, whose object data LoadInstanceObjects
// has loaded just before. It then marks the instance's textures as used and tags its faces with a
// pick id.
int Level::LoadInstanceMeshes(int index)
{
    SceneObject* instance = pInstances[index];
    if (instance->Load(instance->getObjectType(), false) < 0)
        return ERR_INSTANCE_MESHES;
    instance->markUsedTextures();
    // The pick id is one-based: instance 0 gets 1 and instance 5 gets 6, masked by PICK_INDEX_MASK
    // and marked with PICK_FLAG.
    instance->setObjectFacesFlag((u16)(((index + 1) & PICK_INDEX_MASK) | PICK_FLAG));
    // ReadPlacedInstances makes every instance as a StaticSceneObject, which is why this cast
    // holds.
    StaticSceneObject* obj = static_cast<StaticSceneObject*>(instance);
    for (int j = 0; j < obj->nMeshes; ++j)
        if (obj->pMeshes[j])
            obj->pMeshes[j]->PrepareIndexLists();
    return 0;
}

// Rebuilds the index lists of every instance's meshes; null instances and null meshes are passed
// over.
void Level::PrepareInstanceIndexLists()
{
    for (int i = 0; pInstances && i < nInstances; ++i) {
        StaticSceneObject* obj = static_cast<StaticSceneObject*>(pInstances[i]);
        for (int j = 0; obj && j < obj->nMeshes; ++j)
            if (obj->pMeshes[j])
                obj->pMeshes[j]->PrepareIndexLists();
    }
}

// Step 4 loads each placed instance's meshes. The instances are grouped by object type, so each
// type's object data is loaded once, before its instances.
int Level::LoadInstanceObjects()
{
    if (nInstances > 0) {
        int* order = new int[nInstances];
        if (!order)
            return ERR_SORT_ARRAY;
        // The order starts as file order. The sort below turns types [5, 2, 5] into order [1, 0,
        // 2].
        for (int i = 0; i < nInstances; ++i)
            order[i] = i;
        // Bubble sort by object type: equal types keep their file order.
        for (bool swapped = true; swapped;) {
            swapped = false;
            for (int i = 0; i + 1 < nInstances; ++i) {
                if (pInstances[order[i]]->getObjectType() > pInstances[order[i + 1]]->getObjectType()) {
                    const int t = order[i];
                    order[i] = order[i + 1];
                    order[i + 1] = t;
                    swapped = true;
                }
            }
        }
        int rc = 0;
        int type = -1, objIndex = -1;
        bool singleFrame = false;
        // The loop stops at the first failure. The break below still lets the cleanup after the
        // loop run.
        for (int k = 0; k < nInstances && rc == 0; ++k) {
            TempYieldFunc();
            const int i = order[k];
            if (pInstances[i]->getObjectType() != type) {
                // An object with one animation of at most one frame has its animation data cleaned
                // once the last instance of its type is loaded.
                if (singleFrame)
                    m_objectsLibrary.CleanAniIndex(objIndex);
                type = pInstances[i]->getObjectType();
                objIndex = m_objectsLibrary.GetObjIndex(type);
                singleFrame = false;
                if (m_objectsLibrary.LoadObjectIndex(objIndex) != 0) {
                    rc = ERR_OBJECT;
                    break;
                }
                CAniObj* obj = m_objectsLibrary.GetObjAnimIndex(objIndex);
                singleFrame = obj && obj->GetAniCount() == 1 && obj->GetFrmCount(0) <= 1;
            }
            rc = LoadInstanceMeshes(i);
        }
        // This is the last type's single-frame cleanup; inside the loop it only happens on a
        // change of type.
        if (singleFrame)
            m_objectsLibrary.CleanAniIndex(objIndex);
        delete[] order;
        if (rc != 0)
            return rc;
    }
    // The level and mission are recorded only on success. ClearMission keeps the caches only while
    // these still match the game's current level and mission.
    m_nCachedLevel = pGame->nCurrentLevel;
    m_nCachedMission = pGame->nCurrentMission;
    return 0;
}

// Tears down the mission: it saves the store, frees managers, camera, sprites, actors, instances,
// collision world and resource, and resets mission state and string packs. With bKeepCache, and
// the same level and mission still cached, the global vertex list and object usage are kept;
// bResetTextures clears texture usage over the level range.
void Level::ClearMission(BOOL bKeepCache, bool bResetTextures)
{
    cGame* game = pGame;
    // The store is saved before any part of the mission is freed.
    if (game && game->pStoreManager)
        game->pStoreManager->SaveToFile();
    RegisterEntitySeams(false);
    delete m_weatherManager;
    m_weatherManager = nullptr;
    delete m_pFootPrints;
    m_pFootPrints = nullptr;

    m_nUpScreenMaxTime = 0;
    m_nTutorialActive = 0;
    m_pVideoScriptAction = nullptr;
    m_nPrevInteractionIcon = -1;
    m_interactionIcon = -1;
    m_switchingLevels = 0;
    m_levelSwitchTimer = 0;
    // A cutscene cut short by leaving the mission ends here, without its final
    // actions or its script: both belong to the mission that goes.
    m_cutsceneMgr.Reset();
    m_bDrawCutscene = 0;
    m_lastWP = m_lastAction = 0;
    m_lastScript = -1;
    // Only the cutscene's pause bit is cleared; the other pause flags stay.
    if (game)
        game->m_timePauseFlags &= ~CCutsceneManager::TIME_PAUSE_BIT;
    delete m_pGameCamera;
    m_pGameCamera = nullptr;

    for (PointSprite*& sprite : m_pTex2D) {
        delete sprite;
        sprite = nullptr;
    }
    m_nTex2DIdx = 0;
    if (game) {
        game->m_nbAllocatedVertex = 0;
        game->m_nbAllocatedFace = 0;
        if (game->m_pPlayerProfile)
            game->m_pPlayerProfile->m_nOrbsPerLevel = 0;
    }
    m_activeWallJump = 1;

    const bool keepCache = bKeepCache && game && m_nCachedLevel == game->nCurrentLevel &&
                           m_nCachedMission == game->nCurrentMission;
    if (!keepCache) {
        delete[] m_globalVertexList;
        m_globalVertexList = nullptr;
        m_globalVertexNumber = 0;
        m_globalLastVertexNumber = 0;
    }

    m_activeTimersNumber = 0;
    m_isMessageActive = 0;
    if (pSoundManager)
        pSoundManager->stopAllSoundsNoFades();
    m_signalScript = -1;
    FreeChests(); // their boxes leave the collision world before it goes
    delete pRigidWorld;
    pRigidWorld = nullptr;

    // A load that stopped part-way leaves nothing open.
    m_objectsLibrary.ReleaseFile();
    if (bResetTextures)
        m_texturesLibrary.CleanUsage(TEXTURES_LEVEL_RANGE);
    if (!keepCache) {
        m_nCachedLevel = -1;
        m_nCachedMission = -1;
        m_objectsLibrary.CleanUsage(OBJECTS_ALL_RANGE);
    }

    m_pHero = nullptr;
    ClearBehaviours();
    FreeActors();
    FreeEntities();
    FreeInstances();
    m_gameResource.CleanUp();
    m_bResourceLoaded = false;
    m_change_camera = -1;
    m_camera_actor_follow = nullptr;
    m_targetActor = nullptr;
    m_pickedActor = nullptr;
    m_YselsTarget = nullptr;

    // Every particle slot is reset, then every manager present, so no effect of the mission keeps
    // running.
    for (int i = 0; i < NUM_PARTICLE_SLOTS; ++i) {
        int slot = i;
        resetParticles(slot);
    }
    for (ParticleManager* pm : mPM)
        if (pm)
            pm->reset();

    // All string packs are freed, the mission's among them, and only packs 0 and 1 are taken back
    // into use.
    if (game && game->m_pStringManager) {
        game->m_pStringManager->FreeAllPack();
        game->m_pStringManager->UsePack(0);
        game->m_pStringManager->UsePack(1);
        game->m_pStringManager->RefreshPacks(0);
    }
    if (game)
        game->m_keyFilter = 0;

    nObjectives = 0;
    m_activeObjectives = 0;
    memset(m_rotInstances, 0, sizeof(m_rotInstances));
    m_bBossIconOn = 0;
    memset(m_block_sparkles_used, 0, sizeof(m_block_sparkles_used));
    memset(m_attack_sparkles_used, 0, sizeof(m_attack_sparkles_used));

    FreeLevelSounds();
    m_bMsgSkippable = 0;

    FreeEffectObjects();
    delete m_pAlarmManager;
    m_pAlarmManager = nullptr;
    delete m_pHintManager;
    m_pHintManager = nullptr;
    for (CTrailMesh*& trail : m_Trails) {
        delete trail;
        trail = nullptr;
    }

    m_ambient_r = m_ambient_g = m_ambient_b = 255;
    m_savedMissionTimer = -1;
    m_fadeAlphaEffectColor = 0xFFFFFF;
    m_fadeAlphaEffect = 0;
    m_escape_timer = 0;
    m_nLevelFrameCnt = 0;
    m_rw_adjustement_num = 0;
    m_needsCombatAmbiance = 0;
    m_det_alm_script = -1;
    m_bAskIfLeftHanded = 1;
    m_bLeftHanded = 0;
    m_AutoWalk = false;
    m_AutoCrouch = false;
    // This pairs with the RegisterSceneLevel(true) of each load step.
    RegisterSceneLevel(false);
}
