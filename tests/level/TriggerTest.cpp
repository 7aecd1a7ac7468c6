// Waypoint triggers on a real level with a placed hero: areas, volumes, the hero,
// prop and timed triggers, the auto-crouch and auto-walk zones, and the faces
// the mission's messages need.
#include <gtest/gtest.h>

#include "Actors/Entities/LevelObject.h"
#include "Actors/Hero/CActorHero.h"
#include "CGameResource.h"
#include "Game.h"
#include "KeyPadWrapper/DeviceKey.h"
#include "Level/Level.h"
#include "ScriptWorld.h"

using datakit::MissionScript;
using datakit::ResWaypoint;
using datakit::TriggerWaypoint;
using namespace qvtest;
using namespace datakit;

namespace {

// Builds a trigger waypoint centred on the origin that fires while the hero is inside it and runs
// no script, so each case varies only the area mode and its two sizes.
ResWaypoint Area(int16_t mode, int16_t r1, int16_t r2)
{
    return TriggerWaypoint(0, 0, 0, mode, r1, r2, TRIG_HERO_IN, -1);
}

// Builds a flagless circle of radius 100 on the ground at x and then overrides its waypoint type,
// which is what makes it a special zone such as auto-crouch or auto-walk rather than a plain
// trigger.
ResWaypoint Zone(int16_t type, int16_t x)
{
    ResWaypoint w = TriggerWaypoint(x, 0, 0, AREA_CIRCLE, 100, 0, 0, -1);
    w.type = type;
    return w;
}

} // namespace

