// The catalogue: the configuration's records and locale tables, the price states and
// new-game markers, the first-run unpacking of the demo files, the five lists, and
// where each entry finds its package.
#include <gtest/gtest.h>

#include "KivCatalogFixture.h"
#include "crosspromo/KivUpdater.h"
#include "crosspromo/UIViewController.h"
#include "crosspromo/WhatsNewViewController.h"
#include "osp/Io.h"

namespace catalog_test {

namespace {

using datakit::KivConfigRecord;

std::string AsText(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// By default all four priorities are 1, the file name is the code plus ".KIV", and the URL is a
// placeholder. prio needs at least 4 values.
KivConfigRecord Record(const std::string& code, std::vector<int32_t> prio = { 1, 1, 1, 1 })
{
    KivConfigRecord r;
    r.code = code;
    for (int i = 0; i < 4; i++)
        r.priorities[i] = prio[i];
    r.fileName = code + ".KIV";
    r.url = "http://example.invalid/" + code;
    return r;
}

// env is declared first, so it is built before kiv copies its pointer.
class KivCatalog : public ::testing::Test {
protected:
    KivCatalogFixture env;
    cKiv* kiv = env.kiv;

    // Marks the first count entries available and sets their four priorities. prios needs count
    // rows of 4 values.
    void MakeAvailable(int count, const std::vector<std::vector<int>>& prios)
    {
        kiv->_allGamesCount = count;
        for (int i = 0; i < count; i++) {
            kiv->_allGames[i]->m_isAvailable = true;
            for (int p = 0; p < 4; p++)
                kiv->_allGames[i]->SetPriority(prios[i][p], p);
        }
    }
    // Gives the position of entry in list, or -1 when the entry is not listed.
    int Position(KivGame** list, int count, int entry)
    {
        for (int i = 0; i < count; i++)
            if (list[i] == kiv->_allGames[entry])
                return i;
        return -1;
    }
};

// With n = 5, the first pick lands in the middle, at 2, then the picks alternate left and right:
// 1, 3, 0, 4. With n = 4 the order is 2, 1, 3, 0.
TEST_F(KivCatalog, CentreOutListsPlaceThePicksFromTheMiddle)
{
    struct Case {
        int n;
        std::vector<int> positions; // of the 1st, 2nd, ... pick
    };
    const Case cases[] = { { 5, { 2, 1, 3, 0, 4 } }, { 4, { 2, 1, 3, 0 } }, { 2, { 1, 0 } }, { 1, { 0 } } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        std::vector<std::vector<int>> prios;
        for (int i = 0; i < c.n; i++)
            prios.push_back({ 1, c.n - i, 1, 1 }); // the last entry is picked first
        MakeAvailable(c.n, prios);
        // Priority column 1 is the only column that differs between the entries, so it alone
        // decides the order of the picks.
        kiv->MakeListOfGamesAccordingToPrio(kiv->_allGames, c.n, kiv->_whatsNew, kiv->_whatsNewCount, 1, true, 0);
        ASSERT_EQ(kiv->_whatsNewCount, c.n);
        for (int k = 0; k < c.n; k++)
            EXPECT_EQ(Position(kiv->_whatsNew, c.n, c.n - 1 - k), c.positions[k]) << "pick " << k;
        // The current index of slot 0 is left at n/2, where the first pick sits.
        EXPECT_EQ(kiv->_curIndex[0], c.n / 2);
    }
}

TEST_F(KivCatalog, ListsOrderByPriorityKeepTiesAndSkipWhatCannotBeListed)
{
    // In column 0, entries 3 and 4 hold 0 and 0xFFFFF, and entry 5 is made unavailable. The three
    // entries left list in ascending order: 2, 2, 5.
    MakeAvailable(6, { { 5, 0, 3, 0 }, { 2, 0, 3, 0 }, { 2, 0, 1, 0 }, { 0, 0, 7, 0 }, { 0xFFFFF, 0, 2, 0 },
                       { 1, 0, 0, 0 } });
    kiv->_allGames[5]->m_isAvailable = false; // configured for the catalogue but without a package
    kiv->MakeListOfGamesAccordingToPrio(kiv->_allGames, 6, kiv->_catalog, kiv->_catalogCount, 0, false, -1);
    ASSERT_EQ(kiv->_catalogCount, 3) << "priority 0, 0xFFFFF and an unavailable entry stay out";
    EXPECT_EQ(kiv->_catalog[0], kiv->_allGames[1]) << "ties keep their configuration order";
    EXPECT_EQ(kiv->_catalog[1], kiv->_allGames[2]);
    EXPECT_EQ(kiv->_catalog[2], kiv->_allGames[0]);

    kiv->_curIndex[1] = 9;
    // Column 2 holds 3, 3, 1, 7, 2 for the available entries, so five are listed and entry 2, with
    // priority 1, comes first.
    kiv->MakeListOfGamesAccordingToPrio(kiv->_allGames, 6, kiv->_bestSellers, kiv->_bestSellersCount, 2, false, 1);
    EXPECT_EQ(kiv->_bestSellersCount, 5);
    EXPECT_EQ(kiv->_bestSellers[0], kiv->_allGames[2]);
    EXPECT_EQ(kiv->_curIndex[1], 0) << "best sellers start at their first entry";

    // Column 3 is 0 for every entry, so the list is empty and slot 2's index is 0.
    kiv->MakeListOfGamesAccordingToPrio(kiv->_allGames, 6, kiv->_foryou, kiv->_foryouCount, 3, true, 2);
    EXPECT_EQ(kiv->_foryouCount, 0);
    EXPECT_EQ(kiv->_curIndex[2], 0);
}

// The list, count and index follow _activeTabWhenPaintingStarted: the what's-new list is used only
// when that pointer is the what's-new tab.
TEST_F(KivCatalog, TheCurrentListFollowsTheActiveView)
{
    kiv->_whatsNewCount = 3;
    kiv->_tableCatalogCount = 7;
    kiv->_curIndex[0] = 1;
    EXPECT_EQ(kiv->GetGameList(), kiv->_tableCatalog) << "no view: the table catalogue";
    EXPECT_EQ(kiv->GetGameCount(), 7);
    EXPECT_EQ(kiv->GetGameIndex(), 0);
    WhatsNewViewController whatsNew(WhatsNewViewController::COVER_WHATS_NEW, 1);
    UIViewController other;
    kiv->_whatsnewtab = &whatsNew;
    kiv->_activeTabWhenPaintingStarted = &whatsNew;
    EXPECT_EQ(kiv->GetGameList(), kiv->_whatsNew);
    EXPECT_EQ(kiv->GetGameCount(), 3);
    EXPECT_EQ(kiv->GetGameIndex(), 1);
    EXPECT_EQ(kiv->GetCoverIndex(), 0);
    kiv->_activeTabWhenPaintingStarted = &other;
    EXPECT_EQ(kiv->GetGameList(), kiv->_tableCatalog);
    // Both pointers are cleared before the local controllers go out of scope, so kiv does not keep
    // their addresses.
    kiv->_whatsnewtab = nullptr;
    kiv->_activeTabWhenPaintingStarted = nullptr;
}

// The expectations tie the tables to their fields: 0 to reviews, 1 to stars, 2 to demo reviews, 3
// to demo stars, 4 to the demo price and 5 to the price. Only the US value is taken.
TEST_F(KivCatalog, ConfigurationRecordsAndLocaleTables)
{
    KivConfigRecord a = Record("QVAA", { 4, 3, 2, 1 });
    a.demoCode = "QVDA";
    a.tables[0] = datakit::BuildLocaleTable({ { "GB", "3" }, { "US", "5" } });
    a.tables[1] = datakit::BuildLocaleTable({ { "US", "" }, { "US", "4" } });
    a.tables[2] = datakit::BuildLocaleTable({ { "GB", "8" } });
    a.tables[5] = datakit::BuildLocaleTable({ { "FR", "1 EUR" }, { "US", "$2.99" } });
    a.md5 = "0123456789abcdef0123456789abcdef";
    KivConfigRecord b = Record("QVBB");
    b.tables[4] = datakit::BuildLocaleTable({ { "US", "free" } });
    b.tables[3] = std::string(1023, 'x'); // longer than any table the library reads
    b.tables[5] = datakit::BuildLocaleTable({ { "DE", "1 EUR" } });
    b.fileName = "A_NAME_LONGER_THAN_14.KIV";
    env.dirs.Put("/Res/kiv/KivConfig", datakit::BuildKivConfig({ a, b }));
    // The preset 77 shows whether reading table 3 changed the demo stars.
    kiv->_allGames[1]->m_demoStars = 77;
    kiv->ReadConfig();

    ASSERT_EQ(kiv->_allGamesCount, 2);
    KivGame* g = kiv->_allGames[0];
    EXPECT_STREQ(g->m_gameCode, "QVAA");
    EXPECT_STREQ(g->m_gameDemoCode, "QVDA");
    for (int p = 0; p < 4; p++)
        EXPECT_EQ(g->m_priority[p], 4 - p);
    EXPECT_EQ(g->m_reviews, 5) << "GB 3, US 5 -> 5";
    EXPECT_EQ(g->m_stars, 4) << "an empty US value is skipped";
    EXPECT_EQ(g->m_demoReviews, 0) << "no US pair leaves the number as it was";
    EXPECT_STREQ(g->GetPrice(), "$2.99");
    EXPECT_EQ(g->m_demoPrice, nullptr);
    EXPECT_TRUE(g->hideStars);
    EXPECT_STREQ(g->m_md5, "0123456789abcdef0123456789abcdef");
    EXPECT_STREQ(g->GetURL(), "http://example.invalid/QVAA");
    EXPECT_STREQ(g->GetFileName(), "QVAA.KIV");
    KivGame* h = kiv->_allGames[1];
    EXPECT_EQ(h->m_demoStars, 77) << "a table too long to read counts as one without US";
    EXPECT_STREQ(h->m_demoPrice, "free");
    EXPECT_EQ(h->GetPrice(), nullptr);
    // The name is cut to 14 characters: "A_NAME_LONGER_".
    EXPECT_STREQ(h->GetFileName(), "A_NAME_LONGER_") << "14 characters kept";
}

// Each case replaces the file and reads it again into the same kiv. Rejected headers give 0
// entries, and cut or short data keeps the records that were read whole.
TEST_F(KivCatalog, ConfigurationsThatCannotBeReadLeaveTheCatalogueEmptyOrShort)
{
    std::vector<uint8_t> two = datakit::BuildKivConfig({ Record("QVAA"), Record("QVBB") });
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int count;
    };
    const Case cases[] = {
        { "no records", datakit::BuildKivConfig({}), 0 },
        { "another version", datakit::BuildKivConfig({ Record("QVAA") }, "v1.3.9"), 0 },
        { "101 records announced", datakit::BuildKivConfig({ Record("QVAA") }, "v1.4.0", 101), 0 },
        { "a negative count", datakit::BuildKivConfig({ Record("QVAA") }, "v1.4.0", -1 - 0x7FFFFFFF), 0 },
        { "the second record cut", std::vector<uint8_t>(two.begin(), two.end() - 3), 1 },
        { "three announced, two written", datakit::BuildKivConfig({ Record("QVAA"), Record("QVBB") }, "v1.4.0", 3), 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        env.dirs.Put("/Res/kiv/KivConfig", c.bytes);
        kiv->ReadConfig();
        EXPECT_EQ(kiv->_allGamesCount, c.count);
    }
    // With the file removed, reading leaves no entries.
    std::filesystem::remove(env.dirs.Host("/Res/kiv/KivConfig"));
    kiv->ReadConfig();
    EXPECT_EQ(kiv->_allGamesCount, 0) << "no configuration at all";
}

TEST_F(KivCatalog, PriceStatesAndNewGameMarkers)
{
    env.dirs.Put("/Res/kiv/KivConfig", datakit::BuildKivConfig({ Record("QVAA"), Record("QVBB"), Record("QVCC") }));
    kiv->ReadConfig();
    // Here game 2 alone is marked as having a changed price, and only QVBB has a new-game marker.
    kiv->setPriceUpdatedValues();
    kiv->_allGames[2]->m_priceUpdated = true;
    env.dirs.Put("/Home/kiv/" + datakit::KivNewGameMarkerName("QVBB", "EN"),
                 datakit::BuildKivNewGameMarker("QVBB", "EN"));
    kiv->savePricesStates();
    // The saved states list every code, with true only for the changed price.
    EXPECT_EQ(AsText(env.dirs.Get("/Home/kiv/priceUpdate_EN_US")),
              AsText(datakit::BuildKivPriceStates({ { "QVAA", false }, { "QVBB", false }, { "QVCC", true } })));
    EXPECT_FALSE(kiv->_allGames[0]->m_newGame);
    EXPECT_TRUE(kiv->_allGames[1]->m_newGame);
    EXPECT_EQ(kiv->m_newThings, 2) << "one changed price and one new game";
}

TEST_F(KivCatalog, APriceFileThatCannotBeWrittenChangesNothing)
{
    env.dirs.Put("/Res/kiv/KivConfig", datakit::BuildKivConfig({ Record("QVAA") }));
    kiv->ReadConfig();
    env.dirs.Put("/Home/kiv/" + datakit::KivNewGameMarkerName("QVAA", "EN"), datakit::BuildKivNewGameMarker("QVAA", "EN"));
    // A folder where the price file should be makes the write fail.
    std::filesystem::create_directories(env.dirs.Host("/Home/kiv/priceUpdate_EN_US"));
    kiv->m_newThings = 9;
    kiv->savePricesStates();
    // After the failed write, neither the count nor the QVAA marker takes effect.
    EXPECT_EQ(kiv->m_newThings, 9);
    EXPECT_FALSE(kiv->_allGames[0]->m_newGame);
}

datakit::KivDemoFiles DemoFiles(const std::string& code)
{
    // Five files per code: an icon and a title and description for EN and JP.
    return { { code + "_icon.png", Bytes("icon") },
             { code + "_gametitle_EN.txt", Bytes("title EN") },
             { code + "_gamedescription_EN.txt", Bytes("description EN") },
             { code + "_gametitle_JP.txt", Bytes("title JP") },
             { code + "_gamedescription_JP.txt", Bytes("description JP") } };
}

TEST_F(KivCatalog, DemoFilesAreUnpackedOnTheFirstRunOnly)
{
    env.dirs.Put("/Res/kiv/demodata", datakit::BuildKivDemoData({ DemoFiles("QVDA"), DemoFiles("QVDB") }));
    kiv->UnpackDemoFiles();
    EXPECT_EQ(AsText(env.dirs.Get("/Home/kiv/QVDB_gamedescription_JP.txt")), "description JP");
    EXPECT_EQ(AsText(env.dirs.Get("/Home/kiv/QVDA_icon.png")), "icon");
    EXPECT_EQ(env.dirs.Get("/Home/kiv/first_run"), datakit::BuildKivFirstRun());

    // Once first_run exists, a later call writes nothing, so the removed icon stays gone.
    std::filesystem::remove(env.dirs.Host("/Home/kiv/QVDA_icon.png"));
    kiv->UnpackDemoFiles();
    EXPECT_FALSE(std::filesystem::exists(env.dirs.Host("/Home/kiv/QVDA_icon.png"))) << "a second run unpacks nothing";
}

TEST_F(KivCatalog, DamagedOrMissingDemoDataDoesNotMarkTheUnpackingDone)
{
    // A 49-byte name, data of 524289 = 512 * 1024 + 1 bytes, and a file cut by 2 bytes each leave
    // the unpacking not marked done.
    datakit::KivDemoFiles longName = DemoFiles("QVDA");
    longName[2].first = std::string(49, 'n');
    datakit::KivDemoFiles unsafe = DemoFiles("QVDA");
    unsafe[1].first = "../QVDA_gametitle_EN.txt";
    std::vector<uint8_t> cut = datakit::BuildKivDemoData({ DemoFiles("QVDA") });
    cut.resize(cut.size() - 2);
    datakit::KivDemoFiles big = DemoFiles("QVDA");
    big[0].second.resize(524289);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes; // empty: no "demodata"
        bool done;
    };
    const Case cases[] = {
        { "no demodata", {}, false },
        { "a name of 49 bytes", datakit::BuildKivDemoData({ longName }), false },
        { "data over 524288 bytes", datakit::BuildKivDemoData({ big }), false },
        { "cut", cut, false },
        { "a name with a folder", datakit::BuildKivDemoData({ unsafe }), true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts as a first run, with no demodata unless the case gives bytes.
        std::filesystem::remove(env.dirs.Host("/Home/kiv/first_run"));
        std::filesystem::remove(env.dirs.Host("/Res/kiv/demodata"));
        if (!c.bytes.empty())
            env.dirs.Put("/Res/kiv/demodata", c.bytes);
        kiv->UnpackDemoFiles();
        EXPECT_EQ(std::filesystem::exists(env.dirs.Host("/Home/kiv/first_run")), c.done);
        // A name holding "../" still lets the run finish, but nothing is written outside
        // /Home/kiv.
        EXPECT_FALSE(std::filesystem::exists(env.dirs.Host("/Home/QVDA_gametitle_EN.txt")));
    }
}

TEST_F(KivCatalog, PackageNamesAndThePackIndex)
{
    env.dirs.Put("/Res/kiv/textures", datakit::BuildKivTextures({ { "ABCD_FR.KIV", Bytes("p0") },
                                                                  { "ABCD_FR_US.KIV", Bytes("p1") },
                                                                  { "abcd_fr_us.KIV", Bytes("p2") },
                                                                  { "ABCD_FR_US.KIV", Bytes("p3") },
                                                                  { "EFGH_FR.KIV", Bytes("p4") } }));
    KivGame::ReadPackIndex();
    // All 5 entries are indexed, duplicates and case variants included.
    ASSERT_EQ(KivGame::s_packCount, 5);
    // Matching is exact and case-sensitive, and the first match wins: index 1, not 3.
    EXPECT_EQ(KivGame::PackIndexForFile("ABCD_FR_US.KIV"), 1) << "exact and first";
    EXPECT_EQ(KivGame::PackIndexForFile("ABCD_FR_US.kiv"), -1);
    // The expression 4 + 19 * 5 + 8 comes to 107.
    EXPECT_EQ(KivGame::s_packs[4].posInFile, 4 + 19 * 5 + 8);

    // With the data language "FR", a code is looked up first as CODE_FR_US.KIV and otherwise as
    // CODE_FR.KIV.
    strcpy(cKiv::s_kivDataLang, "FR");
    KivGame* g = kiv->_allGames[0];
    g->SetCode("ABCD");
    g->CheckForStatus();
    EXPECT_STREQ(g->GetFileName(), "ABCD_FR_US.KIV") << "14 characters fill the field";
    EXPECT_TRUE(g->m_isAvailable);
    EXPECT_TRUE(g->m_isUpdated);
    EXPECT_EQ(g->m_filePackIndex, 1);

    KivGame* e = kiv->_allGames[1];
    e->SetCode("EFGH");
    e->CheckForStatus();
    EXPECT_STREQ(e->GetFileName(), "EFGH_FR.KIV");
    EXPECT_EQ(e->m_filePackIndex, 4);

    KivGame* missing = kiv->_allGames[2];
    missing->SetCode("ZZZZ");
    missing->SetPriority(3, 2);
    // No package matches ZZZZ, so the entry stays unavailable and its priority is cleared.
    missing->CheckForStatus();
    EXPECT_FALSE(missing->m_isAvailable);
    EXPECT_EQ(missing->GetPriority(2), 0) << "an unavailable entry has no priority";
}

TEST_F(KivCatalog, OwnPackagesAreTakenOnlyWithTheirChecksum)
{
    // The MD5 of the three bytes "abc".
    const char* sum = "900150983cd24fb0d6963f7d28e17f72";
    // The home folder holds QVAA.KIV, whose sum is checked, and the pack index holds a QVAA.KIV
    // too.
    env.dirs.Put("/Home/kiv/QVAA.KIV", Bytes("abc"));
    env.dirs.Put("/Res/kiv/textures", datakit::BuildKivTextures({ { "QVAA.KIV", Bytes("p0") } }));
    KivGame::ReadPackIndex();
    struct Case {
        const char* what;
        const char* md5;
        bool updated;
        int packIndex;
    };
    // When the sum matches, with any case of hex digits or with no sum, the home file is used and
    // the pack index stays -1. A wrong or non-hex sum falls back to pack 0.
    const Case cases[] = {
        { "matching", sum, true, -1 },
        { "matching in capitals", "900150983CD24FB0D6963F7D28E17F72", true, -1 },
        { "no checksum given", "", true, -1 },
        { "wrong: the pack is used", "900150983cd24fb0d6963f7d28e17f73", false, 0 },
        { "not hexadecimal", "9001509g3cd24fb0d6963f7d28e17f72", false, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KivGame* g = kiv->_allGames[0];
        // The old sum is cleared first, because the tests show that SetMD5 leaves the stored sum
        // alone for input that is not 32 characters.
        memset(g->m_md5, 0, sizeof(g->m_md5));
        g->SetMD5(c.md5);
        g->SetFileName("QVAA.KIV");
        g->CheckForStatus();
        EXPECT_TRUE(g->m_isAvailable);
        EXPECT_EQ(g->m_isUpdated, c.updated);
        EXPECT_EQ(g->m_filePackIndex, c.packIndex);
    }
    std::filesystem::remove(env.dirs.Host("/Res/kiv/textures"));
    KivGame::FreePackIndex();
    KivGame* g = kiv->_allGames[0];
    g->SetMD5("00000000000000000000000000000000");
    g->CheckForStatus();
    // With no index left to fall back on, the wrong sum makes the entry unavailable.
    EXPECT_FALSE(g->m_isAvailable) << "a package with a wrong checksum and no pack entry is refused";
}

TEST_F(KivCatalog, EntrySettersKeepTheirLimits)
{
    KivGame* g = kiv->_allGames[0];
    g->SetMD5("0123456789abcdef0123456789abcdef");
    // A sum of 31 or 33 characters leaves the stored sum unchanged.
    g->SetMD5(std::string(31, 'a').c_str());
    g->SetMD5(std::string(33, 'a').c_str());
    EXPECT_STREQ(g->m_md5, "0123456789abcdef0123456789abcdef") << "31 or 33 characters change nothing";
    // A one-character URL or file name is refused and reads back empty.
    g->SetURL("x");
    EXPECT_STREQ(g->GetURL(), "");
    std::string longUrl(300, 'u');
    g->SetURL(longUrl.c_str());
    // A 300-character URL is kept as its first 254 characters.
    EXPECT_EQ(strlen(g->GetURL()), 254u);
    g->SetFileName("a");
    EXPECT_STREQ(g->GetFileName(), "");
    // The code keeps its first 4 characters.
    g->SetCode("QVAAXYZ");
    EXPECT_STREQ(g->m_gameCode, "QVAA");
    // The demo code "XXXX" reads as having no demo, while "XXXx" counts as a demo.
    g->SetDemoCode("XXXX");
    EXPECT_FALSE(g->hasDemo());
    g->SetDemoCode("XXXx");
    EXPECT_TRUE(g->hasDemo());
    // Without the demo files on disk, hasDemoAndFilesSlow is false even though a demo code is set.
    EXPECT_FALSE(g->hasDemoAndFilesSlow()) << "no demo files";
}

} // namespace

}  // namespace catalog_test
