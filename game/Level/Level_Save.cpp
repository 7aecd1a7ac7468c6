// The mission checkpoint: the whole state of the running mission in pack 0 of the
// game's storage block, written field by field in a fixed order and read back into
// the same mission freshly initialised. Every actor is named by its class and its
// index in that class's list, so a checkpoint loads only into the mission that
// wrote it; whatever it names is checked against the live mission first.
#include "Actors/Animation/AniMgr.h"
#include "Actors/Entities/CAreaForce.h"
#include "Actors/Entities/CMobilePlatform.h"
#include "Actors/Entities/CPendul.h"
#include "Actors/Entities/LevelObject.h"
#include "Actors/Entities/PotionMgr.h"
#include "Actors/Hero/CActorHero.h"
#include "Actors/Human/CActorHuman.h"
#include "CPlayerProfile.h"
#include "Effects/CWeatherManager.h"
#include "Game.h"
#include "Level/CAlarmManager.h"
#include "Level/CGameCamera.h"
#include "Level/Level.h"
#include "Lib3D/Camera.h"
#include "Lib3D/Lib3D.h"
#include "RigidWorld/RigidWorld.h"
#include "Storage/StorageMgr.h"
#include "common/FileNames.h"
#include "common/SaveBlock.h"
#include "osp/Log.h"

namespace {

// HERO_IDLE_ANIM poses the hero during a snapshot save, CAMERA_SETTLE_STEPS is the number of
// camera updates after a load, and AUDIO_ROW is the number of ints stored for the mission's audio
// row on both sides.
enum { HERO_IDLE_ANIM = 1, CAMERA_SETTLE_STEPS = 100, AUDIO_ROW = LevelDescriptor::AUDIO_SLOTS };

// A suspended script that no trigger ran (Level::m_lastScript) is stored in the
// cutscene's waypoint field as -2 - script, and read back by the same flip:
// values of -1 and above are trigger waypoints, as every record held before.
int FlipScriptResume(int value) { return -2 - value; }

// Returns null when the game, its storage manager or that manager's data is missing; every caller
// then writes or reads nothing (the saves report 1, ClearContinueInfo and LoadGame report 0).
StorageMgr* Storage(cGame* game) { return game && game->pStoreManager && game->pStoreManager->m_pData ? game->pStoreManager : nullptr; }

// Every pack cleared and pack 0 made current, empty, for a save from its start.
StoragePack* FreshFirstPack(StorageMgr* storage)
{
    // All packs are cleared before pack 0 is selected, so the commit that follows keeps nothing
    // from an earlier save in any other pack.
    storage->ClearAllPacks();
    StoragePack* p = storage->SetCurrentPack(0);
    p->Reset();
    return p;
}

// The header is 8 bytes: the magic word, then mission, level, continue flag and minimal flag as
// one byte each, so a value past 255 keeps only its low byte (mission 300 is stored as 44).
// LoadGame reads the same order but skips the mission and level bytes.
void WriteHeader(StoragePack* p, int mission, int level, int canContinue, int minimal)
{
    p->WriteU32(Level::CHECKPOINT_MAGIC);
    p->WriteU8((u8)mission);
    p->WriteU8((u8)level);
    p->WriteU8((u8)canContinue);
    p->WriteU8((u8)minimal);
}

// Each value takes 4 bytes; the count given here must equal the count given to ReadInts at the
// same place in the stream, or every field after it is read from the wrong offset.
void WriteInts(StoragePack* p, const int* v, int n)
{
    for (int i = 0; i < n; i++)
        p->WriteS32(v[i]);
}

void ReadInts(StoragePack* p, int* v, int n)
{
    for (int i = 0; i < n; i++)
        v[i] = p->ReadS32();
}

// The current mission's row of music and ambiences, or null.
s32* AudioRow(cGame* game)
{
    // A negative mission, or one at or past MAX_MISSIONS, gives null: the writer then stores -1 in
    // every slot and the reader leaves the live row untouched.
    LevelDescriptor* desc = game ? game->GetLevelDescriptor() : nullptr;
    if (!desc || game->nCurrentMission < 0 || game->nCurrentMission >= LevelDescriptor::MAX_MISSIONS)
        return nullptr;
    return desc->levelAudio[game->nCurrentMission];
}

} // namespace

