/*
 * Plays a movie clip with timed dialogue lines and sound cues, then hands over to the next state.
 * Each table is a run of four-value records: a delay in ms after the previous record, a string id,
 * a side and an action. END_OF_TABLE in the delay position ends the table. Create opens the clip,
 * picks the table, loads the speaker faces and the coming mission's voices and strings, and starts
 * the intro music. Update starts the loop music, steps the table and skips on B or once clip and
 * table are done. OnMouseAction records progress and replaces this state.
 */
#include "menu/GS_VideoCutscene.h"

#include "CPlayerProfile.h"
#include "Game.h"
#include "GameStates/GS_LoadLevel.h"
#include "KeyPadWrapper/DeviceKey.h"
#include "Level/Level.h"
#include "Sound/SoundManager.h"
#include "Sprite.h"
#include "Video/VideoClip.h"
#include "common/StringManager.h"
#include "menu/CombatTutorial.h"
#include "menu/GS_EndGame.h"
#include "menu/MenuDraw.h"

#include <cstdio>

namespace {
enum {
    FIRST_FACE_SLOT = 44,
    MAX_FACES = 3,
    SLOT_MOVIE_BORDER = 28,
    SLOT_MOVIE_BACKGROUND = 29,
    SLOT_SKIP_LABEL = 75,
    FRAME_SKIP_LABEL = 4,
    MOVIE_X = 112,
    MOVIE_Y = 29,
    SKIP_X = 400,
    SKIP_Y = 30,
    SKIP_W = 80,
    SKIP_H = 50,
    START_BRIGHTNESS = -18,
    LOOP_MUSIC_FADE = 500,
    SOUND_LOOP_ENDED_BY_CUE = 45,
    LAST_LEVEL = 255,
    REFRESH_FIRST = 1,
    REFRESH_DRAW = 2,
};

const u16 END = GS_VideoCutscene::END_OF_TABLE;
const u16 CLEAR = GS_VideoCutscene::ACTION_CLEAR;

const u16 g_nVideoCSMessages_0[] = { 0, 0, 0, CLEAR, 3500, 3084, 1, 10, 6000, 0, 0, CLEAR, 2000, 3085, 1, 10, END };
const u16 g_nVideoCSMessages_1[] = {
    0, 0, 0, CLEAR,       10000, 6144, 1, 0, 5000, 6145, 0, 3, 5000, 6146, 0, 3, 5000, 6147, 0, 3,
    5000, 6148, 0, 3,     5000, 6149, 0, 3,  5000, 6150, 1, 0, 5000, 6151, 0, 3, 5000, 6152, 0, 3,
    5000, 6153, 0, 3,     5000, 6154, 0, 3,  5000, 6155, 0, 3, 5000, 6156, 0, 3, 5000, 6157, 0, 3,
    5000, 6158, 0, 3,     5000, 6159, 0, 3,  5000, 6160, 0, 3, 5000, 6161, 0, 3, 5000, 0, 0, 0xF02E,
    1, 6162, 0, 3,        END };
const u16 g_nVideoCSMessages_2[] = { 0, 0, 0, CLEAR, 3000, 44041, 1, 21, 3000, 44042, 0, 0,
                                     4000, 0, 0, CLEAR, 8000, 44056, 1, 0, END };
const u16 g_nVideoCSMessages_3[] = { 0, 0, 0, CLEAR, END };

bool IsSoundCue(u16 action)
{
    return action != GS_VideoCutscene::ACTION_CLEAR && (action & GS_VideoCutscene::ACTION_SOUND_BITS) != 0;
}

bool ShowsLine(u16 action)
{
    return action != GS_VideoCutscene::ACTION_CLEAR && !IsSoundCue(action);
}
} // namespace

// Later tests override earlier ones, so level 13 always gets table 2. The music ids are changed
// only for level 1 mission 2; otherwise the caller's values stay.
const u16* GS_VideoCutscene::DialogueTable(int level, int mission, int& introMusic, int& loopMusic)
{
    const u16* table = g_nVideoCSMessages_0;
    if (level == 1 && mission == 2) {
        table = g_nVideoCSMessages_1;
        introMusic = 42;
        loopMusic = 45;
    }
    if (level == 13)
        table = g_nVideoCSMessages_2;
    if (level == 8 && mission == 3)
        table = g_nVideoCSMessages_3;
    return table;
}

GS_VideoCutscene::GS_VideoCutscene(const char* fileName, int introId, int loopId)
    : m_pClip(nullptr), m_pLevel(nullptr), m_szFileName(), m_nIntroMusicId(introId), m_nLoopMusicId(loopId),
      m_nRefreshFlags(REFRESH_FIRST), m_nBrightness(START_BRIGHTNESS), m_pMsgPtr(nullptr), m_nNextMsgTime(0),
      m_nStartTime(0)
{
    // A null name becomes empty; a long one is truncated to the buffer.
    snprintf(m_szFileName, sizeof m_szFileName, "%s", fileName ? fileName : "");
    // The startup frame limit holds while the cutscene exists; the destructor restores the play
    // limit.
    if (pGame)
        pGame->m_frameLimit = FRAME_LIMIT_STARTUP;
    if (CreateRects(1))
        AddRectangle(RECT_ID_MESSAGE_SKIP, SKIP_X, SKIP_Y, SKIP_W, SKIP_H);
}