// The cases show that the edges are strict. The 100 by 50 box takes 99,49 but not 100,0 or 0,50.
// The circle of radius 100 takes 59,80 (3481 + 6400 = 9881) but not 60,80, which is exactly 10000.
// A margin widens the test by its amount: 100,0 enters the box with margin 1, and with margin 50
// the circle reaches 149 but not 150. Mode 3 is no shape the test builds, and even its centre is
// outside.
TEST(TriggerArea, StrictCirclesAndBoxes)
{
    ScriptWorld w(Mission({Area(AREA_BOX, 100, 50), Area(AREA_CIRCLE, 100, 0), Area(3, 100, 100)}, {}));
    ASSERT_TRUE(w.ok());
    struct Case {
        int wp, x, y, margin;
        bool inside;
    };
    const Case cases[] = {
        {0, 99, 49, 0, true},   {0, 100, 0, 0, false},  {0, 0, 50, 0, false},  {0, -99, -49, 0, true},
        {0, 100, 0, 1, true},   {1, 59, 80, 0, true},   {1, 60, 80, 0, false}, {1, 0, -99, 0, true},
        {1, 149, 0, 50, true},  {1, 150, 0, 50, false}, {2, 0, 0, 0, false},
        // Far points whose squares pass 32 bits are outside.
        {1, 40000, 40000, 0, false}, {1, -65535, 0, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(w.level->IsInsideWaypointArea(c.x, c.y, w.Waypoint(c.wp), c.margin, -1), c.inside)
            << "waypoint " << c.wp << " at " << c.x << "," << c.y << " margin " << c.margin;
}

// Each volume's vertical range runs from the waypoint's z to z plus the third offset component, in
// either direction: down spans 200 to 500 and up spans 150 to 350. The other four waypoints share
// a 0 to 200 volume and differ only in their flags.
TEST(TriggerHero, VolumesHeightsAndStates)
{
    ResWaypoint down = TriggerWaypoint(0, 0, 500, AREA_CIRCLE, 100, 0, TRIG_HERO_IN, -1, {0, 0, -300});
    ResWaypoint up = TriggerWaypoint(0, 0, 150, AREA_CIRCLE, 100, 0, TRIG_HERO_IN, -1, {0, 0, 200});
    ResWaypoint out = TriggerWaypoint(0, 0, 0, AREA_CIRCLE, 100, 0, TRIG_HERO_OUT, -1, {0, 0, 200});
    ResWaypoint kick = TriggerWaypoint(0, 0, 0, AREA_CIRCLE, 100, 0, TRIG_HERO_KICK, -1, {0, 0, 200});
    ResWaypoint off = TriggerWaypoint(0, 0, 0, AREA_CIRCLE, 100, 0, TRIG_HERO_IN | TRIG_DISABLED, -1, {0, 0, 200});
    ResWaypoint kill = TriggerWaypoint(0, 0, 0, AREA_CIRCLE, 100, 0, TRIG_HERO_IN | TRIG_KILL_ZONE, -1, {0, 0, 200});
    ScriptWorld w(Mission({down, up, out, kick, off, kill}, {}));
    ASSERT_TRUE(w.ok());
    struct Case {
        const char* name;
        int wp, x, z, state, fires;
    };
    // The expected values put a standing hero's reach 180 above its feet. At z 20 its head touches
    // the floor at 200 and at z 19 it does not. A crouching or rolling hero at z 0 misses the
    // floor at 150, which the standing hero reaches.
    const Case cases[] = {
        {"volume 200..500, feet at 20", 0, 0, 20, ZabrinState::IDLE, 1},
        {"volume 200..500, head below", 0, 0, 19, ZabrinState::IDLE, 0},
        {"volume 200..500, feet at 500", 0, 0, 500, ZabrinState::IDLE, 1},
        {"volume 200..500, above", 0, 0, 501, ZabrinState::IDLE, 0},
        {"volume, outside the circle", 0, 100, 300, ZabrinState::IDLE, 0},
        {"standing 150 below the floor", 1, 0, 0, ZabrinState::IDLE, 1},
        {"crouching 150 below the floor", 1, 0, 0, ZabrinState::CROUCH, 0},
        {"rolling 150 below the floor", 1, 0, 0, ZabrinState::CROUCH_ROLL, 0},
        {"out: inside", 2, 0, 0, ZabrinState::IDLE, 0},
        {"out: outside the area", 2, 100, 0, ZabrinState::IDLE, 1},
        {"out: above the volume", 2, 0, 300, ZabrinState::IDLE, 1},
        {"kick: idle", 3, 0, 0, ZabrinState::IDLE, 0},
        {"kick: kicking", 3, 0, 0, ZabrinState::KICK, 1},
        {"disabled", 4, 0, 0, ZabrinState::IDLE, 0},
        {"kill zone", 5, 0, 0, ZabrinState::IDLE, 0},
    };
    for (const Case& c : cases) {
        // The same hero is moved for every case, so no case needs cleanup before the next.
        w.PlaceHero(c.x, 0, c.z, c.state);
        EXPECT_EQ(w.level->CheckTrigger(c.wp), c.fires) << c.name;
    }
    // Indices outside the six waypoints, whether negative or past the end, give 0 instead of
    // firing.
    EXPECT_EQ(w.level->CheckTrigger(-1), 0);
    EXPECT_EQ(w.level->CheckTrigger(6), 0);
}

TEST(TriggerTimed, CountsDownOnlyWhileEnabledAndKeepsFiring)
{
    // Far from the hero: a timed trigger counts down wherever the hero is.
    ResWaypoint timed = TriggerWaypoint(5000, 5000, 0, AREA_CIRCLE, 10, 0, TRIG_TIMED | TRIG_DISABLED, 0, {2, 0, 100});
    ScriptWorld w(Mission({timed}, {MissionScript().Op(OP_SIGNAL, {1}).Op(OP_JUMP_SKILL, {0})}));
    ASSERT_TRUE(w.ok());
    Level& l = *w.level;
    // The trigger starts disabled, so this first check shows that a disabled timer is not counted
    // down.
    w.Waypoint(0).timer = 2;
    EXPECT_EQ(l.CheckTrigger(0), 0);
    EXPECT_EQ(w.Waypoint(0).timer, 2); // disabled: untouched
    l.EnableWaypoint(0);
    ASSERT_EQ(w.Waypoint(0).timer, 2); // 2 * 20 / 16
    std::vector<int> fired;
    // After enabling, the trigger gives 0 for three frames and then 1 on every later frame, so it
    // keeps firing once its count runs out instead of firing once.
    for (int frame = 0; frame < 5; frame++)
        fired.push_back(l.CheckTrigger(0));
    EXPECT_EQ(fired, (std::vector<int>{0, 0, 0, 1, 1}));
}

// With the hero far off and no prop placed, the empty-volume trigger fires and the prop trigger
// does not.
TEST(TriggerProps, EmptyVolumeFiresUntilAPropStandsInIt)
{
    ResWaypoint noProp = TriggerWaypoint(0, 0, 0, AREA_CIRCLE, 100, 0, TRIG_NO_PROP, -1, {0, 0, 200});
    ResWaypoint prop = TriggerWaypoint(0, 0, 0, AREA_CIRCLE, 100, 0, TRIG_PROP_IN, -1, {0, 0, 200});
    ScriptWorld w(Mission({noProp, prop}, {}));
    ASSERT_TRUE(w.ok());
    w.PlaceHero(1000, 1000, 0);
    EXPECT_EQ(w.level->CheckTrigger(0), 1);
    EXPECT_EQ(w.level->CheckTrigger(1), 0);
}

TEST(TriggerProps, TheCarriedPropCountsWhereTheHandsHoldIt)
{
    // Volumes 0 (fires while a movable prop is in it) and 1 (while none is),
    // 2 m high over a 1 m circle; the hero holds a prop 1 m above its feet.
    enum { KIND_CARRY = 0x1, KIND_MOVABLE = 0x80 };
    struct Case {
        const char* name;
        int kind, heroX;
        int propIn, noProp;
    } cases[] = {
        {"a movable prop held in the volume", KIND_MOVABLE, 0, 1, 0},
        {"a movable prop held beside it", KIND_MOVABLE, 500, 0, 1},
        {"a carried box held in the volume", KIND_CARRY, 0, 0, 0},
        {"a carried box held beside it", KIND_CARRY, 500, 0, 1},
    };
    // The cases expect a held movable prop to count only where its held position falls. A held box
    // inside the volume fires neither trigger: it keeps the empty-volume trigger quiet without
    // counting as a prop itself.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptWorld w(Mission({TriggerWaypoint(0, 0, 0, AREA_CIRCLE, 100, 0, TRIG_PROP_IN, -1, {0, 0, 200}),
                               TriggerWaypoint(0, 0, 0, AREA_CIRCLE, 100, 0, TRIG_NO_PROP, -1, {0, 0, 200})},
                              {}));
        ASSERT_TRUE(w.ok());
        w.PlaceHero(c.heroX, 0, 0);
        CActor held;
        held.m_actorType = c.kind;
        CActorHero* hero = w.hero;
        // The hero points at the local actor only for this iteration and is cleared again before
        // the loop body ends.
        hero->m_attachedObject = &held;
        hero->m_attachedObjectOffsetX = hero->m_attachedObjectOffsetY = 0;
        hero->m_attachedObjectPhX = hero->m_attachedObjectPhY = hero->m_attachedObjectPhZ = 0;
        // With no horizontal offsets, the held object sits 100 above the hero's feet. That is
        // inside the 0 to 200 volume when the hero is at x 0, and 400 beyond the circle's edge at
        // x 500.
        hero->m_attachedObjectOffsetZ = 100;
        EXPECT_EQ(w.level->CheckTrigger(0), c.propIn);
        EXPECT_EQ(w.level->CheckTrigger(1), c.noProp);
        // Clears the pointer before held is destroyed at the end of the iteration, so the hero
        // never keeps the address of a dead actor.
        hero->m_attachedObject = nullptr;
    }
}

