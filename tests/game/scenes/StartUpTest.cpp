// Start-up and the way into the levels as a player meets them: the consent question at the very first
// start, the first level, a won level leading to the next one, a second start going straight on; the
// run-long holders serving the game scene; a service that never answers.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/core/DateTime.h"
#include "engine/input/Input.h"
#include "engine/scene/GameLoop.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneManager.h"
#include "engine/sdk/AdMediation.h"
#include "engine/sdk/AnalyticsQueue.h"
#include "engine/sdk/AnalyticsReceivers.h"
#include "engine/sdk/FakeAdMediation.h"
#include "engine/sdk/FakeEngineAnalytics.h"
#include "engine/sdk/FakeRemoteConfig.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/common/GameOptions.h"
#include "game/common/Globals.h"
#include "game/common/SceneName.h"
#include "game/flow/ConsentManager.h"
#include "game/flow/DebugPanel.h"
#include "game/flow/Loader.h"
#include "game/level/HogScene.h"
#include "game/play/GameDifferencesDialog.h"
#include "game/play/ResultDialog.h"
#include "game/profile/DataBase.h"
#include "game/profile/MetagameConfig.h"
#include "game/profile/Profile.h"
#include "game/scenes/GameScenes.h"
#include "game/services/CustomAnalytics.h"
#include "game/services/FirebaseManager.h"
#include "game/ui/MessageBoxDialog.h"
#include "tests/support/Harness.h"

using engine::LogLevel;
using engine::SceneManager;
using game::ConsentManager;
using game::Loader;
using game::Profile;