GS_VideoCutscene::~GS_VideoCutscene()
{
    if (pGame)
        pGame->m_frameLimit = FRAME_LIMIT_PLAY;
    delete m_pClip;
}

int GS_VideoCutscene::Create()
{
    int result = 0;
    m_pClip = new VideoClip();
    if (!m_pClip) {
        result = -1;
    } else {
        char path[16 + NAME_SIZE];
        snprintf(path, sizeof path, "/Res/%s.mv", m_szFileName);
        if (m_pClip->Open(path, 0) < 0)
            result = -2;
        // Play is called even when Open failed; the result still reports -2.
        m_pClip->Play();
    }
    m_pMsgPtr = DialogueTable(pGame->nCurrentLevel, pGame->nCurrentMission, m_nIntroMusicId, m_nLoopMusicId);
    m_pLevel = pGame->pLevel;
    if (m_pLevel)
        m_pLevel->Message_Deactivate();
    CollectSpeakerFaces();
    LoadComingMissionTexts();
    // m_nNextMsgTime accumulates the delays, so it is always measured from m_nStartTime.
    m_nNextMsgTime = m_pMsgPtr[0];
    m_nStartTime = (u32)cGame::GetTime();
    if (m_pLevel)
        m_pLevel->m_nMsgFaceID[0] = m_pLevel->m_nMsgFaceID[1] = -1;
    if (pGame->pSoundManager)
        pGame->pSoundManager->playSound(m_nIntroMusicId, 0);
    return result;
}

void GS_VideoCutscene::CollectSpeakerFaces()
{
    s16* faces = pGame->m_MsgFaceSpriteID;
    for (int i = 0; i < MAX_FACES; ++i)
        faces[i] = -1;
    int n = 0;
    // Takes up to three distinct face slots from the line records, using slot 44 plus the action,
    // so action 3 uses slot 47. Each slot is marked needed, then all are loaded in one
    // refreshSprites.
    for (const u16* r = m_pMsgPtr; r[0] != END_OF_TABLE && n < MAX_FACES; r += 4) {
        if (!ShowsLine(r[3]))
            continue;
        const int slot = FIRST_FACE_SLOT + r[3];
        bool known = false;
        for (int i = 0; i < n; ++i)
            known = known || faces[i] == slot;
        if (known || slot >= NUM_SPRITE_SLOTS)
            continue;
        faces[n++] = (s16)slot;
        pGame->nSpriteNeeded[slot] = 1;
    }
    pGame->refreshSprites();
}

void GS_VideoCutscene::LoadComingMissionTexts()
{
    int level = pGame->nCurrentLevel, mission = pGame->nCurrentMission;
    // The strings and voices of the following mission are loaded when the level names one;
    // otherwise those of the current mission are.
    if (m_pLevel && m_pLevel->m_nextLevel != LAST_LEVEL) {
        level = m_pLevel->m_nextLevel;
        mission = m_pLevel->m_nextMission;
    }
    const int pack = cGame::GetMissionStringPackIndex(level, mission);
    if (pGame->pSoundManager)
        pGame->pSoundManager->LoadVoiceBuffers(level, mission, true, false);
    if (pGame->m_pStringManager) {
        pGame->m_pStringManager->UsePack(pack + 3);
        pGame->m_pStringManager->RefreshPacks(1);
    }
}

bool GS_VideoCutscene::ClipFinished()
{
    return !m_pClip || m_pClip->HasFinished();
}

void GS_VideoCutscene::StepDialogue()
{
    SoundManager* sound = pGame->pSoundManager;
    // The unsigned subtraction keeps the elapsed time right across a wrap of GetTime.
    if (!m_pMsgPtr || (u32)cGame::GetTime() - m_nStartTime < m_nNextMsgTime)
        return;
    // Waits for a voice line that is still heard only: one stopped before its
    // end (the mission's last line, cut short as the mission was cleared) stays
    // requested for good and would hold the table, and the movie, for good.
    if (sound && (sound->isCurrentVoiceSounding() || sound->m_nVoiceCoolDownTime >= 1))
        return;
    const u16 text = m_pMsgPtr[1], side = m_pMsgPtr[2], action = m_pMsgPtr[3];
    if (action == ACTION_CLEAR) {
        if (m_pLevel)
            m_pLevel->m_nMsgFaceID[0] = m_pLevel->m_nMsgFaceID[1] = -1;
    } else if (IsSoundCue(action)) {
        // Clearing the loop id keeps Update from starting the loop music again after a cue.
        m_nLoopMusicId = -1;
        if (sound) {
            sound->stopSound(SOUND_LOOP_ENDED_BY_CUE, 0);
            // The low 12 bits of the action give the sound to play.
            sound->playSound(action & 0xFFF, 0);
        }
    } else if (m_pLevel) {
        pGame->no_VoiceSound_inCombat = true;
        m_pLevel->Message_Set(text, side != 0, action, true);
    }
    // After each record, the next delay is added; at the end marker the pointer becomes null,
    // which lets Update finish.
    m_pMsgPtr += 4;
    if (m_pMsgPtr[0] == END_OF_TABLE)
        m_pMsgPtr = nullptr;
    else
        m_nNextMsgTime += m_pMsgPtr[0];
}

