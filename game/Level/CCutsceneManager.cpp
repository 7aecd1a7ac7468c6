// The cutscene player's scheduler: start, binding, the frame, skip and end. The
// start and update steps of each action class are in CCutsceneManager_Actions.cpp.
#include "CCutsceneManager.h"

#include "Actors/CActor.h"
#include "Actors/Hero/CActorHero.h"
#include "Actors/Hero/ZabrinState.h"
#include "Actors/Human/CActorHuman.h"
#include "CGameCamera.h"
#include "CTouchPad.h"
#include "Game.h"
#include "Level.h"
#include "Lib3D/Camera.h"
#include "SceneObject.h"
#include "Sound/SoundManager.h"
#include "Sprite.h"
#include "common/StringManager.h"

namespace {

enum {
    FACE_SPRITE_0 = 44,         // speaker faces are sprites 44 + p2
    MAX_FACES = 3,
    TEXT_MESSAGE = 40,
    HERO_CLASS = 0,
    SKIP_X0 = 400, SKIP_X1 = 480, SKIP_Y0 = 3, SKIP_Y1 = 60,
    // The label over the skip area: one frame per language from frame 4.
    SKIP_LABEL_SLOT = 75, SKIP_LABEL_FRAME = 4, SKIP_LABEL_Y = 4,
    AFTER_CUTSCENE_FRAMES = 5,  // jump and kick stay disabled this long
    // Completion chains deeper than this leave the remaining dependents unstarted
    // rather than exhaust the stack on a hostile file.
    MAX_CHAIN = 256,
    CROSSBOW_PUT_BACK_ANIM = 162,
    CROSSBOW_IN_HAND = 1,       // the crossbow slot's placeholder while it is shown
    CAMERA_FORCED_FRAMES = 20,
};

// Actions finishing right now, innermost last: none of them restarts inside its
// own completion chain.
int s_chain[MAX_CHAIN];
// Entries of s_chain in use. StartDependentActions pushes and pops, so it returns to 0 when the
// outermost completion ends.
int s_chainDepth = 0;

bool InChain(int n)
{
    for (int i = 0; i < s_chainDepth; i++)
        if (s_chain[i] == n)
            return true;
    return false;
}

} // namespace

CCutsceneManager::CCutsceneManager()
    : m_mode(0), m_isPlaying(0), m_pCutscene(nullptr), m_nCharacters(0), m_pLevel(nullptr), m_refAngle(0),
      m_newAngle(0), radius(0), bSkip(0), isFinalState(0), m_skippingMessage(0), m_nCrtTextAction(-1)
{
    // Reset repeats the per-mission initialisation and also clears the character tables, which the
    // initializer list leaves unset.
    Reset();
}

void CCutsceneManager::Reset()
{
    m_isPlaying = 0;
    m_pCutscene = nullptr;
    m_nCharacters = 0;
    for (int i = 0; i < MAX_CHARACTERS; i++) {
        m_pCharacters[i] = nullptr;
        m_pCharacterIds[i] = -1;
    }
    bSkip = 0;
    isFinalState = 0;
    m_skippingMessage = 0;
    m_nCrtTextAction = -1;
}

CUTSCENE_ACTION& CCutsceneManager::Action(int n) const
{
    // After EndCutscene sets isFinalState, indices address the final list. There is no bounds
    // check, so callers keep n below NumActions.
    return isFinalState ? m_pCutscene->pFinalActions[n] : m_pCutscene->pActions[n];
}

int CCutsceneManager::NumActions() const
{
    if (!m_pCutscene)
        return 0;
    return isFinalState ? m_pCutscene->nFinalActions : m_pCutscene->nActions;
}

