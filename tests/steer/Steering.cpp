/*
 * Runs the game in-process and headless, with a hook after every frame that samples the hero and
 * moves a route's steps along, turning them into touch events that are posted to the platform and
 * written as script lines of the form "frame event  # comment". A Steerer holds the state one run
 * shares across frames: the current step and when it started, the fingers held down, the events
 * still due and the script lines written so far. SteerRoute drives a Steerer and collects its
 * result, and ReplayTrace runs a written script while only sampling the hero. FirstDifference
 * compares the two traces, and PointsText writes the frame count and the marks. PrepareHome
 * empties and refills the home folder, so it is called before each run to make every run start
 * from the same saves.
 */
#include "Steering.h"

#include "Actors/Hero/CActorHero.h"
#include "Actors/Human/CActorHuman.h"
#include "CampaignHome.h"
#include "Game.h"
#include "GameQueries.h"
#include "GameStates/gxGameState.h"
#include "Level/Level.h"
#include "osp/App.h"
#include "platform/Platform.h"
#include "src/Quorvans_Delmar.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace steer {

namespace fs = std::filesystem;

namespace {

// NO_LIMIT_FRAMES only bounds the steering run, which stops when the end step posts "quit".
// MARK_EVERY is the spacing of the frames a mark may land on.
enum { NO_LIMIT_FRAMES = 100000, MARK_EVERY = 10 };
// The stick's centre and how far it is pushed (display pixels): past the walk
// limit for a run, inside it for a walk.
enum { STICK_X = 116, STICK_Y = 391, RUN_PUSH = 69, WALK_PUSH = 25 };

const double PI = 3.14159265358979;

// Turns a 16.16 fixed-point metre value into whole centimetres, multiplying in 64 bits so that v *
// 100 does not overflow an int. For example, 65536 (1 m) gives 100, and 98304 (1.5 m) gives 150.
int MetresToCm(int v) { return (int)(((long long)v * 100) >> 16); }

// The running level's hero, or null.
CActorHero* TheHero()
{
    Level* level = g_pGame ? g_pGame->getLevel() : nullptr;
    return level ? level->HeroActor() : nullptr;
}

// True while the mission plays: a hero, and the running-game state on top of
// the state stack (not a loading screen, a menu or the pause over it).
bool Playing(const CActorHero* hero)
{
    CRunStateQueries* run = CRunStateQueries::Current();
    // The cast compares the state on top of the stack with the running-game query object. A menu
    // or pause pushed above it fails the test even though a hero exists.
    return hero && run && g_pGame->CurrentState() && dynamic_cast<CRunStateQueries*>(g_pGame->CurrentState()) == run;
}

// Records the hero's position after `frame`.
void Sample(std::vector<HeroSample>& trace, int frame)
{
    // The trace is indexed by frame. Resizing first means a frame with no hero keeps a
    // default-constructed sample, so both traces stay aligned frame for frame.
    trace.resize(frame + 1);
    if (const CActorHero* hero = TheHero())
        trace[frame] = {true, hero->m_vPos.x, hero->m_vPos.y, hero->m_vPos.z};
}

// An event due at a frame, with the step comment it carries into the script.
struct Pending {
    int frame;
    std::string event, comment;
};

// One finger's state. x and y are the last place it was put down or moved to, which is where its
// "up" is written and what stick moves are compared against.
struct Held {
    bool down = false;
    int x = 0, y = 0;
};

// Carries a route through the running game one frame at a time. OnFrame is called after each
// frame, and Result is read once the game has stopped.
class Steerer {
public:
    Steerer(const Route& route) : m_route(route) {}

