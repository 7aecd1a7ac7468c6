// One frame of the running mission, in a fixed order: the debug end of mission,
// the first frame after loading, slow motion, alarm and hints, rotating scene
// instances, the alarm time-out, the music, the death of the hero, the level
// switch, the cutscene or tutorial frame, the trigger sweep and objectives, then
// the actors, managers, camera and effects of the play frame.
#include "Actors/Animation/AniMgr.h"
#include "Actors/CActorDummy.h"
#include "Actors/Entities/CFireball.h"
#include "Actors/Entities/PotionMgr.h"
#include "Actors/Entities/Tar.h"
#include "Actors/Hero/CActorHero.h"
#include "CPlayerProfile.h"
#include "CTrailMesh.h"
#include "Effects/CWeatherManager.h"
#include "Effects/FootPrints.h"
#include "Effects/ParticleManager.h"
#include "Game.h"
#include "KeyPadWrapper/DeviceKey.h"
#include "Level/CAlarmManager.h"
#include "Level/CGameCamera.h"
#include "Level/CHintManager.h"
#include "Level/Level.h"
#include "Lib3D/Camera.h"
#include "LevelDescriptor.h"
#include "SceneObject.h"
#include "Sound/SoundManager.h"
#include "osp/Io.h"

namespace {

enum {
    SND_COMBAT = 1, SND_DEATH = 22, SND_ESCAPE = 23, SND_JINGLE_FIRST = 65, SND_JINGLE_LAST = 69,
    SND_GUARD_IDLE_FIRST = 121, SND_GUARD_IDLE_LAST = 125, MUSIC_DISTANCE = 50
};
enum { ACT_END_MISSION = 300, ACT_END_MISSION_MOVIE = 413, DEBUG_SWITCH_FRAMES = 8 };
enum { SWITCH_NEXT = 1, SWITCH_MOVIE = 2, LAST_LEVEL = 255 };
enum { AMBIENCE_FIRST_FRAME = 3, AMBIENCE_SLOTS = 4 };
// This must match the normal step SetSlowMotionTarget uses, or full speed would no longer read as
// exactly 65536 below.
enum { NORMAL_STEP = 787, FULL_SPEED = 100 };
enum { CAMERA_DEFAULT = 0, CAMERA_CLASSIC = 1 };
// The longest movie name a script string may give ("/Res/" + name + ".mv").
enum { MOVIE_NAME_MAX = 32 };

bool IsDeadOrFailed(int state) { return state == ZabrinState::DEAD || state == ZabrinState::FAILURE; }

} // namespace

// A 16.16 speed factor: 787 gives 65536, and a step of 393 gives 393 × 65536 / 787 = 32726.
int Level::GetTimeStep()
{
    return g_frameIncrement == NORMAL_STEP ? 65536 : g_frameIncrement * 65536 / NORMAL_STEP;
}

// Truncation can lose a percent: a 50 percent target stored as 393 reads back as 49.
int Level::GetSlowMotionTarget()
{
    return g_frameIncrementTarget * 100 / NORMAL_STEP;
}

// The gap to the target halves each frame: 787 toward 393 runs 590, 491, 442, 417, 405, 399, 396,
// 394, 393. CAniMgr takes the speed on a scale where 256 is normal, so 393 gives 127.
void Level::UpdateSlowMotion()
{
    if (g_frameIncrement == g_frameIncrementTarget)
        return;
    g_frameIncrement = (g_frameIncrement + g_frameIncrementTarget) / 2;
    if (g_frameIncrement != NORMAL_STEP)
        CAniMgr::SetFrameIncrement(g_frameIncrement * 256 / NORMAL_STEP);
}

// When the table is full or the delay is not positive, the timer runs at once and −1 is returned.
// A returned slot is not stable, because UpdateTimers moves the last timer into freed slots.
int Level::AddTimer(s16 timer, s16 type, void* p0, void* p1, void* p2, void* p3, void* p4)
{
    if (m_activeTimersNumber >= MAX_ACTIVE_TIMERS || timer <= 0) {
        ExecuteTimer(type, p0, p1, p2, p3, p4);
        return -1;
    }
    const int slot = m_activeTimersNumber++;
    m_activeTimers[slot] = ActiveTimer{timer, type, p0, p1, p2, p3, p4};
    return slot;
}

