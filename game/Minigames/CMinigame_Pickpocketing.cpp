// The pickpocketing minigame's game state: set-up, the state machine with its
// tutorial, and the way out.
#include "Minigames/CMinigame_Pickpocketing.h"

#include "Actors/Hero/CActorHero.h"
#include "Actors/Human/CActorHuman.h"
#include "CPlayerProfile.h"
#include "CTouchPad.h"
#include "Game.h"
#include "GameSprites.h"
#include "Level/CAlarmManager.h"
#include "Level/Level.h"
#include "Minigames/MinigameCommon.h"
#include "SpriteAnimator.h"
#include "TexturesLibrary.h"

namespace {
// Tuning values for the state machine. CLOCK_DIVIDER 4 makes PlayStep take one tick off
// m_nTimerValue every fifth step, so START_TIME 192 lasts 960 play steps. COUNTDOWN_FRAMES and
// RESULT_FRAMES are the m_stateTimer counts that end those screens. HELP_RADIUS_SQ 2500 is a
// 50-pixel radius around the bottom-right corner.
enum {
    BRUSH_TEXTURE_ID = 10010,
    VICTIM_AI_STATE = 3,
    COUNTDOWN_FRAMES = 21,
    RESULT_FRAMES = 64,
    CLOCK_DIVIDER = 4,
    PAUSE_GROW = 2,
    HELP_RADIUS_SQ = 2500,
    HELP_GROW = 10,
    FRAME_HELP_TUTORIAL = 48,
    FRAME_HELP_BACK = 49,
    ANIM_KEY_DEMO = 0,
    ANIM_BACKGROUND = 2,
    TUTORIAL_LEVEL = 1,
    TUTORIAL_MISSION = 0,
};
} // namespace

// The field is not built here; Create calls init for that.
CPickpocketMiniGame::CPickpocketMiniGame(int, int, CActorHuman* victim, CActorHero* hero, int time, signed char)
    : m_savedAIState(0), m_collisionWithBag(0), m_arrowAnimationFrame(0), m_bVictory(0), m_victim(victim),
      m_hero(hero), m_nTimerValue(time), m_timer(CLOCK_DIVIDER), m_pickpocketingInProgress(0),
      m_drawState(ST_INTRO), m_stateTimer(0), m_timeBarStep(TIMEBAR_STEPS), m_firstPickpocket(0),
      m_configurationSaved(-1), m_backgroundAnim(new CSpriteAnimator()), m_keyTutAnim(new CSpriteAnimator()),
      m_nbEntities(0), m_pockEntities(nullptr), m_keyEntityIdx(-1), m_bagEntityIdx(-1), m_exitEntityIdx(-1),
      m_fingerAssignments{NO_ENTITY, NO_ENTITY, NO_ENTITY, NO_ENTITY}, m_revealMask(nullptr), m_revealMaskW(0),
      m_revealMaskH(0), m_largeMask(nullptr), m_overlayMask(nullptr), m_uvOverlay(), m_vtxOverlay(), m_uvMasks(),
      m_vtxMasks(), m_quadIndices(), m_hasAnyCollision(0), m_bFieldRefused(false)
{
    SetGame(cGame::getGame());
    CPlayerProfile* profile = pGame ? pGame->m_pPlayerProfile : nullptr;
    // The first-time tutorial runs only on the tutorial level and mission, when the profile has
    // not played it and still has configuration 0. Without a profile it never runs.
    m_firstPickpocket = profile && profile->m_pickpockTutorialPlayed != 1 && profile->m_pickpocketConfiguration == 0 &&
                        pGame->GetCurrentLevel() == TUTORIAL_LEVEL && pGame->GetCurrentMission() == TUTORIAL_MISSION;
}

// m_largeMask and m_overlayMask are not deleted here: init takes them from the level's texture
// library and from the game's render target.
CPickpocketMiniGame::~CPickpocketMiniGame()
{
    FreeEntities();
    delete m_backgroundAnim;
    delete m_keyTutAnim;
    delete[] m_revealMask;
}

// Any negative field result is reported as -1, so FIELD_NO_MEMORY (-2) is reported the same way. A
// refused field still yields a live state, and Update then leaves it as a failure.
int CPickpocketMiniGame::Create()
{
    const int rc = init();
    InitiatePickpocketing(static_cast<CActorHuman*>(m_victim), m_hero, m_nTimerValue, 0);
    Minigame::StopMissionMusic(pGame);
    return rc < 0 ? -1 : 0;
}

