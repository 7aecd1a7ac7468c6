// The controller's tab views, cover flow and touch routing: the featured lists are
// shown as covers along a line in a perspective view, the current one large and
// facing the viewer, the others turned to the sides. A drag in the lower half steps
// through the list, a tap on a side cover brings it to the middle, a tap on the
// middle cover opens the game information page.
#include "crosspromo/cKiv.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "crosspromo/ASprite.h"
#include "crosspromo/CatalogViewController.h"
#include "crosspromo/GameInformationViewController.h"
#include "crosspromo/KivGame.h"
#include "crosspromo/KivTexture.h"
#include "crosspromo/KivUpdater.h"
#include "crosspromo/KivViews.h"
#include "crosspromo/KivcStr.h"
#include "crosspromo/Memory.h"
#include "crosspromo/TouchManager_Kiv.h"
#include "crosspromo/UILabel.h"
#include "crosspromo/UITabBarController.h"
#include "crosspromo/WhatsNewViewController.h"
#include "osp/Log.h"

namespace {
// Cover layout and gesture tuning in screen units: the immediate neighbours sit 120 from the
// centre and each further cover adds 50, a drag steps the list every 25 units of accumulated
// delta, and a release counts as a tap within 14 units of horizontal travel.
enum {
    NEIGHBOUR_SPACING = 120,
    FURTHER_SPACING = 50,
    DRAG_STEP = 25,
    DRAG_BACK_COMPENSATION = 50,
    DRAG_EVENT_LIMIT = 50,
    TAP_TOLERANCE = 14,
    SETTLE_TOLERANCE = 9,
    LOWER_HALF = 240,
    LIGHT_FULL = 60,
    LIGHT_RANGE = 480,
    COVER_DX = 35,
    COVER_DY = -90,
    TXT_NO_NETWORK = 12,
    TXT_OK = 19,
    // A link's "scheme://www." prefix, replaced by the site's mobile host.
    LINK_PREFIX = 11,
    LINK_SIZE = 1024,
};
const float SIDE_ANGLE = 55;
const float CURRENT_SCALE = 1.3f;
const float SIDE_SCALE = 1.0f;
const float COVER_SCALE = 0.9f;

// Zero counts as positive, so callers must treat the current cover (distance 0) separately.
int Sign(int v) { return v < 0 ? -1 : 1; }

int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

int Abs(int v) { return v < 0 ? -v : v; }
} // namespace

// Creates only the views that are still missing, so repeated calls keep the existing objects and
// their state, then hands them to the tab bar in the order best sellers, for you, what's new,
// catalogue.
void cKiv::InitTabs()
{
    if (!_bestsellerstab)
        _bestsellerstab = NEW_KIV WhatsNewViewController(WhatsNewViewController::COVER_BEST_SELLERS, 0);
    if (!_whatsnewtab)
        _whatsnewtab = NEW_KIV WhatsNewViewController(WhatsNewViewController::COVER_WHATS_NEW, 1);
    if (!_foryoutab)
        _foryoutab = NEW_KIV WhatsNewViewController(WhatsNewViewController::COVER_FOR_YOU, 4);
    if (!_catalogtab)
        _catalogtab = NEW_KIV CatalogViewController();
    if (!_gameInformation)
        _gameInformation = NEW_KIV cGameInformation();
    if (!_tabBarController)
        _tabBarController = NEW_KIV UITabBarController();
    if (_tabBarController)
        _tabBarController->setViewControllers(_bestsellerstab, _foryoutab, _whatsnewtab, _catalogtab, nullptr);
}

// Rest x of a cover from its distance d to the current index, y always 0: d=1 gives 120, d=-2
// gives -(120+50) = -170, d=3 gives 120+50*2 = 220, the current cover 0.
CGPoint cKiv::GetGamePosition(int i)
{
    const int d = i - GetGameIndex();
    CGPoint p = {0, 0};
    if (Abs(d) == 1)
        p.x = NEIGHBOUR_SPACING * Sign(d);
    else if (d != 0)
        p.x = Sign(d) * (NEIGHBOUR_SPACING + FURTHER_SPACING * (Abs(d) - 1));
    return p;
}

// Places every cover at its rest pose at once, without easing; does nothing until the angle, scale
// and light arrays exist.
void cKiv::InitCoverStartPositions()
{
    if (!_currentGameAngles || !_currentGameScales || !_currentGameLight)
        return;
    const int current = GetGameIndex();
    for (int i = 0; i < GetGameCount() && i < MAX_GAMES; ++i) {
        _currentGamePositions[i] = GetGamePosition(i);
        _currentGameAngles[i] = i == current ? 0 : i < current ? SIDE_ANGLE : -SIDE_ANGLE;
        _currentGameScales[i] = i == current ? CURRENT_SCALE : SIDE_SCALE;
        _currentGameLight[i] = parabolic((float)Abs(_currentGamePositions[i].x), LIGHT_RANGE, 1, 0);
    }
}