void Level::UpdateTimers()
{
    for (int i = 0; i < m_activeTimersNumber; i++) {
        ActiveTimer& t = m_activeTimers[i];
        if (--t.m_timer > 0)
            continue;
        ExecuteTimer(t.m_type, t.m_param0, t.m_param1, t.m_param2, t.m_param3, t.m_param4);
        // The last timer takes this slot and waits for the next frame.
        t = m_activeTimers[--m_activeTimersNumber];
    }
}

void Level::ExecuteTimer(s16, void*, void*, void*, void*, void*) {}

int Level::CheckTimers(CActor* actor)
{
    for (int i = 0; i < m_activeTimersNumber; i++)
        if (m_activeTimers[i].m_timer > 0 && m_activeTimers[i].m_param0 == actor)
            return 1;
    return 0;
}

// Takes the first idle slot, one with no frames left, by copy. With every slot busy the instance
// is dropped.
void Level::AddRotatingInstance(RotatingInstance* ri)
{
    for (RotatingInstance& slot : m_rotInstances) {
        if (slot.nFrames == 0) {
            slot = *ri;
            return;
        }
    }
}

void Level::ClearRotatingInstances()
{
    for (RotatingInstance& slot : m_rotInstances)
        slot = RotatingInstance();
}

void Level::UpdateRotatingInstances()
{
    for (RotatingInstance& ri : m_rotInstances) {
        if (ri.nFrames <= 0)
            continue;
        // The remainder carries over: 100 over 3 frames turns 33, then 67 / 2 = 33, then 34 / 1 =
        // 34, exactly 100 in all.
        const int step = ri.nTgtAngle / ri.nFrames;
        SceneObject* obj = ri.nObjIdx >= 0 && ri.nObjIdx < nInstances && pInstances ? pInstances[ri.nObjIdx] : nullptr;
        if (obj)
            obj->SetZRot(obj->GetZRot() + step);
        ri.nFrames--;
        ri.nTgtAngle = (s16)(ri.nTgtAngle - step);
        if (ri.nFrames != 0)
            continue;
        // The final angle, masked to 0..4095, picks the activation script. Any other angle, or a
        // missing scene object, runs the reset script.
        const bool atActivation = obj && (obj->GetZRot() & 4095) == ri.nActivationAngle;
        RunScript(atActivation ? ri.nActivationScript : ri.nResetScript, 0, 0);
    }
}

void Level::StartUpScreenTimer(int maxTime)
{
    m_nUpScreenMaxTime = maxTime;
    m_nUpScreenTimer = 0;
}

// Entry 0 is the mission's music and entries 1..4 its ambience sounds. Null without a descriptor
// or with the mission out of range.
const s32* Level::MissionAudio()
{
    LevelDescriptor* desc = pGame ? pGame->GetLevelDescriptor() : nullptr;
    const int mission = pGame ? pGame->nCurrentMission : -1;
    if (!desc || mission < 0 || mission >= LevelDescriptor::MAX_MISSIONS)
        return nullptr;
    return desc->levelAudio[mission];
}

// While F3 is held, every end-of-mission action in every script is applied in turn, so the last
// one found decides the next level. The movie variant's level and mission come after two movie
// parameters, and the mission is stored minus one.
void Level::DebugEndOfMission()
{
    if (!pGame || !(pGame->_keysCurrent & Key_F3) || !m_bResourceLoaded)
        return;
    for (int s = 0; s < m_gameResource.m_nScripts; s++) {
        SCRIPT* script = m_gameResource.GetScript(8, -1, s);
        for (int a = 0; script && a < script->nActions; a++) {
            SCRIPT_ACTION& act = script->pActions[a];
            if (act.type != ACT_END_MISSION && act.type != ACT_END_MISSION_MOVIE)
                continue;
            const bool movie = act.type == ACT_END_MISSION_MOVIE;
            const int first = movie ? 2 : 0;
            if (act.nParams <= first + 1 || !act.pParams)
                continue;
            m_nextLevel = (u8)act.pParams[first];
            m_nextMission = (u8)(act.pParams[first + 1] - 1);
            if (movie)
                m_pVideoScriptAction = &act;
            if (pGame->m_pPlayerProfile)
                pGame->m_pPlayerProfile->NewNextPoint(m_nextLevel, m_nextMission);
            m_levelSwitchTimer = DEBUG_SWITCH_FRAMES;
            pGame->InitFadeScreen(1, 0, 1, 1);
            m_switchingLevels = movie ? SWITCH_MOVIE : SWITCH_NEXT;
        }
    }
}

