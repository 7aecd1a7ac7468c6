// The alarm level and its incidents; the hero's trail of follow hints.
#include <gtest/gtest.h>

#include "Level/CAlarmManager.h"
#include "Level/CHintManager.h"

namespace {

TEST(AlarmManager, LevelIsExchangedAsAPercentAndDecaysByOnePerFrame)
{
    // The setter takes a percent of an internal maximum of 240: 50 % gives 120, one Update leaves
    // 119, and 119 x 100 / 240 = 49.58 reads back truncated as 49.
    CAlarmManager alarm;
    alarm.SetGlobalAlarmLevel(50);
    EXPECT_EQ(alarm.GetGlobalAlarmLevel(), 50); // 120 internally
    alarm.Update();
    EXPECT_EQ(alarm.GetGlobalAlarmLevel(), 49); // 119 x 100 / 240

    // A trigger fills the level to 240. Cooling down starts once it drops below 80: after 160
    // updates 80 remain and it is not cooling; the 161st update leaves 79 and it is.
    alarm.TriggerAllarm();
    EXPECT_EQ(alarm.GetGlobalAlarmLevel(), 100);
    for (int i = 0; i < 160; ++i)
        alarm.Update();
    EXPECT_FALSE(alarm.IsAlarmCoolingDown()); // 80 left
    alarm.Update();
    EXPECT_TRUE(alarm.IsAlarmCoolingDown());
    for (int i = 0; i < 300; ++i)
        alarm.Update();
    EXPECT_EQ(alarm.GetGlobalAlarmLevel(), 0); // never below 0
}

TEST(AlarmManager, IncidentsLastOneFrameAndStopAt512)
{
    CAlarmManager alarm;
    // 513 adds with one store of 512: the last add is dropped, and index 511 still holds the 512th
    // incident with x 511 and z 1533.
    for (int i = 0; i < 513; ++i)
        alarm.AddIncident(EAlarmIncidentTypes::IT_MINOR, i, 2 * i, 3 * i);
    ASSERT_EQ(alarm.GetNumIncidents(), 512);
    EAlarmIncidentTypes::_enum type = EAlarmIncidentTypes::IT_GUARD_CURIOUS;
    int x = -1, y = -1, z = -1;
    alarm.GetIncident(511, type, x, y, z);
    EXPECT_EQ(type, EAlarmIncidentTypes::IT_MINOR);
    EXPECT_EQ(x, 511);
    EXPECT_EQ(z, 3 * 511);
    // Outside the frame's incidents the outputs stay as they were.
    x = -7;
    alarm.GetIncident(512, type, x, y, z);
    EXPECT_EQ(x, -7);
    // One Update empties the frame's incident list, so even index 0 leaves the outputs untouched.
    alarm.Update();
    EXPECT_EQ(alarm.GetNumIncidents(), 0);
    alarm.GetIncident(0, type, x, y, z);
    EXPECT_EQ(x, -7);
}

TEST(AlarmManager, AskedForItsMaximum)
{
    // The maximum is the internal 240 whatever percent is set, and asking for it does not change
    // the level.
    const struct {
        const char* name;
        int level; // percent set first
        int want;
    } rows[] = {
        {"GetMaxAlarmLevel", 30, 240},
    };
    for (const auto& r : rows) {
        CAlarmManager alarm;
        alarm.SetGlobalAlarmLevel(r.level);
        EXPECT_EQ(alarm.GetMaxAlarmLevel(), r.want) << r.name;
        EXPECT_EQ(alarm.GetGlobalAlarmLevel(), r.level) << r.name; // the level itself stays
    }
}

// A hero the test moves: positions given in cm, reported in 16.16 metres.
class Hero : public CHintManager::IHero {
public:
    // At stores positions in 16.16 metres. For example, 109 cm is 7143424 over 100 plus the 99
    // that rounds it up, giving 71435 instead of the truncated 71434.
    void At(int xCm, int yCm, int state)
    {
        x = ToMetres(xCm);
        y = ToMetres(yCm);
        this->state = state;
    }
    // z is always 0 and the direction is always 1024, which is what the stored hints are expected
    // to carry.
    void GetHintPosition(int& ox, int& oy, int& oz) override
    {
        ox = x;
        oy = y;
        oz = 0;
    }
    int GetHintDir() override { return 1024; }
    int GetHintState() override { return state; }

private:
    // Rounded up, so that the trail's conversion back gives the same cm.
    static int ToMetres(int cm) { return (int)(((long long)cm * 65536 + 99) / 100); }
    int x = 0, y = 0, state = 1;
};

// State values the test hands to the trail as the hero's state; only the hint manager's own HERO_
// constants name the special movements.
enum { IDLE = 1, RUN = 3 };

class HintTrail : public ::testing::Test {
protected:
    void SetUp() override { hints.SetHero(&hero); }
    // One Step is one position change followed by exactly one Update.
    void Step(int x, int y, int state)
    {
        hero.At(x, y, state);
        hints.Update();
    }
    CHintManager hints;
    Hero hero;
};

TEST_F(HintTrail, StandingStillAddsOneWaypointHint)
{
    // Ten updates on the same spot record a single hint, reported back in cm as 500.
    for (int i = 0; i < 10; ++i)
        Step(500, 500, IDLE);
    ASSERT_EQ(hints.GetNumFollowHints(), 1);
    EXPECT_EQ(hints.GetFollowHint(0).m_hint, FollowHintTypes::HINT_WAYPOINT);
    EXPECT_EQ(hints.GetFollowHint(0).m_x, 500);
    EXPECT_EQ(hints.GetFollowHint(0).m_dir, 1024);
}

TEST_F(HintTrail, AWaypointHintNeedsAboutOneHundredAndTenCentimetres)
{
    // The first step records a hint at the origin. Each later distance is measured from the newest
    // hint, not from the last step: (109,10) is 11981 from the origin and adds nothing, while
    // (11,109) at 12002 adds one.
    Step(0, 0, RUN);
    const struct {
        int x, y;
        int hints;
    } cases[] = {
        {109, 0, 1},  // 11881 cm²
        {109, 10, 1}, // 11981
        {11, 109, 2}, // 12002
    };
    for (const auto& c : cases) {
        Step(c.x, c.y, RUN);
        EXPECT_EQ(hints.GetNumFollowHints(), c.hints) << c.x << "," << c.y;
    }
    // This step is 110 cm from the hint at (11,109), 12100 squared, so it adds the third hint,
    // which becomes index 0.
    Step(11 + 110, 109, RUN);
    EXPECT_EQ(hints.GetNumFollowHints(), 3);
    EXPECT_EQ(hints.GetFollowHint(0).m_x, 121);
}

TEST_F(HintTrail, JumpThenFallGiveConsecutiveHintsAndAirborneFramesAddNothing)
{
    // The jump start and the fall start each add a hint with consecutive ids. The frames between
    // them move 300 cm each, well past the waypoint distance, yet add nothing.
    Step(0, 0, IDLE);
    Step(0, 0, CHintManager::HERO_JUMP);
    Step(300, 0, CHintManager::HERO_JUMP);
    Step(600, 0, CHintManager::HERO_FALL);
    Step(900, 0, CHintManager::HERO_FALL);
    ASSERT_EQ(hints.GetNumFollowHints(), 3);
    EXPECT_EQ(hints.GetFollowHint(0).m_hint, FollowHintTypes::HINT_FALL);
    EXPECT_EQ(hints.GetFollowHint(1).m_hint, FollowHintTypes::HINT_JUMP);
    EXPECT_EQ(hints.GetFollowHint(0).m_id, hints.GetFollowHint(1).m_id + 1);
    Step(900, 0, CHintManager::HERO_WALL_RUN);
    EXPECT_EQ(hints.GetFollowHint(0).m_hint, FollowHintTypes::HINT_CLIMB);
}

TEST_F(HintTrail, KeepsFourRecordsNewestFirst)
{
    // Steps of 200 cm each pass the distance, so six hints are pushed with ids 0 to 5. Only the
    // newest four are kept, down to x 400.
    for (int i = 0; i < 6; ++i)
        Step(i * 200, 0, RUN);
    EXPECT_EQ(hints.GetNumFollowHints(), 4);
    EXPECT_EQ(hints.GetFollowHint(0).m_x, 1000);
    EXPECT_EQ(hints.GetFollowHint(0).m_id, 5);
    EXPECT_EQ(hints.GetFollowHint(3).m_x, 400);
}

TEST(HintManager, GetHintFindsTheNearestCountedRecordInThePlaneWithinRange)
{
    CHintManager hints;
    FollowHint found{};
    EXPECT_FALSE(hints.GetHint(0, 0, 0, 100000, found)) << "an empty trail";
    // Six pushes: x 0 and x 1000 drop out of the four counted records.
    for (int x : {0, 1000, 2000, 3000, 4000})
        hints.AddFollowHint(x, 0, x == 2000 ? 900 : 0, 7, FollowHintTypes::HINT_WAYPOINT);
    hints.AddFollowHint(2000, 0, 0, 9, FollowHintTypes::HINT_JUMP); // the same spot, newer
    // The counted records are ids 2 to 5 at x 2000, 3000, 4000 and 2000. For the first case,
    // (2100,50) is 100² + 50² = 12500 from x 2000, within 200² = 40000, and the newer record
    // there, id 5, wins.
    const struct {
        int x, y, range;
        bool found;
        int id;
    } cases[] = {
        {2100, 50, 200, true, 5},  // nearest is x 2000; of the two there, the newest
        {3100, 0, 200, true, 3},   // x 3000
        {-50, 0, 5000, true, 5},   // x 0 and x 1000 are no longer counted
        {1000, 0, 999, false, 0},  // nothing within 999 cm
        {1000, 0, 1000, true, 5},  // the range is inclusive
        {4000, 0, -1, false, 0},   // a negative range finds nothing
        // Far outside the level: the squares need 64 bits.
        {2000000000, 2000000000, 2147483647, false, 0},
    };
    for (const auto& c : cases) {
        found = FollowHint{};
        EXPECT_EQ(hints.GetHint(c.x, c.y, 5000, c.range, found), c.found) << c.x << " " << c.range;
        if (c.found) {
            EXPECT_EQ(found.m_id, c.id) << c.x << " " << c.range;
        }
    }
    // Range 0 still matches the exact x and y despite z -800 against the stored 900 and 0; the
    // result is the newest record at x 2000.
    ASSERT_TRUE(hints.GetHint(2000, 0, -800, 0, found));
    EXPECT_EQ(found.m_hint, FollowHintTypes::HINT_JUMP) << "the height does not count";
    EXPECT_EQ(found.m_dir, 9);
}

TEST(HintManager, WithoutAHeroRecordsNothing)
{
    // Without a hero set, Update has no position to record.
    CHintManager hints;
    hints.Update();
    EXPECT_EQ(hints.GetNumFollowHints(), 0);
}

} // namespace
