// Level descriptors read from level archives made by the data kit.
#include <gtest/gtest.h>

#include <cstring>

#include "BarWriter.h"
#include "GameDirs.h"
#include "LevelDescriptor.h"
#include "LevelWriter.h"
#include "common/FileHeader.h"
#include "common/LZMAFile.h"

using namespace datakit;

namespace {

// Every fixture load writes its file under this path in GameDirs before reading it back.
const char kLevel[] = "/Res/level03.bar";

// Every value is offset by k so that the two missions differ. Pickpocketing is set only for
// mission 1 and interrogation only for mission 0, and ambient slots 1 and 3 hold -1.
LevelMissionParams Mission(int k)
{
    LevelMissionParams m;
    m.fog = 0x00102030u + k;
    m.minimap[0] = 10 + k;
    m.minimap[1] = 20 + k;
    m.minimap[2] = 300 + k;
    m.minimap[3] = 400 + k;
    m.pickpocketing = k == 1;
    m.pauseSound = 70 + k;
    m.ambient[0] = 5 + k;
    m.ambient[1] = -1;
    m.ambient[2] = 7;
    m.ambient[3] = -1;
    m.interrogation = k == 0;
    return m;
}

// Mission 0 gets one list of each kind of exclusion and mission 1 gets none. Each mission adds the
// twelve parameters that MissionParams produces, 24 in all.
LevelDescriptorData TwoMissions()
{
    LevelDescriptorData d;
    LevelMissionExclusions a;
    a.animations = {3, 60000};
    a.textures = {100, 1200};
    a.meshGroups = {2};
    a.characters = {4, 5, 6};
    d.missions = {a, LevelMissionExclusions{}};
    for (int k = 0; k < 2; k++) {
        auto p = MissionParams(Mission(k));
        d.params.insert(d.params.end(), p.begin(), p.end());
    }
    return d;
}

// Block i is 10 + 5i bytes, all equal to i: 10 bytes of 0, then 15 bytes of 1. A block's size and
// first byte therefore identify it.
std::vector<std::vector<uint8_t>> Blocks(size_t n)
{
    std::vector<std::vector<uint8_t>> blocks;
    for (size_t i = 0; i < n; i++)
        blocks.push_back(std::vector<uint8_t>(10 + 5 * i, static_cast<uint8_t>(i)));
    return blocks;
}

// The archive's five entries are the descriptor, then {1, 2, 3}, {4} and an empty entry, and last
// the mission table holding the blocks.
std::vector<uint8_t> Archive(const LevelDescriptorData& d, size_t blocks)
{
    return BuildLevelArchive(BuildLevelDescriptor(d), {{1, 2, 3}, {4}, {}}, Blocks(blocks));
}

// The fixture owns whatever descriptor lands in slot and deletes it on teardown. level receives
// the minimap, pickpocketing and interrogation arrays that a load produces.
struct LevelDescriptorTest : ::testing::Test {
    GameDirs dirs;
    FileHeader header;
    LevelMissionArrays level;
    LevelDescriptor* slot = nullptr;

    void TearDown() override { delete slot; }
    int Load(const std::vector<uint8_t>& file)
    {
        dirs.Put(kLevel, file);
        // Returns 0 on success or a negative code. The tests below expect slot to stay null after
        // every failure.
        return LevelDescriptor::SafeLoadInto(slot, kLevel, header, &level);
    }
    // Gives the level arrays that a failed load must leave alone.
    void GiveLevelOldArrays()
    {
        // The distinct values 9, 7 and 8 let each array be checked for being left untouched by a
        // failed load.
        level.ReplaceMissionArrays(new int[4]{9, 9, 9, 9}, new u8[1]{7}, new u8[1]{8});
    }
    void ExpectOldArraysKept()
    {
        ASSERT_NE(level.levelMinimapCoords, nullptr);
        EXPECT_EQ(level.levelMinimapCoords[0], 9);
        EXPECT_EQ(level.m_bHasPickpocketing[0], 7);
        EXPECT_EQ(level.m_bHasInterrogation[0], 8);
    }
};

} // namespace