// The countdown restarts whenever no alarm is up. Under an alarm it runs only when cool-down is
// off or the alarm is at 100. At zero the script runs once, and −1 stops any further run.
void Level::UpdateAlarmTimeout()
{
    if (!m_pAlarmManager || m_pAlarmManager->GetGlobalAlarmLevel() == 0) {
        m_det_alm_timer = m_det_alm_timer_initial;
        return;
    }
    if (m_det_alm_script < 0)
        return;
    if ((!m_det_alm_cool_down || m_pAlarmManager->GetGlobalAlarmLevel() == 100) && m_det_alm_timer > 0)
        m_det_alm_timer--;
    if (m_det_alm_timer == 0) {
        RunScript(m_det_alm_script, 0, 0);
        m_det_alm_script = -1;
    }
}

void Level::UpdateMusic()
{
    SoundManager* snd = pSoundManager;
    if (!snd)
        return;
    const s32* audio = MissionAudio();
    const int music = audio ? audio[0] : -1;
    // The music player answers isPlaying for any music: the jingle is told by
    // the id it plays, or every music would hold the escape timer.
    const int playing = snd->PlayingMusicId();
    const bool jingle = playing >= SND_JINGLE_FIRST && playing <= SND_JINGLE_LAST;
    const int alarm = m_pAlarmManager ? m_pAlarmManager->GetGlobalAlarmLevel() : 0;
    CActorHero* hero = HeroActor();
    const int state = hero ? (int)hero->m_state : -1;
    auto stopMusic = [&]() {
        if (music >= 0)
            snd->stopSound(music, 0);
    };

    // Music priority: death music while dead or failed, then the escape timer, then combat, then
    // the mission's own music.
    if (IsDeadOrFailed(state)) {
        m_escape_timer = 0;
        snd->stopSound(SND_COMBAT, 0);
        snd->stopSound(SND_ESCAPE, 0);
        stopMusic();
        if (!snd->isPlaying(SND_DEATH))
            snd->playSound1D(SND_DEATH, MUSIC_DISTANCE);
        if (state == ZabrinState::DEAD)
            m_det_alm_script = -1;
    } else if (m_escape_timer != 0 && !jingle) {
        if (--m_escape_timer == 0) {
            snd->stopSound(SND_ESCAPE, 0);
        } else {
            snd->stopSound(SND_DEATH, 0);
            snd->stopSound(SND_COMBAT, 0);
            stopMusic();
            if (!snd->isPlaying(SND_ESCAPE))
                snd->playSound1D(SND_ESCAPE, MUSIC_DISTANCE);
        }
    } else if (m_needsCombatAmbiance || alarm != 0) {
        // While the alarm cools down the combat music fades and stays off.
        if (!m_needsCombatAmbiance && m_pAlarmManager && m_pAlarmManager->IsAlarmCoolingDown()) {
            snd->stopSound(SND_COMBAT, 1);
        } else {
            snd->stopSound(SND_ESCAPE, 0);
            stopMusic();
            if (!snd->isPlaying(SND_COMBAT) && !jingle)
                snd->playSound1D(SND_COMBAT, MUSIC_DISTANCE);
        }
        // A combat music request holds for one frame only.
        m_needsCombatAmbiance = 0;
    } else {
        snd->stopSound(SND_DEATH, 0);
        snd->stopSound(SND_COMBAT, 0);
        snd->stopSound(SND_ESCAPE, 0);
        if (music >= 0 && !snd->isPlaying(music) && !jingle)
            snd->playSound1D(music, MUSIC_DISTANCE);
    }
    // Any alarm silences the mission music and the guards' idle sounds whatever was chosen above.
    if (alarm != 0) {
        stopMusic();
        for (int id = SND_GUARD_IDLE_FIRST; id <= SND_GUARD_IDLE_LAST; id++)
            snd->stopSound(id, 0);
    }
}

// n is the highest slot that has a sound. A new ambience starts only when no music and none of the
// slots are playing. A random slot from 1 upward is picked, and an unset slot picked in between
// plays nothing this frame.
void Level::PlayAmbianceSounds()
{
    const s32* audio = MissionAudio();
    if (!audio || !pSoundManager)
        return;
    int n = 0;
    bool silent = !pSoundManager->isMusicPlaying();
    for (int k = 1; k <= AMBIENCE_SLOTS; k++) {
        if (audio[k] < 0)
            continue;
        n = k;
        silent = silent && !pSoundManager->isPlaying(audio[k]);
    }
    if (n == 0 || !silent)
        return;
    const int id = audio[1 + getRand(0, n - 1)];
    if (id >= 0)
        pSoundManager->playSound1D(id, MUSIC_DISTANCE);
}

