// Mission resources written by the data kit and read back into their tables.
#include <gtest/gtest.h>

#include <cstring>

#include "CGameResource.h"
#include "GameDirs.h"
#include "MissionResourceWriter.h"
#include "common/LZMAFile.h"

using namespace datakit;

namespace {

// Path the fixture writes the resource to and opens it from; each Load in a test replaces the
// bytes the previous Load left there.
const char kFile[] = "/Res/mission.bin";
// The resource sits behind other mission data; loading starts at the stream's position.
const size_t kPrefix = 7;

// Stands in for the level's random source: getRand counts its calls, keeps the bounds it was last
// asked for and returns the fixed draw, so a test picks which weighted script wins and can check
// the range requested.
class FakeLevel : public IResourceLevel {
public:
    int draw = 0;
    int calls = 0, lastA = -1, lastB = -1;
    int getRand(int a, int b) override
    {
        ++calls;
        lastA = a;
        lastB = b;
        return draw;
    }
};

// Builds a cutscene action with cls 3, name 40 and sync 1 fixed, so tests vary only type, time and
// params; LoadsEveryTable checks that cls and name come back as 3 and 40.
ResCutsceneAction Action(int16_t type, int16_t time, std::vector<int16_t> params = {})
{
    ResCutsceneAction a;
    a.type = type;
    a.cls = 3;
    a.name = 40;
    a.sync = 1;
    a.time = time;
    a.params = params;
    return a;
}

// One resource that fills every table with awkward cases: children with negative offsets, a
// duplicate waypoint id, a negative category id, an empty string, an action without params, a
// negative cutscene time, a time that overflows once converted, and a second cutscene so the
// shared action storage can be checked.
MissionResource Sample()
{
    MissionResource r;
    ResWaypoint a;
    a.id = 11;
    a.script = 4;
    a.type = 2;
    a.x = 100;
    a.y = 200;
    a.z = 5;
    a.flags = -2;
    a.areaMode = 1;
    a.radius1 = 300;
    a.radius2 = 400;
    a.props = {8, 9};
    a.links = {12};
    // Each child is stored relative to its waypoint: the first child {6, 10, -20, 3} under a
    // waypoint at (100, 200) loads as x 110, y 180, z 3, flags 6.
    a.children = {{{6, 10, -20, 3}}, {{0, -100, 0, 7}}};
    ResWaypoint b;
    b.id = 12;
    b.x = -50;
    b.links = {11, 13};
    ResWaypoint c;
    c.id = 12; // a second waypoint of the same id
    c.props = {1};
    c.children = {{{0, 1, 1, 1}}};
    r.waypoints = {a, b, c};
    r.categories = {{5, {1, 2, 3}}, {-6, {4, 5, 6}}};
    r.strings = {{70, "abc"}, {71, ""}, {72, "hello"}};
    ResScript s1;
    s1.id = 1;
    s1.prob = 10;
    s1.categ = 2;
    s1.stance = 1;
    s1.actions = {{100, {1, 2}}, {101, {}}};
    // s2 starts as a copy of s1, so it keeps prob 10 and stance 1; only id, category and actions
    // differ.
    ResScript s2 = s1;
    s2.id = 2;
    s2.categ = 9;
    s2.actions = {{102, {3}}};
    r.scripts = {s1, s2};
    ResCutscene cs;
    cs.id = 33;
    cs.finalOnly = 1;
    cs.actors = {{{1, 2, 0, -1}}, {{3, 4, 2, 0}}};
    // Times 16, 17 and -5 load as 20, 21 and -5 (see CutsceneTimesAreConvertedOnce).
    cs.actions = {Action(1, 16, {5, 6}), Action(2, 17), Action(3, -5)};
    cs.finalActions = {Action(4, 30000, {7})};
    ResCutscene cs2;
    cs2.id = 34;
    cs2.actions = {Action(5, 0)};
    r.cutscenes = {cs, cs2};
    return r;
}

// level is declared before res because res is constructed with its address; members are built in
// declaration order and destroyed in reverse, so level outlives res.
struct MissionResourceTest : ::testing::Test {
    GameDirs dirs;
    FakeLevel level;
    CGameResource res{&level};

