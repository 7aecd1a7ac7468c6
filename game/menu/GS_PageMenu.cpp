/*
 * Shows the string pages m_nStartPage..m_nEndPage in one of three modes fixed at construction. In
 * credits mode (m_renderEffect 1) all pages are stacked and roll upward, with a touch pull and a
 * fling that slows down. In ticker mode (scrollable) the pages flow up without end through a
 * clipped band, and the up and down keys push them. In paged mode one page shows at a time, with
 * back and next buttons and the left, right and A keys. Update advances the active mode, Render
 * draws it under the title with its buttons, and touches feed the credits pull or else the base
 * menu.
 */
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
    STRING_DONE = 1150,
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
    // The paged and ticker texts.
    TEXT_LINE_SPACING = 4,
    TEXT_X = 240,
    TICKER_STEP = 2,
    TICKER_KEY_STEP = 8,
    // Their buttons at the bottom of the screen and the buttons' labels.
    BUTTON_Y = 320,
    BACK_X = 5,
    NEXT_X = 404,
    FRAME_PAGE_BACK = 45,
    FRAME_PAGE_BACK_PRESSED = 46,
    FRAME_FIRST_BACK = 10,
    FRAME_FIRST_BACK_PRESSED = 33,
    FRAME_NEXT = 34,
    FRAME_NEXT_PRESSED = 35,
    FRAME_LAST_NEXT = 41,
    FRAME_LAST_NEXT_PRESSED = 42,
    LABEL_Y = 308,
    BACK_LABEL_X = 23,
    BACK_LABEL_X_PRESSED = 21,
    DONE_LABEL_X = 413,
    DONE_LABEL_X_PRESSED = 415,
};
// Formatted into the first credits page's string by PageText.
const char VERSION_TEXT[] = "1.0.2";

