// The local record of analytics reports: the JSON form of a line, what each desktop receiver writes,
// rotation at the size limit, and a file that cannot be written.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/sdk/AnalyticsJournal.h"
#include "engine/sdk/AnalyticsReceivers.h"
#include "engine/sdk/AnalyticsSdk.h"
#include "engine/sdk/AppMetricsSdk.h"
#include "engine/sdk/AttributionSdk.h"
#include "engine/sdk/EngineAnalytics.h"
#include "engine/sdk/SocialSdk.h"
#include "tests/support/Harness.h"

using engine::AnalyticsJournal;
using engine::AnalyticsParameters;
using nlohmann::json;

namespace {

// A line that is not valid JSON makes the parser throw and so fails the test; a file that cannot
// be opened gives an empty list.
std::vector<json> ReadLines(const std::string& path) {
    std::vector<json> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
    return lines;
}

}  // namespace

TEST(AnalyticsJournal, ALineIsOneJsonObjectWithTextsNumbersAndTheTime) {
    // Names and texts alternate. The texts hold a quote, a line break, a backslash, a control
    // character and letters outside ASCII, each of which has to come back unchanged after parsing.
    AnalyticsParameters p{"quote", "say \"hi\"\n", "path", "a\\b", "bell", "\x07", "utf8", "Русский"};
    p.Set("value", 0.0125);
    // JSON has no form for NaN, so it is expected as null instead of breaking the line.
    p.Set("bad", std::numeric_limits<double>::quiet_NaN());
    std::string out;
    // The flag false makes this an event. 0.5 and 12.25 are exact in binary, so they can be
    // compared below without a tolerance.
    AnalyticsJournal::FormatLine({"social", false, "ad_revenue_max", p, 0.5, 12.25f}, out);
    ASSERT_EQ(out.back(), '\n');
    // The line break inside "quote" must be written as an escape: the first one found has to be
    // the last character, or a reader going line by line would cut the record in two.
    EXPECT_EQ(out.find('\n'), out.size() - 1) << "one line";
    const json line = json::parse(out);
    EXPECT_EQ(line["receiver"], "social");
    EXPECT_EQ(line["event"], "ad_revenue_max");
    EXPECT_EQ(line["parameters"]["quote"], "say \"hi\"\n");
    EXPECT_EQ(line["parameters"]["path"], "a\\b");
    EXPECT_EQ(line["parameters"]["bell"], "\x07");
    EXPECT_EQ(line["parameters"]["utf8"], "Русский");
    EXPECT_EQ(line["parameters"]["value"], 0.0125);
    EXPECT_TRUE(line["parameters"]["bad"].is_null());
    EXPECT_EQ(line["value_to_sum"], 0.5);
    EXPECT_EQ(line["time"], 12.25);
    // Parameters keep their order.
    EXPECT_LT(out.find("\"quote\""), out.find("\"path\""));
    EXPECT_LT(out.find("\"path\""), out.find("\"value\""));

    out.clear();
    // The flag true names the entry "operation" instead of "event", the missing sum leaves out
    // "value_to_sum", and empty parameters are still written as {}.
    AnalyticsJournal::FormatLine({"app_metrics", true, "user_profile", {}, std::nullopt, 0.f}, out);
    EXPECT_EQ(out, R"({"receiver":"app_metrics","operation":"user_profile","parameters":{},"time":0})"
                   "\n");
}