    void OnFrame(int frame)
    {
        Sample(m_result.trace, frame);
        Level* level = g_pGame ? g_pGame->getLevel() : nullptr;
        CActorHero* hero = TheHero();
        // Once finished (at the end step or on a failure), only the sampling above goes on, so the
        // trace still covers every frame the game runs.
        if (m_finished)
            return;
        // Loops so that several steps that complete at once (a tap, a raw, a wait already over)
        // all take effect on the same frame. It stops at a step that is still going on or that
        // failed.
        while (m_step < m_route.steps.size()) {
            const Step& step = m_route.steps[m_step];
            // This is a step's first frame. It records the start frame, plus the mission that a
            // goto checks against, writes the step's preceding comment lines as "#" lines, and
            // keeps its own comment for the first event it schedules.
            if (!m_started) {
                m_started = true;
                m_stepStart = frame;
                m_stepMission = g_pGame ? g_pGame->GetCurrentMission() : -1;
                for (const std::string& note : step.notes)
                    m_lines.push_back(note.empty() ? "#" : "# " + note);
                m_comment = step.comment;
            }
            const int done = Advance(step, frame, level, hero);
            if (done < 0) {
                Fail(step, frame, hero);
                break;
            }
            if (done == 0)
                break;
            ++m_step;
            m_started = false;
        }
        // Events for the next frame are posted now so that they are delivered before that frame
        // runs, and they are written with that frame's number.
        Flush(frame + 1);
        // "quit" is posted but not written. A replay stops by its frame count instead.
        if (m_finished)
            Post("quit", frame + 1, false);
    }

    SteerResult Result()
    {
        // Trailing comment lines go after every event line in the script.
        for (const std::string& note : m_route.trailing)
            m_lines.push_back(note.empty() ? "#" : "# " + note);
        // The game stopped without reaching the end step and with no step failing.
        if (!m_finished && m_result.error.empty())
            m_result.error = "the game stopped before the route's end";
        m_result.ok = m_result.error.empty();
        for (const std::string& line : m_lines)
            m_result.script += line + "\n";
        return m_result;
    }

private:
    // 1 when the step is done, 0 while it goes on, -1 when it failed (m_why says why).
    int Advance(const Step& step, int frame, Level* level, CActorHero* hero)
    {
        const int elapsed = frame - m_stepStart;
        switch (step.kind) {
        case StepKind::Wait:
            // For example, "wait 99" first seen at frame 5 completes at frame 104.
            return elapsed >= step.frames ? 1 : 0;
        case StepKind::Until:
            // The condition is checked before the time-out, so a condition that holds on the last
            // allowed frame still passes.
            if (Holds(step.condition, frame, level, hero))
                return 1;
            if (TimedOut(step, elapsed) < 0)
                return -1;
            // Taps fall on elapsed frames that are multiples of `every`. With "within 40 every
            // 10", taps are made at 0, 10, 20 and 30, and at 40 the time-out fails first, giving 4
            // taps.
            if (step.every > 0 && elapsed % step.every == 0 &&
                (!Press(step.button, frame + 1) || !Release(step.button, frame + 1 + TAP_FRAMES)))
                return -1;
            return 0;
        case StepKind::Press:
            if (!Press(step.button, frame + 1))
                return -1;
            // A tap or a hold carries its length in frames, so its release is scheduled now. A
            // plain press leaves the finger down.
            if (step.frames > 0)
                Release(step.button, frame + 1 + step.frames);
            return 1;
        case StepKind::Release:
            if (!Release(step.button, frame + 1))
                return -1;
            return 1;
        case StepKind::Raw:
            // The offset counts from the next frame: "raw 4" handled at frame 10 is due at frame
            // 15.
            Schedule(frame + 1 + step.frames, step.text);
            return 1;
        case StepKind::Mark:
            // A mark waits until the frame is a multiple of 10, so marks only fall on every tenth
            // frame.
            if (frame % MARK_EVERY != 0)
                return 0;
            m_result.marks.push_back({frame, step.text});
            return 1;
        case StepKind::End:
            // frames is the number of frames run, counting frame 0.
            m_result.frames = frame + 1;
            m_finished = true;
            return 1;
        case StepKind::Goto:
            return Steer(step, frame, level, hero, elapsed);
        }
        return -1;
    }

    // Returns 0 or -1 so that callers can return it as a step result. On -1 it fills in m_why.
    int TimedOut(const Step& step, int elapsed)
    {
        if (elapsed < step.frames)
            return 0;
        m_why = "timed out after " + std::to_string(step.frames) + " frames";
        return -1;
    }

