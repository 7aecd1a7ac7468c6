// The hero in a running level, for the hero and NPC tests: a level written by the
// data kit (LevelWorld) with the hero's model as object 0, the mission loaded, the
// hero created, initialised, loaded and placed as the first actor of the hero
// list; scripted key masks and stick; a frame driver that steps the virtual clock
// by the play frame period; and an exact trace of each frame (state, 16.16
// position, animation id, sounds the hero played).
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "LevelWorld.h"

class CActorHero;
class CInputJoystick;

namespace qvtest {

// The stick as the player holds it: movement 0 none, 1 walk range, 2 run range;
// angle 0..4095 on screen (0 down, 1024 right, 2048 up, 3072 left).
struct HeroStick {
    int move = 0;
    int angle = 0;
};

// What one frame's input holds: the game's held and pressed key masks and the stick.
struct HeroInput {
    int keysCurrent = 0;
    int keysPressed = 0;
    HeroStick stick;
};

struct HeroTraceRow {
    int frame = 0;
    int state = 0;
    int x = 0, y = 0, z = 0; // m_vPos, 16.16 metres
    int anim = -1;
    std::vector<int> sounds;

    bool operator==(const HeroTraceRow& o) const
    {
        return frame == o.frame && state == o.state && x == o.x && y == o.y && z == o.z && anim == o.anim &&
               sounds == o.sounds;
    }
};

// A floor for x < 5 m and a ramp rising toward +X from x = 5 m at `degrees`, 4 m
// long, both 10 m wide from y = 0; `alongY` swaps x and y.
datakit::CollisionWorldData HeroRamp(double degrees, bool alongY = false);

class HeroWorld {
public:
    enum { FRAME_MS = 47 };

    // The collision world of the mission (a 20 m floor by default). `objects` join
    // the objects library; one with id 0 replaces the hero's model (the NPC tests
    // give the model with the NPCs' appearances), and `resource` replaces the
    // mission resource of one waypoint.
    explicit HeroWorld(const datakit::CollisionWorldData& world = LevelWorldMission::FloorWorld(),
                       const std::vector<datakit::LibraryObject>& objects = {},
                       const datakit::MissionResource* resource = nullptr);
    ~HeroWorld();
    HeroWorld(const HeroWorld&) = delete;
    HeroWorld& operator=(const HeroWorld&) = delete;

    // The level is loaded and the hero is in it.
    bool ok() const { return m_ok; }

    // Puts the hero at a 16.16 point facing `dir`, its ground record taken from
    // what lies below; on the ground when that ground is at the point's height.
    void Place(int x, int y, int z, int dir);
    // The same on the ground below (x, y), looked for from 100 m up.
    void PlaceOnGround(int x, int y, int dir);

    // The input of the frames to come (kept until changed); a key pressed in
    // one frame is held by the script, pressed only in that frame.
    void SetInput(const HeroInput& input);
    // The game's masks and the stick as the input says; the stick is driven with
    // touches as a finger would.
    void ApplyInput();

    // One frame: the input applied, `step` run (the hero's own frame when it has
    // one), the virtual clock advanced by FRAME_MS, and a trace row recorded.
    void Frame(const std::function<void(CActorHero&)>& step);
    void Frames(int n, const std::function<void(CActorHero&)>& step);
    // The hero's own frame as the level runs it: its input from the game's masks
    // and stick, then its update.
    static void HeroFrame(CActorHero& hero);
    void Play(int n) { Frames(n, &HeroWorld::HeroFrame); }

    // Sounds the hero played since the last trace row.
    const std::vector<int>& PendingSounds() const { return m_sounds; }
    void ClearSounds() { m_sounds.clear(); }

    const std::vector<HeroTraceRow>& Trace() const { return m_trace; }
    // One line per row: "<frame> <state> <x> <y> <z> <anim> [sounds]".
    std::string TraceText() const;

    LevelWorld* world() { return m_world; }
    Level* level() { return m_world ? m_world->level : nullptr; }
    cGame* game() { return m_world ? m_world->game : nullptr; }
    CActorHero* hero = nullptr;
    CInputJoystick* stick = nullptr;

private:
    static void OnSound(int soundId, void* arg);

    LevelWorld* m_world = nullptr;
    HeroInput m_input;
    HeroStick m_appliedStick;
    std::vector<int> m_sounds;
    std::vector<HeroTraceRow> m_trace;
    int m_frame = 0;
    bool m_ok = false;
};

} // namespace qvtest
