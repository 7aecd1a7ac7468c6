// The world, scene and camera actions of the mission scripts, run through the
// interpreter on a loaded mission: collision boxes remembered for the checkpoint,
// level props, pendulums, area forces and platforms, scene instances, the music row, the camera's tuning and
// the minigame configurations.
#include <gtest/gtest.h>

#include "Actors/Entities/CAreaForce.h"
#include "Actors/Entities/CMobilePlatform.h"
#include "Actors/Entities/CPendul.h"
#include "Actors/Entities/LevelObject.h"
#include "Actors/Hero/CActorHero.h"
#include "CPlayerProfile.h"
#include "CheckpointWorld.h"
#include "Game.h"
#include "Level/Level.h"
#include "LevelDescriptor.h"
#include "Lib3D/GX_Math.h"
#include "RigidWorld/RigidWorld.h"
#include "SceneObject.h"

using datakit::MissionScript;
using namespace qvtest;

namespace {

// Each given script takes its index in the list as its id, the number the tests pass to RunScript.
datakit::MissionResource WithScripts(std::vector<MissionScript> scripts)
{
    datakit::MissionResource r = CheckpointWorld::DefaultMission();
    for (size_t i = 0; i < scripts.size(); i++) {
        datakit::ResScript s = scripts[i].Build();
        s.id = (int16_t)i;
        r.scripts.push_back(s);
    }
    return r;
}

bool BoxOn(Level* level)
{
    // Coordinates are turned into 16.16 fixed point by ×65536/100, so 100 becomes 65536; the box
    // counts as on while the rigid world still finds it at that point.
    return level->pRigidWorld->GetAABox(G3DXVECTOR3(BOX_X * 65536 / 100, BOX_Y * 65536 / 100, BOX_Z * 65536 / 100)) !=
           nullptr;
}

} // namespace

TEST(ScriptWorldAction, BoxTogglesKeepOneEntryPerPoint)
{
    // Script 0 switches the box off, on and off again, which must leave a single entry with state
    // 0; script 1 passes 5, which is stored as 1.
    CheckpointWorld w(WithScripts({MissionScript().Op(301, {BOX_X, BOX_Y, BOX_Z, 0}).Op(301, {BOX_X, BOX_Y, BOX_Z, 1}).Op(
                                       301, {BOX_X, BOX_Y, BOX_Z, 0}),
                                   MissionScript().Op(301, {BOX_X, BOX_Y, BOX_Z, 5})}));
    ASSERT_TRUE(w.ok());
    ASSERT_TRUE(BoxOn(w.level));
    w.level->RunScript(0, -1, 0);
    EXPECT_EQ(w.level->m_rw_adjustement_num, 1);
    EXPECT_EQ(w.level->m_rw_adjustement_state[0], 0);
    EXPECT_FALSE(BoxOn(w.level));
    w.level->RunScript(1, -1, 0);
    EXPECT_EQ(w.level->m_rw_adjustement_num, 1);
    EXPECT_EQ(w.level->m_rw_adjustement_state[0], 1);
    EXPECT_TRUE(BoxOn(w.level));

    // Room for 200 points: the 201st is refused and nothing is written past the list.
    for (int i = 1; i < Level::MAX_BOX_SWITCHES; i++)
        EXPECT_TRUE(w.level->ToggleCollisionBox(i, 0, 0, true));
    // The list is full: the first entry plus the MAX_BOX_SWITCHES - 1 new points added by the
    // loop.
    EXPECT_EQ(w.level->m_rw_adjustement_num, Level::MAX_BOX_SWITCHES);
    // A new point with the list full is refused, and the count stays at the limit.
    EXPECT_FALSE(w.level->ToggleCollisionBox(-5, 0, 0, false));
    EXPECT_EQ(w.level->m_rw_adjustement_num, Level::MAX_BOX_SWITCHES);
    // A point already in the list reuses its entry, so it still switches when the list is full.
    EXPECT_TRUE(w.level->ToggleCollisionBox(BOX_X, BOX_Y, BOX_Z, false)) << "a known point still switches";
    EXPECT_FALSE(BoxOn(w.level));
}