int CCutsceneManager::Init(int index, int mode)
{
    // Rejected before anything changes, so a bad request leaves the level and any playing cutscene
    // as they were.
    if (!m_pLevel || !m_pLevel->m_bResourceLoaded || index < 0 || index >= m_pLevel->m_gameResource.m_nCutscenes)
        return 1;
    Level& lv = *m_pLevel;
    CGameCamera::m_forceUpdateAfterCutscene = 0;
    lv.Message_Deactivate();
    Cutscene_SetHeroIdle();
    // Only the first few objects of each pool are switched off, each count capped: with
    // m_bombs_num 5, just the bombs at m_bomb_index_0 and the one after it.
    const struct { int first, count; } pools[] = {
        {lv.m_bomb_index_0, lv.m_bombs_num < 2 ? lv.m_bombs_num : 2},
        {lv.m_smoking_bomb_index_0, lv.m_smoking_bombs_num < 1 ? lv.m_smoking_bombs_num : 1},
        {lv.m_explosion_index_0, lv.m_explosion_num < 2 ? lv.m_explosion_num : 2},
        {lv.m_smoke_index_0, lv.m_smoke_num < 1 ? lv.m_smoke_num : 1},
    };
    for (const auto& p : pools)
        for (int k = 0; k < p.count; k++) {
            const int i = p.first + k;
            // Indices outside the level-object array, and empty entries, are skipped.
            if (i >= 0 && i < lv.nb_of_actors[ACTOR_TYPE_LEVEL_OBJECT] && lv.actors[ACTOR_TYPE_LEVEL_OBJECT][i])
                lv.actors[ACTOR_TYPE_LEVEL_OBJECT][i]->clearActorFlag(ACTOR_FLAG_ACTIVE);
        }

    lv.m_nUpScreenTimer = lv.m_nUpScreenMaxTime = 0;
    bSkip = 0;
    isFinalState = 0;
    m_mode = mode;
    m_isPlaying = 1;
    m_pCutscene = &lv.m_gameResource.m_pCutscenes[index];
    m_nCharacters = 0;
    lv.m_nMsgFaceID[0] = lv.m_nMsgFaceID[1] = -1;
    lv.m_bIsFirstMessage = 1;

    // Collects up to three distinct face sprites, in order of first use by text messages. Messages
    // with parameter 2 of 1, 1, 0 give faces 45, 44, -1.
    if (lv.pGame) {
        s16* faces = lv.pGame->m_MsgFaceSpriteID;
        for (int f = 0; f < MAX_FACES; f++)
            faces[f] = -1;
        int nFaces = 0;
        for (int n = 0; n < m_pCutscene->nActions && nFaces < MAX_FACES; n++) {
            const CUTSCENE_ACTION& a = m_pCutscene->pActions[n];
            if (a.cls != CLS_TEXT || a.type != TEXT_MESSAGE)
                continue;
            const s16 sprite = (s16)(FACE_SPRITE_0 + Param(a, 2));
            bool known = false;
            for (int f = 0; f < nFaces; f++)
                known = known || faces[f] == sprite;
            if (!known)
                faces[nFaces++] = sprite;
        }
    }

    // Actor records beyond 32 are ignored. Each SetActor call fills slot m_nCharacters, so an
    // actor that is not found still takes a slot, as null with id -1.
    const int nActors = m_pCutscene->nActors < (int)MAX_CHARACTERS ? m_pCutscene->nActors : (int)MAX_CHARACTERS;
    for (int r = 0; r < nActors; r++)
        SetActor(m_nCharacters, r);
    for (int i = m_nCharacters; i < MAX_CHARACTERS; i++) {
        m_pCharacters[i] = nullptr;
        m_pCharacterIds[i] = -1;
    }

    // Every main action is reset before any starts, because a start can chain into later actions.
    for (int n = 0; n < m_pCutscene->nActions; n++) {
        m_pCutscene->pActions[n].inUse = ACTION_IDLE;
        m_pCutscene->pActions[n].crtTime = 0;
    }
    // Only the first unsynced action of each class starts here; the rest follow through completion
    // chains.
    for (int track = 0; track < NUM_TRACKS; track++)
        for (int n = 0; n < m_pCutscene->nActions; n++) {
            const CUTSCENE_ACTION& a = m_pCutscene->pActions[n];
            if (a.cls == track && a.sync < 0) {
                InitCurrentAction(n);
                break;
            }
        }
    return 0;
}

