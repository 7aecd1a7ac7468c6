// The controller's catalogue: the configuration "KivConfig" read into the entries,
// the price-change flags, the new-game markers, the first-run unpacking of the demo
// files and the five lists the screens show.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "crosspromo/CatalogViewController.h"
#include "crosspromo/KivGame.h"
#include "crosspromo/KivUtil.h"
#include "crosspromo/Memory.h"
#include "crosspromo/NSScanner.h"
#include "crosspromo/WhatsNewViewController.h"
#include "crosspromo/cKiv.h"
#include "osp/Base.h"
#include "osp/Io.h"

namespace {

// Every configuration file starts with this six-character tag. ReadVersion compares it byte for
// byte, so any other tag leaves the whole file unread.
const char kConfigVersion[] = "v1.4.0";
// Locale tables longer than this are not read.
const int kLocaleTableMax = 1022;
// Priorities from this value on are no candidates for a list.
const int kPriorityLimit = 0xFFFFF;
// Longest demo file name accepted from "demodata"; the name buffer holds one more byte for the
// terminator.
const int kDemoNameMax = 48;

// Moves n bytes forward from the current position; a negative n is refused rather than seeking
// backwards.
bool Skip(Osp::Io::File* f, int32_t n) { return n >= 0 && !Osp::Base::IsFailed(f->Seek(Osp::Io::FILESEEKPOSITION_CURRENT, n)); }

// Reads a counted text of n bytes into out (n + 1 bytes, terminated).
bool ReadText(Osp::Io::File* f, char* out, int n)
{
    out[0] = '\0';
    if (f->Read(out, n) != n)
        return false;
    out[n] = '\0';
    return true;
}

bool ReadVersion(Osp::Io::File* f)
{
    char version[sizeof(kConfigVersion)];
    // Reads exactly six bytes, the length of kConfigVersion, so the seven-byte buffer keeps room
    // for the terminator.
    return ReadText(f, version, 6) && strcmp(version, kConfigVersion) == 0;
}

// The value of the first pair "key:value;" whose key is `key`; pairs with an empty
// key or value are skipped. Cuts the table in place.
char* LookupLocale(char* table, const char* key)
{
    NSScanner scanner(table);
    // Each pass consumes a key up to ':' and a value up to ';', then steps over the separators.
    // For example, "FR:12;US:40;" with key "US" returns "40" on the second pass.
    while (!scanner.isAtEnd()) {
        char* k = scanner.scanUpToCharactersFromSet(':', true);
        scanner.scanString(":", false);
        char* v = scanner.scanUpToCharactersFromSet(';', true);
        scanner.scanString(";", false);
        if (k && v && strcmp(k, key) == 0)
            return v;
    }
    return nullptr;
}

// One locale table of length n: true when the file could be read past it; value is
// the "US" entry or null (also for a table too long to read).
bool ReadLocaleTable(Osp::Io::File* f, int32_t n, char* table, char*& value)
{
    value = nullptr;
    // A negative length can be neither skipped nor read, so the record is treated as cut.
    if (n < 0)
        return false;
    // A table too long for the buffer is passed over so the next field lines up, and value stays
    // null.
    if (n > kLocaleTableMax)
        return Skip(f, n);
    if (!ReadText(f, table, n))
        return false;
    // The key looked up is the controller's locale code.
    value = LookupLocale(table, cKiv::s_kivDataLocale);
    return true;
}

// Checksum, link and file name of a record; the texts are left in the outputs.
bool ReadRecordTail(Osp::Io::File* f, char* md5, char* link, char* name)
{
    uint8_t n = 0;
    // Layout: 32 checksum characters, then a one-byte length and the link, then a one-byte length
    // and the file name. With lengths of at most 255, each text fits a 256-byte buffer.
    return ReadText(f, md5, 32) && KivReadU8(f, n) && ReadText(f, link, n) && KivReadU8(f, n) &&
           ReadText(f, name, n);
}

Osp::Io::File* OpenForReading(const char* path)
{
    // Opened read-only in binary mode; null both when allocation fails and when the platform
    // refuses the path.
    Osp::Io::File* f = NEW_KIV Osp::Io::File();
    if (f && Osp::Base::IsFailed(f->Construct(path, "rb", false))) {
        delete f;
        return nullptr;
    }
    return f;
}

} // namespace

