/*
 * Parses a line-based route script into a Route. Each line is split at '#' into a body and a
 * comment, and lines that are only a comment collect as notes for the next step. ParseStep picks
 * the step by its first word and reads the rest through a Words reader, using ReadButton,
 * ReadPoint, ReadCondition, ReadOptions and ReadHome. A home line is allowed only as the first
 * step and adds no step. An end line is required, and nothing may follow it. On failure the error
 * names the line.
 */
#include "Route.h"

#include "platform/Platform.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace steer {

namespace {

struct NamedButton {
    const char* name;
    Button button;
};

// The HUD's buttons in display pixels (800x480) and the finger each is touched
// with: the stick keeps finger 0, so a button can be pressed while it is held.
const NamedButton BUTTONS[] = {
    {"stick", {116, 391, 0, true}},  {"jump", {741, 292, 1, false}},   {"kick", {716, 405, 1, false}},
    {"sword", {591, 428, 1, false}}, {"action", {741, 187, 2, false}}, {"skip", {733, 213, 2, false}},
    {"message", {400, 8, 2, false}}, {"pause", {41, 30, 0, false}},
};

// The words of one line, read one after the other.
class Words {
public:
    explicit Words(const std::string& text) : m_in(text) {}
    bool Next(std::string& word) { return (bool)(m_in >> word); }
    // This accepts only a whole decimal word within ±1,000,000, so "12x" fails. Even a failed read
    // uses up the word.
    bool Int(int& value)
    {
        std::string word;
        if (!Next(word))
            return false;
        char* end = nullptr;
        const long v = std::strtol(word.c_str(), &end, 10);
        if (*end != '\0' || word.empty() || v < -1000000 || v > 1000000)
            return false;
        value = (int)v;
        return true;
    }
    // This returns the rest of the line with leading blanks removed and trailing ones kept.
    std::string Rest()
    {
        std::string rest;
        std::getline(m_in, rest);
        const size_t first = rest.find_first_not_of(" \t");
        return first == std::string::npos ? "" : rest.substr(first);
    }
    // A word present here is used up, so call this only as a final check.
    bool AtEnd()
    {
        std::string word;
        return !Next(word);
    }

private:
    std::istringstream m_in;
};

// The word is either a name from BUTTONS or an x followed by a y within 0..799 and 0..479. For
// example "400 240" is accepted and "800 0" is rejected. A button given by pixels starts from a
// default Button, so only x and y are set.
bool ReadButton(Words& w, Button& button, std::string& error)
{
    std::string name;
    if (!w.Next(name)) {
        error = "a button is missing";
        return false;
    }
    for (const NamedButton& b : BUTTONS)
        if (name == b.name) {
            button = b.button;
            return true;
        }
    char* end = nullptr;
    button = Button();
    button.x = (int)std::strtol(name.c_str(), &end, 10);
    // y is read only when the whole first word parsed as x.
    if (*end != '\0' || !w.Int(button.y) || button.x < 0 || button.x > 799 || button.y < 0 || button.y > 479) {
        error = "unknown button \"" + name + "\" (a name or display pixels x y)";
        return false;
    }
    return true;
}

// "human n" is the same as "actor 1 n". wp and at accept negative numbers, and actor does not.
bool ReadPoint(Words& w, Point& point, std::string& error)
{
    std::string kind;
    w.Next(kind);
    bool ok = false;
    if (kind == "wp") {
        point.kind = PointKind::Waypoint;
        ok = w.Int(point.a);
    } else if (kind == "actor") {
        point.kind = PointKind::Actor;
        ok = w.Int(point.a) && w.Int(point.b) && point.a >= 0 && point.b >= 0;
    } else if (kind == "human") {
        point.kind = PointKind::Actor;
        point.a = 1;
        ok = w.Int(point.b) && point.b >= 0;
    } else if (kind == "at") {
        point.kind = PointKind::At;
        ok = w.Int(point.a) && w.Int(point.b);
    }
    if (!ok)
        error = "a point is wp <id>, actor <list> <index>, human <index> or at <x> <y>";
    return ok;
}

bool ReadCondition(Words& w, Condition& c, std::string& error)
{
    std::string word;
    w.Next(word);
    // A leading "not" only flips negated and then reads the real condition word.
    if (word == "not") {
        c.negated = true;
        w.Next(word);
    }
    struct Named {
        const char* name;
        CondKind kind;
        bool hasValue;
    } const NAMES[] = {
        {"frame", CondKind::Frame, true},     {"running", CondKind::Running, false},
        {"mission", CondKind::Mission, true}, {"prompt", CondKind::Prompt, false},
        {"tutorial", CondKind::Tutorial, false},
        {"message", CondKind::Message, false}, {"cutscene", CondKind::Cutscene, false},
        {"state", CondKind::State, true},     {"dying", CondKind::Dying, true},
    };
    for (const Named& n : NAMES)
        if (word == n.name) {
            c.kind = n.kind;
            if (n.hasValue && !w.Int(c.value)) {
                error = word + " needs a number";
                return false;
            }
            return true;
        }
    if (word == "npc") {
        c.kind = CondKind::Npc;
        if (!w.Int(c.value) || !w.Int(c.state)) {
            error = "npc needs a human's index and a state";
            return false;
        }
        return true;
    }
    if (word == "near") {
        c.kind = CondKind::Near;
        if (!ReadPoint(w, c.point, error))
            return false;
        // For example "near wp 3 150" reads the point wp 3 and then a distance that must be above
        // 0.
        if (!w.Int(c.value) || c.value <= 0) {
            error = "near needs a distance in cm";
            return false;
        }
        return true;
    }
    error = "unknown condition \"" + word + "\"";
    return false;
}

// The options after a goto's point or an until's condition.
bool ReadOptions(Words& w, Step& step, std::string& error)
{
    std::string word;
    // This reads every remaining word, so options may come in any order, and a repeated option
    // overwrites the earlier value.
    while (w.Next(word)) {
        if (word == "within") {
            if (!w.Int(step.frames) || step.frames <= 0) {
                error = "within needs a number of frames";
                return false;
            }
        } else if (step.kind == StepKind::Until && word == "tap") {
            if (!ReadButton(w, step.button, error))
                return false;
            // For example "tap jump every 30" within an until needs every to exceed TAP_FRAMES, so
            // the taps cannot overlap.
            if (!w.Next(word) || word != "every" || !w.Int(step.every) || step.every <= TAP_FRAMES) {
                error = "tap needs every <frames>, more than a tap lasts";
                return false;
            }
        } else if (step.kind == StepKind::Goto && word == "walk") {
            step.walk = true;
        } else if (step.kind == StepKind::Goto && word == "keep") {
            step.keep = true;
        } else if (step.kind == StepKind::Goto && word == "radius") {
            if (!w.Int(step.radius) || step.radius <= 0) {
                error = "radius needs a distance in cm";
                return false;
            }
        } else {
            error = "unexpected \"" + word + "\"";
            return false;
        }
    }
    return true;
}

// Fresh and from must end the line. Campaign takes a mission and an optional next number.
bool ReadHome(Words& w, Home& home, std::string& error)
{
    std::string kind;
    w.Next(kind);
    if (kind == "fresh" && w.AtEnd()) {
        home.kind = HomeKind::Fresh;
        return true;
    }
    if (kind == "from" && w.Next(home.leg) && w.AtEnd()) {
        home.kind = HomeKind::From;
        return true;
    }
    if (kind == "campaign" && w.Int(home.mission)) {
        home.kind = HomeKind::Campaign;
        const std::string next = w.Rest();
        // The next number is parsed from a separate Words, so an empty rest is accepted where Int
        // would fail.
        Words n(next);
        if (next.empty() || (n.Int(home.next) && n.AtEnd()))
            return true;
    }
    error = "home is fresh, from <leg> or campaign <mission> [<next>]";
    return false;
}

// A step reaches route.steps only on success. A home line fills route.home and adds no step, which
// ParseRoute detects through the line number of the last step.
bool ParseStep(const std::string& body, Step& step, Route& route, bool first, std::string& error)
{
    Words w(body);
    std::string verb;
    w.Next(verb);
    if (verb == "home") {
        if (!first) {
            error = "home must be the first step";
            return false;
        }
        return ReadHome(w, route.home, error);
    }
    bool ok = true;
    if (verb == "wait") {
        step.kind = StepKind::Wait;
        ok = w.Int(step.frames) && step.frames > 0 && w.AtEnd();
        if (!ok)
            error = "wait needs a number of frames";
    } else if (verb == "until") {
        step.kind = StepKind::Until;
        step.frames = DEFAULT_TIMEOUT;
        ok = ReadCondition(w, step.condition, error) && ReadOptions(w, step, error);
    } else if (verb == "press" || verb == "release" || verb == "tap" || verb == "hold") {
        // Tap and hold become Press with frames set, to TAP_FRAMES or to the given count. A plain
        // press leaves frames as it was.
        step.kind = verb == "release" ? StepKind::Release : StepKind::Press;
        ok = ReadButton(w, step.button, error);
        if (ok && verb == "tap")
            step.frames = TAP_FRAMES;
        if (ok && verb == "hold" && (!w.Int(step.frames) || step.frames <= 0)) {
            error = "hold needs a number of frames";
            ok = false;
        }
        if (ok && !w.AtEnd()) {
            error = "unexpected words after the button";
            ok = false;
        }
    } else if (verb == "goto") {
        step.kind = StepKind::Goto;
        step.frames = DEFAULT_TIMEOUT;
        step.radius = DEFAULT_RADIUS;
        ok = ReadPoint(w, step.point, error) && ReadOptions(w, step, error);
    } else if (verb == "raw") {
        step.kind = StepKind::Raw;
        // When the offset is missing or negative, text stays empty and the step fails. Otherwise
        // the text is checked by parsing it as an input script at time 0, which must give exactly
        // one event.
        step.text = w.Int(step.frames) && step.frames >= 0 ? w.Rest() : "";
        std::vector<Platform::InputEvent> events;
        std::string why;
        ok = !step.text.empty() && Platform::ParseInputScript(("0 " + step.text).c_str(), events, why) &&
             events.size() == 1;
        if (!ok)
            error = "raw needs a frame offset and one input-script event";
    } else if (verb == "mark") {
        step.kind = StepKind::Mark;
        step.text = w.Rest();
        ok = !step.text.empty();
        if (!ok)
            error = "mark needs a description";
    } else if (verb == "end") {
        step.kind = StepKind::End;
        ok = w.AtEnd();
        if (!ok)
            error = "end takes nothing";
    } else {
        error = "unknown step \"" + verb + "\"";
        ok = false;
    }
    if (ok)
        route.steps.push_back(step);
    return ok;
}

// This also strips '\r', so lines from CRLF files parse the same.
std::string Trim(const std::string& s)
{
    const size_t a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

} // namespace

bool ParseRoute(const std::string& text, Route& route, std::string& error)
{
    // The route is reset at the start, but a failed parse leaves the steps read before the bad
    // line.
    route = Route();
    std::istringstream in(text);
    std::string raw;
    std::vector<std::string> notes;
    bool first = true;
    bool ended = false;
    for (int line = 1; std::getline(in, raw); ++line) {
        // A '#' anywhere starts the comment, so a body can never contain '#'.
        const size_t hash = raw.find('#');
        const std::string body = Trim(raw.substr(0, hash));
        const std::string comment = hash == std::string::npos ? "" : Trim(raw.substr(hash + 1));
        if (body.empty()) {
            // A blank line adds no note, while a line holding only '#' adds an empty note.
            if (hash != std::string::npos)
                notes.push_back(comment);
            continue;
        }
        if (ended) {
            error = "line " + std::to_string(line) + ": nothing may follow end";
            return false;
        }
        Step step;
        step.line = line;
        step.comment = comment;
        // The pending notes move into this step, leaving the list empty for the next lines.
        step.notes.swap(notes);
        std::string why;
        if (!ParseStep(body, step, route, first, why)) {
            error = "line " + std::to_string(line) + ": " + why;
            return false;
        }
        // ended is set only when the step just added came from this line and is an End.
        if (!route.steps.empty() && route.steps.back().line == line && route.steps.back().kind == StepKind::End)
            ended = true;
        if (route.steps.empty() || route.steps.back().line != line)
            notes = step.notes; // a home line keeps the comments before it for the first step
        // first turns false after the first line with a body, so home is still accepted after
        // leading comment lines.
        first = false;
    }
    // Comment lines after the last step are kept as the route's trailing notes.
    route.trailing = notes;
    if (!ended) {
        // The reported line is the newline count plus one, so for text ending in a newline it is
        // one past the last line.
        error = "line " + std::to_string((int)std::count(text.begin(), text.end(), '\n') + 1) + ": the route has no end";
        return false;
    }
    return true;
}

} // namespace steer