bool Level::MovieNameFromString(int stringId, char* out, int outSize)
{
    const u16* text = getString(stringId & 0xFFFF);
    if (!text || outSize <= 1)
        return false;
    int n = 0;
    // Copying stops at the end of the text, at the buffer's room or at MOVIE_NAME_MAX. Any
    // character above 0x7F rejects the name outright.
    for (; text[n] && n < outSize - 1 && n < MOVIE_NAME_MAX; n++) {
        const u16 c = text[n];
        if (c > 0x7F)
            return false;
        out[n] = (char)c;
    }
    // A character left over means the copy hit a limit.
    if (text[n])
        return false; // longer than a movie name may be
    out[n] = '\0';
    return Osp::Io::IsPlainFileName(out, MOVIE_NAME_MAX) && IsMovieName(out);
}

// Only letters, digits and underscores, and at least one of them.
bool Level::IsMovieName(const char* name)
{
    if (!name[0])
        return false;
    for (const char* p = name; *p; p++) {
        const char c = *p;
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    }
    return true;
}

// On a plain end of mission, the combat movie unlocked last is read before and after the new
// unlock point. A change means a new combat movie, which sends the game to the combat tutorial
// instead of the next level. LAST_LEVEL ends the game. Any other switch plays the scripted movie.
void Level::SwitchLevel()
{
    CPlayerProfile* profile = pGame ? pGame->m_pPlayerProfile : nullptr;
    if (m_switchingLevels == SWITCH_NEXT) {
        m_switchingLevels = 0;
        int lastMovie = -1;
        bool newMovie = false;
        if (profile) {
            profile->RefreshLastUnlockedCombatMovie();
            lastMovie = profile->m_lastUnlockedCombatMovie;
            profile->NewUnlockPoint(pGame->nCurrentLevel, pGame->nCurrentMission, m_nextLevel, m_nextMission);
            profile->RefreshLastUnlockedCombatMovie();
            newMovie = profile->m_lastUnlockedCombatMovie != lastMovie;
        }
        if (m_nextLevel == LAST_LEVEL) {
            if (m_pStates)
                m_pStates->EndGame();
        } else if (newMovie) {
            ClearMission(0, true);
            if (m_pStates)
                m_pStates->CombatTutorial();
        } else if (m_pStates) {
            m_pStates->LoadNextLevel(m_nextLevel, m_nextMission);
        }
        return;
    }
    m_switchingLevels = 0;
    const SCRIPT_ACTION* act = m_pVideoScriptAction;
    char name[MOVIE_NAME_MAX + 1];
    // The movie action keeps the name's string ID in parameter 0, the intro in parameter 1 and the
    // loop in parameter 4, and all are read before ClearMission runs.
    const int p0 = act && act->nParams > 0 ? act->pParams[0] : -1;
    const int intro = act && act->nParams > 1 ? act->pParams[1] : -1;
    const int loop = act && act->nParams > 4 ? act->pParams[4] : -1;
    const bool named = MovieNameFromString(p0, name, sizeof name);
    ClearMission(0, true);
    if (!m_pStates)
        return;
    // A name that could leave the resource folder plays no movie: the next
    // mission loads as after a plain end of mission.
    if (named)
        m_pStates->PlayVideoCutscene(name, intro, loop);
    else
        m_pStates->LoadNextLevel(m_nextLevel, m_nextMission);
}

// Tilts the camera on two axes by a random amount up to the amplitude, with a random sign for
// each.
void Level::ShakeCamera(int amplitude)
{
    if (!pCamera)
        return;
    const int a = getRand(0, amplitude);
    pCamera->rotDX(getRand(0, 1000) & 1 ? -a : a, 4, 0);
    const int b = getRand(0, amplitude);
    pCamera->rotDZ(getRand(0, 1000) & 1 ? -b : b, 4, 0);
    pCamera->update();
}

