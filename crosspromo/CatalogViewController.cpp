/*
 * Shows the catalogue as two scrollable tables, one row per game (paid) and one row per game with
 * a demo and its files (free), and lets the user switch tables, scroll, open a game's page or
 * leave. setGameList borrows the controller's catalogue list and builds every row up front. paint
 * and update then work on whichever table leftSelected picks, and they scroll a table by changing
 * the top of each part of each row. update runs once per frame: a press below the header starts a
 * drag and picks a row, movement scrolls and drops the selection, and a release opens the selected
 * row or starts a coast that slows over COAST_MS.
 */
#include "crosspromo/CatalogViewController.h"

#include <GLES/gl.h>
#include <cstdio>
#include <initializer_list>

#include "crosspromo/ASprite.h"
#include "crosspromo/GameInformationViewController.h"
#include "crosspromo/Graphics2D.h"
#include "crosspromo/KivGame.h"
#include "crosspromo/KivUtil.h"
#include "crosspromo/KivViews.h"
#include "crosspromo/KivcStr.h"
#include "crosspromo/Memory.h"
#include "crosspromo/TouchManager_Kiv.h"
#include "crosspromo/UIButton.h"
#include "crosspromo/UILabel.h"
#include "crosspromo/UITabBarController.h"
#include "crosspromo/UITableView.h"
#include "crosspromo/cKiv.h"

namespace {
enum {
    TXT_CATALOG = 2,
    TXT_PAID = 49,
    TXT_FREE = 50,
    CATALOG_TAB = 3,
    LANGUAGE_FRENCH = 3,
    LANGUAGE_SPANISH = 5,
    // The table's scissor: the device rows below the header (the top 134 are cut).
    SCISSOR_H = 666,
    // Room for the number prefix copied into SetNumberedName's buffer plus the terminating 0 unit.
    SCRATCH_EXTRA = 11,
};
const int ROW_HEIGHT = 70;
// Rows whose icon top is outside ROW_MIN_Y ... ROW_MAX_Y are not painted.
const int ROW_MIN_Y = 30;
const int ROW_MAX_Y = 430;
// The selection cell is drawn CELL_DY above the icon, and the separator line LINE_DY below it.
const int CELL_DY = 4;
const int LINE_DY = 65;

void Paint(UIViewController* v)
{
    if (v)
        v->paint();
}

// Every part of a row, moved by dy.
void MoveRow(UITableView* row, float dy)
{
    // Only the top coordinate changes; RowTop reads the icon's top, so scroll limits see the moved
    // position.
    for (UIImageView* v : {row->iconView, row->iconHolderView, row->newView, row->stars[0], row->stars[1],
                           row->stars[2], row->stars[3], row->stars[4]})
        if (v)
            v->rect.x2 += dy;
    for (UILabel* l : {row->topLabel, row->bottomLabel, row->priceLabel})
        if (l)
            l->rect.x2 += dy;
}

float RowTop(UITableView* row)
{
    // A missing row or icon reads as top 0.
    return row && row->iconView ? row->iconView->rect.x2 : 0;
}

// "<n>. " followed by the name.
void SetNumberedName(UILabel* label, int n, const uint16_t* name)
{
    const unsigned length = m_wcslen(name);
    // Prefix of at most 10 units, the name, and a 0 unit: length + 11, e.g. n 3 and "Foo" give "3.
    // Foo".
    uint16_t* text = NEW_KIV uint16_t[length + SCRATCH_EXTRA];
    if (!text)
        return;
    char number[SCRATCH_EXTRA + 1];
    snprintf(number, sizeof(number), "%d. ", n);
    unsigned k = 0;
    // Each byte of the ASCII prefix widens to one UTF-16 unit.
    for (const char* c = number; *c && k < SCRATCH_EXTRA - 1; ++c)
        text[k++] = (uint8_t)*c;
    for (unsigned i = 0; i < length; ++i)
        text[k++] = name[i];
    text[k] = 0;
    label->setText(text);
    delete[] text;
}
} // namespace

