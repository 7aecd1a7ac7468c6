// Input-script touches in portrait pixels: the word "portrait" after the point
// gives the portrait display's ranges (0..479 x 0..799); without it a point keeps
// the landscape ones.
#include "platform/Platform.h"

#include <gtest/gtest.h>

namespace {

using Platform::InputType;

TEST(PortraitScript, ThePortraitWordGivesThePortraitRanges)
{
    // Each row gives a one-line script, whether it should parse, and, when it does, the expected
    // portrait flag and point.
    const struct {
        const char* line;
        bool ok;
        bool portrait;
        int x, y;
    } table[] = {
        { "1 down 0 479 799 portrait", true, true, 479, 799 },
        { "1 move 2 0 0 portrait", true, true, 0, 0 },
        { "1 up 0 799 479", true, false, 799, 479 },
        { "1 down 0 480 1 portrait", false, false, 0, 0 },
        { "1 down 0 1 800 portrait", false, false, 0, 0 },
        { "1 down 0 1 -1 portrait", false, false, 0, 0 },
        { "1 down 0 1 1 landscape", false, false, 0, 0 },
        { "1 down 0 1 1 Portrait", false, false, 0, 0 },
        { "1 down 0 1 1 portrait portrait", false, false, 0, 0 },
        { "1 key side_up portrait", false, false, 0, 0 },
        { "1 quit portrait", false, false, 0, 0 },
    };
    for (const auto& c : table) {
        std::vector<Platform::InputEvent> events;
        std::string error;
        // ParseInputScript returns false on a bad line and describes the problem in error.
        ASSERT_EQ(Platform::ParseInputScript(c.line, events, error), c.ok) << c.line << ": " << error;
        if (!c.ok) {
            // rfind with position 0 tests only for a prefix: every error must begin with the line
            // number.
            EXPECT_EQ(error.rfind("line 1: ", 0), 0u) << c.line << " gave: " << error;
            continue;
        }
        // A single touch line yields exactly one event.
        ASSERT_EQ(events.size(), 1u) << c.line;
        EXPECT_EQ(events[0].portrait, c.portrait) << c.line;
        EXPECT_EQ(events[0].x, c.x) << c.line;
        EXPECT_EQ(events[0].y, c.y) << c.line;
    }
    std::vector<Platform::InputEvent> events;
    std::string error;
    // A y of 800 is one past the portrait limit of 799; the full message text is checked here.
    EXPECT_FALSE(Platform::ParseInputScript("1 down 0 1 800 portrait", events, error));
    EXPECT_EQ(error, "line 1: y \"800\" is not 0 to 799");
}

} // namespace
