/*
 * Runs the cross-promotion library as a state machine that the host drives by calling update,
 * paint and the touch entries each frame. setState only records a pending state; the next update
 * applies it by calling the old state's exit step and the new state's init step, then runs the
 * update pass. Multi-step states advance one sub-step per update through m_subState. The states
 * run from allocation through a configuration download and loading to the main state with its
 * tabs. Reload returns to main, and the end state releases everything one object per update until
 * the state is nothing again. Views reach the controller through s_kivInstance, which the
 * constructor sets.
 */
#include "crosspromo/cKiv.h"

#include <GLES/gl.h>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "crosspromo/ASprite.h"
#include "crosspromo/ASpriteFont.h"
#include "crosspromo/CatalogViewController.h"
#include "crosspromo/GameInformationViewController.h"
#include "crosspromo/Graphics2D.h"
#include "crosspromo/KivGame.h"
#include "crosspromo/KivUpdater.h"
#include "crosspromo/KivUtil.h"
#include "crosspromo/KivcStr.h"
#include "crosspromo/Memory.h"
#include "crosspromo/TouchManager_Kiv.h"
#include "crosspromo/UILabel.h"
#include "crosspromo/UITabBarController.h"
#include "crosspromo/UIViewController.h"
#include "crosspromo/WhatsNewViewController.h"
#include "osp/Io.h"
#include "osp/Log.h"

cKiv* cKiv::s_kivInstance;
// Sized for the fields read from "kivdata" plus a terminator: 5 game characters, 6 version
// characters, and a 2-letter language and locale.
char cKiv::s_kivDataGame[6];
char cKiv::s_kivDataVersion[7];
char cKiv::s_kivDataLang[3];
char cKiv::s_kivDataLocale[3];
uint8_t cKiv::s_kivDataLangs;
uint16_t* cKiv::_map_JP;
int cKiv::_map_size_JP;

namespace {

// The grab-config state gives up waiting for the configuration after this long.
const double kConfigWait = 16.0;
// The network message band: its slide per frame and full height, its frames in
// "kiv_hud", and the box of its button while fully shown.
const int kBandStep = 14;
const int kBandHeight = 140;
const int kBandFrame = 44;
const int kBandFramePressed = 45;

// Allocates the length plus one and copies the characters; a null path counts as length 0.
char* CopyPath(const char* path)
{
    size_t n = path ? strlen(path) : 0;
    char* copy = NEW_KIV char[n + 1];
    if (copy && n)
        memcpy(copy, path, n);
    return copy;
}

// Nulling the pointer lets the destructor run after release() without freeing anything twice.
template <class T> void Delete(T*& p)
{
    delete p;
    p = nullptr;
}

template <class T> void DeleteArray(T*& p)
{
    delete[] p;
    p = nullptr;
}

// Sprites and fonts give back their textures before they are deleted.
template <class T> void ReleaseSprite(T*& p)
{
    if (p)
        p->release();
    Delete(p);
}

// Both main states count for tab updates and for hiding the loading animation.
bool IsMainState(int state) { return state == KIV_STATE_MAIN || state == KIV_STATE_MAIN_CYCLING; }

} // namespace

cKiv::cKiv(const char* pathRes, const char* pathRMS, int lang)
{
    // Registered first, so that the views built later find the controller.
    s_kivInstance = this;
    _currentLanguage = lang;
    m_pathRMS = CopyPath(pathRMS);
    m_pathRes = CopyPath(pathRes);
    g2D = NEW_KIV Graphics2D();
    m_pTouchManager = NEW_KIV TouchManager_Kiv();
    // Only a pending state is set here; loading begins when Init finds "dateI".
    setState(KIV_STATE_NOTHING);
}

