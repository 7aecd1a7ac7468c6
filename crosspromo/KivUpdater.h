// Keeps the catalogue current: a newer configuration, the packages of entries that
// lack theirs, the demo files, and links. The system has no transport: every fetch
// ends at once, without data, and the updater is READY again within the call that
// started it. The completion handler stores fetched data for a transport that calls
// it.
#pragma once
#include <cstdint>

class KivGame;

enum UpdaterState : int8_t {
    UPDATER_STATE_ERROR = -1,
    UPDATER_STATE_INIT = 0,
    UPDATER_STATE_DL_CFG = 1,
    UPDATER_STATE_READY = 2,
    UPDATER_STATE_BUSY = 3,
};

class KivUpdater {
public:
    enum { RECEIVE_BUFFER_SIZE = 524288, CFG_NAME_SIZE = 512, LINK_SIZE = 255, URL_BUFFER_SIZE = 1024 };

    KivUpdater() = default;
    ~KivUpdater();

    // Starts the configuration fetch; READY when it returns.
    void initAndDownloadConfig();
    // Sets cfgFileName to "KIVCFG_<language>_<locale>" and returns the configuration
    // link in a new buffer (the caller frees it with delete[]).
    char* getCfgUrl();
    // The transport: nothing is fetched.
    void getFile();
    // Fetches an entry's package when READY; an entry still not available afterwards
    // is marked missing, so that the main state moves on to the next one.
    void UpdateGame(KivGame* game);
    int DownloadDemoFiles(KivGame* game);
    // Fetches the three demo files of _game in turn; 0 when one cannot be had.
    int DownloadDemoFilesThread();
    // Null while BUSY; otherwise the fetch ends READY without data.
    char* getDemoFile(const char* url, int* sizefile);
    char* getLinkURL(const char* url);
    // No link can be had; the state stays as it was.
    char* getBuyLinkURL(const char* url);
    void CancelConnection() { m_abortConnection = true; }
    UpdaterState getState() const { return state; }
    bool iswifiAvailable() const { return wifiAvailable; }
    bool isEDGEAvailable() const { return EDGEAvailable; }
    void Run();
    // Completion of a fetch: stores m_receiveBufferLength bytes of m_receiveBuffer.
    void connectionDidFinishLoading();
    bool saveDownloadedData();
    bool saveCfgFile(const char* fileName);

    UpdaterState state;
    int subState;
    char cfgFileName[CFG_NAME_SIZE];
    KivGame* m_gameBeingUpdated; // borrowed
    KivGame* _game;              // borrowed
    bool m_startToUpdateGames;
    char m_fileToGrab[LINK_SIZE];
    char* m_receiveBuffer; // owned
    int m_receiveBufferLength;
    bool m_abortConnection;
    bool m_connectionAlive;
    bool wifiAvailable;
    bool EDGEAvailable;

    static int s_gamesUpdatedInThisSession;

private:
    void KeepLink(const char* url);
};
