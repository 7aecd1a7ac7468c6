/*
 * Shows three volume sliders (master, effects, music), a voice-over switch and a back button. Each
 * touch is offered to the sliders first. When one accepts it, slider_active holds until the touch
 * ends, and every drag copies all three slider percentages into the game's volume fields and the
 * sound manager. A touch no slider takes goes to the base menu's touch handlers instead. Render
 * shows the base menu while it is opening or dispatching and the slider panel otherwise, and
 * OnBack saves the profile before popping the screen.
 */
#include "menu/GS_OptionsSounds.h"

#include "CPlayerProfile.h"
#include "CTouchPad.h"
#include "Game.h"
#include "Lib3DGL/Lib3DGL.h"
#include "Sound/SoundManager.h"
#include "Sprite.h"
#include "common/StringManager.h"
#include "menu/MenuDraw.h"
#include "menu/MenuIds.h"

namespace {
enum {
    RECT_CAPACITY = 2,
    VOICE_ICON = 6,
    SLIDER_X = 230,
    SLIDER_LEN = 180,
    SLIDER_LABEL_GAP = 25,
    STRING_TITLE = 1042,
    STRING_SLIDER_LABEL_FIRST = 1045,
    PANEL_COLOR = 0xAA000000,
};
// Rows 50 px apart, in the order master, effects, music, which TouchDrag and PaintPanel rely on by
// index.
const int SLIDER_Y[SOUNDS_SLIDER_COUNT] = {96, 146, 196};
} // namespace

// Sliders start null, so the destructor and the null checks hold even when Create fails part way.
GS_OptionsSounds::GS_OptionsSounds(bool bFromIngame) : slider_active(false), sliders{}, m_bFromIngame(bFromIngame) {}

GS_OptionsSounds::~GS_OptionsSounds()
{
    if (m_bFromIngame)
        MenuStopAllSounds();
    for (GS_Slider*& s : sliders) {
        delete s;
        s = nullptr;
    }
}

int GS_OptionsSounds::Create()
{
    // Both failures report -11; the back rectangle failing reports -20, and the sliders already
    // made are left for the destructor.
    if (!CreateRects(RECT_CAPACITY) || CreateItems(1) != 0)
        return -11;
    m_pItems[0].id = SOUNDS_ITEM_VOICE;
    m_pItems[0].value = VOICE_ICON;
    m_pItems[0].text = GetString(pGame->sound_voiceActive ? SOUNDS_ITEM_VOICE : SOUNDS_LABEL_VOICE_OFF);
    AddRectangle(SOUNDS_ITEM_VOICE, 130, 240, 220, 37);
    // Master is read back from the sound manager when there is one, so its slider starts at the
    // volume actually in use.
    if (pGame->pSoundManager)
        pGame->sound_master = pGame->pSoundManager->m_nMasterVolume;
    const short volumes[SOUNDS_SLIDER_COUNT] = {pGame->sound_master, pGame->sound_fx, pGame->sound_music};
    for (int i = 0; i < SOUNDS_SLIDER_COUNT; ++i) {
        // Each slider spans 0..100 over 180 px from x 230, starting at the stored volume.
        sliders[i] = new GS_Slider(SLIDER_X, SLIDER_Y[i], 0, 100, volumes[i], SLIDER_LEN);
        if (!sliders[i])
            return -11;
    }
    if (!AddRectangle(RECT_ID_BACK, BACK_RECT_X, BACK_RECT_Y, BACK_RECT_W, BACK_RECT_H))
        return -20;
    slider_active = false;
    Resume();
    return 0;
}

void GS_OptionsSounds::Resume()
{
    // Ends any touch still held, on a slider or on the base menu, before the screen is shown
    // again.
    TouchUp();
    gxMainMenu::Resume();
}

void GS_OptionsSounds::DoAction(int id, int flags)
{
    if (id != SOUNDS_ITEM_VOICE)
        return;
    MenuPlaySound(SOUND_MENU_CONFIRM);
    pGame->sound_voiceActive = pGame->sound_voiceActive ? 0 : 1;
    m_pItems[0].text = GetString(pGame->sound_voiceActive ? SOUNDS_ITEM_VOICE : SOUNDS_LABEL_VOICE_OFF);
    m_nCrtHover = -1;
}

void GS_OptionsSounds::OnBack()
{
    MenuPlaySound(SOUND_MENU_BACK);
    if (pGame->m_pPlayerProfile)
        pGame->m_pPlayerProfile->SaveProfile();
    pGame->PopState();
}