// Can be called again after Reinit. The brush texture and the render target are fetched only while
// their pointers are still null, but the vertex and index tables, the cover, the fingers and the
// entities are rebuilt every time.
int CPickpocketMiniGame::init()
{
    Level* level = pGame ? pGame->pLevel : nullptr;
    if (!m_largeMask && level) {
        TexturesLibrary& lib = level->m_texturesLibrary;
        // The brush texture must be flagged as needed and the library refreshed before GetTexture
        // can return it.
        if (lib.SetTexFlags(BRUSH_TEXTURE_ID, TexturesLibrary::FLAG_NEEDED) >= 0) {
            lib.Refresh(-1);
            m_largeMask = lib.GetTexture(BRUSH_TEXTURE_ID);
        }
    }
    if (!m_overlayMask && pGame)
        m_overlayMask = pGame->m_renderToTex;
    // The cover: the 480x300 texels under the screen below y 20.
    static const s16 kOverlayVtx[8] = {0, 20, 480, 20, 480, 319, 0, 319};
    // 0.9375 is 480/512 and 0.583984375 is 299/512. The overlay quad therefore samples the
    // top-left 480x299 texels of a target 512 texels across, one texel per screen pixel.
    static const float kOverlayUV[8] = {0, 0, 0.9375f, 0, 0.9375f, 0.583984375f, 0, 0.583984375f};
    static const float kQuadUV[8] = {0, 0, 1, 0, 1, 1, 0, 1};
    for (int i = 0; i < 8; i++) {
        m_vtxOverlay[i] = kOverlayVtx[i];
        m_uvOverlay[i] = kOverlayUV[i];
    }
    // Every brush quad uses the whole brush texture. Quad q gets the two triangles q*4+{0,1,2} and
    // q*4+{0,2,3}; for example, quad 1 gives 4,5,6,4,6,7.
    for (int q = 0; q < MAX_BRUSH_QUADS; q++) {
        for (int i = 0; i < 8; i++)
            m_uvMasks[q * 8 + i] = kQuadUV[i];
        static const u16 kCorners[6] = {0, 1, 2, 0, 2, 3};
        for (int i = 0; i < 6; i++)
            m_quadIndices[q * 6 + i] = (u16)(q * 4 + kCorners[i]);
    }
    // The cover starts opaque: alpha 1 hides the whole field.
    ClearOverlay(1.0f);
    for (u8& f : m_fingerAssignments)
        f = NO_ENTITY;
    Sprite* sheet = Minigame::GetSprite(SPRITE_SLOT_PICKPOCKET);
    m_backgroundAnim->SetSprite(sheet);
    m_backgroundAnim->SetAnimation(ANIM_BACKGROUND, true);
    m_keyTutAnim->SetSprite(sheet);
    m_keyTutAnim->SetAnimation(ANIM_KEY_DEMO, true);
    CPlayerProfile* profile = pGame ? pGame->m_pPlayerProfile : nullptr;
    // Without a profile, configuration 0 is built. Any result other than FIELD_OK, including
    // FIELD_NO_MEMORY, marks the field as refused.
    const int rc = InitEntitiesFromSprite(profile ? profile->m_pickpocketConfiguration : 0);
    m_bFieldRefused = rc != FIELD_OK;
    return rc;
}

void CPickpocketMiniGame::InitiatePickpocketing(CActorHuman* victim, CActorHero* hero, int time, signed char)
{
    m_victim = victim;
    m_hero = hero;
    if (victim) {
        // The victim's AI state is kept in m_savedAIState before it is replaced.
        m_savedAIState = victim->m_ai_state;
        victim->m_ai_state = VICTIM_AI_STATE;
    }
    if (hero) {
        hero->SetIdleAnim(1);
        hero->SetState(ZabrinState::IDLE);
    }
    m_nTimerValue = time;
    // A zero time leaves the in-progress flag as it was; nothing here clears it.
    if (time)
        m_pickpocketingInProgress = 1;
}

void CPickpocketMiniGame::SetTimer(int time)
{
    m_nTimerValue = time;
    if (time)
        m_pickpocketingInProgress = 1;
    if (m_victim)
        m_victim->clearActorFlag(ACTOR_FLAG_PICKPOCKETABLE);
}