TEST_F(LevelDescriptorTest, ReadsEntriesMissionsExclusionsAndParameters)
{
    std::vector<uint8_t> file = Archive(TwoMissions(), 2);
    ASSERT_EQ(Load(file), 0);
    LevelDescriptor& d = *slot;

    // The outer table and the mission table, checked against the bytes they point at.
    FileHeader outer;
    // Reopens the archive on its own to read the outer table, so the descriptor's offsets and
    // sizes are compared with what the file itself records.
    LZMAFile* f = LZMAFile::Open(kLevel, 0, 0, false);
    ASSERT_EQ(outer.LoadHeader(f, 0), 0);
    LZMAFile::Close(f);
    for (int i = 0; i < 5; i++) {
        EXPECT_EQ(d.filesOffsets[i], outer.GetOffset(i)) << i;
        EXPECT_EQ(d.filesSizes[i], outer.GetSize(i)) << i;
    }
    EXPECT_EQ(d.filesSizes[1], 3u);
    // Entry 1 is {1, 2, 3}, so its third byte is 3. This checks that the offset points at the data
    // and does not merely match a table.
    EXPECT_EQ(file[d.filesOffsets[1] + 2], 3);
    ASSERT_EQ(d.missionsNumber, 2);
    for (int m = 0; m < 2; m++) {
        // Mission m's block is 10 + 5m bytes whose first byte is m, and it lies inside entry 4,
        // the mission table.
        EXPECT_EQ(d.missionSizes[m], 10u + 5 * m);
        EXPECT_EQ(file[d.missionOffsets[m]], m);
        EXPECT_GE(d.missionOffsets[m], d.filesOffsets[4]);
    }
    // The blocks follow each other without a gap: block 1 starts right after the 10 bytes of block
    // 0.
    EXPECT_EQ(d.missionOffsets[1], d.missionOffsets[0] + 10);

    ASSERT_EQ(d.nbExcludedAnimations[0], 2);
    EXPECT_EQ(d.excludedAnimations[0][1], 60000);
    ASSERT_EQ(d.nbExcludedTextures[0], 2);
    EXPECT_EQ(d.excludedTextures[0][1], 1200);
    ASSERT_EQ(d.nbExcludedMeshGroups[0], 1);
    EXPECT_EQ(d.excludedMeshGroups[0][0], 2);
    ASSERT_EQ(d.nbExcludedChrs[0], 3);
    EXPECT_EQ(d.excludedChrs[0][2], 6);

    // Two missions at twelve parameters each.
    EXPECT_EQ(d.levelParamsNumber, 24);
    for (int m = 0; m < 2; m++) {
        LevelMissionParams p = Mission(m);
        EXPECT_EQ(d.levelFog[m], p.fog);
        for (int k = 0; k < 4; k++)
            EXPECT_EQ(level.levelMinimapCoords[4 * m + k], p.minimap[k]);
        EXPECT_EQ(level.m_bHasPickpocketing[m], p.pickpocketing ? 1 : 0);
        EXPECT_EQ(level.m_bHasInterrogation[m], p.interrogation ? 1 : 0);
        // Each mission has six audio slots. ambient[0] lands in slot 1, ambient[2] in slot 3 and
        // the pause sound in slot 5, while slots 0, 2 and 4 read -1.
        const s32* audio = d.levelAudio[m];
        EXPECT_EQ(audio[0], -1);
        EXPECT_EQ(audio[1], p.ambient[0]);
        EXPECT_EQ(audio[2], -1);
        EXPECT_EQ(audio[3], 7);
        EXPECT_EQ(audio[4], -1);
        EXPECT_EQ(audio[5], p.pauseSound);
    }
}

// Mission 1 had empty exclusion lists, so it gets a zero count and null pointers rather than empty
// arrays.
TEST_F(LevelDescriptorTest, MissionWithoutExclusionsStoresNoArrays)
{
    ASSERT_EQ(Load(Archive(TwoMissions(), 2)), 0);
    EXPECT_EQ(slot->nbExcludedAnimations[1], 0);
    EXPECT_EQ(slot->excludedAnimations[1], nullptr);
    EXPECT_EQ(slot->excludedTextures[1], nullptr);
    EXPECT_EQ(slot->excludedMeshGroups[1], nullptr);
    EXPECT_EQ(slot->excludedChrs[1], nullptr);
}

TEST_F(LevelDescriptorTest, ParametersKeepTheirTypesAndTexts)
{
    LevelDescriptorData d = TwoMissions();
    // Extra parameters past the missions' twelve: every type, an empty and a real text.
    d.params.push_back(LevelParam::Byte(-3));
    d.params.push_back(LevelParam::Short(-300));
    d.params.push_back(LevelParam::Text(""));
    d.params.push_back(LevelParam::Text("rain"));
    // A type 9 parameter with no value keeps its type and reads back as 0.
    d.params.push_back(LevelParam{9, 0, {}});
    d.params.push_back(LevelParam::Int(-70000));
    ASSERT_EQ(Load(Archive(d, 2)), 0);
    LevelDescriptor& l = *slot;
    ASSERT_EQ(l.levelParamsNumber, 30);
    EXPECT_EQ(l.levelParams[24], -3);
    EXPECT_EQ(l.levelParams[25], -300);
    // Text parameters come back as pointers to their characters, so the empty text reads as an
    // empty string.
    EXPECT_STREQ(reinterpret_cast<const char*>(l.levelParams[26]), "");
    EXPECT_STREQ(reinterpret_cast<const char*>(l.levelParams[27]), "rain");
    EXPECT_EQ(l.levelParamsTypes[28], 9);
    EXPECT_EQ(l.levelParams[28], 0);
    EXPECT_EQ(l.levelParams[29], -70000);
}