// Reports 1 without writing anything when a cutscene plays and IgnoreCutscenes is 0, when there is
// no hero, when the hero is dying or when there is no storage. It reports 0 only when the
// checkpoint overflowed the block.
BOOL Level::SaveGame(BOOL MinimalSave, BOOL IgnoreCutscenes)
{
    CActorHero* hero = HeroActor();
    if ((IsCutscenePlaying() && !IgnoreCutscenes) || !hero || hero->IsDying())
        return 1;
    StorageMgr* storage = Storage(pGame);
    if (!storage)
        return 1;
    // The header, the checkpoint and the trailer go in that order; ReadCheckpoint checks the
    // trailer last to accept the record.
    StoragePack* p = FreshFirstPack(storage);
    SaveGame(p, MinimalSave, 1);
    WriteTrailer(p);
    // A checkpoint cut at the block's end would restore a mission half-way: the
    // commit stores none instead, and the failure is told.
    m_bCheckpointOverflowed = p->Overflowed();
    if (m_bCheckpointOverflowed)
        AppLogException("The checkpoint does not fit the %d-byte storage block; no continue point is kept",
                        (int)StorageMgr::BLOCK_SIZE);
    storage->CommitPackChanges();
    if (m_bCheckpointOverflowed)
        return 0;
    // The banner timer is set only after a write that fit; RunScript sets it to -1 when a cutscene
    // starts or a checkpoint comes in the level's first frames.
    m_savedMissionTimer = SAVED_BANNER_FRAMES;
    return 1;
}

// The profile is saved before the pack is touched. The pack is rewound so the header lands at
// offset 0. With CanContinue 0 or MinimalSave set, only the 8-byte header is written, and LoadGame
// then returns 1 without reading further. Without a game, mission 0 and level 1 are recorded.
BOOL Level::SaveGame(StoragePack* p, BOOL MinimalSave, BOOL CanContinue)
{
    if (pGame && pGame->m_pPlayerProfile)
        pGame->m_pPlayerProfile->SaveProfile();
    p->Reset();
    WriteHeader(p, pGame ? pGame->nCurrentMission : 0, pGame ? pGame->nCurrentLevel : 1, CanContinue, MinimalSave);
    if (CanContinue && !MinimalSave)
        WriteCheckpoint(p);
    return 1;
}