// The hero's current target actor is skipped, and so are inactive objects.
void Level::UpdateLevelObjects(CActorHero* hero)
{
    CActor* target = hero ? hero->m_targetActor : nullptr;
    for (int i = 0; i < nb_of_actors[ACTOR_TYPE_LEVEL_OBJECT]; i++) {
        CActor* a = actors[ACTOR_TYPE_LEVEL_OBJECT][i];
        if (a && a != target && a->IsActive())
            a->Update();
    }
}

void Level::UpdateSharedEffects()
{
    for (CFireball* f : m_fireballs)
        if (f && f->m_isUsed)
            f->Update();
    for (int i = 0; m_tars && i < m_numTarpits; i++)
        if (m_tars[i])
            m_tars[i]->Update();
    UpdateChests();
    for (CTrailMesh* t : m_Trails)
        if (t)
            t->Update();
}

void Level::UpdateActorList(int type, bool onlyActive, bool onlyInitialWPEnabled)
{
    for (int i = 0; actors[type] && i < nb_of_actors[type]; i++) {
        CActor* a = actors[type][i];
        if (!a || (onlyActive && !a->IsActive()) || (onlyInitialWPEnabled && !a->IsInitialWPEnabled()))
            continue;
        a->Update();
    }
}

// A cutscene frame updates only weather, footprints, potions, the cutscene itself, shakes and
// these actor lists. Behaviours come last.
void Level::Level_UpdateCutscene()
{
    if (m_weatherManager)
        m_weatherManager->update();
    if (m_pFootPrints)
        m_pFootPrints->Update();
    if (m_pPotionsMgr)
        m_pPotionsMgr->Update();
    m_bRepositionCamera = 1;
    if (pGame)
        m_cutsceneMgr.HandleKeys(pGame->_keysCurrent, pGame->_keysPressed);
    m_cutsceneMgr.Update();
    if (m_explosion_shake != 0) {
        ShakeCamera(m_explosion_shake);
        m_explosion_shake--;
    }
    UpdateActorList(ACTOR_TYPE_PENDUL, false, false);
    UpdateActorList(ACTOR_TYPE_MOBILE_PLATFORM, false, false);
    UpdateLevelObjects(HeroActor());
    UpdateSharedEffects();
    UpdateActorList(ACTOR_TYPE_SUPPLY_BOX, false, false);
    // Last, once the cutscene has moved its actors.
    UpdateBehaviours(true);
}

// After a camera reposition, an idle hero is set to idle again. The quorvanation camera takes over
// when it reports handling the frame. Dying or death starts the zoom-in once from the normal
// camera. A tutorial freezes the camera, and a camera type other than the first two uses the
// rotating camera.
void Level::UpdateGameCamera()
{
    CActorHero* hero = HeroActor();
    if (m_bRepositionCamera) {
        m_bRepositionCamera = 0;
        if (hero && hero->m_state == ZabrinState::IDLE)
            hero->SetState(ZabrinState::IDLE);
    }
    if (!m_pGameCamera || !hero)
        return;
    const int state = hero->m_state;
    if (state == ZabrinState::HAWK_QUORVANATE && m_pGameCamera->UpdateQuorvanationCamera(1))
        return;
    if (state == ZabrinState::DYING || IsDeadOrFailed(state)) {
        if (m_pGameCamera->GetState() == CGameCamera::CAM_NORMAL)
            m_pGameCamera->SetState(CGameCamera::CAM_DEATH_ZOOM_IN);
        m_pGameCamera->UpdateDeathCamera(1);
        return;
    }
    if (m_nTutorialActive)
        return;
    m_pGameCamera->SetState(CGameCamera::CAM_NORMAL);
    if (m_cameraType == CAMERA_DEFAULT)
        m_pGameCamera->UpdateNew(1, 0);
    else if (m_cameraType == CAMERA_CLASSIC)
        m_pGameCamera->Update(1, 0);
    else
        m_pGameCamera->UpdateRotatingCamera(1, 0);
}

