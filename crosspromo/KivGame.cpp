/*
 * Holds the catalogue entries and the shared pack index. ReadPackIndex loads the name and offset
 * of each package inside "textures", once. CheckForStatus then decides whether an entry reads its
 * own checked file or a package from that index. LoadRes and LoadScreenshots open that package
 * through OpenPackage and read its records in order: splash texture, icon, three texts, then the
 * screenshots. An entry whose package fails becomes unavailable, which makes GetPriority report 0.
 * Store and video links are built from the entry's codes and the controller's globals.
 */
#include "crosspromo/KivGame.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <openssl/evp.h>

#include "crosspromo/Kiv.h"
#include "crosspromo/KivImage.h"
#include "crosspromo/KivTexture.h"
#include "crosspromo/KivUtil.h"
#include "crosspromo/Memory.h"
#include "crosspromo/cKiv.h"
#include "osp/App.h"
#include "osp/Base.h"
#include "osp/Io.h"
#include "osp/Log.h"

// Shared by all entries; filled by ReadPackIndex and emptied by FreePackIndex.
int KivGame::s_packCount;
PackIndex* KivGame::s_packs;

namespace {

enum {
    // Room for the video link with the longest codes the controller keeps.
    VIDEO_LINK_SIZE = 256,
    // The error label of the network message band.
    TXT_NO_NETWORK = 12,
};

// The store client the buy button opens.
const char kStoreApplication[] = "1rfjf7285p";

// The maker's other games: game code and the product's identifier in the store.
const struct {
    const char* code;
    const char* product;
} kStoreProducts[] = {
    { "QVRN", "qv7r2n4k1a" }, { "QVSK", "qv3s8k5m2b" }, { "QVTD", "qv9t1d6p3c" }, { "QVMB", "qv2m7b4r4d" },
    { "QVFL", "qv5f3l8s5e" }, { "QVCR", "qv8c6r2t6f" }, { "QVHW", "qv4h9w7u7g" }, { "QVPZ", "qv6p2z5v8h" },
    { "QVRC", "qv1r4c9w9i" }, { "QVGL", "qv3g8l1x0j" }, { "QVDN", "qv7d5n3y1k" },
};

// Both helpers null the pointer, so the destructor and the reloads can call them again on the same
// field.
void DeleteText(uint16_t*& text)
{
    delete[] text;
    text = nullptr;
}

void ReleaseImage(UIImage*& image)
{
    if (image)
        image->release();
    image = nullptr;
}

// Copies up to max characters of src into a zero-filled field of max + 1 bytes.
void CopyField(char* field, size_t fieldSize, const char* src, size_t max)
{
    // Zero-filling first leaves the field terminated for any src of up to max characters; longer
    // ones are cut at max.
    memset(field, 0, fieldSize);
    size_t n = strnlen(src, max);
    memcpy(field, src, n);
}

// Reads one package text (s32 length, then the bytes) through the controller's
// scratch buffer; null for a cut text or one larger than the buffer.
bool ReadPackageText(Osp::Io::File* f, uint16_t*& out)
{
    // The bytes pass through the controller's shared s_buff, so a live controller is required;
    // bufferToACHAR turns them into the stored text.
    cKiv* kiv = cKiv::s_kivInstance;
    int32_t length = 0;
    if (!kiv || !KivReadS32(f, length) || length < 0 || length > cKiv::SCRATCH_SIZE ||
        f->Read(kiv->s_buff, length) != length)
        return false;
    out = bufferToACHAR(kiv->s_buff, (unsigned)length);
    return true;
}

bool SkipPackageText(Osp::Io::File* f)
{
    // Follows ReadPackageText's layout but seeks past the bytes, with no size limit.
    int32_t length = 0;
    return KivReadS32(f, length) && length >= 0 &&
           !Osp::Base::IsFailed(f->Seek(Osp::Io::FILESEEKPOSITION_CURRENT, length));
}

// Value of one hex digit in either case, or -1 for anything else; MD5Matches uses it to parse the
// checksum.
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

KivGame::KivGame()
{
    // Each priority starts at rand() % 10, in 0..9, until ReadConfig sets it through SetPriority.
    for (int i = 0; i < PRIO_COUNT; i++)
        m_priority[i] = rand() % 10;
}

KivGame::~KivGame()
{
    delete m_splash;
    m_splash = nullptr;
    ReleaseImage(m_logo);
    ReleaseImage(m_icon);
    ReleaseImage(m_demoIcon);
    DeleteText(m_gameName);
    DeleteText(m_gameShortName);
    DeleteText(m_description);
    DeleteText(m_demoTitle);
    DeleteText(m_demoDescription);
    delete[] m_gamePrice;
    delete[] m_demoPrice;
    m_gamePrice = m_demoPrice = nullptr;
    ReleaseScreenshots();
}

void KivGame::ReadPackIndex()
{
    // Read only once; later calls return here until FreePackIndex clears the index.
    if (s_packs)
        return;
    Osp::Io::File* f = openFile("textures");
    int32_t count = 0;
    // A count outside 1..MAX_PACKS leaves no index, so CheckForStatus finds no entry in
    // "textures".
    if (!f || !KivReadS32(f, count) || count <= 0 || count > MAX_PACKS) {
        if (f)
            KivLogDamaged("textures", "no game's cover or titles are shown from it");
        delete f;
        return;
    }
    s_packs = NEW_KIV PackIndex[count];
    if (!s_packs) {
        delete f;
        return;
    }
    // A cut index keeps the entries read whole.
    s_packCount = 0;
    for (int i = 0; i < count; i++) {
        PackIndex& p = s_packs[s_packCount];
        memset(p.packName, 0, sizeof(p.packName));
        int32_t pos = 0;
        // Each index entry is 15 raw name bytes and an s32 offset into "textures"; s_packCount
        // grows only after both were read.
        if (f->Read(p.packName, 15) != 15 || !KivReadS32(f, pos))
            break;
        p.posInFile = pos;
        s_packCount++;
    }
    if (s_packCount < count)
        KivLogDamaged("textures", "only the games indexed before the damage show their cover and titles");
    delete f;
}

void KivGame::FreePackIndex()
{
    delete[] s_packs;
    s_packs = nullptr;
    s_packCount = 0;
}

int KivGame::PackIndexForFile(const char* fileName)
{
    if (!fileName)
        return -1;
    // Linear search by exact name: the first match wins, and -1 means none.
    for (int i = 0; i < s_packCount; i++)
        if (strcmp(s_packs[i].packName, fileName) == 0)
            return i;
    return -1;
}

void KivGame::CheckForStatus()
{
    // A file name from the configuration means the entry has a package of its own, checked against
    // m_md5.
    if (m_fileName[0]) {
        // An own package whose checksum does not match is refused: the shared pack
        // is tried as if the file were not there.
        if (fileExists(m_fileName) && MD5Matches(m_fileName, m_md5)) {
            trace(0, "Game %s is available at it's own file and updated\n", m_gameCode);
            m_isAvailable = true;
            m_filePackIndex = -1;
            m_isUpdated = true;
            return;
        }
        trace(0, "Game %s is not available at it's own file... Checking original files\n", m_gameCode);
        // The same name is then looked up among the packs in "textures", where the entry counts as
        // available but not updated.
        m_filePackIndex = PackIndexForFile(m_fileName);
        m_isUpdated = false;
        m_isAvailable = m_filePackIndex >= 0;
        if (m_isAvailable)
            trace(0, "Game %s is available at original files at index %d\n", m_gameCode, m_filePackIndex);
        else
            trace(0, "Game %s is not available\n", m_gameCode);
        return;
    }
    // Without a configured name, the locale package is tried first, then the language one. For
    // example, code ABCD, language EN and locale US try "ABCD_EN_US.KIV", then "ABCD_EN.KIV". The
    // last name tried becomes m_fileName.
    char name[64];
    snprintf(name, sizeof(name), "%s_%s_%s.KIV", m_gameCode, cKiv::s_kivDataLang, cKiv::s_kivDataLocale);
    m_filePackIndex = PackIndexForFile(name);
    if (m_filePackIndex < 0) {
        snprintf(name, sizeof(name), "%s_%s.KIV", m_gameCode, cKiv::s_kivDataLang);
        m_filePackIndex = PackIndexForFile(name);
    }
    CopyField(m_fileName, sizeof(m_fileName), name, FILE_NAME_SIZE - 1);
    m_isAvailable = m_isUpdated = m_filePackIndex >= 0;
    if (m_isAvailable)
        trace(0, "Game %s is available at original files at index %d\n", m_gameCode, m_filePackIndex);
    else
        trace(0, "Game %s is not available at original files, but original config was loaded... This shouldn't "
                 "ever happen report please!\n",
              m_gameCode);
}

namespace {

// The package of an entry, positioned at its first record: inside "textures" at the
// entry's offset, or a file of its own from byte 0. Null when it cannot be reached.
Osp::Io::File* OpenPackage(const KivGame& game)
{
    // A pack index beyond the loaded entries gives null instead of a seek.
    if (game.m_filePackIndex >= 0) {
        if (game.m_filePackIndex >= KivGame::s_packCount)
            return nullptr;
        AppLog("openFile textures\n");
        Osp::Io::File* f = openFile("textures");
        if (f && Osp::Base::IsFailed(
                     f->Seek(Osp::Io::FILESEEKPOSITION_BEGIN, KivGame::s_packs[game.m_filePackIndex].posInFile))) {
            delete f;
            return nullptr;
        }
        return f;
    }
    AppLog("openFile m_fileName\n");
    return openFile(game.m_fileName);
}

} // namespace

void KivGame::LoadRes()
{
    AppLog("begin LoadRes()\n");
    if (!m_isAvailable || m_isLoaded)
        return;
    Osp::Io::File* f = OpenPackage(*this);
    // Reading one byte moves the position, so the file is rewound to 0 before the records are
    // parsed.
    if (f && m_filePackIndex < 0) {
        // A package file of its own begins with an inline image record.
        uint8_t first = 1;
        if (!KivReadU8(f, first) || first != 0 || Osp::Base::IsFailed(f->Seek(Osp::Io::FILESEEKPOSITION_BEGIN, 0))) {
            delete f;
            f = nullptr;
        }
    }
    if (!f) {
        m_isAvailable = m_isUpdated = false;
        return;
    }
    // The earlier cover assets and texts are freed before the reload; the demo fields are handled
    // only below.
    delete m_splash;
    m_splash = nullptr;
    ReleaseImage(m_icon);
    ReleaseImage(m_demoIcon);
    DeleteText(m_gameName);
    DeleteText(m_gameShortName);
    DeleteText(m_description);
    bool ok;
    // The splash texture is decoded only for entries with a featured priority; the others pass
    // over its bytes to reach the icon.
    if (m_priority[PRIO_WHATS_NEW] || m_priority[PRIO_BEST_SELLERS] || m_priority[PRIO_FOR_YOU]) {
        m_splash = loadTexture(f, cKiv::s_kivInstance ? cKiv::s_kivInstance->s_buff : nullptr, 0, 0);
        ok = m_splash != nullptr;
    } else {
        ok = skipTexture(f);
    }
    AppLog("before loadImage(res);\n");
    if (ok)
        m_icon = loadImage(f);
    // A package whose texts are cut or too large is unusable.
    ok = ok && ReadPackageText(f, m_gameName) && ReadPackageText(f, m_gameShortName) &&
         ReadPackageText(f, m_description);
    delete f;
    // Marking the entry unavailable makes GetPriority report 0, so it drops out of every list
    // built afterwards.
    if (!ok) {
        KivLogDamaged(m_filePackIndex >= 0 ? "textures" : m_fileName, "a game's cover and titles are not shown");
        m_isAvailable = m_isUpdated = false;
        return;
    }
    m_isLoaded = true;
    // Demo assets are loaded only when all three demo files exist, and demoFilesState records the
    // outcome.
    if (hasDemoAndFilesSlow()) {
        DeleteText(m_demoTitle);
        DeleteText(m_demoDescription);
        m_demoIcon = loadDemoIcon(m_gameDemoCode);
        m_demoTitle = loadDemoTitle(m_gameDemoCode, cKiv::s_kivDataLang);
        m_demoDescription = loadDemoDescription(m_gameDemoCode, cKiv::s_kivDataLang);
        demoFilesState = DEMO_FILES_PRESENT;
    } else {
        demoFilesState = DEMO_FILES_ABSENT;
    }
}

void KivGame::LoadScreenshots()
{
    if (!m_isAvailable || m_screenshotsLoaded)
        return;
    Osp::Io::File* f = OpenPackage(*this);
    // Screenshots follow the two image records and the three texts that LoadRes reads, so those
    // are passed over first.
    if (!f || !skipTexture(f) || !skipTexture(f) || !SkipPackageText(f) || !SkipPackageText(f) ||
        !SkipPackageText(f)) {
        delete f;
        return;
    }
    // The set is marked loaded after SCREENSHOTS reads, whatever each read returned.
    for (int i = 0; i < SCREENSHOTS; i++)
        SetScreenshot(loadImage(f), i);
    m_screenshotsLoaded = true;
    delete f;
}

void KivGame::ReleaseScreenshots()
{
    for (int i = 0; i < SCREENSHOTS; i++)
        ReleaseImage(m_screenshots[i]);
    m_screenshotsLoaded = false;
}

int KivGame::GetPriority(int i) const
{
    // Unavailable entries and indexes outside 0..PRIO_COUNT-1 report 0, which list building treats
    // as absent.
    if (!m_isAvailable || i < 0 || i >= PRIO_COUNT)
        return 0;
    return m_priority[i];
}

void KivGame::SetPriority(int prio, int i)
{
    if (i >= 0 && i < PRIO_COUNT)
        m_priority[i] = prio;
}

bool KivGame::IsLandscape(int i) const
{
    const UIImage* s = i >= 0 && i < SCREENSHOTS ? m_screenshots[i] : nullptr;
    // Landscape means wider than tall; a missing screenshot or an index out of range counts as not
    // landscape.
    return s && s->size.height < s->size.width;
}

void KivGame::SetURL(const char* url)
{
    // A link of one character or none keeps the previous value; longer ones are cut to URL_SIZE -
    // 1.
    if (url && strlen(url) > 1)
        CopyField(m_url, sizeof(m_url), url, URL_SIZE - 1);
}

void KivGame::SetFileName(const char* name)
{
    // A name under two characters keeps the previous value.
    if (name && strlen(name) >= 2)
        CopyField(m_fileName, sizeof(m_fileName), name, FILE_NAME_SIZE - 1);
}

void KivGame::SetMD5(const char* md5)
{
    // Only a checksum of exactly MD5_SIZE - 1 characters replaces the stored one.
    if (md5 && strlen(md5) == MD5_SIZE - 1)
        CopyField(m_md5, sizeof(m_md5), md5, MD5_SIZE - 1);
}

void KivGame::SetCode(const char* code)
{
    if (code)
        CopyField(m_gameCode, sizeof(m_gameCode), code, CODE_SIZE - 1);
}

void KivGame::SetDemoCode(const char* code)
{
    if (code)
        CopyField(m_gameDemoCode, sizeof(m_gameDemoCode), code, CODE_SIZE - 1);
}

void KivGame::SetSplash(KivTexture* splash)
{
    delete m_splash;
    m_splash = splash;
}

void KivGame::SetScreenshot(UIImage* image, int i)
{
    if (i < 0 || i >= SCREENSHOTS)
        return;
    ReleaseImage(m_screenshots[i]);
    m_screenshots[i] = image;
}

// The demo code "XXXX" marks a game without a demo.
bool KivGame::hasDemo() const { return strcmp(m_gameDemoCode, "XXXX") != 0; }

bool KivGame::hasDemoAndFilesSlow() const
{
    if (!hasDemo())
        return false;
    // All three demo files, named from the demo code and the language, must exist; the first
    // missing one ends the check.
    char names[3][64];
    snprintf(names[0], sizeof(names[0]), "%s_icon.png", m_gameDemoCode);
    snprintf(names[1], sizeof(names[1]), "%s_gametitle_%s.txt", m_gameDemoCode, cKiv::s_kivDataLang);
    snprintf(names[2], sizeof(names[2]), "%s_gamedescription_%s.txt", m_gameDemoCode, cKiv::s_kivDataLang);
    for (const char* name : names)
        if (!fileExists(name))
            return false;
    return true;
}

const char* KivGame::StoreProductFor(const char* gameCode)
{
    // Looks the code up in kStoreProducts; null for an unknown or null code.
    for (const auto& row : kStoreProducts)
        if (gameCode && strcmp(row.code, gameCode) == 0)
            return row.product;
    return nullptr;
}

void KivGame::OpenBuyLink(const char*)
{
    const char* product = StoreProductFor(m_gameCode);
    if (!product) {
        trace(0, "No store product for game %s\n", m_gameCode);
        return;
    }
    // The store client receives the product identifier as its argument.
    Osp::App::AppManager::LaunchApplication(Osp::Base::String(kStoreApplication), Osp::Base::String(product));
}

bool KivGame::VideoLink(char* out, size_t size) const
{
    const cKiv* kiv = cKiv::s_kivInstance;
    // The demo code is used while the controller shows demos, and the game code otherwise; the
    // device identifier is left empty.
    const char* code = kiv && kiv->ShowsDemos() ? m_gameDemoCode : m_gameCode;
    const int n = snprintf(out, size,
                           "http://" KIV_SERVER_HOST
                           "/redir/?from=%s&op=PALM&game=%s&t=video&ver=%s&lg=%s&country=%s&d=Palm_Pre&f=1.0&udid=%s",
                           cKiv::s_kivDataGame, code, cKiv::s_kivDataVersion, cKiv::s_kivDataLang,
                           cKiv::s_kivDataLocale, "");
    // False when the link was cut to fit size; OpenVideoLink then opens nothing.
    return n >= 0 && (size_t)n < size;
}

void KivGame::OpenVideoLink(const char*)
{
    cKiv* kiv = cKiv::s_kivInstance;
    char link[VIDEO_LINK_SIZE];
    if (!kiv || !VideoLink(link, sizeof(link)))
        return;
    trace(0, "VideoLink: %s\n", link);
    kiv->openUrl(link, false, TXT_NO_NETWORK);
}

bool MD5Matches(const char* file, const char* comp)
{
    // A null or empty checksum counts as a match; any length other than 32 fails.
    if (!comp || !comp[0])
        return true;
    if (strlen(comp) != 32)
        return false;
    uint8_t expected[16];
    // Hex pairs become 16 bytes, high digit first: "0f" gives 15 and "a0" gives 160.
    for (int i = 0; i < 16; i++) {
        int hi = HexValue(comp[2 * i]), lo = HexValue(comp[2 * i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        expected[i] = (uint8_t)(hi << 4 | lo);
    }
    Osp::Io::File* f = openFile(file);
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    bool ok = f && ctx && EVP_DigestInit_ex(ctx, EVP_md5(), nullptr) == 1;
    uint8_t chunk[4096];
    int got;
    // Hashes the file in 4 KiB chunks until a read returns no more bytes.
    while (ok && (got = f->Read(chunk, (int)sizeof(chunk))) > 0)
        ok = EVP_DigestUpdate(ctx, chunk, (size_t)got) == 1;
    uint8_t digest[EVP_MAX_MD_SIZE];
    unsigned digestLength = 0;
    // The digests are compared only when finalising succeeded and produced 16 bytes.
    ok = ok && EVP_DigestFinal_ex(ctx, digest, &digestLength) == 1 && digestLength == 16 &&
         memcmp(digest, expected, 16) == 0;
    EVP_MD_CTX_free(ctx);
    delete f;
    return ok;
}