// The cases expect four or six entries to give -4 and no descriptor, while five entries load.
TEST_F(LevelDescriptorTest, OuterTableNeedsExactlyFiveEntries)
{
    std::vector<uint8_t> desc = BuildLevelDescriptor(TwoMissions());
    std::vector<uint8_t> table = BuildBar(Blocks(2));
    struct Case {
        std::vector<std::vector<uint8_t>> entries;
        int expected;
    } cases[] = {
        {{desc, {1}, {2}, table}, -4},
        {{desc, {1}, {2}, {3}, table, {5}}, -4},
        {{desc, {1}, {2}, {3}, table}, 0},
    };
    for (const Case& c : cases) {
        // A loaded slot is not reloaded, so each case starts from null.
        delete slot;
        slot = nullptr;
        EXPECT_EQ(Load(BuildBar(c.entries)), c.expected) << c.entries.size();
        EXPECT_EQ(slot != nullptr, c.expected == 0);
    }
}

// Every case must fail with its own code, leave slot null and keep the level's old arrays.
TEST_F(LevelDescriptorTest, MalformedDescriptorsAreRejected)
{
    auto withParams = [](std::vector<LevelParam> params) {
        LevelDescriptorData d = TwoMissions();
        d.params = params;
        return d;
    };
    auto twelve = MissionParams(Mission(0));
    // Builds both missions' parameters with mission 0's fog replaced by a parameter of another
    // type. The cases expect byte, short and text fogs all to be rejected.
    auto fogAs = [&](LevelParam fog) {
        auto p = twelve;
        p[0] = fog;
        p.insert(p.end(), twelve.begin(), twelve.end());
        return p;
    };
    // Eleven parameters, so a second mission built from them leaves the list one short of 24.
    std::vector<LevelParam> eleven(twelve.begin(), twelve.end() - 1);
    // The cases expect six missions to be refused even with twelve parameters each.
    LevelDescriptorData sixMissions;
    sixMissions.missions.resize(6);
    for (int m = 0; m < 6; m++)
        sixMissions.params.insert(sixMissions.params.end(), twelve.begin(), twelve.end());
    LevelDescriptorData negativeTextures = TwoMissions();
    negativeTextures.missions.clear();
    negativeTextures.missions.resize(2);

    // The mission table's last block claims bytes that lie past the archive's
    // last entry, in trailing bytes of the file.
    std::vector<uint8_t> blockPastTable = [] {
        // Declares three entries starting at 0, 10 and 45, while the two blocks that follow cover
        // only 25 bytes. The file is then padded with 20 trailing bytes of 9.
        std::vector<uint8_t> table = BuildBarTable(3, {0, 10, 45});
        for (const auto& b : Blocks(2))
            table.insert(table.end(), b.begin(), b.end());
        std::vector<uint8_t> file = BuildBar({BuildLevelDescriptor(TwoMissions()), {1}, {2}, {3}, table});
        file.resize(file.size() + 20, 9);
        return file;
    }();

    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        int expected;
    } cases[] = {
        {"fog of type 1", Archive(withParams(fogAs(LevelParam::Byte(5))), 2), -6},
        {"fog of type 2", Archive(withParams(fogAs(LevelParam::Short(5))), 2), -6},
        {"fog as text", Archive(withParams(fogAs(LevelParam::Text("x"))), 2), -6},
        // Six per mission passed the old check but twelve are read.
        {"six per mission", Archive(withParams({twelve}), 2), -6},
        {"eleven per mission", Archive(withParams([&] {
                                           auto p = twelve;
                                           p.insert(p.end(), eleven.begin(), eleven.end());
                                           return p;
                                       }()),
                                       2),
         -6},
        {"six missions", Archive(sixMissions, 6), -6},
        {"mission table one short", Archive(TwoMissions(), 1), -104},
        {"mission table one long", Archive(TwoMissions(), 3), -104},
        {"only empty entries", BuildBar({{}, {}, {}, {}, {}}), -5},
        {"mission table cut off", BuildBar({BuildLevelDescriptor(TwoMissions()), {1}, {2}, {3}, {}}), -103},
        {"mission block past its entry", blockPastTable, -104},
    };
    for (Case& c : cases) {
        // The old arrays are given before every case, so each failure is checked against the same
        // values.
        GiveLevelOldArrays();
        EXPECT_EQ(Load(c.file), c.expected) << c.what;
        EXPECT_EQ(slot, nullptr) << c.what;
        ExpectOldArraysKept();
    }
}