CatalogViewController::CatalogViewController()
{
    cKiv* kiv = cKiv::s_kivInstance;
    // Without a library instance the labels get null fonts.
    ASpriteFont* titleFont = kiv ? kiv->m_font_title : nullptr;
    ASpriteFont* subtitleFont = kiv ? kiv->m_font_subtitle : nullptr;
    tabBarItem_image = cKiv::m_catalogTabIcon;
    tabBarItem_imageSelected = cKiv::m_CAT_selected;
    setTabTitle(Txt(TXT_CATALOG));
    // The paid table is selected at first, so its label starts white and the free label starts in
    // the text colour.
    m_titleLabel = NewLabel(CGRect(87, 1, 230, 25), titleFont, UILabel::ALIGN_CENTER, KIV_WHITE);
    if (m_titleLabel)
        m_titleLabel->setText(Txt(TXT_CATALOG));
    m_headerView = NewHudView(cKiv::m_header, CGRect(0, 6, 320, 43));
    if (m_headerView)
        m_headerView->hidden = false;
    m_backButton = NewHudButton(ZONE_BACK, cKiv::m_backButtonImage, CGRect(10, 5, 62, 61));
    if (m_backButton)
        m_backButton->setEnabled(true);
    m_lineView = NewHudView(cKiv::m_line, CGRect(0, 78, 320, 2));
    if (m_lineView)
        m_lineView->hidden = false;
    m_changeTable = NewHudButton(ZONE_PAID_FREE, cKiv::m_selectionImage, CGRect(76, 41, 204, 33));
    m_paidLabel = NewLabel(CGRect(92, 45, 80, 20), subtitleFont, UILabel::ALIGN_CENTER, KIV_WHITE);
    if (m_paidLabel)
        m_paidLabel->setText(Txt(TXT_PAID));
    m_freeLabel = NewLabel(CGRect(186, 45, 80, 20), subtitleFont, UILabel::ALIGN_CENTER, KIV_TEXT_COLOR);
    if (m_freeLabel)
        m_freeLabel->setText(Txt(TXT_FREE));
}

CatalogViewController::~CatalogViewController()
{
    delete m_titleLabel;
    delete m_headerView;
    delete m_backButton;
    delete m_lineView;
    delete m_changeTable;
    delete m_paidLabel;
    delete m_freeLabel;
    // cleanTable deletes the rows of both tables.
    cleanTable();
}

void CatalogViewController::loadIconList()
{
    cKiv* kiv = cKiv::s_kivInstance;
    if (!kiv)
        return;
    // The list stays owned by the library instance; without one, the previous list and count
    // remain.
    m_gameList = kiv->_catalog;
    m_gameCount = kiv->_catalogCount;
}

void CatalogViewController::cleanTable()
{
    for (int i = 0; i < MAX_ROWS; ++i) {
        delete m_paidTable[i];
        m_paidTable[i] = nullptr;
        delete m_freeTable[i];
        // Slots are nulled after deletion, so a later cleanTable or the destructor does not delete
        // a row twice.
        m_freeTable[i] = nullptr;
    }
}

UITableView* CatalogViewController::BuildRow(KivGame* game, int i, bool paid)
{
    const cKiv* kiv = cKiv::s_kivInstance;
    UITableView* row = NEW_KIV UITableView();
    // Without a library instance the empty row is still returned, so its slot is not null.
    if (!row || !kiv)
        return row;
    // A row's top is ROW_TOP + ROW_STEP * i, e.g. row 2 at 85 + 140 = 225.
    const float top = (float)(ROW_TOP + ROW_STEP * i);
    const int language = kiv->_currentLanguage;
    row->iconView = NEW_KIV UIImageView();
    if (row->iconView) {
        row->iconView->setFrame(CGRect(5, top, 63, 63));
        row->iconView->setImage(paid ? game->GetIcon() : game->GetDemoIcon());
        row->iconView->setAlpha(1.0f);
        row->iconView->hidden = false;
    }
    row->iconHolderView = NewHudView(cKiv::m_arrowUpImage, CGRect(296, top + 19, 63, 63));
    if (row->iconHolderView)
        row->iconHolderView->hidden = false;
    row->newView = NewHudView(cKiv::m_newIcon, CGRect(42, top, 43, 23));
    // The NEW mark shows only on paid rows of games flagged new.
    if (row->newView)
        row->newView->hidden = !(paid && game->m_newGame);
    const int rating = paid ? game->m_stars : game->m_demoStars;
    for (int j = 0; j < STARS; ++j) {
        row->stars[j] = NewHudView(RatingStarFrame(rating, j), CGRect((float)(73 + 18 * j), top + 39, 15, 14));
        if (row->stars[j])
            row->stars[j]->hidden = game->hideStars;
    }
    row->topLabel = NewLabel(CGRect(73, top + 23, 170, 20), kiv->m_font_subtitle, UILabel::ALIGN_LEFT, KIV_TEXT_COLOR);
    if (row->topLabel) {
        // Rows are numbered from 1 by their position in their own table.
        SetNumberedName(row->topLabel, i + 1, paid ? game->GetName() : game->m_demoTitle);
        row->topLabel->TrunkText();
    }
    row->bottomLabel = NewLabel(CGRect(170, top + 44, 100, 20), kiv->font_info, UILabel::ALIGN_LEFT, KIV_TEXT_COLOR);
    SetReviewText(row->bottomLabel, paid ? game->m_reviews : game->m_demoReviews);
    // Language 0 keeps the subtitle font for price captions; other languages use the HUD font.
    ASpriteFont* localFont = language == 0 ? kiv->m_font_subtitle : kiv->m_font_hud;
    // Free rows say free; paid rows show the game's price when it has one, and the buy caption
    // otherwise.
    if (!paid) {
        row->priceLabel = NewLabel(CGRect(257, top + 23, 50, 20), localFont, UILabel::ALIGN_LEFT, KIV_TEXT_COLOR);
        if (row->priceLabel)
            row->priceLabel->setText(Txt(TXT_FREE));
    } else if (game->GetPrice()) {
        row->priceLabel =
            NewLabel(CGRect(245, top + 25, 50, 20), kiv->m_font_subtitle, UILabel::ALIGN_LEFT, KIV_TEXT_COLOR);
        if (row->priceLabel)
            row->priceLabel->setText(game->GetPrice());
    } else {
        CGRect r(245, top + 25, 50, 20);
        if (language != 0)
            r = CGRect(language == LANGUAGE_FRENCH || language == LANGUAGE_SPANISH ? 235 : 245, top + 25, 50, 10);
        row->priceLabel = NewLabel(r, localFont, UILabel::ALIGN_LEFT, KIV_TEXT_COLOR);
        if (row->priceLabel)
            row->priceLabel->setText(Txt(TXT_BUY));
    }
    return row;
}

