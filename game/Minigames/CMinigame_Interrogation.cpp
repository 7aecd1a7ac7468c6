// The interrogation minigame: configuration, state machine and circle phase.
#include "Minigames/CMinigame_Interrogation.h"

#include "Actors/Animation/ZabrinAnim.h"
#include "Actors/Hero/CActorHero.h"
#include "Actors/Human/CActorHuman.h"
#include "CPlayerProfile.h"
#include "Game.h"
#include "Level/Level.h"
#include "Minigames/MinigameCommon.h"
#include "Sprite.h"
#include "common/FileHeader.h"
#include "common/FileNames.h"
#include "common/LZMAFile.h"
#include "osp/Log.h"

#include <cstring>

namespace {
// Radii are in screen pixels. A circle is hit below HIT_RADIUS, and a pending one is missed below
// MISS_RADIUS. PRESS_HALF bounds the tap square around a centre, and MISS_COST is the number of
// frames a miss takes off the clock.
enum {
    COUNTDOWN_FRAMES = 22,
    HIT_RADIUS = 35,
    ICON_RADIUS = 15,
    MISS_RADIUS = 16,
    SHRINK = 2,
    MISS_COST = 100,
    PRESS_HALF = 41,
    GUIDED_TIME = 999,
    GUIDED_END_TIME = 915,
    GUIDED_END_LIMIT = 901,
    TIMEBAR_DEMO = 150,
    ICON_PENDING_SET = 15,
    HELP_X0 = 430, HELP_Y0 = 270,
    HELP_GROW = 10,
    FRAME_HELP_RESTART = 53, FRAME_HELP_BACK = 54,
    RECORD_SIZE = 4,
    MAX_RADIUS = 127,
};
} // namespace

// On level 1, a profile that has not played the tutorial gets configuration 0 whatever was asked;
// Create treats configuration 0 as the tutorial.
CMinigameInterrogation::CMinigameInterrogation(int config)
    : m_nCrtConfig((s8)config), m_currentBackgroundFrame(BACKGROUND_FRAME), m_isMinigameActive(0), m_minigameTimer(0),
      m_minigameStatus(STATUS_RUNNING), m_minigameState(ST_INTRO),
      m_minigameTime(DEFAULT_TIME), m_currentSettingsIndex(0), m_numCircles(0), m_circleSettings(),
      m_nbPointsOnScreen(0), m_pointsOnScreenStartIndex(0), m_pointsOnScreenIDX(), m_pointsIcons(), m_pointsStatus(),
      m_isTutorial(0), m_errorOnTutorial(0), m_bConfigFailed(false)
{
    SetGame(cGame::getGame());
    CPlayerProfile* profile = pGame ? pGame->m_pPlayerProfile : nullptr;
    if (profile && !profile->m_interrogationTutorialPlayed && pGame->GetCurrentLevel() == 1)
        m_nCrtConfig = 0;
}

CMinigameInterrogation::~CMinigameInterrogation() {}