// The first block adopts the tab chosen this frame, snaps the covers and asks for the new current
// entry's screenshots. The second asks again when the current index moved away from the one whose
// screenshots are loaded. Both wait while a load is running.
void cKiv::UpdateFeaturedViews()
{
    if (_currentTab != _activeTabWhenPaintingStarted && !_loadInProgress) {
        _currentTab = _activeTabWhenPaintingStarted;
        InitCoverStartPositions();
        _loadInProgress = true;
        _currentLoadingGameScreenshots = GetGameIndex();
        if (_whatsnewtab)
            _whatsnewtab->loadScreenshots();
    }
    if (!_loadInProgress && _currentLoadedGameScreenshots != GetGameIndex()) {
        _loadInProgress = true;
        _currentLoadingGameScreenshots = GetGameIndex();
        if (_whatsnewtab)
            _whatsnewtab->loadScreenshots();
    }
    // _mustSet is raised by LoadScreenshots; the three featured views then all receive the loaded
    // entry, or null when its index is outside the list.
    if (_mustSet && _activeTabWhenPaintingStarted != _catalogtab) {
        const int i = _currentLoadingGameScreenshots;
        KivGame* game = i >= 0 && i < GetGameCount() ? GetGameList()[i] : nullptr;
        for (WhatsNewViewController* v : {_whatsnewtab, _bestsellerstab, _foryoutab})
            if (v)
                v->setGame(game);
        _mustSet = false;
    }
}

// Called once per frame; the state change back to main happens here rather than on release so the
// covers can finish sliding first.
void cKiv::UpdateCoverFlow()
{
    if (!_currentGameAngles || !_currentGameScales || !_currentGameLight)
        return;
    // Without a finger the leftover drag delta eases back to 0, which also eases the offset below
    // back out.
    if (!m_fingerDown)
        _fingerDelta = (int)blendDif((float)_fingerDelta, 0);
    const int current = GetGameIndex();
    const int count = GetGameCount() < MAX_GAMES ? GetGameCount() : MAX_GAMES;
    // Cycling ends once the finger is up and the current cover lies within 9 of the centre, or
    // when the list is empty.
    if (m_iState == KIV_STATE_MAIN_CYCLING && !m_fingerDown &&
        (count == 0 || (current >= 0 && current < count && Abs(_currentGamePositions[current].x) <= SETTLE_TOLERANCE))) {
        _fingerDelta = 0;
        m_fingerDown = false;
        setState(KIV_STATE_MAIN);
    }
    // The delta shifts every target left: with _fingerDelta 25, drag is 0.5, the current cover's
    // target moves by 120*0.5/5 = 12 and every other cover's by 50*0.5/5 = 5.
    const float drag = (float)_fingerDelta / (float)DRAG_EVENT_LIMIT;
    for (int j = 0; j < count; ++j) {
        const float offset = (float)(j == current ? NEIGHBOUR_SPACING : FURTHER_SPACING) * drag / 5;
        int x = _currentGamePositions[j].x;
        x = (int)((float)x - blendDif((float)x, (float)GetGamePosition(j).x - offset));
        _currentGamePositions[j].x = x;
        _currentGamePositions[j].y = 0;
        // Light uses the distance minus 60, unlike InitCoverStartPositions which uses the plain
        // distance.
        _currentGameLight[j] = parabolic((float)(Abs(x) - LIGHT_FULL), LIGHT_RANGE, 1, 0);
        // Covers left of the current one turn +55 degrees, covers right of it -55, and each eases
        // toward that angle.
        const float angle = j > current ? -SIDE_ANGLE : j == current ? 0 : SIDE_ANGLE;
        _currentGameAngles[j] -= blendDif(_currentGameAngles[j], angle);
        const float scale = j == current ? CURRENT_SCALE : SIDE_SCALE;
        _currentGameScales[j] -= blendDif(_currentGameScales[j], scale);
    }
}

