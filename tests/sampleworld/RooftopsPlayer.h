// The rooftops mission of the sample data set (or another one that a test
// names) running through the level's update, with the keys a player holds: the
// hero put down before a spot, the direction key that walks him a way, and frames
// played until something comes.
#pragma once
#include <gtest/gtest.h>

#include <functional>

#include "MissionRun.h"
#include "SampleMissionKit.h"
#include "SampleWorld.h"

class CActorHero;

namespace qvtest {

class RooftopsPlayer : public MissionRun, public ::testing::Test {
protected:
    enum { WAIT_FRAMES = 80 };

    using Maker = mkdata::SampleMission (*)(int);

    // textures: the level's textures are loaded too (a GL context must be current).
    // maker: the maker of the mission played.
    explicit RooftopsPlayer(bool textures = false, Maker maker = mkdata::Rooftops)
        : MissionRun(textures), maker(maker)
    {
    }

    void SetUp() override;

    // The direction key that, turned by the camera's offset, walks toward `heading`.
    int KeyToward(int heading) const;
    // The hero stands `cm` short of (x, y, z), facing it along `heading`.
    void StandBefore(int x, int y, int heading, int cm, int z = 0);
    // One frame of the level with `keys` held and `pressed` newly, a frame's time
    // after the last.
    void Frame(int keys, int pressed = 0);
    // Frames with `keys` held until `done` (at most WAIT_FRAMES); whether it came.
    bool Until(int keys, const std::function<bool()>& done);

    const Maker maker;
};

} // namespace qvtest