CActor* CCutsceneManager::FindActorOfClass(int cls, int startWp, bool onlyFree) const
{
    if (!m_pLevel || cls < 0 || cls >= Level::NUM_ACTOR_CLASSES || !m_pLevel->actors[cls])
        return nullptr;
    for (int i = 0; i < m_pLevel->nb_of_actors[cls]; i++) {
        CActor* a = m_pLevel->actors[cls][i];
        if (!a)
            continue;
        // With onlyFree, the first inactive unbound actor is taken and startWp is ignored.
        // Otherwise the first actor whose initial waypoint matches is taken.
        if (onlyFree ? (!a->IsActive() && !IsBound(a)) : a->m_initialWaypointID == startWp)
            return a;
    }
    return nullptr;
}

bool CCutsceneManager::IsBound(const CActor* a) const
{
    for (int i = 0; i < m_nCharacters; i++)
        if (m_pCharacters[i] == a)
            return true;
    return false;
}

void CCutsceneManager::SetActor(int slot, int record)
{
    const ACTOR& r = m_pCutscene->pActors[record];
    CActor* found = nullptr;
    // A hero record binds the level's hero. Other records bind only with a positive startWp;
    // otherwise the slot stays null.
    if (r.type == HERO_CLASS)
        found = m_pLevel->HeroActor();
    else if (r.startWp > 0)
        found = FindActorOfClass(r.type, r.startWp, false);
    m_pCharacters[slot] = found;
    m_pCharacterIds[slot] = found ? r.id : -1;
    // Slots stay contiguous only because callers pass slot == m_nCharacters.
    m_nCharacters = slot + 1;
}

int CCutsceneManager::GetActorIndex(int id) const
{
    for (int i = 0; i < m_nCharacters; i++)
        if (m_pCharacterIds[i] == id)
            return i;
    return -1;
}

CActor* CCutsceneManager::ActorById(int id) const
{
    const int slot = GetActorIndex(id);
    return slot < 0 ? nullptr : m_pCharacters[slot];
}

void CCutsceneManager::InitCurrentAction(int n)
{
    // Final actions leave inUse and crtTime alone and never chain: each runs only its start step,
    // once.
    CUTSCENE_ACTION& a = Action(n);
    if (!isFinalState) {
        a.inUse = ACTION_STARTED;
        a.crtTime = 0;
    }
    int done = 0;
    switch (a.cls) {
    case CLS_CAMERA: done = StartCameraAction(n); break;
    case CLS_TEXT: done = StartTextAction(n); break;
    case CLS_PAUSE: done = StartExplosionAction(n); break;
    case CLS_EFFECT: done = StartEffectAction(n); break;
    case CLS_ACTOR: done = StartActorAction(n); break;
    case CLS_EXTRA: done = StartExtraAction(n); break;
    // An unknown class counts as finished at once, so its dependents still start.
    default: done = 1; break;
    }
    if (done && !isFinalState)
        StartDependentActions(n);
}

void CCutsceneManager::StartDependentActions(int n)
{
    CUTSCENE_ACTION& a = Action(n);
    a.inUse = ACTION_IDLE;
    // An action already finishing further up the chain (a cycle of sync names), or a chain 256
    // deep, stops here, and its dependents never start.
    if (s_chainDepth >= MAX_CHAIN || InChain(n))
        return;
    s_chain[s_chainDepth++] = n;
    const int count = NumActions();
    // Only the next action of the same class is considered. It starts if unsynced; a synced one
    // waits for its trigger, and the break ends the search either way.
    for (int k = n + 1; k < count; k++) {
        if (Action(k).cls != a.cls)
            continue;
        if (Action(k).sync < 0 && !InChain(k))
            InitCurrentAction(k);
        break;
    }
    // Then every action synced to this action's name starts, in index order. The loop stops if one
    // of them ends the cutscene.
    for (int k = 0; k < count && m_isPlaying; k++)
        if (Action(k).sync == a.name && !InChain(k))
            InitCurrentAction(k);
    s_chainDepth--;
}

