/*
 * Loads a mission across frames through a small state machine. With bFade it starts in fade-out
 * (brightness 0) or fade-in (negative brightness), otherwise straight in silence. Silence stops
 * all sound, waits until it is quiet and may save the checkpoint. Loading then calls
 * cGame::doLoadLevel once per frame until a step returns 0, after which isLevelLoadDone lets
 * Update replace the loader by GS_Run. A step that keeps failing hands over to GS_LoadLevelError,
 * which builds a localised report and returns to the main menu on a tap.
 */
#include "GameStates/GS_LoadLevel.h"

#include "CPlayerProfile.h"
#include "CTouchPad.h"
#include "Game.h"
#include "GameStates/GS_Run.h"
#include "GameStates/GS_WriteCardFromMenu.h"
#include "Level/Level.h"
#include "LoadFailure.h"
#include "Lib3DGL/Lib3DGL.h"
#include "Sound/SoundManager.h"
#include "Sprite.h"
#include "Storage/StorageMgr.h"
#include "menu/GS_MainMenu.h"
#include "osp/Log.h"

#include <cstdio>

namespace {
enum {
    SLOT_LOADING_BACKGROUND = 17,
    SLOT_MENU_SHEET = 18,
    FRAME_SCREEN_FRAME = 60,
    FRAME_SPINNER = 55,
    STRING_LOADING = 1036,
    FONT_LOADING = 9,
    FONT_TITLE = 7,
    FONT_ERROR = 3,
    FIRST_MISSION_STRING = 1101,
    STRING_SAVE_FAILED = 77,
    TITLE_WIDTH = 380,
    ERROR_WIDTH = 440,
};
// The failed load's report, in the player's language: what failed, the step,
// the file, and the way back. Each load step belongs to one of the step groups.
enum {
    STRING_LOAD_FAILED = 2036,
    STRING_LOAD_FILE = 2037,
    STRING_LOAD_BACK = 2038,
    STRING_STEP_LEVEL_TABLE = 2039,
    STRING_STEP_WORLD = 2040,
    STRING_STEP_OBJECTS = 2041,
    STRING_STEP_START = 2042,
    STRING_STEP_TEXTURES = 2043,
    STRING_STEP_INTERFACE = 2044,
};
// Indexed by the level's load step: 14 entries for steps 0 to 13; any other step is shown as the
// start group.
const int STEP_STRINGS[] = {
    STRING_STEP_LEVEL_TABLE,                                              // the descriptor
    STRING_STEP_WORLD, STRING_STEP_WORLD,                                 // the particles, the level's sounds
    STRING_STEP_OBJECTS,                                                  // the effects' models
    STRING_STEP_WORLD,                                                    // the mission block
    STRING_STEP_OBJECTS,                                                  // the placed objects' models
    STRING_STEP_START, STRING_STEP_START, STRING_STEP_START,              // the mission's start
    STRING_STEP_TEXTURES,                                                 // its textures
    STRING_STEP_START,                                                    // the start's last stage
    STRING_STEP_INTERFACE, STRING_STEP_INTERFACE, STRING_STEP_INTERFACE,  // minimap, voices, sprites
};

// Appends a text (UTF-16, or ASCII when `ascii` is given) to out at *at, within size.
void Append(u16* out, int size, int* at, const u16* text, const char* ascii = nullptr)
{
    // Copying stops at the terminator or when only the terminator's place is left; e.g. with size
    // 600 at most 599 characters are written, and the last index holds 0.
    for (int i = 0; text && text[i] && *at < size - 1; ++i)
        out[(*at)++] = text[i];
    for (int i = 0; ascii && ascii[i] && *at < size - 1; ++i)
        out[(*at)++] = (u8)ascii[i];
    // The text is terminated even when both parts are null or empty.
    out[*at] = 0;
}

Sprite* SlotSprite(cGame* game, int slot)
{
    // The slot index is not range-checked; a missing game or sprite array gives null, and the
    // paint helper then skips the slot.
    return game && game->pSprites ? game->pSprites[slot] : nullptr;
}

void PaintSlotFrame(cGame* game, int slot, int frame, int x, int y)
{
    if (Sprite* s = SlotSprite(game, slot))
        s->PaintFrame(frame, x, y, 0);
}
} // namespace

GS_LoadLevel::GS_LoadLevel(bool bFade, int brightness, bool bKeepCache, bool bResetTextures)
    : m_bStartLoading(0), m_nMissionString(0), m_nCounter(0), m_nDotsCounter(0), m_bFade(bFade), m_nFadeCounter(0),
      m_nState(STATE_SILENCE), m_nRenderCnt(0), m_nThreadData(0), m_bKeepCache(bKeepCache),
      m_bResetTextures(bResetTextures), m_nFailures(0)
{
    if (bFade) {
        // Example: brightness 0 starts a fade-out, while -16 starts a fade-in from -16.
        m_nState = brightness != 0 ? STATE_FADE_IN : STATE_FADE_OUT;
        m_nFadeCounter = brightness;
    }
}