TEST(ScriptWorldAction, LevelPropsAtAWaypoint)
{
    CheckpointWorld w(WithScripts({MissionScript().Op(346, {1, 9}).Op(326, {1, 512}).Op(163, {1, 1}),
                                   MissionScript().Op(345, {1}).Op(327, {1})}));
    ASSERT_TRUE(w.ok());
    CActor** objects = w.level->actors[ACTOR_TYPE_LEVEL_OBJECT];
    // Both props are moved to waypoint 1, the waypoint every action here names.
    objects[0]->m_initialWaypointID = 1;
    objects[1]->m_initialWaypointID = 1;
    w.level->RunScript(0, -1, 0);
    EXPECT_EQ(objects[0]->m_actorScript, 9);
    EXPECT_EQ(objects[1]->m_actorScript, 9);
    EXPECT_EQ(objects[1]->dir, 512);
    EXPECT_TRUE(objects[0]->getActorFlag(0x1));
    // 346 reaches both props and 326 sets the second's direction, but 163 stops at the first prop
    // found at the waypoint.
    EXPECT_FALSE(objects[1]->getActorFlag(0x1)) << "163 sets only the first";

    // The prop is marked destroyed and inactive, so script 1 is seen bringing it back.
    objects[1]->addActorFlag(ACTOR_FLAG_DESTROYED);
    objects[1]->clearActorFlag(ACTOR_FLAG_ACTIVE);
    w.level->RunScript(1, -1, 0);
    EXPECT_FALSE(objects[1]->getActorFlag(ACTOR_FLAG_DESTROYED));
    EXPECT_TRUE(objects[1]->getActorFlag(ACTOR_FLAG_ACTIVE));
    EXPECT_EQ(w.level->m_disableActorsCollisions, 1);
}

TEST(ScriptWorldAction, LevelPropsDisabledEnabledAndReset)
{
    // 162 works on the first prop at the waypoint, 329 on all of them.
    CheckpointWorld w(WithScripts({MissionScript().Op(162, {1, 0}), MissionScript().Op(162, {1, 1}),
                                   MissionScript().Op(329, {1})}));
    ASSERT_TRUE(w.ok());
    CActor** objects = w.level->actors[ACTOR_TYPE_LEVEL_OBJECT];
    LevelObject* first = static_cast<LevelObject*>(objects[0]);
    LevelObject* second = static_cast<LevelObject*>(objects[1]);
    first->m_initialWaypointID = second->m_initialWaypointID = 1;
    first->addActorFlag(ACTOR_FLAG_ACTIVE);
    second->addActorFlag(ACTOR_FLAG_ACTIVE);
    // Cleared, so the test sees each action mark the prop for saving again.
    first->m_NeedsSave = second->m_NeedsSave = 0;

    w.level->RunScript(0, -1, 0);
    EXPECT_EQ(first->m_objectDisabled, 1);
    EXPECT_FALSE(first->IsActive());
    EXPECT_EQ(first->m_NeedsSave, 1);
    EXPECT_EQ(second->m_objectDisabled, 0) << "only the first";
    EXPECT_TRUE(second->IsActive());
    w.level->RunScript(1, -1, 0);
    EXPECT_EQ(first->m_objectDisabled, 0);
    EXPECT_TRUE(first->IsActive());

    // The first prop is disabled again and the second destroyed, so the reset in script 2 has to
    // undo both.
    w.level->RunScript(0, -1, 0);
    second->m_state = LevelObjectState::DESTROIED;
    second->clearActorFlag(ACTOR_FLAG_ACTIVE);
    second->m_NeedsSave = 0;
    w.level->RunScript(2, -1, 0);
    for (LevelObject* o : {first, second}) {
        EXPECT_EQ(o->m_state, LevelObjectState::IDLE);
        EXPECT_TRUE(o->IsActive());
        EXPECT_EQ(o->m_objectDisabled, 0);
        EXPECT_EQ(o->m_NeedsSave, 1);
    }
}