TEST(AnalyticsJournal, EachDesktopReceiverWritesWhatItWouldSend) {
    testing_support::Harness h;
    const std::string path = h.dataDir() + "/analytics.jsonl";
    engine::AnalyticsReceivers::InstallDesktop(path);
    const AnalyticsParameters p{"level", "3"};
    // Read only after Uninstall, so the test does not depend on when the answer arrives.
    std::atomic<bool> available{false};
    engine::AnalyticsSdk::Current().CheckDependencies(
        [&](engine::DependencyStatus s) { available = s == engine::DependencyStatus::Available; });
    engine::AnalyticsSdk::Current().LogEvent("retention_1");
    engine::AnalyticsSdk::Current().LogEvent("level", p);
    // Passed as a number, so it is expected back as 3.0, while the events carry the text "3".
    engine::AppMetricsSdk::Current().ReportUserProfile("level", 3.0);
    engine::AppMetricsSdk::Current().ReportEvent("level", p);
    // Leaves no line of its own: the first social entry expected below is activate_app.
    engine::SocialSdk::Current().Init(nullptr);
    engine::SocialSdk::Current().ActivateApp();
    engine::SocialSdk::Current().LogAppEvent("level", 1.5f, p);
    engine::EngineAnalytics::Current().CustomEvent("level", p);
    engine::AttributionSdk::Current().StartAdRevenue();
    engine::AttributionSdk::Current().SendEvent("af_complete_level_5", {"level", "5"});
    engine::AnalyticsReceivers::Uninstall();  // the app-metrics buffer goes out as the SDK shuts down
    EXPECT_TRUE(available);

    // Gathers each line as "receiver event" or "receiver op operation", so the order of the whole
    // file can be compared at once.
    std::vector<std::string> seen;
    for (const json& line : ReadLines(path)) {
        const bool isEvent = line.contains("event");
        seen.push_back(line["receiver"].get<std::string>() + (isEvent ? " " : " op ") +
                       line[isEvent ? "event" : "operation"].get<std::string>());
        if (isEvent && line["event"] == "level") {
            EXPECT_EQ(line["parameters"]["level"], "3");
        }
        if (line["receiver"] == "social" && isEvent) {
            EXPECT_EQ(line["value_to_sum"], 1.5);
        }
        if (!isEvent && line["operation"] == "user_profile") {
            EXPECT_EQ(line["parameters"]["level"], 3.0);
        }
    }
    // The app_metrics lines come last although they were reported before the social ones, because
    // they were held back until Uninstall.
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "analytics retention_1", "analytics level", "social op activate_app", "social level",
                        "engine level", "attribution op start_ad_revenue", "attribution af_complete_level_5",
                        "app_metrics op user_profile", "app_metrics level"}));
}

TEST(AnalyticsJournal, TheFileIsRotatedBeforeItPassesItsLimit) {
    testing_support::TempDir dir;
    const std::string path = dir.File("analytics.jsonl");
    constexpr std::size_t limit = 2000;
    {
        AnalyticsJournal journal(path, limit);
        // Lines from two threads at once, and more than one batch.
        std::thread other([&] {
            // 60 lines here and 70 from the main thread, at about 70 characters each, come to some
            // 9000, several times the limit, so the file is rotated more than once.
            for (int i = 0; i < 60; ++i) journal.Event("engine", "other_" + std::to_string(i), {"n", "x"});
        });
        for (int i = 0; i < 60; ++i) {
            journal.Event("engine", "main_" + std::to_string(i), {"n", "x"});
            if (i == 30) journal.Flush();
        }
        // Joined before the last ten lines, so main_60 to main_69 are the newest of all. The
        // thread also uses the journal by reference and must have ended before it is destroyed.
        other.join();
        for (int i = 60; i < 70; ++i) journal.Event("engine", "main_" + std::to_string(i), {"n", "x"});
    }
    ASSERT_TRUE(std::filesystem::exists(path + ".1"));
    EXPECT_LE(std::filesystem::file_size(path), limit);
    EXPECT_LE(std::filesystem::file_size(path + ".1"), limit);
    // The older file has to be more than half full, so rotation comes when the limit is near and
    // not with each batch.
    EXPECT_GT(std::filesystem::file_size(path + ".1"), limit / 2);
    // The newest lines survive, in order for each thread, the older file before the newer.
    auto lines = ReadLines(path + ".1");
    const auto newer = ReadLines(path);
    lines.insert(lines.end(), newer.begin(), newer.end());
    // Starts below zero so that a line numbered 0 also counts as an increase.
    int lastMain = -1, lastOther = -1;
    for (const auto& line : lines) {
        const std::string name = line["event"];
        // rfind with position 0 matches only at the start of the name, so it tests for the prefix.
        int& last = name.rfind("main_", 0) == 0 ? lastMain : lastOther;
        const int n = std::stoi(name.substr(name.find('_') + 1));
        // Greater, not exactly one more: rotation drops the oldest lines and the two threads mix,
        // so a thread's first surviving number can be any.
        EXPECT_GT(n, last) << name;
        last = n;
    }
    // Only the main thread's end is certain. The other thread may have finished early enough for
    // its lines to be dropped with an older file.
    EXPECT_EQ(lastMain, 69);
}

TEST(AnalyticsJournal, AFileThatCannotBeWrittenIsLoggedOnceAndPlayGoesOn) {
    testing_support::Harness h;
    // The folder is not created, so the file cannot be opened.
    const std::string path = h.dataDir() + "/missing-folder/analytics.jsonl";
    {
        AnalyticsJournal journal(path);
        journal.Event("engine", "game_start", {});
        journal.Flush();
        journal.Event("engine", "level_started", {"lvl", "1"});
        // A second failed write, with another chance for one as the journal is destroyed; the
        // count below still has to be one.
        journal.Flush();
    }
    EXPECT_EQ(h.log().Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(h.log().ContainsFragment(engine::LogLevel::Error, "missing-folder/analytics.jsonl"));
}
