// The cross-promotion library's readers against cut and damaged copies of its files:
// packs, the interface texts, the game description, the first-run date, UTF-16 text
// files and PNG pictures (decoded only: no GL context here).
#include <filesystem>

#include "BarWriter.h"
#include "GameDirs.h"
#include "KivWriter.h"
#include "PngWriter.h"
#include "FuzzTargets.h"
#include "RobustKind.h"
#include "crosspromo/Kiv.h"
#include "crosspromo/KivImage.h"
#include "crosspromo/KivResLib.h"
#include "crosspromo/KivUtil.h"
#include "crosspromo/KivcStr.h"
#include "osp/Io.h"
#include "platform/Platform.h"

using namespace robust;

namespace {

// "/Res/kiv" and "/Home/kiv" on the headless platform, with a controller for the
// readers that resolve names through it.
struct Env {
    GameDirs dirs;
    // The controller is set up over /Res/kiv once its host folders exist. It is released, along
    // with the text buffers, when the environment ends.
    Env()
    {
        std::filesystem::create_directories(dirs.Host("/Res/kiv"));
        std::filesystem::create_directories(dirs.Host("/Home/kiv"));
        Kiv_init("/Res/kiv", "/Res/kiv");
    }
    ~Env()
    {
        Kiv_release();
        KivcStr::Free();
    }
};

// The bytes run from seed in steps of 13, wrapping at 256: Pattern(3, 4) is 4, 17, 30.
Bytes Pattern(size_t n, uint8_t seed)
{
    Bytes v(n);
    for (size_t i = 0; i < n; i++)
        v[i] = uint8_t(seed + i * 13);
    return v;
}

// ---- ".bar" packs ----

Fixture Pack()
{
    // There are four entries, one of them empty, so a zero-length entry sits between the others.
    Fixture f{ datakit::BuildBar({ Pattern(5, 1), Pattern(0, 2), Pattern(9, 3), Pattern(3, 4) }), {} };
    AddBarFields(f.bytes, 0, f.fields);
    return f;
}

int LoadPack(Env& env, const Bytes& bytes)
{
    env.dirs.Put("/Res/kiv/p.bar", bytes);
    KivResLib* lib = KivResLib::Open("/Res/kiv/p.bar");
    if (!lib)
        return -1;
    // Every second entry is read. Its offset plus size is summed in 64 bits, so a 32-bit overflow
    // cannot slip under the file's length, and the buffer is freed only when ReadFile reports
    // success.
    for (int id = 0; id < lib->GetEntryCount(); id += 2) {
        EXPECT_LE(uint64_t(lib->GetFileOffset(id)) + lib->GetFileSize(id), bytes.size()) << "entry " << id;
        char* entry = nullptr;
        if (lib->ReadFile(entry, id))
            delete[] entry;
    }
    KivResLib::Close(lib);
    return 0;
}

// ---- "strings.bar" ----

Fixture Strings()
{
    std::vector<std::vector<std::string>> languages;
    // There are six languages of five texts each; one text is empty and the last is one character
    // longer for each later language.
    for (int lang = 0; lang < 6; lang++)
        languages.push_back({ "zero", "one", "", "three", std::string(lang + 1, 'x') });
    Fixture f{ datakit::BuildKivStrings(languages), {} };
    AddBarFields(f.bytes, 0, f.fields);
    // The count of the German offsets entry.
    f.fields.push_back({ BarEntryStart(f.bytes, 0, 5), 2 });
    return f;
}

int LoadStrings(Env& env, const Bytes& bytes)
{
    env.dirs.Put("/Res/kiv/strings.bar", bytes);
    KivcStr::AllocStringBuffers();
    int rc = -1;
    // Only language 0 decides the result; languages 2 and 5 are loaded as well and their result is
    // ignored. Ids run to 59, past the five texts of the good file, and each text's length is
    // walked to its terminator.
    for (int lang : { 0, 2, 5 }) {
        if (KivcStr::LoadTexts(lang) == 1 && lang == 0)
            rc = 0;
        for (int id = 0; id < 60; id++)
            m_wcslen(Txt(id)); // every text ends inside the table
    }
    return rc;
}

// ---- "kivdata" and "dateI" ----

Fixture KivData()
{
    return { datakit::BuildKivData("QVRN", "1.0.2", { "EN", "JP", "DE", "FR", "IT", "SP" }), { { 11, 1 } } };
}

int LoadKivData(Env& env, const Bytes& bytes)
{
    env.dirs.Put("/Res/kiv/kivdata", bytes);
    std::filesystem::remove(env.dirs.Host("/Home/kiv/dateI"));
    // Languages 9 and -1 lie outside the six the good file names. The date file was removed first,
    // so success means one of these calls wrote it again.
    for (int lang : { 0, 5, 9, -1 })
        KivSendGameInfo(lang, "1.0.2", "/Res/kiv");
    return env.dirs.Get("/Home/kiv/dateI").empty() ? -1 : 0;
}

Fixture Date() { return { datakit::BuildKivDate(2011, 2, 3, 4, 5, 6), {} }; }

int LoadDate(Env& env, const Bytes& bytes)
{
    // A good kivdata is stored so that only the date is damaged, and the call must leave the kept
    // date unchanged, byte for byte.
    env.dirs.Put("/Res/kiv/kivdata", KivData().bytes);
    env.dirs.Put("/Home/kiv/dateI", bytes);
    KivSendGameInfo(0, "1.0.2", "/Res/kiv");
    EXPECT_EQ(env.dirs.Get("/Home/kiv/dateI"), bytes) << "a kept date is never rewritten";
    return 0;
}

// ---- UTF-16 text files (the Japanese font mapping, demo texts) ----

Fixture UnicodeText() { return { datakit::BuildUnicodeTextFile("\xE3\x82\xAB\xE3\x82\xBF abc"), {} }; }

int LoadUnicodeText(Env& env, const Bytes& bytes)
{
    env.dirs.Put("/Res/kiv/FontMapping_JP.map", bytes);
    uint16_t* text = loadUnicodeFile("/Res/kiv/FontMapping_JP.map");
    if (!text)
        return -1;
    // Each UTF-16 unit takes two bytes, so a text longer than half the file's size would have run
    // past what was read.
    EXPECT_LE(m_wcslen(text), bytes.size() / 2);
    delete[] text;
    return 0;
}

// ---- PNG pictures ----

uint32_t Stripes(int x, int y) { return (x + y) % 3 ? 0xFF20C040 : 0x80FF0000; }

// PNG's 8-byte signature and the IHDR chunk's 4-byte length and type come first, so width is at
// 16, height at 20, bit depth at 24 and colour type at 25; after the compression and filter bytes,
// interlace is at 28.
Fixture Png(datakit::PngImage image)
{
    // The IHDR fields: width, height, bit depth, colour type, interlace.
    return { datakit::BuildPng(image), { { 16, 4 }, { 20, 4 }, { 24, 1 }, { 25, 1 }, { 28, 1 } } };
}

Fixture RgbPng() { return Png(datakit::MakePng(12, 7, datakit::PngImage::RGB, Stripes)); }
Fixture GreyPng()
{
    datakit::PngImage im = datakit::MakePng(9, 5, datakit::PngImage::GREY, Stripes);
    // Interlacing sends the grey picture through the seven-pass Adam7 layout.
    im.interlaced = true;
    return Png(im);
}
Fixture PalettePng()
{
    datakit::PngImage im;
    im.width = 10;
    im.height = 6;
    im.kind = datakit::PngImage::PALETTE;
    // The palette has red, green and blue entries with alphas 255, 128 and 0, and the 60 pixels
    // fill 10 by 6, cycling through indexes 0 to 2.
    im.palette = { 255, 0, 0, 0, 255, 0, 0, 0, 255 };
    im.trns = { 255, 128, 0 };
    for (int i = 0; i < 60; i++)
        im.pixels.push_back(uint8_t(i % 3));
    return Png(im);
}

int LoadPng(Env& env, const Bytes& bytes)
{
    env.dirs.Put("/Res/kiv/p.png", bytes);
    Osp::Io::File f;
    if (Osp::Base::IsFailed(f.Construct("/Res/kiv/p.png", "rb")))
        return -1;
    UIImage* img = getPNG(&f);
    if (!img)
        return -1;
    // The stored size must cover the picture's real size and stay within KIV_PNG_MAX_SIDE.
    EXPECT_LE(img->RealWidth, img->size.width);
    EXPECT_LE(img->RealHeight, img->size.height);
    EXPECT_LE(img->size.width, KIV_PNG_MAX_SIDE);
    img->release(); // no texture was made
    return 0;
}

const Limits kWhole = { 4096, 4096, 80 };

const Kind<Env> kKinds[] = {
    { "KivPack", Pack, LoadPack, kWhole },
    { "KivStrings", Strings, LoadStrings, {}, "/Res/kiv/strings.bar" },
    { "KivData", KivData, LoadKivData, kWhole, "/Res/kiv/kivdata" },
    { "KivDate", Date, LoadDate, kWhole },
    { "KivUnicodeText", UnicodeText, LoadUnicodeText, kWhole },
    { "KivRgbPng", RgbPng, LoadPng },
    { "KivGreyPng", GreyPng, LoadPng },
    { "KivPalettePng", PalettePng, LoadPng },
};
[[maybe_unused]] const bool kFuzz = FuzzKinds(kKinds);

struct KivFileKinds : ::testing::TestWithParam<Kind<Env>> {};

} // namespace

TEST_P(KivFileKinds, DamagedFilesAreRefusedOrReadSafely)
{
    Env env;
    RunKind(env, GetParam());
}

INSTANTIATE_TEST_SUITE_P(KivLoaders, KivFileKinds, ::testing::ValuesIn(kKinds), KindName<Env>);