void CatalogViewController::setGameList()
{
    loadIconList();
    m_DemoCount = 0;
    // Demos are counted over the whole list, while rows below are built only for the first
    // MAX_ROWS games.
    for (int i = 0; i < m_gameCount; ++i)
        if (m_gameList[i] && m_gameList[i]->hasDemoAndFiles())
            m_DemoCount++;
    // Earlier rows are not deleted here; cleanTable does that.
    for (int i = 0; i < MAX_ROWS; ++i)
        m_paidTable[i] = m_freeTable[i] = nullptr;
    int free = 0;
    for (int i = 0; i < m_gameCount && i < MAX_ROWS; ++i) {
        KivGame* game = m_gameList[i];
        if (!game)
            continue;
        // Paid rows keep the game's list index, so a null game leaves an empty slot and a gap of
        // one row step.
        m_paidTable[i] = BuildRow(game, i, true);
        if (game->hasDemoAndFiles() && free < MAX_ROWS) {
            // Free rows are packed: the n-th game with a demo becomes free row n.
            m_freeTable[free] = BuildRow(game, free, false);
            free++;
        }
    }
}

int CatalogViewController::numberOfRowsInSection()
{
    // The paid count includes null entries of the list.
    if (leftSelected)
        return m_gameCount;
    int n = 0;
    for (int i = 0; i < m_gameCount; ++i)
        if (m_gameList[i] && m_gameList[i]->hasDemoAndFiles())
            n++;
    return n;
}

void CatalogViewController::updateTanlblePosY(int offset)
{
    UITableView** table = ShownTable();
    const int rows = ShownRows();
    // Tables of five rows or fewer never scroll.
    if (rows <= MOVABLE_ROWS || !table[0] || !table[rows - 1])
        return;
    // Scrolling down stops with the first row's top exactly at ROW_TOP, e.g. top 80 and offset 10
    // become offset 5.
    if (offset > 0 && RowTop(table[0]) + (float)offset >= ROW_TOP)
        offset = (int)(ROW_TOP - RowTop(table[0]));
    // Scrolling up stops with the last row's top at LAST_ROW_LIMIT, e.g. top 370 and offset -20
    // become -7.
    if (offset < 0 && RowTop(table[rows - 1]) + (float)offset <= LAST_ROW_LIMIT)
        offset = (int)(LAST_ROW_LIMIT - RowTop(table[rows - 1]));
    for (int i = 0; i < rows; ++i)
        if (table[i])
            MoveRow(table[i], (float)offset);
}

void CatalogViewController::SetRowColor(UITableView* row, int color)
{
    for (UILabel* l : {row->topLabel, row->bottomLabel, row->priceLabel})
        if (l)
            l->setTextColor(color);
}