    // Writes kPrefix bytes of 0xEE, the resource and one trailing byte, opens the file
    // uncompressed and skips the prefix, so the loader must start at the stream's current position
    // and stop at the resource's end; endPosition records where it stopped, and res.Load's code is
    // returned.
    int Load(const std::vector<uint8_t>& bytes)
    {
        std::vector<uint8_t> file;
        file.reserve(kPrefix + bytes.size() + 1);
        file.assign(kPrefix, 0xEE);
        file.insert(file.end(), bytes.begin(), bytes.end());
        file.push_back(0x5A); // what follows the resource in the block
        dirs.Put(kFile, file);
        LZMAFile* f = LZMAFile::Open(kFile, 0, 0, false);
        EXPECT_NE(f, nullptr);
        f->skip(kPrefix);
        int rc = res.Load(f);
        // Taken before Close, while the stream is still open.
        endPosition = f->ftell();
        LZMAFile::Close(f);
        return rc;
    }
    int endPosition = 0;
};

} // namespace

TEST_F(MissionResourceTest, LoadsEveryTable)
{
    std::vector<uint8_t> bytes = BuildMissionResource(Sample());
    ASSERT_EQ(Load(bytes), 0);
    // With kPrefix 7 the stream must stop at exactly 7 + bytes.size(): the trailing 0x5A is never
    // read.
    EXPECT_EQ(endPosition, int(kPrefix + bytes.size()));
    EXPECT_GT(res.m_bufferSize, 0);
    // The working pointer ends at the buffer's end, so the tables fill the buffer exactly.
    EXPECT_EQ(res.m_tmpBuff, res.m_buffer + res.m_bufferSize);

    ASSERT_EQ(res.m_nWaypoints, 3);
    const WAYPOINT& a = res.m_waypoints[0];
    EXPECT_EQ(a.id, 11);
    EXPECT_EQ(a.script, 4);
    EXPECT_EQ(a.type, 2);
    EXPECT_EQ(a.flags, -2);
    EXPECT_EQ(a.areaMode, 1);
    EXPECT_EQ(a.radius1, 300);
    EXPECT_EQ(a.radius2, 400);
    ASSERT_EQ(a.nProps, 2);
    EXPECT_EQ(a.pProps[1], 9);
    ASSERT_EQ(a.nLinks, 1);
    EXPECT_EQ(a.pLinks[0], 12);
    ASSERT_EQ(a.nChildren, 2);
    // Children are stored relative to their waypoint and become absolute; z stays.
    EXPECT_EQ(a.pChildren[0].x, 110);
    EXPECT_EQ(a.pChildren[0].y, 180);
    EXPECT_EQ(a.pChildren[0].z, 3);
    EXPECT_EQ(a.pChildren[0].flags, 6);
    EXPECT_EQ(a.pChildren[1].x, 0);
    EXPECT_EQ(a.pChildren[1].z, 7);
    // Runtime fields that the file does not carry start at zero.
    EXPECT_EQ(a.actorId, 0);
    EXPECT_EQ(a.timer, 0);
    // The variable parts of consecutive records follow each other.
    EXPECT_EQ(res.m_waypoints[1].pLinks, a.pLinks + 1);
    EXPECT_EQ(res.m_waypoints[1].pLinks[1], 13);
    // Waypoint 0 has two children and waypoint 1 none, so waypoint 2's children start two records
    // after waypoint 0's.
    EXPECT_EQ(res.m_waypoints[2].pChildren, a.pChildren + 2);
    EXPECT_EQ(res.m_waypoints[2].pChildren[0].x, 1);

    ASSERT_EQ(res.m_nCategs, 2);
    // Both categories in Sample carry three properties, and the table reports that count as 3.
    EXPECT_EQ(res.m_nCategProps, 3);
    EXPECT_EQ(res.m_pCategs[1].id, -6);
    EXPECT_EQ(res.m_pCategs[1].pProps[2], 6);

    ASSERT_EQ(res.m_nStrings, 3);
    EXPECT_EQ(res.m_pStrings[0].id, 70);
    EXPECT_STREQ(reinterpret_cast<const char*>(res.m_pStrings[0].pString), "abc");
    EXPECT_STREQ(reinterpret_cast<const char*>(res.m_pStrings[1].pString), "");
    EXPECT_STREQ(reinterpret_cast<const char*>(res.m_pStrings[2].pString), "hello");

    ASSERT_EQ(res.m_nScripts, 2);
    const SCRIPT& s = res.m_pScripts[0];
    EXPECT_EQ(s.prob, 10);
    EXPECT_EQ(s.categ, 2);
    EXPECT_EQ(s.stance, 1);
    ASSERT_EQ(s.nActions, 2);
    EXPECT_EQ(s.nParams, 0);
    EXPECT_EQ(s.pActions[0].type, 100);
    EXPECT_EQ(s.pActions[0].pParams[1], 2);
    EXPECT_EQ(s.pActions[1].nParams, 0);
    EXPECT_EQ(res.m_pScripts[1].pActions[0].pParams[0], 3);

    ASSERT_EQ(res.m_nCutscenes, 2);
    const CUTSCENE& cs = res.m_pCutscenes[0];
    EXPECT_EQ(cs.id, 33);
    EXPECT_EQ(cs.finalOnly, 1);
    ASSERT_EQ(cs.nActors, 2);
    EXPECT_EQ(cs.pActors[1].type, 4);
    EXPECT_EQ(cs.pActors[0].startCh, -1);
    ASSERT_EQ(cs.nActions, 3);
    ASSERT_EQ(cs.nFinalActions, 1);
    // Final actions are stored straight after a cutscene's ordinary actions: three ordinary
    // actions put the final one at pActions + 3.
    EXPECT_EQ(cs.pFinalActions, cs.pActions + 3);
    EXPECT_EQ(cs.pFinalActions[0].type, 4);
    EXPECT_EQ(cs.pFinalActions[0].pParams[0], 7);
    EXPECT_EQ(cs.pActions[0].cls, 3);
    EXPECT_EQ(cs.pActions[0].name, 40);
    EXPECT_EQ(cs.pActions[0].pParams[1], 6);
    EXPECT_EQ(cs.pActions[0].inUse, 0);
    EXPECT_EQ(cs.pActions[0].crtTime, 0);
    // Cutscene 0 uses 3 + 1 action records, so cutscene 1's actions start at pActions + 4.
    EXPECT_EQ(res.m_pCutscenes[1].pActions, cs.pActions + 4);
}