// Covers are drawn only for the three featured tabs. With no tab yet, or an empty featured list,
// frame 0 of the interface sprite is drawn at (160, 240) in their place.
void cKiv::PaintCovers()
{
    setOrientation();
    if (_currentTab && _currentTab == _gameInformation)
        return;
    UIViewController* active = _activeTabWhenPaintingStarted;
    if (!_currentTab || (active && (active == _whatsnewtab || active == _bestsellerstab || active == _foryoutab) &&
                         GetGameCount() == 0)) {
        if (m_kiv_hud)
            m_kiv_hud->PaintAnimation(0, 160, 240, 0, 0);
        return;
    }
    if (!active || (active != _whatsnewtab && active != _bestsellerstab && active != _foryoutab))
        return;
    setOrientation();
    const int current = GetGameIndex();
    const int count = GetGameCount() < MAX_GAMES ? GetGameCount() : MAX_GAMES;
    // Left covers go outward to inward, then right covers from the far end inward, and the current
    // one last, so nearer covers overlap further ones and the current cover is on top.
    for (int i = 0; i < current && i < count; ++i)
        paintCover(i);
    for (int i = count - 1; i > current; --i)
        paintCover(i);
    if (current >= 0 && current < count)
        paintCover(current);
}

// Entries without a splash texture are skipped. The cover is drawn with its eased scale, angle and
// light, offset by (35, -90).
void cKiv::paintCover(int i)
{
    if (!_currentGameAngles || !_currentGameScales || !_currentGameLight || i < 0 || i >= MAX_GAMES)
        return;
    KivGame* game = GetGameList()[i];
    KivTexture* splash = game ? game->GetSplash() : nullptr;
    if (!splash)
        return;
    const float light = _currentGameLight[i];
    splash->paint((float)(_currentGamePositions[i].x + COVER_DX), (float)(_currentGamePositions[i].y + COVER_DY), 1.0f,
                  _currentGameScales[i] * COVER_SCALE, _currentGameAngles[i], lineal(light, 1, 0.8f, 1), light, true);
}

// Classifies a point by screen corner: (40, 400) gives 49 as lower left, (300, 420) gives 50 as
// lower right, and (300, 380) gives 51 because it is not low enough.
int cKiv::getCorner(CGPoint p)
{
    p = translateCoords(p, true);
    if (p.x <= 50 && p.y >= 350)
        return 49;
    if (p.x >= 270 && p.y >= 400)
        return 50;
    return 51;
}

void cKiv::handleTouch(Touch_Kiv touch)
{
    // Touches are dropped while the network band is up, outside the main states, or when the
    // active tab is not a featured list.
    if (showNETError || (m_iState != KIV_STATE_MAIN && m_iState != KIV_STATE_MAIN_CYCLING))
        return;
    UIViewController* active = _activeTabWhenPaintingStarted;
    WhatsNewViewController* view = nullptr;
    for (WhatsNewViewController* v : {_whatsnewtab, _bestsellerstab, _foryoutab})
        if (v && active == v)
            view = v;
    if (!view)
        return;
    const CGPoint cur = touch.curLocation, prev = touch.prevLocation;
    // A reference into _curIndex for the list being shown, so changing it changes the current
    // cover of that list.
    int& index = _curIndex[GetCoverIndex()];
    const int count = GetGameCount();
    switch (touch.phase) {
    case UITouchPhaseBegan:
        // Only presses that start in the lower half (y of 240 or more) begin a drag.
        if (prev.y >= LOWER_HALF)
            m_fingerDown = true;
        break;
    case UITouchPhaseMoved:
        if (m_iState != KIV_STATE_MAIN_CYCLING)
            setState(KIV_STATE_MAIN_CYCLING);
        if (m_fingerDown)
            _fingerDelta -= Clamp(cur.x - prev.x, -DRAG_EVENT_LIMIT, DRAG_EVENT_LIMIT);
        if (_fingerDelta >= DRAG_STEP) {
            if (GetGameIndex() < count - 1) {
                index++;
                _fingerDelta -= DRAG_STEP;
            } else {
                _fingerDelta = 0;
            }
        } else if (_fingerDelta <= -DRAG_STEP) {
            if (GetGameIndex() > 0) {
                index--;
                _fingerDelta += DRAG_BACK_COMPENSATION;
            } else {
                _fingerDelta = 0;
            }
        }
        break;
    case UITouchPhaseCancelled:
        _fingerDelta = 0;
        m_fingerDown = false;
        break;
    // A release is a tap only in the main state with at most 14 of horizontal travel; otherwise
    // any leftover delta is dropped.
    case UITouchPhaseEnded: {
        m_fingerDown = false;
        if (m_iState != KIV_STATE_MAIN || Abs(cur.x - prev.x) > TAP_TOLERANCE) {
            _fingerDelta = 0;
            return;
        }
        KivGame** list = GetGameList();
        const int current = GetGameIndex();
        auto hit = [&](int j) {
            KivTexture* splash = j >= 0 && j < count && j < MAX_GAMES && list[j] ? list[j]->GetSplash() : nullptr;
            return splash && splash->pointInRect((float)cur.x, (float)cur.y);
        };
        // Hit tests run on right covers from nearest outward, then the current one, then left
        // covers from nearest outward; a hit on a side cover makes it current.
        for (int j = current + 1; j < count; ++j)
            if (hit(j)) {
                index = j;
                setState(KIV_STATE_MAIN_CYCLING);
                return;
            }
        if (current < 0 || current >= count || !list[current])
            return;
        if (hit(current)) {
            // Only a single tap on the current cover opens the information page; repeated taps do
            // nothing.
            if (touch.tapCount == 1)
                view->openGameInformation();
            return;
        }
        for (int j = current - 1; j >= 0; --j)
            if (hit(j)) {
                index = j;
                setState(KIV_STATE_MAIN_CYCLING);
                return;
            }
        _fingerDelta = 0;
        break;
    }
    }
}

