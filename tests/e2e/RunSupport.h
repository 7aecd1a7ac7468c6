// Running the game binary headless from a test: the command, its log and peak
// memory, the captured frames, and input-script lines in logical coordinates.
#pragma once
#include <gtest/gtest.h>
#include <png.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace e2e {

namespace fs = std::filesystem;

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;

    const uint8_t* At(int x, int y) const { return &rgba[((size_t)y * width + x) * 4]; }
    // Pixels of the display rectangle for which test(r, g, b) holds.
    template <class Test> int Count(int x, int y, int w, int h, Test test) const
    {
        int n = 0;
        for (int j = y; j < y + h && j < height; ++j)
            for (int i = x; i < x + w && i < width; ++i) {
                const uint8_t* p = At(i, j);
                n += test(p[0], p[1], p[2]) ? 1 : 0;
            }
        return n;
    }
    // Pixels of the display rectangle brighter than the text threshold.
    int BrightPixels(int x, int y, int w, int h) const
    {
        return Count(x, y, w, h, [](int r, int g, int b) { return r > 220 && g > 220 && b > 220; });
    }
};

inline bool ReadPng(const fs::path& path, Image& image)
{
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str()))
        return false;
    png.format = PNG_FORMAT_RGBA;
    image.width = (int)png.width;
    image.height = (int)png.height;
    image.rgba.resize(PNG_IMAGE_SIZE(png));
    return png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr) != 0;
}

// Frame n saved by --capture into folder.
inline Image Frame(const fs::path& folder, int n)
{
    char name[32];
    std::snprintf(name, sizeof name, "frame_%05d.png", n);
    Image image;
    EXPECT_TRUE(ReadPng(folder / name, image)) << name;
    return image;
}

// A logical point (480x320) as a display point (800x480) of the input script.
inline std::string At(int x, int y) { return std::to_string(x * 800 / 480) + " " + std::to_string(y * 480 / 320); }

// A touch of pointer 0, released two frames later.
inline std::string Tap(int frame, int x, int y)
{
    return std::to_string(frame) + " down 0 " + At(x, y) + "\n" + std::to_string(frame + 2) + " up 0 " + At(x, y) + "\n";
}

inline std::string ReadAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct GameRun {
    int exitCode = -1;
    std::string log;
    long peakKb = 0; // the child's peak resident memory
    bool stalled = false; // killed by its watch (below)
    long reached = -1;    // the watch's last count
};

// Runs "<env> <game> <args>" through the shell; the log is what the game wrote
// to standard error (kept in logFile). With a watch, the run is asked every
// second how far it has got (a count that only grows), and is killed (stalled)
// once that count has not grown for watch.stallSeconds.
struct RunWatch {
    std::function<long()> progress;
    int stallSeconds = 0;
};

inline GameRun RunGame(const std::string& env, const std::string& game, const std::string& args,
                       const fs::path& logFile, const RunWatch& watch = RunWatch())
{
    std::string cmd = env + " " + game + " " + args + " 2>" + logFile.string() + " >/dev/null";
    GameRun run;
    pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, 0); // the shell and the game, killed together
        execl("/bin/sh", "sh", "-c", cmd.c_str(), (char*)nullptr);
        _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    auto lastAdvance = std::chrono::steady_clock::now();
    pid_t done = 0;
    while (pid > 0 && (done = wait4(pid, &status, watch.progress ? WNOHANG : 0, &usage)) == 0) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        const long now = watch.progress();
        if (now > run.reached) {
            run.reached = now;
            lastAdvance = std::chrono::steady_clock::now();
        } else if (!run.stalled &&
                   std::chrono::steady_clock::now() - lastAdvance > std::chrono::seconds(watch.stallSeconds)) {
            run.stalled = true;
            kill(-pid, SIGKILL);
        }
    }
    if (done == pid) {
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.peakKb = usage.ru_maxrss;
    }
    run.log = ReadAll(logFile);
    return run;
}

// Lines of the log that contain text.
inline int LinesWith(const std::string& log, const std::string& text)
{
    std::istringstream in(log);
    std::string line;
    int n = 0;
    while (std::getline(in, line))
        n += line.find(text) != std::string::npos;
    return n;
}

} // namespace e2e