TEST_F(MissionResourceTest, CutsceneTimesAreConvertedOnce)
{
    ASSERT_EQ(Load(BuildMissionResource(Sample())), 0);
    const CUTSCENE& cs = res.m_pCutscenes[0];
    // 16 * 20 / 16 = 20, and 17 * 20 / 16 = 21.25 loads as 21.
    EXPECT_EQ(cs.pActions[0].time, 20);
    EXPECT_EQ(cs.pActions[1].time, 21);
    // A negative time is left as written.
    EXPECT_EQ(cs.pActions[2].time, -5);
    // 30000 * 20 / 16 does not fit 16 bits.
    EXPECT_EQ(cs.pFinalActions[0].time, 32767);
    EXPECT_EQ(res.m_pCutscenes[1].pActions[0].time, 0);
}

TEST_F(MissionResourceTest, WrongTagsFail)
{
    std::vector<uint8_t> bytes = BuildMissionResource(Sample());
    // Damage the head's tag and each section's tag in turn.
    std::vector<size_t> tagAt = {0};
    // For each section tag the first match is taken, scanning from RES_HEAD_SIZE so the head's own
    // bytes are not mistaken for a tag; with offset 0 for the head this gives six positions.
    for (const char* tag : {"wp", "ca", "tx", "sc", "cs"})
        for (size_t i = RES_HEAD_SIZE; i + 1 < bytes.size(); i++)
            if (bytes[i] == tag[0] && bytes[i + 1] == tag[1]) {
                tagAt.push_back(i);
                break;
            }
    ASSERT_EQ(tagAt.size(), 6u);
    for (size_t at : tagAt) {
        std::vector<uint8_t> bad = bytes;
        // Only the second letter changes, so the first still matches while the tag as a whole does
        // not.
        bad[at + 1] = 'z';
        EXPECT_EQ(Load(bad), -1) << at;
    }
    // A bad head leaves no buffer.
    std::vector<uint8_t> bad = bytes;
    bad[0] = 'B';
    ASSERT_EQ(Load(bad), -1);
    // A refused head leaves a null buffer and a size of -1.
    EXPECT_EQ(res.m_buffer, nullptr);
    EXPECT_EQ(res.m_bufferSize, -1);
}

// Each case writes one head count with a value that disagrees with Sample's records, negative
// values included, and every patched copy must be refused.
TEST_F(MissionResourceTest, CountsThatDoNotCoverTheRecordsFail)
{
    struct Case {
        ResCount count;
        int16_t value;
    } cases[] = {
        {RC_P, 2},  {RC_K, 2},  {RC_C, 2},  {RC_E, 5},  {RC_F, 7},  {RC_A, 2}, {RC_H, 2},
        {RC_O, 1},  {RC_X, 4},  {RC_V, 2},  {RC_W, -1}, {RC_Q, -3}, {RC_R, -1},
    };
    std::vector<uint8_t> good = BuildMissionResource(Sample());
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = good;
        PatchResourceCount(bad, c.count, c.value);
        EXPECT_EQ(Load(bad), -1) << "count " << c.count << " = " << c.value;
    }
}

