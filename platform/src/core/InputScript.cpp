// The input script of headless runs: one event per line, addressed by frame number.
#include "core/Internal.h"
#include "osp/App.h"
#include "osp/Ui.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Platform {
namespace {

// Upper bounds for a script's pointer index and frame number.
enum { MAX_POINTER = 9, MAX_FRAME = 100000000 };

// Accepts only a whole decimal token starting with a digit or "-" and a digit: " 5", "+5", "12x"
// and values past long or outside the range fail, and value is untouched then.
bool ParseInt(const std::string& token, long minValue, long maxValue, int& value)
{
    if (token.empty())
        return false;
    const char* s = token.c_str();
    if (!(*s >= '0' && *s <= '9') && !(*s == '-' && s[1] >= '0' && s[1] <= '9'))
        return false;
    errno = 0;
    char* end = nullptr;
    long v = strtol(s, &end, 10);
    if (errno != 0 || *end != '\0' || v < minValue || v > maxValue)
        return false;
    value = (int)v;
    return true;
}

// Spaces, tabs and carriage returns separate tokens, so lines ending in CR LF parse too; empty
// tokens never occur.
std::vector<std::string> Split(const std::string& line)
{
    std::vector<std::string> tokens;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
            ++i;
        if (i > start)
            tokens.push_back(line.substr(start, i - start));
    }
    return tokens;
}

// Parses one line without its comment; false with a message on error, true with
// has == false for an empty line.
bool ParseLine(const std::string& text, InputEvent& ev, bool& has, std::string& what)
{
    has = false;
    std::vector<std::string> t = Split(text);
    if (t.empty())
        return true;
    if (!ParseInt(t[0], 0, MAX_FRAME, ev.frame)) {
        what = "\"" + t[0] + "\" is not a frame number (0 to 100000000)";
        return false;
    }
    if (t.size() < 2) {
        what = "an event is missing after the frame number";
        return false;
    }
    const std::string& name = t[1];
    // The event takes exactly n tokens, frame and name included; otherwise what gets the expected
    // form.
    auto expect = [&](size_t n, const char* form) {
        if (t.size() == n)
            return true;
        what = std::string("\"") + name + "\" takes the form \"" + form + "\"";
        return false;
    };
    static const struct {
        const char* name;
        InputType type;
    } kTouch[] = {
        { "down", InputType::Down },
        { "move", InputType::Move },
        { "up", InputType::Up },
        { "double_press", InputType::DoublePress },
        { "long_press", InputType::LongPress },
        { "focus_in", InputType::FocusIn },
        { "focus_out", InputType::FocusOut },
    };
    const InputType* touch = nullptr;
    for (const auto& k : kTouch)
        if (name == k.name)
            touch = &k.type;
    if (touch) {
        // "portrait" counts only as a sixth token; six tokens with another last word then fail the
        // count of five.
        ev.portrait = t.size() == 6 && t[5] == "portrait";
        if (!expect(ev.portrait ? 6 : 5, "<frame> down|move|up|double_press|long_press|focus_in|focus_out <pointer> <x> <y> [portrait]"))
            return false;
        ev.type = *touch;
        if (!ParseInt(t[2], 0, MAX_POINTER, ev.pointer)) {
            what = "pointer \"" + t[2] + "\" is not 0 to 9";
            return false;
        }
        // The bounds swap in portrait: with an 800x480 display, landscape x runs 0 to 799 and
        // portrait x 0 to 479.
        const int width = ev.portrait ? Internal::DISPLAY_HEIGHT : Internal::DISPLAY_WIDTH;
        const int height = ev.portrait ? Internal::DISPLAY_WIDTH : Internal::DISPLAY_HEIGHT;
        if (!ParseInt(t[3], 0, width - 1, ev.x)) {
            what = "x \"" + t[3] + "\" is not 0 to " + std::to_string(width - 1);
            return false;
        }
        if (!ParseInt(t[4], 0, height - 1, ev.y)) {
            what = "y \"" + t[4] + "\" is not 0 to " + std::to_string(height - 1);
            return false;
        }
    } else if (name == "key") {
        bool held = t.size() == 4 && t[3] == "long";
        if (!expect(held ? 4 : 3, "<frame> key side_up|side_down [long]"))
            return false;
        ev.type = InputType::Key;
        // Held long enough for the system's long-press report, then let go.
        ev.keyAction = held ? 4 : 0;
        if (t[2] == "side_up")
            ev.key = Osp::Ui::KEY_SIDE_UP;
        else if (t[2] == "side_down")
            ev.key = Osp::Ui::KEY_SIDE_DOWN;
        else {
            what = "unknown key \"" + t[2] + "\" (side_up or side_down)";
            return false;
        }
    } else if (name == "battery") {
        static const struct {
            const char* name;
            Osp::App::BatteryLevel level;
        } kLevels[] = {
            { "full", Osp::App::BATTERY_FULL }, { "high", Osp::App::BATTERY_HIGH },
            { "low", Osp::App::BATTERY_LOW },   { "critical", Osp::App::BATTERY_CRITICAL },
            { "empty", Osp::App::BATTERY_EMPTY },
        };
        if (!expect(3, "<frame> battery full|high|low|critical|empty"))
            return false;
        ev.type = InputType::Battery;
        // -1 stays when no level name matches.
        ev.battery = -1;
        for (const auto& level : kLevels)
            if (t[2] == level.name)
                ev.battery = level.level;
        if (ev.battery < 0) {
            what = "unknown battery level \"" + t[2] + "\" (full, high, low, critical or empty)";
            return false;
        }
    } else {
        static const struct {
            const char* name;
            InputType type;
        } kSimple[] = {
            { "background", InputType::Background }, { "foreground", InputType::Foreground },
            { "screen_off", InputType::ScreenOff },   { "screen_on", InputType::ScreenOn },
            { "low_memory", InputType::LowMemory },   { "quit", InputType::Quit },
        };
        bool found = false;
        for (const auto& s : kSimple) {
            if (name == s.name) {
                ev.type = s.type;
                found = true;
            }
        }
        if (!found) {
            what = "unknown event \"" + name +
                   "\" (down, move, up, double_press, long_press, focus_in, focus_out, key, background, foreground, "
                   "screen_off, screen_on, low_memory, battery, quit)";
            return false;
        }
        // These events take no argument after their name.
        if (!expect(2, (std::string("<frame> ") + name).c_str()))
            return false;
    }
    has = true;
    return true;
}

} // namespace

