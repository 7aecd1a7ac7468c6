/*
 * Drives the cross-promotion download states: configuration first, then the packages of single
 * entries, demo files and links, keyed by state and the borrowed game pointers. Each fetch copies
 * its link into m_fileToGrab through KeepLink and calls getFile, which only sets READY.
 * connectionDidFinishLoading stores a received buffer according to the state in force at
 * completion: the configuration goes under cfgFileName with a backup, a package under the entry's
 * file name plus a marker file. Everything is written into the save folder. initAndDownloadConfig
 * must run first, as it allocates the receive buffer that both save steps require.
 */
#include "crosspromo/KivUpdater.h"

#include <cstdio>
#include <cstring>

#include "crosspromo/Kiv.h"
#include "crosspromo/KivGame.h"
#include "crosspromo/KivImage.h"
#include "crosspromo/KivUtil.h"
#include "crosspromo/Memory.h"
#include "crosspromo/cKiv.h"
#include "osp/Io.h"
#include "osp/Log.h"

// Counts entries that became available in this session; it feeds the reload test in
// connectionDidFinishLoading.
int KivUpdater::s_gamesUpdatedInThisSession;

namespace {

// Writes a whole file into the save folder, replacing it atomically; false for a
// name that is not plain or a failed write.
bool WriteSaveFile(const char* name, const void* data, size_t size)
{
    char path[KIV_PATH_SIZE];
    // A joined path that does not fit KIV_PATH_SIZE also fails before anything is written.
    return GetFileName(name, true, path, sizeof(path)) && Osp::Io::WriteGameFileAtomically(path, data, size) == 0;
}

} // namespace

KivUpdater::~KivUpdater()
{
    AppLog("\nReleasing updater resources\n");
    delete[] m_receiveBuffer;
    m_receiveBuffer = nullptr;
}

void KivUpdater::KeepLink(const char* url)
{
    // Copies at most LINK_SIZE-1 = 254 bytes and always terminates; a longer link is cut, and a
    // null one becomes empty.
    size_t n = url ? strnlen(url, sizeof(m_fileToGrab) - 1) : 0;
    memcpy(m_fileToGrab, url ? url : "", n);
    m_fileToGrab[n] = '\0';
}

void KivUpdater::initAndDownloadConfig()
{
    state = UPDATER_STATE_INIT;
    // Allocated once and kept across calls; only the destructor frees it.
    if (!m_receiveBuffer)
        m_receiveBuffer = NEW_KIV char[RECEIVE_BUFFER_SIZE];
    m_abortConnection = m_connectionAlive = false;
    wifiAvailable = true;
    char* link = getCfgUrl();
    // wifiAvailable was set just above and getCfgUrl does not touch it, so the configuration
    // branch is always taken here.
    if (wifiAvailable || EDGEAvailable) {
        state = UPDATER_STATE_DL_CFG;
        AppLog("Grabbing config file from:%s", link ? link : "");
        KeepLink(link);
        m_startToUpdateGames = false;
        m_connectionAlive = true;
        // getFile returns with state READY, so this call leaves the updater READY.
        getFile();
    } else {
        state = UPDATER_STATE_ERROR;
    }
    // link came from NEW_KIV in getCfgUrl and may be null; delete[] on null does nothing.
    delete[] link;
}

char* KivUpdater::getCfgUrl()
{
    // cfgFileName is set as a side effect, and the configuration completion saves under this name,
    // so getCfgUrl must run before that completion.
    snprintf(cfgFileName, sizeof(cfgFileName), "KIVCFG_%s_%s", cKiv::s_kivDataLang, cKiv::s_kivDataLocale);
    char* link = NEW_KIV char[URL_BUFFER_SIZE];
    if (link)
        snprintf(link, URL_BUFFER_SIZE,
                 "http://" KIV_SERVER_HOST
                 "/redir/palm141.php?game=%s&op=PALM&country=%s&lg=%s&udid=%s&ver=%s&d=Palm_Pre&f=1.0",
                 cKiv::s_kivDataGame, cKiv::s_kivDataLocale, cKiv::s_kivDataLang, "", cKiv::s_kivDataVersion);
    return link;
}

