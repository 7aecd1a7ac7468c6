// The textures library over a "/Res/textureslib.bar" made by the data kit, with
// real OpenGL textures on the headless context.
#include <gtest/gtest.h>

#include "GameDirs.h"
#include "GlTestContext.h"
#include "LibraryIndexWriter.h"
#include "TextureWriter.h"
#include "TexturesLibrary.h"
#include "Lib3D/GX_Math.h"
#include "Lib3D/Texture.h"
#include "GameGlFixture.h"
#include "common/FileNames.h"
#include "common/LZMAFile.h"

using namespace datakit;

namespace {

// Builds the bytes of one texture record: a square of side `side` with every byte, alpha included,
// set to `shade`, written as RGB565.
std::vector<uint8_t> Record(int side, uint8_t shade)
{
    RgbaImage image;
    image.width = image.height = side;
    // Four bytes per pixel, so side 4 gives 64 bytes.
    image.pixels.assign(size_t(side) * side * 4, shade);
    ByteWriter w;
    WriteTextureRecord(w, image, TEX_RGB565, false);
    return w.data();
}

// Ids 10, 20, 30, ... (and 30000 upwards from index `highFrom`).
std::vector<LibraryRecord> Textures(int count, int highFrom = 1 << 30)
{
    std::vector<LibraryRecord> records;
    for (int i = 0; i < count; i++) {
        // With highFrom 2, indices 0 and 1 give ids 10 and 20, and index 2 gives 30002. The
        // default of 1 << 30 is never reached, so the ids stay 10, 20, 30, and so on.
        uint16_t id = static_cast<uint16_t>(i < highFrom ? 10 * (i + 1) : 30000 + i);
        // The shade is the index, so each record's bytes differ; past 255 the cast wraps it.
        records.push_back({id, Record(4, static_cast<uint8_t>(i))});
    }
    return records;
}

struct TexturesLibraryTest : ::testing::Test {
    GameDirs dirs;
    TexturesLibrary* lib = nullptr;

    void SetUp() override
    {
        // ASSERT_NO_FATAL_FAILURE ends SetUp when PrepareGl fails an assertion.
        ASSERT_NO_FATAL_FAILURE(qvtest::PrepareGl());
        lib = new TexturesLibrary();
    }
    void TearDown() override
    {
        delete lib;
        // Deleting the library clears the global that meshes reach it through (see
        // MeshesReachTheLibraryOnceInitialised).
        EXPECT_EQ(g_pMeshTextures, nullptr);
    }
    void Put(const std::vector<LibraryRecord>& records) { dirs.Put(KFile_TexturesLib, BuildLibrary(records)); }
    void Init(const std::vector<LibraryRecord>& records)
    {
        Put(records);
        ASSERT_EQ(lib->Init(), 0);
    }
    // Dereferences GetTexture without a null check, so it is only used with ids that are in the
    // library.
    TTexture* Slot(uint16_t id) { return *lib->GetTexture(id); }
    bool Loaded(uint16_t id)
    {
        TTexture* t = Slot(id);
        // A slot counts as loaded only when it holds a real GL texture: not empty, not the dummy,
        // and with a GL name.
        return t && t != lib->m_dummyTex && t->m_glTextureName != 0;
    }
};

} // namespace

TEST_F(TexturesLibraryTest, IndexLookups)
{
    Init(Textures(5));
    EXPECT_EQ(lib->m_texNumber, 5);
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(lib->GetTexIdx(10 * (i + 1)), i);
    for (int id : {0, 15, 49, 51, 65535})
        EXPECT_EQ(lib->GetTexIdx(id), -1) << id;
    EXPECT_EQ(lib->GetTexture(10), &lib->m_texLib[0]);
    EXPECT_EQ(lib->GetTexture(50), &lib->m_texLib[4]);
    EXPECT_EQ(lib->GetTexture(25), nullptr);
    // SetTexFlags answers −1 for an unknown id and 2 for a known one.
    EXPECT_EQ(lib->SetTexFlags(25, 1), -1);
    EXPECT_EQ(lib->SetTexFlags(30, 1), 2);
    EXPECT_EQ(lib->SetTexFlags(30, 2), 2);
    EXPECT_EQ(lib->GetTexFlags(30, 2), 2);
    // An unknown id reads as having no flags.
    EXPECT_EQ(lib->GetTexFlags(25, 3), 0);
    // Nothing refreshed yet: every slot is empty.
    EXPECT_EQ(Slot(10), nullptr);
    EXPECT_EQ(*lib->GetDummyTexture(), lib->m_dummyTex);
}