// A controller released before its release sequence ran (or finished) frees what
// is left, so that nothing leaks.
cKiv::~cKiv()
{
    KivGame::FreePackIndex();
    // A controller registered later keeps its registration.
    if (s_kivInstance == this)
        s_kivInstance = nullptr;
    ReleaseSprite(m_kiv_hud);
    ReleaseSprite(m_font_hud);
    ReleaseSprite(m_font_title);
    ReleaseSprite(font_info);
    ReleaseSprite(m_font_subtitle);
    // The entries are freed here; the game lists' pointers are not.
    for (KivGame*& game : _allGames)
        Delete(game);
    Delete(_tabBarController);
    Delete(_bestsellerstab);
    Delete(_whatsnewtab);
    Delete(_foryoutab);
    Delete(_catalogtab);
    Delete(_gameInformation);
    Delete(m_pTouchManager);
    Delete(g2D);
    DeleteArray(_currentGameLight);
    DeleteArray(_currentGameAngles);
    DeleteArray(_currentGameScales);
    Delete(m_error);
    Delete(m_error_OK);
    Delete(_updater);
    DeleteArray(_map_JP);
    _map_size_JP = 0;
    DeleteArray(m_pathRes);
    DeleteArray(m_pathRMS);
}

void cKiv::init(int language)
{
    _currentLanguage = language;
    Init();
}

void cKiv::Init()
{
    // These are the starting values; resources are allocated by the ALLOC state, which starts only
    // when the file "dateI" exists.
    _activeTabWhenPaintingStarted = nullptr;
    _whatsnewtab = _bestsellerstab = _foryoutab = nullptr;
    _catalogtab = nullptr;
    _gameInformation = nullptr;
    _tabBarController = nullptr;
    _updater = nullptr;
    m_touchEnabled = true;
    _mustSet = false;
    m_updateCompleted = m_updatedGames = 0;
    updatingDemoFiles = false;
    _fingerDelta = 0;
    m_fingerDown = false;
    m_iState = m_iNewState = KIV_STATE_NOTHING;
    showNETError = false;
    m_error = m_error_OK = nullptr;
    m_bBack = false;
    if (fileExists("dateI"))
        setState(KIV_STATE_ALLOC);
}

void cKiv::setState(int newState)
{
    // The sub-step restarts only when no other change is pending, so a state chained from a
    // multi-step state keeps the sub-step it was given.
    if (m_iNewState == KIV_STATE_NOTHING)
        m_subState = 0;
    m_iNewState = newState;
    // enableBackButton returns at once on any view but best sellers.
    if (newState == KIV_STATE_MAIN)
        for (WhatsNewViewController* v : {_bestsellerstab, _foryoutab})
            if (v)
                v->enableBackButton();
    // The grab-config state measures its wait from this start time.
    m_stateStartTime = CFAbsoluteTimeGetCurrent();
}

int cKiv::update()
{
    if (m_iNewState != m_iState) {
        // The new state is current before both calls, so the old state's exit step runs with
        // m_iState already changed.
        m_iOldState = m_iState;
        m_iState = m_iNewState;
        updateState(m_iOldState, STATE_MODE_EXIT);
        updateState(m_iState, STATE_MODE_INIT);
    }
    if (m_iState == KIV_STATE_NOTHING)
        return 0;
    // While the network band is shown only painting goes on.
    if (!showNETError) {
        // The tab bar switches tabs first, so the view chosen below is already the new one.
        if (IsMainState(m_iState) && _tabBarController) {
            _tabBarController->update();
            _activeTabWhenPaintingStarted = nullptr;
            // An active information page becomes the current view; otherwise the selected tab and
            // its index are recorded.
            if (_gameInformation && _gameInformation->isActive) {
                _currentTab = _gameInformation;
            } else {
                _activeTabWhenPaintingStarted = _tabBarController->selectedViewController();
                m_selectedIndex = _tabBarController->m_currTab;
            }
        }
        updateState(m_iState, STATE_MODE_UPDATE);
    }
    // A back press lasts one update, even while the network band holds updates back.
    m_bBack = false;
    return 1;
}

