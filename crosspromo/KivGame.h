// One game of the catalogue: its codes, texts, prices, ratings and list priorities
// from the configuration, and its picture package (splash, icon, three texts, three
// screenshots) found either in the shared pack "textures" or in a file of its own.
#pragma once
#include <cstddef>
#include <cstdint>

class KivTexture;
class UIImage;

// One entry of the pack index "textures": s32 count, then per entry 15 bytes of
// zero-padded name and the s32 offset of the package inside "textures".
struct PackIndex {
    char packName[16]; // 15 bytes from the file and a terminator of our own
    int posInFile;
};

class KivGame {
public:
    enum {
        PRIO_CATALOG = 0,
        PRIO_WHATS_NEW = 1,
        PRIO_BEST_SELLERS = 2,
        PRIO_FOR_YOU = 3,
        PRIO_COUNT = 4,
        SCREENSHOTS = 3,
        URL_SIZE = 255,
        MD5_SIZE = 33,
        FILE_NAME_SIZE = 15,
        CODE_SIZE = 5,
        // Pack indexes with more entries than this are refused.
        MAX_PACKS = 4096,
    };
    enum { DEMO_UNKNOWN = 0, DEMO_FILES_PRESENT = 1, DEMO_FILES_ABSENT = 2, DEMO_FILES_FETCHING = 3 };

    // Random priorities (0..9), nothing loaded. Create it with NEW_KIV.
    KivGame();
    ~KivGame();

    // Reads "textures" once; an index that exists is kept until FreePackIndex.
    static void ReadPackIndex();
    static void FreePackIndex();
    // The first entry named exactly fileName, else -1.
    static int PackIndexForFile(const char* fileName);

    // Decides whether the package is available and where it is.
    void CheckForStatus();
    // Splash, icon, texts and demo files of an available entry, once.
    void LoadRes();
    void LoadScreenshots();
    void ReleaseScreenshots();

    // 0 for an entry that is not available.
    int GetPriority(int i) const;
    void SetPriority(int prio, int i);
    bool IsLandscape(int i) const;

    UIImage* GetIcon() { return m_icon; }
    UIImage* GetDemoIcon() { return m_demoIcon; }
    uint16_t* GetName() { return m_gameName; }
    uint16_t* GetShortName() { return m_gameShortName; }
    uint16_t* GetDescription() { return m_description; }
    char* GetPrice() { return m_gamePrice; }
    char* GetFileName() { return m_fileName; }
    char* GetURL() { return m_url; }
    KivTexture* GetSplash() { return m_splash; }
    UIImage* GetLogo() { return m_logo; }
    UIImage* GetScreenshot(int i) { return i >= 0 && i < SCREENSHOTS ? m_screenshots[i] : nullptr; }
    bool HasScreenshotsLoaded() const { return m_screenshotsLoaded; }

    // A link of 2 to 254 characters.
    void SetURL(const char* url);
    // A name of 2 to 14 characters.
    void SetFileName(const char* name);
    // Exactly 32 characters; anything else leaves the checksum as it was.
    void SetMD5(const char* md5);
    // The first 4 characters.
    void SetCode(const char* code);
    void SetDemoCode(const char* code);
    void SetSplash(KivTexture* splash);
    void SetLogo(UIImage* logo) { m_logo = logo; }
    void SetScreenshot(UIImage* image, int i);

    // The demo code is not "XXXX".
    bool hasDemo() const;
    bool hasDemoAndFiles() const { return hasDemo() && demoFilesState == DEMO_FILES_PRESENT; }
    // hasDemo and each of the three demo files opens.
    bool hasDemoAndFilesSlow() const;

    // Opens the platform's store on the game's product; a game code the product
    // table does not know opens nothing. from is not used.
    void OpenBuyLink(const char* from);
    // The link of the video of the game (or, while the catalogue shows demos, of its
    // demo) at the redirect server, into out; false when it does not fit.
    bool VideoLink(char* out, size_t size) const;
    // Opens the video link through the controller, which shows the network message
    // band when the link cannot be had. from is not used.
    void OpenVideoLink(const char* from);
    // The store product of a game code; null when the table does not know it.
    static const char* StoreProductFor(const char* gameCode);

    KivTexture* m_splash;
    uint16_t* m_gameName;
    uint16_t* m_gameShortName;
    uint16_t* m_description;
    UIImage* m_logo;
    UIImage* m_icon;
    UIImage* m_screenshots[SCREENSHOTS];
    char m_url[URL_SIZE];
    char m_md5[MD5_SIZE];
    char m_fileName[FILE_NAME_SIZE];
    char* m_gamePrice;
    char* m_demoPrice;
    bool m_newGame;
    bool hideStars;
    int m_stars;
    int m_demoStars;
    int m_reviews;
    int m_demoReviews;
    UIImage* m_demoIcon;
    uint16_t* m_demoTitle;
    uint16_t* m_demoDescription;
    char m_gameCode[CODE_SIZE];
    char m_gameDemoCode[CODE_SIZE];
    int m_priority[PRIO_COUNT];
    bool m_isAvailable;
    bool m_isUpdated;
    bool m_priceUpdated;
    bool m_isNew;
    bool m_isLoaded;
    bool m_screenshotsLoaded;
    bool m_isMissing;
    int m_filePackIndex;
    int demoFilesState;

    static int s_packCount;
    static PackIndex* s_packs;
};

// True when the package file (a plain name, found like openFile) has the MD5 given
// as 32 hexadecimal characters (either case); true when no checksum is given.
bool MD5Matches(const char* file, const char* comp);
