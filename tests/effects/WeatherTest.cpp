/*
 * Tests for the weather manager, which holds drops and eases its actual count, fall speed and wind
 * toward target values once per update. The drop count is kept in 16.16 fixed point and moves by a
 * per-frame step that stops exactly on its target. Save and Load write and read a record of
 * RECORD_SIZE bytes through a storage pack and leave the drops as they are.
 */
#include <gtest/gtest.h>

#include "Effects/CWeatherManager.h"
#include "FakeEffectsLevel.h"
#include "Storage/StoragePack.h"

namespace {

class WeatherTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // 200 drops falling at 20, as snow.
        ASSERT_EQ(weather.initWeather(200, 20, 0, 0), 0);
        weather.SetWeatherType(CWeatherManager::SNOW);
    }
    FakeEffectsLevel level;
    CWeatherManager weather;
};

TEST_F(WeatherTest, InitScalesTheFallSpeed)
{
    // The fall speed is stored scaled: 20 becomes 16, and -7 below becomes -5, as four fifths
    // truncated toward zero would give.
    EXPECT_EQ(weather.velocity, 16);
    EXPECT_EQ(weather.actualVelocity, 16);
    EXPECT_EQ(weather.nParticles, 200);
    EXPECT_EQ(weather.initWeather(5, -7, 3, 4), 0);
    EXPECT_EQ(weather.velocity, -5);
    // A negative count fails with -1 and leaves no drops.
    EXPECT_EQ(weather.initWeather(-1, 0, 0, 0), -1);
    EXPECT_EQ(weather.nParticles, 0);
}

TEST_F(WeatherTest, CountJumpsToTenDropsWhateverIsAsked)
{
    for (int nb : {0, 3, 500}) {
        // A change speed of 0 sets the count at once to ten drops in 16.16 fixed point, whatever
        // count is asked.
        weather.particlesNumber(nb, 0);
        EXPECT_EQ(weather.nActualParticles, 10 << 16);
        EXPECT_EQ(weather.nDesiredChangeSpeed, 0);
    }
    ASSERT_EQ(weather.initWeather(4, 20, 0, 0), 0);
    weather.particlesNumber(10, 0);
    // With only four drops the count stops at four.
    EXPECT_EQ(weather.nActualParticles, 4 << 16);
}

TEST_F(WeatherTest, CountStepStopsExactlyAtTheTarget)
{
    weather.enable();
    weather.particlesNumber(0, 3);
    // 655360 / 3 truncates to 218453 per frame, so three steps reach 655359, one short of ten
    // drops.
    EXPECT_EQ(weather.nDesiredChangeSpeed, (10 << 16) / 3);
    // Three steps fall one short; the fourth would pass the target and stops on it.
    for (int t = 0; t < 3; ++t)
        weather.update();
    EXPECT_EQ(weather.nActualParticles, (10 << 16) - 1);
    weather.update();
    EXPECT_EQ(weather.nActualParticles, 10 << 16);
    EXPECT_EQ(weather.nDesiredChangeSpeed, 0);
    weather.particlesNumber(0, 0);
    weather.nDesiredParticles = 0;
    // A step of minus three drops drains the ten to exactly 0 in four updates.
    weather.nDesiredChangeSpeed = -(3 << 16);
    weather.update();
    weather.update();
    weather.update();
    weather.update();
    EXPECT_EQ(weather.nActualParticles, 0);
}

TEST_F(WeatherTest, SnowHoldsItsFallSpeedEvenWhileDisabled)
{
    weather.update();
    // Snow sets its fall speed to 10 even while disabled, but the actual speed only moves once
    // enabled, one unit per update.
    EXPECT_EQ(weather.velocity, 10);
    EXPECT_EQ(weather.actualVelocity, 16);
    weather.enable();
    for (int expected = 15; expected >= 10; --expected) {
        weather.update();
        EXPECT_EQ(weather.actualVelocity, expected);
    }
    weather.update();
    EXPECT_EQ(weather.actualVelocity, 10);
}