// The field order here must match ReadCheckpoint field for field; a field added on one side must
// be added at the same place on the other. LoadGame also calls this to snapshot the freshly
// initialised mission.
void Level::WriteCheckpoint(StoragePack* p)
{
    // The switched boxes take the count, three ints per box and then one state byte per box; two
    // boxes take 4 + 24 + 2 = 30 bytes.
    p->WriteS32(m_rw_adjustement_num);
    for (int i = 0; i < m_rw_adjustement_num; i++) {
        p->WriteS32(m_rw_adjustement_point[i].x);
        p->WriteS32(m_rw_adjustement_point[i].y);
        p->WriteS32(m_rw_adjustement_point[i].z);
    }
    if (m_rw_adjustement_num > 0)
        p->Write(m_rw_adjustement_state, m_rw_adjustement_num);

    CActorHero* hero = HeroActor();
    if (hero)
        hero->SaveHero(p);
    if (m_pPotionsMgr)
        m_pPotionsMgr->SaveManager(p);
    // Null human slots write nothing, and ReadCheckpoint skips null slots the same way, so the
    // null slots must sit at the same indices when the checkpoint is loaded.
    for (int i = 0; i < nb_of_actors[ACTOR_TYPE_HUMAN]; i++)
        if (actors[ACTOR_TYPE_HUMAN][i])
            static_cast<CActorHuman*>(actors[ACTOR_TYPE_HUMAN][i])->SaveHuman(p);
    for (int i = 0; i < nb_of_actors[ACTOR_TYPE_LEVEL_OBJECT]; i++)
        static_cast<LevelObject*>(actors[ACTOR_TYPE_LEVEL_OBJECT][i])->SaveObject(p);
    for (int i = 0; i < nb_of_actors[ACTOR_TYPE_MOBILE_PLATFORM]; i++)
        static_cast<CMobilePlatform*>(actors[ACTOR_TYPE_MOBILE_PLATFORM][i])->SavePlatform(p);
    for (int i = 0; i < nb_of_actors[ACTOR_TYPE_PENDUL]; i++)
        static_cast<CPendul*>(actors[ACTOR_TYPE_PENDUL][i])->SavePendul(p);
    for (int i = 0; i < nb_of_actors[ACTOR_TYPE_AREA_FORCE]; i++)
        static_cast<CAreaForce*>(actors[ACTOR_TYPE_AREA_FORCE][i])->SaveTheForce(p);

    // No waypoint count is stored: each waypoint takes 6 bytes (flags, then timer), up to
    // MAX_SAVED_WAYPOINTS, and the reader relies on the live resource having the same count.
    const int nWP = m_bResourceLoaded ? m_gameResource.m_nWaypoints : 0;
    for (int i = 0; i < nWP && i < MAX_SAVED_WAYPOINTS; i++) {
        p->WriteS32(m_gameResource.m_waypoints[i].flags);
        p->WriteS16(m_gameResource.m_waypoints[i].timer);
    }

    // The alarm level is kept as one byte; on load, a value above 100 is held at 100.
    p->WriteU8((u8)(m_pAlarmManager ? m_pAlarmManager->GetGlobalAlarmLevel() : 0));
    p->WriteU8(m_activeWallJump);
    p->WriteS32(m_det_alm_script);
    p->WriteS32(m_det_alm_timer_initial);
    p->WriteS32(m_det_alm_timer);
    p->WriteU8(m_det_alm_cool_down);
    // Each objective is 11 ints (44 bytes) in the order type, wID, altitude, actionable, npcType,
    // color, icon, x, y, id, timer, which ReadCheckpoint reads back in the same order.
    p->WriteU8((u8)nObjectives);
    for (int i = 0; i < nObjectives && i < MAX_OBJECTIVES; i++) {
        const OBJECTIVE& o = objectives[i];
        const int v[11] = {o.type, o.wID, o.altitude, o.actionable, o.npcType, o.color, o.icon, o.x, o.y, o.id, o.timer};
        WriteInts(p, v, 11);
    }
    // The instance count is stored so the loader can refuse a mission whose instance list differs;
    // null instances write nothing.
    p->WriteS32(nInstances);
    for (int i = 0; i < nInstances; i++)
        if (pInstances && pInstances[i])
            pInstances[i]->SaveObjState(p);
    if (pLib3D)
        pLib3D->SaveLib3dState(p);
    p->WriteS32(m_ambient_r);
    p->WriteS32(m_ambient_g);
    p->WriteS32(m_ambient_b);
    // The flag byte tells the reader whether a weather block follows. A checkpoint with the flag
    // set is refused by a mission that has no weather manager.
    p->WriteU8(m_weatherManager ? 1 : 0);
    if (m_weatherManager)
        m_weatherManager->Save(p);
    SaveCamera(p);
    // Cutscene fields are written only while one plays. For a suspended script, its index is
    // flipped: script 5 is stored as -7. Otherwise the trigger waypoint is stored as it is, for
    // example 12 or -1.
    const bool cutscene = IsCutscenePlaying();
    p->WriteU8(cutscene ? 1 : 0);
    if (cutscene) {
        p->WriteS32(m_cutscene_sceneId);
        p->WriteS32(m_cutscene_mode);
        p->WriteS32(m_lastScript >= 0 ? FlipScriptResume(m_lastScript) : m_lastWP);
        p->WriteS32(m_lastAction);
    }
    p->WriteS32(m_nUpScreenTimer);
    p->WriteS32(m_nUpScreenMaxTime);
    p->WriteU16(m_escape_timer);
    // AUDIO_ROW ints are written whether or not the mission has a row, so the record length does
    // not depend on it.
    const s32* row = AudioRow(pGame);
    for (int i = 0; i < AUDIO_ROW; i++)
        p->WriteS32(row ? row[i] : -1);
}

