// A mission with a group waypoint for the group and trap tests: spawn waypoints
// the members' NPCs are placed at, the group waypoint (kind, requested size,
// links and slots chosen by the test) and a plain waypoint; the level's groups
// made from it, NPCs added at the spawn waypoints, and a frame that runs the
// NPCs, the flying stones and the behaviours as the level does.
#pragma once
#include <array>
#include <memory>
#include <vector>

#include "Actors/Behaviours/CGroupBehavior.h"
#include "Actors/Behaviours/CTrapStonesBehavior.h"
#include "Actors/Behaviours/CTrapWallBehavior.h"
#include "Actors/Entities/LevelObject.h"
#include "Actors/Human/CActorHuman.h"
#include "Level/Level.h"
#include "MissionScriptBuilder.h"
#include "NpcWorld.h"

namespace qvtest {

// Waypoints of the group mission; the spawns are 1 .. SPAWNS.
enum { GW_START = 0, GW_SPAWN_1 = 1, GW_SPAWNS = 18, GW_GROUP = 19, GW_PLAIN = 20 };
// Where the group waypoint stands (cm); its slots lie around it.
enum { GROUP_X = 1000, GROUP_Y = 1000 };
enum { OP_GROUP_STATE = 112, S_GROUP = 1 };

struct GroupSpec {
    int16_t kind = CGroupBehavior::KIND_TRAP_WALL;
    std::vector<int16_t> props;                      // replaces {kind} when not empty
    bool noProps = false;                            // a group waypoint without properties
    std::vector<int16_t> links = {1, 2, 3};          // spawn waypoints of the members
    std::vector<std::array<int16_t, 2>> slots = {{-100, 0}, {0, 0}, {100, 0}}; // x, y from the group
    datakit::MissionScript script;                   // script S_GROUP
};

inline datakit::MissionResource GroupMission(const GroupSpec& g)
{
    datakit::MissionResource r;
    datakit::ResWaypoint start;
    start.type = 6;
    start.x = start.y = 100;
    r.waypoints.push_back(start);
    for (int i = 1; i <= GW_SPAWNS; ++i) {
        datakit::ResWaypoint s;
        s.id = (int16_t)i;
        s.type = 0;
        s.x = (int16_t)(300 + 50 * i);
        s.y = 600;
        r.waypoints.push_back(s);
    }
    datakit::ResWaypoint group;
    group.id = GW_GROUP;
    group.type = Level::WP_GROUP;
    group.x = GROUP_X;
    group.y = GROUP_Y;
    if (!g.noProps)
        group.props = g.props.empty() ? std::vector<int16_t>{g.kind} : g.props;
    group.links = g.links;
    for (const auto& s : g.slots)
        group.children.push_back({0, s[0], s[1], 0});
    r.waypoints.push_back(group);
    datakit::ResWaypoint plain;
    plain.id = GW_PLAIN;
    plain.x = plain.y = 1500;
    r.waypoints.push_back(plain);
    r.scripts.resize(2);
    r.scripts[S_GROUP] = g.script.Build();
    return r;
}

struct GroupWorld {
    datakit::MissionResource res;
    std::unique_ptr<NpcWorld> w;

    explicit GroupWorld(const GroupSpec& g = GroupSpec()) : res(GroupMission(g))
    {
        w = std::make_unique<NpcWorld>(&res);
        if (!w->ok())
            return;
        // The hero stands away from the group, facing it.
        w->Place(FxOfCmUp(GROUP_X), FxOfCmUp(GROUP_Y - 500), 0, 0);
    }
    bool ok() { return w->ok() && level()->InitGroups() == 0; }
    Level* level() { return w->level(); }
    CGroupBehavior* Group(int i = 0)
    {
        return i < level()->m_groupNum ? level()->m_groupList[i] : nullptr;
    }
    // An idle NPC placed at spawn waypoint `spawn`, standing at (x, y), with its
    // default behaviour.
    CActorHuman* Npc(int spawn, int x, int y, int wpType = CActorHuman::WP_CIVILIAN)
    {
        CActorHuman* n = w->AddNpc(wpType, 0);
        if (!n)
            return nullptr;
        n->m_initialWaypointID = n->wID = spawn;
        n->position.Init(x, y, 0);
        n->m_IsVisible = 1;
        n->SetBehaviour(CActorHuman::BEHAVIOUR_DEFAULT);
        n->ActionSetIdle(true);
        return n;
    }
    // One NPC at each of spawns 1 .. n, in a row away from the slots.
    std::vector<CActorHuman*> Members(int n, int wpType = CActorHuman::WP_CIVILIAN)
    {
        std::vector<CActorHuman*> v;
        for (int i = 1; i <= n; ++i)
            v.push_back(Npc(i, 400 + 80 * i, 600, wpType));
        return v;
    }
    int RunScript() { return level()->RunScript(S_GROUP, -1, 0); }
    // One frame as the level runs it: the active NPCs, the flying objects of
    // list 3, the NPCs' perception and the behaviours.
    void Frame()
    {
        Level* l = level();
        for (int i = 0; i < l->nb_of_actors[ACTOR_TYPE_HUMAN]; ++i)
            if (CActor* a = l->actors[ACTOR_TYPE_HUMAN][i]; a && a->IsActive())
                a->Update();
        for (int i = 0; l->actors[ACTOR_TYPE_LEVEL_OBJECT] && i < l->nb_of_actors[ACTOR_TYPE_LEVEL_OBJECT]; ++i)
            if (CActor* a = l->actors[ACTOR_TYPE_LEVEL_OBJECT][i]; a && a->IsActive())
                a->Update();
        l->UpdateNPCAlarmLevels();
        l->UpdateBehaviours(false);
    }
    // The slot's position (cm).
    Vector3d Slot(int s)
    {
        const WP_CHILD& c = level()->GetGameResource()->m_waypoints[GW_GROUP].pChildren[s];
        return Vector3d(c.x, c.y, c.z);
    }
};

// The number of objects on a class list.
inline int ListLength(CBaseBehaviour* root)
{
    int n = 0;
    for (CBaseBehaviour* b = root; b; b = b->m_Prev)
        ++n;
    return n;
}

} // namespace qvtest
