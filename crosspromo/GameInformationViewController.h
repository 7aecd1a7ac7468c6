// The detail page of one promoted game: icon with a faded reflection, name, rating
// stars and review count, a buy button with the price, a scrollable description
// and, under it, the game's first screenshot. Opened from the catalogue, the
// featured views and a tap on the middle cover; while active the controller shows
// it in place of the selected tab, with the tab bar still below it.
#pragma once
#include "crosspromo/UIViewController.h"

class KivGame;
class UIImageView;
class UILabel;
class UIButton;
class ASpriteKiv;

class cGameInformation : public UIViewController {
public:
    enum {
        FROM_SIZE = 12,
        // Where the description rests, a demo's too: its first line must lie below
        // the clip's top to be drawn at all.
        DESCRIPTION_TOP = 175,
        COAST_MS = 1000,
        SCREENSHOT_GAP = 25,
    };

    cGameInformation();
    ~cGameInformation() override;

    void update() override;
    void paint() override;
    void hide() override {}
    void show() override;

    // Keeps the origin tag of the links (at most 11 characters).
    void setFrom(const char* from);
    void setGame(KivGame* game, UIViewController* from, bool paramNewPrice);
    void removeViews() {}
    void initWithBackgroundImage(ASpriteKiv*) {}
    void showTitleOneLine() {}

    // Scroll limits of the description's top.
    int HighestTop() const { return TextDescriptionPOSY; }
    int LowestTop() const;
    // Moves the description to top y and the screenshot with it.
    void ApplyDescriptionTop(int y);

    bool isActive = false;
    long remaningTime = 0;
    long startTime = 0;
    int time_off = 0;
    int m_desp = 0;
    bool m_updateDrag = false;
    UIViewController* _parent = nullptr;
    UIViewController* m_gotHereFrom = nullptr; // borrowed
    UIImageView* m_backgroundImageView = nullptr;
    UIImageView* m_headerView;
    UILabel* m_titleTextView;
    UILabel* m_descriptionText;
    UIButton* m_buyButton;
    UIButton* m_videoButton;
    UIButton* m_backButton;
    KivGame* m_game = nullptr; // borrowed
    UIImageView* imgIcon;
    UIImageView* screenshotView;
    UIImageView* imgIconReflection;
    UILabel* m_buyLabel;
    UILabel* m_buyLabelPrice = nullptr;
    UILabel* m_titleLabel;
    char m_currentFrom[FROM_SIZE] = {};
    bool m_paramNewPrice = false;
    UIImageView* stars[5];
    UILabel* reviewLabel;
    int TextDescriptionH = 0;
    int TextDescriptionPOSY = DESCRIPTION_TOP;
    int lastY = 0;
};
