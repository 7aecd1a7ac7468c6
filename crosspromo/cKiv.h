// The library's single controller: it owns the screen's resources and runs the
// state machine that allocates them, shows the catalogue and releases them again,
// one step per frame. The entry points of Kiv.h create and drive it.
#pragma once
#include <cstddef>
#include <cstdint>

class TouchManager_Kiv;
class ASpriteKiv;
class ASpriteFont;
class Graphics2D;
class UIViewController;

// Held in int members.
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
    enum { SCRATCH_SIZE = 524288 };

    // Copies both folder paths; registers itself in s_kivInstance. Create it with the
    // library's allocation (NEW_KIV): members not set here start zeroed.
    cKiv(const char* pathRes, const char* pathRMS, int lang);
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
    void state_unloading(int mode);
    void release();

    void touchPressed(int index, int x, int y, int tapCount);
    void touchMoved(int index, int x, int y);
    void touchReleased(int index, int x, int y);

    char* getPathRes() { return m_pathRes; }
    char* getPathRMS() { return m_pathRMS; }
    void backPressed() { m_bBack = true; }
    void showNotify() {}
    void hideNotify() {}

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
    bool m_bBack;
    TouchManager_Kiv* m_pTouchManager;
    double m_stateStartTime;
    int m_iNewState;
    int m_iState;
    int m_iOldState;
    int m_subState;
    // Scratch space for whole-file reads.
    char s_buff[SCRATCH_SIZE];
    int _currentLanguage;
    bool m_touchEnabled;
    // While the network band is shown, everything drawn before it is dimmed.
    bool m_error_force_blackScreen;

    // What the screen is drawn with, and the drawing state the views read.
    ASpriteKiv* m_kiv_hud;   // the interface sprite "kiv_hud"
    Graphics2D* g2D;         // the 2D batch
    ASpriteFont* m_font_hud; // labels and tab captions
    bool m_fingerDown;       // a drag is running in the cover area
    UIViewController* _currentTab; // the view updated and painted this frame
    bool showNETError;       // the network message band is shown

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
