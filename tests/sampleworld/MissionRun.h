// A sample mission loaded and started as the game starts it, with the stick
// made: the base of the tests that put the hero somewhere in it and play the
// running level with keys held.
#pragma once
#include <gtest/gtest.h>

#include "SampleWorld.h"

namespace qvtest {

class MissionRun {
protected:
    // textures: the level's textures are loaded too (a GL context must be current).
    explicit MissionRun(bool textures = false) : world(textures) {}

    // Loads and starts `mission`; the test stops at once when it cannot.
    void Start(int mission)
    {
        ASSERT_TRUE(world.ok());
        hero = world.StartMission(mission);
        ASSERT_NE(hero, nullptr);
        level = world.level;
        game = world.game;
        world.MakeStick();
    }

    SampleWorld world;
    Level* level = nullptr;
    cGame* game = nullptr;
    CActorHero* hero = nullptr;
};

} // namespace qvtest
