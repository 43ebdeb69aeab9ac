// The level preview as a designer or a script runs it: the game program, headless, with scripted
// pointer events and a screenshot (its command-line errors are in tests/game/app/CommandLineRunTest).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "tests/game/camera/MarkCounter.h"
#include "tests/support/Harness.h"
#include "tests/support/RunProgram.h"

namespace {

using Outcome = testing_support::ProgramOutcome;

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

// The pixels of columns [x0, x1) that differ between two frames of the same size: how many, and their box.
struct Change {
    int Count = 0;
    int X0 = 1 << 30, Y0 = 1 << 30, X1 = -1, Y1 = -1;
    int Width() const { return X1 - X0 + 1; }
    int Height() const { return Y1 - Y0 + 1; }
};

Change Compare(const engine::Texture& a, const engine::Texture& b, int x0, int x1) {
    Change c;
    const auto& pa = a.pixels();
    const auto& pb = b.pixels();
    for (int y = 0; y < a.height(); ++y)
        for (int x = x0; x < x1; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * a.width() + x) * 4;
            bool differs = false;
            for (int k = 0; k < 3; ++k) differs |= std::abs(pa[i + k] - pb[i + k]) > 24;
            if (!differs) continue;
            ++c.Count;
            c.X0 = std::min(c.X0, x - x0);
            c.X1 = std::max(c.X1, x - x0);
            c.Y0 = std::min(c.Y0, y);
            c.Y1 = std::max(c.Y1, y);
        }
    return c;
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

TEST(PreviewRunTest, AHintShowsItsEffectOverADifferenceInBothPicturesAndMovesTheCamera) {
    testing_support::TempDir dir;
    // At 1920 x 1080 each picture shows its full height and less than half its width, so the camera
    // can move toward a difference.
    std::ofstream(dir.File("hint.txt")) << "30 key h\n";
    const auto run = [&](const std::string& name, int frames, bool hint) {
        std::vector<std::string> args{"--headless",
                                      "--preview",
                                      "0",
                                      "--size",
                                      "1920x1080",
                                      "--frames",
                                      std::to_string(frames),
                                      "--data-dir",
                                      dir.File("data"),
                                      "--screenshot",
                                      dir.File(name + ".png")};
        if (hint) args.insert(args.end(), {"--input", dir.File("hint.txt")});
        const Outcome out = RunGame(args, dir.File(name + ".txt"));
        EXPECT_EQ(out.code, 0) << out.output;
        return out.output;
    };
    const std::string noHint = run("still", 120, false);
    const std::string during = run("during", 120, true);  // 1.5 s into the effect
    run("after", 400, true);                              // the effect is over
    EXPECT_EQ(Count(noHint, "Hint at world"), 0);
    EXPECT_EQ(Count(during, "Hint at world"), 1) << during;

    auto still = engine::Texture::LoadPng(dir.File("still.png"));
    auto withEffect = engine::Texture::LoadPng(dir.File("during.png"));
    auto after = engine::Texture::LoadPng(dir.File("after.png"));
    ASSERT_TRUE(still && withEffect && after);
    // The camera moved: most of the first picture's half looks different once the effect is over.
    const Change moved = Compare(*still, *after, 0, 960);
    EXPECT_GT(moved.Count, 960 * 1080 / 4);
    // The effect: one compact patch in each picture, at the same place in both.
    const Change effect1 = Compare(*withEffect, *after, 0, 960);
    const Change effect2 = Compare(*withEffect, *after, 960, 1920);
    EXPECT_GT(effect1.Count, 2000);
    EXPECT_LE(effect1.Width(), 420);
    EXPECT_LE(effect1.Height(), 420);
    EXPECT_NEAR(effect1.X0, effect2.X0, 2);
    EXPECT_NEAR(effect1.Y0, effect2.Y0, 2);
    EXPECT_NEAR(effect1.Width(), effect2.Width(), 4);
}