int GS_LoadLevel::MissionStringId(int level, int mission)
{
    // Example: level 2, mission 3 gives 1101 + NUMBER_MISSIONS[0] + NUMBER_MISSIONS[1] + 3; levels
    // past NUM_LEVELS add nothing.
    int id = FIRST_MISSION_STRING + mission;
    for (int l = 0; l < level && l < NUM_LEVELS; ++l)
        id += NUMBER_MISSIONS[l];
    return id;
}

int GS_LoadLevel::Create()
{
    // A failure of this load names the file it stopped on, not an earlier one.
    ClearLoadFailure();
    m_bStartLoading = 0;
    // The step counter is reset, so the load starts at step 0 and a failure reports this load's
    // step.
    pGame->m_nLevelLoadStep = 0;
    m_nMissionString = MissionStringId(pGame->nCurrentLevel, pGame->nCurrentMission);
    m_nDotsCounter = 0;
    Render();
    return 0;
}

int GS_LoadLevel::LOADER_THREAD_START(u32& threadData, bool bKeepCache, bool bResetTextures)
{
    // Bit 0 carries the keep-cache flag to the step function, which is called directly on this
    // thread.
    threadData = bKeepCache ? 1 : 0;
    return THREAD_FUNC_gs_load_level(&threadData, bResetTextures);
}

int GS_LoadLevel::LOADER_THREAD_FINISHED() { return 1; }

int GS_LoadLevel::THREAD_FUNC_gs_load_level(u32* pData, bool bResetTextures)
{
    // 0 marks the load as done; a negative value is a failure; any other value means more steps
    // are left.
    int result = pGame->doLoadLevel((*pData & 1) != 0, bResetTextures);
    if (result == 0)
        pGame->isLevelLoadDone = true;
    return result;
}

void GS_LoadLevel::FailLoad(int code)
{
    // The file a step noted when it could not read it, else the level's own file.
    const char* file = LoadFailurePath()[0] ? LoadFailurePath() : pGame->GetLevelFileName();
    AppLogException("The mission (level %d, mission %d) does not load: step %d fails with %d (file \"%s\")",
                    pGame->nCurrentLevel, pGame->nCurrentMission, pGame->m_nLevelLoadStep, code, file ? file : "");
    // This state is replaced here, so its caller returns at once.
    pGame->ChangeState(new GS_LoadLevelError(pGame->m_nLevelLoadStep, code, file));
}

void GS_LoadLevel::Update()
{
    // The dots cycle 0..3 and the spinner 0..2 on every update, fades included.
    m_nDotsCounter = (m_nDotsCounter + 1) % 4;
    m_nCounter = (m_nCounter + 1) % 3;
    if (!m_bStartLoading) {
        switch (m_nState) {
        case STATE_FADE_OUT:
            // Trace: from 0 the counter drops to -8 over 8 updates; the ninth switches to fade-in,
            // which raises -8 to 0 over 8 more updates and switches to silence on the next.
            if (m_nFadeCounter >= -7) {
                --m_nFadeCounter;
            } else {
                m_nFadeCounter = -8;
                m_nState = STATE_FADE_IN;
            }
            break;
        case STATE_FADE_IN:
            if (m_nFadeCounter < 0)
                ++m_nFadeCounter;
            else
                m_nState = STATE_SILENCE;
            break;
        case STATE_SILENCE:
            // The stop is repeated each frame until the manager reports silence; without a sound
            // manager the load starts at once.
            if (pGame->pSoundManager)
                pGame->pSoundManager->stopAllSounds(true);
            if (pGame->pSoundManager && !pGame->pSoundManager->isSilence())
                break;
            m_nState = STATE_LOADING;
            pGame->isLevelLoadDone = false;
            // The save runs only once, because the state moves to loading in this same frame.
            if (pGame->m_pPlayerProfile && pGame->m_pPlayerProfile->m_NeedsCardSave && pGame->pLevel) {
                // A failed save is told on the save-failure screen over the loader;
                // the load goes on once it is tapped away, and the old save stays.
                pGame->pLevel->SaveGame(1, 0);
                if (!pGame->pStoreManager || pGame->pStoreManager->SaveToFile() < 0) {
                    AppLog("Warning: the checkpoint could not be saved before the mission load");
                    pGame->PushState(new GS_BackupMemoryError(getString(STRING_SAVE_FAILED)));
                }
            }
            break;
        case STATE_LOADING: {
            // One load step per frame.
            int result = LOADER_THREAD_START(m_nThreadData, m_bKeepCache, m_bResetTextures);
            if (result < 0) {
                // After 30 negative results in a row the load fails; any non-negative result
                // resets the count.
                if (++m_nFailures >= MAX_STEP_FAILURES) {
                    FailLoad(result);
                    return;
                }
                break;
            }
            m_nFailures = 0;
            if (result == 0)
                m_bStartLoading = 1;
            break;
        }
        default:
            break;
        }
    }
    // Rendered once before the replacement, so the final loader frame is drawn.
    if (m_bStartLoading && pGame->isLevelLoadDone) {
        Render();
        pGame->ChangeState(new GS_Run(true));
    }
}