// Fills the preallocated _allGames entries from "KivConfig", in file order. Each record holds a
// 4-byte game code, a 4-byte demo code, PRIO_COUNT s32 priorities, six s32 table lengths, the six
// locale tables and the record tail.
void cKiv::ReadConfig()
{
    _allGamesCount = 0;
    Osp::Io::File* f = openFile("KivConfig");
    int32_t count = 0;
    // A missing file, a wrong tag or a count outside 0..MAX_GAMES leaves the catalogue empty; only
    // a file that opened is logged as damaged.
    if (!f || !ReadVersion(f) || !KivReadS32(f, count) || count < 0 || count > MAX_GAMES) {
        if (f)
            KivLogDamaged("KivConfig", "the catalogue holds no game");
        delete f;
        return;
    }
    char table[kLocaleTableMax + 1];
    char text[256];
    char md5[33], link[256], name[256];
    // A cut record ends the catalogue at the records read whole.
    for (int i = 0; i < count; i++) {
        KivGame* game = _allGames[i];
        int32_t prio[KivGame::PRIO_COUNT], lengths[6];
        // A null slot in _allGames stops reading, like a cut record.
        if (!game || !ReadText(f, text, 4))
            break;
        game->SetCode(text);
        if (!ReadText(f, text, 4))
            break;
        game->SetDemoCode(text);
        bool ok = true;
        // All numbers of the record are read before any is stored, so a cut among them leaves the
        // entry's priorities unchanged.
        for (int p = 0; p < KivGame::PRIO_COUNT && ok; p++)
            ok = KivReadS32(f, prio[p]);
        for (int t = 0; t < 6 && ok; t++)
            ok = KivReadS32(f, lengths[t]);
        if (!ok)
            break;
        for (int p = 0; p < KivGame::PRIO_COUNT; p++)
            game->SetPriority(prio[p], p);
        game->hideStars = true;
        game->m_reviews = game->m_stars = 0;
        // Tables 0 to 3 are the review and star counts of the game and its demo, parsed with atoi.
        // Tables 4 and 5 are the demo and game prices, kept as texts.
        int* numbers[4] = { &game->m_reviews, &game->m_stars, &game->m_demoReviews, &game->m_demoStars };
        char** prices[2] = { &game->m_demoPrice, &game->m_gamePrice };
        for (int t = 0; t < 6 && ok; t++) {
            char* value = nullptr;
            // Old prices are freed before reading, so a table without the locale leaves the price
            // null. A count is zeroed only when its table is empty; otherwise it keeps its
            // previous value when the locale is absent.
            if (t >= 4) {
                delete[] *prices[t - 4];
                *prices[t - 4] = nullptr;
            } else if (lengths[t] == 0) {
                *numbers[t] = 0;
            }
            ok = ReadLocaleTable(f, lengths[t], table, value);
            if (ok && value && t < 4)
                *numbers[t] = atoi(value);
            else if (ok && value)
                *prices[t - 4] = initWithCString(value);
        }
        game->m_priceUpdated = false;
        if (!ok || !ReadRecordTail(f, md5, link, name))
            break;
        game->SetMD5(md5);
        game->SetURL(link);
        game->SetFileName(name);
        // Counted only after the tail, so the count covers whole records: a file of 5 records cut
        // inside the third leaves 2.
        _allGamesCount = i + 1;
    }
    if (_allGamesCount < count)
        KivLogDamaged("KivConfig", "the catalogue holds only the games before the damage");
    delete f;
}

void cKiv::setPriceUpdatedValues()
{
    char name[64];
    // The saved copy of the previous configuration for this language and locale is preferred;
    // without it "KivConfig" itself is read.
    snprintf(name, sizeof(name), "KIVCFG_%s_%s_old", s_kivDataLang, s_kivDataLocale);
    if (!fileExists(name))
        snprintf(name, sizeof(name), "KivConfig");
    Osp::Io::File* f = openFile(name);
    int32_t count = 0;
    if (!f || !ReadVersion(f) || !KivReadS32(f, count) || count < 0) {
        delete f;
        return;
    }
    char table[kLocaleTableMax + 1];
    char code[5], md5[33], link[256], fileName[256];
    for (int r = 0; r < count; r++) {
        int32_t lengths[6];
        // Only the game code is kept; the demo code (4 bytes) and the priorities (4 bytes each)
        // are passed over.
        bool ok = ReadText(f, code, 4) && Skip(f, 4 + 4 * KivGame::PRIO_COUNT);
        for (int t = 0; t < 6 && ok; t++)
            ok = KivReadS32(f, lengths[t]);
        // The first five tables are skipped; only the sixth, the game price, is read for the
        // locale.
        for (int t = 0; t < 5 && ok; t++)
            ok = Skip(f, lengths[t]);
        char* price = nullptr;
        if (!ok || !ReadLocaleTable(f, lengths[5], table, price))
            break;
        if (price) {
            KivGame* match = nullptr;
            for (int i = 0; i < _allGamesCount; i++)
                if (_allGames[i] && strcmp(_allGames[i]->m_gameCode, code) == 0)
                    match = _allGames[i];
            if (match)
                match->m_priceUpdated = false;
        }
        // The tail is still read to reach the start of the next record.
        if (!ReadRecordTail(f, md5, link, fileName))
            break;
    }
    delete f;
}