TEST_F(MissionResourceTest, DeclaredSizeMustCoverTheLayout)
{
    std::vector<uint8_t> bytes = BuildMissionResource(Sample());
    // B is the little-endian 32-bit value at bytes 2 to 5.
    int b = bytes[2] | bytes[3] << 8 | bytes[4] << 16 | bytes[5] << 24;
    // B is only a check: our buffer is sized from the counts, whatever B says above it.
    for (int declared : {b, b + 1000, b - 1}) {
        // Only the low two bytes are rewritten, in place, so each pass overwrites the last; B
        // itself and anything larger loads, one less is refused.
        bytes[2] = static_cast<uint8_t>(declared);
        bytes[3] = static_cast<uint8_t>(declared >> 8);
        EXPECT_EQ(Load(bytes), declared < b ? -1 : 0) << declared;
    }
}

TEST_F(MissionResourceTest, TruncatedResourceFails)
{
    // Reads past the end give zeros: a cut resource meets a wrong tag.
    std::vector<uint8_t> bytes = BuildMissionResource(Sample());
    // Cuts at 1 byte, 40 bytes, exactly the head and half the resource; here there is no prefix
    // and the stream opens at offset 0.
    for (size_t keep : {size_t(1), size_t(40), size_t(RES_HEAD_SIZE), bytes.size() / 2}) {
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + keep);
        dirs.Put(kFile, cut);
        LZMAFile* f = LZMAFile::Open(kFile, 0, 0, false);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(res.Load(f), -1) << keep;
        LZMAFile::Close(f);
    }
}

TEST_F(MissionResourceTest, EmptyResourceAndReload)
{
    ASSERT_EQ(Load(BuildMissionResource(Sample())), 0);
    // The second Load replaces the first resource's tables; an empty resource loads with code 0
    // and zero counts.
    ASSERT_EQ(Load(BuildMissionResource(MissionResource{})), 0);
    EXPECT_EQ(res.m_nWaypoints, 0);
    EXPECT_EQ(res.m_nScripts, 0);
    // With no scripts, both a draw (-1) and index 0 give null.
    EXPECT_EQ(res.GetScript(0, 0, -1), nullptr);
    EXPECT_EQ(res.GetScript(0, 0, 0), nullptr);
    // CleanUp returns 0 and sets m_bufferSize back to -1, the same value a refused head leaves.
    EXPECT_EQ(res.CleanUp(), 0);
    EXPECT_EQ(res.m_bufferSize, -1);
}

TEST_F(MissionResourceTest, ScriptsAreDrawnByWeight)
{
    MissionResource r;
    auto script = [](int16_t id, int16_t prob, int16_t categ, int16_t stance) {
        ResScript s;
        s.id = id;
        s.prob = prob;
        s.categ = categ;
        s.stance = stance;
        return s;
    };
    // Scripts of other categories or stances sit between the three candidates.
    r.scripts = {script(0, 5, 9, 9), script(1, 10, 4, 2), script(2, 7, 4, 3), script(3, 0, 4, 2),
                 script(4, 30, 4, 2)};
    ASSERT_EQ(Load(BuildMissionResource(r)), 0);
    // The candidates of category 4 and stance 2 weigh 10, 0 and 30 (ids 1, 3, 4), so getRand is
    // asked for 0..40: draws 0 to 9 pick id 1, 10 to 39 pick id 4, id 3 never wins, and 40, past
    // the total, gives the table's first script, id 0.
    for (int draw = 0; draw <= 40; draw++) {
        level.draw = draw;
        SCRIPT* s = res.GetScript(4, 2, -1);
        int expected = draw < 10 ? 1 : draw < 40 ? 4 : 0;
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->id, expected) << draw;
    }
    // The range asked for runs from 0 to the total weight of 40.
    EXPECT_EQ(level.lastA, 0);
    EXPECT_EQ(level.lastB, 40);
    // By index: no draw.
    level.calls = 0;
    // An index of 2 returns table entry 2, id 2, even though its stance is 3; index 5 is past the
    // five scripts and gives null.
    EXPECT_EQ(res.GetScript(4, 2, 2)->id, 2);
    EXPECT_EQ(res.GetScript(4, 2, 5), nullptr);
    EXPECT_EQ(level.calls, 0);
}

