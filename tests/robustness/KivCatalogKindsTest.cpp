// The cross-promotion catalogue's files against cut and damaged copies: the
// configuration "KivConfig" (and the same file read as the previous one), the pack
// index "textures", the shipped demo files "demodata", and whole packages read into
// an entry (on the headless GL context: their pictures become textures).
#include <cstring>
#include <filesystem>

#include "GameDirs.h"
#include "GlTestContext.h"
#include "KivCatalogWriter.h"
#include "KivWriter.h"
#include "PngWriter.h"
#include "FuzzTargets.h"
#include "RobustKind.h"
#include "crosspromo/Kiv.h"
#include "crosspromo/KivGame.h"
#include "crosspromo/KivcStr.h"
#include "crosspromo/Memory.h"
#include "crosspromo/cKiv.h"

namespace kiv_catalog_kinds_test {

using namespace robust;

namespace {

// A controller with its entries and the "kivdata" statics, over "/Res/kiv". The
// context first, for the packages' textures: the fuzz build makes the environment
// without the test's check.
struct Env {
    bool gl = qvtest::SharedGlContext().ok();
    GameDirs dirs;
    cKiv* kiv = nullptr;
    Env()
    {
        // The host folders behind /Res/kiv and /Home/kiv are made before Kiv_init and before any
        // loader puts a file in them.
        std::filesystem::create_directories(dirs.Host("/Res/kiv"));
        std::filesystem::create_directories(dirs.Host("/Home/kiv"));
        Kiv_init("/Res/kiv", "/Res/kiv");
        kiv = cKiv::s_kivInstance;
        // Every slot gets a fresh entry, so loaders may index slots 0 to 2 directly. LoadPackage
        // later replaces slot 0 with a new entry of its own.
        for (KivGame*& game : kiv->_allGames)
            game = NEW_KIV KivGame();
        // English with the US locale is the only language, matching the "US" keys of the
        // configuration's locale tables and the "_EN" pack names.
        strcpy(cKiv::s_kivDataLang, "EN");
        strcpy(cKiv::s_kivDataLocale, "US");
        cKiv::s_kivDataLangs = 1;
    }
    ~Env()
    {
        Kiv_release();
        KivcStr::Free();
    }
};

// The string's bytes, with no terminator.
std::vector<uint8_t> Text(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// ---- "KivConfig" ----

Fixture Config()
{
    std::vector<datakit::KivConfigRecord> records(2);
    records[0].code = "QVAA";
    records[0].tables[0] = datakit::BuildLocaleTable({ { "GB", "3" }, { "US", "5" } });
    records[0].tables[5] = datakit::BuildLocaleTable({ { "US", "$1" } });
    records[0].md5 = "0123456789abcdef0123456789abcdef";
    records[0].url = "http://example.invalid/QVAA.KIV";
    records[0].fileName = "QVAA.KIV";
    records[1].code = "QVBB";
    records[1].demoCode = "QVDB";
    records[1].tables[4] = datakit::BuildLocaleTable({ { "US", "free" } });
    records[1].fileName = "QVBB.KIV";
    // The 4-byte word at offset 6 is damaged. Each record is then walked from offset 10: an 8-byte
    // lead, ten 4-byte words, the table bytes, a fixed 32 bytes, then a 1-byte field before the
    // url and another before the file name. For the first record the words sit at 18, 22 and so on
    // up to 54, and at reaches 58 before its tables.
    Fixture f{ datakit::BuildKivConfig(records), { { 6, 4 } } };
    size_t at = 10;
    for (const datakit::KivConfigRecord& r : records) {
        at += 8;
        for (int i = 0; i < 10; i++, at += 4)
            f.fields.push_back({ at, 4 });
        for (const std::string& t : r.tables)
            at += t.size();
        // The 32 bytes are counted for both records, though only the first sets an md5, so this
        // span has a fixed size.
        at += 32;
        f.fields.push_back({ at, 1 });
        at += 1 + r.url.size();
        f.fields.push_back({ at, 1 });
        at += 1 + r.fileName.size();
    }
    return f;
}

// A strlen below the array size shows that each copied string ends inside its buffer. The count is
// checked against MAX_GAMES, but the loop still reads slots up to the count either way.
void ExpectEntriesTerminated(const cKiv* kiv)
{
    EXPECT_LE(kiv->_allGamesCount, (int)cKiv::MAX_GAMES);
    for (int i = 0; i < kiv->_allGamesCount; i++) {
        const KivGame* g = kiv->_allGames[i];
        EXPECT_LT(strlen(g->m_fileName), sizeof(g->m_fileName));
        EXPECT_LT(strlen(g->m_url), sizeof(g->m_url));
        EXPECT_LT(strlen(g->m_md5), sizeof(g->m_md5));
        EXPECT_LT(strlen(g->m_gameCode), sizeof(g->m_gameCode));
    }
}

int LoadConfig(Env& env, const Bytes& bytes)
{
    env.dirs.Put("/Res/kiv/KivConfig", bytes);
    env.kiv->ReadConfig();
    ExpectEntriesTerminated(env.kiv);
    // The same bytes as the previous configuration.
    env.kiv->setPriceUpdatedValues();
    env.kiv->MakeAllLists();
    // The good file holds exactly two records, so any other count marks the copy as refused.
    return env.kiv->_allGamesCount == 2 ? 0 : -1;
}

// ---- "textures" ----

Fixture Textures()
{
    std::vector<std::pair<std::string, std::vector<uint8_t>>> packs = {
        { "QVAA_EN_US.KIV", Text("first") }, { "QVBB_EN.KIV", Text("second") }, { "QVCC.KIV", Text("third") }
    };
    // The fields are the 4-byte word at 0 and, for each pack, a 4-byte word 15 bytes into its
    // 19-byte entry after the 4-byte lead: offsets 19, 38 and 57 for the three packs.
    Fixture f{ datakit::BuildKivTextures(packs), { { 0, 4 } } };
    for (size_t i = 0; i < packs.size(); i++)
        f.fields.push_back({ 4 + 19 * i + 15, 4 });
    return f;
}

int LoadTextures(Env& env, const Bytes& bytes)
{
    // The index lives in statics, so it is freed first and a previous copy's packs cannot be
    // counted again.
    KivGame::FreePackIndex();
    env.dirs.Put("/Res/kiv/textures", bytes);
    KivGame::ReadPackIndex();
    for (int i = 0; i < KivGame::s_packCount; i++)
        EXPECT_LT(strlen(KivGame::s_packs[i].packName), sizeof(KivGame::s_packs[i].packName));
    const char* codes[] = { "QVAA", "QVBB", "QVCC" };
    for (int i = 0; i < 3; i++) {
        KivGame* g = env.kiv->_allGames[i];
        // The name is cleared, so the check below measures only what CheckForStatus leaves there.
        memset(g->m_fileName, 0, sizeof(g->m_fileName));
        g->SetCode(codes[i]);
        g->CheckForStatus();
        EXPECT_LT(strlen(g->m_fileName), sizeof(g->m_fileName));
    }
    return KivGame::s_packCount == 3 ? 0 : -1;
}

// ---- "demodata" ----

Fixture DemoData()
{
    datakit::KivDemoFiles files = { { "QVDA_icon.png", Text("icon") },
                                    { "QVDA_gametitle_EN.txt", Text("title") },
                                    { "QVDA_gamedescription_EN.txt", Text("description") } };
    // The walk is a 4-byte word at 0, then for each file a 4-byte field and its name, then a
    // 4-byte field and its data. The first name has 13 characters, so its fields are at 4 and 21,
    // and the next file starts at 29.
    Fixture f{ datakit::BuildKivDemoData({ files }), { { 0, 4 } } };
    size_t at = 4;
    for (const auto& file : files) {
        f.fields.push_back({ at, 4 });
        at += 4 + file.first.size();
        f.fields.push_back({ at, 4 });
        at += 4 + file.second.size();
    }
    return f;
}

int LoadDemoData(Env& env, const Bytes& bytes)
{
    // first_run is removed first, so its presence afterwards shows that this copy wrote it.
    std::filesystem::remove(env.dirs.Host("/Home/kiv/first_run"));
    env.dirs.Put("/Res/kiv/demodata", bytes);
    env.kiv->UnpackDemoFiles();
    // The parent of /Home/kiv must hold nothing but kiv, so any name from the archive that climbs
    // out of the folder fails here.
    for (const auto& entry : std::filesystem::directory_iterator(
             std::filesystem::path(env.dirs.Host("/Home/kiv")).parent_path()))
        EXPECT_EQ(entry.path().filename(), "kiv") << "a demo file was written outside the library's folder";
    return std::filesystem::exists(env.dirs.Host("/Home/kiv/first_run")) ? 0 : -1;
}

// ---- a game package of its own ----

uint32_t Tiles(int x, int y) { return (x ^ y) & 2 ? 0xFFFF8000 : 0xFF0080FF; }

Fixture Package()
{
    datakit::KivPackage p;
    p.splash = datakit::BuildPng(datakit::MakePng(6, 9, datakit::PngImage::RGB, Tiles));
    p.icon = datakit::BuildPng(datakit::MakePng(4, 4, datakit::PngImage::RGB, Tiles));
    p.name = "Name";
    p.shortName = "N";
    p.description = "A description";
    for (auto& s : p.screenshots)
        s = datakit::BuildPng(datakit::MakePng(5, 3, datakit::PngImage::RGB, Tiles));
    Fixture f{ datakit::BuildKivPackage(p), { { 0, 1 }, { 1, 4 } } };
    // The splash takes a 1-byte field, a 4-byte field and its bytes, and the icon has the same
    // shape. Each text takes a 4-byte field and two bytes per character, so "Name" takes 4 + 8 =
    // 12 bytes. The screenshots follow, shaped like the pictures.
    size_t at = 5 + p.splash.size();
    f.fields.push_back({ at, 1 });
    f.fields.push_back({ at + 1, 4 });
    at += 5 + p.icon.size();
    for (const std::string& t : { p.name, p.shortName, p.description }) {
        f.fields.push_back({ at, 4 });
        at += 4 + 2 * t.size();
    }
    for (int i = 0; i < 3; i++) {
        f.fields.push_back({ at, 1 });
        f.fields.push_back({ at + 1, 4 });
        at += 5 + p.screenshots[i].size();
    }
    return f;
}

int LoadPackage(Env& env, const Bytes& bytes)
{
    env.dirs.Put("/Home/kiv/QVAA.KIV", bytes);
    KivGame* g = env.kiv->_allGames[0];
    // Slot 0 is replaced with a fresh entry, so nothing loaded from an earlier copy carries over.
    delete g;
    g = env.kiv->_allGames[0] = NEW_KIV KivGame();
    g->SetCode("QVAA");
    g->SetFileName("QVAA.KIV");
    g->SetPriority(1, KivGame::PRIO_WHATS_NEW);
    g->CheckForStatus();
    g->LoadRes();
    g->LoadScreenshots();
    // Success needs the resources, the screenshots and the third screenshot, the last of the three
    // in the good package.
    return g->m_isLoaded && g->HasScreenshotsLoaded() && g->GetScreenshot(2) ? 0 : -1;
}

const Limits kWhole = { 4096, 4096, 80 };

const Kind<Env> kKinds[] = {
    { "KivConfig", Config, LoadConfig, kWhole, "/Res/kiv/KivConfig" },
    { "KivPackIndex", Textures, LoadTextures, kWhole, "/Res/kiv/textures" },
    { "KivDemoData", DemoData, LoadDemoData },
};

// The package kind is kept apart because its test asserts the GL context before building the
// environment.
const Kind<Env> kGlKinds[] = {
    { "KivPackage", Package, LoadPackage },
};
[[maybe_unused]] const bool kFuzz = FuzzKinds(kKinds);
[[maybe_unused]] const bool kFuzzGl = FuzzKinds(kGlKinds);

struct KivCatalogKinds : ::testing::TestWithParam<Kind<Env>> {};
struct KivPackageKinds : ::testing::TestWithParam<Kind<Env>> {};

} // namespace

TEST_P(KivCatalogKinds, DamagedFilesAreRefusedOrReadSafely)
{
    Env env;
    RunKind(env, GetParam());
}

TEST_P(KivPackageKinds, DamagedFilesAreRefusedOrReadSafely)
{
    ASSERT_TRUE(qvtest::SharedGlContext().ok());
    Env env;
    RunKind(env, GetParam());
}

INSTANTIATE_TEST_SUITE_P(KivLoaders, KivCatalogKinds, ::testing::ValuesIn(kKinds), KindName<Env>);
INSTANTIATE_TEST_SUITE_P(KivLoaders, KivPackageKinds, ::testing::ValuesIn(kGlKinds), KindName<Env>);

}  // namespace kiv_catalog_kinds_test
