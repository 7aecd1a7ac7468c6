// A text screen over a range of string ids. Opened as the credits roll: the pages
// rise continuously and can be pulled and flung with the finger.
#pragma once
#include "GameStates/gxMenu.h"

enum {
    PAGE_MENU_MAX_PAGES = 300,
    CREDITS_TITLE_STRING = 0xB000,
};

class GS_PageMenu : public gxMenu {
public:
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
    // The text of a page; the first credits page carries the version number.
    const u16* PageText(int pageId, u16* buffer, int bufferSize);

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