// Reads the entry table, seeks to the entry's offset, then reads a 5-byte head and four bytes per
// circle; every error path closes the file first. `time` and `count` are written only on success,
// while `circles` may be partly filled when a record read fails.
int CMinigameInterrogation::ReadConfiguration(const char* path, int config, const Sprite* layout, u32& time,
                                              CIRCLE* circles, u8& count)
{
    if (!layout)
        return CFG_ERR_SPRITE;
    LZMAFile* f = LZMAFile::Open(path, 0, 0, false);
    if (!f)
        return CFG_ERR_OPEN;
    static FileHeader s_header;
    if (s_header.LoadHeader(f, 0) != 0) {
        LZMAFile::Close(f);
        return CFG_ERR_TABLE;
    }
    // An entry number out of range falls back to entry 0 instead of failing.
    if (config < 0 || config >= s_header.GetNumber())
        config = 0;
    const unsigned start = s_header.GetOffset((unsigned)config), size = s_header.GetSize((unsigned)config);
    u8 head[5];
    if (size < sizeof head || f->fseek(start) != 0 || f->read(head, sizeof head) != 0) {
        LZMAFile::Close(f);
        return CFG_ERR_SHORT;
    }
    const s32 seconds = (s32)((u32)head[0] | (u32)head[1] << 8 | (u32)head[2] << 16 | (u32)head[3] << 24);
    int n = head[4];
    // A negative time would turn into years of play in unsigned arithmetic.
    if (seconds < 0) {
        LZMAFile::Close(f);
        return CFG_ERR_TIME;
    }
    // The count is clamped before the size check, so an entry listing 80 circles needs only 5 + 70
    // x 4 = 285 bytes, and its last ten records are never read.
    if (n > MAX_CIRCLES)
        n = MAX_CIRCLES;
    if ((unsigned)(sizeof head + n * RECORD_SIZE) > size) {
        LZMAFile::Close(f);
        return CFG_ERR_SHORT;
    }
    for (int i = 0; i < n; i++) {
        u8 r[RECORD_SIZE];
        if (f->read(r, sizeof r) != 0) {
            LZMAFile::Close(f);
            return CFG_ERR_SHORT;
        }
        CIRCLE& c = circles[i];
        c.number = r[0];
        // The record's second byte picks a frame of the layout sprite; that frame's module
        // CONFIG_LAYOUT_MODULE gives the circle's centre.
        c.positionX = (u16)layout->GetFrameModuleX(r[1], CONFIG_LAYOUT_MODULE);
        c.positionY = (u16)layout->GetFrameModuleY(r[1], CONFIG_LAYOUT_MODULE);
        // The current radius is signed: larger radii are taken as the largest it holds.
        c.initialRadius = r[2] > MAX_RADIUS ? (u8)MAX_RADIUS : r[2];
        // Stored as s8: a byte of 255 becomes -1, which means no next circle.
        c.spawnNextCircleRadius = (s8)r[3];
        c.currentRadius = (s8)c.initialRadius;
    }
    LZMAFile::Close(f);
    // Example: a stored 45 gives 45 x 200 / 10 = 900 frames, the same as DEFAULT_TIME.
    time = (u32)seconds * 200u / 10u;
    count = (u8)n;
    return CFG_OK;
}

// Results go through locals and are stored only on CFG_OK; on failure the state keeps its old time
// and has no circles.
int CMinigameInterrogation::LoadConfiguration(int config)
{
    m_numCircles = 0;
    u32 time = m_minigameTime;
    u8 count = 0;
    int rc = ReadConfiguration(KFile_Interrogation, config, Minigame::GetSprite(MINIGAME_SLOT_INTERROGATION), time,
                               m_circleSettings, count);
    if (rc != CFG_OK) {
        AppLog("Warning: configuration %d of \"%s\" does not load (error %d); the interrogation cannot start and "
               "ends as a failure",
               config, KFile_Interrogation, rc);
        return rc;
    }
    m_minigameTime = time;
    m_numCircles = count;
    return CFG_OK;
}

// Runs at the start and again on every restart (tutorial retries, the help page, the step after
// the tutorial). It reloads configuration m_nCrtConfig, resets the clock and ring, sets ST_INTRO
// and lets the first circle in. On failure it only sets m_bConfigFailed, which the next Update
// turns into a failed end.
int CMinigameInterrogation::Create()
{
    if (LoadConfiguration(m_nCrtConfig) != CFG_OK) {
        m_bConfigFailed = true;
        return -1;
    }
    m_bConfigFailed = false;
    m_isTutorial = m_nCrtConfig == 0;
    m_minigameTimer = 0;
    m_isMinigameActive = 1;
    m_minigameState = ST_INTRO;
    m_currentBackgroundFrame = NO_BACKGROUND;
    m_currentSettingsIndex = 0;
    m_nbPointsOnScreen = 0;
    m_pointsOnScreenStartIndex = 0;
    SetNextPoint();
    Minigame::StopMissionMusic(pGame);
    return 0;
}