void cKiv::updateState(int state, int mode)
{
    switch (state) {
    case KIV_STATE_ALLOC:
        state_alloc(mode);
        break;
    case KIV_STATE_LOADING:
        AppLog("cKiv: loading state, mode %d", mode);
        state_loading(mode);
        break;
    case KIV_STATE_RELOAD:
        AppLog("cKiv: reload state, mode %d", mode);
        state_reload(mode);
        break;
    case KIV_STATE_POKE:
        state_poke(mode);
        break;
    case KIV_STATE_UPDATER_GRAB_CONFIG:
        AppLog("cKiv: grab-config state, mode %d", mode);
        state_grab_config(mode);
        break;
    case KIV_STATE_MAIN:
    case KIV_STATE_MAIN_CYCLING:
        state_main(mode);
        break;
    case KIV_STATE_END:
        state_unloading(mode);
        break;
    default:
        break;
    }
}

bool cKiv::InitKivData()
{
    // Everything starts empty, with locale "US", so a missing or short file leaves empty codes.
    s_kivDataGame[0] = s_kivDataVersion[0] = s_kivDataLang[0] = '\0';
    s_kivDataLangs = 0;
    snprintf(s_kivDataLocale, sizeof(s_kivDataLocale), "US");
    Osp::Io::File* f = openFile("kivdata");
    // The file holds 5 game bytes, 6 version bytes, a language count byte, then 2 bytes per
    // language; with a count of 3 and language 1, the second code is kept.
    bool ok = f && f->Read(s_kivDataGame, 5) == 5 && f->Read(s_kivDataVersion, 6) == 6 &&
              KivReadU8(f, s_kivDataLangs);
    // Terminated here because the reads fill only the five and six characters.
    s_kivDataGame[5] = s_kivDataVersion[6] = '\0';
    for (int i = 0; ok && i < s_kivDataLangs; i++) {
        char code[2];
        ok = f->Read(code, 2) == 2;
        if (ok && i == _currentLanguage) {
            s_kivDataLang[0] = code[0];
            s_kivDataLang[1] = code[1];
            s_kivDataLang[2] = '\0';
        }
    }
    const char* consequence = "the catalogue's link is built with empty game and language codes";
    if (f && !ok)
        KivLogDamaged("kivdata", consequence);
    // Valid fields must also fit the link; a failure here empties the codes, as a damaged file
    // does.
    ok = ok && KivGameFieldsFitALink("kivdata", s_kivDataGame, s_kivDataVersion, s_kivDataLang, consequence);
    delete f;
    if (!ok) {
        s_kivDataGame[0] = s_kivDataVersion[0] = s_kivDataLang[0] = '\0';
        s_kivDataLangs = 0;
    }
    return ok;
}

namespace {

// A font of the library, from its Japanese face with spacing 1 when the language
// is Japanese. The Latin faces keep the spacing given.
ASpriteFont* LoadFont(Graphics2D* g, const char* resPath, const char* name, int latinSpacing, int language)
{
    ASpriteFont* font = NEW_KIV ASpriteFont();
    if (!font)
        return nullptr;
    font->setGraphics(g);
    char face[32];
    bool japanese = language == ASpriteFont::LANGUAGE_JAPANESE;
    // For the name "font_title", Japanese loads "font_title_jp" with spacing 1, and other
    // languages load "font_title" with spacing -1.
    snprintf(face, sizeof(face), japanese ? "%s_jp" : "%s", name);
    font->SetModuleSpacing(japanese ? 1 : latinSpacing);
    font->loadSprite(face, resPath, true);
    return font;
}

} // namespace