// Ends every fetch at once with state READY, whatever state the caller set before.
void KivUpdater::getFile() { state = UPDATER_STATE_READY; }

void KivUpdater::UpdateGame(KivGame* game)
{
    // Does nothing while a fetch is under way or before the configuration step has left the
    // updater READY.
    if (state != UPDATER_STATE_READY || !game)
        return;
    m_gameBeingUpdated = game;
    // BUSY is seen only inside this call, because getFile sets READY again before it returns.
    state = UPDATER_STATE_BUSY;
    KeepLink(game->GetURL());
    m_connectionAlive = true;
    getFile();
    m_connectionAlive = false;
    if (!game->m_isAvailable)
        game->m_isMissing = true;
}

int KivUpdater::DownloadDemoFiles(KivGame* game)
{
    // _game is kept so that DownloadDemoFilesThread can run without arguments.
    _game = game;
    return DownloadDemoFilesThread();
}

int KivUpdater::DownloadDemoFilesThread()
{
    if (!_game)
        return 0;
    const char* code = _game->m_gameDemoCode;
    const char* lang = cKiv::s_kivDataLang;
    // Icon, title and description names; e.g. code AB and language en give AB_icon.png,
    // AB_gametitle_en.txt and AB_gamedescription_en.txt, each cut at 63 characters.
    char names[3][64];
    snprintf(names[0], sizeof(names[0]), "%s_icon.png", code);
    snprintf(names[1], sizeof(names[1]), "%s_gametitle_%s.txt", code, lang);
    snprintf(names[2], sizeof(names[2]), "%s_gamedescription_%s.txt", code, lang);
    for (const char* name : names) {
        char link[URL_BUFFER_SIZE];
        snprintf(link, sizeof(link), "http://" KIV_SERVER_HOST "/KivPackages/PALM/FREE/%s", name);
        int size = 0;
        // getDemoFile returns null on every path, so the steps after the loop run only for a
        // getDemoFile that returns data.
        char* data = getDemoFile(link, &size);
        if (!data)
            return 0;
        // A file that cannot be written is skipped.
        WriteSaveFile(name, data, size > 0 ? (size_t)size : 0);
    }
    // With the files on disk, the old icon, title and description are released before being
    // reloaded from the save folder.
    if (cKiv::s_kivInstance)
        cKiv::s_kivInstance->updatingDemoFiles = false;
    if (_game->m_demoIcon)
        _game->m_demoIcon->release();
    delete[] _game->m_demoTitle;
    delete[] _game->m_demoDescription;
    _game->m_demoIcon = loadDemoIcon(code);
    _game->m_demoTitle = loadDemoTitle(code, lang);
    _game->m_demoDescription = loadDemoDescription(code, lang);
    _game->demoFilesState = KivGame::DEMO_FILES_PRESENT;
    return 1;
}

char* KivUpdater::getDemoFile(const char* url, int*)
{
    // Refused while an entry package is being fetched, so that fetch's link in m_fileToGrab is not
    // replaced.
    if (state == UPDATER_STATE_BUSY)
        return nullptr;
    KeepLink(url);
    state = UPDATER_STATE_READY;
    subState = 0;
    m_connectionAlive = false;
    m_startToUpdateGames = true;
    return nullptr;
}

char* KivUpdater::getLinkURL(const char*) { return nullptr; }

char* KivUpdater::getBuyLinkURL(const char* url)
{
    if (state == UPDATER_STATE_BUSY)
        return nullptr;
    KeepLink(url);
    return nullptr;
}

void KivUpdater::Run()
{
    m_connectionAlive = true;
    getFile();
    m_connectionAlive = false;
    m_startToUpdateGames = true;
}

