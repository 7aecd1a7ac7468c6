// main(): reads the command line, configures the platform and calls the game's
// entry point OspMain with the arguments (which the game hands on unread).
#include "platform/Platform.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#ifndef QV_DEFAULT_RES_DIR
// The data folder used when --res is not given; the build can define another.
#define QV_DEFAULT_RES_DIR "data"
#endif

extern "C" int OspMain(int argc, char* argv[]);

namespace {

// "%*s" pads the second line with spaces as wide as the program name, so its options line up under
// the first line's.
const char kUsage[] =
    "usage: %s [--res DIR] [--home DIR] [--headless] [--frames N] [--input FILE]\n"
    "       %*s [--capture DIR] [--capture-every N] [--verbose]\n"
    "  --res DIR          the game's data (\"/Res/\"); default: %s\n"
    "  --home DIR         the player's folder (\"/Home/\"): saves and options;\n"
    "                     default: $XDG_DATA_HOME/quorvans/ or ~/.local/share/quorvans/\n"
    "  --headless         no window: an offscreen 800x480 surface and a virtual clock\n"
    "  --frames N         end after N frames (timer expiries); 0: no limit (default)\n"
    "  --input FILE       headless: touches, keys and events from an input script\n"
    "  --capture DIR      save frames as DIR/frame_NNNNN.png\n"
    "  --capture-every N  save every Nth frame (default 1; needs --capture)\n"
    "  --verbose          the log's debug lines too\n"
    "  --help             this text\n";

void Usage(FILE* out, const char* program)
{
    // Arguments in format order: the program, its length and an empty string for the padding, then
    // the default data folder.
    fprintf(out, kUsage, program, (int)strlen(program), "", QV_DEFAULT_RES_DIR);
}

// Only plain decimal digits are accepted, so signs, spaces and hex are refused before strtol runs.
// Values below minValue or above INT_MAX fail too: "07" gives 7, while "-1" and "" fail. On
// failure, value is left unchanged.
bool ParseCount(const char* text, int minValue, int& value)
{
    if (!text || !*text)
        return false;
    for (const char* p = text; *p; ++p) {
        if (*p < '0' || *p > '9')
            return false;
    }
    errno = 0;
    char* end = nullptr;
    long v = strtol(text, &end, 10);
    if (errno != 0 || *end != '\0' || v < minValue || v > INT_MAX)
        return false;
    value = (int)v;
    return true;
}

// An XDG_DATA_HOME that is not an absolute path is ignored. Without HOME the password database is
// asked; an empty string means neither gave a folder.
std::string DefaultHome()
{
    const char* xdg = getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/')
        return std::string(xdg) + "/quorvans/";
    const char* home = getenv("HOME");
    if (!home || !*home) {
        struct passwd* pw = getpwuid(getuid());
        home = pw ? pw->pw_dir : nullptr;
    }
    if (!home || !*home)
        return std::string();
    return std::string(home) + "/.local/share/quorvans/";
}

// True when the folder holds anything besides "." and "..".
bool HoldsFiles(const char* folder)
{
    DIR* dir = opendir(folder);
    if (!dir)
        return false;
    bool found = false;
    // Reads on to the end even after a match; found only accumulates.
    while (struct dirent* entry = readdir(dir))
        found |= strcmp(entry->d_name, ".") != 0 && strcmp(entry->d_name, "..") != 0;
    closedir(dir);
    return found;
}

} // namespace

