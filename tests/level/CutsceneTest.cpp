// The cutscene player on a running level with a placed hero: the scheduler of
// the parallel tracks, binding, skip, the end with its final actions and the
// resumed script, messages, the camera and files that would loop it forever.
#include <gtest/gtest.h>

#include "Actors/Hero/CActorHero.h"
#include "CTouchPad.h"
#include "Actors/Animation/AniMgr.h"
#include "CutsceneBuilder.h"
#include "Game.h"
#include "Level/CGameCamera.h"
#include "Level/Level.h"
#include "Lib3D/Camera.h"
#include "ScriptWorld.h"

using namespace datakit;
using namespace qvtest;

namespace {

enum { SKIP_X = 440, SKIP_Y = 30, SCRIPT_SIGNAL_END = 7 };

// The hero stands in waypoint 0, whose script starts cutscene 0 and, once it
// resumes, signals 3 and disables the waypoint; script 1 signals 7.
MissionResource Resource(std::vector<CutsceneBuilder> cutscenes)
{
    MissionResource r = Mission({TriggerWaypoint(0, 0, 0, AREA_CIRCLE, 100, 0, TRIG_HERO_IN, 0)},
                                {MissionScript().Cutscene(0, 0).Signal(3).DisableWaypoint(0),
                                 MissionScript().Signal(SCRIPT_SIGNAL_END)});
    r.strings = {{0, "Hello"}, {1, "Again"}};
    for (const CutsceneBuilder& c : cutscenes)
        r.cutscenes.push_back(c.Build());
    return r;
}

void Touch(int x, int y)
{
    CTouchPad::s_keypad.tp_state_[0] = TPData{(u16)x, (u16)y, 1, 0};
}

void Release()
{
    CTouchPad::s_keypad.tp_state_[0] = TPData{0, 0, 0, 3};
}

class Cutscene : public ::testing::Test {
protected:
    // With `viaTrigger` false waypoint 0 stays off, so that a cutscene the test
    // starts itself resumes no script when it ends.
    void Start(std::vector<CutsceneBuilder> cutscenes, bool viaTrigger = false,
               const std::vector<PlacedInstance>& instances = {})
    {
        w.reset(); // one game at a time: a case of a table starts afresh
        w = std::make_unique<ScriptWorld>(Resource(std::move(cutscenes)), instances);
        ASSERT_TRUE(w->ok());
        mgr = &w->level->m_cutsceneMgr;
        mgr->SetLevel(w->level); // as the mission start links it
        if (!viaTrigger)
            w->Waypoint(0).flags |= TRIG_DISABLED;
    }
    void TearDown() override { Release(); }
    int InUse(int action) const { return mgr->m_pCutscene->pActions[action].inUse; }
    // One cutscene frame as the level runs it.
    void Frame() { mgr->HandleKeys(w->game->_keysCurrent, w->game->_keysPressed), mgr->Update(); }