// Acts on the state in force at completion; READY means no fetch was under way, and ERROR or INIT
// are ignored.
void KivUpdater::connectionDidFinishLoading()
{
    AppLog("Received %d bytes", m_receiveBufferLength);
    cKiv* kiv = cKiv::s_kivInstance;
    switch (state) {
    case UPDATER_STATE_READY:
        AppLog("Download finished while state = ready?");
        return;
    case UPDATER_STATE_DL_CFG:
        // A failed save sets ERROR and leaves newCFGDownloaded unset.
        if (!saveCfgFile(cfgFileName)) {
            state = UPDATER_STATE_ERROR;
            return;
        }
        if (kiv)
            kiv->newCFGDownloaded = true;
        state = UPDATER_STATE_READY;
        subState = 0;
        return;
    case UPDATER_STATE_BUSY: {
        KivGame* game = m_gameBeingUpdated;
        if (!game || !kiv || !saveDownloadedData()) {
            state = UPDATER_STATE_ERROR;
            return;
        }
        // s_gamesUpdatedInThisSession grows only the first time an entry becomes available, while
        // m_updatedGames counts every stored package.
        if (!game->m_isAvailable) {
            game->m_isAvailable = true;
            s_gamesUpdatedInThisSession++;
        }
        game->m_isUpdated = true;
        game->m_isLoaded = false;
        state = UPDATER_STATE_READY;
        kiv->m_updatedGames++;
        // Reload when the entry ranks in any of the three lists, after more than four packages
        // since the last reload, or when the counts plus five reach the total; e.g. 3 now and 12
        // this session with 20 entries give 20 and a reload.
        if (game->m_priority[KivGame::PRIO_WHATS_NEW] || game->m_priority[KivGame::PRIO_BEST_SELLERS] ||
            game->m_priority[KivGame::PRIO_FOR_YOU] || kiv->m_updatedGames > 4 ||
            kiv->m_updatedGames + s_gamesUpdatedInThisSession + 5 >= kiv->_allGamesCount) {
            kiv->m_updatedGames = 0;
            kiv->setState(KIV_STATE_RELOAD);
        }
        kiv->m_updateCompleted = -1;
        return;
    }
    default:
        return;
    }
}

bool KivUpdater::saveDownloadedData()
{
    KivGame* game = m_gameBeingUpdated;
    // A length outside [0, RECEIVE_BUFFER_SIZE] is refused, so nothing is written past the buffer.
    if (!game || !m_receiveBuffer || m_receiveBufferLength < 0 || m_receiveBufferLength > RECEIVE_BUFFER_SIZE ||
        !WriteSaveFile(game->GetFileName(), m_receiveBuffer, (size_t)m_receiveBufferLength))
        return false;
    AppLog("Wrote %d bytes", m_receiveBufferLength);
    char marker[64];
    // The marker is named <code>_<language>.save and holds its own name as content.
    snprintf(marker, sizeof(marker), "%s_%s.save", game->m_gameCode, cKiv::s_kivDataLang);
    // A failed marker write is not reported; the package still counts as saved.
    WriteSaveFile(marker, marker, strlen(marker));
    return true;
}

bool KivUpdater::saveCfgFile(const char* fileName)
{
    AppLog("Writing config file to:%s", fileName);
    cKiv* kiv = cKiv::s_kivInstance;
    if (!kiv || !m_receiveBuffer || m_receiveBufferLength < 0 || m_receiveBufferLength > RECEIVE_BUFFER_SIZE)
        return false;
    // The configuration it replaces, if there is one, is kept under "<name>_old".
    Osp::Io::File* previous = fileExists(fileName) ? openFile(fileName) : nullptr;
    if (previous) {
        char oldName[CFG_NAME_SIZE + 8];
        snprintf(oldName, sizeof(oldName), "%s_old", fileName);
        // The backup holds at most SCRATCH_SIZE bytes read through the shared scratch buffer; a
        // failed read (got <= 0) writes an empty backup.
        int got = previous->Read(kiv->s_buff, cKiv::SCRATCH_SIZE);
        // The reader is closed before the same name is overwritten below.
        delete previous;
        WriteSaveFile(oldName, kiv->s_buff, got > 0 ? (size_t)got : 0);
    }
    if (!WriteSaveFile(fileName, m_receiveBuffer, (size_t)m_receiveBufferLength)) {
        AppLog("Error writing config file!");
        return false;
    }
    return true;
}