TEST_F(MissionResourceTest, ScriptWithoutCandidates)
{
    // Scripts get ids equal to their index and only a weight; the other fields keep ResScript's
    // defaults, so category 7 and stance 7 match none of them.
    auto load = [&](std::vector<int16_t> probs) {
        MissionResource r;
        for (size_t i = 0; i < probs.size(); i++) {
            ResScript s;
            s.id = static_cast<int16_t>(i);
            s.prob = probs[i];
            r.scripts.push_back(s);
        }
        EXPECT_EQ(Load(BuildMissionResource(r)), 0);
    };
    load({3, 4});
    // Without candidates the first script of nonzero weight is returned: id 0 for weights {3, 4},
    // id 1 for {0, 4}, and null when every weight is 0.
    EXPECT_EQ(res.GetScript(7, 7, -1)->id, 0);
    load({0, 4});
    EXPECT_EQ(res.GetScript(7, 7, -1)->id, 1);
    load({0});
    EXPECT_EQ(res.GetScript(7, 7, -1), nullptr);
    // All candidates of weight 0: the table's first script.
    load({0, 0});
    level.draw = 0;
    EXPECT_EQ(res.GetScript(0, 0, -1)->id, 0);
}

TEST_F(MissionResourceTest, ScriptIdOnlyForRecordStarts)
{
    ASSERT_EQ(Load(BuildMissionResource(Sample())), 0);
    // An index comes back only for a pointer at a record start inside m_pScripts; one past the
    // last record, two bytes into a record, another table and null all give -1.
    EXPECT_EQ(res.GetScriptID(&res.m_pScripts[0]), 0);
    EXPECT_EQ(res.GetScriptID(&res.m_pScripts[1]), 1);
    EXPECT_EQ(res.GetScriptID(&res.m_pScripts[2]), -1);
    EXPECT_EQ(res.GetScriptID(reinterpret_cast<SCRIPT*>(reinterpret_cast<u8*>(res.m_pScripts) + 2)), -1);
    EXPECT_EQ(res.GetScriptID(reinterpret_cast<SCRIPT*>(res.m_waypoints)), -1);
    EXPECT_EQ(res.GetScriptID(nullptr), -1);
}

TEST_F(MissionResourceTest, TimersAndWaypointLookup)
{
    ASSERT_EQ(Load(BuildMissionResource(Sample())), 0);
    // The timer comes from the first property scaled by 5/2: 8 gives 20 here, and 4 gives 10
    // below.
    res.ResetTimer(0, -1);
    EXPECT_EQ(res.m_waypoints[0].timer, 20);
    EXPECT_EQ(res.GetTimer(0, -1), 20);
    EXPECT_EQ(res.GetTimer(0, 0), 20);
    EXPECT_EQ(res.GetTimer(0, 1), 20);
    res.m_waypoints[0].pChildren[1].timer = 3;
    res.m_waypoints[0].pProps[0] = 4;
    // With child index 0 the reset goes to that child: property 4 gives 10, while child 1 keeps
    // the timer 3 set by hand.
    res.ResetTimer(0, 0);
    EXPECT_EQ(res.GetTimer(0, 0), 10);
    EXPECT_EQ(res.GetTimer(0, 1), 3);
    EXPECT_EQ(res.GetTimer(0, 5), 20); // past the children: the waypoint's

    // Nothing happens out of range or without properties.
    res.m_waypoints[1].timer = 9;
    // Waypoint 1 has no properties, so its timer 9 is kept.
    res.ResetTimer(1, -1);
    EXPECT_EQ(res.GetTimer(1, -1), 9);
    // Child 2 is past waypoint 0's two children, and 3 and -1 are outside the three waypoints;
    // none of these changes a timer, and GetTimer gives 0 for a waypoint out of range.
    res.ResetTimer(0, 2);
    res.ResetTimer(3, -1);
    res.ResetTimer(-1, -1);
    EXPECT_EQ(res.GetTimer(0, 1), 3);
    EXPECT_EQ(res.GetTimer(3, -1), 0);
    EXPECT_EQ(res.GetTimer(-1, 0), 0);
    // 30000 * 5 / 2 = 75000 does not fit 16 bits and saturates at 32767.
    res.m_waypoints[0].pProps[0] = 30000;
    res.ResetTimer(0, 0);
    EXPECT_EQ(res.GetTimer(0, 0), 32767);

    // Two waypoints carry id 12; the lookup returns the first of them, at index 1.
    EXPECT_EQ(res.WaypointById(12), &res.m_waypoints[1]);
    EXPECT_EQ(res.WaypointById(99), nullptr);
}