    std::unique_ptr<ScriptWorld> w;
    CCutsceneManager* mgr = nullptr;
};

TEST_F(Cutscene, RejectsIndicesOutsideTheMission)
{
    Start({CutsceneBuilder().Pause(1, CS_FOLLOW, 4)});
    for (int index : {-1, 1, 1000})
        EXPECT_EQ(mgr->Init(index, 0), 1) << index;
    EXPECT_FALSE(w->level->IsCutscenePlaying());
    EXPECT_EQ(mgr->Init(0, 2), 0);
    EXPECT_TRUE(w->level->IsCutscenePlaying());
    EXPECT_EQ(mgr->m_mode, 2);
}

TEST_F(Cutscene, DependentsStartInTheSamePassAndWaitersOnOneNameTogether)
{
    // A pause of 4 stored units (5 frames) labelled 1; two pauses of 10 frames and
    // an instant shake wait for it; a 5-frame pause waits for the shake.
    Start({CutsceneBuilder()
               .Pause(1, CS_FOLLOW, 4)
               .Pause(2, 1, 8)
               .Pause(3, 1, 8)
               .Shake(4, 1, 7)
               .Pause(5, 4, 4)});
    ASSERT_EQ(mgr->Init(0, 0), 0);
    EXPECT_EQ(InUse(0), 1);
    for (int f = 1; f <= 4; f++)
        Frame();
    EXPECT_EQ(InUse(0), 2);
    EXPECT_EQ(InUse(1), 0);
    EXPECT_EQ(w->level->m_explosion_shake, 0);

    Frame(); // frame 5: the first pause ends
    EXPECT_EQ(InUse(0), 0);
    EXPECT_EQ(InUse(1), 1);
    EXPECT_EQ(InUse(2), 1);
    EXPECT_EQ(InUse(3), 0);
    EXPECT_EQ(w->level->m_explosion_shake, 7);
    EXPECT_EQ(InUse(4), 1) << "the shake's dependent starts in the same pass";

    Frame();
    EXPECT_EQ(InUse(1), 2);
    EXPECT_EQ(InUse(2), 2);
    EXPECT_EQ(InUse(4), 2);
    // The two 10-frame pauses run frames 6 to 15: the cutscene ends in frame 15.
    for (int f = 7; f <= 14; f++)
        Frame();
    EXPECT_TRUE(mgr->IsPlaying());
    EXPECT_EQ(InUse(4), 0);
    Frame();
    EXPECT_FALSE(mgr->IsPlaying());
    EXPECT_EQ(w->level->m_explosion_shake, 0);
}

TEST_F(Cutscene, AnUnboundSlotFinishesAtOnceAndStartsItsDependents)
{
    // Record 0 names an NPC of class 1 on waypoint 3 that the mission does not
    // hold; record 1 binds the hero.
    Start({CutsceneBuilder()
               .Actor(5, 1, 3)
               .Actor(6, 0, 0)
               .Action(CS_ACTOR, CS_ACTOR_TURN, 1, CS_FOLLOW, 8, {0, 0, 3, 100})
               .Shake(2, 1, 9)});
    ASSERT_EQ(mgr->Init(0, 0), 0);
    EXPECT_EQ(mgr->m_nCharacters, 2);
    EXPECT_EQ(mgr->m_pCharacters[0], nullptr);
    EXPECT_EQ(mgr->m_pCharacters[1], w->hero);
    EXPECT_EQ(mgr->GetActorIndex(5), -1);
    EXPECT_EQ(mgr->GetActorIndex(6), 1);
    EXPECT_EQ(InUse(0), 0);
    EXPECT_EQ(w->level->m_explosion_shake, 9);
}

// A turn toward waypoint 0 (at the origin) or by an angle is done at once, the
// heading kept within one turn; another mode, or a waypoint the mission lacks,
// waits its time with the heading unchanged.
TEST_F(Cutscene, ATurnFacesAWaypointOrTurnsByAnAngleAtOnce)
{
    const struct {
        const char* name;
        int x, y;  // the hero, cm
        int dir;   // its heading before
        int16_t wp, mode, by;
        int want;
        bool waits;
    } rows[] = {
        {"toward the waypoint on its -x side", 100, 0, 5, 0, 1, 0, 3072, false},
        {"toward the waypoint on its +x side", -100, 0, 5, 0, 1, 0, 1024, false},
        {"toward the waypoint on its +y side", 0, -100, 5, 0, 1, 0, 2048, false},
        {"toward the waypoint on its -y side", 0, 100, 5, 0, 1, 0, 0, false},
        {"by an angle past a whole turn", 0, 0, 4000, 0, 3, 100, 4, false},
        {"by a negative angle below 0", 0, 0, 100, 0, 3, -200, 3996, false},
        {"toward a waypoint the mission lacks", 100, 0, 5, 99, 1, 0, 5, true},
        {"in another mode", 100, 0, 5, 0, 2, 100, 5, true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        Start({CutsceneBuilder()
                   .Actor(6, 0, 0)
                   .Action(CS_ACTOR, CS_ACTOR_TURN, 1, CS_FOLLOW, 8, {0, r.wp, r.mode, r.by})
                   .Pause(2, CS_FOLLOW, 20)});
        w->PlaceHero(r.x, r.y, 0);
        w->hero->dir = r.dir;
        ASSERT_EQ(mgr->Init(0, 0), 0);
        ASSERT_EQ(mgr->m_pCharacters[0], w->hero);
        EXPECT_EQ(w->hero->dir, r.want);
        EXPECT_EQ(InUse(0), r.waits ? 1 : 0);
    }
}

TEST_F(Cutscene, ActorRecordsBeyond32AreIgnored)
{
    CutsceneBuilder c;
    for (int i = 0; i < 40; i++)
        c.Actor((int16_t)i, 0, 0);
    c.Pause(1, CS_FOLLOW, 4);
    Start({c});
    ASSERT_EQ(mgr->Init(0, 0), 0);
    EXPECT_EQ(mgr->m_nCharacters, CCutsceneManager::MAX_CHARACTERS);
    EXPECT_EQ(mgr->GetActorIndex(31), 31);
    EXPECT_EQ(mgr->GetActorIndex(32), -1);
}

TEST_F(Cutscene, AnActionWaitingForItsOwnNameDoesNotRestartItself)
{
    // Action 1 waits for label 3 and carries label 3 itself; action 2 carries
    // label -1 and so starts every action following its track, itself included.
    Start({CutsceneBuilder().Shake(3, CS_FOLLOW, 1).Shake(3, 3, 2).Shake(-1, 3, 4).Pause(6, 3, 4)});
    ASSERT_EQ(mgr->Init(0, 0), 0);
    EXPECT_EQ(w->level->m_explosion_shake, 4);
    EXPECT_EQ(InUse(3), 1);
    for (int f = 0; f < 5; f++)
        Frame();
    EXPECT_FALSE(mgr->IsPlaying());
}

TEST_F(Cutscene, ASkipBeforeFrame17IsIgnoredThenEndsWithTheFinalActionsAndResumes)
{
    Start({CutsceneBuilder().Pause(1, CS_FOLLOW, 800).Final(CS_EXTRA, CS_EXTRA_RUN_SCRIPT, {1})}, true);
    Level& l = *w->level;
    l.m_nLevelFrameCnt = 1;
    l.update(); // the trigger sweep starts the cutscene and suspends script 0
    ASSERT_TRUE(l.IsCutscenePlaying());
    EXPECT_NE(l.m_signalScript, 3);
    EXPECT_NE(w->game->m_timePauseFlags & 2, 0);
    Touch(SKIP_X, SKIP_Y);
    for (int f = 1; f <= 16; f++) {
        l.update();
        ASSERT_TRUE(l.IsCutscenePlaying()) << "cutscene frame " << f;
    }
    EXPECT_NE(l.m_signalScript, 3) << "the trigger sweep stays off while the cutscene plays";
    l.update(); // frame 17: the skip ends it in the same frame
    EXPECT_FALSE(l.IsCutscenePlaying());
    EXPECT_EQ(w->game->m_timePauseFlags & 2, 0);
    // The final action ran script 1, then the suspended script 0 resumed.
    EXPECT_EQ(l.m_signalScript, 3);
    EXPECT_NE(w->Waypoint(0).flags & TRIG_DISABLED, 0);
    EXPECT_EQ(CGameCamera::m_forceUpdateAfterCutscene, 20);
    EXPECT_EQ(l.m_jumpDisabledTimer, 5);
}

TEST_F(Cutscene, SkipAreaBounds)
{
    struct Case {
        int x, y;
        bool skips;
    };
    const Case cases[] = {{400, 4, true}, {479, 59, true}, {399, 30, false}, {480, 30, false},
                          {440, 3, false}, {440, 60, false}};
    Start({CutsceneBuilder().Pause(1, CS_FOLLOW, 800)});
    for (const Case& c : cases) {
        ASSERT_EQ(mgr->Init(0, 0), 0);
        Release();
        for (int f = 0; f < 16; f++)
            Frame();
        Touch(c.x, c.y);
        Frame();
        EXPECT_EQ(!mgr->IsPlaying(), c.skips) << c.x << "," << c.y;
        mgr->EndCutscene();
    }
}

TEST_F(Cutscene, UntimedMessagesWaitForATapAndTheFirstIsNotSkippable)
{
    Start({CutsceneBuilder().Message(1, CS_FOLLOW, 0, 0, 0).Message(2, CS_FOLLOW, 0, 1, 1).Pause(3, 2, 4)});
    Level& l = *w->level;
    ASSERT_EQ(mgr->Init(0, 0), 0);
    EXPECT_EQ(mgr->m_nCrtTextAction, 0);
    EXPECT_EQ(l.m_bMsgSkippable, 0);
    EXPECT_EQ(w->game->m_MsgFaceSpriteID[0], 44);
    EXPECT_EQ(w->game->m_MsgFaceSpriteID[1], 45);
    EXPECT_EQ(w->game->m_MsgFaceSpriteID[2], -1);
    l.m_bIsFirstMessage = 0; // as the message box clears it once shown
    for (int f = 0; f < 60; f++)
        Frame();
    EXPECT_EQ(InUse(0), 2);
    mgr->m_skippingMessage = 1; // the box was touched
    Frame();
    EXPECT_EQ(InUse(0), 0);
    EXPECT_EQ(InUse(1), 1);
    EXPECT_EQ(mgr->m_nCrtTextAction, 1);
    EXPECT_EQ(l.m_bMsgSkippable, 1);
    w->game->_keysPressed = 0x40;
    Frame();
    w->game->_keysPressed = 0;
    EXPECT_EQ(InUse(1), 0);
    EXPECT_EQ(InUse(2), 1);
}

TEST_F(Cutscene, CameraCutsPlaceTheEyeAndIgnoreUnknownWaypoints)
{
    // A cut to (100, 200, 300) looking at the origin; then a cut to waypoint 999
    // (none) plus (10, 20, 30).
    Start({CutsceneBuilder()
               .CameraCut(1, CS_FOLLOW, 4, 100, 200, 300, 0, 0, 0)
               .Action(CS_CAMERA, 0, 2, CS_FOLLOW, 4, {CS_CAM_CUT, 0, 999, 0, 10, 20, 30, 0, 1})});
    CCamera* cam = w->level->pCamera;
    ASSERT_NE(cam, nullptr);
    ASSERT_EQ(mgr->Init(0, 0), 0);
    EXPECT_EQ(cam->posX(), 100);
    EXPECT_EQ(cam->posY(), 200);
    EXPECT_EQ(cam->posZ(), 300);
    for (int f = 0; f < 5; f++)
        Frame();
    EXPECT_EQ(cam->posX(), 10);
    EXPECT_EQ(cam->posY(), 20);
    EXPECT_EQ(cam->posZ(), 30);
}

TEST_F(Cutscene, AGlideMovesTheEyeLinearlyAndEndsOnItsLastFrame)
{
    // A cut to (0, 0, 100) for 5 frames, then a glide of 10 frames to (1000, 500, 100)
    // looking at (1000, 2000, 100).
    Start({CutsceneBuilder()
               .CameraCut(1, CS_FOLLOW, 4, 0, 0, 100, 0, 1000, 100)
               .Action(CS_CAMERA, 0, 2, CS_FOLLOW, 8,
                       {CS_CAM_GLIDE, 0, 0, 0, 1000, 500, 100, 0, 2, 0, 0, 1000, 2000, 100, 0, 2})});
    CCamera* cam = w->level->pCamera;
    ASSERT_NE(cam, nullptr);
    ASSERT_EQ(mgr->Init(0, 0), 0);
    for (int f = 0; f < 5; f++)
        Frame();
    EXPECT_EQ(mgr->m_pCutscene->pActions[1].inUse, 1);
    const int expectedX[] = {100, 200, 300, 400, 500, 600, 700, 800, 900};
    for (int t = 1; t <= 9; t++) {
        Frame();
        EXPECT_EQ(cam->posX(), expectedX[t - 1]) << "glide frame " << t;
        EXPECT_EQ(cam->posY(), 50 * t) << "glide frame " << t;
        EXPECT_EQ(cam->posZ(), 100);
    }
    EXPECT_TRUE(mgr->IsPlaying());
    Frame();
    EXPECT_FALSE(mgr->IsPlaying());
}

TEST_F(Cutscene, InstanceFlagsForOneInstanceOrEveryInstanceOfItsType)
{
    // Instance flag 0x400 on the first instance of type LW_BAKED: set on every
    // instance of that type, then cleared on that instance alone; an index past
    // the instances does nothing.
    const int16_t first = 0;
    Start({CutsceneBuilder()
               .Action(CS_EFFECT, CS_FX_INSTANCE_FLAG, 1, CS_FOLLOW, 0, {first, 1, 1})
               .Action(CS_EFFECT, CS_FX_INSTANCE_FLAG, 2, 1, 0, {first, 0, 0})
               .Action(CS_EFFECT, CS_FX_INSTANCE_FLAG, 3, CS_FOLLOW, 0, {3000, 1, 1})
               .Pause(4, 2, 800)},
          false, {{LW_BAKED, 0, 0, 0}, {LW_BAKED_2, 100, 0, 0}, {LW_BAKED, 200, 0, 0}});
    Level& l = *w->level;
    ASSERT_EQ(l.nInstances, 3);
    ASSERT_EQ(l.pInstances[first]->getObjectType(), LW_BAKED);
    const u32 hidden = 0x400;
    for (int i = 0; i < 3; i++)
        l.pInstances[i]->clearObjectFlag(hidden);
    // The three actions are done at their start, so Init has run them all.
    ASSERT_EQ(mgr->Init(0, 0), 0);
    for (int i = 0; i < 3; i++) {
        const int type = l.pInstances[i]->getObjectType();
        const bool expected = type == LW_BAKED && i != first;
        EXPECT_EQ(l.pInstances[i]->getObjectFlag(hidden) != 0, expected) << "instance " << i << " type " << type;
    }
}

TEST_F(Cutscene, AnOrbitTurnsTheEyeAroundItsTargetTheShorterWay)
{
    // A cut to (1000, 0, 100), then an orbit around the origin to the end angle
    // 1024, 300 above the target: the eye starts where the cut left it and
    // half-way stands at (707, -707) at height 200.
    Start({CutsceneBuilder()
               .CameraCut(1, CS_FOLLOW, 2, 1000, 0, 100, 0, 0, 0)
               .Action(CS_CAMERA, 0, 2, CS_FOLLOW, 16,
                       {CS_CAM_ORBIT, 3, 0, 0, 0, 0, 300, 1024, 2, 0, 0, 0, 0, 0, 0, 2})
               .Pause(3, 2, 4)});
    CCamera* cam = w->level->pCamera;
    ASSERT_NE(cam, nullptr);
    ASSERT_EQ(mgr->Init(0, 0), 0);
    const CUTSCENE_ACTION& orbit = mgr->m_pCutscene->pActions[1];
    ASSERT_EQ(orbit.time % 2, 0);
    for (int f = 0; f < 20 && orbit.crtTime < 1; f++)
        Frame();
    ASSERT_EQ(orbit.crtTime, 1);
    EXPECT_NEAR(mgr->radius, 1000, 1);
    EXPECT_EQ(mgr->m_refAngle, 2048) << "from the eye toward the target";
    EXPECT_EQ(mgr->m_newAngle, 1024);
    while (orbit.crtTime < orbit.time / 2)
        Frame();
    EXPECT_NEAR(cam->posX(), 707, 3);
    EXPECT_NEAR(cam->posY(), -707, 3);
    EXPECT_EQ(cam->posZ(), 200);
    while (orbit.inUse)
        Frame();
    EXPECT_EQ(InUse(2), 1) << "the pause follows the orbit";
}

TEST_F(Cutscene, ASkipActionClosesTheRunningLineAndFacesAreCleared)
{
    // An untimed line; a skip once a 3-frame pause is over; the faces cleared
    // once the line has finished.
    Start({CutsceneBuilder()
               .Message(1, CS_FOLLOW, 0, 0, 2)
               .Pause(3, CS_FOLLOW, 3)
               .Action(CS_TEXT, CS_TEXT_SKIP, 2, 3, 0)
               .Action(CS_EFFECT, CS_FX_WAIT, 4, 1, 0, {1})
               .Action(CS_TEXT, CS_TEXT_CLEAR_FACES, 5, 4, 0)
               .Pause(6, 5, 800)});
    Level& l = *w->level;
    ASSERT_EQ(mgr->Init(0, 0), 0);
    EXPECT_EQ(l.m_nMsgFaceID[0], 2);
    const int pause = mgr->m_pCutscene->pActions[1].time;
    for (int f = 1; f < pause; f++)
        Frame();
    EXPECT_EQ(InUse(0), 2) << "the line waits for a tap";
    Frame();
    EXPECT_EQ(InUse(0), 0) << "the skip closed it";
    EXPECT_EQ(mgr->m_nCrtTextAction, -1);
    EXPECT_LE(l.m_isMessageActive, 0);
    EXPECT_EQ(InUse(3), 1) << "the line's dependents started";
    EXPECT_EQ(l.m_nMsgFaceID[0], 2);
    for (int f = 0; f < 5 && InUse(5) == 0; f++)
        Frame();
    EXPECT_GT(InUse(5), 0);
    EXPECT_EQ(l.m_nMsgFaceID[0], -1);
    EXPECT_EQ(l.m_nMsgFaceID[1], -1);
}

TEST_F(Cutscene, EffectWaitsRunTheirTimeOrUntilAKey)
{
    // An effect of type 26 (or any type without an effect of its own) runs until
    // its frames reach p0 * 200 / 165; type 26 with p0 <= 0 until a key.
    struct Case {
        const char* name;
        int16_t type, p0;
        int frames; // -1: until the key
    } cases[] = {
        {"a wait of 33", CS_FX_WAIT, 33, 40},
        {"an unknown type of 33", 99, 33, 40},
        {"a wait for a key", CS_FX_WAIT, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start({CutsceneBuilder().Action(CS_EFFECT, c.type, 1, CS_FOLLOW, 0, {c.p0})});
        ASSERT_EQ(mgr->Init(0, 0), 0);
        int frames = 0;
        while (mgr->IsPlaying() && frames < 100) {
            if (c.frames < 0 && frames == 60)
                w->game->_keysPressed = 0x40;
            Frame();
            w->game->_keysPressed = 0;
            frames++;
            if (mgr->IsPlaying()) {
                EXPECT_EQ(mgr->m_pCutscene->pActions[0].crtTime, frames);
            }
        }
        EXPECT_FALSE(mgr->IsPlaying());
        EXPECT_EQ(frames, c.frames < 0 ? 61 : c.frames);
    }
}

TEST_F(Cutscene, AShakeHoldsUntilTheCutsceneEnds)
{
    // A shake of 6 holds while the cutscene plays and ends with it; stopping
    // every sound is done at once.
    Start({CutsceneBuilder().Shake(1, CS_FOLLOW, 6).Action(CS_EFFECT, 7, 2, CS_FOLLOW, 0, {-1}).Pause(3, 2, 5)});
    Level& l = *w->level;
    ASSERT_EQ(mgr->Init(0, 0), 0);
    EXPECT_EQ(l.m_explosion_shake, 6);
    EXPECT_EQ(InUse(2), 1) << "the sound stop is done at once";
    for (int f = 0; f < 20 && mgr->IsPlaying(); f++) {
        EXPECT_EQ(l.m_explosion_shake, 6);
        Frame();
    }
    EXPECT_FALSE(mgr->IsPlaying());
    EXPECT_EQ(l.m_explosion_shake, 0);
}

TEST_F(Cutscene, InstanceAnimationsPlayLoopSetAndStop)
{
    // Effect 5 on instance 0 (and with p5 on every instance of its type): play
    // once, loop a count, set a frame and stop, stop.
    enum { FX_INSTANCE_ANIM = 5, ONCE = 3, LOOP = 4, SET_STOPPED = 5, STOP = 6 };
    struct Case {
        const char* name;
        int16_t mode, p3, all;
        bool animating0, animating1;
        int counter;
    } cases[] = {
        {"once, 7 times", ONCE, 7, 0, true, false, 7},
        {"looped 5 times, every instance of the type", LOOP, 5, 1, true, true, 5},
        {"set to frame 2 and stopped", SET_STOPPED, 2, 0, false, true, -1},
        {"stopped", STOP, 0, 0, false, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start({CutsceneBuilder()
                   .Action(CS_EFFECT, FX_INSTANCE_ANIM, 1, CS_FOLLOW, 0, {0, c.mode, 0, c.p3, 0, c.all})
                   .Pause(2, 1, 800)},
              false, {{LW_ANIMATED, 0, 0, 0}, {LW_ANIMATED, 200, 0, 0}});
        Level& l = *w->level;
        ASSERT_EQ(l.nInstances, 2);
        SceneObject** inst = l.pInstances;
        inst[0]->clearObjectFlag(SceneObject::FLAG_ANIMATING);
        inst[1]->clearObjectFlag(SceneObject::FLAG_ANIMATING);
        if (c.mode == SET_STOPPED || c.mode == STOP) {
            inst[0]->setObjectFlag(SceneObject::FLAG_ANIMATING);
            inst[1]->setObjectFlag(SceneObject::FLAG_ANIMATING);
        }
        ASSERT_EQ(mgr->Init(0, 0), 0); // done at its start
        EXPECT_EQ(inst[0]->getObjectFlag(SceneObject::FLAG_ANIMATING) != 0, c.animating0);
        EXPECT_EQ(inst[1]->getObjectFlag(SceneObject::FLAG_ANIMATING) != 0, c.animating1);
        if (c.counter >= 0) {
            EXPECT_EQ(inst[0]->m_counter_animation, c.counter);
        }
        if (c.mode == SET_STOPPED) {
            ASSERT_NE(inst[0]->GetAnimation(), nullptr);
            EXPECT_EQ(inst[0]->GetAnimation()->GetCurrentFrame(), 2);
        }
        mgr->EndCutscene();
    }
}

TEST_F(Cutscene, CameraTrackingHoldingAndStillMoves)
{
    // After a cut to (0, 0, 100) looking at (0, 1000, 100), a second camera
    // action of each movement heads for (1000, 0, 100): tracking glides there
    // while looking at the bound hero (id 7) 50 above its feet, holding stays
    // where the cut left the eye, a still camera is done at once.
    enum { CAM_TRACK = 5, CAM_HOLD = 6 };
    struct Case {
        const char* name;
        int16_t movement;
        int midX; // the eye's x half-way, -1: done at its start
    } cases[] = {
        {"tracking", CAM_TRACK, 500},
        {"holding", CAM_HOLD, 0},
        {"still", CS_CAM_STILL, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start({CutsceneBuilder()
                   .Actor(7, 0, 0)
                   .CameraCut(1, CS_FOLLOW, 2, 0, 0, 100, 0, 1000, 100)
                   .Action(CS_CAMERA, 0, 2, CS_FOLLOW, 16,
                           {c.movement, 0, 0, 0, 1000, 0, 100, 0, 2, 0, 0, 0, 0, 50, 7, 4})
                   .Pause(3, 2, 800)});
        w->PlaceHero(300, 400, 0);
        CCamera* cam = w->level->pCamera;
        ASSERT_NE(cam, nullptr);
        ASSERT_EQ(mgr->Init(0, 0), 0);
        const CUTSCENE_ACTION& move = mgr->m_pCutscene->pActions[1];
        for (int f = 0; f < 20 && move.inUse == 0 && InUse(2) == 0; f++)
            Frame();
        EXPECT_EQ(mgr->targetPos.x, 300) << "the hero's place";
        EXPECT_EQ(mgr->targetPos.y, 400);
        EXPECT_EQ(mgr->targetPos.z, 50);
        if (c.midX < 0) {
            EXPECT_EQ(move.inUse, 0);
            EXPECT_GT(InUse(2), 0) << "the pause follows at once";
            EXPECT_EQ(cam->posX(), 0);
            continue;
        }
        ASSERT_EQ(move.time % 2, 0);
        while (move.crtTime < move.time / 2)
            Frame();
        EXPECT_EQ(cam->posX(), c.midX);
        EXPECT_EQ(cam->posY(), 0);
        EXPECT_EQ(cam->posZ(), 100);
        while (move.inUse)
            Frame();
        EXPECT_GT(InUse(2), 0);
    }
}


// Actor actions on the bound hero: a heading set, a waypoint faced, nothing, and
// a type without a step of its own. The pause labelled 2 starts once the action
// is done; a waiting action runs its whole time.
TEST_F(Cutscene, HeroActorActionsTurnAtOnceOrWaitTheirTime)
{
    enum { TURN = 8, DIRECTION = 12, NOTHING = 18, FACE_WAYPOINT = 23, UNKNOWN = 99 };
    const struct {
        const char* name;
        int16_t type, p1, p2, p3;
        int want; // the heading after the start, which lasts through the cutscene's frames
        bool waits;
    } rows[] = {
        {"turning toward waypoint 0", TURN, 0, 1, 0, 3072, false},
        {"turning by 100", TURN, 0, 3, 100, 105, false},
        {"a heading", DIRECTION, 1500, -1, 0, 1500, true},
        {"nothing", NOTHING, 1500, -1, 0, 5, false},
        {"facing waypoint 0 on its -x side", FACE_WAYPOINT, 0, -1, 0, 3072, true},
        {"facing a waypoint the mission lacks", FACE_WAYPOINT, 99, -1, 0, 5, true},
        {"a type of no step", UNKNOWN, 1500, -1, 0, 5, true},
    };
    // One cutscene a row, in one mission.
    std::vector<CutsceneBuilder> cutscenes;
    for (const auto& r : rows)
        cutscenes.push_back(CutsceneBuilder()
                                .Actor(6, 0, 0)
                                .Action(CS_ACTOR, r.type, 1, CS_FOLLOW, 8, {0, r.p1, r.p2, r.p3})
                                .Pause(2, 1, 800));
    Start(cutscenes);
    for (size_t i = 0; i < cutscenes.size(); i++) {
        const auto& r = rows[i];
        SCOPED_TRACE(r.name);
        w->PlaceHero(100, 0, 0);
        w->hero->dir = w->hero->m_dir = w->hero->m_desired_dir = 5;
        ASSERT_EQ(mgr->Init((int)i, 0), 0);
        EXPECT_EQ(w->hero->dir, r.want);
        if (r.waits) {
            const int time = mgr->m_pCutscene->pActions[0].time;
            for (int f = 1; f < time; f++)
                Frame();
            EXPECT_EQ(InUse(0), 2) << "still waiting in frame " << time - 1;
            Frame();
        }
        EXPECT_EQ(InUse(0), 0);
        EXPECT_EQ(InUse(1), 1);
        // The hero's own frame draws his heading anew: the turn must last.
        Frame();
        EXPECT_EQ(w->hero->dir, r.want) << "after the hero's frame";
        mgr->EndCutscene();
    }
}

// The start of a cutscene brings a running hero to rest, puts a crossbow in hand
// back, and leaves a hero that hangs on a wall as it is.
TEST_F(Cutscene, TheStartBringsTheHeroToRestUnlessItHangs)
{
    using S = ZabrinState;
    enum { CROSSBOW_IN_HAND = 1, CROSSBOW_PUT_BACK_ANIM = 162 };
    const struct {
        const char* name;
        int state;
        bool crossbow;
        int wantState, wantAnim; // -1: the anim is not checked
    } rows[] = {
        {"running", S::RUN, false, S::IDLE, -1},
        {"running with the crossbow in hand", S::RUN, true, S::CROSSBOW_IDLE_PUT_BACK, CROSSBOW_PUT_BACK_ANIM},
        {"hanging on a wall", S::HANGWALL_IDLE, false, S::HANGWALL_IDLE, -1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        Start({CutsceneBuilder().Pause(1, CS_FOLLOW, 800)});
        CActorHero* hero = w->hero;
        w->PlaceHero(0, 0, 0, r.state);
        hero->m_vSpd.x = 1000;
        if (r.crossbow) {
            ASSERT_GT(hero->m_nbActorObjects, CActorDummy::SLOT_CROSSBOW);
            hero->m_actorObjectsPH[CActorDummy::SLOT_CROSSBOW] = CROSSBOW_IN_HAND;
            hero->m_selectedWeapon = CActorHero::WEAPON_CROSSBOW;
        }
        ASSERT_EQ(mgr->Init(0, 0), 0);
        EXPECT_EQ(hero->m_state, r.wantState);
        EXPECT_EQ(hero->m_vSpd.x, r.wantState == r.state ? 1000 : 0);
        if (r.wantAnim >= 0) {
            EXPECT_EQ(hero->GetCurrentAnim(), r.wantAnim);
        }
    }
}

// Actions that act on the hero later in a cutscene: brought to rest, its sword
// put away, an animation played.
TEST_F(Cutscene, HeroRestSheatheAndAnimationActions)
{
    enum { HERO_IDLE = 31, SHEATHE = 32, PLAY_ANIM = 28 };
    using S = ZabrinState;
    // After a pause of 2 stored units the action on slot 0; the pause labelled 3
    // follows it.
    auto start = [&](int16_t type, int16_t p1) {
        Start({CutsceneBuilder()
                   .Actor(6, 0, 0)
                   .Pause(1, CS_FOLLOW, 2)
                   .Action(CS_ACTOR, type, 2, 1, 4, {0, p1})
                   .Pause(3, 2, 800)});
        ASSERT_EQ(mgr->Init(0, 0), 0);
        ASSERT_EQ(InUse(1), 0);
    };
    CActorHero* hero = nullptr;
    auto frameUntilStarted = [&] {
        for (int f = 0; f < 10 && InUse(1) == 0; f++)
            Frame();
        ASSERT_GT(InUse(1), 0);
    };
    {
        SCOPED_TRACE("brought to rest");
        start(HERO_IDLE, 0);
        hero = w->hero;
        w->PlaceHero(0, 0, 0, S::RUN);
        hero->m_vSpd.y = 900;
        hero->b_moving = 1;
        frameUntilStarted();
        EXPECT_EQ(hero->m_state, S::IDLE);
        EXPECT_EQ(hero->m_vSpd.y, 0);
        EXPECT_EQ(hero->b_moving, 0);
        EXPECT_GT(InUse(1), 0) << "it waits its time";
    }
    {
        SCOPED_TRACE("the sword put away");
        start(SHEATHE, 0);
        hero = w->hero;
        Frame(); // the cutscene's first frame leaves the hero unarmed
        hero->SwordShow(); // drawn now, so that only the action can put it away
        hero->m_isSwordOut = 1;
        ASSERT_TRUE(hero->HasSwordOut());
        ASSERT_EQ(InUse(1), 0);
        frameUntilStarted();
        EXPECT_FALSE(hero->HasSwordOut());
        EXPECT_EQ(hero->m_isSwordOut, 0);
    }
    {
        SCOPED_TRACE("an animation");
        start(PLAY_ANIM, 1);
        hero = w->hero;
        frameUntilStarted();
        EXPECT_EQ(hero->GetCurrentAnim(), 1);
        for (int f = 0; f < 8; f++)
            Frame();
        EXPECT_GT(InUse(1), 0) << "it plays on past its stored time";
    }
}


// An orbit after a cut to (1000, 0, 100) around the origin: the start angle is the
// direction from the eye to the target (2048); the end angle comes from a
// position 700 cm toward -y of waypoint 0, from the start angle turned by p7, or
// is the start angle itself; the turn mode then takes it down, up, the shorter
// way or a whole turn further.
TEST_F(Cutscene, OrbitEndAnglesAndTurnDirections)
{
    enum { POS_WAYPOINT = 1, POS_RELATIVE = 3, POS_KEEP = 0 };
    enum { DOWN = 1, UP = 2, SHORT = 3, FULL = 4 };
    const struct {
        const char* name;
        int16_t posMode, turn, p6, p7;
        int wantAngle, wantHeight, wantX, wantY;
    } rows[] = {
        {"toward the target from a waypoint, down", POS_WAYPOINT, DOWN, 50, 0, 1024, 0, 0, 1000},
        {"toward the target from a waypoint, up", POS_WAYPOINT, UP, 50, 0, 1024 + 4096, 0, 0, 1000},
        {"toward the target from a waypoint, a whole turn", POS_WAYPOINT, FULL, 50, 0, 1024 - 4096, 0, 0, 1000},
        {"turned by 512, down", POS_RELATIVE, DOWN, 40, 512, 2560 - 4096, 140, -707, -707},
        {"turned by 512, up", POS_RELATIVE, UP, 40, 512, 2560, 140, -707, -707},
        {"turned by 512, a whole turn", POS_RELATIVE, FULL, 40, 512, 2560 + 4096, 140, -707, -707},
        {"turned by 3000, the shorter way", POS_RELATIVE, SHORT, 0, 3000, 5048 - 4096, 100, 110, 994},
        {"turned by -3000, the shorter way", POS_RELATIVE, SHORT, 0, -3000, -952 + 4096, 100, 110, -994},
        {"kept, a whole turn", POS_KEEP, FULL, 0, 0, 2048 + 4096, 100, 1000, 0},
    };
    // One cutscene a row, in one mission.
    std::vector<CutsceneBuilder> cutscenes;
    for (const auto& r : rows)
        cutscenes.push_back(CutsceneBuilder()
                                .CameraCut(1, CS_FOLLOW, 2, 1000, 0, 100, 0, 0, 0)
                                .Action(CS_CAMERA, 0, 2, CS_FOLLOW, 16,
                                        {CS_CAM_ORBIT, r.turn, 0, -1, 0, -700, r.p6, r.p7, r.posMode, 0, 0, 0, 0,
                                         0, 0, 2})
                                .Pause(3, 2, 4));
    Start(cutscenes);
    for (size_t i = 0; i < cutscenes.size(); i++) {
        const auto& r = rows[i];
        SCOPED_TRACE(r.name);
        ASSERT_EQ(mgr->Init((int)i, 0), 0);
        const CUTSCENE_ACTION& orbit = mgr->m_pCutscene->pActions[1];
        for (int f = 0; f < 20 && orbit.inUse == 0; f++)
            Frame();
        ASSERT_NE(orbit.inUse, 0);
        EXPECT_EQ(mgr->m_refAngle, 2048);
        EXPECT_EQ(mgr->m_newAngle, r.wantAngle);
        EXPECT_NEAR(mgr->newPos.x, r.wantX, 2);
        EXPECT_NEAR(mgr->newPos.y, r.wantY, 2);
        ASSERT_EQ(orbit.time % 2, 0);
        while (orbit.crtTime < orbit.time / 2)
            Frame();
        EXPECT_EQ(mgr->m_pLevel->pCamera->posZ(), (100 + r.wantHeight) / 2) << "half-way to the end height";
        mgr->EndCutscene();
    }
}

// Cuts placed relative to where the eye and the target were, and at a
// waypoint's point plus an offset.
TEST_F(Cutscene, CutsPlaceTheEyeAndTargetRelativelyOrAtAWaypoint)
{
    enum { AT_WAYPOINT = 1, RELATIVE = 3 };
    // A cut to (100, 200, 300) looking at (0, 1000, 100); then the eye moved by
    // (10, 20, 30) and the target by (1, 2, 3); then the target at waypoint 0
    // (the origin) plus (5, 6, 7).
    Start({CutsceneBuilder()
               .CameraCut(1, CS_FOLLOW, 2, 100, 200, 300, 0, 1000, 100)
               .Action(CS_CAMERA, 0, 2, CS_FOLLOW, 2,
                       {CS_CAM_CUT, 0, 0, 0, 10, 20, 30, 0, RELATIVE, 0, 0, 1, 2, 3, 0, RELATIVE})
               .Action(CS_CAMERA, 0, 3, CS_FOLLOW, 2,
                       {CS_CAM_CUT, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1, 5, 6, 7, 0, AT_WAYPOINT})
               .Pause(4, 3, 800)});
    CCamera* cam = w->level->pCamera;
    ASSERT_NE(cam, nullptr);
    ASSERT_EQ(mgr->Init(0, 0), 0);
    const CUTSCENE_ACTION* a = mgr->m_pCutscene->pActions;
    for (int f = 0; f < 10 && a[1].inUse == 0; f++)
        Frame();
    EXPECT_EQ(cam->posX(), 110);
    EXPECT_EQ(cam->posY(), 220);
    EXPECT_EQ(cam->posZ(), 330);
    EXPECT_EQ(mgr->targetPos.x, 1);
    EXPECT_EQ(mgr->targetPos.y, 1002);
    EXPECT_EQ(mgr->targetPos.z, 103);
    for (int f = 0; f < 10 && a[2].inUse == 0; f++)
        Frame();
    EXPECT_EQ(cam->posX(), 110) << "the eye kept";
    EXPECT_EQ(mgr->targetPos.x, 5);
    EXPECT_EQ(mgr->targetPos.y, 6);
    EXPECT_EQ(mgr->targetPos.z, 7);
}

TEST_F(Cutscene, AnActionOfNoKnownTrackIsDoneAtOnce)
{
    // Actions of tracks 0 and 9 (no kind of their own) start with the cutscene,
    // are done at once and start what waits for them.
    Start({CutsceneBuilder()
               .Action(0, 0, 1, CS_FOLLOW, 8)
               .Action(9, 0, 2, CS_FOLLOW, 8)
               .Shake(3, 2, 5)
               .Pause(4, 1, 800)});
    ASSERT_EQ(mgr->Init(0, 0), 0);
    EXPECT_EQ(InUse(0), 0);
    EXPECT_EQ(InUse(1), 0);
    EXPECT_EQ(w->level->m_explosion_shake, 5);
    EXPECT_EQ(InUse(3), 1);
}

} // namespace
