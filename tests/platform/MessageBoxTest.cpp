// The modal message box and the log's levels, headless: the box is noted in the
// log and returns at once; debug lines show only when the run is verbose.
#include "TestApp.h"
#include "osp/Log.h"
#include "osp/UiControls.h"
#include "platform/Platform.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Osp::Base;
using namespace Osp::Ui::Controls;

namespace {

// The log sink is a lambda that captures nothing, so it reaches the current fixture's lines
// through this pointer.
std::vector<std::string>* s_lines = nullptr;

class MessageBoxAndLog : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestApp::Reset();
        // The pointer is set before the sink is installed, so no line can arrive while it is null.
        s_lines = &m_lines;
        Platform::SetLogSink([](const char* line) { s_lines->push_back(line); });
    }
    void TearDown() override
    {
        // The sink is removed before the pointer is cleared, for the same reason.
        Platform::SetLogSink(nullptr);
        s_lines = nullptr;
        Platform::Configure(Platform::Config());
    }
    int LinesWith(const std::string& text) const
    {
        int n = 0;
        for (const std::string& line : m_lines)
            n += line.find(text) != std::string::npos;
        return n;
    }
    std::vector<std::string> m_lines;
};

TEST_F(MessageBoxAndLog, TheBoxWantsConstructAndAKnownStyle)
{
    MessageBox box;
    int answer = -1;
    // ShowAndWait before a successful Construct is E_INVALID_STATE; a Construct that fails on an
    // unknown style leaves the box in that state.
    EXPECT_EQ(box.ShowAndWait(answer), E_INVALID_STATE);
    EXPECT_EQ(box.Construct("Title", "Text", (MessageBoxStyle)7), E_INVALID_ARG);
    EXPECT_EQ(box.ShowAndWait(answer), E_INVALID_STATE);
}

TEST_F(MessageBoxAndLog, AHeadlessRunNotesTheBoxAndGoesOn)
{
    Platform::Config config;
    config.headless = true;
    config.frames = 3;
    Platform::Configure(config);
    // These are static so the captureless lambda run on the game thread can write them; they are
    // reset on every run.
    static int s_answer;
    static result s_shown;
    s_answer = -1;
    s_shown = E_FAILURE;
    Platform::PostToGameThread(
        [](void*) {
            MessageBox box;
            if (!IsFailed(box.Construct("Stopped", "the file \"/Res/x.bar\" is missing", MSGBOX_STYLE_OK)))
                s_shown = box.ShowAndWait(s_answer);
        },
        nullptr);
    ASSERT_EQ(Osp::App::Application::Execute(TestApp::Create, nullptr), E_SUCCESS);
    EXPECT_EQ(s_shown, E_SUCCESS);
    EXPECT_EQ(s_answer, MSGBOX_RESULT_OK);
    // All three configured frames still ran, so the headless box did not block the loop.
    EXPECT_EQ(TestApp::frames, 3) << "the run went on";
    EXPECT_EQ(LinesWith("message box \"Stopped\""), 1);
}

TEST_F(MessageBoxAndLog, DebugLinesOnlyWhenVerbose)
{
    for (bool verbose : {false, true}) {
        Platform::Config config;
        config.verbose = verbose;
        Platform::Configure(config);
        m_lines.clear();
        // Only the debug level depends on verbose; plain and exception lines are logged in both
        // runs.
        AppLogDebug("chatter %d", 1);
        AppLog("news %d", 2);
        AppLogException("trouble %d", 3);
        EXPECT_EQ(LinesWith("chatter 1"), verbose ? 1 : 0) << verbose;
        EXPECT_EQ(LinesWith("news 2"), 1) << verbose;
        EXPECT_EQ(LinesWith("trouble 3"), 1) << verbose;
    }
}

} // namespace
