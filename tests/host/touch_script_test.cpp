// The desktop host's touch-script reader.

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "host/TouchScript.h"
#include "support/TempDir.h"

namespace {

using host::ScriptTouch;
using Phase = engine::Director::TouchPhase;

// The tests give the host's reader touch scripts as text and as files, and its number parser
// single strings, then compare values and messages. A script is taken whole or not at all: events
// come out ordered by frame, and after an error the caller's list is as it was. Finger states are
// checked in that same frame order, yet messages name the line as written, with the path in front
// when the text came from a file.
TEST(TouchScript, ReadsEventsSkippingCommentsAndBlankLines) {
    // Mixes both kinds of line ending, leading spaces, a trailing comment and a last line without
    // an end. Where the finger is left out, it is 0.
    const std::string text =
        "# a tap, then a drag with a second finger\r\n"
        "\n"
        "3 down 10 20\r\n"
        "  3 down 320.5 -4 1   # second finger\n"
        "2 down 1 1 4\n"
        "2 up 1 1 4\n"
        "5 move 330 100 1\n"
        "9 up 330 100 1\n"
        "4 up 10 20";
    std::vector<ScriptTouch> events;
    std::string error;
    ASSERT_TRUE(host::parseTouchScript(text, &events, &error)) << error;
    struct Want {
        unsigned frame;
        Phase phase;
        float x, y;
        int finger, line;
    };
    const std::vector<Want> want = {
        {2, Phase::Began, 1, 1, 4, 5},     {2, Phase::Ended, 1, 1, 4, 6},
        {3, Phase::Began, 10, 20, 0, 3},   {3, Phase::Began, 320.5f, -4, 1, 4},
        {4, Phase::Ended, 10, 20, 0, 9},   {5, Phase::Moved, 330, 100, 1, 7},
        {9, Phase::Ended, 330, 100, 1, 8},
    };
    ASSERT_EQ(events.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE("event " + std::to_string(i));
        EXPECT_EQ(events[i].frame, want[i].frame);
        EXPECT_EQ(events[i].phase, want[i].phase);
        EXPECT_EQ(events[i].point, engine::Vec2(want[i].x, want[i].y));
        EXPECT_EQ(events[i].finger, want[i].finger);
        EXPECT_EQ(events[i].line, want[i].line);
    }
}

TEST(TouchScript, BadLineIsReportedWithItsNumber) {
    struct Case {
        const char* text;
        const char* where;  // expected start of the message
        const char* what;   // and a part of it
    };
    const Case cases[] = {
        {"0 down 1 2", "line 1:", "frame"},
        {"# ok\nx down 1 2", "line 2:", "frame"},
        {"1 down 1 2\n\n1 tap 1 2", "line 3:", "tap"},
        {"1 down one 2", "line 1:", "x"},
        {"1 down 1 2e99", "line 1:", "y"},
        {"1 down nan 2", "line 1:", "x"},
        {"1 down 1", "line 1:", "fields"},
        {"1 down 1 2 3 4", "line 1:", "fields"},
        {"1 down 1 2 -1", "line 1:", "finger"},
        {"1 down 1 2 1.5", "line 1:", "finger"},
        {"99999999999 down 1 2", "line 1:", "frame"},
        {"1 move 1 2", "line 1:", "not down"},
        {"1 down 1 2\n2 down 3 4", "line 2:", "already down"},
        // Checked in frame order, reported at the line where it was written.
        {"2 up 1 2\n1 down 1 2\n1 up 1 2", "line 1:", "not down"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The list starts with one event, so a reader that clears or extends it before failing is
        // noticed.
        std::vector<ScriptTouch> events{ScriptTouch{}};
        std::string error;
        EXPECT_FALSE(host::parseTouchScript(c.text, &events, &error));
        EXPECT_EQ(error.rfind(c.where, 0), 0u) << error;
        EXPECT_NE(error.find(c.what), std::string::npos) << error;
        EXPECT_EQ(events.size(), 1u) << "the output is left alone";
    }
}

TEST(TouchScript, FileErrorsNameTheFile) {
    const holdline_test::TempDir dir("script");
    std::vector<ScriptTouch> events;
    std::string error;

    EXPECT_FALSE(host::loadTouchScript((dir / "missing.txt").string(), &events, &error));
    EXPECT_NE(error.find("missing.txt"), std::string::npos) << error;
    // On Linux a folder can be opened like a file and fails only when it is read, so checking the
    // opening alone would not be enough.
    EXPECT_FALSE(host::loadTouchScript(dir.string(), &events, &error)) << "a folder is not a script";

    std::string path = (dir / "bad.txt").string();
    ASSERT_TRUE(holdline_test::writeFile(path, "1 down 1 2\n1 up 1 2\nbroken\n"));
    EXPECT_FALSE(host::loadTouchScript(path, &events, &error));
    // Here the whole message is compared: path, line and the single field found in "broken".
    EXPECT_EQ(error, path + ": line 3: expected FRAME down|move|up X Y [FINGER], found 1 fields");

    ASSERT_TRUE(holdline_test::writeFile(path, "1 down 1 2\n1 up 1 2\n"));
    EXPECT_TRUE(host::loadTouchScript(path, &events, &error)) << error;
    EXPECT_EQ(events.size(), 2u);
}

TEST(WholeNumber, AcceptsOnlyPlainDecimalsInRange) {
    struct Case {
        const char* text;
        bool ok;
        long long value;
    };
    // The range used below is 0 to 100, so 101 is just outside it. The twenty nines do not even
    // fit a long long.
    const Case cases[] = {
        {"0", true, 0},        {"42", true, 42},     {"-1", false, 0},  {"101", false, 0},
        {"", false, 0},        {" 1", false, 0},     {"+1", false, 0},  {"1x", false, 0},
        {"0x10", false, 0},    {"99999999999999999999", false, 0},
    };
    for (const Case& c : cases) {
        // -7 lies outside the accepted range, so it can only remain if a refused text leaves the
        // output untouched.
        long long v = -7;
        EXPECT_EQ(host::parseWholeNumber(c.text, 0, 100, &v), c.ok) << "'" << c.text << "'";
        EXPECT_EQ(v, c.ok ? c.value : -7) << "'" << c.text << "'";
    }
    long long v = 0;
    // A minus sign is fine when the range reaches below zero; "-1" above fails because that range
    // starts at 0.
    EXPECT_TRUE(host::parseWholeNumber("-5", -10, 0, &v));
    EXPECT_EQ(v, -5);
}

}  // namespace
