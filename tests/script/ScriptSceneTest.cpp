// The scene actions of the script interpreter on a mission's animated
// instances and on its ropes: animations started on one instance or on every
// instance of its type, with or without a delay, the instances' scale, and the
// ropes' idle swing by the waypoint they hang from.
#include <gtest/gtest.h>

#include "Actors/Entities/CRope.h"
#include "Level/Level.h"
#include "SceneObject.h"
#include "ScriptWorld.h"

using datakit::MissionScript;
using namespace qvtest;

TEST(ScriptSceneAction, InstanceAnimationsAndScaleOnOneInstanceOrItsWholeType)
{
    ScriptWorld w(Mission({}, {MissionScript().Op(402, {0, 0, 0, 5, 1}),
                               MissionScript().Op(412, {1, 1, 0, 3, 0, 16}),
                               MissionScript().Op(402, {1, 0, 9, 8, 1}).Op(402, {1, 7, 0, 8, 1}),
                               MissionScript().Op(407, {1, 0, 300, 0, 0}),
                               MissionScript().Op(407, {0, 1, 128, 0, 0}).Op(407, {-1, 1, 64, 0, 0})}),
                  {{LW_ANIMATED, 0, 0, 0}, {LW_ANIMATED, 200, 0, 0}});
    ASSERT_TRUE(w.ok());
    Level* l = w.level;
    ASSERT_EQ(l->nInstances, 2);
    SceneObject** inst = l->pInstances;
    for (int i = 0; i < 2; i++)
        inst[i]->clearObjectFlag(SceneObject::FLAG_ANIMATING);
    auto animating = [&](int i) { return inst[i]->getObjectFlag(SceneObject::FLAG_ANIMATING) != 0; };

    // 402 (all, index, animation, counter, loop): instance 0 alone, at once.
    l->RunScript(0, -1, 0);
    EXPECT_TRUE(animating(0));
    EXPECT_FALSE(animating(1));
    EXPECT_EQ(inst[0]->m_counter_animation, 5);
    EXPECT_EQ(inst[0]->m_counter_delay, 0);

    // 412: the same with a delay in script time, here on the whole type.
    l->RunScript(1, -1, 0);
    for (int i = 0; i < 2; i++) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(animating(i));
        EXPECT_EQ(inst[i]->m_counter_animation, 3);
        EXPECT_EQ(inst[i]->m_counter_delay, 20) << "16 script units";
    }

    // An animation the object lacks, or an instance the mission lacks: nothing.
    l->RunScript(2, -1, 0);
    EXPECT_EQ(inst[1]->m_counter_animation, 3);
    EXPECT_EQ(inst[1]->m_counter_delay, 20);

    // 407 (index, all, scale): one instance, then the whole type; a negative
    // index changes nothing.
    l->RunScript(3, -1, 0);
    EXPECT_EQ(inst[0]->m_scale, 256);
    EXPECT_EQ(inst[1]->m_scale, 300);
    l->RunScript(4, -1, 0);
    EXPECT_EQ(inst[0]->m_scale, 128);
    EXPECT_EQ(inst[1]->m_scale, 128);
}

TEST(ScriptSceneAction, ARopesIdleSwingIsSetOnEveryRopeOfTheWaypoint)
{
    ScriptWorld w(Mission({}, {MissionScript().Op(680, {3, 7})}));
    ASSERT_TRUE(w.ok());
    Level* l = w.level;
    CRope* ropes[3] = {new CRope(), new CRope(), new CRope()};
    const int waypoints[3] = {3, 4, 3};
    for (int i = 0; i < 3; i++) {
        ropes[i]->SetActorType(ACTOR_TYPE_ROPE);
        ropes[i]->m_initialWaypointID = waypoints[i];
        ropes[i]->m_IdleMovement = 1;
    }
    l->actors[ACTOR_TYPE_ROPE] = new CActor*[3]{ropes[0], ropes[1], ropes[2]};
    l->nb_of_actors[ACTOR_TYPE_ROPE] = 3;
    l->RunScript(0, -1, 0);
    EXPECT_EQ(ropes[0]->m_IdleMovement, 7);
    EXPECT_EQ(ropes[1]->m_IdleMovement, 1) << "another waypoint's rope";
    EXPECT_EQ(ropes[2]->m_IdleMovement, 7);
}