// Resets the clock, the cover and the entities but not m_drawState or m_firstPickpocket. The field
// is freed and not rebuilt here, so a following init call is needed before play.
void CPickpocketMiniGame::Reinit()
{
    m_bVictory = 0;
    m_pickpocketingInProgress = 0;
    m_timeBarStep = TIMEBAR_STEPS;
    m_nTimerValue = START_TIME;
    m_arrowAnimationFrame = 0;
    m_timer = CLOCK_DIVIDER;
    FreeEntities();
    ClearOverlay(1.0f);
    m_stateTimer = 0;
}

void CPickpocketMiniGame::ReinitForTutorial()
{
    if (pGame && pGame->m_pPlayerProfile)
        pGame->m_pPlayerProfile->m_pickpocketConfiguration = 0;
    Reinit();
    m_firstPickpocket = 1;
    init();
}

void CPickpocketMiniGame::ReinitAfterTutorial()
{
    Reinit();
    if (pGame && pGame->m_pPlayerProfile) {
        u8& config = pGame->m_pPlayerProfile->m_pickpocketConfiguration;
        // m_configurationSaved is -1 after the first-time tutorial, so the configuration moves to
        // the next one (0 becomes 1). After a tutorial replayed from the help screen, the
        // configuration held before it is put back. The u8 cast wraps 255 to 0.
        config = m_configurationSaved == -1 ? (u8)(config + 1) : (u8)m_configurationSaved;
    }
    init();
}

bool CPickpocketMiniGame::CheckIGMButton() { return Minigame::CheckPauseButton(pGame, PAUSE_GROW); }

bool CPickpocketMiniGame::CheckTutorialButton()
{
    int x, y;
    // The help button works only during play and not in the first-time tutorial.
    if (m_firstPickpocket || m_drawState != ST_PLAY || !Minigame::NewTouch(x, y))
        return false;
    const int dx = MINIGAME_SCREEN_W - x, dy = MINIGAME_SCREEN_H - y;
    // The touch must fall inside a 50-pixel circle around the bottom-right corner. A touch 30
    // pixels left of the corner and 40 pixels above it gives 900+1600 = 2500, which is not below
    // the limit, so it is ignored.
    if (dx * dx + dy * dy >= HELP_RADIUS_SQ)
        return false;
    m_drawState = ST_HELP;
    return true;
}

void CPickpocketMiniGame::Leave(bool victory, bool alarm)
{
    Level* level = pGame->pLevel;
    // The victim comes in as a human (constructor and InitiatePickpocketing).
    CActorHuman* victim = static_cast<CActorHuman*>(m_victim);
    // The victim's script runs only on a win, and only when the victim has one (not -1).
    if (victory && level && victim && victim->m_actorScript != -1)
        level->RunScript(victim->m_actorScript, 0, 0);
    // A victim flagged m_IgnoreAlarm never raises the alarm.
    if (alarm && level && level->m_pAlarmManager && !(victim && victim->m_IgnoreAlarm))
        level->m_pAlarmManager->TriggerAllarm();
    Minigame::Stop(pGame, MINIGAME_SND_PICKPOCKET);
    Minigame::Stop(pGame, MINIGAME_SND_LOSE);
    Minigame::Stop(pGame, MINIGAME_SND_WIN);
    pGame->m_bMustSwitchPalettes = 1;
    pGame->PopState(); // deletes this state: nothing may follow
}

