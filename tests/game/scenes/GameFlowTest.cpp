#include <gtest/gtest.h>

#include "engine/scene/SceneManager.h"
#include "engine/storage/KeyValueStore.h"
#include "game/common/GameOptions.h"
#include "game/common/SceneName.h"
#include "game/level/HogScene.h"
#include "game/profile/Profile.h"
#include "game/scenes/GameFlow.h"
#include "game/scenes/GameScenes.h"
#include "tests/support/Harness.h"

using game::GameFlow;

TEST(GameFlow, NextLevelIsTheFirstUncompletedThenARandomEarlierOne) {
    EXPECT_EQ(GameFlow::NextLevelIndex(0, 20), 0);
    EXPECT_EQ(GameFlow::NextLevelIndex(7, 20), 7);
    for (int i = 0; i < 200; ++i) {
        const int replay = GameFlow::NextLevelIndex(20, 20);
        ASSERT_GE(replay, 0);
        ASSERT_LT(replay, 19);
    }
    EXPECT_EQ(GameFlow::NextLevelIndex(3, 1), 0);
    EXPECT_EQ(GameFlow::NextLevelIndex(0, 0), -1);
}

// A new player: the title, then the first level; finding its differences completes it, saves the
// profile and opens the second level.
TEST(GameFlow, APlayerGoesFromTheTitleThroughTheFirstLevelToTheSecond) {
    testing_support::Harness h;
    game::RegisterGameScenes();
    engine::SceneManager::LoadSceneImmediate(game::kFirstScene);
    h.StepSeconds(GameFlow::TitleSeconds + 0.2);
    ASSERT_NE(engine::SceneManager::GetSceneByName(game::SceneName::Hog), nullptr);
    EXPECT_EQ(game::GameOptions::LocationSceneName(), "park");
    ASSERT_NE(game::HogScene::Instance(), nullptr);
    EXPECT_EQ(game::HogScene::Instance()->TotalItems(), 5);

    h.Step(40);                           // the opening zoom
    game::HogScene::Instance()->Win();    // every difference found
    h.StepSeconds(GameFlow::WinPauseSeconds + 0.2);
    EXPECT_EQ(game::Profile::Data().Level, 1);
    EXPECT_EQ(game::GameOptions::LocationSceneName(), "kitchen");
    EXPECT_NE(engine::KeyValueStore::Default().GetString("ProfileData").find("<Level>1</Level>"), std::string::npos);
    EXPECT_EQ(h.log().Count(engine::LogLevel::Error), 0);
    game::Profile::Release();
    game::GameOptions::Reset();
}
