/*
 * Builds the widgets and captions the library's screens share, all tied to the controller
 * cKiv::s_kivInstance. Image views and buttons draw frames of its hud sprite, and labels use its
 * fonts. Star frames come from cKiv::m_ratingStar, and the review and buy captions come from the
 * string table through Txt. Each widget comes from NEW_KIV, so it starts zero-filled, is null when
 * memory runs out and belongs to the caller. The two touch helpers do nothing without a controller
 * or touch manager.
 */
#include "crosspromo/KivViews.h"

#include <cstdio>

#include "crosspromo/KivGame.h"
#include "crosspromo/KivUtil.h"
#include "crosspromo/KivcStr.h"
#include "crosspromo/Memory.h"
#include "crosspromo/TouchManager_Kiv.h"
#include "crosspromo/UIButton.h"
#include "crosspromo/UILabel.h"
#include "crosspromo/cKiv.h"
#include "osp/Io.h"

namespace {
// The review caption gets SCRATCH_EXTRA units beyond the word: at most 10 characters for the count
// and its space, plus the closing 0.
enum { FRAME_FULL_STAR = 0, FRAME_HALF_STAR = 1, FRAME_EMPTY_STAR = 2, SCRATCH_EXTRA = 11 };

ASpriteKiv* Hud()
{
    return cKiv::s_kivInstance ? cKiv::s_kivInstance->m_kiv_hud : nullptr;
}
} // namespace

UIImageView* NewHudView(int frame, CGRect r)
{
    UIImageView* v = NEW_KIV UIImageView();
    if (!v)
        return nullptr;
    v->initWithImage(Hud(), frame);
    v->setFrame(r);
    v->setAlpha(1.0f);
    return v;
}

UIButton* NewHudButton(int name, int frame, CGRect r)
{
    UIButton* b = NEW_KIV UIButton(name);
    if (!b)
        return nullptr;
    if (frame >= 0)
        b->initWithImage(Hud(), frame);
    b->setFrame(r);
    return b;
}

UILabel* NewLabel(CGRect r, ASpriteFont* font, int alignment, int color)
{
    UILabel* l = NEW_KIV UILabel();
    if (!l)
        return nullptr;
    l->setFrame(r);
    l->setFont(font);
    l->textAlignment = alignment;
    l->setTextColor(color);
    return l;
}

// Star j covers half stars 2j + 1 and 2j + 2. For rating 7, stars 0 to 2 are full (7 >= 6), star 3
// is half (7 == 8 - 1) and star 4 is empty.
int RatingStarFrame(int rating, int j)
{
    const int full = 2 * (j + 1);
    if (rating >= full)
        return cKiv::m_ratingStar[FRAME_FULL_STAR];
    if (rating == full - 1)
        return cKiv::m_ratingStar[FRAME_HALF_STAR];
    return cKiv::m_ratingStar[FRAME_EMPTY_STAR];
}

void SetReviewText(UILabel* label, int count)
{
    if (!label)
        return;
    const uint16_t* word = Txt(count == 1 ? TXT_REVIEW : TXT_REVIEWS);
    const unsigned length = m_wcslen(word);
    uint16_t* text = NEW_KIV uint16_t[length + SCRATCH_EXTRA];
    if (!text)
        return;
    char number[SCRATCH_EXTRA + 1];
    snprintf(number, sizeof(number), "%d ", count);
    // The ASCII characters widen one unit each, so for 12 reviews the text is '1', '2', ' ' and
    // then the units of text 47.
    unsigned n = 0;
    for (const char* c = number; *c && n < SCRATCH_EXTRA - 1; ++c)
        text[n++] = (uint8_t)*c;
    for (unsigned i = 0; i < length; ++i)
        text[n++] = word[i];
    text[n] = 0;
    label->setText(text);
    delete[] text;
}

void SetBuyCaption(UILabel* label, const char* price)
{
    const cKiv* kiv = cKiv::s_kivInstance;
    if (!label || !kiv)
        return;
    if (price) {
        label->setText(price);
        label->setFont(kiv->m_font_subtitle);
    } else {
        label->setText(Txt(TXT_BUY));
        label->setFont(kiv->_currentLanguage == 0 ? kiv->m_font_subtitle : kiv->m_font_hud);
    }
    label->setTextColor(KIV_TEXT_COLOR);
}

void DeleteNewGameMarker(const KivGame* game)
{
    if (!game)
        return;
    char name[KIV_PATH_SIZE];
    char path[KIV_PATH_SIZE];
    // A name that would be cut to fit returns without touching any file.
    if (snprintf(name, sizeof(name), "%s_%s.save", game->m_gameCode, cKiv::s_kivDataLang) >= (int)sizeof(name))
        return;
    // A name that is not plain (a code from the configuration holding a separator,
    // say) resolves to no path and deletes nothing.
    if (fileExists(name) && GetFileName(name, true, path, sizeof(path)))
        Osp::Io::RemoveGameFile(path);
}

void ClearKivTouchPoints()
{
    if (cKiv::s_kivInstance && cKiv::s_kivInstance->m_pTouchManager)
        cKiv::s_kivInstance->m_pTouchManager->clearTouchPoints();
}

void ClearKivTouches()
{
    if (cKiv::s_kivInstance && cKiv::s_kivInstance->m_pTouchManager) {
        cKiv::s_kivInstance->m_pTouchManager->clearTouchPoints();
        cKiv::s_kivInstance->m_pTouchManager->clearTouchZones();
    }
}
