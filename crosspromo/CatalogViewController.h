// The catalogue tab: every game of the controller's catalogue list as a scrollable
// table, with a selector between the paid table (every game, with its price) and
// the free table (the games that have a demo with its files). A drag scrolls the
// table with a short coasting after release; a tap on a row opens the game
// information page; the back button closes the library.
#pragma once
#include "crosspromo/UIViewController.h"

class KivGame;
class UIButton;
class UIImage;
class UIImageView;
class UILabel;
class UITableView;

class CatalogViewController : public UIViewController {
public:
    enum {
        MAX_ROWS = 512,
        ROW_STEP = 70,
        MOVABLE_ROWS = 5,
        HEADER_BOTTOM = 80,
        COAST_MS = 2000,
    };

    // The first row's icon top at rest, and the lowest the last row's may reach.
    static constexpr int ROW_TOP = 85;
    static constexpr int LAST_ROW_LIMIT = 363;

    CatalogViewController();
    ~CatalogViewController() override;

    void update() override;
    void paint() override;
    void hide() override;
    void show() override;

    // Builds both tables from the controller's catalogue list.
    void setGameList();
    void cleanTable();
    void loadIconList();
    void changeTable();
    // Opens the page of row gameIndex of the shown table.
    void pushGameInfo(int gameIndex);
    // Scrolls the shown table by offset within its limits.
    void updateTanlblePosY(int offset);
    int numberOfRowsInSection();
    void initWithBackgroundImage(UIImage*) {}
    void unhighlightIcons() {}
    void removeViews() {}
    void reloadData() {}

    // The shown table and its number of rows.
    UITableView** ShownTable() { return leftSelected ? m_paidTable : m_freeTable; }
    int ShownRows() const { return leftSelected ? m_gameCount : m_DemoCount; }

    bool leftSelected = true;
    bool prevLeftSelected = true;
    KivGame** m_gameList = nullptr; // borrowed
    int m_gameCount = 0;
    int m_DemoCount = 0;
    bool m_updateDrag = false;
    int m_selected = -1;
    long remaningTime = 0;
    long startTime = 0;
    int time_off = 0;
    int m_desp = 0;
    UILabel* m_titleLabel;
    UIImageView* m_headerView;
    UIButton* m_backButton;
    UIImageView* m_lineView;
    UIButton* m_changeTable;
    UILabel* m_paidLabel;
    UILabel* m_freeLabel;
    UITableView* m_paidTable[MAX_ROWS] = {};
    UITableView* m_freeTable[MAX_ROWS] = {};
    int lastY = 0;

private:
    // Row i of a table for game, paid or free.
    UITableView* BuildRow(KivGame* game, int i, bool paid);
    void SetRowColor(UITableView* row, int color);
};
