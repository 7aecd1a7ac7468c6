// An explosion in the running mission: the props of the kinds it breaks within
// its reach are destroyed through the level, the others and those beyond it are
// left standing.
#include <gtest/gtest.h>

#include "Actors/Entities/LevelObject.h"
#include "Actors/Hero/CActorHero.h"
#include "CheckpointWorld.h"
#include "Level/Level.h"

using namespace qvtest;

namespace {

enum { KIND_BREAKABLE = 0x2, KIND_ORB = 0x8 };

TEST(Explosion, BreaksThePropsOfItsKindsWithinItsReach)
{
    CheckpointWorld w;
    ASSERT_TRUE(w.ok());
    CActor** objects = w.level->actors[ACTOR_TYPE_LEVEL_OBJECT];
    struct Case {
        const char* name;
        int kind, x;
        bool destroyed;
    } cases[] = {
        {"a breakable prop within reach", KIND_BREAKABLE, 200, true},
        {"an orb within reach", KIND_ORB, 150, false},
    };
    for (int i = 0; i < 2; i++) {
        objects[i]->m_actorType = cases[i].kind;
        objects[i]->position.Init(cases[i].x, 0, 0);
        objects[i]->addActorFlag(ACTOR_FLAG_ACTIVE);
        objects[i]->clearActorFlag(ACTOR_FLAG_DESTROYED);
    }
    w.hero->position.Init(0, 0, 0);
    w.hero->KillNpcAfterExplosion(100, 100);
    EXPECT_FALSE(objects[0]->getActorFlag(ACTOR_FLAG_DESTROYED)) << "beyond the reach";
    w.hero->KillNpcAfterExplosion(300, 100);
    for (int i = 0; i < 2; i++) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(objects[i]->getActorFlag(ACTOR_FLAG_DESTROYED) != 0, cases[i].destroyed);
        EXPECT_EQ(static_cast<LevelObject*>(objects[i])->m_state == DESTROIED, cases[i].destroyed);
    }
}

} // namespace