void cKiv::savePricesStates()
{
    char name[64];
    // The state goes to "priceUpdate_<lang>_<locale>" in the writable folder; when no path can be
    // formed, nothing is written.
    snprintf(name, sizeof(name), "priceUpdate_%s_%s", s_kivDataLang, s_kivDataLocale);
    char path[KIV_PATH_SIZE];
    if (!GetFileName(name, true, path, sizeof(path)))
        return;
    // Each game adds its code and one digit, '1' for a changed price and '0' otherwise; two games
    // give, for example, "ABCD1EFGH0". Four-character codes take five bytes per game.
    char text[MAX_GAMES * 5 + 1];
    bool newGame[MAX_GAMES];
    size_t length = 0;
    int newThings = 0;
    for (int i = 0; i < _allGamesCount; i++) {
        KivGame* game = _allGames[i];
        newGame[i] = false;
        if (!game)
            continue;
        length += (size_t)snprintf(text + length, sizeof(text) - length, "%s%c", game->m_gameCode,
                                   game->m_priceUpdated ? '1' : '0');
        if (game->m_priceUpdated)
            newThings++;
        char marker[64];
        snprintf(marker, sizeof(marker), "%s_%s.save", game->m_gameCode, s_kivDataLang);
        // A "<code>_<lang>.save" file marks a new game. It adds to the count on top of a changed
        // price, so one game can count twice.
        if (fileExists(marker)) {
            newGame[i] = true;
            newThings++;
        }
    }
    // A price file that cannot be written changes nothing.
    if (Osp::Io::WriteGameFileAtomically(path, text, length) != 0)
        return;
    // The counter and the markers change only after the write succeeded, from the values gathered
    // above.
    m_newThings = newThings;
    for (int i = 0; i < _allGamesCount; i++)
        if (_allGames[i])
            _allGames[i]->m_newGame = newGame[i];
}

void cKiv::UnpackDemoFiles()
{
    char path[KIV_PATH_SIZE];
    // Runs once: the "first_run" marker in the writable folder stops every later call.
    if (!GetFileName("first_run", true, path, sizeof(path)) || Osp::Io::GameFileExists(path))
        return;
    // Without "demodata" (or with a damaged one) nothing marks the unpacking done, so
    // that a later run can still unpack the demos.
    if (!GetFileName("demodata", false, path, sizeof(path)))
        return;
    Osp::Io::File* f = OpenForReading(path);
    int32_t count = 0;
    // An unreadable header or a negative count leaves ok false, so no marker is written.
    bool ok = f && KivReadS32(f, count) && count >= 0;
    // Each record carries one file plus two per language; with 3 languages that makes 7 files per
    // record.
    const int files = 1 + 2 * s_kivDataLangs;
    for (int r = 0; ok && r < count; r++) {
        for (int e = 0; ok && e < files; e++) {
            char name[kDemoNameMax + 1];
            int32_t nameLength = 0, dataLength = 0;
            // Each file is an s32 name length in 1..kDemoNameMax, the name, an s32 data length in
            // 0..SCRATCH_SIZE, then the data, read into s_buff. Breaking any bound stops the whole
            // unpacking.
            ok = KivReadS32(f, nameLength) && nameLength > 0 && nameLength <= kDemoNameMax &&
                 ReadText(f, name, nameLength) && KivReadS32(f, dataLength) && dataLength >= 0 &&
                 dataLength <= SCRATCH_SIZE && f->Read(s_buff, dataLength) == dataLength;
            // A name that is not plain is not written anywhere.
            char out[KIV_PATH_SIZE];
            if (ok && GetFileName(name, true, out, sizeof(out)))
                Osp::Io::WriteGameFileAtomically(out, s_buff, (size_t)dataLength);
        }
    }
    delete f;
    // The marker is written only when every record was read whole, so a partly unpacked set is
    // tried again on the next run.
    if (ok && GetFileName("first_run", true, path, sizeof(path)))
        Osp::Io::WriteGameFileAtomically(path, "peace", 5);
}