TEST(ScriptWorldAction, AreaForcesAndPlatformsById)
{
    // 310 takes an area force id, a force in cm and a rotation (-1 keeps the current value); 323
    // and 316 take a platform id with a waypoint and a wait; 325 takes an id, a waypoint and a
    // wait.
    CheckpointWorld w(WithScripts({MissionScript().Op(310, {3, 200, 1024}).Op(310, {4, -1, -1}),
                                   MissionScript().Op(323, {5, 1}).Op(316, {5, 16}),
                                   MissionScript().Op(325, {5, 0, 8}).Op(323, {6, 1})}));
    ASSERT_TRUE(w.ok());
    CAreaForce* forces[2] = {new CAreaForce(), new CAreaForce()};
    for (CAreaForce* f : forces)
        f->SetActorType(ACTOR_TYPE_AREA_FORCE);
    ASSERT_EQ(forces[0]->Init(0, 0, 0, 100, 100, 100, 50, 0, 3), 0);
    ASSERT_EQ(forces[1]->Init(0, 0, 0, 100, 100, 100, 50, 512, 4), 0);
    // The actor lists are replaced by arrays made here, with their counts, so the id lookups see
    // only these actors.
    w.level->actors[ACTOR_TYPE_AREA_FORCE] = new CActor*[2]{forces[0], forces[1]};
    w.level->nb_of_actors[ACTOR_TYPE_AREA_FORCE] = 2;
    CMobilePlatform* platform = new CMobilePlatform();
    platform->SetActorType(ACTOR_TYPE_MOBILE_PLATFORM);
    platform->m_nId = 5;
    w.level->actors[ACTOR_TYPE_MOBILE_PLATFORM] = new CActor*[1]{platform};
    w.level->nb_of_actors[ACTOR_TYPE_MOBILE_PLATFORM] = 1;
    // Read before the script runs, so the -1 case can be checked against the force it started
    // with.
    const GFIXED force1 = forces[1]->m_fForce;

    w.level->RunScript(0, -1, 0);
    EXPECT_EQ(forces[0]->m_fForce, FXFromCm(200));
    EXPECT_EQ(forces[0]->m_fForceRotZ, 1024);
    EXPECT_EQ(forces[1]->m_fForce, force1) << "negative values leave the force as it was";
    EXPECT_EQ(forces[1]->m_fForceRotZ, 512);

    // An area force does nothing of its own on a frame.
    EXPECT_EQ(forces[0]->Update(), 0);
    EXPECT_EQ(forces[0]->m_fForce, FXFromCm(200));
    EXPECT_EQ(forces[0]->m_fForceRotZ, 1024);

    w.level->RunScript(1, -1, 0);
    EXPECT_EQ(platform->m_initialWaypointID, 1);
    // Waits are scaled by 5/4: 16 gives 20, and 8 gives 10 below.
    EXPECT_EQ(platform->m_nWaitTime, 20) << "16 script units";
    w.level->RunScript(2, -1, 0);
    // 325 gives platform 5 waypoint 0 and a wait of 8 (10); the 323 that follows names id 6, finds
    // no platform and leaves waypoint 0 in place.
    EXPECT_EQ(platform->m_initialWaypointID, 0) << "id 6 names no platform";
    EXPECT_EQ(platform->m_nWaitTime, 10);
}

TEST(ScriptWorldAction, PendulumSwingInNoStepsTakesOne)
{
    CheckpointWorld w(WithScripts({MissionScript().Op(167, {1, 90, 300, 0}), MissionScript().Op(168, {1, 0}),
                                   MissionScript().Op(167, {7, 90, 300, 4})}));
    ASSERT_TRUE(w.ok());
    CPendul* pendulum = new CPendul();
    pendulum->SetActorType(ACTOR_TYPE_PENDUL);
    pendulum->m_initialWaypointID = w.level->m_gameResource.m_waypoints[1].id;
    pendulum->addActorFlag(ACTOR_FLAG_ACTIVE);
    w.level->actors[ACTOR_TYPE_PENDUL] = new CActor*[1]{pendulum};
    w.level->nb_of_actors[ACTOR_TYPE_PENDUL] = 1;
    w.level->RunScript(0, -1, 0);
    // A step count of 0 is raised to 1, so the swing takes place in one step.
    EXPECT_EQ(pendulum->m_numberOfSteps, 1);
    EXPECT_EQ(pendulum->m_desiredAcceleration, 300);
    EXPECT_EQ(pendulum->m_SaveExtraBits, 1);
    w.level->RunScript(1, -1, 0);
    EXPECT_FALSE(pendulum->getActorFlag(ACTOR_FLAG_ACTIVE));
    w.level->RunScript(2, -1, 0); // no waypoint 7: nothing
    EXPECT_EQ(pendulum->m_numberOfSteps, 1);
}

