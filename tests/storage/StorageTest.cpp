// The checkpoint block: run-length coder, packs and the save file.
#include <gtest/gtest.h>

#include "../common/GameDirs.h"
#include "SaveWriter.h"
#include "Storage/StorageMgr.h"
#include "common/FileNames.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Codes `in` with the run-length pack into a buffer of `capacity` bytes and returns only the bytes
// the pack reports as used. Write takes a non-const pointer, hence the cast.
Bytes Encode(const Bytes& in, int capacity = 512)
{
    Bytes buffer(capacity);
    StoragePackRLE pack(buffer.data(), capacity);
    pack.Reset();
    pack.Write(const_cast<uint8_t*>(in.data()), int(in.size()));
    buffer.resize(pack.Size());
    return buffer;
}

// Decodes `count` bytes from the coded bytes; the argument is taken by value so the pack points
// into a buffer of its own.
Bytes Decode(Bytes coded, int count)
{
    StoragePackRLE pack(coded.data(), int(coded.size()));
    pack.Reset();
    Bytes out(count);
    pack.Read(out.data(), count);
    return out;
}

Bytes Repeat(size_t n, uint8_t v) { return Bytes(n, v); }

// Bytes 0, 1, 2 and so on, wrapping after 255, so no two neighbours are equal and the coder never
// finds a run.
Bytes Alternating(size_t n)
{
    Bytes b(n);
    for (size_t i = 0; i < n; i++)
        b[i] = static_cast<uint8_t>(i);
    return b;
}

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

} // namespace

