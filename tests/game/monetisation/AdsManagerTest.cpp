// The rewarded videos' show protocol as the hint button and the shop rely on it, played against the
// ad service's test double: the order of the callbacks, the reports, the counters and the save, the
// music held during a video, refused second shows and the reload back-off.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/sdk/FakeAdMediation.h"
#include "game/audio/Music.h"
#include "game/monetisation/AdsManager.h"
#include "game/profile/Profile.h"
#include "game/services/CustomAnalytics.h"
#include "tests/support/Harness.h"

namespace {

using game::AdsManager;
using Placement = game::AdsConfig::AdsPlacement;

// Puts the test double in place of the ad service and records two things in order: the callbacks a
// caller gets (calls) and the video reports sent to analytics (reports). A test drives the double
// by hand, so it decides when each notice arrives.
class AdsManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto ads = std::make_unique<engine::FakeAdMediation>();
        // Ownership moves to AdMediation on the next line; this plain pointer stays usable until
        // TearDown replaces the service.
        fake = ads.get();
        // Set before the scene is built, so that the manager meets the double and not another
        // service.
        engine::AdMediation::SetCurrent(std::move(ads));
        // Release before Initialize drops any profile left in memory, so the tests that expect
        // counters to start from zero can do so.
        game::Profile::Release();
        game::Profile::Initialize();
        harness.BuildScene("Loader", [this](engine::Scene& scene) {
            engine::GameObject* audio = scene.CreateRoot("Audio");
            auto* source = audio->AddComponent<engine::AudioSource>();
            music = audio->AddComponent<game::Music>();
            music->BackgroundAudioSource = source;
            manager = scene.CreateRoot("Services")->AddComponent<AdsManager>();
        });
        fake->Complete();
        harness.Step();
        // Listens only once the scene is up, so reports holds just what the shows themselves send.
        token = game::CustomAnalytics::LogEvent.Add(
            [this](std::string_view name, std::span<const std::string_view> params) {
                if (name.substr(0, 9) != "video_ads") return;
                std::string line(name);
                // The parameters are a flat list of names and values in turn, hence the step of
                // two; the bound also skips a last name without a value. Only placement and result
                // are kept, giving lines such as "video_ads_watch shop canceled".
                for (std::size_t i = 0; i + 1 < params.size(); i += 2)
                    if (params[i] == "placement" || params[i] == "result")
                        line += " " + std::string(params[i + 1]);
                reports.push_back(line);
            });
    }
    void TearDown() override {
        // The listener captures this fixture, so it has to go before the fixture does.
        game::CustomAnalytics::LogEvent.Remove(token);
        game::Profile::Release();
        engine::AdMediation::SetCurrent(nullptr);
    }

    // Shows a video for the hint button with recording callbacks.
    void Show(Placement placement = Placement::get_hint) {
        manager->ShowRewardedVideo(
            placement, [this] { calls.push_back("rewarded"); }, [this] { calls.push_back("started"); },
            [this] { calls.push_back("ended"); }, [this](bool) { calls.push_back("error"); });
    }

    testing_support::Harness harness;
    engine::FakeAdMediation* fake = nullptr;
    AdsManager* manager = nullptr;
    game::Music* music = nullptr;
    engine::EventToken token;
    std::vector<std::string> calls;
    std::vector<std::string> reports;
};

TEST_F(AdsManagerTest, AWatchedVideoRewardsOnceWhicheverNoticeComesFirst) {
    struct Case {
        const char* name;
        bool rewardAfterClose;
        double wait;  // seconds between the close and the reward notice
    };
    for (const Case& c : {Case{"reward, then close", false, 0.0}, Case{"close, then reward", true, 0.0},
                          Case{"close, reward a moment later", true, 0.5}}) {
        SCOPED_TRACE(c.name);
        calls.clear();
        reports.clear();
        // The three cases share one profile, so the counter is compared with its value at the
        // start of the case.
        const int watched = game::Profile::Data().rewarded_ads_watched;
        fake->Loaded();
        ASSERT_TRUE(manager->IsRewardedVideoReady());
        Show();
        EXPECT_GT(fake->showCount, 0);
        fake->Displayed();
        if (!c.rewardAfterClose) fake->Rewarded();
        fake->Hidden();
        if (c.rewardAfterClose) {
            // The wait has to stay below LateRewardSeconds, otherwise the reward would come too
            // late to count.
            harness.StepSeconds(c.wait);
            fake->Rewarded();
        }
        fake->Rewarded();  // a repeated notice changes nothing
        // Runs past the time allowed for a late reward, so a second reward or a second end would
        // have shown up by now.
        harness.StepSeconds(AdsManager::LateRewardSeconds + 0.5);
        // The order is the same in all three cases: after a close the end is held back until the
        // reward arrives or the wait runs out, so a caller gets "rewarded" before "ended".
        EXPECT_EQ(calls, (std::vector<std::string>{"started", "rewarded", "ended"}));
        EXPECT_EQ(reports, (std::vector<std::string>{"video_ads_available get_hint success",
                                                     "video_ads_started get_hint start",
                                                     "video_ads_watch get_hint watched"}));
        EXPECT_EQ(game::Profile::Data().rewarded_ads_watched, watched + 1);
        // The "<" after the number keeps a count of 1 from matching a stored 10.
        EXPECT_NE(
            game::Profile::StoredText().find("<rewarded_ads_watched>" + std::to_string(watched + 1) + "<"),
            std::string::npos)
            << "saved at once";
        EXPECT_FALSE(manager->IsShowing());
    }
}