TEST(ScriptWorldAction, SceneInstancesByIndexOrByType)
{
    CheckpointWorld w(WithScripts({MissionScript().Op(405, {0, 1, 1}), MissionScript().Op(409, {1, 1}),
                                   MissionScript().Op(405, {-1, 1, 0}).Op(405, {2, 1, 0}).Op(409, {99, 0}),
                                   MissionScript().Op(666, {2, 16, 1024, 4097, 3, 4}).Op(666, {1, 16, 1024, 4097, 3, 4}),
                                   MissionScript().Op(401, {0, 0, 1, 16}).Op(401, {1, 0, 0, 8})}));
    ASSERT_TRUE(w.ok());
    ASSERT_EQ(w.level->nInstances, 2);
    SceneObject** inst = w.level->pInstances;
    // 401: a visibility countdown (script time) and the visible flag.
    inst[1]->setObjectFlag(0x800);
    w.level->RunScript(4, -1, 0);
    // Countdowns are scaled by 5/4: 16 gives 20, and 8 gives 10.
    EXPECT_EQ(inst[0]->m_counter_visible, 20);
    EXPECT_TRUE(inst[0]->getObjectFlag(0x800));
    EXPECT_EQ(inst[1]->m_counter_visible, 10);
    EXPECT_FALSE(inst[1]->getObjectFlag(0x800));
    w.level->RunScript(0, -1, 0);
    EXPECT_TRUE(inst[0]->getObjectFlag(0x8));
    EXPECT_TRUE(inst[1]->getObjectFlag(0x8)) << "the same object type";
    w.level->RunScript(1, -1, 0);
    EXPECT_FALSE(inst[0]->getObjectFlag(0x1000));
    EXPECT_TRUE(inst[1]->getObjectFlag(0x1000));
    // Indices -1, 2 and 99 name no instance of the two, so no flag changes.
    w.level->RunScript(2, -1, 0); // indices out of range: nothing
    EXPECT_TRUE(inst[0]->getObjectFlag(0x8));
    EXPECT_TRUE(inst[1]->getObjectFlag(0x1000));

    w.level->RunScript(3, -1, 0);
    const RotatingInstance& r = w.level->m_rotInstances[0];
    // The action for instance 2 is skipped, so the action for instance 1 fills the first rotating
    // slot and the second slot keeps 0 frames.
    EXPECT_EQ(r.nObjIdx, 1) << "instance 2 does not exist";
    EXPECT_EQ(r.nFrames, 20);
    EXPECT_EQ(r.nActivationAngle, 1);
    EXPECT_EQ(w.level->m_rotInstances[1].nFrames, 0);
}

// The instance flag actions on the mission's two instances of one type: one
// instance by its index, or every instance of that instance's type.
TEST(ScriptWorldAction, InstanceFlagsOnOneInstanceOrItsWholeType)
{
    const struct {
        const char* name;
        int16_t type;
        bool allFirst; // the all parameter comes before the index
        u32 flag;
    } rows[] = {
        {"404 faces culled", 404, true, SceneObject::FLAG_CULL},
        {"405", 405, false, 0x8},
        {"406", 406, false, 0x40},
        {"410", 410, true, 0x2000},
        {"411", 411, true, 0x4000},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // Builds a one-action script with the parameters in the row's order.
        auto op = [&](int16_t index, int16_t all, int16_t on) {
            return r.allFirst ? MissionScript().Op(r.type, {all, index, on}) : MissionScript().Op(r.type, {index, all, on});
        };
        // In order: clear on the whole type, set on instance 1, set on the whole type, clear on
        // instance 0, and a negative index with all set.
        CheckpointWorld w(WithScripts({op(0, 1, 0), op(1, 0, 1), op(0, 1, 1), op(0, 0, 0), op(-1, 1, 1)}));
        ASSERT_TRUE(w.ok());
        ASSERT_EQ(w.level->nInstances, 2);
        SceneObject** inst = w.level->pInstances;
        // Bit 1 stands for instance 0 and bit 2 for instance 1: 2 means only instance 1 has the
        // flag, 3 means both.
        auto flags = [&] { return (inst[0]->getObjectFlag(r.flag) ? 1 : 0) + (inst[1]->getObjectFlag(r.flag) ? 2 : 0); };
        w.level->RunScript(0, -1, 0);
        EXPECT_EQ(flags(), 0) << "cleared on the whole type";
        w.level->RunScript(1, -1, 0);
        EXPECT_EQ(flags(), 2) << "set on instance 1 alone";
        w.level->RunScript(2, -1, 0);
        EXPECT_EQ(flags(), 3) << "set on the whole type";
        w.level->RunScript(3, -1, 0);
        EXPECT_EQ(flags(), 2) << "cleared on instance 0 alone";
        w.level->RunScript(4, -1, 0);
        EXPECT_EQ(flags(), 2) << "a negative index changes nothing";
    }
}

