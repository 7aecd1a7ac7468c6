// The library's single controller: it owns the screen's resources and runs the
// state machine that allocates them, shows the catalogue and releases them again,
// one step per frame. The entry points of Kiv.h create and drive it.
#pragma once
#include <cstddef>
#include <cstdint>

#include "crosspromo/KivUtil.h"

class TouchManager_Kiv;
class ASpriteKiv;
class ASpriteFont;
class Graphics2D;
class UIViewController;
class UITabBarController;
class UILabel;
class KivGame;
class KivUpdater;
class cGameInformation;
class WhatsNewViewController;
class CatalogViewController;

// A touch event handed to the cover flow.
enum TouchPhase : int8_t {
    UITouchPhaseBegan = 0,
    UITouchPhaseMoved = 1,
    UITouchPhaseCancelled = 2,
    UITouchPhaseEnded = 3,
};
struct Touch_Kiv {
    CGPoint curLocation;
    CGPoint prevLocation;
    TouchPhase phase;
    int tapCount;
};

enum KivState {
    KIV_STATE_NOTHING = -2,
    KIV_STATE_ALLOC = -1,
    KIV_STATE_RETURN = 0,
    KIV_STATE_INITIALIZE = 1,
    KIV_STATE_LOADING = 2,
    KIV_STATE_RELOAD = 3,
    KIV_STATE_POKE = 4,
    KIV_STATE_UPDATER_GRAB_CONFIG = 5,
    KIV_STATE_MAIN = 6,
    KIV_STATE_MAIN_CYCLING = 7,
    KIV_STATE_RETRIEVING_LINK = 8,
    KIV_STATE_END = 9,
};

enum { STATE_MODE_INIT = 0, STATE_MODE_UPDATE = 1, STATE_MODE_PAINT = 2, STATE_MODE_EXIT = 3 };

class cKiv {
public:
    enum { SCRATCH_SIZE = 524288, MAX_GAMES = 100 };

    // Copies both folder paths, creates the 2D batch and the touch manager and
    // registers itself in s_kivInstance. Create it with the library's allocation
    // (NEW_KIV): members not set here start zeroed.
    cKiv(const char* pathRes, const char* pathRMS, int lang);
    // Frees what outlives the release sequence; everything else must have gone
    // through KIV_STATE_END first.
    ~cKiv();

    void init(int language);
    // Resets the run state; starts the machine when "dateI" exists.
    void Init();
    // One logic frame: 0 while the state is KIV_STATE_NOTHING, else 1.
    int update();
    void paint();
    // Takes effect at the start of the next update.
    void setState(int newState);
    void updateState(int state, int mode);
    void state_alloc(int mode);
    void state_poke(int mode);
    void state_grab_config(int mode);
    void state_loading(int mode);
    void state_reload(int mode);
    void state_main(int mode);
    void state_unloading(int mode);
    void state_grab_link(int) {}
    // One step of the release sequence.
    void release();
    // Reads "kivdata" into the statics; false (statics left empty) when it is
    // missing, cut, or holds a value a web address cannot carry.
    bool InitKivData();
    void loadData();
    void InitArrayData();

    // The catalogue (KivCatalog.cpp).
    void ReadConfig();
    void setPriceUpdatedValues();
    void savePricesStates();
    void UnpackDemoFiles();
    void MakeListOfGamesAccordingToPrio(KivGame** sourceList, int sourceListCount, KivGame** outList,
                                        int& outListCount, int prioIndex, bool centerToSides, int index);
    // The five lists in their fixed order.
    void MakeAllLists();
    KivGame** GetGameList();
    int GetGameCount();
    int GetGameIndex();
    int GetCoverIndex();

    void touchPressed(int index, int x, int y, int tapCount);
    void touchMoved(int index, int x, int y);
    void touchReleased(int index, int x, int y);
    // Touch 0 is down: it has a start point (moves and releases count only then).
    bool TouchIsDown() const;

    // The tab views, the cover flow and its gestures, the current entries'
    // screenshots and link opening (cKivCoverFlow.cpp).
    void InitTabs();
    void handleTouch(Touch_Kiv touch);
    CGPoint translateCoords(CGPoint p, bool) { return p; }
    int getCorner(CGPoint p);
    // Rest position of cover i of the current list.
    CGPoint GetGamePosition(int i);
    void InitCoverStartPositions();
    // Main-state update of the featured views: the view taken over from the tab bar,
    // the screenshot requests and the hand-over of the current entry.
    void UpdateFeaturedViews();
    // Drag decay, the return to KIV_STATE_MAIN once settled, and the easing of every cover.
    void UpdateCoverFlow();
    void PaintCovers();
    void paintCover(int i);
    void LoadScreenshots();
    void FreeScreenshots();
    bool NeedsScreenshotsForGame(int i);
    void openUrl(const char* lnk, bool displayLink, int msgNum);
    // The catalogue shows its free table: pages and links are the demos'.
    bool ShowsDemos() const;

    char* getPathRes() { return m_pathRes; }
    char* getPathRMS() { return m_pathRMS; }
    void backPressed() { m_bBack = true; }
    void showNotify() {}
    void hideNotify() {}
    // Perspective projection of the cover flow.
    void setOrientation();
    void setOrientationOrtho();
    // The network message band: slides in, waits for a tap on its button, slides out.
    void paintNetworkBand();

