// The configuration record: the shipped scene data, the holder's single instance, and the remote
// settings as they arrive with each origin.

#include <gtest/gtest.h>

#include <fstream>

#include "engine/scene/Objects.h"
#include "engine/sdk/FakeRemoteConfig.h"
#include "game/profile/DataBase.h"
#include "game/profile/Profile.h"
#include "tests/support/Harness.h"

using engine::ConfigOrigin;
using engine::LogLevel;
using game::DataBase;

namespace {

// Every test starts with a fresh harness and a fake remote-settings service, then builds a scene
// with a DataBase object and checks what the static DataBase accessors report. SetUp hands the
// fake over to RemoteConfig but keeps a raw pointer, through which the tests count fetches and
// send answers of a chosen origin. The fake has to be installed before BuildHolder() runs, because
// building the first holder already sends a request. TearDown releases the profile and takes the
// fake out again, since both are shared by the whole process.
class MetagameConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto fake = std::make_unique<engine::FakeRemoteConfig>();
        // Taken before the move empties the unique_ptr; the tests use it only while the fake is
        // installed.
        _Remote = fake.get();
        engine::RemoteConfig::SetCurrent(std::move(fake));
    }
    void TearDown() override {
        game::Profile::Release();
        engine::RemoteConfig::SetCurrent(nullptr);
    }
    DataBase* BuildHolder(const std::string& scene) {
        DataBase* holder = nullptr;
        // The scene data is loaded inside the callback, so a caller gets a holder whose
        // configuration is already filled. The pointer returned is the component made here,
        // whether or not it became DataBase::Instance; the test with two live holders depends on
        // that.
        _Harness.BuildScene(scene, [&](engine::Scene&) {
            holder = engine::GameObject::Create("DataBase")->AddComponent<DataBase>();
            holder->MetagameConfig_.LoadSceneData(DataBase::SceneDataPath());
        });
        return holder;
    }

    testing_support::Harness _Harness;
    engine::FakeRemoteConfig* _Remote = nullptr;
};

}  // namespace

TEST_F(MetagameConfigTest, HolderTakesTheShippedDataAndAsksForRemoteSettings) {
    DataBase* holder = BuildHolder("Loader");
    ASSERT_EQ(DataBase::Instance.Get(), holder);
    const auto& config = DataBase::MetagameConfig();
    EXPECT_FALSE(config.Levels.empty());
    EXPECT_EQ(config.Levels[0].Config.GameType, game::LocationGameType::Differences);
    EXPECT_EQ(config.RateUsLevel, 5);
    EXPECT_EQ(config.StableVersion(), "");
    // The test asks for nothing itself: building the holder sent this one request. No profile was
    // initialised, and the level goes out as 0.
    EXPECT_EQ(_Remote->fetchCount, 1);
    EXPECT_EQ(_Remote->lastUserAttributes, (nlohmann::json{{"expansionFlag", false}}));
    EXPECT_EQ(_Remote->lastAppAttributes, (nlohmann::json{{"level", 0}, {"score", 0}, {"appVersion", ""}}));
    EXPECT_EQ(DataBase::Validate(), "Success!");
    EXPECT_EQ(_Harness.log().Count(LogLevel::Error), 0);
}

TEST_F(MetagameConfigTest, AnswersLogTheirOriginAndOnlyChangeSuppliedKeys) {
    BuildHolder("Loader");
    // This reference is taken before the answers and read after them, so they have to change the
    // live record in place.
    auto& config = DataBase::MetagameConfig();
    const struct {
        ConfigOrigin origin;
        const char* line;
    } origins[] = {
        {ConfigOrigin::Remote, "New settings loaded this session; update values accordingly."},
        {ConfigOrigin::Cached,
         "No settings loaded this session; using cached values from a previous session."},
        {ConfigOrigin::Default, "No settings loaded this session; using default values."},
    };
    // The log is cleared in each round so that the exact comparison sees the two lines of one
    // answer. The empty object supplies no key, which is why the values checked after the loop are
    // still 5 and 3.
    for (const auto& o : origins) {
        _Harness.log().Clear();
        _Remote->Answer(o.origin, nlohmann::json::object());
        EXPECT_EQ(_Harness.log().Texts(LogLevel::Info),
                  (std::vector<std::string>{"Received remote settings", o.line}));
    }
    EXPECT_EQ(config.RateUsLevel, 5);
    EXPECT_EQ(config.InitialFreeHints, 3);

    _Remote->Answer(ConfigOrigin::Remote, {{"RateUsLevelsInterval", 4},
                                           {"StableVersionGooglePlay", "1.2.3"},
                                           {"LastContentVersionGooglePlay", "1.3.0"},
                                           {"InitialFreeHints", "many"}});
    EXPECT_EQ(config.RateUsLevel, 5);  // absent: keeps its value
    EXPECT_EQ(config.RateUsLevelsInterval, 4);
    EXPECT_EQ(config.InitialFreeHints, 3);  // wrong type: logged, treated as absent
    EXPECT_TRUE(_Harness.log().ContainsFragment(LogLevel::Error, "<InitialFreeHints>"));
    // The getter without a store in its name gives the Google Play value here, while the App Store
    // field stays empty because its key was not in the answer.
    EXPECT_EQ(config.StableVersion(), "1.2.3");
    EXPECT_EQ(config.LastContentVersion(), "1.3.0");
    EXPECT_EQ(config._StableVersionAppStore, "");
}