int Sign(int v)
{
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

// The font draws its glyphs clipped to the text band, with the texts' line spacing.
void BeginBandText(Sprite* font)
{
    font->SetLineSpacing(TEXT_LINE_SPACING);
    font->SetClipRect(GS_PageMenu::BAND_LEFT, GS_PageMenu::BAND_TOP, GS_PageMenu::BAND_RIGHT,
                      GS_PageMenu::BAND_TOP + GS_PageMenu::BAND_HEIGHT);
    font->SetTextPaintFlags(SPRITE_CLIP);
}

void EndBandText(Sprite* font)
{
    font->SetTextPaintFlags(0);
    font->SetClipRect(0, 0, 480, 320);
    font->RevertLineSpacing();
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

// Only the version page is formatted into the caller's buffer; every other id, and a missing
// string, is returned as GetString gives it.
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
    // Failures return -11 for the rectangles, -1 for the items, -20 for the back rectangle and -7
    // for the next rectangle.
    if (!CreateRects(RECT_CAPACITY))
        return -11;
    if (CreateItems(2) != 0)
        return -1;
    int rc[4];
    MenuFrameRect(SLOT_MENU_SHEET, FRAME_BACK, rc);
    int h = rc[3] - rc[1];
    // The back rectangle is sized from the back frame and sits 20 px from the left with its bottom
    // on the screen's bottom edge at 320.
    if (!AddRectangle(RECT_ID_BACK, 20, 320 - h, rc[2] - rc[0], h))
        return -20;
    // The next button answers where it is drawn: over its frame at the bottom right.
    MenuFrameRect(SLOT_MENU_SHEET, FRAME_NEXT, rc);
    // Paged mode alone gets a next rectangle; the ticker and credits only close.
    if (!m_bScrollable && !AddRectangle(RECT_ID_NEXT, NEXT_X + rc[0], BUTTON_Y + rc[1], rc[2] - rc[0], rc[3] - rc[1]))
        return -7;
    // Line counts are zeroed first because only credits mode fills them in.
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
            // The total height is measured with the same line spacing RenderCredits draws with.
            // For example, 100 lines at a line height of 15 give aboutH 1500, and the roll
            // restarts once the offset reaches -1500.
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
    // Keys pressed this frame or held down both count.
    const int keys = pGame->_keysPressed | pGame->_keysCurrent;
    if (m_renderEffect == 1) {
        UpdateCredits();
    } else if (m_bScrollable) {
        UpdateTicker(keys);
    } else if (pGame->_keysPressed & Key_DS_A) {
        OnYes(); // may close the screen
        return;
    } else if ((pGame->_keysPressed & Key_LEFT) && m_nPage > 0) {
        --m_nPage;
    } else if ((pGame->_keysPressed & Key_RIGHT) && !IsLastPage()) {
        ++m_nPage;
    }
    // Up and down are kept from the base menu's Update in every mode.
    if (keys & (Key_UP | Key_DOWN))
        return;
    gxMenu::Update();
}

void GS_PageMenu::UpdateCredits()
{
    // While a finger pulls, only TouchDrag moves the text.
    if (doTouchPull)
        return;
    if (y_speed != 0) {
        // A fling moves a quarter of y_speed each frame, then loses a quarter of that step, at
        // least 1. For example, y_speed 40 moves 10 px and drops to 38; once |y_speed| is under 4
        // the step is 0 and the fling stops.
        int s = y_speed / 4;
        y_scroll_offset -= s;
        if (s == 0)
            y_speed = 0;
        else
            y_speed -= s / 4 != 0 ? s / 4 : Sign(y_speed);
    } else {
        // With no fling, the text rolls up 2 px a frame.
        y_scroll_offset -= CREDITS_STEP;
    }
    // Once all text has left the top it starts again from the screen's bottom. Pulled down to 320
    // or more, it is held at 320 and any fling stops.
    if (y_scroll_offset <= -aboutH) {
        y_scroll_offset = CREDITS_START_Y;
    } else if (y_scroll_offset > CREDITS_START_Y - 1) {
        y_scroll_offset = CREDITS_START_Y;
        y_speed = 0;
    }
}

void GS_PageMenu::UpdateTicker(int keys)
{
    // The step alternates 0 and 1, so the automatic roll moves 2 px every other frame while a key
    // moves 8 px every frame.
    m_nCurrentStep = (m_nCurrentStep + 1) % 2;
    if (keys & Key_DOWN)
        m_nCurrentPosition -= TICKER_KEY_STEP;
    else if (keys & Key_UP)
        m_nCurrentPosition += TICKER_KEY_STEP;
    else if (m_nCurrentStep == 0)
        m_nCurrentPosition -= TICKER_STEP;
    Sprite* font = MenuFont(FONT_SMALL);
    if (!font || PageCount() == 0)
        return;
    // A page gone over the band's top hands over to the next; the position risen
    // below the band's bottom takes the previous page back (every page is at least
    // one line high, so both end).
    font->SetLineSpacing(TEXT_LINE_SPACING);
    // For example, at position -40 with a 30 px page the position becomes -10 and the next page is
    // current; if that page is 20 px high, -10 + 20 > 0 and the loop stops.
    for (int h; m_nCurrentPosition + (h = PageHeight(font, m_nPage)) <= 0;) {
        m_nCurrentPosition += h;
        m_nPage = NextPage(m_nPage);
    }
    while (m_nCurrentPosition > BAND_HEIGHT) {
        m_nPage = PreviousPage(m_nPage);
        m_nCurrentPosition -= PageHeight(font, m_nPage);
    }
    font->RevertLineSpacing();
}

// The height follows the font's current line spacing, so callers set TEXT_LINE_SPACING first to
// match what is drawn.
int GS_PageMenu::PageHeight(Sprite* font, int page)
{
    return font->GetNoLines(m_nStartPage + page) * font->GetLineHeight();
}

void GS_PageMenu::Render()
{
    MenuKeepMusic(SOUND_TITLE_MUSIC);
    MenuPaintFrame(SLOT_MENU_BACKGROUND, 0, 0, 0);
    if (m_renderEffect == 1)
        RenderCredits();
    else if (m_bScrollable)
        RenderTicker();
    else
        RenderPage();
    MenuDrawString(FONT_TITLE, GetString(m_nTitle), TITLE_X, CREDITS_TITLE_Y, ANCHOR_HCENTER | ANCHOR_VCENTER);
    PaintButtons();
}

void GS_PageMenu::RenderCredits()
{
    if (Sprite* font = MenuFont(FONT_ITEM)) {
        font->SetLineSpacing(CREDITS_LINE_SPACING);
        int lineH = font->GetLineHeight();
        // Pages are stacked downward from the scroll offset, using the line counts from Create at
        // the same spacing.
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
    // The mask frame is painted over the rolled text after it is drawn.
    MenuPaintFrame(SLOT_MENU_BACKGROUND, FRAME_MASK, 0, 0);
}

void GS_PageMenu::RenderPage()
{
    Sprite* font = MenuFont(FONT_ITEM);
    if (!font || PageCount() == 0)
        return;
    BeginBandText(font);
    // The page is centred in the band: a page 60 px high in a band 200 px high starts 70 px below
    // BAND_TOP.
    font->DrawPage(GetString(m_nStartPage + m_nPage), TEXT_X, BAND_TOP + (BAND_HEIGHT - PageHeight(font, m_nPage)) / 2,
                   ANCHOR_HCENTER);
    EndBandText(font);
}

void GS_PageMenu::RenderTicker()
{
    Sprite* font = MenuFont(FONT_SMALL);
    if (!font || PageCount() == 0)
        return;
    // The current page and those after it down to the band's bottom, then those
    // before it up to the band's top.
    BeginBandText(font);
    const int top = BAND_TOP + m_nCurrentPosition;
    int page = m_nPage;
    // Drawing stops once a page would start at or below the band's bottom; the second loop then
    // stacks earlier pages upward until one starts at or above BAND_TOP.
    for (int y = top; y < BAND_TOP + BAND_HEIGHT; page = NextPage(page)) {
        font->DrawPage(GetString(m_nStartPage + page), TEXT_X, y, ANCHOR_HCENTER);
        y += PageHeight(font, page);
    }
    page = PreviousPage(m_nPage);
    for (int y = top; y > BAND_TOP; page = PreviousPage(page)) {
        y -= PageHeight(font, page);
        font->DrawPage(GetString(m_nStartPage + page), TEXT_X, y, ANCHOR_HCENTER);
    }
    EndBandText(font);
}

void GS_PageMenu::PaintButtons()
{
    if (m_renderEffect == 1)
        PaintCreditsButtons();
    else
        PaintTextButtons();
    MenuPaintFrame(SLOT_MENU_SHEET, FRAME_SCREEN_FRAME, 0, 0);
}

bool GS_PageMenu::PointerIn(int rectId)
{
    RectEntry* r = FindRect(rectId);
    int x = CTouchPad::GetX(0), y = CTouchPad::GetY(0);
    // Inclusive bounds on pointer 0's position; false when the rectangle does not exist.
    return r && x >= r->x1 && x <= r->x2 && y >= r->y1 && y <= r->y2;
}

void GS_PageMenu::PaintCreditsButtons()
{
    RectEntry* back = FindRect(RECT_ID_BACK);
    if (!back)
        return;
    // The back button is not shown pressed while the finger is pulling the text.
    bool pressed = !doTouchPull && PointerIn(RECT_ID_BACK);
    MenuPaintFrame(SLOT_MENU_SHEET, pressed ? FRAME_BACK_PRESSED : FRAME_BACK, back->x1, back->y2);
    if (Sprite* sheet = MenuSprite(SLOT_MENU_SHEET)) {
        int rc[4];
        sheet->ComputeFrameRect(rc, FRAME_BACK, back->x1, back->y2, 0, 0, 0);
        // The label is centred on the back frame, shifted 7 px right and 1 px up.
        MenuDrawString(FONT_SMALL, GetString(STRING_BACK), ((rc[0] + rc[2]) >> 1) + 7, ((rc[1] + rc[3]) >> 1) - 1,
                       ANCHOR_HCENTER | ANCHOR_VCENTER);
    }
}

// The ticker's back button always looks as on a first page: it closes the screen.
void GS_PageMenu::PaintTextButtons()
{
    const bool first = m_bScrollable || m_nPage == 0;
    const bool backDown = PointerIn(RECT_ID_BACK);
    MenuPaintFrame(SLOT_MENU_SHEET,
                   first ? (backDown ? FRAME_FIRST_BACK_PRESSED : FRAME_FIRST_BACK)
                         : (backDown ? FRAME_PAGE_BACK_PRESSED : FRAME_PAGE_BACK),
                   BACK_X, BUTTON_Y);
    if (first)
        MenuDrawString(FONT_SMALL, GetString(STRING_BACK), backDown ? BACK_LABEL_X_PRESSED : BACK_LABEL_X, LABEL_Y,
                       ANCHOR_VCENTER);
    if (m_bScrollable)
        return;
    const bool last = IsLastPage();
    const bool nextDown = PointerIn(RECT_ID_NEXT);
    MenuPaintFrame(SLOT_MENU_SHEET,
                   last ? (nextDown ? FRAME_LAST_NEXT_PRESSED : FRAME_LAST_NEXT)
                        : (nextDown ? FRAME_NEXT_PRESSED : FRAME_NEXT),
                   NEXT_X, BUTTON_Y);
    if (last)
        MenuDrawString(FONT_SMALL, GetString(STRING_DONE), nextDown ? DONE_LABEL_X_PRESSED : DONE_LABEL_X, LABEL_Y,
                       ANCHOR_VCENTER);
}

void GS_PageMenu::Resume()
{
    // A pull left open when another screen took over is dropped, so the roll resumes.
    if (m_renderEffect == 1)
        doTouchPull = false;
    gxMenu::Resume();
}

void GS_PageMenu::OnMouseAction(int rectId)
{
    // In ticker or credits mode, or on the first page, back closes the screen.
    if (rectId == RECT_ID_BACK && !m_bScrollable && m_nPage > 0)
        --m_nPage; // the paged text's back button goes back a page first
    else if (rectId == RECT_ID_BACK)
        OnBack();
    else if (rectId == RECT_ID_NEXT)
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
    // Next on the last page closes the screen; before it, next turns one page.
    if (IsLastPage()) {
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
        // y_relative is reset on every credits touch. A pull starts only between y 40 and 280, so
        // touches on the title or the bottom buttons do not drag the text, and the touch still
        // reaches OnTouchDown either way.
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
    // The text follows the finger by its movement since the last sample, and the previous sample
    // is kept for the release speed.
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
    // The release speed is the last sample's movement with its sign flipped: a finger going from
    // 200 to 188 gives y_speed 12, which UpdateCredits turns into a continued roll upward.
    y_speed = y_relative_old - y_relative;
}