// Lets the next configured circle into the ring, a circular queue of up to RING_SLOTS indices into
// m_circleSettings that begins, oldest first, at m_pointsOnScreenStartIndex. In the guided
// sequence an end mark is never shown: it switches to the end state and leaves the index on it.
void CMinigameInterrogation::SetNextPoint()
{
    if (m_currentSettingsIndex >= m_numCircles)
        return;
    const CIRCLE& next = m_circleSettings[m_currentSettingsIndex];
    if (next.number == TUTORIAL_END_NUMBER && m_minigameState == ST_TUT_GUIDED) {
        m_minigameState = ST_TUT_GUIDED_END;
        m_minigameTimer = GUIDED_END_TIME;
        return;
    }
    // A configuration that would show a seventh circle at once loses that circle.
    if (m_nbPointsOnScreen < RING_SLOTS) {
        const int slot = RingSlot(m_nbPointsOnScreen);
        m_pointsOnScreenIDX[slot] = m_currentSettingsIndex;
        m_pointsStatus[slot] = PT_PENDING;
        m_pointsIcons[slot] = ICON_PENDING_SET;
        m_nbPointsOnScreen++;
    }
    m_currentSettingsIndex++;
}

// The tap must fall within 40 pixels of the centre on both axes, an 81-pixel square whatever the
// radius; an index outside the loaded circles never counts.
bool CMinigameInterrogation::Minigame_WasPointPressed(int circle, int x, int y)
{
    if (circle < 0 || circle >= m_numCircles)
        return false;
    const CIRCLE& c = m_circleSettings[circle];
    const int dx = x - c.positionX, dy = y - c.positionY;
    return dx > -PRESS_HALF && dx < PRESS_HALF && dy > -PRESS_HALF && dy < PRESS_HALF;
}

bool CMinigameInterrogation::CheckIGMButton() { return Minigame::CheckPauseButton(pGame, 0); }

void CMinigameInterrogation::Update()
{
    // While the in-game menu interrupts or takes the pause button, nothing below runs, so the
    // clock stops too.
    if (!pGame || pGame->CheckIGM_Interrupt() || CheckIGMButton())
        return;
    // Without a configuration there is nothing to play: the interrogation fails.
    if (m_bConfigFailed) {
        m_minigameStatus = STATUS_FAILURE;
        Finish();
        return;
    }
    if (m_minigameStatus == STATUS_RUNNING && !Minigame::IsPlaying(pGame, MINIGAME_SND_INTERROGATION))
        Minigame::Play(pGame, MINIGAME_SND_INTERROGATION);
    // The world does not update under this state: the pair's animations do.
    CActorHero* hero = pGame->pLevel ? pGame->pLevel->HeroActor() : nullptr;
    if (hero) {
        hero->SetNextFrame(1, 0);
        if (hero->m_victim)
            hero->m_victim->SetNextFrame(1, 0);
    }
    Minigame_Update();
    if (!m_isMinigameActive)
        Finish();
}

void CMinigameInterrogation::Finish()
{
    // Ends the state for any outcome. It returns the hero and a human victim to idle, runs the
    // victim's script only on success, and detaches the victim. It then stops the three sounds,
    // asks for a palette and minimap refresh, draws one last frame and pops.
    Level* level = pGame->pLevel;
    CActorHero* hero = level ? level->HeroActor() : nullptr;
    CActor* victimActor = hero ? hero->m_victim : nullptr;
    const bool human = victimActor && victimActor->GetActorType() == ACTOR_TYPE_HUMAN;
    CActorHuman* victim = human ? static_cast<CActorHuman*>(victimActor) : nullptr;
    if (victim) {
        victim->SetState(HumanState::IDLE);
        victim->SetAnim(ZabrinAnim::IDLE_WAIT, 17);
    }
    if (hero) {
        hero->SetIdleAnim(1);
        hero->SetState(ZabrinState::IDLE);
    }
    if (m_minigameStatus == STATUS_SUCCESS && victim && victim->m_actorScript != -1)
        level->RunScript(victim->m_actorScript, 0, 0);
    if (hero)
        hero->m_victim = nullptr;
    Minigame::Stop(pGame, MINIGAME_SND_INTERROGATION);
    Minigame::Stop(pGame, MINIGAME_SND_LOSE);
    Minigame::Stop(pGame, MINIGAME_SND_WIN);
    pGame->m_bMustSwitchPalettes = 1;
    pGame->m_NeedsMinimapUpdate = 1;
    Render();
    pGame->PopState(); // deletes this state: nothing may follow
}

