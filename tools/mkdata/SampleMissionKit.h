// Building blocks of the sample missions: solid blocks, waypoints, and the chain
// that links a mission's course. Each mission is made by a function of its own
// file, given its index in the level (its strings and its successor follow from it).
#pragma once
#include <cstdint>
#include <vector>

#include "MissionScriptBuilder.h"
#include "SampleLevel.h"

namespace mkdata {

enum {
    COURSE_WIDTH = 800,
    PIT_FLOOR = -1500, // a fall this deep kills the hero: a missed jump ends in death
    SLAB_DEPTH = 50,   // visible thickness of a ground slab below its top
    // A trigger is a box across the course, TRIGGER_RADIUS long either way of its
    // centre. Its volume starts just above its ground (a hero below whose head
    // reaches that ground is not in it) and reaches TRIGGER_HEIGHT up: above a
    // jumping hero's feet, below a roof beside the ground.
    TRIGGER_RADIUS = 200,
    TRIGGER_LIFT = 5,
    TRIGGER_HEIGHT = 330,
    // Parapets along the course's sides (and behind its start), outside its width:
    // higher than a hero jumps, plain sides that are neither climbed nor vaulted.
    RAIL_THICKNESS = 30,
    RAIL_HEIGHT = 150,
    RAIL_PIECE = 3000,
    // Drawn height of a parapet on the camera's side where it is seen over: the
    // camera stands low behind it and would lose a hero near it behind the whole.
    CURB_HEIGHT = 40,
    // The gate home's left parapet is open over this stretch past its low wall.
    GATE_BREACH_FROM = 1900,
    GATE_BREACH_TO = 2200,
    MESSAGE_TIME = 64, // script time units (x 20 / 16 frames)
    OBJECTIVE_ICON = 9,
    OBJECTIVE_COLOUR = 0,
};

// The game camera's lead ahead of the hero along the course and its shifts when
// he faces away from it or toward it, which every mission's start sets: no lead.
// The camera stands behind the course and looks across it, past the ends of what
// stands across it: led ahead of a hero by a wall's or a house's end (a gate, a
// drop's face, a yard's back wall, a house by the square or an alley) it stands
// beside it, which then hides him.
enum : int16_t { OP_CAMERA_LEAD = 607, NO_LEAD = 0, LEAD_BACK = -400, LEAD_FRONT = 200 };

// Waypoint types of the level entities, their kinds and flags, and the script
// action that shows a platform with a placed instance.
enum : int16_t { WPT_OBJECT = 8, WPT_PLATFORM = 13, WPT_PENDULUM = 14, WPT_SUPPLY_BOX = 17 };
enum : int16_t { KIND_LIFE_ORB = 8, KIND_POWER_UP_ORB = 256, PLATFORM_ON = 1, OP_PLATFORM_INSTANCE = 314 };

// A ground slab across the course's width, its top at z.
SampleBlock Ground(int x0, int x1, int z, int16_t texture = TEX_GROUND);
SampleBlock Solid(int x0, int y0, int z0, int x1, int y1, int z1, int16_t texture);
// A block whose sides are neither climbed nor hung from: a wall at the course's
// edge or end, whose top would lead a climbing hero off the course.
SampleBlock PlainSolid(int x0, int y0, int z0, int x1, int y1, int z1, int16_t texture);
// A low wall across the course that a running hero vaults: its two faces along
// the course are vault sides (a climbable side is only hung from, never vaulted).
SampleBlock LowWall(int x0, int x1, int height, int16_t texture);
// A wall along the course's left edge (its max Y) whose face toward the course is
// the side a hero runs up; its other sides stay climbable.
SampleBlock WallRunWall(int x0, int x1, int height, int16_t texture);
// The parapet on the camera's side (min Y) drawn only as a curb: it stops the
// hero as high as the one across the course.
std::vector<SampleBlock> SeenOverRail(int x0, int x1, int z, int16_t texture = TEX_STONE);
// Parapets on both sides of the course from x0 to x1, on ground or a roof whose
// top is z, the one on the camera's side drawn as a curb.
std::vector<SampleBlock> SeenOverRails(int x0, int x1, int z, int16_t texture = TEX_STONE);
// A parapet on one side only: the course's left (max Y) or right (min Y), in
// pieces no longer than a ground slab, whose texture coordinates stay in range.
std::vector<SampleBlock> Rail(int x0, int x1, int z, bool left, int16_t texture = TEX_STONE);
// A wall across the course behind its start at x, on ground whose top is z.
SampleBlock StartWall(int x, int z, int16_t texture = TEX_STONE);
datakit::ResWaypoint HeroStart(int16_t x, int16_t y, int16_t z);
// A trigger across the whole course, centred at x on ground whose top is z,
// `halfLength` long either way of its centre.
datakit::ResWaypoint Trigger(int16_t x, int16_t z, int16_t script, int16_t flags = datakit::TRIG_HERO_IN,
                             int16_t halfLength = TRIGGER_RADIUS);
// A trigger that waits: once a script enables it, it runs its script `time`
// script time units later, wherever the hero is. It stands at the trigger that
// opens it, at x on ground whose top is z.
datakit::ResWaypoint TimedTrigger(int16_t x, int16_t z, int16_t script, int16_t time);
datakit::ResWaypoint Entity(int16_t type, int16_t x, int16_t y, int16_t z, std::vector<int16_t> props,
                            int16_t flags = 0, std::vector<int16_t> links = {});
// Ids follow the order. The course waypoints link each to the next, the path the
// player walks; the entity waypoints after them keep the links they were given.
void Chain(datakit::MissionResource& r, std::vector<datakit::ResWaypoint> course,
           const std::vector<datakit::ResWaypoint>& entities, const std::vector<datakit::MissionScript>& scripts);
// Scripts of a course whose script k is run by course waypoint k + 1. A trigger
// runs its script on every frame the hero stands in it, so each script switches
// its own trigger off first (the start script, script 0, runs once at the start).
std::vector<datakit::MissionScript> OnceEachScripts(int count);
// The mission number (counted from 1) that the end-mission action names to go on
// after mission `index`.
inline int16_t NextMissionNumber(int index) { return (int16_t)(index + 2); }

// The level's missions, in campaign order.
SampleMission MovementCourse(int index);
SampleMission GuardYard(int index);
SampleMission Rooftops(int index);
SampleMission Ending(int index);

} // namespace mkdata