void cKiv::state_alloc(int mode)
{
    // Entering the state restarts its sub-steps at 0.
    if (mode == STATE_MODE_INIT) {
        m_subState = 0;
        return;
    }
    if (mode != STATE_MODE_UPDATE)
        return;
    // One resource per update, each loaded only if still missing, so the steps can run again
    // without loading anything twice.
    switch (m_subState) {
    case 0:
        _fingerDelta = 0;
        m_fingerDown = false;
        m_openedLink = false;
        m_framesPainted = 0;
        m_framesStartTime = CFAbsoluteTimeGetCurrent();
        if (!_updater)
            _updater = NEW_KIV KivUpdater();
        // Without "kivdata" the catalogue runs with empty game and language codes.
        InitKivData();
        break;
    case 1:
        if (!m_kiv_hud && (m_kiv_hud = NEW_KIV ASpriteKiv()) != nullptr) {
            m_kiv_hud->setGraphics(g2D);
            m_kiv_hud->loadSprite("kiv_hud", m_pathRes, true);
            m_kiv_hud->SetCurrAnimation(0, 0);
        }
        break;
    case 2:
        if (_currentLanguage == ASpriteFont::LANGUAGE_JAPANESE && !_map_JP) {
            char path[KIV_PATH_SIZE];
            // The map is loaded only when the full path fits the buffer.
            if (snprintf(path, sizeof(path), "%s/FontMapping_JP.map", m_pathRes) < (int)sizeof(path))
                _map_JP = loadUnicodeFile(path);
            _map_size_JP = (int)m_wcslen(_map_JP);
        }
        break;
    case 3:
        if (!m_font_hud)
            m_font_hud = LoadFont(g2D, m_pathRes, "font_hud", 0, _currentLanguage);
        break;
    case 4:
        if (!m_font_title)
            m_font_title = LoadFont(g2D, m_pathRes, "font_title", -1, _currentLanguage);
        break;
    case 5:
        if (!font_info)
            font_info = LoadFont(g2D, m_pathRes, "font_info", 0, _currentLanguage);
        break;
    case 6:
        if (!m_font_subtitle)
            m_font_subtitle = LoadFont(g2D, m_pathRes, "sub_title", 0, _currentLanguage);
        break;
    case 7:
        for (KivGame*& game : _allGames)
            if (!game)
                game = NEW_KIV KivGame();
        KivcStr::AllocStringBuffers();
        KivcStr::LoadTexts(_currentLanguage);
        InitTabs();
        _loadingFrame = 0;
        // Set to 1 because the following states reach loading without resetting it: poke and
        // grab-config leave it alone, and setState keeps it while a change is pending, so loading
        // starts at its step 1.
        m_subState = 1;
        setState(KIV_STATE_POKE);
        return;
    default:
        return;
    }
    m_subState++;
}

void cKiv::state_poke(int mode)
{
    if (mode != STATE_MODE_UPDATE || !_updater)
        return;
    // Starts the configuration download once, then waits for it in the next state.
    _updater->initAndDownloadConfig();
    setState(KIV_STATE_UPDATER_GRAB_CONFIG);
}

void cKiv::state_grab_config(int mode)
{
    if (mode != STATE_MODE_UPDATE)
        return;
    // A missing updater counts as an error, which goes straight to loading.
    switch (_updater ? _updater->getState() : UPDATER_STATE_ERROR) {
    case UPDATER_STATE_READY:
    case UPDATER_STATE_ERROR:
        setState(KIV_STATE_LOADING);
        break;
    case UPDATER_STATE_INIT:
    case UPDATER_STATE_DL_CFG:
        // Gives up 16 seconds after the state was requested: requested at 100.0, loading is
        // requested on the first update after 116.0.
        if (CFAbsoluteTimeGetCurrent() - m_stateStartTime > kConfigWait)
            setState(KIV_STATE_LOADING);
        break;
    // Any other updater state keeps waiting without a time limit.
    default:
        break;
    }
}