// Each case is the exact coded stream. A group byte with the high bit set is a run, 0x80 plus its
// length, followed by the byte; a group byte without it counts the literal bytes that follow. Runs
// and literal groups both stop at 120, so 121 fives give 0xF8 (0x80 + 120) and then 0x81 for the
// last five. The last byte written is held back uncoded, so a single byte codes to nothing.
TEST(StorageRle, EncodedGroups)
{
    Bytes all = Alternating(130);
    Bytes lit120(all.begin(), all.begin() + 120), lit10(all.begin() + 120, all.end());
    // A pair already codes as a run, as the run-after-run case shows.
    struct Case {
        const char* what;
        Bytes in;
        Bytes coded;
    } cases[] = {
        {"run then held byte", {7, 7, 7, 7, 9}, {0x84, 7}},
        {"literals", {1, 2, 3}, {0x02, 1, 2}},
        {"121 equal then other", Concat({Repeat(121, 5), {6}}), {0xF8, 5, 0x81, 5}},
        {"130 different then one more", Concat({Alternating(130), {200}}),
         Concat({{0x78}, lit120, {0x0A}, lit10})},
        {"run after run", {5, 5, 6, 6, 1}, {0x82, 5, 0x82, 6}},
        {"one byte", {9}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Encode(c.in), c.coded) << c.what;
}

// Mixes long literals, a run of 250 zeros and short runs; decoding one byte fewer than was written
// must give back everything but the held final 42.
TEST(StorageRle, DecodingReproducesAllButTheHeldByte)
{
    Bytes in = Concat({Alternating(300), Repeat(250, 0), {1, 1, 2}, Repeat(3, 9), Alternating(7), {42}});
    Bytes coded = Encode(in, 2048);
    Bytes out = Decode(coded, int(in.size()) - 1);
    EXPECT_EQ(out, Bytes(in.begin(), in.end() - 1));

    // Skip counts decoded bytes, not coded ones: 301 passes the 300 literals and the first zero,
    // so the two reads land inside the zero run.
    StoragePackRLE pack(coded.data(), int(coded.size()));
    pack.Skip(301);
    uint8_t b[2];
    pack.Read(b, 2);
    EXPECT_EQ(b[0], 0);
    EXPECT_EQ(b[1], 0);
}

TEST(StorageRle, ReadsStopAtTheStoredBytes)
{
    // Codes to 0x83 3 0x83 4, four bytes, with the final 0 held back.
    Bytes coded = Encode({3, 3, 3, 4, 4, 4, 0}, 64);
    coded.resize(64, 0x85); // what lies behind the stored bytes is not decoded
    StoragePackRLE pack(coded.data(), 64);
    // Only those four bytes count as stored. Reads past them yield zeros instead of decoding the
    // 0x85 filler as runs, and an oversized skip also leaves reads at zero.
    pack.SetStoredSize(4);
    Bytes out(20);
    pack.Read(out.data(), 20);
    EXPECT_EQ(out, Concat({{3, 3, 3, 4, 4, 4}, Repeat(14, 0)}));
    pack.Skip(0x7FFFFFFF);
    EXPECT_EQ(pack.ReadU32(), 0u);
}

TEST(StorageRle, WritesNeverPassTheCapacity)
{
    // The six bytes past the pack's 10-byte capacity are preset to 0xEE to show that an
    // overflowing write leaves them untouched.
    Bytes buffer(16, 0xEE);
    StoragePackRLE pack(buffer.data(), 10);
    pack.Reset();
    Bytes in = Alternating(40);
    pack.Write(in.data(), int(in.size()));
    EXPECT_TRUE(pack.Overflowed());
    EXPECT_LE(pack.Size(), 10);
    EXPECT_EQ(Bytes(buffer.begin() + 10, buffer.end()), Repeat(6, 0xEE));
    // Reset clears the overflow flag as well as the position.
    pack.Reset();
    EXPECT_FALSE(pack.Overflowed());
}

TEST(StoragePacks, PlainPackTypedValuesAndBounds)
{
    // The pack gets 9 of the buffer's 12 bytes. The first three values take 1 + 2 + 4 bytes,
    // leaving 2 for the U32, which keeps only its low bytes 0xDD 0xCC (little-endian) and leaves
    // buffer[9] untouched.
    Bytes buffer(12);
    Pack p(buffer.data(), 9);
    p.WriteS8(-2);
    p.WriteU16(0xBEEF);
    p.WriteS32(-123456);
    p.WriteU32(0xAABBCCDD); // only 2 bytes fit
    EXPECT_EQ(p.Size(), 9);
    EXPECT_EQ(buffer[9], 0);
    p.Reset();
    EXPECT_EQ(p.ReadS8(), -2);
    EXPECT_EQ(p.ReadU16(), 0xBEEF);
    EXPECT_EQ(p.ReadS32(), -123456);
    // Bytes past the capacity read as zero, so the cut U32 comes back as 0xCCDD.
    EXPECT_EQ(p.ReadU32(), 0xCCDDu);
    // Skip stops at the capacity rather than moving past it.
    p.Skip(100);
    EXPECT_EQ(p.Size(), 9);

    Bytes other(12);
    Pack q(other.data(), 12);
    p.Reset();
    // Copies 7 bytes from p into q, advancing both packs by 7.
    q.Read(&p, 7);
    EXPECT_EQ(Bytes(other.begin(), other.begin() + 7), Bytes(buffer.begin(), buffer.begin() + 7));
    EXPECT_EQ(p.Size(), 7);
    EXPECT_EQ(q.Size(), 7);
}

// SetBuffer moves the pack onto another buffer from its start; the old one keeps
// what was written to it. SetID and GetID keep the pack's id.
TEST(StoragePacks, SetBufferStartsOverOnTheNewBuffer)
{
    Bytes first(8), second(8);
    Pack p(first.data(), 8);
    p.SetID(3);
    p.WriteU16(0x1234);
    p.SetBuffer(second.data());
    EXPECT_EQ(p.Size(), 0);
    p.WriteU8(0x56);
    // The U16 reached the first buffer low byte first.
    EXPECT_EQ(first, (Bytes{0x34, 0x12, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(second, (Bytes{0x56, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(p.GetID(), 3);
}

namespace {

// Stands in for an actor: the resolver reads its class and index straight from it.
struct FakeActor {
    int actorClass, index;
};
// Class 0 holds one actor and class 1 five, matching g_counts, which gives zero for classes 2 to
// 8.
FakeActor g_actors[2][5] = {{{0, 0}}, {{1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}}};
int g_counts[9] = {1, 5, 0, 0, 0, 0, 0, 0, 0};

// The three callbacks map an actor to its (class, index), give the number of actors in a class,
// and map (class, index) back to an actor.
const ActorRefResolver kResolver = {
    [](CActor* a, int& c, int& i) {
        auto* f = reinterpret_cast<FakeActor*>(a);
        c = f->actorClass;
        i = f->index;
    },
    [](int c) { return g_counts[c]; },
    [](int c, int i) { return reinterpret_cast<CActor*>(&g_actors[c][i]); },
};

} // namespace

TEST(StoragePacks, ActorReferences)
{
    // The resolver is static on Pack, so it is set for this test and cleared at its end to keep
    // these fakes out of later tests.
    Pack::SetActorResolver(&kResolver);
    Bytes buffer(512);
    StoragePack pack(buffer.data(), 512);
    pack.Reset();
    pack.WriteEx(nullptr);
    pack.WriteEx(reinterpret_cast<CActor*>(&g_actors[1][4]));
    // Each pair is written as two S32s, the layout ReadEx reads a reference from. The pairs are an
    // index equal to the count, a negative index, a class past g_counts, a negative class and a
    // class with no actors, and each must resolve to null.
    const int forged[][2] = {{1, 5}, {1, -1}, {9, 0}, {-7, 0}, {2, 0}};
    for (auto& f : forged) {
        pack.WriteS32(f[0]);
        pack.WriteS32(f[1]);
    }
    pack.WriteU32(0x11111111);
    // A final zero byte keeps the marker from being the last byte written, which the coder holds
    // back.
    pack.WriteU8(0);
    pack.Reset();
    // Each read starts from a non-null pointer, so a null result shows that ReadEx overwrote it.
    CActor* a = reinterpret_cast<CActor*>(&g_actors[0][0]);
    pack.ReadEx(&a);
    EXPECT_EQ(a, nullptr);
    pack.ReadEx(&a);
    EXPECT_EQ(a, reinterpret_cast<CActor*>(&g_actors[1][4]));
    for (auto& f : forged) {
        a = reinterpret_cast<CActor*>(&g_actors[0][0]);
        pack.ReadEx(&a);
        EXPECT_EQ(a, nullptr) << f[0] << "," << f[1];
    }
    EXPECT_EQ(pack.ReadU32(), 0x11111111u); // every reference kept the stream aligned
    Pack::SetActorResolver(nullptr);
}

namespace {

// Each test gets its own game folders and a manager whose packs start cleared.
struct StorageMgrTest : ::testing::Test {
    GameDirs dirs;
    StorageMgr mgr;
    void SetUp() override
    {
        ASSERT_EQ(mgr.Init(), 0);
        mgr.ClearAllPacks();
    }

    // Stores `bytes` as pack 0 after clearing every pack; the pack's size counts only after
    // CommitPackChanges.
    void SaveCheckpoint(const Bytes& bytes)
    {
        mgr.ClearAllPacks();
        StoragePack* p = mgr.SetCurrentPack(0);
        p->Reset();
        p->Write(const_cast<uint8_t*>(bytes.data()), int(bytes.size()));
        mgr.CommitPackChanges();
    }
    // Reads n decoded bytes of pack 0 from its start.
    Bytes ReadCheckpoint(int n)
    {
        StoragePack* p = mgr.SetCurrentPack(0);
        p->Reset();
        Bytes out(n);
        p->Read(out.data(), n);
        return out;
    }
    bool BlockIsZero() { return std::all_of(mgr.m_pData, mgr.m_pData + StorageMgr::BLOCK_SIZE, [](uint8_t b) { return b == 0; }); }
};

// A checkpoint-like stream: a leading word, four small bytes, 300 varied bytes with a zero at
// every seventh, and three words as a trailer.
Bytes Checkpoint()
{
    datakit::ByteWriter w;
    w.u32(0x11223344);
    w.u8(2);
    w.u8(6);
    w.u8(1);
    w.u8(0);
    for (int i = 0; i < 300; i++)
        w.u8(i % 7 == 0 ? 0 : i);
    w.u32(0x11111111);
    w.u32(0x11223344);
    w.u32(0x22222222);
    return w.data();
}

} // namespace

// The file is an 8-byte header, then the block's 6-byte header, then the stored pack. file[8], the
// block's first byte, must be 43, and file[10..11] (little-endian) must hold 6 + stored.
TEST_F(StorageMgrTest, SaveAndLoadBack)
{
    EXPECT_EQ(mgr.PackSize(0), 0);
    Bytes cp = Checkpoint();
    SaveCheckpoint(cp);
    int stored = mgr.PackSize(0);
    EXPECT_GT(stored, 3);
    ASSERT_EQ(mgr.SaveToFile(), 0);
    Bytes file = dirs.Get(KFile_Save);
    ASSERT_EQ(file.size(), size_t(8 + 6 + stored));
    EXPECT_EQ(file[8], 43);
    EXPECT_EQ(file[10] | (file[11] << 8), 6 + stored);

    // A second manager loads the file and must see the same pack size and the same block bytes.
    StorageMgr other;
    ASSERT_EQ(other.Init(), 0);
    ASSERT_EQ(other.LoadFromFile(), 0);
    EXPECT_EQ(other.PackSize(0), stored);
    EXPECT_EQ(memcmp(other.m_pData, mgr.m_pData, 6 + stored), 0);
    StoragePack* p = other.SetCurrentPack(0);
    p->Reset();
    Bytes back(cp.size());
    p->Read(back.data(), int(back.size()));
    // All but the held last byte of the trailer; that one reads as 0.
    EXPECT_EQ(Bytes(back.begin(), back.end() - 1), Bytes(cp.begin(), cp.end() - 1));
    EXPECT_EQ(back.back(), 0);
}

// A block built by the data kit rather than the manager must load and decode to the whole
// checkpoint, the last byte included.
TEST_F(StorageMgrTest, DataKitCheckpointLoads)
{
    Bytes cp = Checkpoint();
    dirs.Put(KFile_Save, datakit::BuildCheckpointFile(datakit::BuildCheckpointBlock(cp)));
    ASSERT_EQ(mgr.LoadFromFile(), 0);
    EXPECT_EQ(ReadCheckpoint(int(cp.size())), cp);
}

// Every failed load returns its code and leaves the block zeroed and pack 0 empty. The codes are
// -102 for a missing file or wrong magic, -101 for a bad CRC, version 42 or an oversized pack, and
// -100 for a cut file.
TEST_F(StorageMgrTest, FailedLoadsLeaveAnEmptyBlock)
{
    Bytes block = datakit::BuildCheckpointBlock(Checkpoint());
    Bytes good = datakit::BuildCheckpointFile(block);
    // Block bytes 4 and 5 are set to the block's own size, a pack length the block cannot hold.
    Bytes longPack = block;
    longPack[4] = static_cast<uint8_t>(block.size()); // pack length beyond S
    longPack[5] = static_cast<uint8_t>(block.size() >> 8);
    // Flipping file byte 20 lands in the pack data, past the 8 + 6 header bytes, so only the CRC
    // check can catch it.
    struct Case {
        const char* what;
        Bytes file;
        int code;
    } cases[] = {
        {"missing", {}, -102},
        {"bad magic", [&] { Bytes f = good; f[1] ^= 1; return f; }(), -102},
        {"bad CRC", [&] { Bytes f = good; f[20] ^= 1; return f; }(), -101},
        {"version 42", datakit::BuildCheckpointFile(datakit::BuildCheckpointBlock(Checkpoint(), 42)), -101},
        {"pack longer than the block", datakit::BuildCheckpointFile(longPack), -101},
    };
    std::vector<Case> all(std::begin(cases), std::end(cases));
    // The cuts fall inside the 8-byte file header (3, 4, 7), at its end (8), inside the block
    // header (11, 12) and one byte short of the whole file.
    for (size_t cut : {size_t(3), size_t(4), size_t(7), size_t(8), size_t(11), size_t(12), good.size() - 1})
        all.push_back({"truncated", Bytes(good.begin(), good.begin() + cut), -100});
    for (const Case& c : all) {
        // Each case starts from a loaded checkpoint, which the failed load must clear.
        dirs.Put(KFile_Save, datakit::BuildCheckpointFile(block));
        ASSERT_EQ(mgr.LoadFromFile(), 0);
        ASSERT_GT(mgr.PackSize(0), 3);
        if (c.file.empty())
            std::filesystem::remove(dirs.Host(KFile_Save));
        else
            dirs.Put(KFile_Save, c.file);
        EXPECT_EQ(mgr.LoadFromFile(), c.code) << c.what;
        EXPECT_TRUE(BlockIsZero()) << c.what;
        EXPECT_EQ(mgr.PackSize(0), 0) << c.what;
    }
}

// Loading the shorter save after the longer one must leave every block byte past 6 + stored at
// zero, with nothing left of the older pack.
TEST_F(StorageMgrTest, ShorterSaveLeavesNothingOfTheLongerOne)
{
    SaveCheckpoint(Checkpoint());
    ASSERT_EQ(mgr.SaveToFile(), 0);
    ASSERT_EQ(mgr.LoadFromFile(), 0);
    SaveCheckpoint({0x44, 0x33, 0x22, 0x11, 1, 1, 0, 0, 0});
    ASSERT_EQ(mgr.SaveToFile(), 0);
    ASSERT_EQ(mgr.LoadFromFile(), 0);
    int stored = mgr.PackSize(0);
    EXPECT_TRUE(std::all_of(mgr.m_pData + 6 + stored, mgr.m_pData + StorageMgr::BLOCK_SIZE, [](uint8_t b) { return b == 0; }));
}

TEST_F(StorageMgrTest, OverflowingCheckpointIsNotStored)
{
    // 20000 bytes with no equal neighbours do not fit the block, so the commit stores nothing, and
    // saving and loading keep pack 0 empty.
    Bytes huge = Alternating(20000);
    SaveCheckpoint(huge);
    EXPECT_EQ(mgr.PackSize(0), 0);
    ASSERT_EQ(mgr.SaveToFile(), 0);
    ASSERT_EQ(mgr.LoadFromFile(), 0);
    EXPECT_EQ(mgr.PackSize(0), 0);
}

// ClearAllPacks and RemovePack(0) both empty pack 0, and removing it leaves pack 1 empty too.
TEST_F(StorageMgrTest, ClearAndRemove)
{
    SaveCheckpoint(Checkpoint());
    EXPECT_GT(mgr.PackSize(0), 3);
    mgr.ClearAllPacks();
    EXPECT_EQ(mgr.PackSize(0), 0);
    SaveCheckpoint(Checkpoint());
    mgr.RemovePack(0);
    EXPECT_EQ(mgr.PackSize(0), 0);
    EXPECT_EQ(mgr.PackSize(1), 0);
}
