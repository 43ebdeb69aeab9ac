/*
 * These tests run the real scene flow on the harness's stepped time: they register the scenes,
 * load the first one and step through the title, a level and its result, winning the level through
 * HogScene. Where a player must already exist, a profile is saved and released first, so that the
 * game loads it as it would at start-up. Profile, GameOptions and the analytics services are
 * shared by the process, so the tests that use them clear them at the end. The first test needs no
 * scene and checks only how the next level is chosen.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>
#include <nlohmann/json.hpp>

#include "engine/scene/SceneManager.h"
#include "engine/sdk/AnalyticsReceivers.h"
#include "engine/sdk/FakeEngineAnalytics.h"
#include "engine/storage/KeyValueStore.h"
#include "game/common/GameOptions.h"
#include "game/common/SceneName.h"
#include "game/level/HogScene.h"
#include "game/play/GameDifferencesDialog.h"
#include "game/profile/Profile.h"
#include "game/scenes/GameFlow.h"
#include "game/scenes/GameScenes.h"
#include "game/services/FirebaseManager.h"
#include "tests/support/Harness.h"

using game::GameFlow;

TEST(GameFlow, NextLevelIsTheFirstUncompletedThenARandomEarlierOne) {
    EXPECT_EQ(GameFlow::NextLevelIndex(0, 20), 0);
    EXPECT_EQ(GameFlow::NextLevelIndex(7, 20), 7);
    // The choice is random, so it is drawn many times. With 20 of 20 levels completed the result
    // lies from 0 to 18: the last level, index 19, is left out.
    for (int i = 0; i < 200; ++i) {
        const int replay = GameFlow::NextLevelIndex(20, 20);
        ASSERT_GE(replay, 0);
        ASSERT_LT(replay, 19);
    }
    // With a single level there is no earlier one to choose, so it is played again. With no levels
    // at all the answer is -1.
    EXPECT_EQ(GameFlow::NextLevelIndex(3, 1), 0);
    EXPECT_EQ(GameFlow::NextLevelIndex(0, 0), -1);
}

// A new player: the title, then the first level; finding its differences completes it, saves the
// profile and opens the second level.
TEST(GameFlow, APlayerGoesFromTheTitleThroughTheFirstLevelToTheSecond) {
    testing_support::Harness h;
    game::RegisterGameScenes();
    engine::SceneManager::LoadSceneImmediate(game::kFirstScene);
    // The extra 0.2 seconds carry the clock past the end of the title, so the test does not depend
    // on the exact step at which the scene changes.
    h.StepSeconds(GameFlow::TitleSeconds + 0.2);
    // Stops here if the level did not open, before its instance is used below.
    ASSERT_NE(engine::SceneManager::GetSceneByName(game::SceneName::Hog), nullptr);
    EXPECT_EQ(game::GameOptions::LocationSceneName(), "park");
    ASSERT_NE(game::HogScene::Instance(), nullptr);
    EXPECT_EQ(game::HogScene::Instance()->TotalItems(), 5);

    h.Step(40);                           // the opening zoom
    game::HogScene::Instance()->Win();    // every difference found
    // The delay after the win and the time the result is shown follow each other, and the next
    // level opens only after both.
    h.StepSeconds(game::GameDifferencesDialog::WinDelay + GameFlow::ResultSeconds + 0.2);
    EXPECT_EQ(game::Profile::Data().Level, 1);
    EXPECT_EQ(game::GameOptions::LocationSceneName(), "kitchen");
    // The record in memory has level 1 either way; the stored text shows that winning also saved
    // it.
    EXPECT_NE(engine::KeyValueStore::Default().GetString("ProfileData").find("<Level>1</Level>"), std::string::npos);
    EXPECT_EQ(h.log().Count(engine::LogLevel::Error), 0);
    for (const auto& e : h.log().Entries())
        if (e.level == engine::LogLevel::Error) ADD_FAILURE() << e.text;
    game::Profile::Release();
    game::GameOptions::Reset();
}

// The same level played with the desktop receivers: analytics.jsonl in the data folder holds, for each
// receiver, the level's start and completion and then the next level's start, and the game's own log
// never names the player.
TEST(GameFlow, APlayedLevelLeavesItsStartAndCompletionInTheAnalyticsLog) {
    testing_support::Harness h;
    const std::string journal = h.dataDir() + "/analytics.jsonl";
    const std::string playerId = "3f2504e0-4f89-11d3-9a0c-0305e82c3301";
    // Installed before the scenes load, so that the receivers do not miss the first level's start.
    engine::AnalyticsReceivers::InstallDesktop(journal);
    game::Profile::Initialize();
    game::Profile::Data().PlayerID = playerId;
    game::Profile::Save(false);
    // The record is dropped after saving so that the game has to load it itself, together with the
    // id searched for below.
    game::Profile::Release();
    game::RegisterGameScenes();
    engine::SceneManager::LoadSceneImmediate(game::kFirstScene);
    h.Step();
    // The analytics SDK's check answers on its own thread, in real time.
    for (int i = 0; i < 5000 && !game::FirebaseManager::Init; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    h.StepSeconds(GameFlow::TitleSeconds + 0.2);
    h.Step(40);
    ASSERT_NE(game::HogScene::Instance(), nullptr);
    game::HogScene::Instance()->Win();
    h.StepSeconds(game::GameDifferencesDialog::WinDelay + GameFlow::ResultSeconds + 0.2);
    // The scenes are closed while the receivers are still installed, and the file is read only
    // after both are gone.
    engine::SceneManager::Shutdown();
    engine::AnalyticsReceivers::Uninstall();  // writes what is queued

    std::map<std::string, std::vector<std::string>> levelEvents;  // receiver: "event lvl"
    std::ifstream in(journal);
    for (std::string text; std::getline(in, text);) {
        EXPECT_EQ(text.find(playerId), std::string::npos);
        const auto line = nlohmann::json::parse(text);
        // The file also holds lines that are not events; they are searched for the player's id but
        // not counted.
        if (!line.contains("event")) continue;
        const std::string event = line["event"];
        if (event != "level_started" && event != "level_completed") continue;
        levelEvents[line["receiver"]].push_back(event + " " + line["parameters"]["lvl"].get<std::string>());
        if (event == "level_completed") {
            EXPECT_EQ(line["parameters"]["level"], "1");
            // Finding no character outside the digits means that the time has no sign and no
            // decimal point.
            EXPECT_EQ(line["parameters"]["level_time"].get<std::string>().find_first_not_of("0123456789"),
                      std::string::npos);
        }
    }
    const std::vector<std::string> expected{"level_started 1", "level_completed 1", "level_started 2"};
    // Looking up a receiver that wrote nothing creates an empty list, so a silent receiver fails
    // the comparison as well.
    for (const char* receiver : {"social", "engine", "app_metrics", "analytics"})
        EXPECT_EQ(levelEvents[receiver], expected) << receiver;
    for (const auto& entry : h.log().Entries()) EXPECT_EQ(entry.text.find(playerId), std::string::npos) << entry.text;
    game::FirebaseManager::Reset();
    game::Profile::Release();
    game::GameOptions::Reset();
}

// A player who has completed every level replays one at random; the level scene still knows it, so the
// reports say so.
TEST(GameFlow, AReplayIsReportedAsOne) {
    testing_support::Harness h;
    auto fake = std::make_unique<engine::FakeEngineAnalytics>();
    auto* engineAnalytics = fake.get();
    engine::EngineAnalytics::SetCurrent(std::move(fake));
    game::Profile::Initialize();
    // Level 20 means that every level is completed, so the flow picks a replay instead of a first
    // uncompleted level.
    game::Profile::Data().Level = 20;
    game::Profile::Save(false);
    game::Profile::Release();
    game::RegisterGameScenes();
    engine::SceneManager::LoadSceneImmediate(game::kFirstScene);
    h.StepSeconds(GameFlow::TitleSeconds + 0.2);
    ASSERT_NE(engine::SceneManager::GetSceneByName(game::SceneName::Hog), nullptr);
    EXPECT_TRUE(game::Profile::IsAllLevelCompleted());
    std::vector<std::string> names;
    // Other calls are passed over. The two names left must come in this order: the start of the
    // level, then the mark that it is a random one.
    for (const auto& c : engineAnalytics->calls)
        if (c.name.find("_started") != std::string::npos) {
            names.push_back(c.name);
            EXPECT_EQ(c.parameters.Text("all_levels_completed"), "True");
        }
    EXPECT_EQ(names, (std::vector<std::string>{"level_started", "random_started"}));
    // The scenes end before the fake is taken out, so nothing in them reports to a service that is
    // gone; engineAnalytics is not used after this point.
    engine::SceneManager::Shutdown();
    engine::EngineAnalytics::SetCurrent(nullptr);
    game::Profile::Release();
    game::GameOptions::Reset();
}
