// A route: the steps that steer the hero through a replay leg, read from a
// plain-text file (one step a line, '#' starts a comment), from which the
// steering run writes the leg's input script. The steps:
//   home fresh | home from <leg> | home campaign <mission> [<next>]
//                              the home the leg starts from (first line only)
//   wait <frames>
//   until [not] <condition> [within <frames>] [tap <button> every <frames>]
//                              (the button tapped at that rhythm while it waits)
//   press|release <button>     tap <button> (press, release 2 frames later)
//   hold <button> <frames>     button: a name below or display pixels "<x> <y>"
//   goto <point> [walk] [radius <cm>] [keep] [within <frames>]
//   raw <frames> <event>       a script event that many frames after the step
//   mark <text>                a frame the replay looks at (the next tenth frame)
//   end                        the leg's last frame
// Points: wp <id> (a waypoint of the running mission), actor <list> <index>,
// human <index> (list 1), at <x> <y> (cm).
// Conditions: frame <n> (the next steps' touches land at frame n), running,
// mission <n>, prompt (an interaction icon), tutorial (a tutorial prompt),
// message, cutscene, state <n> (the hero's), dying <index> (a human),
// npc <index> <state> (a human's state), near <point> <cm>.
#pragma once
#include <string>
#include <vector>

namespace steer {

enum class StepKind { Wait, Until, Press, Release, Goto, Raw, Mark, End };
enum class PointKind { Waypoint, Actor, At };
enum class CondKind { Frame, Running, Mission, Prompt, Tutorial, Message, Cutscene, State, Dying, Npc, Near };
enum class HomeKind { Fresh, From, Campaign };

struct Point {
    PointKind kind = PointKind::At;
    int a = 0, b = 0; // waypoint id; actor list and index; x and y in cm
};

struct Condition {
    CondKind kind = CondKind::Frame;
    bool negated = false;
    int value = 0;     // the frame, mission, state, human index or distance in cm
    int state = 0;     // Npc: the human's state
    Point point;       // Near
};

// An on-screen button: where it is touched (display pixels) with which finger.
struct Button {
    int x = 0, y = 0, pointer = 0;
    bool isStick = false;
};

struct Step {
    StepKind kind = StepKind::Wait;
    int line = 0;
    int frames = 0;          // Wait, Raw's offset, the time-out of Until and Goto
    Condition condition;     // Until
    Button button;           // Press, Release; the button an Until taps
    int every = 0;           // Until: the rhythm of its taps (0: none)
    Point point;             // Goto
    int radius = 0;          // Goto, cm
    bool walk = false, keep = false;
    std::string text;        // Raw's event, Mark's description
    std::string comment;     // the line's own comment
    std::vector<std::string> notes; // comment lines just before it
};

struct Home {
    HomeKind kind = HomeKind::Fresh;
    std::string leg;        // From
    int mission = 0, next = 0; // Campaign
};

struct Route {
    Home home;
    std::vector<Step> steps;
    std::vector<std::string> trailing; // comment lines after the last step
};

enum { DEFAULT_TIMEOUT = 2000, DEFAULT_RADIUS = 60, TAP_FRAMES = 2 };

// Parses a route; on a bad line false, with error "line N: what is wrong".
bool ParseRoute(const std::string& text, Route& route, std::string& error);

} // namespace steer