int main(int argc, char* argv[])
{
    const char* program = argc > 0 && argv[0] ? argv[0] : "quorvans";
    std::string res = QV_DEFAULT_RES_DIR;
    std::string home;
    bool homeGiven = false;
    bool captureEveryGiven = false;
    std::string input, capture;
    Platform::Config config;

    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        bool hasInlineValue = false;
        // Only arguments starting with "--" take "--name=value", and only the first '=' splits:
        // "--res=a=b" gives "--res" and "a=b".
        if (arg.rfind("--", 0) == 0) {
            size_t eq = arg.find('=');
            if (eq != std::string::npos) {
                value = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
                hasInlineValue = true;
            }
        }
        // Uses the inline value if there is one, otherwise takes the next argument; an option in
        // last place with no value fails.
        auto takeValue = [&](std::string& out) {
            if (hasInlineValue) {
                out = value;
                return true;
            }
            if (i + 1 >= argc) {
                fprintf(stderr, "%s: %s needs a value\n", program, arg.c_str());
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string number;
        if (arg == "--help" || arg == "-h") {
            Usage(stdout, program);
            return 0;
        } else if (arg == "--headless" && !hasInlineValue) {
            config.headless = true;
        } else if (arg == "--verbose" && !hasInlineValue) {
            config.verbose = true;
        } else if (arg == "--res") {
            // An empty inline value such as "--res=" passes here and is rejected after the loop.
            if (!takeValue(res))
                goto usage;
        } else if (arg == "--home") {
            if (!takeValue(home))
                goto usage;
            homeGiven = true;
        } else if (arg == "--input") {
            if (!takeValue(input))
                goto usage;
        } else if (arg == "--capture") {
            if (!takeValue(capture))
                goto usage;
            // An empty capture folder would otherwise turn into no capture without a word, because
            // an empty string becomes null further down.
            if (capture.empty()) {
                fprintf(stderr, "%s: --capture needs a folder\n", program);
                goto usage;
            }
        } else if (arg == "--frames") {
            if (!takeValue(number))
                goto usage;
            if (!ParseCount(number.c_str(), 0, config.frames)) {
                fprintf(stderr, "%s: --frames wants a whole number 0 or more, not \"%s\"\n", program, number.c_str());
                goto usage;
            }
        } else if (arg == "--capture-every") {
            if (!takeValue(number))
                goto usage;
            captureEveryGiven = true;
            if (!ParseCount(number.c_str(), 1, config.captureEvery)) {
                fprintf(stderr, "%s: --capture-every wants a whole number 1 or more, not \"%s\"\n", program, number.c_str());
                goto usage;
            }
        } else {
            fprintf(stderr, "%s: unknown option \"%s\"\n", program, argv[i]);
            goto usage;
        }
        continue;
    // The shared exit for every parse error: usage goes to stderr and the status is 2.
    usage:
        Usage(stderr, program);
        return 2;
    }

    if (res.empty()) {
        fprintf(stderr, "%s: --res needs a folder\n", program);
        return 2;
    }
    if (homeGiven && home.empty()) {
        fprintf(stderr, "%s: --home needs a folder\n", program);
        return 2;
    }
    if (home.empty())
        home = DefaultHome();
    if (home.empty()) {
        fprintf(stderr, "%s: no home folder: set HOME or XDG_DATA_HOME, or pass --home DIR\n", program);
        return 2;
    }
    if (captureEveryGiven && capture.empty()) {
        fprintf(stderr, "%s: --capture-every needs --capture DIR\n", program);
        return 2;
    }
    // A missing data folder only warns, and so does an empty one; a path that is not a folder is
    // fatal.
    struct stat resStat;
    if (stat(res.c_str(), &resStat) != 0) {
        fprintf(stderr,
                "%s: warning: the data folder \"%s\" does not exist: build the sample data set or pass --res DIR\n",
                program, res.c_str());
    } else if (!S_ISDIR(resStat.st_mode)) {
        fprintf(stderr, "%s: --res wants the game's data folder; \"%s\" is not a folder\n", program, res.c_str());
        return 2;
    } else if (!HoldsFiles(res.c_str())) {
        fprintf(stderr, "%s: warning: the data folder \"%s\" is empty: pass the game's data folder with --res DIR\n",
                program, res.c_str());
    }

    // The home folder is made on first use; a file in its place is refused now,
    // not when the first save fails.
    struct stat homeStat;
    // A home folder that does not exist yet passes this check.
    if (stat(home.c_str(), &homeStat) == 0 && !S_ISDIR(homeStat.st_mode)) {
        fprintf(stderr, "%s: --home wants the player's folder; \"%s\" is not a folder\n", program, home.c_str());
        return 2;
    }

    if (!input.empty()) {
        if (!config.headless) {
            fprintf(stderr, "%s: --input is read in headless runs only (add --headless)\n", program);
            return 2;
        }
        std::vector<Platform::InputEvent> events;
        std::string error;
        // The script is read here only so that its errors are reported before anything starts; the
        // events are discarded, and the config passes only the file's path on.
        if (!Platform::LoadInputScript(input.c_str(), events, error)) {
            fprintf(stderr, "%s: %s\n", program, error.c_str());
            return 2;
        }
    }

    // The exit status is 1 when no window can be opened and 2 for bad arguments.
    if (!config.headless) {
        std::string why;
        if (!Platform::ProbeWindowSystem(why)) {
            fprintf(stderr,
                    "%s: cannot open a window: %s\n"
                    "%s: run with --headless (scripts/play does this by itself when there is no display)\n",
                    program, why.c_str(), program);
            return 1;
        }
    }

    // Config holds pointers into these strings, which live until main returns, so the pointers
    // stay valid through OspMain.
    config.resDir = res.c_str();
    config.homeDir = home.c_str();
    config.inputScript = input.empty() ? nullptr : input.c_str();
    config.captureDir = capture.empty() ? nullptr : capture.c_str();
    Platform::Configure(config);
    // argv is passed whole, the platform's options included.
    return OspMain(argc, argv);
}
