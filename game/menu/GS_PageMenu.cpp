#include "menu/GS_PageMenu.h"

#include "CTouchPad.h"
#include "Game.h"
#include "KeyPadWrapper/DeviceKey.h"
#include "Sprite.h"
#include "WideFormat.h"
#include "common/StringManager.h"
#include "menu/MenuDraw.h"
#include "menu/MenuIds.h"

namespace {
enum {
    RECT_CAPACITY = 2,
    FRAME_BACK = 39,
    FRAME_BACK_PRESSED = 40,
    FRAME_MASK = 1,
    STRING_BACK = 1053,
    CREDITS_LINE_SPACING = 5,
    CREDITS_START_Y = 320,
    CREDITS_STEP = 2,
    CREDITS_TITLE_Y = 30,
    PULL_TOP = 40,
    PULL_BOTTOM = 280,
    TICKER_START = 142,
    // The first credits page holds the version number.
    VERSION_PAGE = 0xB001,
    VERSION_BUFFER = 50,
};
const char VERSION_TEXT[] = "1.0.2";

int Sign(int v)
{
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}
} // namespace

GS_PageMenu::GS_PageMenu(int title, int startPage, int endPage, signed char scrollable)
    : gxMenu(MENU_FLAG_VERTICAL), m_nPage(0), m_nTitle(title), m_nStartPage(startPage), m_nEndPage(endPage),
      m_nCurrentPosition(TICKER_START), m_nCurrentStep(0), m_bScrollable(scrollable),
      m_renderEffect(title == CREDITS_TITLE_STRING ? 1 : 0), y_scroll_offset(CREDITS_START_Y), y_relative(0),
      y_relative_old(0), y_speed(0), aboutH(0), aboutLines{}, doTouchPull(false)
{
}

int GS_PageMenu::PageCount() const
{
    int n = m_nEndPage - m_nStartPage + 1;
    return n < 0 ? 0 : (n > PAGE_MENU_MAX_PAGES ? PAGE_MENU_MAX_PAGES : n);
}

const u16* GS_PageMenu::PageText(int pageId, u16* buffer, int bufferSize)
{
    const u16* text = GetString(pageId);
    if (pageId != VERSION_PAGE || !text)
        return text;
    __wsprintf(buffer, bufferSize, text, VERSION_TEXT);
    return buffer;
}

int GS_PageMenu::Create()
{
    if (!CreateRects(RECT_CAPACITY))
        return -11;
    if (CreateItems(2) != 0)
        return -1;
    int rc[4];
    MenuFrameRect(SLOT_MENU_SHEET, FRAME_BACK, rc);
    int h = rc[3] - rc[1];
    if (!AddRectangle(RECT_ID_BACK, 20, 320 - h, rc[2] - rc[0], h))
        return -20;
    if (!m_bScrollable && !AddRectangle(0x70000003, 180, 168, 68, 24))
        return -7;
    for (int& lines : aboutLines)
        lines = 0;
    if (m_renderEffect == 1) {
        Sprite* font = MenuFont(FONT_ITEM);
        int total = 0;
        for (int i = 0; i < PageCount(); ++i) {
            aboutLines[i] = font ? font->GetNoLines(m_nStartPage + i) : 0;
            total += aboutLines[i];
        }
        y_scroll_offset = CREDITS_START_Y;
        if (font) {
            font->SetLineSpacing(CREDITS_LINE_SPACING);
            aboutH = total * font->GetLineHeight();
            font->RevertLineSpacing();
        }
        doTouchPull = false;
    }
    Render();
    return 0;
}

void GS_PageMenu::Update()
{
    if (m_renderEffect == 1 && !doTouchPull) {
        if (y_speed != 0) {
            int s = y_speed / 4;
            y_scroll_offset -= s;
            if (s == 0)
                y_speed = 0;
            else
                y_speed -= s / 4 != 0 ? s / 4 : Sign(y_speed);
        } else {
            y_scroll_offset -= CREDITS_STEP;
        }
        if (y_scroll_offset <= -aboutH) {
            y_scroll_offset = CREDITS_START_Y;
        } else if (y_scroll_offset > CREDITS_START_Y - 1) {
            y_scroll_offset = CREDITS_START_Y;
            y_speed = 0;
        }
    }
    if ((pGame->_keysPressed | pGame->_keysCurrent) & (Key_UP | Key_DOWN))
        return;
    gxMenu::Update();
}