TEST_F(AdsManagerTest, AVideoClosedEarlyOrFailingGivesNoRewardAndLoadsTheNext) {
    // Closed, and no reward even a little later.
    fake->Loaded();
    Show(Placement::shop);
    // Taken after the show, so the difference counts only the loads asked for once the video is
    // over.
    const int loadsBefore = fake->loadCount;
    fake->Hidden();
    harness.StepSeconds(AdsManager::LateRewardSeconds + 0.2);
    // The wait has run out and the show has ended as canceled; a reward arriving now changes
    // neither the callbacks nor the counter.
    fake->Rewarded();
    EXPECT_EQ(calls, (std::vector<std::string>{"started", "ended"}));
    EXPECT_EQ(reports.back(), "video_ads_watch shop canceled");
    EXPECT_EQ(game::Profile::Data().rewarded_ads_watched, 0);
    EXPECT_EQ(fake->loadCount, loadsBefore + 1);

    // Failing to display: the end callback resumes the caller, no report of a watch.
    calls.clear();
    reports.clear();
    fake->Loaded();
    Show();
    fake->DisplayFailed();
    EXPECT_EQ(calls, (std::vector<std::string>{"started", "ended"}));
    // Only the available and started reports; a video that could not be displayed is reported
    // neither as watched nor as canceled.
    EXPECT_EQ(reports.size(), 2u);
    EXPECT_EQ(fake->loadCount, loadsBefore + 2);

    // Nothing loaded: no callback at all, one report with the placement of no show.
    calls.clear();
    reports.clear();
    // The double has no video ready after the failure, so the caller gets no callback, not even
    // the error one.
    Show();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(reports, (std::vector<std::string>{"video_ads_available none not_available"}));
}

TEST_F(AdsManagerTest, ASecondShowWhileOneIsUpIsRefusedAndTheFirstCallerStillEnds) {
    fake->Loaded();
    Show();
    // Makes the double claim another video is ready, so the refusal can only come from the show in
    // progress.
    fake->ready = true;
    std::vector<std::string> second;
    manager->ShowRewardedVideo(
        Placement::shop, [&] { second.push_back("rewarded"); }, [&] { second.push_back("started"); },
        [&] { second.push_back("ended"); }, [&](bool) { second.push_back("error"); });
    EXPECT_EQ(second, (std::vector<std::string>{"error"}));
    EXPECT_EQ(fake->showCount, 1);
    fake->Rewarded();
    fake->Hidden();
    EXPECT_EQ(calls, (std::vector<std::string>{"started", "rewarded", "ended"}));
    // The refused call asked for the shop; the report still carries the first caller's placement.
    EXPECT_EQ(reports.back(), "video_ads_watch get_hint watched");
}

TEST_F(AdsManagerTest, FailedLoadsAreRetriedWithADoublingWaitThatStartsOverAfterALoad) {
    // When each reload is asked for, in seconds after the failure before it.
    auto nextReload = [&] {
        // Fails a load, then runs time in slices of half a second until the load count moves.
        // Multiples of 0.5 are exact in a double, so the waits can be compared for equality; the
        // limit of 200 seconds ends the loop if no reload comes.
        const int before = fake->loadCount;
        fake->LoadFailed();
        double waited = 0.0;
        while (fake->loadCount == before && waited < 200.0) {
            harness.StepSeconds(0.5, 0.05);
            waited += 0.5;
        }
        return waited;
    };
    std::vector<double> waits;
    for (int i = 0; i < 7; ++i) waits.push_back(nextReload());
    // The wait doubles from 3 seconds up to 48; the next would be 96 but is held at 60, and stays
    // there.
    EXPECT_EQ(waits, (std::vector<double>{3.0, 6.0, 12.0, 24.0, 48.0, 60.0, 60.0}));
    fake->Loaded();
    fake->ready = false;  // shown elsewhere; the unit is empty again
    EXPECT_EQ(nextReload(), 3.0);
}

TEST_F(AdsManagerTest, TheMusicIsHeldWhileAVideoIsUp) {
    EXPECT_FALSE(music->IsOff());
    fake->Loaded();
    Show();
    EXPECT_TRUE(music->IsOff());
    fake->Hidden();
    EXPECT_FALSE(music->IsOff()) << "back on at the close, before the wait for a late reward";
    // Lets the first show end completely, since after the close it still waits for a late reward.
    harness.StepSeconds(AdsManager::LateRewardSeconds + 0.2);

    fake->Loaded();
    Show();
    EXPECT_TRUE(music->IsOff());
    // A failed display never sends the close notice, so this path has to bring the music back by
    // itself.
    fake->DisplayFailed();
    EXPECT_FALSE(music->IsOff());
}

TEST_F(AdsManagerTest, ClicksAreCountedInTheProfile) {
    fake->Loaded();
    Show();
    // Clicks are counted one by one, even several within the same video.
    for (int i = 0; i < 3; ++i) fake->Clicked();
    EXPECT_EQ(game::Profile::Data().rewarded_clicked, 3);
}

}  // namespace
