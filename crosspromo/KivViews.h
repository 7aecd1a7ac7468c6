// What the library's screens share: widgets made on the controller's interface
// sprite and fonts, the rating stars and review count of a game, its buy caption,
// and the new-game marker that opening a game deletes.
#pragma once
#include "crosspromo/CGRect.h"

class ASpriteFont;
class KivGame;
class UIButton;
class UIImageView;
class UILabel;

enum {
    KIV_TEXT_COLOR = 0x870000,
    KIV_WHITE = 0xFFFFFF,
    // Touch zones of the screens.
    ZONE_BACK = 1,
    ZONE_VIDEO = 2,
    ZONE_BUY = 3,
    ZONE_DESCRIPTION = 9,
    ZONE_PAID_FREE = 10,
    ZONE_CATALOG_TABLE = 11,
    ZONE_SCREENSHOT = 13,
    // String-table ids.
    TXT_BUY = 14,
    TXT_REVIEWS = 47,
    TXT_REVIEW = 48,
    STARS = 5,
};

// A frame of "kiv_hud" at r, with alpha 1; hidden as every new image view.
UIImageView* NewHudView(int frame, CGRect r);
// A button on a frame of "kiv_hud" (frame < 0: no picture, a tap area only).
UIButton* NewHudButton(int name, int frame, CGRect r);
UILabel* NewLabel(CGRect r, ASpriteFont* font, int alignment, int color);

// The "kiv_hud" frame of star j (0-4) for a rating in half stars (0-10).
int RatingStarFrame(int rating, int j);
// "1 " and text 48 for one review, else the count, a space and text 47.
void SetReviewText(UILabel* label, int count);
// The price in the subtitle font; without one the buy text, in the smaller hud font
// for languages other than English.
void SetBuyCaption(UILabel* label, const char* price);
// Removes the game's "<code>_<language>.save" from the save folder when present.
void DeleteNewGameMarker(const KivGame* game);
// The controller's touch manager: points, and zones and points.
void ClearKivTouchPoints();
void ClearKivTouches();
