// A running level with a hero and a mission resource of the test's own: the
// waypoints and the scripts are written with the data kit's script builder and
// loaded through the level's load steps, the hero is created and placed as the
// only actor of list 0. For the trigger and script interpreter tests.
#pragma once
#include <memory>

#include "LevelWorld.h"
#include "MissionScriptBuilder.h"

class CActorHero;
struct WAYPOINT;

namespace qvtest {

class ScriptWorld {
public:
    explicit ScriptWorld(const datakit::MissionResource& resource,
                         const std::vector<datakit::PlacedInstance>& instances = {});
    ~ScriptWorld();

    bool ok() const { return m_ok; }
    WAYPOINT& Waypoint(int index);
    // Puts the hero at a point in cm (its 16.16 position follows) in a state.
    void PlaceHero(int x, int y, int z, int state = 0);

    std::unique_ptr<LevelWorld> world;
    Level* level = nullptr;
    cGame* game = nullptr;
    CActorHero* hero = nullptr;

private:
    bool m_ok = false;
};

// A mission resource of the given waypoints and scripts.
datakit::MissionResource Mission(std::vector<datakit::ResWaypoint> waypoints,
                                 std::vector<datakit::MissionScript> scripts);

} // namespace qvtest