void CatalogViewController::paint()
{
    Paint(m_headerView);
    Paint(m_titleLabel);
    Paint(m_backButton);
    Paint(m_lineView);
    Paint(m_changeTable);
    Paint(m_paidLabel);
    Paint(m_freeLabel);
    const cKiv* kiv = cKiv::s_kivInstance;
    Graphics2D* g = kiv ? kiv->g2D : nullptr;
    ASpriteKiv* hud = kiv ? kiv->m_kiv_hud : nullptr;
    // Everything queued so far is drawn before the scissor is enabled, so the header is not
    // clipped.
    if (g)
        g->Flush();
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, Graphics2D::VIEWPORT_W, SCISSOR_H);
    UITableView** table = ShownTable();
    const int rows = ShownRows();
    for (int i = 0; i < rows && i < MAX_ROWS; ++i) {
        UITableView* row = table[i];
        if (!row || !row->iconView)
            continue;
        const float y = RowTop(row);
        if (y < ROW_MIN_Y || y > ROW_MAX_Y)
            continue;
        // The selected row gets the cell frame and white text for this paint only; its text colour
        // is put back after its parts are drawn.
        if (i == m_selected) {
            if (hud)
                hud->PaintFrame(cKiv::m_Table_Cell, 0, (int)(y - CELL_DY), 0, 0, 1.0f);
            SetRowColor(row, KIV_WHITE);
        }
        Paint(row->iconView);
        Paint(row->iconHolderView);
        // Stars and the review label are painted only when the first star is visible, since all
        // the stars of a row share the game's hide flag.
        if (row->stars[0] && !row->stars[0]->hidden) {
            for (UIImageView* star : row->stars)
                Paint(star);
            Paint(row->bottomLabel);
        }
        Paint(row->topLabel);
        Paint(row->priceLabel);
        Paint(row->newView);
        if (hud)
            hud->PaintFrame(cKiv::m_line, 0, (int)(y + LINE_DY), 0, 0, 1.0f);
        if (i == m_selected)
            SetRowColor(row, KIV_TEXT_COLOR);
    }
    // The rows are flushed while the scissor is still on, and then the full viewport is restored.
    if (g)
        g->Flush();
    glScissor(0, 0, Graphics2D::VIEWPORT_W, Graphics2D::VIEWPORT_H);
    glDisable(GL_SCISSOR_TEST);
}

void CatalogViewController::update()
{
    cKiv* kiv = cKiv::s_kivInstance;
    if (!kiv || !kiv->m_pTouchManager)
        return;
    TouchManager_Kiv* touches = kiv->m_pTouchManager;
    const TouchPoint* point = touches->getTouchPoint(0);
    const long now = getCurrTimeMs();
    // The tab bar's selection is forced to the catalogue tab on every frame this controller
    // updates.
    kiv->m_selectedIndex = CATALOG_TAB;
    if (remaningTime != 0) {
        const long elapsed = now - startTime;
        if (elapsed > remaningTime) {
            remaningTime = 0;
        } else {
            // The coast step shrinks linearly to 0, e.g. time_off 40 gives b 10; 500 ms into 2000
            // this gives 10 - 2 = 8 units per frame, in the direction m_desp.
            const long b = time_off * 25 / 100;
            updateTanlblePosY((int)((b - b * elapsed / remaningTime) * m_desp));
        }
    }
    if (m_changeTable && m_changeTable->isFrame(TOUCH_EVENT_START)) {
        changeTable();
        touches->clearTouchPoints();
    }
    // Release is tested before movement, and movement before a new press, so one frame takes one
    // of these branches only.
    if (m_updateDrag && touches->isTouchZone(ZONE_CATALOG_TABLE, TOUCH_EVENT_RELEASE)) {
        m_updateDrag = false;
        // A selection survives only when the finger did not move, so a tap opens the page and a
        // release after a drag coasts instead.
        if (m_selected >= 0) {
            pushGameInfo(m_selected);
        } else {
            touches->clearTouchPoints();
            // Only a last movement of more than 2 units per frame starts a coast.
            if (time_off > 2) {
                startTime = now;
                remaningTime = COAST_MS;
            }
        }
    } else if (m_updateDrag && touches->isTouchZone(ZONE_CATALOG_TABLE, TOUCH_EVENT_OLD)) {
        m_selected = -1;
        const int y = point->currentY;
        if (y > lastY) {
            // time_off records the last frame's movement, capped at 100, and m_desp records its
            // direction.
            time_off = y - lastY < 100 ? y - lastY : 100;
            m_desp = 1;
        } else if (y < lastY) {
            time_off = lastY - y < 100 ? lastY - y : 100;
            m_desp = -1;
        }
        updateTanlblePosY(y - lastY);
        lastY = y;
    } else if (touches->isTouchZone(ZONE_CATALOG_TABLE, TOUCH_EVENT_START)) {
        // Presses above HEADER_BOTTOM start no drag, so the header and the table selector are not
        // scrolled.
        if (point->startY < HEADER_BOTTOM) {
            m_updateDrag = false;
        } else {
            m_updateDrag = true;
            m_selected = -1;
            time_off = 0;
            m_desp = 0;
            remaningTime = 0;
            UITableView** table = ShownTable();
            const float y = (float)point->currentY;
            for (int i = 0; i < ShownRows() && i < MAX_ROWS; ++i)
                if (table[i] && RowTop(table[i]) < y && y < RowTop(table[i]) + ROW_HEIGHT) {
                    m_selected = i;
                    break;
                }
            lastY = point->startY;
        }
    }
    if (m_backButton)
        m_backButton->setEnabled(!m_updateDrag);
    // The library's back flag closes it as well as the button does; the flag is cleared, so it
    // acts once.
    if ((m_backButton && m_backButton->isFrame(TOUCH_EVENT_RELEASE) && m_backButton->m_enabled) || kiv->m_bBack) {
        kiv->m_bBack = false;
        touches->clearTouchPoints();
        kiv->setState(KIV_STATE_END);
    }
}