void CPickpocketMiniGame::Update()
{
    if (!pGame || pGame->CheckIGM_Interrupt() || CheckIGMButton())
        return;
    // A field that cannot be played ends the theft as a failure, without the alarm;
    // a won tutorial game on its own mission is the theft and needs no next field.
    if (m_bFieldRefused && !m_bVictory && m_drawState != ST_TUT_DONE) {
        Leave(false, false);
        return;
    }
    // On the result screen the loop sound is stopped. The win or lose sound starts once, when
    // m_stateTimer is 1, and after more than 64 frames the state moves to ST_LEAVE.
    if (m_drawState == ST_RESULT) {
        Minigame::Stop(pGame, MINIGAME_SND_PICKPOCKET);
        const bool defeat = m_nTimerValue < 1;
        const int sound = defeat ? MINIGAME_SND_LOSE : MINIGAME_SND_WIN;
        if (m_stateTimer == 1 && !Minigame::IsPlaying(pGame, sound))
            Minigame::Play(pGame, sound);
        if (m_stateTimer > RESULT_FRAMES) {
            pGame->m_NeedsMinimapUpdate = 1;
            m_drawState = ST_LEAVE;
        }
    } else if (!Minigame::IsPlaying(pGame, MINIGAME_SND_PICKPOCKET) && !Minigame::IsPlaying(pGame, MINIGAME_SND_LOSE) &&
               !Minigame::IsPlaying(pGame, MINIGAME_SND_WIN)) {
        Minigame::Play(pGame, MINIGAME_SND_PICKPOCKET);
    }
    // A press on the help button takes the whole frame.
    if (CheckTutorialButton())
        return;
    UpdateMovingObjects();
    UpdatePickpocketMinigame();
    if (m_bVictory) {
        // Winning the first-time tutorial advances the configuration, marks the tutorial as
        // played, and shows the ST_TUT_DONE page instead of leaving.
        if (m_firstPickpocket) {
            m_drawState = ST_TUT_DONE;
            ReinitAfterTutorial();
            if (pGame->m_pPlayerProfile)
                pGame->m_pPlayerProfile->m_pickpockTutorialPlayed = 1;
            m_firstPickpocket = 0;
            Minigame::Stop(pGame, MINIGAME_SND_PICKPOCKET);
            Minigame::Play(pGame, MINIGAME_SND_WIN);
            return;
        }
        // Only states below ST_RESULT are moved forward, so a win in ST_RESULT or ST_LEAVE does
        // not restart the result screen.
        if (m_drawState < ST_RESULT) {
            m_drawState = ST_RESULT;
            if (m_hero)
                m_hero->SetState(ZabrinState::IDLE);
        }
    }
    // Leave pops this state, so it is reached only from ST_LEAVE and is the last call of the
    // frame.
    if (m_drawState != ST_LEAVE)
        return;
    if (m_bVictory)
        Leave(true, false);
    else if (m_nTimerValue < 1)
        Leave(false, true);
}

void CPickpocketMiniGame::Scrub(int x0, int y0, int x1, int y1)
{
    UpdateOverlayMask(x0, y0, x1, y1);
    UpdateRevealMaskTrace(x0, y0, x1, y1);
}

// Runs once per frame in ST_PLAY. The clock is frozen during the first-time tutorial.
void CPickpocketMiniGame::PlayStep()
{
    if (m_timer > 0) {
        m_timer--;
    } else {
        m_timer = CLOCK_DIVIDER;
        if (!m_firstPickpocket && m_nTimerValue > 0)
            m_nTimerValue--;
    }
    // Collisions are cleared every step and then set again by the touch handlers of this step.
    ClearAllCollisions();
    // Each of the four pointers is sent to the handler for its phase: press, drag or release.
    for (int p = 0; p < FINGERS; p++) {
        u16 x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        switch (CTouchPad::GetState(p)) {
        case TOUCH_PHASE_HELD:
            CTouchPad::GetLastTouch(&x0, &y0, p);
            CTouchPad::GetCurrentTouch(&x1, &y1, p);
            UpdateTouchDrag(x0, y0, x1, y1, p);
            break;
        case TOUCH_PHASE_RELEASED:
            UpdateTouchUp(p);
            break;
        case TOUCH_PHASE_PRESSED:
            UpdateTouchDown(CTouchPad::GetTapX(p), CTouchPad::GetTapY(p), p);
            break;
        default:
            break;
        }
    }
}