    // Moves the virtual stick (finger 0) toward the goto's point until the hero is within the
    // radius, re-aiming every frame from the hero's current position.
    int Steer(const Step& step, int frame, Level* level, CActorHero* hero, int elapsed)
    {
        Held& stick = m_held[0];
        int tx = 0, ty = 0;
        // Outside play (a menu, loading or pause), the stick is lifted so it is not held through
        // the change. Those frames still count toward the time-out.
        if (!Playing(hero)) {
            if (stick.down)
                Release(StickButton(), frame + 1);
            return TimedOut(step, elapsed);
        }
        if (g_pGame->GetCurrentMission() != m_stepMission) {
            m_why = "the mission changed on the way to " + m_goal;
            return -1;
        }
        if (!Locate(step.point, level, tx, ty)) {
            m_why = "the point is not in the running mission";
            return -1;
        }
        m_goal = "the point at " + std::to_string(tx) + " " + std::to_string(ty) + " cm";
        const double dx = tx - MetresToCm(hero->m_vPos.x), dy = ty - MetresToCm(hero->m_vPos.y);
        // Inside the radius the step is done. Comparing squared distances avoids a square root.
        if (dx * dx + dy * dy < (double)step.radius * step.radius) {
            // A goto after this one takes the stick over as it is.
            const bool handOver = m_step + 1 < m_route.steps.size() && m_route.steps[m_step + 1].kind == StepKind::Goto;
            if (stick.down && !step.keep && !handOver)
                Release(StickButton(), frame + 1);
            return 1;
        }
        if (TimedOut(step, elapsed) < 0) {
            m_why += " on the way to " + m_goal;
            return -1;
        }
        // The hero heads along (sin d, -cos d) for heading d, which is the stick's
        // angle plus the camera's offset; the stick's angle 0 points down the
        // screen and 1024 right.
        const double heading = std::atan2(dx, -dy) * 2048.0 / PI;
        const double stickAngle = (heading - hero->dir_offset) * PI / 2048.0;
        const int push = step.walk ? WALK_PUSH : RUN_PUSH;
        // With a dir_offset of 0 and a heading of 1024, a run pushes the stick to 116 + 69 = 185,
        // 391.
        const int x = STICK_X + (int)std::lround(push * std::sin(stickAngle));
        const int y = STICK_Y + (int)std::lround(push * std::cos(stickAngle));
        // The first frame of steering puts the finger down at the stick's centre, and the move
        // below takes it to the aimed spot on that same frame.
        if (!stick.down) {
            if (!Press(StickButton(), frame + 1))
                return -1;
        }
        // A move is written only when the rounded spot changes, so steady steering adds no lines.
        if (stick.x != x || stick.y != y) {
            stick.x = x;
            stick.y = y;
            Schedule(frame + 1, "move 0 " + std::to_string(x) + " " + std::to_string(y));
        }
        return 0;
    }

    static Button StickButton()
    {
        Button b;
        b.x = STICK_X;
        b.y = STICK_Y;
        b.isStick = true;
        return b;
    }

    // Gives a point's position in cm. A waypoint is looked up only once the level's resources are
    // loaded, and an actor only when its list and index are in range and present.
    bool Locate(const Point& point, Level* level, int& x, int& y)
    {
        switch (point.kind) {
        case PointKind::At:
            x = point.a;
            y = point.b;
            return true;
        case PointKind::Waypoint: {
            WAYPOINT* wp = level && level->m_bResourceLoaded ? level->m_gameResource.WaypointById(point.a) : nullptr;
            if (!wp)
                return false;
            x = wp->x;
            y = wp->y;
            return true;
        }
        case PointKind::Actor:
            if (!level || point.a >= Level::NUM_ACTOR_CLASSES || point.b >= level->nb_of_actors[point.a] ||
                !level->actors[point.a] || !level->actors[point.a][point.b])
                return false;
            x = level->actors[point.a][point.b]->position.x;
            y = level->actors[point.a][point.b]->position.y;
            return true;
        }
        return false;
    }

