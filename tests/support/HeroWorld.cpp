/*
 * Runs one hero in a small test level. The constructor loads a level from a collision world and
 * library objects, adds a CActorHero as the only hero and attaches a touch stick; the world counts
 * as ok only once all of that succeeded. Each Frame turns the held HeroInput into key state and
 * stick touches, then runs the given step (HeroFrame feeds that input to the hero and updates it).
 * It then sleeps FRAME_MS and records a row with the hero's state, 16.16 position, animation and
 * the sounds heard since the last row. TraceText prints the rows one per line.
 */
#include "HeroWorld.h"

#include <cmath>
#include <cstdio>

#include "Actors/Hero/CActorHero.h"
#include "Game.h"
#include "HeroModelWriter.h"
#include "KeyPadWrapper/CInputJoystick.h"
#include "Level/Level.h"
#include "osp/Base.h"

namespace qvtest {

namespace {

// Where the scripted stick sits on screen, and how far a finger pushes it for a
// walk (inside the 30 px walk range) and a run.
enum { STICK_X = 120, STICK_Y = 360, WALK_PUSH = 15, RUN_PUSH = 34, STICK_TOUCH = 7 };
enum { TOUCH_DOWN = 0, TOUCH_MOVE = 1, TOUCH_UP = 2 };
// Ground for PlaceOnGround is looked for from 100 m up (16.16).
const int GROUND_PROBE_TOP = 100 * 65536;

// Mission 0 gets the given world and optional resource. The hero model is added only when no
// object already carries HERO_OBJECT_ID, so a caller's own figure is kept.
LevelWorldData HeroLevel(const datakit::CollisionWorldData& world, const std::vector<datakit::LibraryObject>& objects,
                         const datakit::MissionResource* resource)
{
    LevelWorldData data;
    data.missions[0].world = world;
    if (resource)
        data.missions[0].resource = *resource;
    data.extraObjects = objects;
    bool hasModel = false;
    for (const datakit::LibraryObject& o : objects)
        hasModel = hasModel || o.id == datakit::HERO_OBJECT_ID;
    if (!hasModel)
        data.extraObjects.push_back({datakit::HERO_OBJECT_ID, datakit::WriteHeroModel()});
    return data;
}

} // namespace

// Builds a flat 5 by 10 m quad at height 0, then a slope from u = 5 to u = 9 m rising to
// 4·tan(degrees); for example, 45 degrees gives a top edge 4 m high.
datakit::CollisionWorldData HeroRamp(double degrees, bool alongY)
{
    datakit::CollisionWorldData w;
    const double top = 4.0 * std::tan(degrees * M_PI / 180.0);
    // (u, v) are (x, y), or (y, x) for the ramp along Y, whose mirrored quads
    // are wound the other way so that they face up.
    auto vertex = [&](double u, double v, double z) {
        return alongY ? w.AddVertex(datakit::Metres(v), datakit::Metres(u), datakit::Metres(z))
                      : w.AddVertex(datakit::Metres(u), datakit::Metres(v), datakit::Metres(z));
    };
    auto quad = [&](int16_t a, int16_t b, int16_t c, int16_t d) {
        if (alongY)
            w.AddQuad(a, d, c, b);
        else
            w.AddQuad(a, b, c, d);
    };
    const int16_t a = vertex(0, 0, 0), b = vertex(5, 0, 0), c = vertex(5, 10, 0), d = vertex(0, 10, 0);
    quad(a, b, c, d);
    const int16_t e = vertex(9, 0, top), f = vertex(9, 10, top);
    quad(b, e, f, c);
    datakit::LinkCollisionNeighbours(w);
    datakit::SortCollisionWorld(w);
    return w;
}

HeroWorld::HeroWorld(const datakit::CollisionWorldData& world, const std::vector<datakit::LibraryObject>& objects,
                     const datakit::MissionResource* resource)
{
    m_world = new LevelWorld(HeroLevel(world, objects, resource));
    // Each failed step returns early and leaves m_ok false.
    if (!m_world->ok() || m_world->LoadMission(0) != 0)
        return;
    Level* lvl = m_world->level;
    hero = new CActorHero();
    hero->SetActorType(ACTOR_TYPE_HERO);
    hero->SetActorId(0);
    // The hero list holds the hero alone; the level frees it with the mission.
    lvl->actors[ACTOR_TYPE_HERO] = new CActor*[1];
    lvl->actors[ACTOR_TYPE_HERO][0] = hero;
    lvl->nb_of_actors[ACTOR_TYPE_HERO] = 1;
    if (hero->Init() != 0 || hero->Load(datakit::HERO_OBJECT_ID) != 0)
        return;
    hero->SetMaxHealthPoints(hero->GetMaxHealthPoints());
    hero->SetHealthPoints(hero->GetMaxHealthPoints());
    hero->SetAnim(1, CActor::ANIM_MODE);
    lvl->SetHero(hero);

    cGame* g = m_world->game;
    // A joystick the game already has is reused; otherwise one is placed at the scripted stick's
    // centre.
    if (!g->m_pInputJoystick)
        g->m_pInputJoystick = new CInputJoystick(STICK_X, STICK_Y, 0, true);
    stick = g->m_pInputJoystick;
    // Sounds reach this object until the destructor removes the observer, which it does before
    // deleting the world.
    CActorHero::SetSoundObserver(&HeroWorld::OnSound, this);
    m_ok = true;
}

HeroWorld::~HeroWorld()
{
    CActorHero::SetSoundObserver(nullptr, nullptr);
    delete m_world;
}

void HeroWorld::OnSound(int soundId, void* arg)
{
    static_cast<HeroWorld*>(arg)->m_sounds.push_back(soundId);
}

void HeroWorld::Place(int x, int y, int z, int dir)
{
    hero->m_vPos = G3DXVECTOR3(x, y, z);
    hero->m_vSpd = hero->m_vAcc = G3DXVECTOR3();
    hero->m_vSafePos = hero->m_vSafePosOnGrnd = hero->m_vPos;
    hero->m_dir = hero->m_desired_dir = hero->m_nSafeDir = dir;
    hero->dir = dir;
    // The hero's other position uses 100 units per metre: x = 131072 (2 m in 16.16) becomes 200.
    hero->position = Vector3d((int)(((long long)x * 100) >> 16), (int)(((long long)y * 100) >> 16),
                              (int)(((long long)z * 100) >> 16));
    // Ground is probed from the top of the hero's box, and the hero counts as on the ground only
    // when that ground lies exactly at z.
    hero->m_ground_z = hero->GetGroundZ(x, y, z + CActorHero::BOX_MAX_Z);
    hero->m_ground_point = hero->m_tmp_collision_point;
    hero->m_on_ground = hero->m_ground_z == z;
}

void HeroWorld::PlaceOnGround(int x, int y, int dir)
{
    Place(x, y, hero->GetGroundZ(x, y, GROUND_PROBE_TOP), dir);
}

void HeroWorld::SetInput(const HeroInput& input)
{
    m_input = input;
}

void HeroWorld::ApplyInput()
{
    cGame* g = game();
    g->_keysPressed = m_input.keysPressed;
    // A key pressed this frame also counts as held.
    g->_keysCurrent = m_input.keysCurrent | m_input.keysPressed;
    // A key pressed in one frame is only held afterwards.
    m_input.keysCurrent |= m_input.keysPressed;
    m_input.keysPressed = 0;

    const HeroStick& s = m_input.stick;
    // An unchanged stick sends no touches, so the finger keeps pushing where it was.
    if (s.move == m_appliedStick.move && s.angle == m_appliedStick.angle)
        return;
    // The old finger lifts first, so each new stick setting starts with a fresh touch.
    if (m_appliedStick.move != 0)
        stick->handleJoystickInput(g, STICK_X, STICK_Y, TOUCH_UP, STICK_TOUCH);
    if (s.move != 0) {
        // Angles run 4096 to a turn, with 0 pushing down the screen. For example, angle 1024 is a
        // quarter turn, with sin 1 and cos 0, so a walk pushes to (135, 360).
        const double a = s.angle * 2.0 * M_PI / 4096.0;
        const int push = s.move == 1 ? WALK_PUSH : RUN_PUSH;
        const int x = STICK_X + (int)std::lround(std::sin(a) * push);
        const int y = STICK_Y + (int)std::lround(std::cos(a) * push);
        // The finger lands on the knob wherever it still is, then pushes it.
        stick->handleJoystickInput(g, stick->GetStickX(), stick->GetStickY(), TOUCH_DOWN, STICK_TOUCH);
        stick->handleJoystickInput(g, x, y, TOUCH_MOVE, STICK_TOUCH);
    }
    m_appliedStick = s;
}

void HeroWorld::Frame(const std::function<void(CActorHero&)>& step)
{
    // The input is applied before the step, and the row is taken after the sleep, so each row
    // shows the hero after that frame's step.
    ApplyInput();
    if (step)
        step(*hero);
    Osp::Base::Runtime::Thread::Sleep(FRAME_MS);
    HeroTraceRow row;
    row.frame = m_frame++;
    row.state = hero->m_state;
    row.x = hero->m_vPos.x;
    row.y = hero->m_vPos.y;
    row.z = hero->m_vPos.z;
    row.anim = hero->CActor::GetCurrentAnim();
    // The swap hands the sounds collected since the last frame to this row and leaves the list
    // empty for the next.
    row.sounds.swap(m_sounds);
    m_trace.push_back(row);
}

void HeroWorld::HeroFrame(CActorHero& hero)
{
    cGame* g = g_pGame;
    hero.handleKeys(g->_keysCurrent, g->_keysPressed, g->m_pInputJoystick);
    hero.Update();
}

void HeroWorld::Frames(int n, const std::function<void(CActorHero&)>& step)
{
    for (int i = 0; i < n; ++i)
        Frame(step);
}

std::string HeroWorld::TraceText() const
{
    std::string out;
    char line[128];
    for (const HeroTraceRow& r : m_trace) {
        // Each line reads frame, state, x, y, z and animation, followed by " s" and the id of each
        // sound.
        snprintf(line, sizeof line, "%d %d %d %d %d %d", r.frame, r.state, r.x, r.y, r.z, r.anim);
        out += line;
        for (int s : r.sounds) {
            snprintf(line, sizeof line, " s%d", s);
            out += line;
        }
        out += '\n';
    }
    return out;
}

} // namespace qvtest