void CMinigameInterrogation::Minigame_Update()
{
    switch (m_minigameState) {
    case ST_INTRO:
        if (Minigame::Continue(pGame)) {
            m_minigameState = m_isTutorial ? ST_TUT_PAGE1 : ST_COUNTDOWN;
            m_currentBackgroundFrame = BACKGROUND_FRAME;
        }
        break;
    case ST_COUNTDOWN:
        if (++m_minigameTimer >= COUNTDOWN_FRAMES) {
            m_minigameState = ST_PLAY;
            m_minigameTimer = (int)m_minigameTime;
        }
        break;
    case ST_PLAY:
    case ST_TUT_GUIDED:
        UpdateCircles();
        break;
    case ST_RESULT:
        if (Minigame::Continue(pGame)) {
            m_isMinigameActive = 0;
            pGame->m_bMustSwitchPalettes = 1;
        }
        break;
    case ST_TUT_PAGE1:
    case ST_TUT_PAGE2:
        if (Minigame::Continue(pGame)) {
            // Relies on the numbering: ST_TUT_PAGE1 (4) moves to ST_TUT_PAGE2 (5), and that moves
            // to ST_TUT_PRACTICE (6).
            m_minigameState++;
            m_currentBackgroundFrame = BACKGROUND_FRAME;
        }
        break;
    case ST_TUT_PRACTICE:
        UpdatePractice();
        break;
    case ST_TUT_EARLY:
    case ST_TUT_LATE:
        // The retry reloads the configuration through Create, then overrides the ST_INTRO that
        // Create set. If the reload fails, the state stays here and the next Update ends the
        // interrogation as a failure.
        if (Minigame::Continue(pGame) && Create() == 0) {
            m_minigameState = ST_TUT_PRACTICE;
            m_currentBackgroundFrame = BACKGROUND_FRAME;
        }
        break;
    case ST_TUT_PRACTICE_OK:
        if (Minigame::Continue(pGame))
            StartGuided();
        break;
    case ST_TUT_GUIDED_END:
        // From GUIDED_END_TIME 915 the timer drops below GUIDED_END_LIMIT 901 on the fifteenth
        // frame, at 900. An error anywhere in the sequence then restarts it.
        if (--m_minigameTimer < GUIDED_END_LIMIT) {
            if (!m_errorOnTutorial) {
                m_minigameState = ST_TUT_TEXT;
                m_currentBackgroundFrame = BACKGROUND_FRAME;
            } else {
                RestartGuided();
            }
        }
        break;
    case ST_TUT_TEXT:
        if (Minigame::Continue(pGame)) {
            m_minigameTimer = TIMEBAR_DEMO;
            m_minigameState = ST_TUT_TIMEBAR;
        }
        break;
    case ST_TUT_TIMEBAR:
        // The timer only animates the demo bar that Render draws, looping from 150 down to 0.
        if (--m_minigameTimer <= 0)
            m_minigameTimer = TIMEBAR_DEMO;
        if (Minigame::Continue(pGame))
            m_minigameState = ST_TUT_LAST;
        break;
    case ST_TUT_LAST:
        if (Minigame::Continue(pGame)) {
            // The tutorial is marked played, and Create starts the real interrogation from its
            // intro with the profile's configuration. Without a profile, configuration 0 stays and
            // the tutorial runs again.
            CPlayerProfile* profile = pGame->m_pPlayerProfile;
            if (profile) {
                profile->m_interrogationTutorialPlayed = 1;
                m_nCrtConfig = (s8)profile->m_interrogationConfiguration;
            }
            Create();
        }
        break;
    // While help shows, neither the clock nor the circles move. Restart reloads configuration 0,
    // the tutorial; back resumes play.
    case ST_HELP: {
        int x, y;
        if (!Minigame::NewTouch(x, y))
            break;
        if (Minigame::InFrameRect(MINIGAME_SLOT_INTERROGATION_UI, FRAME_HELP_RESTART, 240, 160, HELP_GROW, x, y)) {
            m_nCrtConfig = 0;
            Create();
        } else if (Minigame::InFrameRect(MINIGAME_SLOT_INTERROGATION_UI, FRAME_HELP_BACK, 240, 160, HELP_GROW, x, y)) {
            m_minigameState = ST_PLAY;
        }
        break;
    }
    default:
        break;
    }
}