// All or nothing: the first bad line clears the list and the error names its line, counted from 1;
// a null text gives an empty list and success.
bool ParseInputScript(const char* text, std::vector<InputEvent>& events, std::string& error)
{
    events.clear();
    error.clear();
    if (!text)
        return true;
    int lineNumber = 0;
    const char* p = text;
    while (*p) {
        const char* end = strchr(p, '\n');
        size_t len = end ? (size_t)(end - p) : strlen(p);
        std::string line(p, len);
        ++lineNumber;
        // A '#' anywhere starts a comment that runs to the end of the line.
        size_t hash = line.find('#');
        if (hash != std::string::npos)
            line.erase(hash);
        for (char c : line) {
            // Tabs and carriage returns are the only control characters allowed.
            if ((unsigned char)c < 0x20 && c != '\t' && c != '\r') {
                error = "line " + std::to_string(lineNumber) + ": control character in the line";
                events.clear();
                return false;
            }
        }
        InputEvent ev;
        bool has = false;
        std::string what;
        if (!ParseLine(line, ev, has, what)) {
            error = "line " + std::to_string(lineNumber) + ": " + what;
            events.clear();
            return false;
        }
        if (has) {
            ev.line = lineNumber;
            events.push_back(ev);
        }
        // The last line may end without a newline.
        p += len;
        if (*p == '\n')
            ++p;
    }
    // Stable, so events of the same frame keep their file order: "5 up" written before "5 down"
    // still comes first.
    std::stable_sort(events.begin(), events.end(), [](const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; });
    return true;
}

bool LoadInputScript(const char* path, std::vector<InputEvent>& events, std::string& error)
{
    events.clear();
    // A null path is reported with the text "(null)".
    FILE* f = path ? fopen(path, "rb") : nullptr;
    if (!f) {
        error = std::string(path ? path : "(null)") + ": cannot open the input script: " + strerror(errno);
        return false;
    }
    std::string text;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof(buffer), f)) > 0)
        text.append(buffer, n);
    bool readError = ferror(f) != 0;
    fclose(f);
    if (readError) {
        error = std::string(path) + ": cannot read the input script";
        return false;
    }
    // A NUL would silently end the text passed to ParseInputScript, so such a file is refused
    // instead.
    if (text.find('\0') != std::string::npos) {
        error = std::string(path) + ": the input script is not text (NUL byte)";
        return false;
    }
    if (!ParseInputScript(text.c_str(), events, error)) {
        // Parse errors keep their line number and gain the path in front.
        error = std::string(path) + ": " + error;
        return false;
    }
    return true;
}

} // namespace Platform
