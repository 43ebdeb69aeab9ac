// The shop as a player uses it: the day's free hint and its countdown on the session timer's tick, the
// hint for a video, the no-video message, and the two close notices.

#include <gtest/gtest.h>

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/sdk/FakeAdMediation.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/HelperManager.h"
#include "game/localization/Localization.h"
#include "game/monetisation/AdsManager.h"
#include "game/monetisation/ShopDialog.h"
#include "game/profile/Profile.h"
#include "game/services/CustomAnalytics.h"
#include "game/ui/GameDialogs.h"
#include "game/ui/MessageBoxDialog.h"
#include "tests/support/Harness.h"

namespace {

using game::ShopDialog;

// Runs the shop in a small scene of its own, with fake ads, a fresh profile and a recorder of
// analytics event names. SetUp installs the ads and the profile before the scene is built, then
// builds the shop into the dialogs' layer. Tests press the shop's handlers directly, step the
// harness to let animations and the one-second tick run, and compare the display with the profile.
// TearDown takes these shared pieces down again.
class ShopDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto ads = std::make_unique<engine::FakeAdMediation>();
        fake = ads.get();
        engine::AdMediation::SetCurrent(std::move(ads));
        game::Profile::Release();
        game::Profile::Initialize();
        // Zero means no wait is left, so the shop opens with the free hint on offer.
        game::Profile::Data().NextFreeHintTimer = 0;
        game::Profile::Data().FreeHint = 0;
        harness.BuildScene("Shop", [](engine::Scene& scene) {
            game::Localization::AddTo(scene);
            engine::GameObject* services = scene.CreateRoot("Services");
            services->AddComponent<game::HelperManager>();
            services->AddComponent<game::AdsManager>();
            engine::GameObject* canvas = scene.CreateRoot("Canvas");
            engine::RectTransform::GetOrAdd(canvas);
            canvas->AddComponent<engine::Canvas>();
            canvas->AddComponent<engine::GraphicRaycaster>();
            const game::GameDialogs::Built built = game::GameDialogs::Build(canvas);
            ShopDialog::Build(built.Layer.Get());
        });
        fake->Complete();
        harness.Step();
        shop = ShopDialog::Instance();
        ASSERT_NE(shop, nullptr);
        // The handler captures this fixture, so the token is kept for TearDown to remove it before
        // the fixture is gone.
        token = game::CustomAnalytics::LogEvent.Add(
            [this](std::string_view name, std::span<const std::string_view>) { events.emplace_back(name); });
    }
    void TearDown() override {
        game::CustomAnalytics::LogEvent.Remove(token);
        game::Profile::Release();
        engine::AdMediation::SetCurrent(nullptr);
    }

    // Asks for activeInHierarchy, so an object under a hidden parent counts as not shown; an empty
    // reference does too.
    bool Shown(const engine::WeakRef<engine::GameObject>& o) const { return o && o->activeInHierarchy(); }
    std::string TimerText() const { return shop->_freeHintTimerText->text(); }

    testing_support::Harness harness;
    engine::FakeAdMediation* fake = nullptr;
    ShopDialog* shop = nullptr;
    engine::EventToken token;
    std::vector<std::string> events;
};