TEST_F(TexturesLibraryTest, OnlyNeededAndNotExcludedTexturesLoad)
{
    Init(Textures(5));
    // Flag bit 1 asks for a texture and bit 2 excludes it: only 1, and 5 (4 | 1), have bit 1
    // without bit 2.
    const u8 flags[5] = {0, 1, 2, 3, 5};
    const bool wanted[5] = {false, true, false, false, true};
    for (int i = 0; i < 5; i++)
        lib->SetTexFlags(static_cast<u16>(10 * (i + 1)), flags[i]);
    // A whole refresh (−1) answers 1001 when it finishes.
    ASSERT_EQ(lib->Refresh(-1), 1001);
    for (int i = 0; i < 5; i++) {
        uint16_t id = static_cast<uint16_t>(10 * (i + 1));
        EXPECT_EQ(Loaded(id), wanted[i]) << "flags " << int(flags[i]);
        if (!wanted[i]) {
            // A slot that is not wanted holds the dummy after a refresh, even when its flags are
            // 0.
            EXPECT_EQ(Slot(id), lib->m_dummyTex);
        }
    }
    EXPECT_EQ(Slot(20)->SizeX(), 4);
    // Id 20 is at library index 1, so 2.
    EXPECT_EQ(Slot(20)->m_TexIdx, 2); // library index + 1
}

// A whole refresh opens the library's file only when some texture is to be read
// from it: a mission load refreshes it many times with nothing new.
TEST_F(TexturesLibraryTest, ARefreshWithNothingToReadOpensNoFile)
{
    Init(Textures(3));
    // Static so that the capture-less trace callback can count into it.
    static int s_opened;
    LZMAFile::SetStreamTrace([](const LZMAFile::StreamSpan&) { ++s_opened; });
    struct Step {
        const char* what;
        u16 need; // 0: nothing newly needed
        int opened;
    } steps[] = {{"the first texture", 10, 1}, {"nothing new", 0, 0}, {"a second texture", 20, 1}, {"nothing new", 0, 0}};
    for (const Step& step : steps) {
        if (step.need)
            lib->SetTexFlags(step.need, 1);
        s_opened = 0;
        EXPECT_EQ(lib->Refresh(-1), 1001) << step.what;
        // The file is opened only on the steps that have a newly flagged texture to read.
        EXPECT_EQ(s_opened, step.opened) << step.what;
    }
    LZMAFile::SetStreamTrace(nullptr);
    EXPECT_TRUE(Loaded(10));
    EXPECT_TRUE(Loaded(20));
    // Id 30 was never flagged.
    EXPECT_FALSE(Loaded(30));
}

TEST_F(TexturesLibraryTest, StagedRefreshLoadsTwentyPerStep)
{
    Init(Textures(41));
    for (int i = 0; i < 41; i++)
        lib->SetTexFlags(static_cast<u16>(10 * (i + 1)), 1);
    // Step 0 opens nothing, and step 1 opens the file but reads no texture.
    EXPECT_EQ(lib->Refresh(0), 0);
    EXPECT_EQ(lib->m_pFile, nullptr);
    EXPECT_EQ(lib->Refresh(1), 0);
    EXPECT_NE(lib->m_pFile, nullptr);
    EXPECT_EQ(Slot(10), nullptr);
    const int loadedAfter[] = {20, 40, 41};
    for (int step = 2; step <= 4; step++) {
        const int yields = g_nYieldCalls;
        EXPECT_EQ(lib->Refresh(step), 0) << step;
        // 41 textures in steps of 20 means 20, 20, then 1, with one yield per texture read.
        EXPECT_EQ(g_nYieldCalls - yields, step < 4 ? 20 : 1) << "once per texture of the step " << step;
        int loaded = loadedAfter[step - 2];
        for (int i = 0; i < 41; i++)
            ASSERT_EQ(lib->IsLoaded(i), i < loaded) << "step " << step << " texture " << i;
    }
    // The step after the last read answers 1001 and closes the file.
    EXPECT_EQ(lib->Refresh(5), 1001);
    EXPECT_EQ(lib->m_pFile, nullptr);
    // With the stream closed a further step has nothing to read from.
    EXPECT_EQ(lib->Refresh(6), -1);
}

