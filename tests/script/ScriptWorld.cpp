/*
 * Builds a loaded level from a mission the test defines itself. The constructor puts the resource
 * and instances in mission 0 next to a hero model, loads that mission, adds a hero and places it
 * at the origin, and sets ok only when every step worked. Mission numbers waypoints and scripts by
 * their list position, so script i is run with RunScript(i).
 */
#include "ScriptWorld.h"

#include "Actors/Hero/CActorHero.h"
#include "Game.h"
#include "HeroModelWriter.h"
#include "Level/Level.h"
#include "LevelHero.h"

namespace qvtest {

ScriptWorld::ScriptWorld(const datakit::MissionResource& resource,
                         const std::vector<datakit::PlacedInstance>& instances)
{
    LevelWorldData data;
    data.missions[0].resource = resource;
    data.missions[0].instances = instances;
    data.extraObjects.push_back({datakit::HERO_OBJECT_ID, datakit::WriteHeroModel()});
    world = std::make_unique<LevelWorld>(data);
    if (!world->ok() || world->LoadMission(0) != 0)
        return;
    level = world->level;
    game = world->game;
    hero = AddLevelHero(level);
    if (!hero)
        return;
    PlaceHero(0, 0, 0);
    m_ok = true;
}

ScriptWorld::~ScriptWorld() = default;

WAYPOINT& ScriptWorld::Waypoint(int index)
{
    return level->m_gameResource.m_waypoints[index];
}

void ScriptWorld::PlaceHero(int x, int y, int z, int state)
{
    hero->position = Vector3d(x, y, z);
    // Centimetres become 16.16 values, for example 300 * 65536 / 100 = 196608, so the two
    // positions stay in step.
    hero->m_vPos = G3DXVECTOR3(x * 65536 / 100, y * 65536 / 100, z * 65536 / 100);
    hero->m_state = static_cast<ZabrinState::_enum>(state);
}

datakit::MissionResource Mission(std::vector<datakit::ResWaypoint> waypoints,
                                 std::vector<datakit::MissionScript> scripts)
{
    datakit::MissionResource r;
    for (size_t i = 0; i < waypoints.size(); i++)
        waypoints[i].id = static_cast<int16_t>(i);
    r.waypoints = std::move(waypoints);
    for (size_t i = 0; i < scripts.size(); i++) {
        datakit::ResScript s = scripts[i].Build();
        s.id = static_cast<int16_t>(i);
        r.scripts.push_back(s);
    }
    return r;
}

} // namespace qvtest