int Level::update()
{
    if (pGame && pGame->UpdateSoftReset())
        return 0;
    DebugEndOfMission();
    // The first frame after loading does nothing more.
    if (++m_nLevelFrameCnt == 1)
        return 0;
    if (m_nUpScreenTimer < m_nUpScreenMaxTime)
        m_nUpScreenTimer++;
    UpdateSlowMotion();
    m_bBossIconOn = 0;
    if (m_jumpDisabledTimer > 0)
        m_jumpDisabledTimer--;
    if (m_pAlarmManager)
        m_pAlarmManager->Update();
    if (m_pHintManager)
        m_pHintManager->Update();
    UpdateRotatingInstances();
    UpdateAlarmTimeout();
    UpdateMusic();
    if (m_nLevelFrameCnt > AMBIENCE_FIRST_FRAME)
        PlayAmbianceSounds();

    CActorHero* hero = HeroActor();
    const int state = hero ? (int)hero->m_state : -1;
    // Full speed is restored before restarting from the checkpoint, so the restarted mission does
    // not begin in slow motion.
    if (hero && IsDeadOrFailed(state) && hero->m_timer == 0) {
        SetSlowMotionTarget(FULL_SPEED, 1);
        if (pGame)
            pGame->m_NeedsMinimapUpdate = 1;
        Message_Paint(false);
        if (m_pStates)
            m_pStates->RestartFromCheckpoint();
        return 0;
    }
    // DebugEndOfMission sets the timer to 8, so the switch happens eight frames into the fade.
    if (m_switchingLevels != 0 && m_levelSwitchTimer == 0) {
        SwitchLevel();
        return 0;
    }
    m_levelSwitchTimer--;

    if (IsCutscenePlaying()) {
        Level_UpdateCutscene();
        return 0;
    }
    if (m_nTutorialActive) {
        // A prompt that ends on an action runs the level's frame at once.
        if (UpdateTutorial())
            return update();
        return 0;
    }
    // Triggers and objectives are not swept while the hero is dying, dead or failed.
    if (state != ZabrinState::DYING && !IsDeadOrFailed(state)) {
        if (UpdateTrigger(0, 0) != 0)
            return 0;
        UpdateObjectives();
    }
    count++;
    // Trigger scripts, the hero and the actors can each start a cutscene, so it is checked after
    // each stage. The camera is then flagged for repositioning.
    if (IsCutscenePlaying()) {
        m_bRepositionCamera = 1;
        return 0;
    }
    if (m_switchingLevels != 0)
        return 0;

    UpdateTimers();
    if (m_weatherManager)
        m_weatherManager->update();
    if (m_pFootPrints)
        m_pFootPrints->Update();
    if (hero && pGame)
        hero->handleKeys(pGame->_keysCurrent, pGame->_keysPressed, pGame->m_pInputJoystick);

    UpdateActorList(ACTOR_TYPE_GRAPPLING_POINT, false, true);
    UpdateActorList(ACTOR_TYPE_ROPE, false, true);
    UpdateActorList(ACTOR_TYPE_PENDUL, true, false);
    UpdateActorList(ACTOR_TYPE_MOBILE_PLATFORM, false, false);
    // No-frame-advance flags are cleared before the hero's update, so the NPC updates below see
    // only flags set since this point.
    for (int i = 0; actors[ACTOR_TYPE_HUMAN] && i < nb_of_actors[ACTOR_TYPE_HUMAN]; i++)
        if (actors[ACTOR_TYPE_HUMAN][i])
            static_cast<CActorDummy*>(actors[ACTOR_TYPE_HUMAN][i])->m_bNoFrameAdvance = 0;
    if (hero) {
        hero->m_bNoFrameAdvance = 0;
        hero->Update();
    }
    UpdateLevelObjects(hero);
    if (IsCutscenePlaying()) {
        m_bRepositionCamera = 1;
        return 0;
    }

    if (m_pPotionsMgr)
        m_pPotionsMgr->Update();
    UpdateSharedEffects();
    UpdateActorList(ACTOR_TYPE_HUMAN, true, false);
    UpdateNPCAlarmLevels();
    UpdateBehaviours(false);
    if (IsCutscenePlaying()) {
        m_bRepositionCamera = 1;
        return 0;
    }

    UpdateGameCamera();
    if (m_explosion_shake != 0) {
        // Gameplay shakes are scaled by the explosion intensity; cutscene shakes are not.
        ShakeCamera(m_explosion_shake * m_explosion_intensity);
        m_explosion_shake--;
    }
    for (int i = 0; pInstances && i < nInstances; i++)
        if (pInstances[i])
            pInstances[i]->Update();
    UpdateEffectObjects();
    for (ParticleManager* pm : mPM)
        if (pm)
            pm->update_systems(nullptr);
    if (StaticSceneObject::m_SpikeHackTimer > 0)
        StaticSceneObject::m_SpikeHackTimer--;
    return 0;
}