void GS_LoadLevel::Render()
{
    if (m_nState == STATE_FADE_OUT) {
        PaintSlotFrame(pGame, SLOT_LOADING_BACKGROUND, 0, 0, 0);
        PaintSlotFrame(pGame, SLOT_MENU_SHEET, FRAME_SCREEN_FRAME, 0, 0);
        // Fade-out overlay: white with alpha (8 - render count) * 30, e.g. 240 on the first render
        // and 210 on the second, down to 0 from the eighth render on.
        int alpha = 8 - m_nRenderCnt;
        if (alpha < 0)
            alpha = 0;
        if (g_lib3DGL) {
            g_lib3DGL->setColor(((u32)(alpha * 30) << 24) | 0x00FFFFFF);
            g_lib3DGL->fillRect(0, 0, 480, 320);
            g_lib3DGL->setColor(0xFFFFFFFF);
        }
        ++m_nRenderCnt;
        return;
    }
    if (m_bStartLoading)
        ++m_nRenderCnt;
    PaintSlotFrame(pGame, SLOT_LOADING_BACKGROUND, 0, 0, 0);
    if (Sprite* font = pGame->getFont(FONT_LOADING)) {
        const u16* label = getString(STRING_LOADING);
        if (label) {
            font->DrawString(label, 240, 120, ANCHOR_HCENTER | ANCHOR_VCENTER);
            int w = 0, h = 0;
            font->GetStringSize(label, &w, &h);
            static const u16 DOTS[4][4] = { { 0 }, { '.', 0 }, { '.', '.', 0 }, { '.', '.', '.', 0 } };
            // The label is centred on 240, so it ends at (480 + w) / 2; e.g. w = 100 puts the dots
            // at x = 290.
            font->DrawString(DOTS[m_nDotsCounter & 3], (480 + w) / 2, 120, ANCHOR_VCENTER);
        }
    }
    if (Sprite* font = pGame->getFont(FONT_TITLE)) {
        if (const u16* title = getString(m_nMissionString))
            font->DrawWrappedPage(title, 240, 192, TITLE_WIDTH, ANCHOR_HCENTER | ANCHOR_VCENTER);
    }
    PaintSlotFrame(pGame, SLOT_MENU_SHEET, FRAME_SCREEN_FRAME, 0, 0);
    if (Sprite* sheet = SlotSprite(pGame, SLOT_MENU_SHEET)) {
        // Full-screen clipping is set before the spinner, which uses frames 55 to 57.
        sheet->SetClipRect(0, 0, 480, 320);
        sheet->PaintFrame(FRAME_SPINNER + m_nCounter, 400, 260, 0);
    }
}

GS_LoadLevelError::GS_LoadLevelError(int step, int code, const char* fileName) : m_szText()
{
    static const u16 NEW_LINE[] = {'\n', 0}, SPACE[] = {' ', 0};
    char numbers[32];
    // " (step, code)" follows the failure title in ASCII; two ints fit in the 32-byte buffer.
    snprintf(numbers, sizeof(numbers), " (%d, %d)", step, code);
    const int stepString =
        step >= 0 && step < (int)(sizeof(STEP_STRINGS) / sizeof(STEP_STRINGS[0])) ? STEP_STRINGS[step] : STRING_STEP_START;
    int at = 0;
    // Layout: title with numbers, step group, file label with the file name, a blank line, then
    // the way back; text past 599 characters is cut off.
    Append(m_szText, TEXT_SIZE, &at, getString(STRING_LOAD_FAILED), numbers);
    Append(m_szText, TEXT_SIZE, &at, NEW_LINE);
    Append(m_szText, TEXT_SIZE, &at, getString(stepString));
    Append(m_szText, TEXT_SIZE, &at, NEW_LINE);
    Append(m_szText, TEXT_SIZE, &at, getString(STRING_LOAD_FILE));
    Append(m_szText, TEXT_SIZE, &at, SPACE, fileName ? fileName : "");
    Append(m_szText, TEXT_SIZE, &at, NEW_LINE);
    Append(m_szText, TEXT_SIZE, &at, NEW_LINE);
    Append(m_szText, TEXT_SIZE, &at, getString(STRING_LOAD_BACK));
}

int GS_LoadLevelError::Create()
{
    CreateRects(1);
    // The whole screen is one tap area.
    AddRectangle(RECT_ID_BACK, 0, 0, 480, 320);
    return 0;
}

void GS_LoadLevelError::Update() {}

void GS_LoadLevelError::Render()
{
    if (Sprite* font = pGame->getFont(FONT_ERROR))
        font->DrawWrappedPage(m_szText, 240, 160, ERROR_WIDTH, ANCHOR_HCENTER | ANCHOR_VCENTER);
}

void GS_LoadLevelError::OnMouseAction(int id)
{
    if (id != RECT_ID_BACK)
        return;
    // Clearing the stack deletes this state: the game is kept aside first.
    cGame* game = pGame;
    // The level is quit before the stack is cleared, which deletes this state; the saved game
    // pointer then pushes the menu.
    game->quitGameToMenu();
    game->ClearStateStack();
    game->PushState(new GS_MainMenu());
}
