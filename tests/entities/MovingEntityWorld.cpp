#include "MovingEntityWorld.h"

#include <algorithm>

#include "RigidWorld/RigidWorld.h"

namespace qvtest {

void MovingStandIn::GetHeroCollisionBox(AABOX& box)
{
    if (useHeroBox) {
        box = heroBox;
        return;
    }
    // Without a set box, the hero's box is square about heroVPos and rises from the feet.
    enum { HALF = 16384, HEIGHT = 117964 };
    box = {heroVPos.x - HALF, heroVPos.x + HALF, heroVPos.y - HALF, heroVPos.y + HALF, heroVPos.z,
           heroVPos.z + HEIGHT};
}

int MovingStandIn::GetNpcState(CActor* npc)
{
    // Any NPC not listed as falling reports state 1.
    return std::find(fallingNpcs.begin(), fallingNpcs.end(), npc) != fallingNpcs.end() ? HUMAN_STATE_FALL : 1;
}

datakit::CollisionBox BoxCm(int minX, int minY, int minZ, int maxX, int maxY, int maxZ)
{
    datakit::CollisionBox b;
    b.minX = Fx(minX);
    b.minY = Fx(minY);
    b.minZ = Fx(minZ);
    b.maxX = Fx(maxX);
    b.maxY = Fx(maxY);
    b.maxZ = Fx(maxZ);
    return b;
}

datakit::ResWaypoint Waypoint(int16_t x, int16_t y, int16_t z, std::vector<int16_t> props,
                              std::vector<int16_t> links, int16_t script, int16_t flags)
{
    datakit::ResWaypoint w;
    w.x = x;
    w.y = y;
    w.z = z;
    w.props = std::move(props);
    w.links = std::move(links);
    w.script = script;
    w.flags = flags;
    return w;
}

void MovingEntityTest::Start(const LevelWorldData& data)
{
    world = new LevelWorld(data);
    ASSERT_TRUE(world->ok());
    ASSERT_EQ(world->LoadMission(0), 0);
    level = world->level;
    standIn.level = level;
    g_pActorLevel = &standIn;
    g_pMovingEntityLevel = &standIn;
    hero = new TestHero();
    SetList(ACTOR_TYPE_HERO, {hero});
    standIn.hero = hero;
    PlaceHero(500, 500, 0);
}

void MovingEntityTest::StartWith(const std::vector<datakit::CollisionBox>& boxes,
                                 const std::vector<datakit::ResWaypoint>& wps)
{
    LevelWorldData data;
    LevelWorldMission& m = data.missions[0];
    m.world.boxes = boxes;
    // Given waypoints overwrite the defaults in order, extras are appended, and then every id is
    // renumbered to its index, so ids match positions.
    for (size_t i = 0; i < m.resource.waypoints.size() && i < wps.size(); ++i)
        m.resource.waypoints[i] = wps[i];
    for (size_t i = m.resource.waypoints.size(); i < wps.size(); ++i)
        m.resource.waypoints.push_back(wps[i]);
    for (size_t i = 0; i < m.resource.waypoints.size(); ++i)
        m.resource.waypoints[i].id = (int16_t)i;
    // The collision world is sorted before the level is built from it.
    datakit::SortCollisionWorld(m.world);
    Start(data);
}

void MovingEntityTest::TearDown()
{
    // The level belongs to the world, so its pointer is dropped with the world.
    g_pMovingEntityLevel = nullptr;
    delete world;
    world = nullptr;
    level = nullptr;
    g_pActorLevel = nullptr;
}

void MovingEntityTest::SetList(int k, const std::vector<CActor*>& list)
{
    // The level owns its lists: the old actors are deleted, so an actor must never sit in two
    // lists.
    for (int i = 0; i < level->nb_of_actors[k]; ++i)
        delete level->actors[k][i];
    delete[] level->actors[k];
    level->actors[k] = new CActor*[list.size()];
    level->nb_of_actors[k] = (int)list.size();
    for (size_t i = 0; i < list.size(); ++i) {
        level->actors[k][i] = list[i];
        list[i]->SetActorType(k);
        list[i]->SetActorId((int)i);
    }
}

void MovingEntityTest::PlaceHero(int x, int y, int z)
{
    hero->position = Vector3d(x, y, z);
    standIn.heroVPos = FxPoint(x, y, z);
}

} // namespace qvtest
