// The scripted pointer events of the level preview: the text form and its strict reading.

#include <gtest/gtest.h>

#include <string>

#include "game/scenes/PointerScript.h"

using game::PointerScript;

// The text mixes a comment, an empty line, a CRLF ending, leading spaces and exponent notation,
// all of which must be accepted.
TEST(PointerScriptTest, ReadsEventsSkippingBlankAndCommentLines) {
    std::string error;
    auto script = PointerScript::Parse(
        "# tap, then pinch\n\n3 down -1 10 20\r\n3 up -1 10.5 20\n"
        "  7 down 0 1 2\n8 move 1 3e2 -4\n9 wheel -1 5 6 -2.5\n9 key h\n",
        "taps.txt", error);
    ASSERT_TRUE(script) << error;
    const auto& e = script->Entries();
    // The comment and the empty line leave no entry, so indices count events, not lines.
    ASSERT_EQ(e.size(), 6u);
    EXPECT_EQ(e[0].Frame, 3);
    EXPECT_EQ(e[0].Type, PointerScript::Kind::Down);
    EXPECT_EQ(e[0].PointerId, -1);
    EXPECT_EQ(e[1].Position, engine::Vector2(10.5f, 20.f));
    EXPECT_EQ(e[3].PointerId, 1);
    EXPECT_EQ(e[3].Position, engine::Vector2(300.f, -4.f));
    EXPECT_EQ(e[4].Type, PointerScript::Kind::Wheel);
    EXPECT_EQ(e[4].Notches, -2.5f);
    EXPECT_EQ(e[5].Type, PointerScript::Kind::Key);
    EXPECT_EQ(e[5].Key, engine::KeyCode::H);
}

TEST(PointerScriptTest, RejectsABadLineNamingIt) {
    struct Case {
        const char* line;
        const char* reason;
    };
    // Each reason quotes the offending field or names the broken rule. The rows include values
    // just outside a range, such as pointers 32 and -2, and numbers that a lenient parser would
    // take, such as 0x1, nan and inf.
    const Case cases[] = {
        {"1 down -1 10", "found 4 fields"},
        {"x down -1 10 10", "frame 'x'"},
        {"-1 down -1 10 10", "frame '-1'"},
        {"1 tap -1 10 10", "kind 'tap'"},
        {"1 down 32 10 10", "pointer '32'"},
        {"1 down -2 10 10", "pointer '-2'"},
        {"1 down 0x1 10 10", "pointer '0x1'"},
        {"1 down -1 nan 10", "x 'nan'"},
        {"1 down -1 10 inf", "y 'inf'"},
        {"1 down -1 10 1e9", "y '1e9'"},
        {"1 down -1 10 10 3", "only a wheel event"},
        {"1 wheel 0 10 10 1", "only the mouse"},
        {"1 wheel -1 10 10", "needs the number of notches"},
        {"1 wheel -1 10 10 1000", "notches '1000'"},
        {"1 down -1 10 10; rm -rf /", "found 8 fields"},
        {"1 key", "expected <frame> key <name>"},
        {"1 key h 10", "expected <frame> key <name>"},
        {"1 key q", "key 'q'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string error;
        // A valid event and a comment come first, so the bad line is the third. The prefix
        // in.txt:3 shows that skipped lines still count in the numbering.
        EXPECT_FALSE(
            PointerScript::Parse(std::string("0 move -1 1 1\n# note\n") + c.line + "\n", "in.txt", error));
        EXPECT_EQ(error.rfind("in.txt:3: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    std::string error;
    // Only going backwards is refused: the first test has two events on frame 3 and two on frame
    // 9.
    EXPECT_FALSE(PointerScript::Parse("5 down -1 1 1\n4 up -1 1 1\n", "in.txt", error));
    EXPECT_EQ(error, "in.txt:2: frame 4 comes after frame 5; lines go in frame order");
    EXPECT_FALSE(PointerScript::Load("/nonexistent/dir/in.txt", error));
    // The previous message lacks these words, so Load must have written its own.
    EXPECT_NE(error.find("cannot be read"), std::string::npos);
}