    bool Holds(const Condition& c, int frame, Level* level, CActorHero* hero)
    {
        // Every condition except frame and state also needs play to be running. Negation is
        // applied last, so "not prompt" holds in a menu.
        const bool running = Playing(hero);
        bool holds = false;
        switch (c.kind) {
        // Events scheduled now land at frame + 1, so "until frame 50" completes at frame 49, and
        // the next steps' touches land at 50.
        case CondKind::Frame: holds = frame + 1 >= c.value; break;
        case CondKind::Running: holds = running; break;
        case CondKind::Mission: holds = running && g_pGame->GetCurrentMission() == c.value; break;
        case CondKind::Prompt: holds = running && level->GetInteractionIcon() != -1; break;
        case CondKind::Tutorial: holds = running && level->GetTutorialActive() != 0; break;
        case CondKind::Message: holds = running && level->m_isMessageActive != 0; break;
        case CondKind::Cutscene: holds = running && level->IsCutscenePlaying(); break;
        case CondKind::State: holds = hero && hero->m_state == c.value; break;
        case CondKind::Dying:
        case CondKind::Npc: {
            Point human;
            human.kind = PointKind::Actor;
            human.a = ACTOR_TYPE_HUMAN;
            human.b = c.value;
            int x, y;
            // Locate doubles as the range check for the human's index in the human list.
            if (!running || !Locate(human, level, x, y))
                break;
            CActor* actor = level->actors[human.a][human.b];
            holds = c.kind == CondKind::Dying ? level->IsDying(actor)
                                              : static_cast<const CActorHuman*>(actor)->m_state == c.state;
            break;
        }
        case CondKind::Near: {
            int x, y;
            if (running && Locate(c.point, level, x, y)) {
                const double dx = x - MetresToCm(hero->m_vPos.x), dy = y - MetresToCm(hero->m_vPos.y);
                holds = dx * dx + dy * dy < (double)c.value * c.value;
            }
            break;
        }
        }
        return holds != c.negated;
    }

    // A finger already down cannot be pressed again. The pointer indexes m_held, and the position
    // is kept for its release.
    bool Press(const Button& b, int at)
    {
        Held& held = m_held[b.pointer];
        if (held.down) {
            m_why = "finger " + std::to_string(b.pointer) + " is already down";
            return false;
        }
        held = {true, b.x, b.y};
        Schedule(at, "down " + std::to_string(b.pointer) + " " + std::to_string(b.x) + " " + std::to_string(b.y));
        return true;
    }

    // The up is written at the finger's held position rather than the button's, so the stick lifts
    // where it was last moved.
    bool Release(const Button& b, int at)
    {
        Held& held = m_held[b.pointer];
        if (!held.down) {
            m_why = "finger " + std::to_string(b.pointer) + " is not down";
            return false;
        }
        held.down = false;
        Schedule(at, "up " + std::to_string(b.pointer) + " " + std::to_string(held.x) + " " + std::to_string(held.y));
        return true;
    }

    // Only the first event after a step starts carries that step's comment.
    void Schedule(int frame, const std::string& event)
    {
        m_pending.push_back({frame, event, m_comment});
        m_comment.clear();
    }

    // Posts the events due at `frame` (delivered before that expiry) and writes them.
    void Flush(int frame)
    {
        // Due events are erased in place, which keeps events due on the same frame in the order
        // they were scheduled.
        for (size_t i = 0; i < m_pending.size();) {
            if (m_pending[i].frame > frame) {
                ++i;
                continue;
            }
            // Any due event, including one whose frame has already passed, is posted and written
            // with the flush frame.
            Post(m_pending[i].event, frame, true, m_pending[i].comment);
            m_pending.erase(m_pending.begin() + (long)i);
        }
    }

    // The platform's own script parser reads the event, with a leading "0 " standing in for the
    // frame field, and exactly one parsed event is posted.
    void Post(const std::string& event, int frame, bool write, const std::string& comment = "")
    {
        std::vector<Platform::InputEvent> events;
        std::string error;
        if (Platform::ParseInputScript(("0 " + event).c_str(), events, error) && events.size() == 1)
            Platform::PostEvent(events[0]);
        if (write)
            m_lines.push_back(std::to_string(frame) + " " + event + (comment.empty() ? "" : "  # " + comment));
    }

    void Fail(const Step& step, int frame, CActorHero* hero)
    {
        // Fail sets m_finished, so no further step runs, and OnFrame then posts "quit" on this
        // same frame.
        char where[96] = "no hero";
        if (hero)
            std::snprintf(where, sizeof where, "hero at %d %d %d cm", MetresToCm(hero->m_vPos.x),
                          MetresToCm(hero->m_vPos.y), MetresToCm(hero->m_vPos.z));
        m_result.error = "line " + std::to_string(step.line) + ": " + m_why + " (frame " + std::to_string(frame) +
                         ", " + where + ")";
        m_finished = true;
    }