TEST_F(TexturesLibraryTest, HoldersSeeWhatTheSlotHoldsNow)
{
    Init(Textures(4));
    lib->SetTexFlags(10, 1);
    lib->SetTexFlags(20, 1);
    ASSERT_EQ(lib->Refresh(-1), 1001);
    TTexture** held = lib->GetTexture(20);
    TTexture* first = *held;
    ASSERT_TRUE(Loaded(20));
    // Still wanted: a refresh keeps the same object.
    lib->SetTexFlags(30, 1);
    ASSERT_EQ(lib->Refresh(-1), 1001);
    // A texture that is still wanted keeps its object across refreshes.
    EXPECT_EQ(*held, first);
    EXPECT_TRUE(Loaded(30));
    EXPECT_FALSE(Loaded(40));
    // Excluded now: the holder sees the dummy; wanted again: a loaded texture.
    lib->SetTexFlags(20, 2);
    ASSERT_EQ(lib->Refresh(-1), 1001);
    EXPECT_EQ(*held, lib->m_dummyTex);
    // Writes the flag byte of index 1 (id 20) straight to 1, which drops the exclusion bit 2.
    lib->m_texFlags[1] = 1;
    ASSERT_EQ(lib->Refresh(-1), 1001);
    EXPECT_TRUE(Loaded(20));
    // The slot address stays the same throughout; only what it points to changes.
    EXPECT_EQ(held, lib->GetTexture(20));
}

TEST_F(TexturesLibraryTest, CleanUsageFreesByIdClass)
{
    // Ids 10, 20, 30 (class 0-999), 1200 and 29999 (1000-29999), 30000 and 65534.
    std::vector<LibraryRecord> records;
    for (uint16_t id : {10, 20, 30, 1200, 29999, 30000, 65534})
        records.push_back({id, Record(4, 1)});
    Init(records);
    for (const LibraryRecord& r : records)
        lib->SetTexFlags(r.id, 1);
    ASSERT_EQ(lib->Refresh(-1), 1001);
    // Class 3 frees every id below 30000: their textures go, their slots become empty and their
    // flags drop to 0.
    lib->CleanUsage(3);
    for (const LibraryRecord& r : records) {
        bool kept = r.id >= 30000;
        EXPECT_EQ(Loaded(r.id), kept) << r.id;
        EXPECT_EQ(lib->GetTexFlags(r.id, 0xFF), kept ? 1 : 0) << r.id;
        if (!kept) {
            EXPECT_EQ(Slot(r.id), nullptr) << r.id;
        }
    }
    // Class 4 frees the ids from 30000 up.
    lib->CleanUsage(4);
    EXPECT_FALSE(Loaded(30000));
    EXPECT_FALSE(Loaded(65534));
}

TEST_F(TexturesLibraryTest, FailedTextureIsNotKeptAsLoaded)
{
    std::vector<LibraryRecord> records = Textures(3);
    records[1].bytes[0] = 3; // width 3 is not a power of two
    Init(records);
    for (int id : {10, 20, 30})
        lib->SetTexFlags(static_cast<u16>(id), 1);
    EXPECT_EQ(lib->Refresh(1), 0);
    // The step reads 10, fails on 20 with −22 and closes the file, so 30 is never reached and its
    // slot stays empty.
    EXPECT_EQ(lib->Refresh(2), -22);
    EXPECT_TRUE(Loaded(10));
    EXPECT_EQ(Slot(20), lib->m_dummyTex);
    EXPECT_EQ(lib->m_pFile, nullptr);
    // The file is closed, so a further step has nothing to read and answers −1.
    EXPECT_EQ(lib->Refresh(3), -1);
    // A later refresh tries again, fails again, and still keeps nothing half-made.
    EXPECT_EQ(lib->Refresh(-1), -22);
    EXPECT_EQ(Slot(20), lib->m_dummyTex);
    EXPECT_EQ(Slot(30), nullptr);
}

