// The game as a player runs it, headless: winning the first level leaves its start and completion, then
// the next level's start, in analytics.jsonl for every receiver, with the player's id nowhere in the
// game's own log; --no-analytics leaves no analytics.jsonl.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "tests/support/Harness.h"
#include "tests/support/RunProgram.h"

namespace {

constexpr const char* kSize = "1600x400";  // each half twice as wide as high: the whole picture in view
constexpr const char* kPlayerId = "3f2504e0-4f89-11d3-9a0c-0305e82c3301";

std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class AnalyticsRun : public testing::Test {
protected:
    testing_support::TempDir dir;

    // A tap at frame 60 that closes the first level's tutorial cover, then taps on every difference of
    // the first level for a new player, one every ten frames from frame 120 (after the opening zoom), as
    // the designers' preview reports them at the same size, then continue on the result.
    std::string WinningTaps() {
        const auto preview =
            testing_support::RunProgram({DIFFGAME_GAME, "--headless", "--preview", "0", "--completed", "0",
                                         "--size", kSize, "--frames", "2", "--data-dir", dir.File("preview")},
                                        dir.File("preview.txt"));
        static const std::regex tap(R"(tap at \((-?\d+), (-?\d+)\) in picture 1 or)");
        std::ostringstream script;
        script << "60 down -1 800 200\n60 up -1 800 200\n";
        int frame = 120, taps = 0;
        for (std::sregex_iterator it(preview.output.begin(), preview.output.end(), tap), end; it != end;
             ++it) {
            script << frame << " down -1 " << (*it)[1] << " " << (*it)[2] << "\n"
                   << frame << " up -1 " << (*it)[1] << " " << (*it)[2] << "\n";
            frame += 10;
            ++taps;
        }
        EXPECT_EQ(taps, 5) << preview.output;
        // The result dialog's continue button (270 layout units below the centre, 0.37 px a unit here),
        // once the win's pause and the dialog's opening are over.
        script << "340 down -1 800 100\n340 up -1 800 100\n";
        return script.str();
    }

    // A saved profile of a new player with a real player id.
    void ImportPlayer(const std::string& data) {
        std::ofstream(dir.File("player.xml"))
            << "<?xml version=\"1.0\" encoding=\"utf-16\"?>\n"
               "<ProfileData xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
               "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
               "  <VersionInt>1</VersionInt>\n  <PlayerID>"
            << kPlayerId << "</PlayerID>\n  <Level>0</Level>\n</ProfileData>\n";
        const auto imported = testing_support::RunProgram(
            {DIFFGAME_GAME, "--data-dir", data, "--import-profile", dir.File("player.xml")},
            dir.File("import.txt"));
        ASSERT_EQ(imported.code, 0) << imported.output;
    }
};

}  // namespace

TEST_F(AnalyticsRun, WinningTheFirstLevelLeavesItsStartAndCompletionInOrder) {
    const std::string data = dir.File("data");
    ImportPlayer(data);
    std::ofstream(dir.File("taps.txt")) << WinningTaps();
    const auto run =
        testing_support::RunProgram({DIFFGAME_GAME, "--headless", "--level", "0", "--size", kSize, "--frames",
                                     "480", "--data-dir", data, "--input", dir.File("taps.txt")},
                                    dir.File("run.txt"));
    ASSERT_EQ(run.code, 0) << run.output;

    std::map<std::string, std::vector<std::string>> levelEvents;  // receiver: "event lvl level"
    std::istringstream lines(ReadAll(data + "/analytics.jsonl"));
    for (std::string text; std::getline(lines, text);) {
        EXPECT_EQ(text.find(kPlayerId), std::string::npos) << text;
        const auto line = nlohmann::json::parse(text);
        if (!line.contains("event")) continue;
        const std::string event = line["event"];
        if (event != "level_started" && event != "level_completed") continue;
        const auto& p = line["parameters"];
        levelEvents[line["receiver"]].push_back(event + " lvl=" + p["lvl"].get<std::string>() +
                                                " level=" + p["level"].get<std::string>());
        if (event == "level_started") {
            EXPECT_EQ(p["location_game_type"], "Differences");
        } else {
            EXPECT_TRUE(std::regex_match(p["level_time"].get<std::string>(), std::regex("[0-9]+")));
        }
    }
    const std::vector<std::string> expected{"level_started lvl=1 level=0", "level_completed lvl=1 level=1",
                                            "level_started lvl=2 level=1"};
    for (const char* receiver : {"social", "engine", "app_metrics"})
        EXPECT_EQ(levelEvents[receiver], expected) << receiver << "\n" << run.output;
    // The analytics SDK takes reports once its dependency check has answered, on its own thread; a
    // start in the level's first frame may come before that.
    auto analytics = levelEvents["analytics"];
    if (analytics.size() == expected.size() - 1) analytics.insert(analytics.begin(), expected.front());
    EXPECT_EQ(analytics, expected) << run.output;

    // Neither the console nor diffgame.log names the player.
    EXPECT_EQ(run.output.find(kPlayerId), std::string::npos);
    const std::string log = ReadAll(data + "/diffgame.log");
    EXPECT_NE(log.find("Level 2 <"), std::string::npos) << "the second level opened";
    EXPECT_EQ(log.find(kPlayerId), std::string::npos);
}

TEST_F(AnalyticsRun, NoAnalyticsReportsNothing) {
    const std::string data = dir.File("data");
    const auto run = testing_support::RunProgram(
        {DIFFGAME_GAME, "--headless", "--level", "0", "--frames", "30", "--data-dir", data, "--no-analytics"},
        dir.File("run.txt"));
    ASSERT_EQ(run.code, 0) << run.output;
    EXPECT_TRUE(std::filesystem::exists(data + "/store.db"));
    EXPECT_FALSE(std::filesystem::exists(data + "/analytics.jsonl"));
}
