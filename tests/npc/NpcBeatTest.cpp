// Long walks through the mission's own frames: a guard walks a 10 m beat end to
// end, and a ring guard who gives up a fight walks 10 m home and stops on his
// spot.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "Actors/Behaviours/CCombatBehaviour.h"
#include "Actors/Behaviours/CDefaultBehaviour.h"
#include "Actors/Hero/CActorHero.h"
#include "Actors/Human/CActorHuman.h"
#include "HeroModelWriter.h"
#include "Level/Level.h"
#include "LevelWorld.h"
#include "osp/Base.h"

namespace npc_beat_test {

using namespace datakit;
using qvtest::LevelWorld;
using qvtest::LevelWorldData;
typedef HumanState H;

namespace {
enum { BEAT_WEST = 400, BEAT_EAST = 1400, BEAT_Y = 1000, MAX_FRAMES = 600, HOME_CM = 29, FRAME_MS = 47 };

int Fx(int cm)
{
    return (int)((long long)cm * 65536 / 100);
}

// A mission with the hero's start at (1 m, 1 m) and the waypoints given; the
// floor holds `boxes` as well.
std::unique_ptr<LevelWorld> Mission(const std::vector<ResWaypoint>& waypoints,
                                    const std::vector<CollisionBox>& boxes = {})
{
    ResWaypoint start;
    start.type = 6;
    start.x = 100;
    start.y = 100;
    LevelWorldData data;
    data.missions[0].resource.waypoints = {start};
    for (const ResWaypoint& w : waypoints)
        data.missions[0].resource.waypoints.push_back(w);
    data.missions[0].world = qvtest::FloorWith(boxes);
    data.extraObjects = NpcCarriedObjects();
    data.extraObjects.push_back({HERO_OBJECT_ID, WriteCharacterModel()});
    for (uint16_t id : {146, 147, 148})
        data.extraObjects.push_back({id, WriteStillQuad(5, 10)});
    return std::make_unique<LevelWorld>(data);
}

// A guard waypoint at (x, BEAT_Y): `placed` a guard stands there at the start,
// otherwise its slot is free for a patrol to walk into.
ResWaypoint GuardWaypoint(int16_t id, int16_t x, bool placed, std::vector<int16_t> links)
{
    ResWaypoint w;
    w.id = id;
    w.type = 0;
    w.x = x;
    w.y = BEAT_Y;
    w.props = {0, 0};
    w.children = {{(int16_t)(placed ? 2 : 0), 0, 0, 0}};
    w.links = std::move(links);
    return w;
}

bool Started(LevelWorld& world)
{
    if (world.LoadMission(0) != 0)
        return false;
    for (int step : {0, 1, 2, 4})
        if (world.level->InitMission(step) < 0)
            return false;
    return world.level->nb_of_actors[ACTOR_TYPE_HUMAN] == 1;
}

CActorHuman* TheGuard(Level* level)
{
    return static_cast<CActorHuman*>(level->actors[ACTOR_TYPE_HUMAN][0]);
}

// One frame of the game at the normal pace. The frame's drawing marks the NPCs
// near the hero visible; nothing is drawn here.
void Frame(Level* level, CActorHuman* guard)
{
    guard->m_IsVisible = 1;
    level->update();
    Osp::Base::Runtime::Thread::Sleep(FRAME_MS);
}
} // namespace

TEST(NpcBeat, AGuardWalksHisTenMetreBeatEndToEnd)
{
    auto world = Mission({GuardWaypoint(1, BEAT_WEST, true, {2}), GuardWaypoint(2, BEAT_EAST, false, {1})});
    ASSERT_TRUE(world->ok());
    ASSERT_TRUE(Started(*world));
    Level* level = world->level;
    CActorHuman* guard = TheGuard(level);
    ASSERT_EQ(guard->position.x, BEAT_WEST);

    int farthest = guard->position.x;
    int frames = 0;
    for (; frames < MAX_FRAMES && farthest < BEAT_EAST - HOME_CM; ++frames) {
        Frame(level, guard);
        farthest = std::max(farthest, guard->position.x);
        ASSERT_EQ(guard->m_CurrentBehaviour, CDefaultBehaviour::m_Root) << "frame " << frames;
    }
    EXPECT_GE(farthest, BEAT_EAST - HOME_CM) << "after " << frames << " frames";
    EXPECT_LE(std::abs(guard->position.y - BEAT_Y), HOME_CM);
    // And back again.
    for (int f = 0; f < MAX_FRAMES && guard->position.x > BEAT_WEST + HOME_CM; ++f) {
        Frame(level, guard);
    }
    EXPECT_LE(guard->position.x, BEAT_WEST + HOME_CM);
    const CDefaultBehaviour* b = static_cast<CDefaultBehaviour*>(guard->m_CurrentBehaviour);
    EXPECT_EQ(b->m_UnreachableWP, -1) << "no waypoint given up";
}

TEST(NpcBeat, ARingGuardWhoGivesUpWalksTenMetresHomeOntoHisSpot)
{
    // The hero stands on a 5 m pillar: out of the guard's sight and out of reach.
    const int pillarX = BEAT_EAST + 60;
    auto world = Mission({GuardWaypoint(1, BEAT_WEST, true, {})},
                         {{Fx(pillarX - 30), Fx(BEAT_Y - 30), 0, Fx(pillarX + 30), Fx(BEAT_Y + 30), Fx(500)}});
    ASSERT_TRUE(world->ok());
    ASSERT_TRUE(Started(*world));
    Level* level = world->level;
    CActorHero* hero = level->HeroActor();
    ASSERT_NE(hero, nullptr);
    CActorHuman* guard = TheGuard(level);
    for (int f = 0; f < 3; ++f)
        Frame(level, guard);
    hero->m_vPos = G3DXVECTOR3(Fx(pillarX), Fx(BEAT_Y), Fx(500));
    hero->position = Vector3d(pillarX, BEAT_Y, 500);
    hero->m_vSpd = hero->m_vAcc = G3DXVECTOR3(0, 0, 0);

    // He joined the fight at home and has followed the hero 10 m to the pillar.
    guard->position.Init(BEAT_WEST, BEAT_Y, 0);
    guard->SetBehaviour(CActorHuman::BEHAVIOUR_COMBAT);
    ASSERT_TRUE(guard->IsInCombat());
    guard->position.Init(BEAT_EAST, BEAT_Y, 0);

    int frames = 0;
    for (; frames < MAX_FRAMES && guard->IsInCombat(); ++frames)
        Frame(level, guard);
    EXPECT_FALSE(guard->IsInCombat()) << "still in the ring after " << frames << " frames";
    const long long dx = guard->position.x - BEAT_WEST, dy = guard->position.y - BEAT_Y;
    EXPECT_LE(dx * dx + dy * dy, (long long)HOME_CM * HOME_CM) << "left the ring at " << dx << ", " << dy;
    ASSERT_NE(guard->m_CurrentBehaviour, nullptr);
    EXPECT_EQ(guard->m_CurrentBehaviour->GetBehaviourType(), CActorHuman::BEHAVIOUR_DEFAULT);
}

}  // namespace npc_beat_test