// Builds outList from the entries whose priority at prioIndex lies in 1..kPriorityLimit-1, in
// ascending priority. With centerToSides, the smallest priority goes to the middle and the
// following ones alternate left and right. An index of 0 to 2 also resets that list's cursor in
// _curIndex.
void cKiv::MakeListOfGamesAccordingToPrio(KivGame** sourceList, int sourceListCount, KivGame** outList,
                                          int& outListCount, int prioIndex, bool centerToSides, int index)
{
    // Counts outside 0..MAX_GAMES are clamped so the candidates fit the local array.
    if (sourceListCount < 0)
        sourceListCount = 0;
    if (sourceListCount > MAX_GAMES)
        sourceListCount = MAX_GAMES;
    // Only the first sourceListCount slots of outList are cleared; the caller's array must hold
    // that many.
    for (int i = 0; i < sourceListCount; i++)
        outList[i] = nullptr;
    outListCount = 0;
    KivGame* candidates[MAX_GAMES];
    for (int i = 0; i < sourceListCount; i++) {
        int prio = sourceList[i] ? sourceList[i]->GetPriority(prioIndex) : 0;
        if (prio > 0 && prio < kPriorityLimit)
            candidates[outListCount++] = sourceList[i];
    }
    const int n = outListCount;
    int left = n;
    // Repeated minimum selection: each pass picks the lowest remaining priority, with ties going
    // to the earlier entry, and memmove closes the gap so candidates stays packed.
    for (int k = 0; k < n; k++) {
        int best = 0;
        for (int c = 1; c < left; c++)
            if (candidates[c]->GetPriority(prioIndex) < candidates[best]->GetPriority(prioIndex))
                best = c;
        KivGame* pick = candidates[best];
        memmove(&candidates[best], &candidates[best + 1], sizeof(candidates[0]) * (size_t)(left - best - 1));
        left--;
        int pos = k;
        if (centerToSides) {
            int s = k % 2 == 0 ? 1 : -1;
            // Example for n = 5: passes 0 to 4 land at positions 2, 1, 3, 0, 4; for n = 4, at 2,
            // 1, 3, 0.
            pos = n / 2 + ((k + 1) * s) / 2;
        }
        outList[pos] = pick;
    }
    // The best sellers list (index 1) starts at its first entry; the centred lists start in the
    // middle, where the lowest priority sits.
    if (index >= 0 && index < 3)
        _curIndex[index] = index == 1 ? 0 : outListCount / 2;
}

void cKiv::MakeAllLists()
{
    // The three featured lists use cursor slots 0, 1 and 2, matching GetCoverIndex; both catalogue
    // lists are built the same way and touch no cursor.
    MakeListOfGamesAccordingToPrio(_allGames, _allGamesCount, _whatsNew, _whatsNewCount, KivGame::PRIO_WHATS_NEW,
                                   true, 0);
    MakeListOfGamesAccordingToPrio(_allGames, _allGamesCount, _bestSellers, _bestSellersCount,
                                   KivGame::PRIO_BEST_SELLERS, false, 1);
    MakeListOfGamesAccordingToPrio(_allGames, _allGamesCount, _foryou, _foryouCount, KivGame::PRIO_FOR_YOU, true,
                                   2);
    MakeListOfGamesAccordingToPrio(_allGames, _allGamesCount, _catalog, _catalogCount, KivGame::PRIO_CATALOG, false,
                                   -1);
    MakeListOfGamesAccordingToPrio(_allGames, _allGamesCount, _tableCatalog, _tableCatalogCount,
                                   KivGame::PRIO_CATALOG, false, -1);
}

KivGame** cKiv::GetGameList()
{
    // The list is chosen by the tab recorded when painting started; any other tab, or none, gets
    // the table catalogue.
    UIViewController* t = _activeTabWhenPaintingStarted;
    if (t && t == _whatsnewtab)
        return _whatsNew;
    if (t && t == _bestsellerstab)
        return _bestSellers;
    if (t && t == _foryoutab)
        return _foryou;
    if (t && t == _catalogtab)
        return _catalog;
    return _tableCatalog;
}

int cKiv::GetGameCount()
{
    // Keeps the same tab-to-list mapping as GetGameList, so the count matches the list returned
    // there.
    UIViewController* t = _activeTabWhenPaintingStarted;
    if (t && t == _whatsnewtab)
        return _whatsNewCount;
    if (t && t == _bestsellerstab)
        return _bestSellersCount;
    if (t && t == _foryoutab)
        return _foryouCount;
    if (t && t == _catalogtab)
        return _catalogCount;
    return _tableCatalogCount;
}

int cKiv::GetGameIndex()
{
    // Only the three featured tabs keep a cursor; every other tab starts at entry 0.
    int slot = GetCoverIndex();
    UIViewController* t = _activeTabWhenPaintingStarted;
    bool featured = t && (t == _whatsnewtab || t == _bestsellerstab || t == _foryoutab);
    return featured ? _curIndex[slot] : 0;
}

int cKiv::GetCoverIndex()
{
    // Slot numbers match the index arguments of MakeAllLists: 0 for what's new and every
    // non-featured tab, 1 for best sellers, 2 for the for-you list.
    UIViewController* t = _activeTabWhenPaintingStarted;
    if (t && t == _bestsellerstab)
        return 1;
    if (t && t == _foryoutab)
        return 2;
    return 0;
}