void CPickpocketMiniGame::UpdatePickpocketMinigame()
{
    // ST_PLAY keeps the counter at 0, so after a win or a time-out the result screen counts up
    // from 0 and its sound starts at 1.
    m_stateTimer++;
    // Running out of time forces the result screen from any state except ST_LEAVE, and the lose
    // sound plays.
    if (m_nTimerValue < 1 && m_drawState != ST_LEAVE) {
        Minigame::Stop(pGame, MINIGAME_SND_PICKPOCKET);
        if (!Minigame::IsPlaying(pGame, MINIGAME_SND_LOSE))
            Minigame::Play(pGame, MINIGAME_SND_LOSE);
        m_drawState = ST_RESULT;
    }
    const bool go = Minigame::Continue(pGame);
    switch (m_drawState) {
    case ST_INTRO:
        if (go) {
            // A first-time player goes to the tutorial pages instead of the countdown.
            m_drawState = m_firstPickpocket ? ST_TUT_PAGE : ST_COUNTDOWN;
            m_stateTimer = 0;
        }
        break;
    case ST_COUNTDOWN:
        if (m_stateTimer > COUNTDOWN_FRAMES)
            m_drawState = ST_PLAY;
        break;
    case ST_PLAY:
        m_backgroundAnim->UpdateAnimation();
        m_stateTimer = 0;
        PlayStep();
        break;
    case ST_RESULT:
        m_backgroundAnim->UpdateAnimation();
        // A tap jumps the counter to RESULT_FRAMES. The next increment makes it 65, which is above
        // the limit, so Update moves to ST_LEAVE.
        if (go) {
            m_firstPickpocket = 0;
            m_stateTimer = RESULT_FRAMES;
        }
        break;
    case ST_LEAVE:
        m_pickpocketingInProgress = 0;
        break;
    case ST_TUT_PAGE:
        if (go)
            m_drawState = ST_TUT_PAGE2;
        break;
    case ST_TUT_PAGE2: {
        int x, y;
        if (Minigame::NewTouch(x, y))
            m_drawState = ST_TUT_SCRUB;
        break;
    }
    case ST_TUT_SCRUB: {
        m_backgroundAnim->UpdateAnimation();
        u16 x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        // Only pointer 0 scrubs. A fresh press scrubs a single point, and a held pointer scrubs
        // from its last position to its current one.
        if (CTouchPad::GetState(0) == TOUCH_PHASE_PRESSED) {
            Scrub(CTouchPad::GetTapX(0), CTouchPad::GetTapY(0), CTouchPad::GetTapX(0), CTouchPad::GetTapY(0));
        } else if (CTouchPad::GetState(0) == TOUCH_PHASE_HELD) {
            CTouchPad::GetLastTouch(&x0, &y0, 0);
            CTouchPad::GetCurrentTouch(&x1, &y1, 0);
            Scrub(x0, y0, x1, y1);
        }
        if (CheckIfAllObjectsAreRevealed())
            m_drawState = ST_TUT_SCRUBBED;
        break;
    }
    case ST_TUT_SCRUBBED:
        if (go) {
            // All entities are forced to revealed and the cover is cleared to alpha 0, so the
            // later tutorial pages show the whole field.
            for (int i = 0; i < m_nbEntities; i++)
                m_pockEntities[i].m_revealed = true;
            ClearOverlay(0.0f);
            m_drawState = ST_TUT_KEY;
        }
        break;
    case ST_TUT_KEY:
        m_backgroundAnim->UpdateAnimation();
        m_keyTutAnim->UpdateAnimation();
        if (go)
            m_drawState = ST_TUT_TIMEBAR;
        break;
    case ST_TUT_TIMEBAR:
        if (go)
            m_drawState = ST_TUT_LAST;
        break;
    case ST_TUT_LAST:
        m_backgroundAnim->UpdateAnimation();
        if (go)
            m_drawState = ST_PLAY;
        break;
    case ST_TUT_DONE:
        if (go) {
            // On the tutorial mission, the won tutorial game counts as the theft itself. Anywhere
            // else, the state goes back to the intro for the real field.
            if (pGame->GetCurrentLevel() == TUTORIAL_LEVEL && pGame->GetCurrentMission() == TUTORIAL_MISSION) {
                // The tutorial's game was the theft: its result screen shows from its start.
                m_bVictory = 1;
                m_drawState = ST_RESULT;
                m_stateTimer = 0;
            } else {
                m_drawState = ST_INTRO;
            }
        }
        break;
    case ST_HELP: {
        m_backgroundAnim->UpdateAnimation();
        int x, y;
        if (!Minigame::NewTouch(x, y))
            break;
        if (Minigame::InFrameRect(SPRITE_SLOT_PICKPOCKET, FRAME_HELP_TUTORIAL, 240, 160, HELP_GROW, x, y)) {
            // Without a profile, -1 is kept, so ReinitAfterTutorial later advances the
            // configuration instead of restoring it.
            m_configurationSaved = pGame->m_pPlayerProfile ? pGame->m_pPlayerProfile->m_pickpocketConfiguration : -1;
            // This sets m_firstPickpocket, which stops the clock and disables the help button
            // until the tutorial is won.
            ReinitForTutorial();
            m_drawState = ST_TUT_PAGE;
        } else if (Minigame::InFrameRect(SPRITE_SLOT_PICKPOCKET, FRAME_HELP_BACK, 240, 160, HELP_GROW, x, y)) {
            m_drawState = ST_PLAY;
        }
        break;
    }
    default:
        break;
    }
}
