// The game program and bad command lines: every option with its value missing, empty, negative, huge or
// of the wrong kind, a folder or device where a file is expected, a file that cannot be written. Each is
// refused before anything starts with one line on the console and exit code 2, never a crash and never
// a silent success.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/Harness.h"
#include "tests/support/RunProgram.h"

namespace fs = std::filesystem;

TEST(CommandLineRun, EveryBadOptionIsOneLineAndExitCode2) {
    testing_support::TempDir dir;
    const std::string data = dir.File("data");
    const std::string file = dir.File("a-file");
    std::ofstream(file) << "not a folder";
    std::ofstream(dir.File("bad.txt")) << "1 down -1 10 10\n2 press -1 10 10\n";
    fs::create_symlink(dir.File("nothing-here"), dir.File("dangling"));
    const std::string huge = "9223372036854775807", huger = "99999999999999999999";
    // The first index past the shipped level list, and how the refusal names the list's range.
    const auto levels = nlohmann::json::parse(std::ifstream(DIFFGAME_LEVEL_LIST))["Levels"].size();
    ASSERT_GT(levels, 0u);
    const std::string past = std::to_string(levels);
    const std::string range = "(0 to " + std::to_string(levels - 1) + ")";
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    const Case cases[] = {
        // A value missing at the end, or empty.
        {{"--frames"}, "option --frames needs a value"},
        {{"--headless", "--data-dir"}, "option --data-dir needs a value"},
        {{"--frames", ""}, "--frames expects a whole number from 0 to 1000000000, not ''"},
        {{"--fixed-dt", ""}, "--fixed-dt expects a number, not ''"},
        {{"--data-dir", ""}, "--data-dir needs a folder name"},
        {{"--size", ""}, "--size expects WIDTHxHEIGHT"},
        {{"--frames", "1", "--screenshot", ""}, "--screenshot needs a file name"},
        {{"--export-profile", ""}, "--export-profile needs a file name"},
        {{"--import-profile", ""}, "--import-profile needs a file name"},
        {{"--preview", ""}, "--preview expects a whole number"},
        {{"--preview", "0", "--input", ""}, "--input needs a file name"},
        {{"--dump-state", "--level", ""}, "--level expects a whole number"},
        {{"--preview", "0", "--completed", ""}, "--completed expects a whole number"},
        // Negative.
        {{"--frames", "-1"}, "--frames expects a whole number from 0"},
        {{"--fixed-dt", "-0.5"}, "--fixed-dt must be between 0 and 1 second"},
        {{"--size", "-640x480"}, "--size expects WIDTHxHEIGHT"},
        {{"--preview", "-1"}, "--preview expects a whole number from 0"},
        {{"--dump-state", "--level", "-1"}, "--level expects a whole number from 0"},
        {{"--preview", "0", "--completed", "-1"}, "--completed expects a whole number from 0"},
        // Huge: past what the option can mean, or past what a number can hold.
        {{"--frames", huge}, "--frames expects a whole number from 0 to 1000000000"},
        {{"--frames", huger}, "--frames expects a whole number"},
        {{"--fixed-dt", "1e308"}, "--fixed-dt must be between 0 and 1 second"},
        {{"--size", "100000x100000"}, "--size expects WIDTHxHEIGHT between 16 and 16384"},
        {{"--size", "99999999999x10"}, "--size expects WIDTHxHEIGHT"},
        {{"--preview", huge}, "--preview expects a whole number from 0 to 2147483647"},
        {{"--preview", past}, "Level index " + past + " is outside the level list " + range},
        {{"--dump-state", "--level", past}, "level " + past + " is outside the level list"},
        {{"--level", past}, "level " + past + " is outside the level list " + range},
        {{"--level", huge}, "--level expects a whole number from 0 to 2147483647"},
        {{"--preview", "0", "--completed", huge}, "--completed expects a whole number from 0 to 2147483647"},
        {{"--dump-state", "--level", "0", "--completed", huge}, "--completed expects a whole number"},
        // The wrong kind of value.
        {{"--frames", "ten"}, "--frames expects a whole number"},
        {{"--frames", "1.5"}, "--frames expects a whole number"},
        {{"--fixed-dt", "fast"}, "--fixed-dt expects a number, not 'fast'"},
        {{"--fixed-dt", "nan"}, "--fixed-dt must be between 0 and 1 second"},
        {{"--size", "wide"}, "--size expects WIDTHxHEIGHT"},
        {{"--size", "640x"}, "--size expects WIDTHxHEIGHT"},
        {{"--preview", "zero"}, "--preview expects a whole number"},
        {{"--headless=yes"}, "option --headless takes no value"},
        {{"--fly"}, "unknown option --fly"},
        {{"shot.png"}, "unexpected argument 'shot.png'"},
        // A folder, a device or nothing where a file is expected, and the reverse.
        {{"--import-profile", dir.path()}, "is a folder, not a file"},
        {{"--import-profile", dir.File("missing.xml")}, "missing.xml': no such file"},
        {{"--export-profile", dir.path()}, "is a folder, not a file"},
        {{"--export-profile", "/dev/null"}, "'/dev/null' is not a regular file"},
        {{"--export-profile", dir.File("dangling")}, "is a link to nothing"},
        {{"--export-profile", dir.File("no/such/folder/p.xml")}, "does not exist"},
        {{"--frames", "1", "--screenshot", dir.path()}, "is a folder, not a file"},
        {{"--frames", "1", "--screenshot", "/sys/kernel/shot.png"}, "--screenshot '/sys/kernel/shot.png'"},
        {{"--preview", "0", "--input", dir.path()}, "is a folder, not a file"},
        {{"--preview", "0", "--input", dir.File("missing.txt")}, "missing.txt': no such file"},
        {{"--preview", "0", "--input", dir.File("bad.txt")}, "bad.txt:2: kind 'press' is not one of"},
        {{"--level", "0", "--input", dir.path()}, "is a folder, not a file"},
        {{"--level", "0", "--input", dir.File("bad.txt")}, "bad.txt:2: kind 'press' is not one of"},
        {{"--data-dir", file}, "--data-dir '" + file + "' is a file, not a folder"},
        // Options that need another.
        {{"--screenshot", dir.File("s.png")}, "--screenshot needs --frames N"},
        {{"--input", dir.File("bad.txt")}, "option --input needs --preview N or --level N"},
        {{"--dump-state"}, "--dump-state needs --level N"},
        {{"--completed", "3"}, "option --completed needs --dump-state or --preview N"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const auto& a : c.args) shown += "[" + a + "] ";
        SCOPED_TRACE(shown);
        auto args = c.args;
        // The data folder goes first, so a case's own --data-dir comes later and wins.
        args.insert(args.begin(), {DIFFGAME_GAME, "--headless", "--data-dir", data});
        const auto out = testing_support::RunProgram(args, dir.File("out.txt"));
        EXPECT_EQ(out.code, 2) << out.output;
        EXPECT_NE(out.output.find(c.says), std::string::npos) << out.output;
        EXPECT_EQ(out.output.rfind("diffgame: ", 0), 0u) << out.output;
        EXPECT_EQ(out.output.find('\n'), out.output.size() - 1) << "one line: " << out.output;
    }
    EXPECT_FALSE(fs::exists(dir.File("s.png")));
    EXPECT_TRUE(fs::is_symlink(dir.File("dangling")));
}