// Runs the guided sequence again without the practice step: StartGuided removes Create's first
// circle as though it were the practice circle. If the reload fails, Update ends as a failure next
// frame.
void CMinigameInterrogation::RestartGuided()
{
    m_nCrtConfig = 0;
    if (Create() == 0)
        StartGuided();
}

// The clock is set before the next circle is let in: an end mark met at once
// sets the end's own wait, which must stand.
void CMinigameInterrogation::StartGuided()
{
    m_minigameState = ST_TUT_GUIDED;
    m_currentBackgroundFrame = BACKGROUND_FRAME;
    m_minigameTimer = GUIDED_TIME;
    m_errorOnTutorial = 0;
    SetNextPoint();
    LeaveRing(); // the practice circle
}

// Drops the oldest circle by moving the ring's start; the other slots keep their places.
void CMinigameInterrogation::LeaveRing()
{
    if (m_nbPointsOnScreen == 0)
        return;
    m_nbPointsOnScreen--;
    m_pointsOnScreenStartIndex = (u8)((m_pointsOnScreenStartIndex + 1) % RING_SLOTS);
}

// Clamped at 0: the decrement at the end of UpdateCircles then falls below 1 and fails the play
// that frame, unless the ring has emptied first.
void CMinigameInterrogation::LoseTime(int frames)
{
    m_minigameTimer -= frames;
    if (m_minigameTimer < 0)
        m_minigameTimer = 0;
}

// A circle that ends early, hit or missed, lets its follower in at once while its release radius
// is still ahead. Setting the radius to -1 keeps it from releasing twice.
void CMinigameInterrogation::ReleaseNext(CIRCLE& c)
{
    if (c.spawnNextCircleRadius != -1 && c.spawnNextCircleRadius < c.currentRadius) {
        SetNextPoint();
        c.spawnNextCircleRadius = -1;
    }
}

void CMinigameInterrogation::MissSlot(int slot)
{
    m_pointsStatus[slot] = PT_MISSED;
    LoseTime(MISS_COST);
    m_errorOnTutorial = 1;
    ReleaseNext(m_circleSettings[m_pointsOnScreenIDX[slot]]);
}

void CMinigameInterrogation::EndPlay(u8 status)
{
    m_minigameState = ST_RESULT;
    m_minigameStatus = status;
    Minigame::Stop(pGame, MINIGAME_SND_INTERROGATION);
    Minigame::Play(pGame, status == STATUS_SUCCESS ? MINIGAME_SND_WIN : MINIGAME_SND_LOSE);
    m_currentBackgroundFrame = BACKGROUND_FRAME;
}

