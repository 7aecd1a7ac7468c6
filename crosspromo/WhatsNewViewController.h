// One featured tab (best sellers, for you or what's new): above the cover flow the
// current game's screenshots as a slow slideshow, its name, a buy button with its
// price, a back button that closes the library and, for best sellers, a star badge
// with the game's rank. A tap on the screenshot opens the game information page.
#pragma once
#include "crosspromo/UIViewController.h"

class KivGame;
class UIImageView;
class UILabel;
class UIButton;

class WhatsNewViewController : public UIViewController {
public:
    // The list this view presents.
    enum { COVER_WHATS_NEW = 0, COVER_BEST_SELLERS = 1, COVER_FOR_YOU = 2 };
    enum {
        SLIDESHOW_STEP_MS = 50,
        RANK_BADGES = 9,
        RANK_BADGE_FIRST_FRAME = 35,
    };

    // coverIndex: which list (above); type is kept only.
    WhatsNewViewController(int coverIndex, int type);
    ~WhatsNewViewController() override;

    void update() override;
    void paint() override;
    void hide() override;
    void show() override;

    // Makes game the one shown; null only refreshes the title of an empty for-you tab.
    void setGame(KivGame* game);
    // Asks the controller for the screenshots of its current entry.
    void loadScreenshots();
    void openGameInformation();
    void enableBackButton();
    // One slideshow step.
    void changeScreen();
    void openGameInformation2();
    bool isChangingView() const { return m_isChangingView; }
    void setChangingView(bool b) { m_isChangingView = b; }
    bool shouldRender() const { return true; }
    void killTimer() {}
    void grayScreen() {}
    void showTitleOneLine() {}

    // The origin tag of this list's links: "BS&ctg=INFO", "FY&ctg=INFO" or "WN&ctg=INFO".
    const char* FromTag() const;

    KivGame* m_currentGame = nullptr; // borrowed
    int m_currentScreenshot = 0;
    int m_coverIndex;
    double m_lastChange = 0;
    bool m_isLoading = false;
    UIImageView* m_screenshotBgImageView;
    UIImageView* m_screenshotBgImageViewP;
    UIImageView* m_screenshotImageView;
    UIImageView* m_screenshotImageViewP;
    long m_screenshotChangeTimer;
    UILabel* m_titleLabel;
    UIViewController* m_subVC = nullptr;
    UIButton* m_buyButton;
    UIButton* m_videoButton;
    UIButton* m_screenViewButton;
    UILabel* m_buyButtonLabel;
    UIButton* m_backButton;
    bool m_isChangingView = false;
    int m_type;
    UIImageView* m_lineView1;
    UIImageView* m_lineView2;
    UIImageView* m_starView;
    UILabel* m_currentGameTitle;
    char* m_starLabel = nullptr;
    UIImageView* m_headerView;
    bool starShowed = false;

private:
    // Screenshot i of the current game goes to the portrait or the landscape view.
    void ShowScreenshot(int i);
};