TEST_F(ShopDialogTest, TheFreeHintIsTakenOnceThenTheCountdownRunsOnTheTickUntilItIsBack) {
    EXPECT_FALSE(shop->IsVisible()) << "hidden until opened";
    shop->Show();
    harness.StepSeconds(0.5);
    EXPECT_TRUE(Shown(shop->_freeHintButton));
    EXPECT_TRUE(Shown(shop->_freeHintNotification));
    EXPECT_FALSE(Shown(shop->_freeHintTimer));
    EXPECT_TRUE(game::Profile::Data().FirstOpenShop);

    shop->OnFreeHint();
    shop->OnFreeHint();  // a second press before the display changed gives nothing more
    EXPECT_EQ(game::Profile::Data().FreeHint, 1);
    // The wait is a whole day: 24 * 3600 = 86400 seconds, which the label below shows as 24h0m.
    EXPECT_EQ(game::Profile::Data().NextFreeHintTimer, ShopDialog::FreeHintSeconds);
    EXPECT_NE(game::Profile::StoredText().find("<NextFreeHintTimer>86400<"), std::string::npos)
        << "saved at once";
    EXPECT_FALSE(Shown(shop->_freeHintButton));
    EXPECT_TRUE(Shown(shop->_freeHintTimer));
    EXPECT_EQ(TimerText(), "24h0m");
    // The second press must leave no event either, or the statistics would count two hints for
    // one.
    EXPECT_EQ(std::count(events.begin(), events.end(), "free_hint_by_timer"), 1);

    // The countdown follows the once-a-second tick.
    struct Case {
        int left;
        const char* text;
    };
    // Each case sets the seconds left and lets one tick take one off: 5401 becomes 5400, or 1h30m;
    // 76 becomes 75, or 1m15s; 10 becomes 9, or 0m9s. From an hour up the label shows hours and
    // minutes, below that minutes and seconds.
    for (const Case& c : {Case{5401, "1h30m"}, Case{76, "1m15s"}, Case{10, "0m9s"}}) {
        game::Profile::Data().NextFreeHintTimer = c.left;
        harness.StepSeconds(1.0);
        EXPECT_EQ(TimerText(), c.text);
    }
    // One tick takes this to zero, which must swap the timer for the button without the shop being
    // reopened.
    game::Profile::Data().NextFreeHintTimer = 1;
    harness.StepSeconds(1.0);
    EXPECT_TRUE(Shown(shop->_freeHintButton)) << "back on the tick that ends the countdown";
    EXPECT_FALSE(Shown(shop->_freeHintTimer));
}

TEST_F(ShopDialogTest, AVideoGivesAHintAndWithoutOneTheMessageSaysSo) {
    shop->Show();
    harness.StepSeconds(0.5);
    // The fake has not reported a loaded video yet, so this press must end in the message and not
    // in a show.
    shop->OnVideo();
    harness.StepSeconds(0.5);
    game::MessageBoxDialog* box = game::MessageBoxDialog::Instance();
    ASSERT_TRUE(box && box->IsVisible());
    EXPECT_EQ(fake->showCount, 0);
    EXPECT_EQ(game::Profile::Data().FreeHint, 0);
    box->OnOK();
    harness.StepSeconds(0.5);

    fake->Loaded();
    shop->OnVideo();
    ASSERT_EQ(fake->showCount, 1);
    EXPECT_EQ(game::AdsManager::Instance()->CurrentPlacement(), game::AdsConfig::AdsPlacement::shop);
    // The reward arrives while the video is still up and Hidden ends it; the hint is checked with
    // no step in between.
    fake->Rewarded();
    fake->Hidden();
    EXPECT_EQ(game::Profile::Data().FreeHint, 1);
    EXPECT_EQ(shop->HintCountText->text(), "1");
    EXPECT_EQ(std::count(events.begin(), events.end(), "hint_shop_ad"), 1);
    EXPECT_TRUE(shop->IsVisible()) << "the shop stays open";

    // Closed before the reward: nothing.
    fake->Loaded();
    shop->OnVideo();
    fake->Hidden();
    // A reward may still come for LateRewardSeconds after the video closes, so the count is
    // checked only once that wait is over. It stays at the 1 from the first video.
    harness.StepSeconds(game::AdsManager::LateRewardSeconds + 0.2);
    EXPECT_EQ(game::Profile::Data().FreeHint, 1);
}

TEST_F(ShopDialogTest, TheCloseButtonTellsBeforeAndAfterTheAnimationAndAWinOnlyAfter) {
    // Both passes use the same shop, so this also shows that it can be opened and closed again.
    for (bool byWin : {false, true}) {
        SCOPED_TRACE(byWin ? "win" : "close button");
        std::vector<std::string> notices;
        shop->BeforeClosedEvent.AddOnce([&] { notices.push_back("before"); });
        shop->ClosedEvent.AddOnce([&] { notices.push_back("closed"); });
        shop->Show();
        harness.StepSeconds(0.5);
        if (byWin)
            shop->OnWin();
        else
            shop->OnResume();
        // Checked before any step: the close button has given its first notice at once, while a
        // win has given none.
        EXPECT_EQ(notices, byWin ? std::vector<std::string>{} : std::vector<std::string>{"before"});
        harness.StepSeconds(0.5);
        EXPECT_FALSE(shop->IsVisible());
        EXPECT_EQ(notices.back(), "closed");
        // In the win pass the one-time handler has not fired and is still registered. It refers to
        // this pass's local list, so it must not outlive the loop body.
        shop->BeforeClosedEvent.Clear();
    }
}

}  // namespace