void cKiv::state_loading(int mode)
{
    if (mode != STATE_MODE_UPDATE)
        return;
    switch (m_subState) {
    case 1:
        ReadConfig();
        break;
    case 2:
        setPriceUpdatedValues();
        break;
    case 3:
        savePricesStates();
        KivGame::ReadPackIndex();
        // Jumps from step 3 to step 5; there is no step 4.
        m_subState += 2;
        return;
    case 5:
        UnpackDemoFiles();
        _gamesLoadedCount = 0;
        break;
    case 6:
        // Loads one entry per update without advancing the step until all are done, so 10 entries
        // take 10 updates here and an 11th to move on.
        if (_gamesLoadedCount < _allGamesCount) {
            KivGame* game = _allGames[_gamesLoadedCount];
            if (game) {
                game->CheckForStatus();
                game->LoadRes();
            }
            _gamesLoadedCount++;
            return;
        }
        break;
    case 7:
        MakeListOfGamesAccordingToPrio(_allGames, _allGamesCount, _whatsNew, _whatsNewCount,
                                       KivGame::PRIO_WHATS_NEW, true, 0);
        break;
    case 8:
        MakeListOfGamesAccordingToPrio(_allGames, _allGamesCount, _bestSellers, _bestSellersCount,
                                       KivGame::PRIO_BEST_SELLERS, false, 1);
        break;
    case 9:
        MakeListOfGamesAccordingToPrio(_allGames, _allGamesCount, _foryou, _foryouCount, KivGame::PRIO_FOR_YOU,
                                       true, 2);
        break;
    case 10:
        MakeListOfGamesAccordingToPrio(_allGames, _allGamesCount, _catalog, _catalogCount, KivGame::PRIO_CATALOG,
                                       false, -1);
        break;
    case 11:
        MakeListOfGamesAccordingToPrio(_allGames, _allGamesCount, _tableCatalog, _tableCatalogCount,
                                       KivGame::PRIO_CATALOG, false, -1);
        break;
    // The empty step 12 only passes one update.
    case 12:
        break;
    case 13:
        loadData();
        break;
    case 14:
        if (m_pTouchManager)
            m_pTouchManager->clearTouchPoints();
        // Main takes over on the next update; the sub-step 15 left behind matches no step.
        setState(KIV_STATE_MAIN);
        if (_bestsellerstab)
            _bestsellerstab->show();
        if (_catalogtab)
            _catalogtab->setGameList();
        break;
    default:
        return;
    }
    m_subState++;
}

void cKiv::state_reload(int mode)
{
    // Runs whole in one update, unlike the loading state.
    if (mode != STATE_MODE_UPDATE)
        return;
    if (_catalogtab)
        _catalogtab->cleanTable();
    for (int i = 0; i < _allGamesCount; i++)
        if (_allGames[i]) {
            _allGames[i]->CheckForStatus();
            _allGames[i]->LoadRes();
        }
    // The catalogue view's table is emptied before and refilled after, and the
    // covers are put at rest, once those views exist.
    MakeAllLists();
    InitCoverStartPositions();
    savePricesStates();
    if (_catalogtab)
        _catalogtab->setGameList();
    setState(KIV_STATE_MAIN);
    _currentLoadedGameScreenshots = -1;
}

void cKiv::loadData()
{
    InitArrayData();
    InitCoverStartPositions();
}

void cKiv::InitArrayData()
{
    float** arrays[3] = { &_currentGameAngles, &_currentGameScales, &_currentGameLight };
    // Each array gets MAX_GAMES floats only if it is still missing, so reloading keeps the
    // existing ones.
    for (float** a : arrays)
        if (!*a)
            *a = NEW_KIV float[MAX_GAMES];
}