void CCutsceneManager::UpdateAction(int n)
{
    CUTSCENE_ACTION& a = Action(n);
    // crtTime stops at INT16_MAX rather than wrapping.
    if (a.crtTime < INT16_MAX)
        a.crtTime++;
    int done = 0;
    switch (a.cls) {
    case CLS_CAMERA: done = UpdateCameraAction(n); break;
    case CLS_TEXT: done = UpdateTextAction(n); break;
    case CLS_PAUSE: done = UpdateExplosionAction(n); break;
    case CLS_EFFECT: done = UpdateEffectAction(n); break;
    case CLS_ACTOR: done = UpdateActorAction(n); break;
    // CLS_EXTRA has no update step, so a running extra action finishes on its first update.
    default: done = 1; break;
    }
    if (done)
        StartDependentActions(n);
}

void CCutsceneManager::UpdateActors()
{
    for (int i = 0; i < m_nCharacters; i++) {
        CActor* a = m_pCharacters[i];
        if (!a)
            continue;
        // Human visibility follows the active flag after the update, so an actor deactivated in
        // its update is hidden the same frame.
        CActorHuman* npc = a->GetActorType() == ACTOR_TYPE_HUMAN ? static_cast<CActorHuman*>(a) : nullptr;
        if (a->IsActive())
            a->Update();
        if (npc)
            npc->m_IsVisible = a->IsActive() ? 1 : 0;
    }
}

int CCutsceneManager::Update()
{
    if (!m_pLevel || !m_isPlaying)
        return 1;
    // The -1 set by HandleKeys ends the cutscene here, before any action of this frame runs.
    if (bSkip < 0) {
        EndCutscene();
        return 1;
    }
    // Frame count that HandleKeys compares against SKIP_AFTER_FRAMES.
    bSkip++;
    UpdateActors();
    Level& lv = *m_pLevel;
    for (int i = 0; lv.pInstances && i < lv.nInstances; i++)
        if (lv.pInstances[i])
            lv.pInstances[i]->Update();

    // Two passes: actions started earlier become RUNNING first, then only RUNNING ones update. An
    // action started during the second pass stays STARTED and gets its first update next frame.
    const int count = NumActions();
    for (int n = 0; n < count; n++)
        if (Action(n).inUse == ACTION_STARTED)
            Action(n).inUse = ACTION_RUNNING;
    for (int n = 0; n < count && m_isPlaying; n++)
        if (Action(n).inUse == ACTION_RUNNING)
            UpdateAction(n);
    // An action ended the cutscene; the rest of this frame is skipped.
    if (!m_isPlaying)
        return 1;

    if (CActorHero* hero = lv.HeroActor())
        hero->m_vSafePosOnGrnd = hero->m_vPos;
    DrawSkipLabel();

    // The cutscene ends only when no action is busy and no voice is playing, so a last spoken line
    // finishes first.
    bool pending = false;
    for (int n = 0; n < count && !pending; n++)
        pending = Action(n).inUse > ACTION_IDLE;
    const bool voice = lv.pSoundManager && lv.pSoundManager->isVoicePlaying(-1);
    if (!pending && !voice)
        EndCutscene();

    lv.UpdateEffectObjects();
    if (StaticSceneObject::m_SpikeHackTimer > 0)
        StaticSceneObject::m_SpikeHackTimer--;
    return 1;
}

void CCutsceneManager::DrawSkipLabel() const
{
    cGame* game = m_pLevel->pGame;
    Sprite* label = game ? game->HudSprite(SKIP_LABEL_SLOT) : nullptr;
    if (!label)
        return;
    // One label frame per language, from frame 4; without a string manager, language 0.
    const int lang = game->m_pStringManager ? game->m_pStringManager->GetLanguage() : 0;
    label->PaintFrame(SKIP_LABEL_FRAME + lang, SKIP_X1, SKIP_LABEL_Y, 0);
}

void CCutsceneManager::HandleKeys(int& current, int& /*pressed*/)
{
    if (!m_isPlaying || bSkip < SKIP_AFTER_FRAMES)
        return;
    for (int t = 0; t < 4; t++) {
        if (!CTouchPad::IsPadTouched(t))
            continue;
        const int x = CTouchPad::GetX(t), y = CTouchPad::GetY(t);
        // The skip area spans x 400..479 and y 4..59. Zeroing current keeps this touch from acting
        // as a key in the same frame.
        if (x >= SKIP_X0 && x < SKIP_X1 && y > SKIP_Y0 && y < SKIP_Y1) {
            bSkip = -1;
            current = 0;
            return;
        }
    }
}

