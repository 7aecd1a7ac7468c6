// Texture-sequence clips: frames decoded from ".mv" files written by the data
// kit, queued in the 2D batcher and read back from the headless surface.
#include "ByteWriter.h"
#include "GlTestContext.h"
#include "LogCapture.h"
#include "MvClipWriter.h"
#include "Lib3D/TextureNames.h"
#include "Lib3DGL/Lib3DGL.h"
#include "Video/VideoClip.h"
#include "common/LZMAFile.h"
#include "platform/Platform.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using qvtest::DisplayX;
using qvtest::DisplayY;
using qvtest::ReadPixel;

const uint32_t RED = 0xFF0000, GREEN = 0x00FF00, BLUE = 0x0000FF, WHITE = 0xFFFFFF;
const uint32_t FRAME_COLOURS[] = { RED, GREEN, BLUE };

// The colour (of the three above) at a logical point, or 0 for anything else.
uint32_t ColourAt(int x, int y)
{
    qvtest::Rgba p = ReadPixel(DisplayX(x), DisplayY(y));
    uint32_t c = (p.r > 200 ? 0xFF0000 : 0) | (p.g > 200 ? 0x00FF00 : 0) | (p.b > 200 ? 0x0000FF : 0);
    bool clean = (p.r > 200 || p.r < 60) && (p.g > 200 || p.g < 60) && (p.b > 200 || p.b < 60);
    return clean ? c : 0xDEAD;
}

class Clip : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(qvtest::SharedGlContext().ok());
        customReserveTextureNames();
    }

    void SetUp() override
    {
        // mkdtemp replaces the trailing X's in this writable array, and m_dir copies the result
        // before the array goes out of scope.
        char pattern[] = "/tmp/qv_clip_XXXXXX";
        m_dir = mkdtemp(pattern);
        Platform::Config c;
        // The tests write to m_dir and open the same file as "/Res/<name>", so they rely on resDir
        // serving "/Res" from this folder. The configuration points into m_dir, which is why
        // TearDown resets it before removing the folder.
        c.resDir = m_dir.c_str();
        Platform::Configure(c);
        // The decoder works in this fixture's buffer. TearDown detaches it before m_zone is
        // destroyed with the fixture.
        LZMAFile::SetTempZone(m_zone.data());
        ASSERT_TRUE(m_batch.Init3D());
        m_batch.setColor(0xFFFFFFFF); // frames show in their own colours
        // VideoClip draws through the global batcher, so the global points at this fixture's
        // batcher only between SetUp and TearDown.
        g_lib3DGL = &m_batch;
    }

    void TearDown() override
    {
        g_lib3DGL = nullptr;
        LZMAFile::SetTempZone(nullptr);
        Platform::Configure(Platform::Config());
        // The error_code overload keeps a failed cleanup from throwing out of TearDown.
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }

    // Writes "/Res/<name>" from frames.
    void WriteClip(const char* name, const std::vector<std::vector<uint8_t>>& frames)
    {
        // An ASSERT inside a helper returns only from the helper, so a failed write still lets the
        // calling test go on and fail later.
        std::vector<uint8_t> clip = datakit::BuildMvClip(frames);
        ASSERT_FALSE(clip.empty());
        ASSERT_TRUE(datakit::WriteFile(m_dir + "/" + name, clip));
    }

    // Three frames, each one colour over the shown picture.
    void WriteThreeFrames(const char* name)
    {
        std::vector<std::vector<uint8_t>> frames;
        // Both colours of a frame are the same, so each frame is one flat colour; frame i shows
        // FRAME_COLOURS[i].
        for (uint32_t c : FRAME_COLOURS)
            frames.push_back(datakit::BuildMvFrameTwoColours(c, c, 256));
        WriteClip(name, frames);
    }

    // Renders once, draws it and tells which frame colour shows.
    int RenderAndSee(VideoClip& clip)
    {
        // Clearing to black first means a render that queues nothing reads as black, which gives
        // -1, and not as the previous frame's colour.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        clip.Render(0, 0);
        // Render only queues a quad, and nothing reaches the surface until Flush2D draws it.
        m_batch.Flush2D();
        // The point (128, 96) is the centre of the 256x192 quad drawn at the origin.
        uint32_t seen = ColourAt(128, 96);
        for (int i = 0; i < 3; ++i) {
            if (seen == FRAME_COLOURS[i])
                return i;
        }
        return -1;
    }

    std::string m_dir;
    // This is the scratch buffer handed to LZMAFile::SetTempZone in SetUp, sized to the decoder's
    // TEMP_ZONE_SIZE.
    std::vector<uint8_t> m_zone = std::vector<uint8_t>(LZMAFile::TEMP_ZONE_SIZE);
    Lib3DGL m_batch;
};