TEST(ScriptWorldAction, CameraTuning)
{
    CheckpointWorld w(WithScripts({
        MissionScript().Op(601, {1, 2, 3, 4, 5, 6, 7, 8}).Op(603, {100, 200}).Op(605, {10, 20, 30}).Op(
            607, {40, 50, 60}).Op(608, {9, 11}),
        MissionScript().Op(602, {2}).Op(602, {5}),
        MissionScript().Op(602, {1}),
        MissionScript().Op(606, {90, 0}).Op(606, {10, 5}),
        MissionScript().Op(604, {200, 200, 100, 300, 0, 200, 100, 100, 150, 250, 50, 200, 100, 201, 101, 200}),
    }));
    ASSERT_TRUE(w.ok());
    Level* level = w.level;
    level->RunScript(0, -1, 0);
    EXPECT_EQ(level->m_minXOffset, 1);
    EXPECT_EQ(level->m_lookAtOffsetZMax, 8);
    // 601 also raises this flag, so the new offsets are taken up.
    EXPECT_EQ(level->m_bMustUpdateOffsets, 1);
    EXPECT_EQ(level->m_cameraCenterY, 200);
    EXPECT_EQ(level->m_cameraRadiusOffset, 30);
    EXPECT_EQ(level->m_verticalFrontOffset, 60);
    EXPECT_EQ(level->m_bMustUpdateNewCameraOffsets, 1);
    EXPECT_EQ(level->m_explosion_intensity, 11);

    level->m_cameraType = 0;
    w.hero->dir_offset = 300;
    level->RunScript(1, -1, 0);
    // The second action passes 5, which is ignored, so the type set by the first, 2, stays.
    EXPECT_EQ(level->m_cameraType, 2) << "5 is no camera type";
    EXPECT_EQ(w.hero->dir_offset, 300) << "the rotating camera keeps the offset";
    level->RunScript(2, -1, 0);
    EXPECT_EQ(level->m_cameraType, 1);
    // Changing to type 1 resets the hero's direction offset to 0.
    EXPECT_EQ(w.hero->dir_offset, 0);

    level->m_newFov = 60;
    level->m_stepsToChangeFov = 0;
    level->RunScript(3, -1, 0);
    // With 0 steps the change takes one step: (90 - 60) / 1 = 30. The second action, 10 in 5
    // steps, is ignored while that change is pending, so the target stays 90.
    EXPECT_EQ(level->m_stepsToChangeFov, 1) << "no steps take one; the second change waits";
    EXPECT_EQ(level->m_fovStep, 30);
    EXPECT_EQ(level->m_newFov, 90);
    EXPECT_EQ(level->m_bMustUpdateFov, 1);

    level->RunScript(4, -1, 0);
    // The 16 values are 8 x,y pairs; each angle is measured from (100, 200), so the first pair,
    // (200, 200), gives Atan2i(0, 100).
    const int px[8] = {200, 100, 0, 100, 150, 50, 100, 101}, py[8] = {200, 300, 200, 100, 250, 200, 201, 200};
    for (int k = 0; k < 8; k++)
        EXPECT_EQ(level->m_cameraAngles[k], Atan2i(py[k] - 200, px[k] - 100)) << k;
}

TEST(ScriptWorldAction, MusicRowAndMinigameConfigurations)
{
    CheckpointWorld w(WithScripts({MissionScript().Op(681, {10, 11, -1, 13, 14}),
                                   MissionScript().Op(322, {0}).Op(338, {3}), MissionScript().Op(322, {4})}));
    ASSERT_TRUE(w.ok());
    LevelDescriptor* desc = w.game->GetLevelDescriptor();
    ASSERT_NE(desc, nullptr);
    // The current mission's audio row in the level descriptor; 681 writes its first five entries.
    s32* row = desc->levelAudio[w.game->nCurrentMission];
    // A marker in the sixth entry shows that 681 writes only five values.
    row[5] = 77;
    w.level->RunScript(0, -1, 0);
    EXPECT_EQ(row[0], 10);
    EXPECT_EQ(row[2], -1);
    EXPECT_EQ(row[4], 14);
    EXPECT_EQ(row[5], 77) << "the sixth stays";

    CPlayerProfile* profile = w.game->m_pPlayerProfile;
    w.level->RunScript(1, -1, 0);
    // 322 with 0 reads back as 1, while 4 below reads back as 4; 338 stores 3 as given.
    EXPECT_EQ(profile->m_interrogationConfiguration, 1);
    EXPECT_EQ(profile->m_pickpocketConfiguration, 3);
    w.level->RunScript(2, -1, 0);
    EXPECT_EQ(profile->m_interrogationConfiguration, 4);
}
