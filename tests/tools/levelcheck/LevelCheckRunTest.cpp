// The levelcheck program's own arguments: a level list that is a folder or holds no level records, a
// folder without levels, or nothing to check at all are failures, never "0 levels checked" and success.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/Harness.h"
#include "tests/support/RunProgram.h"

TEST(LevelCheckRun, NothingToCheckAndBrokenLevelListsAreFailures) {
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir.File("empty"));
    std::ofstream(dir.File("numbers.json")) << R"({"Levels": [1, 2]})";
    std::ofstream(dir.File("list.json")) << R"({"Levels": [{"LocationID": "park"}]})";
    struct Case {
        std::vector<std::string> args;
        int code;
        const char* says;
    };
    const Case cases[] = {
        {{}, 2, "no levels given"},
        {{dir.File("empty")}, 1, "no built levels in this folder"},
        {{"--level-list", dir.path(), DIFFGAME_BUILT_LEVELS_DIR}, 2, "is a directory"},
        {{"--level-list", dir.File("numbers.json"), DIFFGAME_BUILT_LEVELS_DIR},
         2,
         "Levels[0].LocationID: missing or not a string"},
        {{"--level-list", dir.File("list.json")}, 2, "no levels given"},
        {{"--min-items", "many", DIFFGAME_BUILT_LEVELS_DIR}, 2, "--min-items wants a whole number"},
        {{dir.File("missing")}, 2, "no such file or folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        auto args = c.args;
        args.insert(args.begin(), DIFFGAME_LEVELCHECK);
        const auto out = testing_support::RunProgram(args, dir.File("out.txt"));
        EXPECT_EQ(out.code, c.code) << out.output;
        EXPECT_NE(out.output.find(c.says), std::string::npos) << out.output;
    }
}
