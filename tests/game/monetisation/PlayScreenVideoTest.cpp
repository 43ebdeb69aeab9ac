// The play screen with the game's own wiring (RegisterGameScenes): the shop button opens the shop over
// paused play and clears its mark, and a hint bought with a video is spent at once.

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/sdk/FakeAdMediation.h"
#include "game/level/LocationAPI.h"
#include "game/monetisation/AdsManager.h"
#include "game/monetisation/ShopDialog.h"
#include "game/play/GameDifferencesDialog.h"
#include "game/profile/Profile.h"
#include "game/scenes/GameScenes.h"
#include "tests/game/camera/PreviewFixture.h"

namespace {

// Drives the built play screen against a fake ad service whose steps the tests fire by hand. The
// constructor installs the fake and registers the game's scenes before a level opens; OpenWithShop
// then opens the level and adds an ads manager and a shop beside the screen. The ad callbacks, the
// list of dialogs over play and the current mediation are static, so the destructor clears them
// for the next test.
class PlayScreenVideoTest : public camera_test::PreviewFixture {
protected:
    PlayScreenVideoTest() {
        withScreen = true;
        completedLevels = 5;  // past the first levels' tutorials
        auto ads = std::make_unique<engine::FakeAdMediation>();
        // Taken before the move: ownership passes to AdMediation, and this pointer is for use only
        // until SetCurrent(nullptr).
        fake = ads.get();
        engine::AdMediation::SetCurrent(std::move(ads));
        fake->Complete();
        game::RegisterGameScenes();
    }
    ~PlayScreenVideoTest() override {
        game::GameDialog::Ads = {};
        game::GameDialog::DialogsOverPlay.clear();
        engine::AdMediation::SetCurrent(nullptr);
    }
    // Opens the level with the run-long videos' manager and the shop the game scene has.
    void OpenWithShop() {
        Open();
        ASSERT_NE(screen, nullptr);
        engine::GameObject::Create("Services")->AddComponent<game::AdsManager>();
        // DialogLayer is looked up as a sibling of the screen, so the search starts from the
        // screen's parent.
        engine::GameObject* layer =
            screen->gameObject()->transform().parent()->gameObject()->FindChild("DialogLayer");
        ASSERT_NE(layer, nullptr);
        shop = game::ShopDialog::BuildInPlace(layer);
        harness.Step();
    }

    engine::FakeAdMediation* fake = nullptr;
    game::ShopDialog* shop = nullptr;
};

TEST_F(PlayScreenVideoTest, TheShopButtonOpensTheShopOverPausedPlayAndClearsItsMark) {
    game::Profile::Data().FirstOpenShop = false;
    OpenWithShop();
    ASSERT_TRUE(screen->AlertShop && screen->AlertShop->activeSelf());
    screen->OnShop();
    harness.StepSeconds(0.5);
    EXPECT_TRUE(shop->IsVisible());
    EXPECT_TRUE(screen->IsPaused());
    EXPECT_FALSE(screen->AlertShop->activeSelf());
    shop->OnResume();
    EXPECT_TRUE(screen->IsPaused()) << "until the closing animation has ended";
    harness.StepSeconds(0.5);
    EXPECT_FALSE(shop->IsVisible());
    EXPECT_FALSE(screen->IsPaused());
}

TEST_F(PlayScreenVideoTest, AHintBoughtWithAVideoIsSpentAtOnceAndPlayResumes) {
    game::Profile::Data().FreeHint = 0;
    OpenWithShop();
    // With the stock and the level's own hint both at zero, OnHint has to turn to the video.
    game::LocationAPI::Instance()->LocationFreeHint = 0;
    fake->Loaded();
    const engine::Vector3 start = cam1->transform().position();
    screen->OnHint();
    EXPECT_TRUE(screen->IsPaused());
    EXPECT_EQ(fake->showCount, 1);
    fake->Rewarded();
    fake->Hidden();
    harness.StepSeconds(1.0);
    EXPECT_FALSE(screen->IsPaused());
    EXPECT_EQ(game::Profile::Data().FreeHint, 0) << "the video's hint went to the stock and was spent";
    EXPECT_EQ(game::Profile::Data().rewarded_ads_watched, 1);
    // The stock is zero before and after, so the camera's move is what tells a spent hint from one
    // that was not given.
    EXPECT_NE(cam1->transform().position().x, start.x);
}

}  // namespace
