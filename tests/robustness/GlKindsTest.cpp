// The loaders that create GL textures, on the headless context: texture records,
// textured sprite streams, the textures library and ".mv" clips, fed every cut and a
// fixed series of damaged copies of a small good file.
#include <cstring>

#include "BarWriter.h"
#include "ByteWriter.h"
#include "FuzzTargets.h"
#include "GameDirs.h"
#include "GlTestContext.h"
#include "Lib3D/Texture.h"
#include "Lib3D/TextureNames.h"
#include "Lib3DGL/Lib3DGL.h"
#include "LibraryIndexWriter.h"
#include "LzmaWriter.h"
#include "MvClipWriter.h"
#include "RobustKind.h"
#include "Sprite.h"
#include "SpriteChecks.h"
#include "TextureWriter.h"
#include "TexturesLibrary.h"
#include "Video/VideoClip.h"
#include "common/FileNames.h"
#include "common/LZMAFile.h"

using namespace robust;

namespace {

struct Env {
    GameDirs dirs;
    std::vector<u8> zone = std::vector<u8>(LZMAFile::TEMP_ZONE_SIZE);

    Env()
    {
        EXPECT_TRUE(qvtest::SharedGlContext().ok());
        customReserveTextureNames();
        if (!g_lib3DGL) {
            g_lib3DGL = new Lib3DGL();
            EXPECT_TRUE(g_lib3DGL->Init3D());
        }
        LZMAFile::SetTempZone(zone.data());
    }
    ~Env() { LZMAFile::SetTempZone(nullptr); }
};

datakit::RgbaImage Checker(int w, int h)
{
    datakit::RgbaImage img;
    img.width = w;
    img.height = h;
    for (int i = 0; i < w * h; i++)
        img.pixels.insert(img.pixels.end(), {uint8_t(i * 37), uint8_t(i * 11), 200, uint8_t(i % 3 ? 255 : 0)});
    return img;
}

// ---- texture records ----

// Size and format words, and for PVRTC the header fields behind them.
std::vector<Field> TextureFields(bool pvr)
{
    std::vector<Field> fields = {{0, 2}, {2, 2}, {4, 2}};
    for (size_t at = 6; pvr && at < 6 + TTexture::PVR_HEADER_SIZE; at += 4)
        fields.push_back({at, 4});
    return fields;
}

Fixture RawTexture()
{
    datakit::ByteWriter w;
    datakit::WriteTextureRecord(w, Checker(8, 4), datakit::TEX_RGBA4444, false);
    return {w.data(), TextureFields(false)};
}

Fixture PvrtcTexture()
{
    datakit::ByteWriter w;
    datakit::WriteTextureRecord(w, Checker(16, 16), datakit::TEX_PVRTC_4BPP, true);
    return {w.data(), TextureFields(true)};
}

int LoadTexture(Env& env, const Bytes& bytes)
{
    LZMAFile* f = nullptr;
    env.dirs.Put("/Res/tex.bin", bytes);
    f = LZMAFile::Open("/Res/tex.bin", 0, 0, false);
    if (!f)
        return -1000;
    TTexture tex(1);
    int rc = tex.LoadTex(f);
    LZMAFile::Close(f);
    if (rc == 0) {
        EXPECT_NE(tex.m_glTextureName, 0u);
        EXPECT_TRUE(tex.SizeX() >= 4 && tex.SizeX() <= 1024) << tex.SizeX();
        EXPECT_TRUE(tex.SizeY() >= 4 && tex.SizeY() <= 1024) << tex.SizeY();
    }
    return rc;
}

// ---- textured sprite streams ----

datakit::SpriteSheet TexturedSheet(int format)
{
    datakit::SpriteSheet s;
    s.exportFormat = format;
    s.image = Checker(16, 16);
    s.modules = {{0, 0, 8, 8}, {8, 8, 8, 8}};
    s.fmodules = {{0, 0, 0, 0}, {1, 4, 4, 1}};
    s.frames = {{0, 2}};
    s.aframes = {{0, 1, 0, 0, 0}};
    s.anims = {{0, 1}};
    return s;
}

Fixture SpriteOf(int format)
{
    datakit::SpriteSheet s = TexturedSheet(format);
    Fixture f{datakit::BuildSpriteStream(s), {}};
    AddSpriteFields(s, f.fields);
    return f;
}

Fixture RgbaSprite() { return SpriteOf(datakit::SPRITE_RGBA8888); }
Fixture PvrtcSprite() { return SpriteOf(datakit::SPRITE_PVRTC); }

int LoadSprite(Env& env, const Bytes& bytes)
{
    env.dirs.Put("/Res/sprite.bin", bytes);
    LZMAFile* f = LZMAFile::Open("/Res/sprite.bin", 0, 0, false);
    if (!f)
        return -1000;
    Sprite sprite;
    int rc = sprite.loadSprite(f, 0, -1, -1); // masks of every module
    LZMAFile::Close(f);
    if (rc == 0)
        UseSprite(sprite);
    return rc;
}

// ---- the textures library ----

Fixture TexturesLibraryFile()
{
    std::vector<datakit::LibraryRecord> records;
    for (int i = 0; i < 3; i++) {
        datakit::ByteWriter w;
        datakit::WriteTextureRecord(w, Checker(4, 8), datakit::TEX_RGB565, false);
        records.push_back({uint16_t(10 * (i + 1)), w.data()});
    }
    return {datakit::BuildLibrary(records), LibraryIndexFields(4)};
}

int LoadTexturesLibrary(Env& env, const Bytes& bytes)
{
    env.dirs.Put(KFile_TexturesLib, bytes);
    TexturesLibrary lib;
    int rc = lib.Init();
    if (rc != 0)
        return rc;
    for (int i = 0; i < lib.m_texNumber; i++) {
        EXPECT_LE(size_t(lib.m_texOffsets[i]), bytes.size()) << i;
        lib.SetTexFlags(lib.m_texTypes[i], TexturesLibrary::FLAG_NEEDED);
    }
    // A whole refresh leaves every slot with the dummy or a texture.
    if (lib.Refresh(-1) == TexturesLibrary::REFRESH_DONE) {
        for (int i = 0; i < lib.m_texNumber; i++)
            EXPECT_NE(lib.m_texLib[i], nullptr) << i;
    }
    lib.CleanUsage(TexturesLibrary::RANGE_ALL);
    for (int step = 1; step < 4 && lib.Refresh(step) == 0; step++) {
    }
    return 0;
}

// ---- ".mv" clips ----

std::vector<Bytes> ClipFrames()
{
    std::vector<Bytes> frames;
    // One frame: every frame shown is a whole PVRTC decode, the slow part of a run.
    return {datakit::BuildMvFrameTwoColours(0xFF0000, 0x0000FF, 64)};
}

// The decoded content, a ".bar" of frames: damaged copies are compressed again, so
// they reach the clip's own checks rather than the decoder's.
Fixture ClipContent()
{
    Fixture f{datakit::BuildBar(ClipFrames()), {}};
    AddBarFields(f.bytes, 0, f.fields);
    // The frame's header size, width and data size.
    size_t frame = BarEntryStart(f.bytes, 0, 0);
    for (size_t at : {0, 8, 20})
        f.fields.push_back({frame + at, 4});
    return f;
}

// The compressed file as it is stored.
Fixture ClipFile() { return {datakit::BuildMvClip(ClipFrames()), {{0, 1}, {1, 4}, {5, 4}, {9, 4}}}; }

int PlayClip(Env& env, const Bytes& file)
{
    env.dirs.Put("/Res/clip.mv", file);
    VideoClip clip;
    clip.Open(const_cast<char*>("/Res/clip.mv"), VideoClip::FLAG_LOOP);
    clip.Render(0, 0);
    int rc = clip.GetTextureId() != 0 ? 0 : -1;
    g_lib3DGL->ClearQuads();
    clip.Close();
    return rc;
}

int PlayClipContent(Env& env, const Bytes& content) { return PlayClip(env, datakit::BuildLzmaAlone(content)); }

// Every frame shown is a whole PVRTC decode, the slow part: a handful of copies, and
// no sweep through the picture data, which holds no counts.
const Limits kClip = {8, 0, 8};

const Kind<Env> kKinds[] = {
    {"RawTexture", RawTexture, LoadTexture},
    {"PvrtcTexture", PvrtcTexture, LoadTexture},
    {"RgbaSprite", RgbaSprite, LoadSprite},
    {"PvrtcSprite", PvrtcSprite, LoadSprite},
    {"TexturesLibrary", TexturesLibraryFile, LoadTexturesLibrary},
    {"ClipContent", ClipContent, PlayClipContent, kClip},
    {"ClipFile", ClipFile, PlayClip, kClip},
};
[[maybe_unused]] const bool kFuzz = FuzzKinds(kKinds);

struct GlKinds : ::testing::TestWithParam<Kind<Env>> {};

} // namespace

TEST_P(GlKinds, DamagedFilesAreRefusedOrReadSafely)
{
    Env env;
    RunKind(env, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Loaders, GlKinds, ::testing::ValuesIn(kKinds), KindName<Env>);