TEST_F(Clip, PlaysItsFramesOnceOrInALoop)
{
    WriteThreeFrames("t00.mv");
    struct Case {
        int flags;
        std::vector<int> shown;
        std::vector<bool> finished;
    };
    // Each Render advances one frame. Without FLAG_LOOP the clip stops on frame 2 and reports
    // finished from the render that first shows it. With FLAG_LOOP it wraps from 2 back to 0 and
    // never finishes.
    const Case cases[] = {
        { 0, { 0, 1, 2, 2, 2 }, { false, false, true, true, true } },
        { VideoClip::FLAG_LOOP, { 0, 1, 2, 0, 1, 2, 0 }, { false, false, false, false, false, false, false } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        VideoClip clip;
        EXPECT_EQ(clip.Open((char*)"/Res/t00.mv", c.flags), 0);
        std::vector<int> shown, frames;
        std::vector<bool> finished;
        for (size_t i = 0; i < c.shown.size(); ++i) {
            shown.push_back(RenderAndSee(clip));
            // GetCurrentFrame after a render is expected to match the frame just drawn, so both
            // sequences compare against c.shown.
            frames.push_back(clip.GetCurrentFrame());
            finished.push_back(clip.HasFinished());
        }
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(frames, c.shown);
        EXPECT_EQ(finished, c.finished);
    }
}

TEST_F(Clip, ADelayHoldsItsFrame)
{
    WriteThreeFrames("t01.mv");
    VideoClip clip;
    clip.Open((char*)"/Res/t01.mv", 0);
    // With this delay, frame 1 stays for three renders instead of one, and frame 2 then holds as
    // the last frame of a non-looping clip: 0, 1, 1, 1, 2, 2.
    clip.SetDelay(1, 2);
    std::vector<int> shown;
    for (int i = 0; i < 6; ++i)
        shown.push_back(RenderAndSee(clip));
    EXPECT_EQ(shown, (std::vector<int>{ 0, 1, 1, 1, 2, 2 }));
}

// The picture is stored bottom row first; the quad shows its top 189 rows
// upright over 256x192 pixels, and the rows below stay out of sight.
TEST_F(Clip, ShowsThePictureUprightInItsQuad)
{
    std::vector<uint8_t> rgba(256 * 256 * 4);
    for (int y = 0; y < 256; ++y) {
        // Rows 0 to 63 are red, 64 to 188 blue and 189 to 255 green, so only green lies past the
        // 189 rows the quad shows.
        uint32_t c = y < 64 ? RED : y < 189 ? BLUE : GREEN;
        for (int x = 0; x < 256; ++x) {
            uint8_t* p = &rgba[(y * 256 + x) * 4];
            p[0] = (uint8_t)(c >> 16);
            p[1] = (uint8_t)(c >> 8);
            p[2] = (uint8_t)c;
            p[3] = 0xFF;
        }
    }
    WriteClip("story.mv", { datakit::BuildMvFrame(rgba.data()) });
    VideoClip clip;
    clip.Open((char*)"/Res/story.mv", 0);
    // Clearing to white lets the samples outside the quad read as WHITE.
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    clip.Render(40, 30);

    // Before Flush2D the queued quad is still in the batcher's buffers and can be checked
    // directly.
    ASSERT_EQ(m_batch.m_nNum2DQuads, 1);
    const s16* v = m_batch.m_pVtxBuffer2D;
    // The corners are (40, 30) to (296, 222), a 256x192 quad starting at the point given to
    // Render.
    EXPECT_EQ(std::vector<int>(v, v + 8), (std::vector<int>{ 40, 30, 296, 30, 296, 222, 40, 222 }));
    const float* t = m_batch.m_pTexBuffer2D;
    // The v coordinate runs from 1 at the top edge down to 67/256 at the bottom, covering 256 - 67
    // = 189 texture rows. Green starts at row 189, so it is cut off.
    EXPECT_EQ(std::vector<float>(t, t + 8), (std::vector<float>{ 0, 1, 1, 1, 1, 67.0f / 256, 0, 67.0f / 256 }));
    EXPECT_EQ(m_batch.m_pTexID[0], clip.GetTextureId());
    EXPECT_EQ(m_batch.m_pBlendingTexID[0], 0);
    m_batch.Flush2D();

    // Screen row y inside the quad maps to about texture row y * 189 / 192. Row 20 gives about
    // 19.7, which is red; rows 120 and 180 give about 118 and 177, which are blue.
    EXPECT_EQ(ColourAt(40 + 128, 30 + 20), RED);
    EXPECT_EQ(ColourAt(40 + 128, 30 + 120), BLUE);
    EXPECT_EQ(ColourAt(40 + 128, 30 + 180), BLUE);
    EXPECT_EQ(ColourAt(40 + 128, 30 + 196), WHITE); // below the quad
    // x = 36 is four pixels left of the quad's edge at 40.
    EXPECT_EQ(ColourAt(36, 30 + 100), WHITE);
}

// A missing clip and damaged frames: nothing is read past a frame, nothing is
// drawn from it, and the clip reports that it has finished.
TEST_F(Clip, MissingOrDamagedClipsEnd)
{
    // The filler bytes have the declared data size but are not a valid picture, so only the
    // declared size is wrong in the last two cases.
    const std::vector<uint8_t> picture(datakit::MV_DATA_SIZE, 0x55);
    struct Case {
        const char* what;
        std::vector<uint8_t> badFrame; // empty: the file is missing
        int goodFrames;                // frames shown before the clip ends
    };
    // The damaged frame sits between a red frame and a blue one. goodFrames = 1 means red shows,
    // then the bad frame ends the clip and blue is never drawn. A missing file still opens with
    // result 0 but shows nothing.
    const Case cases[] = {
        { "missing", {}, 0 },
        { "header only", datakit::BuildMvFrameRaw(datakit::MV_DATA_SIZE, {}), 1 },
        { "short picture", datakit::BuildMvFrameRaw(datakit::MV_DATA_SIZE, std::vector<uint8_t>(100, 1)), 1 },
        { "larger than the buffer", datakit::BuildMvFrameRaw(datakit::MV_DATA_SIZE, std::vector<uint8_t>(34000, 1)), 1 },
        { "declared size too large", datakit::BuildMvFrameRaw(40000, picture), 1 },
        { "declared size too small", datakit::BuildMvFrameRaw(100, picture), 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // This removes the previous case's file so the "missing" case really finds no file.
        std::filesystem::remove(m_dir + "/bad.mv");
        if (!c.badFrame.empty())
            WriteClip("bad.mv", { datakit::BuildMvFrameTwoColours(RED, RED, 256), c.badFrame,
                                  datakit::BuildMvFrameTwoColours(BLUE, BLUE, 256) });
        // A damaged frame must end the clip even when it would otherwise loop.
        for (int flags : { 0, (int)VideoClip::FLAG_LOOP }) {
            VideoClip clip;
            EXPECT_EQ(clip.Open((char*)"/Res/bad.mv", flags), 0);
            for (int i = 0; i < c.goodFrames; ++i)
                EXPECT_EQ(RenderAndSee(clip), i);
            EXPECT_EQ(RenderAndSee(clip), -1);
            // The render that meets the bad frame queues no quad at all.
            EXPECT_EQ(m_batch.m_nNum2DQuads, 0);
            EXPECT_EQ(clip.GetCurrentFrame(), -1);
            EXPECT_EQ(clip.GetTextureId(), 0u);
            EXPECT_TRUE(clip.HasFinished());
            // Further renders after the end stay black and do not restart the clip.
            EXPECT_EQ(RenderAndSee(clip), -1);
        }
    }
}

// A stream cut short ends the clip at the first frame it cannot read.
TEST_F(Clip, ATruncatedStreamEndsTheClip)
{
    std::vector<std::vector<uint8_t>> frames;
    for (int i = 0; i < 3; ++i) {
        std::vector<uint8_t> rgba(256 * 256 * 4);
        for (size_t p = 0; p < rgba.size(); ++p)
            rgba[p] = (uint8_t)(std::rand() & 0xFF); // does not compress
        frames.push_back(datakit::BuildMvFrame(rgba.data()));
    }
    std::vector<uint8_t> clip = datakit::BuildMvClip(frames);
    // Cutting the stream to two thirds leaves it ending inside the frame data of incompressible
    // frames.
    clip.resize(clip.size() * 2 / 3);
    ASSERT_TRUE(datakit::WriteFile(m_dir + "/cut.mv", clip));
    VideoClip v;
    v.Open((char*)"/Res/cut.mv", VideoClip::FLAG_LOOP);
    int rendered = 0;
    // The cap of 10 keeps a clip that went on looping from hanging the test. Fewer than 4 renders
    // means it never wrapped past its three frames.
    while (v.GetCurrentFrame() >= 0 && rendered < 10) {
        v.Render(0, 0);
        // ClearQuads drops the queued quad without drawing, so nothing piles up between renders.
        m_batch.ClearQuads();
        ++rendered;
    }
    EXPECT_LT(rendered, 4);
    EXPECT_TRUE(v.HasFinished());
}

// A clip that does not play names its file and why in the log, once; a clip
// that plays writes nothing.
TEST_F(Clip, AClipThatDoesNotPlayIsNamedInTheLog)
{
    std::vector<std::vector<uint8_t>> frames;
    for (uint32_t c : FRAME_COLOURS)
        frames.push_back(datakit::BuildMvFrameTwoColours(c, c, 256));
    const std::vector<uint8_t> good = datakit::BuildMvClip(frames);
    std::vector<uint8_t> flipped = good, cutInAFrame;
    flipped[0] ^= 0xFF; // the stream's properties byte
    // Index 1 is the second frame, which the expected message reports as "frame 2 of 3".
    frames[1] = datakit::BuildMvFrameRaw(datakit::MV_DATA_SIZE, std::vector<uint8_t>(100, 1));
    const std::vector<uint8_t> shortFrame = datakit::BuildMvClip(frames);
    struct Case {
        const char* what;
        std::vector<uint8_t> file; // empty: none
        bool folder;
        const char* why; // empty: nothing logged
    };
    // "cut before its frames" keeps only the first 9 bytes of the good clip. "playing" expects no
    // warning at all.
    const Case cases[] = {
        { "playing", good, false, "" },
        { "missing", {}, false, "is missing" },
        { "a folder", {}, true, "is a folder, not a file" },
        { "cut before its frames", std::vector<uint8_t>(good.begin(), good.begin() + 9), false,
          "is damaged, cut short or unreadable" },
        { "flipped", flipped, false, "is damaged, cut short or unreadable" },
        { "a frame cut short", shortFrame, false, "is damaged or cut short at frame 2 of 3" },
        { "no frames", datakit::BuildMvClip({}), false, "holds no frame" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // remove_all is needed because an earlier case may have left a folder under this name.
        std::filesystem::remove_all(m_dir + "/game_intro_ds.mv");
        if (c.folder) {
            std::filesystem::create_directory(m_dir + "/game_intro_ds.mv");
        } else if (!c.file.empty()) {
            ASSERT_TRUE(datakit::WriteFile(m_dir + "/game_intro_ds.mv", c.file));
        }
        LogCapture log;
        VideoClip clip;
        clip.Open((char*)"/Res/game_intro_ds.mv", 0);
        // Rendering four times, past all three frames, checks that repeated renders of a failed
        // clip still log only once.
        for (int i = 0; i < 4; ++i)
            RenderAndSee(clip);
        EXPECT_TRUE(clip.HasFinished());
        // Only lines holding both phrases count, so other log output does not affect the count.
        const int named = log.LinesWith({ "Warning: the movie \"/Res/game_intro_ds.mv\"", "its picture stays black" });
        if (!*c.why) {
            EXPECT_EQ(named, 0) << log.All();
            continue;
        }
        EXPECT_EQ(named, 1) << log.All();
        // The reason must appear on a line that also names the file.
        EXPECT_EQ(log.LinesWith({ "/Res/game_intro_ds.mv", c.why }), 1) << log.All();
    }
}

} // namespace