void GS_OptionsSounds::ProcessOnMouseButtonDown()
{
    TouchDown(CTouchPad::GetX(0), CTouchPad::GetY(0));
}

void GS_OptionsSounds::ProcessOnMouseDrag()
{
    TouchDrag(CTouchPad::GetX(0), CTouchPad::GetY(0));
}

void GS_OptionsSounds::ProcessOnMouseButtonUp()
{
    TouchUp();
}

void GS_OptionsSounds::TouchDown(int x, int y)
{
    for (GS_Slider* s : sliders) {
        // Each slider in turn is asked to start; the first that accepts owns the touch, and when
        // none does slider_active ends false and the base menu gets the touch.
        slider_active = s && s->Start(x, y);
        if (slider_active)
            return;
    }
    OnTouchDown(x, y);
}

void GS_OptionsSounds::TouchDrag(int x, int y)
{
    if (!slider_active) {
        OnTouchDrag(x, y);
        return;
    }
    // All three sliders must exist, because every slider is updated and every value is read below.
    if (!sliders[0] || !sliders[1] || !sliders[2])
        return;
    for (GS_Slider* s : sliders)
        s->Update(x, y);
    SoundManager* sound = pGame->pSoundManager;
    // Percentages stay within the slider's 0..100 range, so the u8 casts keep them whole.
    pGame->sound_fx = (short)sliders[1]->m_percent;
    if (sound)
        sound->SetSfxVolume((u8)pGame->sound_fx);
    pGame->sound_music = (short)sliders[2]->m_percent;
    if (sound)
        sound->SetMusicVolume((u8)pGame->sound_music);
    pGame->sound_master = (short)sliders[0]->m_percent;
    if (sound)
        sound->SetMasterVolume((u8)pGame->sound_master);
}

void GS_OptionsSounds::TouchUp()
{
    if (!slider_active) {
        OnTouchUp();
        return;
    }
    for (GS_Slider* s : sliders)
        if (s)
            s->Stop();
}

void GS_OptionsSounds::PaintPanel()
{
    if (g_lib3DGL) {
        g_lib3DGL->setColor(PANEL_COLOR);
        g_lib3DGL->fillRect(40, 70, 400, 154);
        g_lib3DGL->setColor(0xFFFFFFFF);
    }
    if (RectEntry* r = FindRect(SOUNDS_ITEM_VOICE)) {
        MenuPaintFrame(SLOT_MENU_SHEET, m_nCrtHover == 0 ? FRAME_ITEM_BOX_LIT : FRAME_ITEM_BOX, r->x1, r->y1);
        MenuDrawString(FONT_ITEM, m_pItems[0].text, (r->x1 + r->x2) / 2, r->y1 + r->Height() / 2 - 1,
                       ANCHOR_HCENTER | ANCHOR_VCENTER);
    }
    // The side keys change the master volume while this screen is open.
    if (sliders[0])
        sliders[0]->m_percent = pGame->sound_master;
    for (int i = 0; i < SOUNDS_SLIDER_COUNT; ++i) {
        GS_Slider* s = sliders[i];
        if (!s)
            continue;
        MenuDrawString(FONT_ITEM, GetString(STRING_SLIDER_LABEL_FIRST + i), s->m_x - SLIDER_LABEL_GAP, s->m_y - 4,
                       ANCHOR_RIGHT | ANCHOR_VCENTER);
        s->Render();
    }
    PaintSoftButtons();
}

void GS_OptionsSounds::Render()
{
    MenuKeepMusic(SOUND_TITLE_MUSIC);
    bool sampling = (sliders[0] && sliders[0]->IsActive()) || (sliders[1] && sliders[1]->IsActive());
    if (sampling)
        MenuKeepMusic(SOUND_MENU_BACK);
    // Falls back to the frozen scene when no menu background sprite is loaded.
    MenuPaintFrame(MenuSprite(SLOT_MENU_BACKGROUND) ? SLOT_MENU_BACKGROUND : SLOT_FROZEN_SCENE, 0, 0, 0);
    MenuDrawString(FONT_TITLE, GetString(STRING_TITLE), TITLE_X, TITLE_Y, ANCHOR_HCENTER | ANCHOR_VCENTER);
    // During the opening and dispatch states the base menu draws itself; otherwise the slider
    // panel is drawn.
    if (m_nMenuState == MAIN_MENU_OPENING || m_nMenuState == MAIN_MENU_DISPATCH)
        gxMainMenu::Render();
    else
        PaintPanel();
    MenuPaintFrame(SLOT_MENU_SHEET, FRAME_SCREEN_FRAME, 0, 0);
}