    const Route& m_route;
    SteerResult m_result;
    size_t m_step = 0;
    bool m_started = false, m_finished = false;
    int m_stepStart = 0, m_stepMission = -1;
    std::string m_why, m_comment, m_goal;
    std::vector<std::string> m_lines;
    std::vector<Pending> m_pending;
    // One entry for each finger index a button may use.
    Held m_held[10];
};

// Runs the game in-process headless until it stops, calling the hook after every frame.
void RunGame(const std::string& res, const std::string& home, int frames, const char* script,
             Platform::FrameHook hook, void* arg, const std::string& capture = "")
{
    // The configuration is set before Execute, which returns when the game stops. The hook is
    // reset and the default configuration restored afterwards, so a later run starts from the
    // defaults.
    Platform::Config config;
    config.headless = true;
    config.frames = frames;
    config.inputText = script;
    config.resDir = res.c_str();
    config.homeDir = home.c_str();
    if (!capture.empty()) {
        config.captureDir = capture.c_str();
        // Capturing every frames - 1 frames makes the last frame one of those captured.
        config.captureEvery = frames - 1;
    }
    Platform::Configure(config);
    Platform::SetFrameHook(hook, arg);
    Osp::App::Application::Execute(Quorvans_Delmar::CreateInstance, nullptr, 1);
    Platform::ResetTestHooks();
    Platform::Configure(Platform::Config());
}

} // namespace

std::string ReadFile(const std::string& path)
{
    // An unreadable file gives an empty string.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Empties the home folder and refills it. Fresh leaves it empty, Campaign writes a campaign save
// for the mission, and From copies data.sav and options.sav from fixtures/replay/<leg>.
bool PrepareHome(const Home& home, const std::string& dir, const std::string& fixtures, std::string& error)
{
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
    if (ec) {
        error = "cannot make the home " + dir;
        return false;
    }
    switch (home.kind) {
    case HomeKind::Fresh:
        return true;
    case HomeKind::Campaign:
        e2e::WriteCampaignHome(dir, home.mission, home.next);
        return true;
    case HomeKind::From:
        for (const char* save : {"data.sav", "options.sav"})
            if (!fs::copy_file(fs::path(fixtures) / "replay" / home.leg / save, fs::path(dir) / save, ec)) {
                error = "no " + std::string(save) + " of the leg " + home.leg;
                return false;
            }
        return true;
    }
    return false;
}

SteerResult SteerRoute(const Route& route, const std::string& res, const std::string& home)
{
    Steerer steerer(route);
    RunGame(res, home, NO_LIMIT_FRAMES, nullptr,
            [](int frame, void* arg) { static_cast<Steerer*>(arg)->OnFrame(frame); }, &steerer);
    SteerResult result = steerer.Result();
    // The game may run past the end frame before it quits, so the trace is cut to the frames the
    // replay will run, which lets the two traces be compared whole.
    if (result.ok)
        result.trace.resize(result.frames);
    return result;
}

// Plays the script for exactly `frames` frames and records the hero after each one, capturing the
// last frame when a capture folder is given.
std::vector<HeroSample> ReplayTrace(const std::string& script, int frames, const std::string& res,
                                    const std::string& home, const std::string& capture)
{
    std::vector<HeroSample> trace;
    RunGame(res, home, frames, script.c_str(),
            [](int frame, void* arg) { Sample(*static_cast<std::vector<HeroSample>*>(arg), frame); }, &trace,
            capture);
    return trace;
}

int FirstDifference(const std::vector<HeroSample>& a, const std::vector<HeroSample>& b)
{
    // Returns the first frame where the samples differ or where one trace has run out. Traces of 5
    // and 4 equal samples give 4, and equal traces give -1.
    for (size_t i = 0; i < a.size() || i < b.size(); ++i)
        if (i >= a.size() || i >= b.size() || !(a[i] == b[i]))
            return (int)i;
    return -1;
}

std::string PointsText(const SteerResult& result)
{
    // Gives "frames N" first, then one "frame what" line for each mark, in the order the marks
    // were reached.
    std::string text = "frames " + std::to_string(result.frames) + "\n";
    for (const Mark& m : result.marks)
        text += std::to_string(m.frame) + " " + m.what + "\n";
    return text;
}

} // namespace steer