void GS_VideoCutscene::Update()
{
    // On the first Update, REFRESH_FIRST is kept so the first Render skips the clip. Once Render
    // clears it, every Update sets REFRESH_DRAW.
    if (!(m_nRefreshFlags & REFRESH_FIRST))
        m_nRefreshFlags = REFRESH_DRAW;
    SoundManager* sound = pGame->pSoundManager;
    // The loop music starts only when neither the intro nor the loop is playing, and only while a
    // loop id remains.
    if (sound && m_nLoopMusicId >= 0 && !sound->isPlaying(m_nIntroMusicId) && !sound->isPlaying(m_nLoopMusicId))
        sound->playSound(m_nLoopMusicId, LOOP_MUSIC_FADE, 0, 0, 0, 0);
    StepDialogue();
    // Both B and the natural end go through the same skip path.
    if ((pGame->_keysPressed & Key_DS_B) || (ClipFinished() && !m_pMsgPtr))
        OnMouseAction(RECT_ID_MESSAGE_SKIP);
}

void GS_VideoCutscene::Render()
{
    if (m_nRefreshFlags & REFRESH_FIRST) {
        m_nRefreshFlags &= ~REFRESH_FIRST;
    } else if ((m_nRefreshFlags & REFRESH_DRAW) && m_pClip) {
        m_pClip->Render(MOVIE_X, MOVIE_Y);
        MenuPaintFrame(SLOT_MOVIE_BORDER, 0, 0, 24);
    }
    MenuPaintFrame(SLOT_MOVIE_BACKGROUND, 0, 0, 0);
    int rc[4];
    MenuFrameRect(SLOT_SKIP_LABEL, 0, rc);
    // The frame is placed so its bottom meets y 320.
    MenuPaintFrame(SLOT_SKIP_LABEL, 0, 0, 320 - (rc[3] - rc[1]));
    if (m_pLevel) {
        // The level's message timers are zeroed on every frame before its message is painted.
        m_pLevel->m_skipMessageTimer = 0;
        m_pLevel->m_skipMessage = 0;
        m_pLevel->m_messageTimer = 0;
        m_pLevel->Message_Paint(true);
    }
    const int lang = pGame->m_pStringManager ? pGame->m_pStringManager->GetLanguage() : 0;
    // The skip label frame is chosen by language, counting from frame 4.
    MenuPaintFrame(SLOT_SKIP_LABEL, FRAME_SKIP_LABEL + lang, 480, SKIP_Y);
    // Brightness rises by one per frame, from -18 to 0.
    if (m_nBrightness < 0)
        ++m_nBrightness;
}

void GS_VideoCutscene::OnMouseAction(int rectId)
{
    if (rectId != RECT_ID_MESSAGE_SKIP)
        return;
    cGame* game = pGame;
    if (game->pSoundManager)
        game->pSoundManager->stopAllSounds(true);
    delete m_pClip;
    m_pClip = nullptr;
    // Without a level, this counts as the last level and leads to the end game.
    const int nextLevel = m_pLevel ? (int)m_pLevel->m_nextLevel : (int)LAST_LEVEL;
    const int nextMission = m_pLevel ? m_pLevel->m_nextMission : 0;
    bool newMovie = false;
    if (CPlayerProfile* profile = game->m_pPlayerProfile) {
        // The last unlocked movie is read before and after NewUnlockPoint. A change means this
        // unlock opened a combat movie, which then plays through the combat tutorial instead of
        // the level load.
        profile->RefreshLastUnlockedCombatMovie();
        const int lastMovie = profile->m_lastUnlockedCombatMovie;
        profile->NewUnlockPoint(game->nCurrentLevel, game->nCurrentMission, nextLevel, nextMission);
        profile->RefreshLastUnlockedCombatMovie();
        newMovie = profile->m_lastUnlockedCombatMovie != lastMovie;
    }
    if (nextLevel == LAST_LEVEL) {
        game->ChangeState(new GS_EndGame());
    } else if (!newMovie) {
        game->StartLevelLoad(nextLevel, nextMission);
        game->ChangeState(new GS_LoadLevel(true, 0, false, true));
    } else {
        game->ChangeState(new CombatTutorial(1, 0));
    }
}
