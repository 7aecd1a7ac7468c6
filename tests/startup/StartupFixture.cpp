/*
 * Builds a temporary res/home tree filled with archives written by the data kit, points the
 * headless platform at it, and lets tests start, step and stop a cGame over it. SetUp writes every
 * file before Platform::Configure. TearDown stops the game first, then restores the default
 * config, then deletes the tree. StartGame must come after SetUp, and each Frame runs one
 * TimerCallback and returns the platform's tick count.
 */
#include "StartupFixture.h"

#include "BarWriter.h"
#include "ByteWriter.h"
#include "FontSheet.h"
#include "LibraryIndexWriter.h"
#include "ObjectWriter.h"
#include "GlTestContext.h"
#include "SpriteWriter.h"
#include "StringPackWriter.h"
#include "TextureWriter.h"
#include "platform/Platform.h"

#include <cstdlib>
#include <filesystem>

namespace {

void Write(const std::string& path, const std::vector<uint8_t>& bytes)
{
    // A fatal assertion inside a void helper returns only from this helper, so SetUp keeps going
    // after a failed write.
    ASSERT_TRUE(datakit::WriteFile(path, bytes)) << path;
}

std::vector<uint8_t> FontStream()
{
    // The font sheet is built once per process, and each call returns a copy of the cached stream.
    static std::vector<uint8_t> s_stream;
    if (s_stream.empty()) {
        datakit::FontSheetOptions options;
        options.fontPath = datakit::DefaultFontPath();
        options.pixelSize = 12;
        options.glyphChars = datakit::EUFontGlyphChars();
        datakit::SpriteSheet sheet;
        std::string error;
        EXPECT_TRUE(datakit::BuildFontSheet(options, sheet, &error)) << error;
        s_stream = datakit::BuildSpriteStream(sheet);
    }
    return s_stream;
}

// One opaque red 8x8 module in frame 0.
std::vector<uint8_t> PictureStream()
{
    datakit::SpriteSheet sheet;
    sheet.modules.push_back({0, 0, 8, 8});
    sheet.fmodules.push_back({0, 0, 0, 0});
    sheet.frames.push_back({0, 1});
    sheet.image.width = sheet.image.height = 8;
    // 64 pixels fill the 8x8 image, each pushing the four bytes 255, 0, 0, 255.
    for (int i = 0; i < 64; ++i)
        sheet.image.pixels.insert(sheet.image.pixels.end(), {255, 0, 0, 255});
    return datakit::BuildSpriteStream(sheet);
}

std::vector<uint8_t> SpritesBar()
{
    // Every slot starts as an empty stream, and only the listed slots get content.
    std::vector<std::vector<uint8_t>> streams(datakit::kSpriteSlots);
    for (int slot : {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 32})
        streams[slot] = FontStream();
    for (int slot : {1, 15, 16, 17, 18, 19, 20, 21, 22, 23, 27, 28, 29, 31, 75, 76, 78})
        streams[slot] = PictureStream();
    return datakit::BuildSpritesBar(streams);
}

std::vector<uint8_t> LanguageFile()
{
    std::vector<std::vector<std::string>> packs(datakit::kStringPacks);
    // Resizing to 183 makes indices 177..182 exist, and the loop fills those six with the language
    // names.
    packs[0].resize(183);
    for (int i = 0; i < 6; ++i)
        packs[0][177 + i] = "Language " + std::to_string(i);
    packs[1] = {"Touch to continue", "New game", "Play"};
    packs[44] = {"Credits"};
    return datakit::BuildLanguageFile(packs);
}

} // namespace

void StartupTest::SetUp()
{
    ASSERT_TRUE(qvtest::SharedGlContext().ok());
    char pattern[] = "/tmp/qv_startup_XXXXXX";
    // mkdtemp replaces the XXXXXX in place, which is why the pattern is a writable char array and
    // not a literal.
    m_root = mkdtemp(pattern);
    m_res = m_root + "/res";
    m_home = m_root + "/home";
    std::filesystem::create_directories(m_res);
    std::filesystem::create_directories(m_home);
    Write(ResPath("sprites.bar"), SpritesBar());
    for (const char* name : {"UK.bar", "DE.bar", "FR.bar", "IT.bar", "SP.bar", "JP.bar"})
        Write(ResPath(name), LanguageFile());
    std::vector<uint16_t> codes;
    // The codes 32..126 give 95 entries, so code 32 is at position 0.
    for (uint16_t c = 32; c < 127; ++c)
        codes.push_back(c);
    Write(ResPath("data.bar"), datakit::BuildBar({datakit::BuildCharMapEntry(codes)}));
    datakit::RgbaImage image;
    image.width = image.height = 4;
    // A 4x4 RGBA image is 64 bytes, each set to 200.
    image.pixels.assign(64, 200);
    datakit::ByteWriter texture;
    datakit::WriteTextureRecord(texture, image, datakit::TEX_RGBA8888, false);
    Write(ResPath("textureslib.bar"), datakit::BuildLibrary({{160, texture.data()}}));
    Write(ResPath("objectslib.bar"), datakit::WriteObjectsLibrary({{22, datakit::WriteEmptyObject()}}));

    Platform::Config config;
    config.headless = true;
    // These are pointers into m_res and m_home, which stay unchanged until TearDown resets the
    // config.
    config.resDir = m_res.c_str();
    config.homeDir = m_home.c_str();
    Platform::Configure(config);
}

void StartupTest::TearDown()
{
    StopGame();
    Platform::Configure(Platform::Config());
    std::filesystem::remove_all(m_root);
}

void StartupTest::StartGame()
{
    game = new cGame();
    g_pGame = game;
    ASSERT_TRUE(game->InitAppData());
    ASSERT_TRUE(game->AllocBuffers());
    game->lastFrameTime = (u32)cGame::GetTime();
}

void StartupTest::StopGame()
{
    // Deleting nullptr does nothing, so TearDown can call this after a test has already stopped
    // the game.
    delete game;
    game = nullptr;
    g_pGame = nullptr;
}

long long StartupTest::Frame()
{
    game->TimerCallback();
    return Platform::GetTicks();
}

GS_LoadGame* StartupTest::Loading()
{
    // This is null whenever the top state is not a GS_LoadGame.
    return dynamic_cast<GS_LoadGame*>(game->CurrentState());
}