TEST_F(LevelDescriptorTest, NegativeCountsAndLengthsAreRejected)
{
    // Raw descriptor bytes, for counts the writer never produces.
    auto descriptor = [](int16_t textures, int16_t groups, int16_t chrs, int16_t textLength) {
        // Hand-built descriptor for one mission with the given exclusion counts and 13 parameters:
        // the twelve of Mission(0), plus a final type 4 entry whose 16-bit length is written low
        // byte first and followed by one byte of text.
        ByteWriter w;
        w.bytes(BuildBarTable(1, {0}));
        w.s16(1);
        w.u16(0);
        w.s16(textures);
        w.s16(groups);
        w.s16(chrs);
        w.s32(0);
        w.s16(13);
        std::vector<uint8_t> out = w.data();
        for (const LevelParam& p : MissionParams(Mission(0)))
            WriteLevelParam(out, p);
        out.push_back(4);
        // A length of -1 becomes 0xFFFF across these two bytes.
        out.push_back(static_cast<uint8_t>(textLength));
        out.push_back(static_cast<uint8_t>(textLength >> 8));
        out.push_back('a');
        return BuildLevelArchive(out, {}, Blocks(1));
    };
    struct Case {
        int16_t textures, groups, chrs, textLength;
        int expected;
    } cases[] = {
        {0, 0, 0, 1, 0}, {-1, 0, 0, 1, -6}, {0, -2, 0, 1, -6}, {0, 0, -32768, 1, -6}, {0, 0, 0, -1, -6},
    };
    // Only all-zero counts with a length of 1 load. Any negative count, or a length that is
    // negative as a signed value, gives -6.
    for (const Case& c : cases) {
        EXPECT_EQ(Load(descriptor(c.textures, c.groups, c.chrs, c.textLength)), c.expected)
            << c.textures << " " << c.groups << " " << c.chrs << " " << c.textLength;
        // The slot is freed after every case, since the first case loads and a loaded slot would
        // be kept.
        delete slot;
        slot = nullptr;
    }
}

TEST_F(LevelDescriptorTest, DescriptorMustNotReadPastItsEntry)
{
    // Two missions' worth of exclusion lists but a descriptor cut after the first:
    // the rest would come from the following entries.
    std::vector<uint8_t> desc = BuildLevelDescriptor(TwoMissions());
    // Cutting 30 bytes leaves the exclusion lists claiming more than the entry holds. The 400
    // bytes of the next entry would otherwise supply them.
    desc.resize(desc.size() - 30);
    EXPECT_EQ(Load(BuildLevelArchive(desc, {std::vector<uint8_t>(400, 3)}, Blocks(2))), -6);
}

TEST_F(LevelDescriptorTest, MissingFileAndUnreadableEntries)
{
    // A path with no file gives -3 and leaves slot null.
    EXPECT_EQ(LevelDescriptor::SafeLoadInto(slot, "/Res/level09.bar", header, &level), -3);
    EXPECT_EQ(slot, nullptr);
    // An empty entry 0 has no table to read.
    EXPECT_EQ(Load(BuildLevelArchive({}, {}, Blocks(1))), -6);
}

TEST_F(LevelDescriptorTest, LoadedDescriptorIsKeptAndFailedOneRemoved)
{
    ASSERT_EQ(Load(Archive(TwoMissions(), 2)), 0);
    LevelDescriptor* first = slot;
    int* minimap = level.levelMinimapCoords;
    // A second load of a loaded level changes nothing, even with another file behind it.
    dirs.Put(kLevel, {1, 2, 3});
    EXPECT_EQ(LevelDescriptor::SafeLoadInto(slot, kLevel, header, &level), 0);
    EXPECT_EQ(slot, first);
    EXPECT_EQ(level.levelMinimapCoords, minimap);

    // Without the safe variant a failed load stays in the slot, partly filled.
    LevelDescriptor* other = nullptr;
    dirs.Put("/Res/level04.bar", Archive(TwoMissions(), 1));
    // With a mission table one block short, LoadInto returns -104 but leaves a partly built
    // descriptor, with its mission count already read, for the caller to delete. The level's
    // minimap array is still the first one.
    EXPECT_EQ(LevelDescriptor::LoadInto(other, "/Res/level04.bar", header, &level), -104);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->missionsNumber, 2);
    EXPECT_EQ(level.levelMinimapCoords, minimap);
    delete other;
}

TEST_F(LevelDescriptorTest, LevelWithoutMissions)
{
    // An archive with no missions and no blocks loads, with zero missions and zero parameters.
    ASSERT_EQ(Load(Archive(LevelDescriptorData{}, 0)), 0);
    EXPECT_EQ(slot->missionsNumber, 0);
    EXPECT_EQ(slot->levelParamsNumber, 0);
}