// True when entry i of all games is the current entry of the for you, best sellers or what's new
// list, so its screenshots are still shown.
bool cKiv::NeedsScreenshotsForGame(int i)
{
    if (i < 0 || i >= MAX_GAMES || !_allGames[i])
        return false;
    const KivGame* game = _allGames[i];
    auto isCurrent = [game](KivGame* const* list, int count, int index) {
        return index >= 0 && index < count && index < MAX_GAMES && list[index] == game;
    };
    return isCurrent(_foryou, _foryouCount, _curIndex[2]) || isCurrent(_bestSellers, _bestSellersCount, _curIndex[1]) ||
           isCurrent(_whatsNew, _whatsNewCount, _curIndex[0]);
}

// Releases the screenshots of every entry that is current in none of the three featured lists.
void cKiv::FreeScreenshots()
{
    for (int i = 0; i < _allGamesCount && i < MAX_GAMES; ++i)
        if (_allGames[i] && !NeedsScreenshotsForGame(i))
            _allGames[i]->ReleaseScreenshots();
}

void cKiv::LoadScreenshots()
{
    // _mustSet is raised even when no game is found. The loaded index is then left unchanged, so
    // the next update requests the load again.
    _mustSet = true;
    const int i = _currentLoadingGameScreenshots;
    KivGame* game = i >= 0 && i < GetGameCount() && i < MAX_GAMES ? GetGameList()[i] : nullptr;
    if (game) {
        game->LoadScreenshots();
        _currentLoadedGameScreenshots = i;
        FreeScreenshots();
    }
    _loadInProgress = false;
}

// leftSelected picks the catalogue's left table; any other table means demos.
bool cKiv::ShowsDemos() const { return _catalogtab && !_catalogtab->leftSelected; }

void cKiv::openUrl(const char* lnk, bool displayLink, int)
{
    // Touch input stays off from here on in every path.
    m_touchEnabled = false;
    char* link = nullptr;
    if (_updater)
        link = displayLink ? _updater->getBuyLinkURL(lnk) : _updater->getLinkURL(lnk);
    // Without a link the network band starts sliding in from 0. Its two labels are built once and
    // reused for later failures.
    if (!link) {
        showNETError = true;
        ErrorPosX = 0;
        m_error_state = 0;
        if (!m_error && (m_error = NEW_KIV UILabel()) != nullptr) {
            m_error->textAlignment = UILabel::ALIGN_CENTER;
            m_error->setFont(m_font_subtitle);
            m_error->setText(KivcStr::GetNSStringT(TXT_NO_NETWORK));
            m_error->setFrame(CGRect(0, 505, 295, 25));
            m_error->AlignText();
        }
        if (!m_error_OK && (m_error_OK = NEW_KIV UILabel()) != nullptr) {
            m_error_OK->textAlignment = UILabel::ALIGN_CENTER;
            m_error_OK->setFont(m_font_title);
            m_error_OK->setText(KivcStr::GetNSStringT(TXT_OK));
        }
        return;
    }
    if (displayLink) {
        AppLog("OPEN  %s", link);
    } else if (strlen(link) >= LINK_PREFIX) {
        // The site's mobile form: only the first eleven characters are replaced, and
        // the copy is bounded by its own buffer.
        char mobile[LINK_SIZE];
        snprintf(mobile, sizeof(mobile), "http://m.%s", link + LINK_PREFIX);
        AppLog("%s", mobile);
    }
    // The returned string is owned here and freed with delete[] on both paths.
    delete[] link;
}