int CCutsceneManager::EndCutscene()
{
    // Ending twice would run the final actions and resume the script twice.
    if (!m_pLevel || !m_pCutscene || !m_isPlaying)
        return 0;
    Level& lv = *m_pLevel;
    lv.Message_Deactivate();
    m_skippingMessage = 0;
    m_nCrtTextAction = -1;
    // Set before the final actions start, so Action and InitCurrentAction address the final list.
    isFinalState = 1;
    for (int n = 0; n < m_pCutscene->nFinalActions; n++)
        InitCurrentAction(n);

    m_isPlaying = 0;
    lv.m_explosion_shake = 0;
    // Clears the time-pause bit held while the cutscene played.
    if (lv.pGame)
        lv.pGame->m_timePauseFlags &= ~TIME_PAUSE_BIT;
    lv.ResumeSuspendedScript();
    // The resumed script may start the next cutscene: that one keeps the camera.
    if (m_isPlaying)
        return 0;

    if (lv.m_pGameCamera) {
        lv.m_pGameCamera->Update(1, 0);
        if (lv.pCamera) {
            // This frame is drawn from the game camera's view: its eye, turned to
            // its target and the view matrix rebuilt. Moved alone, the eye would
            // take the sky round the camera away from the cutscene's view it
            // draws with.
            Vector3d& eye = lv.m_pGameCamera->m_eyePos;
            lv.pCamera->setPos(eye, IPARAM::IMMEDIATE, 0);
            lv.pCamera->lookAt(lv.m_pGameCamera->m_targetPos, IPARAM::IMMEDIATE, 0);
            lv.pCamera->update();
        }
    }
    // The game camera is forced to update for 20 frames after the cutscene.
    CGameCamera::m_forceUpdateAfterCutscene = CAMERA_FORCED_FRAMES;
    if (lv.pGame)
        lv.pGame->m_bMustSwitchPalettes = 1;
    lv.m_bDrawCutscene = 1;
    lv.m_jumpDisabledTimer = AFTER_CUTSCENE_FRAMES;
    lv.m_disableActorsCollisions = 0;
    if (CActorHero* hero = lv.HeroActor()) {
        hero->m_dontKickTimer = AFTER_CUTSCENE_FRAMES;
        hero->m_vSafePosOnGrnd = hero->m_vPos;
    }
    return 0;
}

void CCutsceneManager::Cutscene_SetHeroIdle()
{
    CActorHero* hero = m_pLevel ? m_pLevel->HeroActor() : nullptr;
    if (!hero)
        return;
    const int state = hero->m_state;
    // A hero in the states from HANGWALL_IDLE to HOOK_TROW keeps that state.
    if (state >= ZabrinState::HANGWALL_IDLE && state <= ZabrinState::HOOK_TROW)
        return;
    hero->InterruptState(0, 0);
    // The slot index is checked against m_nbActorObjects before the placeholder is read.
    const bool crossbowShown = hero->m_actorObjectsPH && CActorDummy::SLOT_CROSSBOW < hero->m_nbActorObjects &&
                               hero->m_actorObjectsPH[CActorDummy::SLOT_CROSSBOW] == CROSSBOW_IN_HAND;
    if (crossbowShown && hero->GetSelectedWeapon() == CActorHero::WEAPON_CROSSBOW) {
        hero->SetAnim(CROSSBOW_PUT_BACK_ANIM, CActor::ANIM_MODE);
        hero->SetState(ZabrinState::CROSSBOW_IDLE_PUT_BACK);
    } else {
        hero->SetIdleAnim(1);
        hero->SetState(ZabrinState::IDLE);
    }
    hero->CorrectHeight();
    // Computed in 64 bits to avoid overflow of the shift: position.z 250 gives 250 x 65536 / 100 =
    // 163840.
    hero->m_vPos.z = (int)(((long long)hero->position.z << 16) / 100);
    hero->m_vSpd.x = hero->m_vSpd.y = hero->m_vSpd.z = 0;
    hero->m_vAcc.x = hero->m_vAcc.y = hero->m_vAcc.z = 0;
    hero->b_moving = 0;
}