// Moves the hero to the waypoint, idle and still, with his victim, target and attached object
// cleared; it writes the checkpoint and then restores every value it changed, so play carries on
// where it was while the checkpoint holds the hero at the waypoint. It reports 1 even when it
// saves nothing.
BOOL Level::SaveGameWithSnap(WAYPOINT* wp)
{
    CActorHero* hero = HeroActor();
    if (!hero || !wp)
        return 1;
    const Vector3d position = hero->position;
    const G3DXVECTOR3 pos = hero->m_vPos, spd = hero->m_vSpd, acc = hero->m_vAcc;
    const ZabrinState::_enum state = hero->m_state, prevState = hero->m_prevState;
    CAniMgr* anim = hero->m_pAnimation;
    const int animId = anim ? anim->GetCurrentAnim() : -1;
    const int frame = anim ? anim->GetCurrentFrame() : 0;
    if (anim)
        anim->SetAnim(HERO_IDLE_ANIM, CActor::ANIM_MODE, 0);
    hero->position = Vector3d(wp->x, wp->y, wp->z);
    // The waypoint coordinates are scaled the same way ACT_TELEPORT scales them: x = 100 gives
    // 65536, and x = 250 gives 163840.
    hero->m_vPos = G3DXVECTOR3(wp->x * 65536 / 100, wp->y * 65536 / 100, wp->z * 65536 / 100);
    hero->m_vSpd = hero->m_vAcc = G3DXVECTOR3(0, 0, 0);
    hero->m_state = hero->m_prevState = ZabrinState::IDLE;
    CActor* victim = hero->m_victim;
    CActor* target = hero->m_targetActor;
    CActor* attached = hero->m_attachedObject;
    hero->m_victim = hero->m_targetActor = hero->m_attachedObject = nullptr;

    // Cutscenes are not ignored here, so during a cutscene nothing is written, yet the hero is
    // still restored below.
    SaveGame(0, 0);

    hero->m_victim = victim;
    hero->m_targetActor = target;
    hero->m_attachedObject = attached;
    hero->position = position;
    hero->m_vPos = pos;
    hero->m_vSpd = spd;
    hero->m_vAcc = acc;
    hero->m_state = state;
    hero->m_prevState = prevState;
    // The animation is put back only if one was current. The frame is set after SetAnim so that it
    // applies to the restored animation.
    if (anim && animId >= 0) {
        anim->SetAnim(animId, CActor::ANIM_MODE, 0);
        anim->SetFrame(frame);
    }
    return 1;
}

// Keeps the current mission and level but writes only a header with continue 0 and minimal 1, so a
// later LoadGame starts the mission from its start. It reports 0 when there is no storage.
BOOL Level::ClearContinueInfo()
{
    StorageMgr* storage = Storage(pGame);
    if (!storage)
        return 0;
    StoragePack* p = FreshFirstPack(storage);
    SaveGame(p, 1, 0);
    storage->CommitPackChanges();
    return 1;
}

// Writes the header for mission 0, level 1, with no continue point. It reports 1 even when there
// is no storage.
BOOL Level::ClearGame()
{
    StorageMgr* storage = Storage(pGame);
    if (!storage)
        return 1;
    StoragePack* p = FreshFirstPack(storage);
    WriteHeader(p, 0, 1, 0, 1);
    storage->CommitPackChanges();
    return 1;
}

// LoadCamera reads the followed actor back as a class, then an index, and takes -1 as none. The
// result is true only when both the game camera and the renderer camera report success; a missing
// camera counts as failure and writes nothing of its own.
BOOL Level::SaveCamera(StoragePack* pack)
{
    if (m_camera_actor_follow) {
        pack->WriteEx(m_camera_actor_follow);
    } else {
        pack->WriteS32(-1);
    }
    pack->WriteS32(m_change_camera);
    pack->WriteU8(m_bRepositionCamera);
    // The fixed block is 8 offsets, 3 new offsets, 3 FOV values, the type, 8 angles, 5 rotating
    // values, the hero's direction offset and the two shake values, all read back in this order.
    const int offsets[8] = {m_minXOffset, m_maxXOffset, m_minYOffset, m_maxYOffset,
                            m_minZOffset, m_maxZOffset, m_lookAtOffsetZMin, m_lookAtOffsetZMax};
    WriteInts(pack, offsets, 8);
    const int newOffsets[3] = {m_targetXOffsetFromMidle, m_verticalBackOffset, m_verticalFrontOffset};
    WriteInts(pack, newOffsets, 3);
    const int fov[3] = {m_newFov, m_fovStep, m_stepsToChangeFov};
    WriteInts(pack, fov, 3);
    pack->WriteS32(m_cameraType);
    WriteInts(pack, m_cameraAngles, 8);
    const int rotating[5] = {m_cameraCenterX, m_cameraCenterY, m_cameraZOffsetTarget, m_cameraZOffsetEyePos,
                             m_cameraRadiusOffset};
    WriteInts(pack, rotating, 5);
    CActorHero* hero = HeroActor();
    pack->WriteS32(hero ? hero->dir_offset : 0);
    pack->WriteS32(m_explosion_shake);
    pack->WriteS32(m_explosion_intensity);
    const int game = m_pGameCamera ? m_pGameCamera->SaveCamera(pack) : 0;
    const int renderer = pCamera ? pCamera->SaveCamera(pack) : 0;
    return game && renderer;
}

