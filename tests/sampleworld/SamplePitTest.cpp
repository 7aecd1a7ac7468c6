// The gap of the sample course through the running level: a hero who steps into
// it falls into the pit below, lands on the pit's floor and dies of the fall; he
// stays there, never falling on without end, under the death message.
#include <gtest/gtest.h>

#include "Actors/Hero/CActorHero.h"
#include "Level/Level.h"
#include "SampleWorld.h"

namespace sample_pit_test {

using qvtest::SampleWorld;
using qvtest::ToFixed;
using qvtest::ToCm;

namespace {

enum {
    COURSE_MIDDLE_CM = 400,
    GAP_X0_CM = 1400,
    GAP_X1_CM = 1650,
    PIT_FLOOR_CM = -1500,
    ON_FLOOR_CM = 10,
    MAX_FRAMES = 600,    // the 15 m fall takes far fewer
    LYING_FRAMES = 200,  // frames watched after the death
};

bool Dead(const CActorHero* hero)
{
    return hero->m_state == ZabrinState::DYING || hero->m_state == ZabrinState::DEAD;
}

TEST(SamplePit, AHeroSteppingIntoTheGapDiesOfTheFallOnThePitFloor)
{
    SampleWorld world;
    ASSERT_TRUE(world.ok());
    ASSERT_EQ(world.LoadMission(0), 0);
    ASSERT_EQ(world.InitMission(), 0);
    Level* level = world.level;
    CActorHero* hero = level->HeroActor();
    ASSERT_NE(hero, nullptr);
    // No ground below the gap's middle but the pit's floor.
    const int middle = (GAP_X0_CM + GAP_X1_CM) / 2;
    EXPECT_EQ(ToCm(level->getTerrainHeightGFixed(ToFixed(middle), ToFixed(COURSE_MIDDLE_CM), 0)), PIT_FLOOR_CM);

    // The hero steps off the start ground's edge into the gap.
    hero->m_vPos = G3DXVECTOR3(ToFixed(GAP_X0_CM + 60), ToFixed(COURSE_MIDDLE_CM), 0);
    hero->position = Vector3d(GAP_X0_CM + 60, COURSE_MIDDLE_CM, 0);
    // No hit-stop is running: the test's clock stands still, so the world keeps
    // its full speed only with no slow-down span.
    hero->m_SlowDeltaSTime = 0;
    const int health = hero->GetHealthPoints();
    ASSERT_GT(health, 0);

    int frame = 0;
    for (; frame < MAX_FRAMES && !Dead(hero); ++frame)
        level->update();
    ASSERT_TRUE(Dead(hero)) << "still falling after " << frame << " frames at z " << ToCm(hero->m_vPos.z);
    EXPECT_LE(hero->GetHealthPoints(), 0);
    EXPECT_NEAR(ToCm(hero->m_vPos.z), PIT_FLOOR_CM, ON_FLOOR_CM) << "the hero died on the pit's floor";
    EXPECT_GE(ToCm(hero->m_vPos.x), GAP_X0_CM);
    EXPECT_LE(ToCm(hero->m_vPos.x), GAP_X1_CM);

    // He lies there: the fall is over. Once he is dead the death message is up,
    // with a text to read over the box.
    bool told = false;
    for (int i = 0; i < LYING_FRAMES; ++i) {
        level->update();
        ASSERT_NEAR(ToCm(hero->m_vPos.z), PIT_FLOOR_CM, ON_FLOOR_CM) << "frame " << i << " after the death";
        ASSERT_TRUE(Dead(hero));
        if (hero->m_state == ZabrinState::DEAD && !told) {
            told = true;
            EXPECT_TRUE(level->m_isMessageActive);
            const unsigned short* text = level->m_nMsgString[0];
            EXPECT_TRUE(text && text[0]) << "the death message has no text";
        }
    }
    EXPECT_TRUE(told) << "the hero never reached his death sequence";
    EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
}

} // namespace

}  // namespace sample_pit_test
