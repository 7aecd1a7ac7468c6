// The input script: a table of good lines and what they become, a table of bad
// lines and the line number reported for them.
#include "osp/App.h"
#include "osp/Ui.h"
#include "platform/Platform.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <unistd.h>

using Platform::InputEvent;
using Platform::InputType;

namespace {

// One row of the table: a script line and the event it should become. keyAction and battery
// default to 0, so rows that do not need them leave them out.
struct Good {
    const char* line;
    int frame;
    InputType type;
    int pointer, x, y, key;
    int keyAction = 0, battery = 0;
};

TEST(InputScript, GoodLines)
{
    // The rows cover runs of spaces, tabs, a trailing carriage return and a trailing # comment.
    // They also cover the long suffix, which gives keyAction 4, and focus_out with portrait, which
    // accepts x 479 and y 799.
    const Good table[] = {
        { "0 down 0 100 200", 0, InputType::Down, 0, 100, 200, 0 },
        { "12 move 3 799 479", 12, InputType::Move, 3, 799, 479, 0 },
        { "  7\tup   1 0 0  ", 7, InputType::Up, 1, 0, 0, 0 },
        { "5 key side_up", 5, InputType::Key, 0, 0, 0, Osp::Ui::KEY_SIDE_UP },
        { "5 key side_down", 5, InputType::Key, 0, 0, 0, Osp::Ui::KEY_SIDE_DOWN },
        { "6 key side_up long", 6, InputType::Key, 0, 0, 0, Osp::Ui::KEY_SIDE_UP, 4 },
        { "6 key side_down long", 6, InputType::Key, 0, 0, 0, Osp::Ui::KEY_SIDE_DOWN, 4 },
        { "1 double_press 2 10 20", 1, InputType::DoublePress, 2, 10, 20, 0 },
        { "1 long_press 0 799 479", 1, InputType::LongPress, 0, 799, 479, 0 },
        { "1 focus_in 9 0 0", 1, InputType::FocusIn, 9, 0, 0, 0 },
        { "1 focus_out 1 479 799 portrait", 1, InputType::FocusOut, 1, 479, 799, 0 },
        { "2 battery full", 2, InputType::Battery, 0, 0, 0, 0, 0, Osp::App::BATTERY_FULL },
        { "2 battery high", 2, InputType::Battery, 0, 0, 0, 0, 0, Osp::App::BATTERY_HIGH },
        { "2 battery low", 2, InputType::Battery, 0, 0, 0, 0, 0, Osp::App::BATTERY_LOW },
        { "2 battery critical", 2, InputType::Battery, 0, 0, 0, 0, 0, Osp::App::BATTERY_CRITICAL },
        { "2 battery empty", 2, InputType::Battery, 0, 0, 0, 0, 0, Osp::App::BATTERY_EMPTY },
        { "9 background", 9, InputType::Background, 0, 0, 0, 0 },
        { "10 foreground # back again", 10, InputType::Foreground, 0, 0, 0, 0 },
        { "11 screen_off", 11, InputType::ScreenOff, 0, 0, 0, 0 },
        { "12 screen_on\r", 12, InputType::ScreenOn, 0, 0, 0, 0 },
        { "13 low_memory", 13, InputType::LowMemory, 0, 0, 0, 0 },
        { "100000 quit", 100000, InputType::Quit, 0, 0, 0, 0 },
    };
    for (const Good& g : table) {
        std::vector<InputEvent> events;
        std::string error;
        ASSERT_TRUE(Platform::ParseInputScript(g.line, events, error)) << g.line << ": " << error;
        ASSERT_EQ(events.size(), 1u) << g.line;
        const InputEvent& e = events[0];
        EXPECT_EQ(e.frame, g.frame) << g.line;
        EXPECT_EQ(e.type, g.type) << g.line;
        EXPECT_EQ(e.line, 1) << g.line;
        // Pointer and position are compared only when a row gives a non-zero one. Rows that are
        // all zeros, such as key or battery, do not check those fields.
        if (g.pointer || g.x || g.y) {
            EXPECT_EQ(e.pointer, g.pointer) << g.line;
            EXPECT_EQ(e.x, g.x) << g.line;
            EXPECT_EQ(e.y, g.y) << g.line;
        }
        // Key and battery fields are checked only for their own event types.
        if (g.type == InputType::Key) {
            EXPECT_EQ(e.key, g.key) << g.line;
            EXPECT_EQ(e.keyAction, g.keyAction) << g.line;
        }
        if (g.type == InputType::Battery) {
            EXPECT_EQ(e.battery, g.battery) << g.line;
        }
    }
}

TEST(InputScript, BadLinesReportTheirLineNumber)
{
    // These include unknown or uppercase words and missing or extra fields. Numbers that are
    // negative, signed, fractional, hex, or too large in frame (including one that overflows 64
    // bits) are also refused. Pointer or focus index 10 and x 800 or y 480 are out of range.
    const char* table[] = {
        "jump",
        "-1 down 0 1 1",
        "x down 0 1 1",
        "1",
        "1 down 0 1",
        "1 down 0 1 1 1",
        "1 down 10 1 1",
        "1 down 0 800 1",
        "1 down 0 1 480",
        "1 down 0 -1 1",
        "1 down 0 1.5 1",
        "1 down a 1 1",
        "1 key side_left",
        "1 key",
        "1 key side_up now",
        "1 key side_up long now",
        "1 long_press 0 1",
        "1 double_press 0 800 1",
        "1 focus_in 10 1 1",
        "1 focus_out 0 1 1 landscape",
        "1 battery",
        "1 battery half",
        "1 battery low now",
        "1 quit now",
        "1 jump",
        "1 DOWN 0 1 1",
        "100000001 quit",
        "99999999999999999999 quit",
        "1 down 0 0x10 1",
        "1 down 0 +5 1",
    };
    for (const char* bad : table) {
        std::string text = std::string("# a comment\n\n0 down 0 1 1\n") + bad + "\n5 quit\n";
        std::vector<InputEvent> events;
        std::string error;
        EXPECT_FALSE(Platform::ParseInputScript(text.c_str(), events, error)) << bad;
        EXPECT_EQ(error.rfind("line 4: ", 0), 0u) << bad << " gave: " << error;
        EXPECT_TRUE(events.empty()) << bad;
    }
}

TEST(InputScript, CommentsBlankLinesAndOrder)
{
    const char* text = "# header\n"
                       "\n"
                       "   \n"
                       "3 up 0 5 5 # release\n"
                       "1 down 0 5 5\n"
                       "3 key side_up\n"
                       "1 move 0 6 6\n"
                       "#0 quit\n";
    std::vector<InputEvent> events;
    std::string error;
    ASSERT_TRUE(Platform::ParseInputScript(text, events, error)) << error;
    // The comment, the blank line, the line of spaces and "#0 quit" all produce nothing, leaving
    // four events.
    ASSERT_EQ(events.size(), 4u);
    // Sorted by frame; the file's order within a frame.
    EXPECT_EQ(events[0].type, InputType::Down);
    EXPECT_EQ(events[0].line, 5);
    EXPECT_EQ(events[1].type, InputType::Move);
    EXPECT_EQ(events[2].type, InputType::Up);
    EXPECT_EQ(events[2].line, 4);
    EXPECT_EQ(events[3].type, InputType::Key);
    // Empty text succeeds, and events, which held four entries, is left empty rather than added
    // to.
    EXPECT_TRUE(Platform::ParseInputScript("", events, error));
    EXPECT_TRUE(events.empty());
    // A last line without a newline is still parsed.
    EXPECT_TRUE(Platform::ParseInputScript("2 quit", events, error)); // no final newline
    EXPECT_EQ(events.size(), 1u);
}

TEST(InputScript, FilesAndTheirErrors)
{
    char path[] = "/tmp/qv_script_XXXXXX";
    // mkstemp creates and opens a new file with a unique name written into path.
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    const char text[] = "0 down 0 1 1\n1 up 0 1 1\n2 fly\n";
    // sizeof(text) - 1 leaves out the terminating NUL, so the file holds only the three script
    // lines.
    ASSERT_EQ(write(fd, text, sizeof(text) - 1), (ssize_t)(sizeof(text) - 1));
    close(fd);
    std::vector<InputEvent> events;
    std::string error;
    EXPECT_FALSE(Platform::LoadInputScript(path, events, error));
    EXPECT_EQ(error.rfind(std::string(path) + ": line 3: ", 0), 0u) << error;
    unlink(path);
    // When the file cannot be opened the call fails, and the error still names the path.
    EXPECT_FALSE(Platform::LoadInputScript("/nonexistent/script.txt", events, error));
    EXPECT_NE(error.find("/nonexistent/script.txt"), std::string::npos);
}

} // namespace