// A followed actor with a bad class or index does not stop the reading: every field is still read
// so the stream stays aligned, the follow stays null and false is returned.
bool Level::LoadCamera(StoragePack* pack)
{
    bool ok = true;
    const int actorClass = pack->ReadS32();
    m_camera_actor_follow = nullptr;
    if (actorClass != -1) {
        const int index = pack->ReadS32();
        if (actorClass < 0 || actorClass >= NUM_ACTOR_CLASSES || index < 0 || index >= nb_of_actors[actorClass])
            ok = false;
        else
            m_camera_actor_follow = actors[actorClass][index];
    }
    m_change_camera = pack->ReadS32();
    m_bRepositionCamera = pack->ReadU8();
    int* offsets[8] = {&m_minXOffset, &m_maxXOffset, &m_minYOffset, &m_maxYOffset,
                       &m_minZOffset, &m_maxZOffset, &m_lookAtOffsetZMin, &m_lookAtOffsetZMax};
    for (int* v : offsets)
        *v = pack->ReadS32();
    // The update flags are raised on every load, whatever values were read.
    m_bMustUpdateOffsets = 1;
    m_targetXOffsetFromMidle = pack->ReadS32();
    m_verticalBackOffset = pack->ReadS32();
    m_verticalFrontOffset = pack->ReadS32();
    m_bMustUpdateNewCameraOffsets = 1;
    m_newFov = pack->ReadS32();
    m_fovStep = pack->ReadS32();
    m_stepsToChangeFov = pack->ReadS32();
    m_bMustUpdateFov = 1;
    m_cameraType = pack->ReadS32();
    ReadInts(pack, m_cameraAngles, 8);
    m_cameraCenterX = pack->ReadS32();
    m_cameraCenterY = pack->ReadS32();
    m_cameraZOffsetTarget = pack->ReadS32();
    m_cameraZOffsetEyePos = pack->ReadS32();
    m_cameraRadiusOffset = pack->ReadS32();
    const int dirOffset = pack->ReadS32();
    if (CActorHero* hero = HeroActor())
        hero->dir_offset = dirOffset;
    m_explosion_shake = pack->ReadS32();
    m_explosion_intensity = pack->ReadS32();
    if (m_pGameCamera)
        m_pGameCamera->LoadCamera(pack);
    if (pCamera)
        pCamera->LoadCamera(pack);
    // For camera type 0, and only when the followed actor was valid, the game camera's update runs
    // CAMERA_SETTLE_STEPS times at once before play resumes.
    if (m_cameraType == 0 && m_pGameCamera && ok)
        for (int i = 0; i < CAMERA_SETTLE_STEPS; i++)
            m_pGameCamera->UpdateNew(1, 1);
    return ok;
}

// Returns 0 when there is no storage, when pack 0 holds 3 bytes or fewer, or when the magic does
// not match. It returns 1 when the header has no continue point or is minimal (the mission stays
// freshly initialised), 1 when the checkpoint is accepted, and LOAD_REJECTED when it is refused.
// The profile is loaded first in every case.
int Level::LoadGame()
{
    if (pGame && pGame->m_pPlayerProfile)
        pGame->m_pPlayerProfile->LoadProfile(false);
    StorageMgr* storage = Storage(pGame);
    if (!storage || storage->PackSize(0) <= 3)
        return 0;
    StoragePack* p = storage->SetCurrentPack(0);
    p->Reset();
    if (p->ReadU32() != CHECKPOINT_MAGIC)
        return 0;
    // The mission and level bytes are skipped: they are not compared with the running mission.
    p->ReadU8();
    p->ReadU8();
    const int canContinue = p->ReadU8();
    const int minimal = p->ReadU8();
    if (!canContinue || minimal)
        return 1;

    // The freshly initialised mission is kept aside first: a checkpoint refused
    // half-way is undone by reading it back, and the mission starts clean.
    u8* fresh = new u8[StorageMgr::BLOCK_SIZE];
    // When the allocation gives null, the snapshot gets size 0 and is neither written nor read
    // back.
    StoragePack snapshot(fresh, fresh ? (int)StorageMgr::BLOCK_SIZE : 0);
    if (fresh) {
        WriteCheckpoint(&snapshot);
        WriteTrailer(&snapshot);
    }
    const char* refused = ReadCheckpoint(p);
    if (refused) {
        AppLogException("The checkpoint in \"%s\" does not fit this mission (%s); the mission starts from its start",
                        KFile_Save, refused);
        KeepDamagedSave(KFile_Save);
        // The snapshot is read back only if it fit. Its stored size is set to what was written and
        // it is rewound, so ReadCheckpoint reads exactly that record; the result of that read is
        // not checked.
        if (fresh && !snapshot.Overflowed()) {
            snapshot.SetStoredSize(snapshot.Size());
            snapshot.Reset();
            ReadCheckpoint(&snapshot);
        }
        // The refused checkpoint is replaced with a header that has no continue point, so the next
        // LoadGame does not try it again.
        ClearContinueInfo();
    }
    delete[] fresh;
    return refused ? (int)LOAD_REJECTED : 1;
}