// Both zones are circles of radius 100. The steps show that a zone is entered only within 100 of
// its centre but left only at 150, so -149 keeps crouching after -99, and 1149 keeps walking after
// 901. Height matters too: at the crouch zone's centre, z 180 is out and z 179 is in.
TEST(TriggerZones, AutoCrouchAndWalkWith50cmOfHysteresis)
{
    ScriptWorld w(Mission({Zone(WPT_AUTO_CROUCH, 0), Zone(WPT_AUTO_WALK, 1000)}, {}));
    ASSERT_TRUE(w.ok());
    Level& l = *w.level;
    struct Step {
        int x, z;
        bool crouch, walk;
    };
    const Step steps[] = {
        {-300, 0, false, false}, {-99, 0, true, false},  {-149, 0, true, false}, {-150, 0, false, false},
        {0, 180, false, false},  {0, 179, true, false},  {901, 0, false, true},  {1149, 0, false, true},
        {1150, 0, false, false},
    };
    for (const Step& s : steps) {
        w.PlaceHero(s.x, 0, s.z);
        // The flags change only through this sweep, so it must run after every move of the hero.
        l.UpdateTrigger(0, 0);
        EXPECT_EQ(l.m_AutoCrouch, s.crouch) << "x " << s.x << " z " << s.z;
        EXPECT_EQ(l.m_AutoWalk, s.walk) << "x " << s.x << " z " << s.z;
        // The zones also press keys in the game's current key state: L while auto-crouching and R
        // while auto-walking, and both are released on leaving.
        EXPECT_EQ((w.game->_keysCurrent & Key_DS_L) != 0, s.crouch);
        EXPECT_EQ((w.game->_keysCurrent & Key_DS_R) != 0, s.walk);
    }
}