void GS_PageMenu::Render()
{
    MenuKeepMusic(SOUND_TITLE_MUSIC);
    MenuPaintFrame(SLOT_MENU_BACKGROUND, 0, 0, 0);
    if (m_renderEffect == 1) {
        if (Sprite* font = MenuFont(FONT_ITEM)) {
            font->SetLineSpacing(CREDITS_LINE_SPACING);
            int lineH = font->GetLineHeight();
            int y = y_scroll_offset;
            u16 buffer[VERSION_BUFFER];
            for (int i = 0; i < PageCount(); ++i) {
                int h = aboutLines[i] * lineH;
                // Pages wholly above or below the screen are not queued.
                if (y + h >= 0 && y < 320)
                    font->DrawPage(PageText(m_nStartPage + i, buffer, VERSION_BUFFER), 240, y, ANCHOR_HCENTER);
                y += h;
            }
            font->RevertLineSpacing();
        }
        MenuPaintFrame(SLOT_MENU_BACKGROUND, FRAME_MASK, 0, 0);
    }
    MenuDrawString(FONT_TITLE, GetString(m_nTitle), TITLE_X, CREDITS_TITLE_Y, ANCHOR_HCENTER | ANCHOR_VCENTER);
    PaintButtons();
}

void GS_PageMenu::PaintButtons()
{
    RectEntry* back = FindRect(RECT_ID_BACK);
    if (!back)
        return;
    int x = CTouchPad::GetX(0), y = CTouchPad::GetY(0);
    bool pressed = !doTouchPull && x >= back->x1 && x <= back->x2 && y >= back->y1 && y <= back->y2;
    MenuPaintFrame(SLOT_MENU_SHEET, pressed ? FRAME_BACK_PRESSED : FRAME_BACK, back->x1, back->y2);
    if (Sprite* sheet = MenuSprite(SLOT_MENU_SHEET)) {
        int rc[4];
        sheet->ComputeFrameRect(rc, FRAME_BACK, back->x1, back->y2, 0, 0, 0);
        MenuDrawString(FONT_SMALL, GetString(STRING_BACK), ((rc[0] + rc[2]) >> 1) + 7, ((rc[1] + rc[3]) >> 1) - 1,
                       ANCHOR_HCENTER | ANCHOR_VCENTER);
    }
    MenuPaintFrame(SLOT_MENU_SHEET, FRAME_SCREEN_FRAME, 0, 0);
}

void GS_PageMenu::Resume()
{
    if (m_renderEffect == 1)
        doTouchPull = false;
    gxMenu::Resume();
}

void GS_PageMenu::OnMouseAction(int rectId)
{
    if (rectId == RECT_ID_BACK && m_bScrollable)
        OnBack();
    else if (rectId == 0x70000003)
        OnYes();
    else
        gxMenu::OnMouseAction(rectId);
}

void GS_PageMenu::OnBack()
{
    MenuPlaySound(SOUND_MENU_BACK);
    pGame->PopState();
}

void GS_PageMenu::OnYes()
{
    if (m_nStartPage + m_nPage >= m_nEndPage) {
        OnBack();
        return;
    }
    ++m_nPage;
}

void GS_PageMenu::ProcessOnMouseButtonDown()
{
    TouchDown(CTouchPad::GetX(0), CTouchPad::GetY(0));
}

void GS_PageMenu::ProcessOnMouseDrag()
{
    TouchDrag(CTouchPad::GetX(0), CTouchPad::GetY(0));
}

void GS_PageMenu::ProcessOnMouseButtonUp()
{
    TouchUp();
}

void GS_PageMenu::TouchDown(int x, int y)
{
    if (m_renderEffect == 1) {
        y_relative = y;
        if (PULL_TOP < y && y < PULL_BOTTOM) {
            doTouchPull = true;
            y_relative_old = y;
        }
    }
    OnTouchDown(x, y);
}

void GS_PageMenu::TouchDrag(int x, int y)
{
    if (!doTouchPull) {
        OnTouchDrag(x, y);
        return;
    }
    y_scroll_offset += y - y_relative;
    y_relative_old = y_relative;
    y_relative = y;
}

void GS_PageMenu::TouchUp()
{
    if (!doTouchPull) {
        OnTouchUp();
        return;
    }
    doTouchPull = false;
    y_speed = y_relative_old - y_relative;
}
