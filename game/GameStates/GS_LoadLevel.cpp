#include "GameStates/GS_LoadLevel.h"

#include "CPlayerProfile.h"
#include "CTouchPad.h"
#include "Game.h"
#include "GameStates/GS_Run.h"
#include "Level/Level.h"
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
    TITLE_WIDTH = 380,
};

Sprite* SlotSprite(cGame* game, int slot)
{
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
        m_nState = brightness != 0 ? STATE_FADE_IN : STATE_FADE_OUT;
        m_nFadeCounter = brightness;
    }
}

int GS_LoadLevel::MissionStringId(int level, int mission)
{
    int id = FIRST_MISSION_STRING + mission;
    for (int l = 0; l < level && l < NUM_LEVELS; ++l)
        id += NUMBER_MISSIONS[l];
    return id;
}

int GS_LoadLevel::Create()
{
    m_bStartLoading = 0;
    pGame->m_nLevelLoadStep = 0;
    m_nMissionString = MissionStringId(pGame->nCurrentLevel, pGame->nCurrentMission);
    m_nDotsCounter = 0;
    Render();
    return 0;
}

int GS_LoadLevel::LOADER_THREAD_START(u32& threadData, bool bKeepCache, bool bResetTextures)
{
    threadData = bKeepCache ? 1 : 0;
    return THREAD_FUNC_gs_load_level(&threadData, bResetTextures);
}

int GS_LoadLevel::LOADER_THREAD_FINISHED() { return 1; }

int GS_LoadLevel::THREAD_FUNC_gs_load_level(u32* pData, bool bResetTextures)
{
    int result = pGame->doLoadLevel((*pData & 1) != 0, bResetTextures);
    if (result == 0)
        pGame->isLevelLoadDone = true;
    return result;
}

void GS_LoadLevel::FailLoad(int code)
{
    const char* file = pGame->GetLevelFileName();
    AppLogException("The mission (level %d, mission %d) does not load: step %d fails with %d (level file \"%s\")",
                    pGame->nCurrentLevel, pGame->nCurrentMission, pGame->m_nLevelLoadStep, code, file ? file : "");
    pGame->ChangeState(new GS_LoadLevelError(pGame->m_nLevelLoadStep, code, file));
}

void GS_LoadLevel::Update()
{
    m_nDotsCounter = (m_nDotsCounter + 1) % 4;
    m_nCounter = (m_nCounter + 1) % 3;
    if (!m_bStartLoading) {
        switch (m_nState) {
        case STATE_FADE_OUT:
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
            if (pGame->pSoundManager)
                pGame->pSoundManager->stopAllSounds(true);
            if (pGame->pSoundManager && !pGame->pSoundManager->isSilence())
                break;
            m_nState = STATE_LOADING;
            pGame->isLevelLoadDone = false;
            if (pGame->m_pPlayerProfile && pGame->m_pPlayerProfile->m_NeedsCardSave && pGame->pLevel) {
                // A failed save is logged and the load goes on: the old save stays.
                pGame->pLevel->SaveGame(1, 0);
                if (!pGame->pStoreManager || pGame->pStoreManager->SaveToFile() < 0)
                    AppLog("Warning: the checkpoint could not be saved before the mission load");
            }
            break;
        case STATE_LOADING: {
            int result = LOADER_THREAD_START(m_nThreadData, m_bKeepCache, m_bResetTextures);
            if (result < 0) {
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
            font->DrawString(DOTS[m_nDotsCounter & 3], (480 + w) / 2, 120, ANCHOR_VCENTER);
        }
    }
    if (Sprite* font = pGame->getFont(FONT_TITLE)) {
        if (const u16* title = getString(m_nMissionString))
            font->DrawWrappedPage(title, 240, 192, TITLE_WIDTH, ANCHOR_HCENTER | ANCHOR_VCENTER);
    }
    PaintSlotFrame(pGame, SLOT_MENU_SHEET, FRAME_SCREEN_FRAME, 0, 0);
    if (Sprite* sheet = SlotSprite(pGame, SLOT_MENU_SHEET)) {
        sheet->SetClipRect(0, 0, 480, 320);
        sheet->PaintFrame(FRAME_SPINNER + m_nCounter, 400, 260, 0);
    }
}

GS_LoadLevelError::GS_LoadLevelError(int step, int code, const char* fileName) : m_szText()
{
    char text[TEXT_SIZE];
    snprintf(text, sizeof(text), "The mission cannot be loaded (step %d, error %d):\n%s\n\nTouch to return to the main menu.",
             step, code, fileName ? fileName : "");
    int i = 0;
    for (; text[i] && i < TEXT_SIZE - 1; ++i)
        m_szText[i] = (u8)text[i];
    m_szText[i] = 0;
}

int GS_LoadLevelError::Create()
{
    CreateRects(1);
    AddRectangle(RECT_ID_BACK, 0, 0, 480, 320);
    return 0;
}

void GS_LoadLevelError::Update() {}

void GS_LoadLevelError::Render()
{
    if (Sprite* font = pGame->getFont(FONT_ERROR))
        font->DrawPage(m_szText, 240, 160, ANCHOR_HCENTER | ANCHOR_VCENTER);
}

void GS_LoadLevelError::OnMouseAction(int id)
{
    if (id != RECT_ID_BACK)
        return;
    // Clearing the stack deletes this state: the game is kept aside first.
    cGame* game = pGame;
    game->quitGameToMenu();
    game->ClearStateStack();
    game->PushState(new GS_MainMenu());
}