void CatalogViewController::changeTable()
{
    m_selected = -1;
    // The selector image is set from the old side, 1 when leaving the paid table.
    if (m_changeTable)
        m_changeTable->setTransform(leftSelected ? 1 : 0);
    leftSelected = !leftSelected;
    reloadData();
    if (m_paidLabel)
        m_paidLabel->setTextColor(leftSelected ? KIV_WHITE : KIV_TEXT_COLOR);
    if (m_freeLabel)
        m_freeLabel->setTextColor(leftSelected ? KIV_TEXT_COLOR : KIV_WHITE);
}

void CatalogViewController::show()
{
    // hide always leaves the paid table selected, so the free table is restored here if it was
    // shown before.
    if (leftSelected != prevLeftSelected)
        changeTable();
    if (m_backButton)
        m_backButton->show();
    if (m_changeTable)
        m_changeTable->show();
    if (leftSelected)
        for (int i = 0; i < m_gameCount && i < MAX_ROWS; ++i)
            if (m_paidTable[i] && m_paidTable[i]->newView && m_gameList[i])
                m_paidTable[i]->newView->hidden = !m_gameList[i]->m_newGame;
    cKiv* kiv = cKiv::s_kivInstance;
    if (kiv && kiv->m_pTouchManager)
        kiv->m_pTouchManager->addTouchZone(ZONE_CATALOG_TABLE, 0, 0, 0, Graphics2D::SCREEN_W, Graphics2D::SCREEN_H);
}

void CatalogViewController::hide()
{
    prevLeftSelected = leftSelected;
    // The previous side is recorded before switching back to the paid table.
    if (!leftSelected)
        changeTable();
}

void CatalogViewController::pushGameInfo(int gameIndex)
{
    cKiv* kiv = cKiv::s_kivInstance;
    if (!kiv || gameIndex < 0)
        return;
    int index = gameIndex;
    if (!leftSelected) {
        index = -1;
        // A free-table index maps to the n-th game with a demo, e.g. demos at list entries 1 and 3
        // turn free row 1 into game 3.
        for (int i = 0, seen = 0; i < m_gameCount; ++i)
            if (m_gameList[i] && m_gameList[i]->hasDemoAndFiles() && seen++ == gameIndex) {
                index = i;
                break;
            }
    }
    KivGame* game = index >= 0 && index < m_gameCount ? m_gameList[index] : nullptr;
    if (!game)
        return;
    // Screenshots of the previous game are freed before this game's are loaded.
    kiv->FreeScreenshots();
    game->LoadScreenshots();
    if (kiv->_gameInformation) {
        kiv->_gameInformation->setFrom("WN&ctg=INFO");
        // The page gets the price-updated flag before the flag is cleared and saved below.
        kiv->_gameInformation->setGame(game, this, game->m_priceUpdated);
    }
    game->m_priceUpdated = false;
    DeleteNewGameMarker(game);
    game->m_newGame = false;
    kiv->savePricesStates();
    ClearKivTouches();
    if (kiv->_currentTab)
        kiv->_currentTab->hide();
    if (kiv->_gameInformation) {
        kiv->_gameInformation->isActive = true;
        kiv->_gameInformation->show();
    }
    if (kiv->_tabBarController)
        kiv->_tabBarController->show();
    // The selection is dropped so the catalogue shows no selected row on return.
    m_selected = -1;
}