    static cKiv* s_kivInstance;
    // Read from "kivdata", each with room for its terminator.
    static char s_kivDataGame[6];
    static char s_kivDataVersion[7];
    static char s_kivDataLang[3];
    static char s_kivDataLocale[3];
    static uint8_t s_kivDataLangs;
    // The Japanese font's character map (UTF-16) and its length in code units.
    static uint16_t* _map_JP;
    static int _map_size_JP;

    char* m_pathRes;
    char* m_pathRMS;
    ASpriteKiv* m_kiv_hud; // the interface sprite "kiv_hud"
    bool m_bBack;
    Graphics2D* g2D; // the 2D batch
    TouchManager_Kiv* m_pTouchManager;
    double m_stateStartTime;
    int _currentLoadedGameScreenshots;
    int _currentLoadingGameScreenshots;
    bool _loadInProgress;
    bool _mustSet;
    int m_iNewState;
    int m_iState;
    int m_iOldState;
    int m_subState;
    ASpriteFont* m_font_title;
    ASpriteFont* m_font_subtitle;
    ASpriteFont* m_font_hud; // labels and tab captions
    ASpriteFont* font_info;
    // Scratch space for whole-file reads.
    char s_buff[SCRATCH_SIZE];
    bool newCFGDownloaded;
    KivGame* _allGames[MAX_GAMES];
    KivGame* _foryou[MAX_GAMES];
    int _foryouCount;
    KivGame* _bestSellers[MAX_GAMES];
    int _bestSellersCount;
    KivGame* _whatsNew[MAX_GAMES];
    int _whatsNewCount;
    KivGame* _catalog[MAX_GAMES];
    int _catalogCount;
    KivGame* _tableCatalog[MAX_GAMES];
    int _tableCatalogCount;
    int _allGamesCount;
    int _gamesLoadedCount;
    int _curIndex[3]; // what's new, best sellers, for you
    UIViewController* _currentTab; // the view updated and painted this frame
    UIViewController* _activeTabWhenPaintingStarted;
    CGPoint _currentGamePositions[MAX_GAMES];
    float* _currentGameAngles;
    float* _currentGameScales;
    float* _currentGameLight;
    // The screen's views; the tab bar borrows them, the controller owns them.
    cGameInformation* _gameInformation;
    WhatsNewViewController* _whatsnewtab;
    WhatsNewViewController* _bestsellerstab;
    WhatsNewViewController* _foryoutab;
    CatalogViewController* _catalogtab;
    int m_updatedGames;
    // Progress of the update pass: 0 running, 1 done with updates, 3 done without,
    // 4 reported, -1 handled.
    int m_updateCompleted;
    int _currentLanguage;
    int _fingerDelta;
    bool m_fingerDown; // a drag is running in the cover area
    KivUpdater* _updater;
    bool showNETError; // the network message band is shown
    int ErrorPosX;     // slide of the band, 0..140
    UILabel* m_error;
    UILabel* m_error_OK;
    // While the network band is shown, everything drawn before it is dimmed.
    bool m_error_force_blackScreen;
    int m_error_state; // 0 sliding in or waiting, 1 sliding out
    int m_selectedIndex;
    bool updatingDemoFiles;
    UITabBarController* _tabBarController;
    int m_newThings;
    bool m_touchEnabled;
    bool m_openedLink;
    int _loadingFrame;
    int m_framesPainted;
    double m_framesStartTime;

    // Frames of the interface sprite "kiv_hud".
    static constexpr int m_newIcon = 0;
    static constexpr int m_screenshotBackgroundImage = 1;
    static constexpr int m_bsTabIcon = 2;
    static constexpr int m_bigBoxImage = 3;
    static constexpr int m_unselectedCheck = 4;
    static constexpr int m_feedbackTabIcon = 5;
    static constexpr int m_fyTabIcon = 6;
    static constexpr int m_backButtonImage = 7;
    static constexpr int m_buyButtonImage = 8;
    static constexpr int m_iconHolderImage = 9;
    static constexpr int m_selectedCheck = 10;
    static constexpr int m_arrowUpImage = 11;
    static constexpr int m_wnTabIcon = 12;
    static constexpr int m_catalogTabIcon = 13;
    static constexpr int m_OkButtonImage = 14;
    static constexpr int m_ratingStar[3] = {15, 17, 16}; // full, half, empty
    static constexpr int m_sendButtonImage = 18;
    static constexpr int m_star = 19;
    static constexpr int m_header = 20;
    static constexpr int m_videoButtonImage = 21;
    static constexpr int m_screenshotBackgroundImageP = 22;
    static constexpr int m_selectionImage = 23;
    static constexpr int m_line = 24;
    static constexpr int m_bgImage = 25;
    static constexpr int m_TabBG = 26;
    static constexpr int m_TabBTN = 27;
    static constexpr int m_BS_selected = 28;
    static constexpr int m_FB_selected = 29;
    static constexpr int m_FY_selected = 30;
    static constexpr int m_WN_selected = 31;
    static constexpr int m_CAT_selected = 32;
    static constexpr int m_Table_Cell = 33;
};
