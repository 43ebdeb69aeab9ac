// The level preview as a designer or a script runs it: the game program, headless, with scripted
// pointer events and a screenshot; and what it says to a bad command line.

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/game/camera/MarkCounter.h"
#include "tests/support/Harness.h"
#include "tests/support/RunProgram.h"

namespace {

using Outcome = testing_support::ProgramOutcome;

// Runs the game with these arguments (no shell), its output going to a file.
Outcome RunGame(const std::vector<std::string>& args, const std::string& outputPath) {
    std::vector<std::string> all{DIFFGAME_GAME};
    all.insert(all.end(), args.begin(), args.end());
    return testing_support::RunProgram(all, outputPath);
}

int Count(const std::string& text, const std::string& fragment) {
    int n = 0;
    for (std::size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1)) ++n;
    return n;
}

struct Tap {
    int x1, y1, x2, y2;
};

// The tap points the preview logs for each difference.
std::vector<Tap> TapPoints(const std::string& log) {
    static const std::regex line(
        R"(tap at \((-?\d+), (-?\d+)\) in picture 1 or \((-?\d+), (-?\d+)\) in picture 2)");
    std::vector<Tap> taps;
    for (std::sregex_iterator it(log.begin(), log.end(), line), end; it != end; ++it)
        taps.push_back({std::stoi((*it)[1]), std::stoi((*it)[2]), std::stoi((*it)[3]), std::stoi((*it)[4])});
    return taps;
}

}  // namespace

TEST(PreviewRunTest, ScriptedTapsFindAllFiveDifferencesAndTheMarksTurnGreen) {
    testing_support::TempDir dir;
    // At 1600 x 400 each half is twice as wide as high, so the whole picture is in view.
    const std::vector<std::string> common{"--headless", "--preview", "0", "--size", "1600x400"};
    auto args = common;
    args.insert(args.end(), {"--frames", "2", "--data-dir", dir.File("first")});
    const Outcome first = RunGame(args, dir.File("first.txt"));
    ASSERT_EQ(first.code, 0) << first.output;
    const std::vector<Tap> taps = TapPoints(first.output);
    ASSERT_EQ(taps.size(), 5u) << first.output;

    // A drag over the picture first (it must not tap), then each difference, alternately in picture 1 with
    // the mouse and in picture 2 with a finger.
    std::ofstream script(dir.File("input.txt"));
    script
        << "# drag, then five taps\n2 down 3 400 200\n3 move 3 450 210\n4 move 3 500 220\n5 up 3 500 220\n";
    int frame = 10;
    for (std::size_t i = 0; i < taps.size(); ++i, frame += 6) {
        const bool mouse = i % 2 == 0;
        const int x = mouse ? taps[i].x1 : taps[i].x2, y = mouse ? taps[i].y1 : taps[i].y2;
        const char* id = mouse ? "-1" : "0";
        script << frame << " down " << id << " " << x << " " << y << "\n"
               << frame + 1 << " up " << id << " " << x << " " << y << "\n";
    }
    script.close();

    args = common;
    args.insert(args.end(), {"--frames", "300", "--data-dir", dir.File("second"), "--input",
                             dir.File("input.txt"), "--screenshot", dir.File("shot.png")});
    const Outcome second = RunGame(args, dir.File("second.txt"));
    ASSERT_EQ(second.code, 0) << second.output;
    EXPECT_EQ(Count(second.output, "Found <"), 5) << second.output;
    EXPECT_EQ(Count(second.output, "All differences found"), 1);
    EXPECT_EQ(Count(second.output, "Miss at"), 0);
    const camera_test::MarkCount marks = camera_test::CountMarks(dir.File("shot.png"));
    ASSERT_TRUE(marks.Read);
    EXPECT_EQ(marks.Green, 10) << "five found marks in each picture, all turned green";
    EXPECT_EQ(marks.Yellow, 0);
}

TEST(PreviewRunTest, BadCommandLinesAreRefusedWithExitCode2) {
    testing_support::TempDir dir;
    std::ofstream(dir.File("bad.txt")) << "1 down -1 10 10\n2 press -1 10 10\n";
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    const Case cases[] = {
        {{"--preview", "99"}, "Level index 99 is outside the level list (0 to 19)"},
        {{"--preview", "-1"}, "Level index -1 is outside the level list"},
        {{"--preview", "zero"}, "--preview"},
        {{"--input", dir.File("bad.txt")}, "option --input needs --preview N"},
        {{"--preview", "0", "--input", dir.File("bad.txt")}, "bad.txt:2: kind 'press' is not one of"},
        {{"--preview", "0", "--input", dir.File("missing.txt")}, "cannot read the input file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        auto args = c.args;
        args.insert(args.begin(), {"--headless", "--frames", "1", "--data-dir", dir.File("data")});
        const Outcome out = RunGame(args, dir.File("out.txt"));
        EXPECT_EQ(out.code, 2) << out.output;
        EXPECT_NE(out.output.find(c.says), std::string::npos) << out.output;
    }
}