void cKiv::state_main(int mode)
{
    // Paint and update both come through here: paint draws the covers, and the rest is for update.
    if (mode == STATE_MODE_PAINT)
        PaintCovers();
    if (mode != STATE_MODE_UPDATE)
        return;
    // The update pass: entries without a package are handed to the updater one per
    // update, then the demo files, then the pass reports once.
    if (m_updateCompleted == 1 || m_updateCompleted == 4) {
        if (m_updatedGames > 0) {
            m_updatedGames = 0;
            setState(KIV_STATE_RELOAD);
        }
        m_updateCompleted = -1;
        return;
    }
    // Entries are handed over on wifi with a ready updater, or on EDGE whatever the updater's
    // state.
    if (_updater && ((_updater->getState() == UPDATER_STATE_READY && _updater->iswifiAvailable()) ||
                     _updater->isEDGEAvailable())) {
        for (int i = 0; i < _allGamesCount; i++) {
            KivGame* game = _allGames[i];
            if (game && !game->m_isAvailable && !game->m_isMissing) {
                _updater->UpdateGame(game);
                // The return also skips the featured views and the cover flow for this update.
                return;
            }
        }
        if (!updatingDemoFiles)
            for (int i = 0; i < _allGamesCount; i++) {
                KivGame* game = _allGames[i];
                if (game && game->hasDemo() && game->demoFilesState == KivGame::DEMO_FILES_ABSENT) {
                    game->demoFilesState = KivGame::DEMO_FILES_FETCHING;
                    updatingDemoFiles = true;
                    // A download that answers true starts a reload at once.
                    if (_updater->DownloadDemoFiles(game))
                        setState(KIV_STATE_RELOAD);
                    return;
                }
            }
        // At 0 the report becomes 1 when games were updated, or 3 and at once 4 when none were.
        // The next update reloads if games were updated and sets -1, so the report happens once.
        if (m_updateCompleted == 0)
            m_updateCompleted = m_updatedGames >= 1 ? 1 : 3;
        if (m_updateCompleted == 3)
            m_updateCompleted = 4;
    }
    // The featured views and the cover flow, unless the game information page is up;
    // then the current view.
    if (!_currentTab || _currentTab != _gameInformation) {
        UpdateFeaturedViews();
        UpdateCoverFlow();
    }
    if (_currentTab)
        _currentTab->update();
}

void cKiv::state_unloading(int mode)
{
    // Entering resets the sub-step, so release() starts at its step 0.
    if (mode == STATE_MODE_INIT)
        m_subState = 0;
    else if (mode == STATE_MODE_UPDATE)
        release();
}

// One step per update (123 updates in all, 101 of them for the entries); every
// pointer is nulled after its object is freed.
void cKiv::release()
{
    switch (m_subState) {
    case 0: {
        if (_updater)
            _updater->CancelConnection();
        // These lists are only cleared; the entries they point at are freed from _allGames at step
        // 6.
        KivGame** lists[5] = { _foryou, _bestSellers, _whatsNew, _catalog, _tableCatalog };
        int counts[5] = { _foryouCount, _bestSellersCount, _whatsNewCount, _catalogCount, _tableCatalogCount };
        for (int l = 0; l < 5; l++)
            for (int i = 0; i < counts[l] && i < MAX_GAMES; i++)
                lists[l][i] = nullptr;
        _gamesLoadedCount = 0;
        break;
    }
    case 1:
        ReleaseSprite(m_kiv_hud);
        break;
    case 2:
        ReleaseSprite(m_font_hud);
        break;
    case 3:
        ReleaseSprite(m_font_title);
        break;
    case 4:
        ReleaseSprite(font_info);
        break;
    case 5:
        ReleaseSprite(m_font_subtitle);
        break;
    case 6:
        // Reuses the load counter, reset at step 0, as the cursor over every slot, null or not.
        if (_gamesLoadedCount <= MAX_GAMES - 1) {
            Delete(_allGames[_gamesLoadedCount]);
            _gamesLoadedCount++;
            return;
        }
        break;
    case 7:
        Delete(_tabBarController);
        break;
    case 8:
        Delete(_bestsellerstab);
        break;
    case 9:
        Delete(_whatsnewtab);
        break;
    case 10:
        Delete(_foryoutab);
        break;
    case 11:
        Delete(_catalogtab);
        break;
    case 12:
        Delete(m_pTouchManager);
        break;
    case 13:
        Delete(g2D);
        break;
    case 14:
        // The game information view is owned like the tabs and goes here.
        Delete(_gameInformation);
        break;
    case 15:
        DeleteArray(_currentGameLight);
        DeleteArray(_currentGameAngles);
        // Jumps to step 17; there is no step 16.
        m_subState += 2;
        return;
    case 17:
        DeleteArray(_currentGameScales);
        break;
    case 18:
        Delete(m_error);
        break;
    case 19:
        Delete(m_error_OK);
        break;
    case 20:
        Delete(_updater);
        break;
    case 21:
        KivcStr::Free();
        break;
    case 22:
        m_bBack = false;
        _currentLoadedGameScreenshots = _currentLoadingGameScreenshots = 0;
        _loadInProgress = _mustSet = false;
        newCFGDownloaded = false;
        _currentTab = _activeTabWhenPaintingStarted = nullptr;
        m_selectedIndex = 0;
        break;
    case 23:
        // In the nothing state, update returns 0 and paint and the touches are ignored.
        setState(KIV_STATE_NOTHING);
        return;
    default:
        return;
    }
    m_subState++;
}