// Each frame judges at most one tap and shrinks every circle in the ring. It then checks for an
// empty ring, the help corner and the clock.
void CMinigameInterrogation::UpdateCircles()
{
    int x = 0, y = 0;
    const bool touched = Minigame::NewTouch(x, y);
    if (touched) {
        for (int i = 0; i < m_nbPointsOnScreen; i++) {
            const int slot = RingSlot(i);
            if (m_pointsStatus[slot] != PT_PENDING || !Minigame_WasPointPressed(m_pointsOnScreenIDX[slot], x, y))
                continue;
            CIRCLE& c = m_circleSettings[m_pointsOnScreenIDX[slot]];
            // Only the oldest circle in the ring can be hit, and only below radius 35. Tapping any
            // other pending circle misses it, costs time once, and marks every circle before it in
            // the ring as missed.
            if (i == 0 && c.currentRadius < HIT_RADIUS) {
                m_pointsStatus[slot] = PT_HIT;
                Minigame::Play(pGame, MINIGAME_SND_HIT);
            } else {
                m_pointsStatus[slot] = PT_MISSED;
                LoseTime(MISS_COST);
                m_errorOnTutorial = 1;
                for (int j = 0; j < i; j++)
                    m_pointsStatus[RingSlot(j)] = PT_MISSED;
            }
            ReleaseNext(c);
            // Either way the tapped circle drops to radius 15. It is no longer pending, so it is
            // not missed again, and it leaves on its eighth shrink, counting this frame's (13, 11,
            // ..., 1, -1).
            c.currentRadius = ICON_RADIUS;
            break;
        }
    }
    for (int i = 0; i < m_nbPointsOnScreen;) {
        const int slot = RingSlot(i);
        CIRCLE& c = m_circleSettings[m_pointsOnScreenIDX[slot]];
        c.currentRadius = (s8)(c.currentRadius - SHRINK);
        // Example: radius 100 with release radius 60 lets its follower in after 20 frames, when it
        // reaches 60.
        if (c.spawnNextCircleRadius != -1 && c.currentRadius <= c.spawnNextCircleRadius) {
            SetNextPoint();
            c.spawnNextCircleRadius = -1;
        }
        if (c.currentRadius < MISS_RADIUS && m_pointsStatus[slot] == PT_PENDING)
            MissSlot(slot);
        if (c.currentRadius < 1) {
            LeaveRing(); // the ring moves on: index i now names the next slot
            continue;
        }
        i++;
    }
    // An empty ring means every circle has left, so play succeeds even with misses, which only
    // cost time.
    if (m_nbPointsOnScreen == 0) {
        EndPlay(STATUS_SUCCESS);
        return;
    }
    // The help corner lies beyond (430, 270) and is not offered in the tutorial; this frame's tick
    // still applies.
    if (!m_isTutorial && touched && x > HELP_X0 && x < MINIGAME_SCREEN_W && y > HELP_Y0 && y < MINIGAME_SCREEN_H)
        m_minigameState = ST_HELP;
    if (--m_minigameTimer < 1)
        EndPlay(STATUS_FAILURE);
}

// The tutorial's single practice circle costs no time. A tap inside its square below radius 35
// passes, an earlier tap leads to the early page, and shrinking below 16 untapped leads to the
// late page.
void CMinigameInterrogation::UpdatePractice()
{
    if (m_nbPointsOnScreen == 0)
        return;
    const int slot = RingSlot(0);
    CIRCLE& c = m_circleSettings[m_pointsOnScreenIDX[slot]];
    int x, y;
    if (Minigame::NewTouch(x, y) && Minigame_WasPointPressed(m_pointsOnScreenIDX[slot], x, y)) {
        if (c.currentRadius < HIT_RADIUS) {
            m_pointsStatus[slot] = PT_HIT;
            Minigame::Play(pGame, MINIGAME_SND_HIT);
            m_minigameState = ST_TUT_PRACTICE_OK;
        } else {
            m_pointsStatus[slot] = PT_MISSED;
            m_minigameState = ST_TUT_EARLY;
        }
        return;
    }
    // The practice circle slows down as it nears the size to tap.
    const int frame = pGame->_nFrameCounter;
    // The circle shrinks two pixels a frame from 43 up, one a frame from 39 to 42, every second
    // frame from 35 to 38 and every fourth frame below 35. Going from 34 to 15 therefore takes
    // about 76 frames.
    if (c.currentRadius < 35) {
        if ((frame & 3) == 0)
            c.currentRadius--;
    } else if (c.currentRadius < 39) {
        if ((frame & 1) == 0)
            c.currentRadius--;
    } else if (c.currentRadius < 43) {
        c.currentRadius--;
    } else {
        c.currentRadius = (s8)(c.currentRadius - SHRINK);
    }
    if (c.currentRadius < MISS_RADIUS && m_pointsStatus[slot] == PT_PENDING) {
        m_pointsStatus[slot] = PT_MISSED;
        m_minigameState = ST_TUT_LATE;
    }
}
