// The hero standing among NPCs, level objects, supply boxes and grappling points
// for the interaction tests: lists 3, 4 and 8 made of what each test adds (the
// level frees them with the mission), and helpers that place things relative to
// the hero.
#pragma once
#include <vector>

#include "Actors/Animation/ZabrinAnim.h"
#include "Actors/Entities/CGrapplingPoint.h"
#include "Actors/Entities/LevelObject.h"
#include "Actors/Entities/SupplyBox.h"
#include "Actors/Hero/CActorHero.h"
#include "Actors/Human/CActorHuman.h"
#include "Level/Level.h"
#include "NpcWorld.h"

namespace qvtest {

class InteractionWorld : public NpcWorld {
public:
    enum { HX = 1000, HY = 1000, LIST_CAPACITY = 16 }; // the hero's place (cm)

    explicit InteractionWorld(const datakit::MissionResource* resource = nullptr) : NpcWorld(resource)
    {
        if (!ok())
            return;
        for (int type : {ACTOR_TYPE_LEVEL_OBJECT, ACTOR_TYPE_GRAPPLING_POINT, ACTOR_TYPE_SUPPLY_BOX})
            EmptyList(type);
        Stand(0);
    }

    static int Fx(int cm) { return (int)((long long)cm * 65536 / 100); }

    // The hero standing at (HX, HY) facing `dir`, in `state` playing `anim`.
    void Stand(int dir, ZabrinState::_enum state = ZabrinState::IDLE, int anim = ZabrinAnim::IDLE_WAIT)
    {
        Place(Fx(HX), Fx(HY), 0, dir);
        hero->SetAnim(anim, CActor::ANIM_MODE);
        hero->SetState(state);
        hero->m_state = state;
    }

    // An NPC (dx, dy) cm from the hero facing `dir`, at full health.
    CActorHuman* Npc(int wpType, int dx, int dy, int dir = 0)
    {
        CActorHuman* n = AddNpc(wpType, 0);
        if (!n)
            return nullptr;
        n->position.Init(HX + dx, HY + dy, 0);
        n->dir = dir;
        n->SetHealthPoints(100);
        n->SetState(HumanState::IDLE);
        return n;
    }

    // A level object of `kind` (dx, dy, z) cm from the hero, idle.
    LevelObject* Object(int kind, int dx, int dy, int z = 0)
    {
        LevelObject* o = new LevelObject();
        o->SetActorType(ACTOR_TYPE_LEVEL_OBJECT);
        o->m_actorType = kind;
        o->position.Init(HX + dx, HY + dy, z);
        o->m_state = LevelObjectState::IDLE;
        return Add(ACTOR_TYPE_LEVEL_OBJECT, o) ? o : nullptr;
    }

    SupplyBox* Box(int content, int count, int dx, int dy)
    {
        SupplyBox* b = new SupplyBox();
        b->SetActorType(ACTOR_TYPE_SUPPLY_BOX);
        b->m_objectsInCrateType = content;
        b->m_numObjects = count;
        b->position.Init(HX + dx, HY + dy, 0);
        return Add(ACTOR_TYPE_SUPPLY_BOX, b) ? b : nullptr;
    }

    // A grappling point at the hero's 16.16 position plus (dx, dy, dz), on
    // waypoint 0 (enabled).
    CGrapplingPoint* Point(int dx, int dy, int dz, int script = -1)
    {
        CGrapplingPoint* p = new CGrapplingPoint();
        p->SetActorType(ACTOR_TYPE_GRAPPLING_POINT);
        p->m_vPos = G3DXVECTOR3(Fx(HX) + dx, Fx(HY) + dy, dz);
        p->m_initialWaypointID = 0;
        p->m_nDisabledTimer = 0;
        p->m_ScriptTriggerId = script;
        return Add(ACTOR_TYPE_GRAPPLING_POINT, p) ? p : nullptr;
    }

    CActor* Entry(int i) const { return hero->m_interactionableActors[i]; }
    int Icon() { return level()->m_interactionIcon; }
    void ClearIcon() { level()->m_interactionIcon = -1; }

private:
    void EmptyList(int type)
    {
        Level* lvl = level();
        CActor** old = lvl->actors[type];
        for (int i = 0; old && i < lvl->nb_of_actors[type]; ++i)
            delete old[i];
        delete[] old;
        lvl->actors[type] = new CActor*[LIST_CAPACITY]();
        lvl->nb_of_actors[type] = 0;
    }
    bool Add(int type, CActor* a)
    {
        Level* lvl = level();
        if (lvl->nb_of_actors[type] >= LIST_CAPACITY) {
            delete a;
            return false;
        }
        lvl->actors[type][lvl->nb_of_actors[type]++] = a;
        return true;
    }
};

} // namespace qvtest