void cKiv::paint()
{
    if (m_iState == KIV_STATE_NOTHING || m_iState == KIV_STATE_END || !g2D)
        return;
    // The screen is cleared and the background frame flushed before the state's own painting.
    g2D->ClearScreen();
    glViewport(0, 0, Graphics2D::VIEWPORT_W, Graphics2D::VIEWPORT_H);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_TEXTURE_2D);
    glColor4f(1, 1, 1, 1);
    if (m_kiv_hud)
        m_kiv_hud->PaintFrame(m_bgImage, 0, 0, 0, 0, 1.0f);
    g2D->Flush();
    updateState(m_iState, STATE_MODE_PAINT);
    // The tab bar: the current view, the loading animation while something is still
    // being prepared, then the bar itself.
    if (_currentTab)
        _currentTab->paint();
    // The loading animation sits at (160, 240), the middle of the 320 by 480 screen, while the
    // updater is busy or until the main state is reached.
    if (m_kiv_hud && ((_updater && _updater->getState() == UPDATER_STATE_BUSY) || !IsMainState(m_iState)))
        m_kiv_hud->PaintAnimation(0, 160, 240, 0, 0);
    if (_tabBarController)
        _tabBarController->paint();
    g2D->Flush();
    // The band is painted last, over everything else.
    if (showNETError)
        paintNetworkBand();
}

void cKiv::paintNetworkBand()
{
    // The flag is false while the band is being painted and true once it is flushed.
    m_error_force_blackScreen = false;
    int frame = kBandFrame;
    if (m_error_state == 0) {
        // Slides up 14 units per frame to 140, so from 0 it is fully up after 10 frames.
        if (ErrorPosX < kBandHeight)
            ErrorPosX += kBandStep;
        if (ErrorPosX >= kBandHeight) {
            ErrorPosX = kBandHeight;
            const TouchPoint* p = m_pTouchManager ? m_pTouchManager->getTouchPoint(0) : nullptr;
            // The button box moves with the band: fully up, it spans y 420 to 480 and x 10 to 470.
            auto inButton = [this](int x, int y) {
                return x > 10 && x < 470 && y > 560 - ErrorPosX && y < 620 - ErrorPosX;
            };
            if (p && inButton(p->currentX, p->currentY))
                frame = kBandFramePressed;
            // A release inside the box starts the slide down; a finger merely over the box shows
            // the pressed frame.
            if (p && inButton(p->releaseX, p->releaseY))
                m_error_state = 1;
        }
    } else if (ErrorPosX > 0) {
        ErrorPosX -= kBandStep;
        // Fully down, the touch points are cleared so the closing tap reaches nothing else, and
        // the band stops being painted.
        if (ErrorPosX <= 0) {
            ErrorPosX = 0;
            if (m_pTouchManager)
                m_pTouchManager->clearTouchPoints();
            showNETError = false;
            return;
        }
    }
    if (m_kiv_hud)
        m_kiv_hud->PaintFrame(frame, 0, Graphics2D::SCREEN_H - ErrorPosX, 0, 0, 1.0f);
    if (m_error) {
        m_error->setFrame(CGRect(10, (float)(505 - ErrorPosX), 300, 25));
        CGRect r = m_error->rect;
        // Centres the text on its line: with the band fully up the top is 365, and a 40-unit-high
        // text moves it to 345.
        m_error->setFrame(CGRect(r.x1, r.x2 - (float)(m_error->getHeight() / 2), r.y1, r.y2));
        m_error->paint();
    }
    if (m_error_OK) {
        m_error_OK->setFrame(CGRect(0, (float)(567 - ErrorPosX), 320, 25));
        m_error_OK->paint();
    }
    g2D->Flush();
    m_error_force_blackScreen = true;
}