TEST_F(WeatherTest, WindEasesOneStepPerFrameWithoutOvershoot)
{
    weather.SetWeatherType(CWeatherManager::RAIN);
    weather.enable();
    // A speed of 25 is stored as 20; the wind is asked to turn to 40 with an amount of 2.
    weather.particlesMovement(25, 40, 2);
    EXPECT_EQ(weather.velocity, 20);
    weather.update();
    // The wind turns 16 per update and stops on 40 on the third; the amount and the fall speed
    // move one unit per update.
    EXPECT_EQ(weather.actualWindRot, 16);
    EXPECT_EQ(weather.actualWindAmount, 1);
    EXPECT_EQ(weather.actualVelocity, 17);
    weather.update();
    weather.update();
    EXPECT_EQ(weather.actualWindRot, 40);
    weather.update();
    EXPECT_EQ(weather.actualWindRot, 40);
    EXPECT_EQ(weather.actualWindAmount, 2);
}

TEST_F(WeatherTest, LivesOfTheCountedDropsRunDown)
{
    weather.enable();
    weather.particlesNumber(0, 0);
    // Only drops below the current count of ten run down; drop 10 keeps its life.
    weather.m_pDrops[0].life = 2;
    weather.m_pDrops[9].life = 1;
    weather.m_pDrops[10].life = 5;
    weather.update();
    weather.update();
    // A life of 1 also ends at 0 after two updates.
    EXPECT_EQ(weather.m_pDrops[0].life, 0);
    EXPECT_EQ(weather.m_pDrops[9].life, 0);
    EXPECT_EQ(weather.m_pDrops[10].life, 5);
}

// A pack that counts the bytes written and read through it.
class CountingPack : public StoragePack {
public:
    using StoragePack::StoragePack;
    void Write(void* buffer, int size) override
    {
        // Counts the bytes before passing them on to the pack.
        counted += size;
        StoragePack::Write(buffer, size);
    }
    void Read(void* buffer, int size) override
    {
        counted += size;
        StoragePack::Read(buffer, size);
    }
    int counted = 0;
};

TEST_F(WeatherTest, RecordRoundTripsAndDropsStay)
{
    weather.SetWeatherType(CWeatherManager::RAIN);
    weather.enable();
    weather.particlesNumber(0, 7);
    weather.particlesMovement(-30, 4000, 9);
    weather.update();
    weather.m_pDrops[3].pos.InitialPos.Init(11, 22, 33);
    u8 buffer[256] = {};
    CountingPack out(buffer, sizeof buffer);
    out.Reset();
    weather.Save(&out);
    // Save writes exactly RECORD_SIZE bytes.
    EXPECT_EQ(out.counted, CWeatherManager::RECORD_SIZE);
    // The coder holds back the last byte until more follows, as the checkpoint's trailer does.
    out.WriteU32(0x11111111u);
    // The stored size includes the trailer word, so Load can read the whole record.
    const int stored = out.Size();

    CWeatherManager loaded;
    ASSERT_EQ(loaded.initWeather(200, 0, 0, 0), 0);
    // Set on the loaded manager too, so the check below shows Load leaves the drops as they were.
    loaded.m_pDrops[3].pos.InitialPos.Init(11, 22, 33);
    CountingPack in(buffer, sizeof buffer);
    in.Reset();
    in.SetStoredSize(stored);
    loaded.Load(&in);
    EXPECT_EQ(in.counted, CWeatherManager::RECORD_SIZE);
    EXPECT_EQ(loaded.nDesiredParticles, weather.nDesiredParticles);
    EXPECT_EQ(loaded.nActualParticles, weather.nActualParticles);
    EXPECT_EQ(loaded.nDesiredChangeSpeed, weather.nDesiredChangeSpeed);
    // The stored speed -24 comes from the -30 asked for, as four fifths truncated toward zero.
    EXPECT_EQ(loaded.velocity, -24);
    EXPECT_EQ(loaded.windRot, 4000);
    EXPECT_EQ(loaded.windAmount, 9);
    EXPECT_EQ(loaded.actualVelocity, weather.actualVelocity);
    EXPECT_EQ(loaded.actualWindRot, weather.actualWindRot);
    EXPECT_EQ(loaded.actualWindAmount, weather.actualWindAmount);
    EXPECT_EQ(loaded.m_nWeatherType, CWeatherManager::RAIN);
    EXPECT_EQ(loaded.bEnabled, 1);
    EXPECT_EQ(loaded.m_pDrops[3].pos.InitialPos.z, 33);
}

} // namespace
