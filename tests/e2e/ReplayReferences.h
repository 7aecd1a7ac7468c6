// Replays of the game binary compared with references under
// tests/fixtures/replay/<name>/: reduced frames (8x8 pixel blocks averaged) at a
// few points and save files. Run with QV_UPDATE_FIXTURES=1 to write them anew; a
// changed reference is reviewed like code.
#pragma once
#include "RunSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

namespace e2e {

struct ReplayPoint {
    int frame;
    std::string what;
};

// A leg's frame count and the frames it looks at, as written beside its input
// script in points.txt: "frames N", then one "<frame> <what>" a line.
struct ReplayMoments {
    int frames = 0;
    std::vector<ReplayPoint> points;
};

inline ReplayMoments ReadMoments(const fs::path& file)
{
    ReplayMoments m;
    std::istringstream in(ReadAll(file));
    std::string word;
    if (!(in >> word) || word != "frames" || !(in >> m.frames))
        return ReplayMoments();
    ReplayPoint p;
    while (in >> p.frame && std::getline(in, p.what)) {
        p.what.erase(0, p.what.find_first_not_of(' '));
        m.points.push_back(p);
    }
    return m;
}

// The capture interval that reaches every frame looked at, and no more.
inline int CaptureEvery(const std::vector<ReplayPoint>& points)
{
    int every = 0;
    for (const ReplayPoint& p : points)
        every = std::gcd(every, p.frame);
    return every > 0 ? every : 1;
}

enum { REPLAY_BLOCK = 8 };

// The frame reduced to its 8x8 blocks' average colours.
inline Image Reduce(const Image& full)
{
    Image r;
    r.width = full.width / REPLAY_BLOCK;
    r.height = full.height / REPLAY_BLOCK;
    r.rgba.assign((size_t)r.width * r.height * 4, 255);
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x)
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int j = 0; j < REPLAY_BLOCK; ++j)
                    for (int i = 0; i < REPLAY_BLOCK; ++i)
                        sum += full.At(x * REPLAY_BLOCK + i, y * REPLAY_BLOCK + j)[c];
                r.rgba[((size_t)y * r.width + x) * 4 + c] = (uint8_t)(sum / (REPLAY_BLOCK * REPLAY_BLOCK));
            }
    return r;
}

inline bool WritePng(const fs::path& path, const Image& image)
{
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = (png_uint_32)image.width;
    png.height = (png_uint_32)image.height;
    png.format = PNG_FORMAT_RGBA;
    return png_image_write_to_file(&png, path.c_str(), 0, image.rgba.data(), 0, nullptr) != 0;
}

// Blocks whose colour differs from the reference's by more than a rounding.
inline int DifferentBlocks(const Image& a, const Image& b)
{
    int n = 0;
    for (size_t p = 0; p + 3 < a.rgba.size(); p += 4) {
        int d = 0;
        for (int c = 0; c < 3; ++c)
            d = std::max(d, std::abs(a.rgba[p + c] - b.rgba[p + c]));
        n += d > 24 ? 1 : 0;
    }
    return n;
}

inline std::string FrameName(int frame)
{
    char name[32];
    std::snprintf(name, sizeof name, "frame_%05d.png", frame);
    return name;
}

// A replay test's own temporary folder.
class ReplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() / ("qv-replay-" + std::to_string(getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // Runs the game binary headless on `home` with the input script, capturing
    // every `every`th frame into m_dir/frames (emptied first).
    GameRun Replay(const fs::path& home, const std::string& script, int frames, int every = 20)
    {
        const fs::path input = m_dir / "replay.txt";
        std::ofstream(input) << script;
        fs::remove_all(Frames());
        return RunGame("", QV_GAME_BINARY,
                       "--headless --home " + home.string() + " --frames " + std::to_string(frames) + " --input " +
                           input.string() + " --capture " + Frames().string() + " --capture-every " +
                           std::to_string(every),
                       m_dir / "replay.log");
    }
    fs::path Frames() const { return m_dir / "frames"; }

    // With QV_UPDATE_FIXTURES set, writes the references of `name` and returns true
    // (the caller skips); otherwise compares the frames and saves with them.
    bool MatchReferences(const std::string& name, const std::vector<ReplayPoint>& points, const fs::path& home,
                         const std::vector<std::string>& saves)
    {
        const fs::path refs = fs::path(QV_FIXTURES_DIR) / "replay" / name;
        const char* update = std::getenv("QV_UPDATE_FIXTURES");
        if (update && *update && *update != '0') {
            fs::create_directories(refs);
            for (const ReplayPoint& p : points)
                EXPECT_TRUE(WritePng(refs / FrameName(p.frame), Reduce(Frame(Frames(), p.frame)))) << p.what;
            for (const std::string& save : saves)
                fs::copy_file(home / save, refs / save, fs::copy_options::overwrite_existing);
            return true;
        }
        for (const ReplayPoint& p : points) {
            Image reference;
            if (!ReadPng(refs / FrameName(p.frame), reference)) {
                ADD_FAILURE() << p.what << ": no reference (QV_UPDATE_FIXTURES=1)";
                continue;
            }
            const Image now = Reduce(Frame(Frames(), p.frame));
            EXPECT_EQ(now.width, reference.width) << p.what;
            EXPECT_EQ(now.height, reference.height) << p.what;
            // A few blocks may differ with the driver's rounding; a changed scene differs in many.
            if (now.width == reference.width && now.height == reference.height) {
                EXPECT_LE(DifferentBlocks(now, reference), now.width * now.height / 100) << p.what;
            }
        }
        for (const std::string& save : saves) {
            const std::string now = ReadAll(home / save), reference = ReadAll(refs / save);
            EXPECT_FALSE(reference.empty()) << save << ": no reference (QV_UPDATE_FIXTURES=1)";
            EXPECT_TRUE(now == reference) << save << " differs from its reference";
        }
        return false;
    }

    fs::path m_dir;
};

} // namespace e2e