void cKiv::setOrientation()
{
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // A perspective projection for the covers: x from -160 to 160, y from 240 at the bottom to
    // -240 at the top, near plane 410 and far plane 620, scaled by 0.6 and moved down.
    glScalef(0.6f, 0.6f, 0.6f);
    glTranslatef(0, -1.05f, 0);
    glFrustumf(-160, 160, 240, -240, 410, 620);
    glMatrixMode(GL_MODELVIEW);
    glViewport(0, 0, Graphics2D::VIEWPORT_W, Graphics2D::VIEWPORT_H);
}

void cKiv::setOrientationOrtho()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Fixed-point 16.16 values, with 65536 as 1.0: a screen-sized orthographic view with y growing
    // downward and depth from -100 to 1000.
    glOrthox(0, Graphics2D::SCREEN_W * 65536, Graphics2D::SCREEN_H * 65536, 0, -100 * 65536, 1000 * 65536);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glViewport(0, 0, Graphics2D::VIEWPORT_W, Graphics2D::VIEWPORT_H);
}

namespace {
Touch_Kiv MakeTouch(int x, int y, int prevX, int prevY, TouchPhase phase, int tapCount)
{
    Touch_Kiv t;
    t.curLocation = {x, y};
    t.prevLocation = {prevX, prevY};
    t.phase = phase;
    t.tapCount = tapCount;
    return t;
}
} // namespace

void cKiv::touchPressed(int index, int x, int y, int tapCount)
{
    // Only the first finger (index 0) is followed, and nothing is followed while the library is
    // off or shutting down.
    if (m_iState == KIV_STATE_NOTHING || m_iState == KIV_STATE_END || !m_pTouchManager || index != 0)
        return;
    // handleTouch goes first, before the touch manager records the press.
    handleTouch(MakeTouch(x, y, x, y, UITouchPhaseBegan, tapCount));
    m_pTouchManager->touchPress(index, x, y);
}

// A touch point without a start (-1) has been lifted or cleared; one that starts on
// the screen's left edge (x 0) is down like any other.
bool cKiv::TouchIsDown() const { return m_pTouchManager->getTouchPoint(0)->startX >= 0; }

void cKiv::touchMoved(int index, int x, int y)
{
    if (m_iState == KIV_STATE_NOTHING || m_iState == KIV_STATE_END || !m_pTouchManager || index != 0 ||
        !TouchIsDown())
        return;
    // The previous position is read before touchMove overwrites it, so the touch carries where the
    // finger was.
    const TouchPoint* p = m_pTouchManager->getTouchPoint(0);
    handleTouch(MakeTouch(x, y, p->currentX, p->currentY, UITouchPhaseMoved, 1));
    m_pTouchManager->touchMove(index, x, y);
}

void cKiv::touchReleased(int index, int x, int y)
{
    if (m_iState == KIV_STATE_NOTHING || m_iState == KIV_STATE_END || !m_pTouchManager || index != 0 ||
        !TouchIsDown())
        return;
    const TouchPoint* p = m_pTouchManager->getTouchPoint(0);
    // The same order applies on release: the touch keeps the last moved position as its previous
    // one.
    handleTouch(MakeTouch(x, y, p->currentX, p->currentY, UITouchPhaseEnded, 1));
    m_pTouchManager->touchRelease(index, x, y);
}