TEST_F(TexturesLibraryTest, RecordThatRunsIntoTheNextTextureFails)
{
    // Texture 0 claims 8x8 pixels but its slot in the index holds only 4x4.
    std::vector<LibraryRecord> records = Textures(2);
    // The record now describes 8 × 8 pixels, but the index below gives it only the room of a 4 × 4
    // record.
    records[0].bytes = Record(8, 1);
    std::vector<uint8_t> file = BuildLibrary(records);
    int small = int(Record(4, 1).size());
    // Shift entry 1's start (and so texture 0's end) back to where a 4x4 record ends.
    size_t e = LibraryIndexEntry(1);
    file[e] = static_cast<uint8_t>(small);
    // Writes the low, then the high byte of the little-endian start offset.
    file[e + 1] = static_cast<uint8_t>(small >> 8);
    dirs.Put(KFile_TexturesLib, file);
    ASSERT_EQ(lib->Init(), 0);
    lib->SetTexFlags(10, 1);
    // Reading texture 0 would run past its span into texture 1's bytes, so it fails with −22 and
    // the slot keeps the dummy.
    EXPECT_EQ(lib->Refresh(-1), -22);
    EXPECT_EQ(Slot(10), lib->m_dummyTex);
}

TEST_F(TexturesLibraryTest, DamagedIndexIsRejected)
{
    EXPECT_EQ(lib->Init(), -1); // no file
    std::vector<uint8_t> good = BuildLibrary(Textures(3));
    // Writes v as four little-endian bytes; for example, −4 becomes FC FF FF FF.
    auto setS32 = [](std::vector<uint8_t>& f, size_t at, int32_t v) {
        for (int k = 0; k < 4; k++)
            f[at + k] = static_cast<uint8_t>(uint32_t(v) >> (8 * k));
    };
    std::vector<uint8_t> zero = good, negative = good, backwards = good, pastEnd = good, negOffset = good;
    // A count of 0.
    zero[0] = zero[1] = 0;
    // 0xFFFF is a negative count.
    negative[0] = 0xFF;
    negative[1] = 0xFF;
    // Entry 2 now starts before entry 1.
    setS32(backwards, LibraryIndexEntry(2), 1);
    // Entry 3 now starts past the end of the file.
    setS32(pastEnd, LibraryIndexEntry(3), 100000);
    setS32(negOffset, LibraryIndexEntry(0), -4);
    for (auto* f : {&zero, &negative, &backwards, &pastEnd, &negOffset}) {
        // Each damaged file gets a fresh library, so nothing left from an earlier Init can hide a
        // failure.
        delete lib;
        lib = new TexturesLibrary();
        dirs.Put(KFile_TexturesLib, *f);
        EXPECT_EQ(lib->Init(), -8);
        // A rejected index leaves no entries, so lookups answer null.
        EXPECT_EQ(lib->m_texNumber, 0);
        EXPECT_EQ(lib->GetTexture(10), nullptr);
    }
}

TEST_F(TexturesLibraryTest, MeshesReachTheLibraryOnceInitialised)
{
    // The global is set only by Init.
    EXPECT_EQ(g_pMeshTextures, nullptr);
    Init(Textures(3));
    ASSERT_NE(g_pMeshTextures, nullptr);
    g_pMeshTextures->SetTexFlags(20, 1);
    g_pMeshTextures->SetTexFlags(70000, 1); // no such id: ignored
    EXPECT_EQ(lib->GetTexFlags(20, 0xFF), 1);
    EXPECT_EQ(g_pMeshTextures->GetTexture(20), lib->GetTexture(20));
    // The global's GetTexture answers null for an id it does not know.
    EXPECT_EQ(g_pMeshTextures->GetTexture(-1), nullptr);
    ASSERT_EQ(lib->Refresh(-1), 1001);
    EXPECT_TRUE(Loaded(20));
    delete lib;
    // Nulled so that TearDown's delete does nothing.
    lib = nullptr;
    EXPECT_EQ(g_pMeshTextures, nullptr);
}