// The hero at x 10 stands in waypoints 0 and 2 but not in waypoint 1 at x 500. So the script that
// would signal 9 never runs, and the signal stays 4 from the first script, which also disables its
// own waypoint.
TEST(TriggerSweep, RunsTheScriptsOfTheTriggersThatFire)
{
    ScriptWorld w(Mission({TriggerWaypoint(0, 0, 0, AREA_CIRCLE, 100, 0, TRIG_HERO_IN, 0),
                           TriggerWaypoint(500, 0, 0, AREA_CIRCLE, 100, 0, TRIG_HERO_IN, 1),
                           TriggerWaypoint(0, 0, 0, AREA_CIRCLE, 100, 0, TRIG_HERO_IN, 7)},
                          {MissionScript().Signal(4).DisableWaypoint(0), MissionScript().Signal(9)}));
    ASSERT_TRUE(w.ok());
    w.PlaceHero(10, 0, 0);
    EXPECT_EQ(w.level->UpdateTrigger(0, 0), 0);
    EXPECT_EQ(w.level->m_signalScript, 4);
    EXPECT_NE(w.Waypoint(0).flags & TRIG_DISABLED, 0);
}

TEST(TriggerFaces, MessagesMarkTheirSpeakerFaces)
{
    ScriptWorld w(Mission({Zone(1, 0)}, {MissionScript().Message(0, true, 3, 10).Message(1, false, 5, 10),
                                         MissionScript().Message(2, false, 200, 10).Message(2, false, -100, 10)}));
    ASSERT_TRUE(w.ok());
    // The sprite needs are cleared first, so afterwards only the faces marked by FindUsedMsgFaces
    // are set.
    for (u8& n : w.game->nSpriteNeeded)
        n = 0;
    EXPECT_EQ(w.level->FindUsedMsgFaces(), 2);
    EXPECT_EQ(w.game->nSpriteNeeded[54], 1);
    EXPECT_EQ(w.game->nSpriteNeeded[47], 1);
    EXPECT_EQ(w.game->nSpriteNeeded[49], 1);
}

// The cases expect a lying box at z 100 to count as a prop, unlike a held one. A prop never counts
// when it lies beside the circle at 200 from the centre, above the 200-high volume at z 250,
// destroyed, or of the breakable kind.
TEST(TriggerProps, APropLyingInTheVolumeCountsUnlessBrokenOrAbove)
{
    // Volumes 0 (fires while a movable prop is in it) and 1 (while none is), 2 m
    // high over a 1 m circle at the origin; the hero stands far off and a level
    // object of the mission lies at a place.
    enum { KIND_CARRY = 0x1, KIND_MOVABLE = 0x80, KIND_BREAKABLE = 0x2 };
    struct Case {
        const char* name;
        int kind, x, z;
        bool destroyed;
        int propIn, noProp;
    } cases[] = {
        {"a movable prop in the volume", KIND_MOVABLE, 50, 0, false, 1, 0},
        {"a box in the volume", KIND_CARRY, 0, 100, false, 1, 0},
        {"a movable prop beside it", KIND_MOVABLE, 200, 0, false, 0, 1},
        {"a movable prop above it", KIND_MOVABLE, 0, 250, false, 0, 1},
        {"a broken movable prop in it", KIND_MOVABLE, 0, 0, true, 0, 1},
        {"a breakable prop in it", KIND_BREAKABLE, 0, 0, false, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptWorld w(Mission({TriggerWaypoint(0, 0, 0, AREA_CIRCLE, 100, 0, TRIG_PROP_IN, -1, {0, 0, 200}),
                               TriggerWaypoint(0, 0, 0, AREA_CIRCLE, 100, 0, TRIG_NO_PROP, -1, {0, 0, 200})},
                              {}));
        ASSERT_TRUE(w.ok());
        Level& l = *w.level;
        w.PlaceHero(1000, 1000, 0);
        // The mission's only level object, owned by the level from here on.
        ASSERT_EQ(l.nb_of_actors[ACTOR_TYPE_LEVEL_OBJECT], 0);
        LevelObject* o = new LevelObject();
        o->Init(c.x, 0, c.z, 0, 0, 0, c.kind, 0, -1);
        o->position.Init(c.x, 0, c.z); // where it lies, not the ground below
        // Frees the level's old level-object array and replaces it with a one-element array
        // holding o, so the array and the count set next stay in step.
        delete[] l.actors[ACTOR_TYPE_LEVEL_OBJECT];
        l.actors[ACTOR_TYPE_LEVEL_OBJECT] = new CActor*[1]{o};
        l.nb_of_actors[ACTOR_TYPE_LEVEL_OBJECT] = 1;
        o->SetActorType(ACTOR_TYPE_LEVEL_OBJECT);
        o->addActorFlag(ACTOR_FLAG_ACTIVE);
        // The broken case destroys the object only after it sits in the level's table.
        if (c.destroyed)
            o->Destroy();
        EXPECT_EQ(l.CheckTrigger(0), c.propIn);
        EXPECT_EQ(l.CheckTrigger(1), c.noProp);
    }
}
