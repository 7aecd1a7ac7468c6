// A text screen over a range of string ids. Opened as the credits roll: the pages
// rise continuously and can be pulled and flung with the finger. Otherwise its
// pages show in a band in the middle of the screen, either one at a time (paged:
// the left and right keys and the buttons turn them) or as an endless column that
// rises slowly (a ticker: the up and down keys move it).
#pragma once
#include "GameStates/gxMenu.h"

class Sprite;

enum {
    PAGE_MENU_MAX_PAGES = 300,
    CREDITS_TITLE_STRING = 0xB000,
};

class GS_PageMenu : public gxMenu {
public:
    // The band the paged and ticker texts show in, and its clip.
    enum { BAND_TOP = 110, BAND_HEIGHT = 144, BAND_LEFT = 36, BAND_RIGHT = 444 };

    GS_PageMenu(int title, int startPage, int endPage, signed char scrollable);

    int Create() override;
    void Update() override;
    void Render() override;
    void Resume() override;
    void OnMouseAction(int rectId) override;
    void OnBack() override;
    void ProcessOnMouseButtonDown() override;
    void ProcessOnMouseDrag() override;
    void ProcessOnMouseButtonUp() override;

    virtual void OnYes();
    virtual void PaintButtons();

    int ScrollOffset() const { return y_scroll_offset; }
    int TotalHeight() const { return aboutH; }

protected:
    void TouchDown(int x, int y);
    void TouchDrag(int x, int y);
    void TouchUp();
    // Pages of the range that the line table holds.
    int PageCount() const;
    bool IsLastPage() const { return m_nPage >= PageCount() - 1; }
    // The text of a page; the first credits page carries the version number.
    const u16* PageText(int pageId, u16* buffer, int bufferSize);

    void UpdateCredits();
    void UpdateTicker(int keys);
    void RenderCredits();
    void RenderPage();
    void RenderTicker();
    void PaintCreditsButtons();
    void PaintTextButtons();
    // Pointer 0 lies inside the rectangle with this id (edges included).
    bool PointerIn(int rectId);
    // Height in pixels of page index `page` (from the first) in the font with its
    // current line spacing: at least one line.
    int PageHeight(Sprite* font, int page);
    int NextPage(int page) const { return page + 1 < PageCount() ? page + 1 : 0; }
    int PreviousPage(int page) const { return page > 0 ? page - 1 : PageCount() - 1; }

    int m_nPage;
    int m_nTitle;
    int m_nStartPage;
    int m_nEndPage;
    int m_nCurrentPosition;
    int m_nCurrentStep;
    BOOL m_bScrollable;
    int m_renderEffect;
    int y_scroll_offset;
    int y_relative;
    int y_relative_old;
    int y_speed;
    int aboutH;
    int aboutLines[PAGE_MENU_MAX_PAGES];
    bool doTouchPull;
};