namespace {

class StartUp : public ::testing::Test {
protected:
    void SetUp() override {
        Loader::StartFullScreen = false;
        _Token = game::CustomAnalytics::LogEvent.Add(
            [this](std::string_view name, std::span<const std::string_view> p) {
                _Events.emplace_back(name);
                _Parameters.emplace_back(p.begin(), p.end());
            });
    }
    void TearDown() override {
        game::CustomAnalytics::LogEvent.Remove(_Token);
        game::FirebaseManager::Reset();
        ConsentManager::PresetAnswer.reset();
        Profile::Release();
        game::GameOptions::Reset();
        engine::AdMediation::SetCurrent(nullptr);
        engine::RemoteConfig::SetCurrent(nullptr);
        engine::Input::Reset();
    }
    // A start of the game: the scenes registered and the start-up scene made, as main does.
    void Launch() {
        game::RegisterGameScenes();
        SceneManager::LoadSceneImmediate(game::kFirstScene);
    }
    // The game quits and starts again on the same data folder.
    void Restart() {
        engine::GameLoop::ResetAll();
        Profile::Release();
        engine::AdMediation::SetCurrent(nullptr);
        Launch();
    }
    bool InGame() const { return SceneManager::GetSceneByName(game::SceneName::Hog) != nullptr; }
    void StepUntilInGame(double limit = 10.0) {
        for (double t = 0; t < limit && !InGame(); t += 1.0 / 60) _Harness.Step(1);
        _Harness.Step(1);  // the level's first frame
    }
    // The result dialog's continue button, clicked; then the next level's first frame.
    void Continue() {
        const std::string before = game::GameOptions::LocationSceneName();
        Click("OkButton");
        for (double t = 0; t < 10.0 && game::GameOptions::LocationSceneName() == before; t += 1.0 / 60)
            _Harness.Step(1);
        _Harness.Step(1);
        StepUntilInGame();
    }
    int Count(const std::string& name) const {
        return static_cast<int>(std::count(_Events.begin(), _Events.end(), name));
    }
    // Clicks the middle of the named UI element, as a mouse would.
    void Click(const std::string& name) {
        engine::RectTransform* target = nullptr;
        for (auto* b : engine::FindObjectsOfType<engine::Button>())
            if (b->name() == name) target = b->gameObject()->GetComponent<engine::RectTransform>();
        ASSERT_NE(target, nullptr) << name;
        engine::Vector3 c[4];
        target->GetWorldCorners(c);
        const engine::Vector2 p{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
        engine::Input::OnMouseButton(0, true, p);
        _Harness.Step(1);
        engine::Input::OnMouseButton(0, false, p);
        _Harness.Step(1);
    }

    testing_support::Harness _Harness;
    std::vector<std::string> _Events;
    std::vector<std::vector<std::string>> _Parameters;
    engine::EventToken _Token;
};

TEST_F(StartUp, AFreshStartAsksForConsentThenOpensTheFirstLevelAndASecondStartGoesStraightOn) {
    Launch();
    _Harness.StepSeconds(Loader::ServiceTimeout * 3);  // the player takes time to read: no time limit
    ASSERT_NE(ConsentManager::Instance(), nullptr);
    EXPECT_TRUE(ConsentManager::Instance()->IsAsking());
    EXPECT_FALSE(InGame());
    EXPECT_EQ(Count("level_started"), 0);

    Click("Accept");
    StepUntilInGame();
    ASSERT_TRUE(InGame());
    EXPECT_EQ(game::GameOptions::LocationSceneName(), "park");
    EXPECT_EQ(engine::KeyValueStore::Default().GetString(ConsentManager::StoreKey), "given");
    // The very first start is recorded once and saved before the level launch.
    game::ProfileData& data = Profile::Data();
    EXPECT_TRUE(data.GDPRAccepted);
    EXPECT_TRUE(data.IsFirstStart);
    EXPECT_EQ(data.FreeHint, game::DataBase::MetagameConfig().InitialFreeHints);
    EXPECT_EQ(Count("first_start"), 1);
    EXPECT_NE(Profile::StoredText().find("<IsFirstStart>true</IsFirstStart>"), std::string::npos);
    const auto started = std::find(_Events.begin(), _Events.end(), "level_started") - _Events.begin();
    EXPECT_LT(std::find(_Events.begin(), _Events.end(), "first_start") - _Events.begin(), started);
    EXPECT_EQ(_Parameters[static_cast<std::size_t>(started)],
              (std::vector<std::string>{"lvl", "1", "location_game_type", "Differences"}));

    // Finding every difference completes the level: the result records it, and continue opens the next.
    _Harness.Step(30);
    game::HogScene::Instance()->Win();
    _Harness.StepSeconds(game::GameDifferencesDialog::WinDelay + 1.0);
    ASSERT_NE(game::ResultDialog::Instance(), nullptr);
    EXPECT_TRUE(game::ResultDialog::Instance()->IsVisible());
    EXPECT_EQ(Profile::Data().Level, 1);
    EXPECT_NE(Profile::StoredText().find("<Level>1</Level>"), std::string::npos);
    Continue();
    EXPECT_EQ(game::GameOptions::LocationSceneName(), "kitchen");

    Restart();
    _Harness.Step(2);
    EXPECT_FALSE(ConsentManager::Instance()->IsAsking());
    StepUntilInGame();
    EXPECT_EQ(game::GameOptions::LocationSceneName(), "kitchen");
    EXPECT_EQ(Count("first_start"), 1);
    EXPECT_EQ(_Harness.log().Count(LogLevel::Error), 0);
}

// The configuration holder lives for the whole run: the game scene reads the level list and a remote
// value that arrives while it plays, and knows when every level is done.
TEST_F(StartUp, TheGameSceneReadsTheConfigurationAndTheRemoteSettings) {
    auto remote = std::make_unique<engine::FakeRemoteConfig>();
    engine::FakeRemoteConfig* fake = remote.get();
    engine::RemoteConfig::SetCurrent(std::move(remote));
    ConsentManager::PresetAnswer = false;
    Launch();
    StepUntilInGame();
    ASSERT_TRUE(InGame());
    EXPECT_FALSE(Profile::Data().GDPRAccepted);
    ASSERT_NE(game::DataBase::Instance.Get(), nullptr);
    const int shipped = static_cast<int>(game::DataBase::MetagameConfig().Levels.size());
    EXPECT_GE(shipped, 20);
    fake->Answer(engine::ConfigOrigin::Remote, {{"RateUsLevel", 7}});
    EXPECT_EQ(game::DataBase::MetagameConfig().RateUsLevel, 7);
    Profile::Data().Level = shipped;
    EXPECT_TRUE(Profile::IsAllLevelCompleted());
}

// An ad service that never reports back holds start-up only for the time limit.
TEST_F(StartUp, AServiceThatNeverAnswersIsWaitedForOnlySoLong) {
    engine::AdMediation::SetCurrent(std::make_unique<engine::FakeAdMediation>());
    ConsentManager::PresetAnswer = true;
    Launch();
    _Harness.StepSeconds(Loader::ServiceTimeout - 0.2);
    EXPECT_EQ(Count("level_started"), 0);
    StepUntilInGame();
    EXPECT_TRUE(InGame());
    EXPECT_TRUE(
        _Harness.log().Contains(LogLevel::Warning, "The ad service did not get ready; going on without ads"));
}

// Consent settled first: start-up goes on in the very frame the ad service reports ready, and credits
// the time spent away since the last save.
TEST_F(StartUp, ConsentFirstThenTheAdServiceStartUpGoesOnInTheFrameItIsReady) {
    auto ads = std::make_unique<engine::FakeAdMediation>();
    engine::FakeAdMediation* fake = ads.get();
    engine::AdMediation::SetCurrent(std::move(ads));
    ConsentManager::PresetAnswer = true;
    // A fixed present-day clock: the hour away is credited as the stored (32-s step) time allows.
    const double now = engine::DateTime::FromCivil(2026, 12, 23, 18, 30, 5.5);
    engine::DateTime::SetSource([now] { return now; });
    Profile::Initialize();
    Profile::Data().NextFreeHintTimer = 7200;
    Profile::Data().IsFirstStart = true;
    Profile::SetLastTime(game::Globals::GetGlobalTimeExact() - 3600.0);
    Profile::Save(false);
    const double stored = Profile::Data().LastTime;
    Profile::Release();

    const float title = Loader::TitleSeconds;
    Loader::TitleSeconds = 0.f;
    Launch();
    _Harness.Step(10);
    EXPECT_EQ(Count("level_started"), 0);
    fake->Complete();
    _Harness.Step(1);
    EXPECT_EQ(Count("level_started"), 1);
    EXPECT_EQ(Count("first_start"), 0);
    const double away = game::Globals::GetGlobalTimeExact() - stored;
    EXPECT_NEAR(away, 3600.0, 16.0);
    EXPECT_EQ(Profile::Data().NextFreeHintTimer, 7200 - static_cast<int>(std::nearbyint(away)));
    Loader::TitleSeconds = title;
}

}  // namespace

namespace {

// A level played with the desktop receivers: analytics.jsonl in the data folder holds, for each
// receiver, the level's start and completion and then the next level's start, and the game's own log
// never names the player.
TEST_F(StartUp, APlayedLevelLeavesItsStartAndCompletionInTheAnalyticsLog) {
    const std::string journal = _Harness.dataDir() + "/analytics.jsonl";
    const std::string playerId = "3f2504e0-4f89-11d3-9a0c-0305e82c3301";
    engine::AnalyticsReceivers::InstallDesktop(journal);
    Profile::Initialize();
    Profile::Data().PlayerID = playerId;
    Profile::Save(false);
    Profile::Release();
    ConsentManager::PresetAnswer = true;
    Launch();
    _Harness.Step();
    // The analytics SDK's check answers on its own thread, in real time.
    for (int i = 0; i < 5000 && !game::FirebaseManager::Init; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    StepUntilInGame();
    _Harness.Step(40);
    ASSERT_NE(game::HogScene::Instance(), nullptr);
    game::HogScene::Instance()->Win();
    _Harness.StepSeconds(game::GameDifferencesDialog::WinDelay + 1.0);
    Continue();
    SceneManager::Shutdown();
    engine::AnalyticsReceivers::Uninstall();  // writes what is queued

    std::map<std::string, std::vector<std::string>> levelEvents;  // receiver: "event lvl"
    std::ifstream in(journal);
    for (std::string text; std::getline(in, text);) {
        EXPECT_EQ(text.find(playerId), std::string::npos);
        const auto line = nlohmann::json::parse(text);
        if (!line.contains("event")) continue;
        const std::string event = line["event"];
        if (event != "level_started" && event != "level_completed") continue;
        levelEvents[line["receiver"]].push_back(event + " " + line["parameters"]["lvl"].get<std::string>());
        if (event == "level_completed") {
            EXPECT_EQ(line["parameters"]["level"], "1");
            EXPECT_EQ(line["parameters"]["level_time"].get<std::string>().find_first_not_of("0123456789"),
                      std::string::npos);
        }
    }
    const std::vector<std::string> expected{"level_started 1", "level_completed 1", "level_started 2"};
    for (const char* receiver : {"social", "engine", "app_metrics", "analytics"})
        EXPECT_EQ(levelEvents[receiver], expected) << receiver;
    for (const auto& entry : _Harness.log().Entries())
        EXPECT_EQ(entry.text.find(playerId), std::string::npos) << entry.text;
}

// A player who has completed every level replays one at random; the game scene still knows it, so the
// reports say so.
TEST_F(StartUp, AReplayIsReportedAsOne) {
    auto fake = std::make_unique<engine::FakeEngineAnalytics>();
    auto* engineAnalytics = fake.get();
    engine::EngineAnalytics::SetCurrent(std::move(fake));
    game::MetagameConfig shipped;
    shipped.LoadSceneData(game::DataBase::SceneDataPath());
    Profile::Initialize();
    Profile::Data().Level = static_cast<int>(shipped.Levels.size());
    Profile::Data().IsFirstStart = true;
    Profile::Save(false);
    Profile::Release();
    ConsentManager::PresetAnswer = true;
    Launch();
    StepUntilInGame();
    ASSERT_TRUE(InGame());
    EXPECT_TRUE(Profile::IsAllLevelCompleted());
    std::vector<std::string> names;
    engine::AnalyticsQueue::Flush();
    for (const auto& c : engineAnalytics->calls)
        if (c.name.find("_started") != std::string::npos) {
            names.push_back(c.name);
            EXPECT_EQ(c.parameters.Text("all_levels_completed"), "True");
        }
    EXPECT_EQ(names, (std::vector<std::string>{"level_started", "random_started"}));
    SceneManager::Shutdown();
    engine::EngineAnalytics::SetCurrent(nullptr);
}

// The debug panel of development builds, opened and used as a developer does: a finger held still opens
// it, the current level typed on its keypad launches nothing, a number outside the list is refused, and
// the level typed and applied is the one the game scene then plays.
TEST_F(StartUp, TheDebugPanelOpensOnAStillFingerAndJumpsToTheLevelTypedOnItsKeypad) {
    ConsentManager::PresetAnswer = true;
    Launch();
    StepUntilInGame();
    ASSERT_EQ(game::GameOptions::LevelIndex(), 0);
    game::DebugPanel* panel = nullptr;
    _Harness.BuildScene("Debug",
                        [&](engine::Scene& s) { panel = game::DebugPanel::Build(s, nullptr, nullptr); });
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->IsShown());
    const engine::Vector2 finger{300, 400};
    // Frames as the platform runs them: the input of each frame starts afresh.
    auto frame = [&] {
        _Harness.Step(1);
        engine::Input::BeginFrame();
    };
    auto hold = [&](double seconds, bool jitter) {
        engine::Input::OnTouch(0, engine::TouchPhase::Began, finger);
        frame();
        for (double t = 0; t < seconds; t += 1.0 / 60) {
            if (jitter && t > 0.5 && t < 0.52)
                engine::Input::OnTouch(0, engine::TouchPhase::Moved, finger + engine::Vector2{1.f, 0});
            frame();
        }
        engine::Input::OnTouch(0, engine::TouchPhase::Ended, finger);
        frame();
    };
    hold(panel->showTime - 0.5, false);
    EXPECT_FALSE(panel->IsShown()) << "released too soon";
    hold(panel->showTime + 0.2, true);
    EXPECT_FALSE(panel->IsShown()) << "a move restarts the wait";
    hold(panel->showTime + 0.2, false);
    ASSERT_TRUE(panel->IsShown());

    const std::string prompt =
        "Select level from 0 to " + std::to_string(game::DataBase::MetagameConfig().Levels.size() - 1);
    EXPECT_EQ(panel->levelsLabel->text(), prompt);
    Click("Key0");  // the profile's own level: nothing is launched, the panel closes
    Click("Apply");
    EXPECT_FALSE(panel->IsShown());
    EXPECT_EQ(Count("level_started"), 1);

    panel->Show();
    _Harness.Step(1);
    Click("Key9");
    Click("Key9");
    EXPECT_EQ(panel->levelsLabel->text(), "Invalid Value");
    Click("KeyClear");
    Click("Key3");
    EXPECT_EQ(panel->inputField->text(), "3");
    EXPECT_EQ(panel->levelsLabel->text(), prompt);
    Click("Apply");
    StepUntilInGame();
    _Harness.StepSeconds(0.5);
    ASSERT_TRUE(InGame());
    EXPECT_EQ(game::GameOptions::LevelIndex(), 3);
    EXPECT_EQ(game::GameOptions::LocationSceneName(), game::DataBase::MetagameConfig().Levels[3].LocationID);
    EXPECT_EQ(Count("level_started"), 2);
    EXPECT_TRUE(_Harness.log().Contains(LogLevel::Info, "Debug panel: jump to level 3"));
}

// F12 opens the panel only where the build allows it.
TEST_F(StartUp, F12OpensTheDebugPanelOnlyWhenTheBuildAllowsIt) {
    game::DebugPanel* panel = nullptr;
    _Harness.BuildScene("Debug",
                        [&](engine::Scene& s) { panel = game::DebugPanel::Build(s, nullptr, nullptr); });
    for (bool allowed : {false, true}) {
        panel->keyOpens = allowed;
        engine::Input::OnKey(engine::KeyCode::F12, true);
        _Harness.Step(1);
        engine::Input::OnKey(engine::KeyCode::F12, false);
        _Harness.Step(1);
        EXPECT_EQ(panel->IsShown(), allowed);
    }
}

}  // namespace

// A save that could not be read is kept aside, and the player is told so once, on the screen, over the
// first level; the next level says nothing more.
TEST_F(StartUp, ASaveKeptAsideIsToldOnceInAMessageBoxOverTheFirstLevel) {
    const std::string dir = _Harness.dataDir() + "/damaged";
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/store.db") << std::string(4096, 'x');
    engine::KeyValueStore::SetDefaultPath(dir + "/store.db");
    ASSERT_FALSE(engine::KeyValueStore::Default().KeptAsidePath().empty());
    ConsentManager::PresetAnswer = true;
    Launch();
    StepUntilInGame();
    _Harness.StepSeconds(1.5);  // the box has opened
    game::MessageBoxDialog* box = game::MessageBoxDialog::Instance();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->IsVisible());
    const std::string message = box->Message->text();
    EXPECT_NE(message.find("store.db.damaged-"), std::string::npos) << message;
    EXPECT_EQ(message.find(dir), std::string::npos) << "the folder is left out: " << message;
    Click("OkButton");
    _Harness.StepSeconds(1.5);
    EXPECT_FALSE(box->IsVisible());

    game::HogScene::Instance()->Win();
    _Harness.StepSeconds(game::GameDifferencesDialog::WinDelay + 1.0);
    Continue();
    _Harness.Step(30);
    ASSERT_NE(game::MessageBoxDialog::Instance(), nullptr);
    EXPECT_FALSE(game::MessageBoxDialog::Instance()->IsVisible());
}
