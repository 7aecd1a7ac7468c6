// The game as the application runs it, driven frame by frame for the benchmarks:
// a headless platform on the sample data set with a fresh home, an offscreen
// OpenGL ES context, the 2D batcher, the touch manager and the game object. A
// frame is the application's frame (clear, the game's timer callback, the 2D
// flush) on the virtual clock; the driver finishes drawing outside it.
#pragma once
#include <string>

#include "GlTestContext.h"

class cGame;

namespace bench {

// The sample data set's folder (the build's data folder).
const char* SampleData();

class BenchGame {
public:
    // The play frame period: the budget a frame of the running mission has.
    static constexpr int FRAME_MS = 47;

    // home: the folder behind "/Home/" (kept, so a profile written by one run is
    // found by the next); res: the data set behind "/Res/".
    explicit BenchGame(const std::string& home, const char* res = SampleData());
    ~BenchGame();
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;

    bool ok() const { return m_ok; }
    cGame* game() const { return m_game; }

    // One application frame (the virtual clock moves first); the driver's drawing
    // is finished after it, outside what Frame itself costs.
    void Frame();
    void FinishDrawing();
    // Frames until the top state is of `kind`: the frames it took, or -1 after max.
    int RunUntilState(int kind, int maxFrames);
    // A tap at a point of the 480x320 logical screen, over the next two frames.
    void Tap(int x, int y);

private:
    qvtest::GlTestContext m_gl;
    cGame* m_game = nullptr;
    bool m_ok = false;
};

// A fresh empty folder under the temporary folder; removed by RemoveFolder.
std::string MakeFolder(const char* tag);
void RemoveFolder(const std::string& folder);

} // namespace bench