void Level::WriteTrailer(StoragePack* p)
{
    p->WriteU32(TRAILER_0);
    p->WriteU32(CHECKPOINT_MAGIC);
    p->WriteU32(TRAILER_2);
}

// Returns null when the record is accepted, or a short name of the part that failed, which
// LoadGame logs. Fields assigned before a refusal stay assigned, which is why LoadGame keeps a
// snapshot. The box switches, the audio row and the cutscene start are applied only after the
// trailer matches.
const char* Level::ReadCheckpoint(StoragePack* p)
{
    // Each check refuses the checkpoint as soon as a count or an index does not
    // fit the live mission: nothing past it is read.
    const int nBoxes = p->ReadS32();
    // The count is checked before anything is read into the fixed-size local arrays.
    if (nBoxes < 0 || nBoxes > MAX_BOX_SWITCHES)
        return "switched boxes";
    // The switches are applied once the whole checkpoint is taken.
    G3DXVECTOR3 points[MAX_BOX_SWITCHES];
    u8 states[MAX_BOX_SWITCHES];
    for (int i = 0; i < nBoxes; i++) {
        points[i].x = p->ReadS32();
        points[i].y = p->ReadS32();
        points[i].z = p->ReadS32();
    }
    if (nBoxes > 0)
        p->Read(states, nBoxes);

    CActorHero* hero = HeroActor();
    if (!hero)
        return "no hero";
    // The hero is refused on any nonzero result, and the other actors only on a negative one; area
    // forces are loaded without a check.
    if (hero->LoadHero(p) != 0)
        return "hero";
    if (m_pPotionsMgr && m_pPotionsMgr->LoadManager(p) < 0)
        return "orbs";
    for (int i = 0; i < nb_of_actors[ACTOR_TYPE_HUMAN]; i++)
        if (actors[ACTOR_TYPE_HUMAN][i] && static_cast<CActorHuman*>(actors[ACTOR_TYPE_HUMAN][i])->LoadHuman(p) < 0)
            return "NPC";
    for (int i = 0; i < nb_of_actors[ACTOR_TYPE_LEVEL_OBJECT]; i++)
        if (static_cast<LevelObject*>(actors[ACTOR_TYPE_LEVEL_OBJECT][i])->LoadObject(p) < 0)
            return "level object";
    for (int i = 0; i < nb_of_actors[ACTOR_TYPE_MOBILE_PLATFORM]; i++)
        if (static_cast<CMobilePlatform*>(actors[ACTOR_TYPE_MOBILE_PLATFORM][i])->LoadPlatform(p) < 0)
            return "platform";
    for (int i = 0; i < nb_of_actors[ACTOR_TYPE_PENDUL]; i++)
        if (static_cast<CPendul*>(actors[ACTOR_TYPE_PENDUL][i])->LoadPendul(p) < 0)
            return "pendulum";
    for (int i = 0; i < nb_of_actors[ACTOR_TYPE_AREA_FORCE]; i++)
        static_cast<CAreaForce*>(actors[ACTOR_TYPE_AREA_FORCE][i])->LoadTheForce(p);

    const int nWP = m_bResourceLoaded ? m_gameResource.m_nWaypoints : 0;
    for (int i = 0; i < nWP && i < MAX_SAVED_WAYPOINTS; i++) {
        m_gameResource.m_waypoints[i].flags = p->ReadS32();
        m_gameResource.m_waypoints[i].timer = p->ReadS16();
    }

    const int alarm = p->ReadU8();
    if (m_pAlarmManager)
        m_pAlarmManager->SetGlobalAlarmLevel(alarm > 100 ? 100 : alarm);
    m_activeWallJump = p->ReadU8();
    m_det_alm_script = p->ReadS32();
    m_det_alm_timer_initial = p->ReadS32();
    m_det_alm_timer = p->ReadS32();
    m_det_alm_cool_down = p->ReadU8();
    // The count is checked before nObjectives changes, so a refused record leaves the live
    // objective list as it was.
    const int nObj = p->ReadU8();
    if (nObj > MAX_OBJECTIVES)
        return "objectives";
    nObjectives = nObj;
    for (int i = 0; i < nObj; i++) {
        OBJECTIVE& o = objectives[i];
        int* v[11] = {&o.type, &o.wID, &o.altitude, &o.actionable, &o.npcType, &o.color, &o.icon, &o.x, &o.y, &o.id,
                      &o.timer};
        for (int* x : v)
            *x = p->ReadS32();
    }
    // The stored count must equal the live one exactly.
    if (p->ReadS32() != nInstances)
        return "instances";
    for (int i = 0; i < nInstances; i++)
        if (pInstances && pInstances[i])
            pInstances[i]->LoadObjState(p);
    if (pLib3D)
        pLib3D->LoadLib3dState(p);
    m_ambient_r = p->ReadS32();
    m_ambient_g = p->ReadS32();
    m_ambient_b = p->ReadS32();
    if (p->ReadU8()) {
        if (!m_weatherManager)
            return "weather";
        m_weatherManager->Load(p);
    }
    if (!LoadCamera(p))
        return "camera";
    // A cutscene in progress restarts from its beginning once the whole record is
    // accepted; the suspended script resumes from the remembered action after it.
    const bool cutscene = p->ReadU8() != 0;
    if (cutscene) {
        m_cutscene_sceneId = p->ReadS32();
        m_cutscene_mode = p->ReadS32();
        const int resume = p->ReadS32();
        m_lastAction = p->ReadS32();
        // Decodes what WriteCheckpoint stored. -7 gives m_lastScript 5 and m_lastWP -1. A waypoint
        // of 12 gives m_lastScript -14 and m_lastWP 12. -1 gives -1 for both. Any negative
        // m_lastScript makes ResumeSuspendedScript go through the trigger.
        m_lastScript = FlipScriptResume(resume);
        m_lastWP = m_lastScript >= 0 ? -1 : resume;
        // The scene index is checked against the resource's cutscene count after the fields are
        // assigned.
        if (m_cutscene_sceneId < 0 || m_cutscene_sceneId >= m_gameResource.m_nCutscenes)
            return "cutscene";
    }
    m_nUpScreenTimer = p->ReadS32();
    m_nUpScreenMaxTime = p->ReadS32();
    m_escape_timer = p->ReadU16();
    s32 row[AUDIO_ROW];
    for (s32& id : row)
        id = p->ReadS32();
    // The trailer shows that nothing was cut: its last byte is never stored.
    const u32 t0 = p->ReadU32(), t1 = p->ReadU32(), t2 = p->ReadU32();
    // If a count earlier in the record did not match the writer's, these three words are read from
    // the wrong offset and fail to match, so a misaligned record is refused here as well.
    if (t0 != TRAILER_0 || t1 != CHECKPOINT_MAGIC || (t2 & 0xFFFFFF) != (TRAILER_2 & 0xFFFFFF))
        return "cut";
    // The audio row reaches the live descriptor only after the trailer matches.
    if (s32* live = AudioRow(pGame))
        for (int i = 0; i < AUDIO_ROW; i++)
            live[i] = row[i];
    // The count, points and states are committed together, and each box is enabled in the rigid
    // world when its state byte is nonzero.
    m_rw_adjustement_num = nBoxes;
    for (int i = 0; i < nBoxes; i++) {
        m_rw_adjustement_point[i] = points[i];
        m_rw_adjustement_state[i] = states[i];
        if (pRigidWorld)
            pRigidWorld->EnableAABox(points[i], (signed char)(states[i] != 0));
    }
    if (cutscene)
        m_cutsceneMgr.Init(m_cutscene_sceneId, m_cutscene_mode);
    return nullptr;
}