TEST_F(MetagameConfigTest, SecondLiveHolderStaysIdleAndALaterOneTakesOver) {
    DataBase* first = BuildHolder("Loader");
    // The first holder is still alive, so this one logs an error, leaves Instance alone and sends
    // no request: the fetch count stays at 1.
    DataBase* second = BuildHolder("Other");
    EXPECT_TRUE(_Harness.log().Contains(LogLevel::Error, "DataBase::Instance is not null"));
    EXPECT_EQ(DataBase::Instance.Get(), first);
    EXPECT_NE(DataBase::Instance.Get(), second);
    EXPECT_EQ(_Remote->fetchCount, 1);

    // The holder must be gone before the next one is built, or the third would stay idle like the
    // second. The count of 2 below is one fetch by the first holder and one by the third.
    engine::DestroyImmediate(first->gameObject());
    DataBase* third = BuildHolder("Later");
    EXPECT_EQ(DataBase::Instance.Get(), third);
    EXPECT_EQ(_Remote->fetchCount, 2);
    // The destroyed holder's subscription is gone with it; the live one still hears answers.
    _Remote->Answer(ConfigOrigin::Remote, {{"RateUsLevel", 9}});
    EXPECT_EQ(DataBase::MetagameConfig().RateUsLevel, 9);
}

TEST_F(MetagameConfigTest, AllLevelsCompletedAtTheLevelCount) {
    BuildHolder("Loader");
    const int count = static_cast<int>(DataBase::MetagameConfig().Levels.size());
    game::Profile::Initialize();
    // Level counts completed levels, so count - 1 leaves one to play. With 20 levels, 19 is not
    // complete, while 20 and 23 both are: a level beyond the count is accepted too.
    game::Profile::Data().Level = count - 1;
    EXPECT_FALSE(game::Profile::IsAllLevelCompleted());
    game::Profile::Data().Level = count;
    EXPECT_TRUE(game::Profile::IsAllLevelCompleted());
    game::Profile::Data().Level = count + 3;
    EXPECT_TRUE(game::Profile::IsAllLevelCompleted());
}

TEST_F(MetagameConfigTest, BadSceneDataNamesTheFileAndField) {
    testing_support::TempDir dir;
    const std::string path = dir.File("metagame.json");
    // The temporary stream is closed at the end of this statement, so the whole text is in the
    // file before it is loaded.
    std::ofstream(path) << R"({"RateUsLevel": "five", "MaxInvite": 7,
        "Levels": [{"LocationID": "A", "Config": {"GameType": "Puzzle", "CustomSeed": 4}}, 5]})";
    game::MetagameConfig config;
    // A bad field does not fail the load. RateUsLevel keeps 5 because "five" is not a number, and
    // MaxInvite still takes its 7.
    EXPECT_TRUE(config.LoadSceneData(path));
    EXPECT_EQ(config.RateUsLevel, 5);
    EXPECT_EQ(config.MaxInvite, 7);
    // The stray 5 in the array keeps its place as an entry, so the indexes in the messages match
    // the positions in the file.
    ASSERT_EQ(config.Levels.size(), 2u);
    EXPECT_EQ(config.Levels[0].Config.CustomSeed, 4);
    EXPECT_TRUE(_Harness.log().ContainsFragment(LogLevel::Error, path + ": field <RateUsLevel>"));
    EXPECT_TRUE(_Harness.log().ContainsFragment(LogLevel::Error, "Levels[0].Config: field <GameType>"));
    EXPECT_TRUE(_Harness.log().ContainsFragment(LogLevel::Error, "Levels[1]: not an object"));

    // Only here does the load return false: there is no file to read.
    EXPECT_FALSE(config.LoadSceneData(dir.File("missing.json")));
    EXPECT_TRUE(_Harness.log().ContainsFragment(LogLevel::Error, "missing.json"));
}
