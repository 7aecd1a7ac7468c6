// A mission written by the data kit and started as the loading screen starts it
// (load, then the mission start's steps 0, 1, 2 and 4): the hero at its start
// waypoint, the level's actors and chests made from the waypoints.
#pragma once
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "CarriedObject.h"
#include "HeroModelWriter.h"
#include "Level/Level.h"
#include "LevelWorld.h"

namespace minigametest {

enum { WP_HERO_START = 6 };

inline datakit::ResWaypoint Wp(int16_t type, int16_t x, int16_t y, std::vector<int16_t> links = {},
                               int16_t script = -1)
{
    datakit::ResWaypoint w;
    w.type = type;
    w.x = x;
    w.y = y;
    w.links = std::move(links);
    w.script = script;
    return w;
}

// Null (with a test failure) when the mission cannot be started. With no steps
// the mission is only loaded.
inline std::unique_ptr<qvtest::LevelWorld> StartMission(datakit::MissionResource res,
                                                        const std::vector<datakit::LibraryObject>& objects = {},
                                                        const std::vector<int>& steps = {0, 1, 2, 4})
{
    for (size_t i = 0; i < res.waypoints.size(); i++)
        res.waypoints[i].id = (int16_t)i;
    qvtest::LevelWorldData data;
    data.level = 2;
    data.missions[0].resource = std::move(res);
    data.extraObjects = objects;
    qvtest::AddHeroAndWhatHeCarries(data.extraObjects);
    auto world = std::make_unique<qvtest::LevelWorld>(data);
    EXPECT_TRUE(world->ok());
    if (!world->ok())
        return nullptr;
    EXPECT_EQ(world->LoadMission(0), 0);
    for (int step : steps) {
        const int r = world->level->InitMission(step);
        EXPECT_EQ(r, 0) << "mission start step " << step;
        if (r < 0)
            return nullptr;
    }
    return world;
}

} // namespace minigametest
