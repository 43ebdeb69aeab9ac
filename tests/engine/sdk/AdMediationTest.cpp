// The desktop ad-mediation service reports its initialisation on the next frame and never logs the key.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sdk/DesktopAdMediation.h"
#include "engine/sdk/FakeAdMediation.h"
#include "tests/support/Harness.h"

// Counts the notices rather than using a flag, so that a repeated one would be noticed.
TEST(AdMediation, DesktopServiceIsReadyOnTheNextFrameOnce) {
    testing_support::Harness h;
    engine::DesktopAdMediation ads;
    int ready = 0;
    ads.InitializedEvent.Add([&] { ++ready; });
    // 86 letters, a length and alphabet that IsWellFormedKey accepts.
    const std::string key(86, 'k');
    ads.SetSdkKey(key);
    ads.Init();
    // The second call must not bring a second notice, neither in the next frame nor in the three
    // after that.
    ads.Init();
    EXPECT_EQ(ready, 0);
    h.Step(1);
    EXPECT_EQ(ready, 1);
    EXPECT_TRUE(ads.isInitialized());
    h.Step(3);
    EXPECT_EQ(ready, 1);
    EXPECT_EQ(h.log().Count(engine::LogLevel::Error), 0);
}

TEST(AdMediation, AMalformedKeyIsReportedWithoutTheKey) {
    testing_support::Harness h;
    // In turn: empty, one character short, the right length with a character that is not accepted,
    // and the right length made of nothing but such characters.
    for (const std::string& key :
         {std::string(), std::string(85, 'a'), std::string(85, 'a') + "+", std::string(86, '=')}) {
        EXPECT_FALSE(engine::DesktopAdMediation::IsWellFormedKey(key)) << key;
        engine::DesktopAdMediation ads;
        ads.SetSdkKey(key);
        ads.Init();
    }
    // One error for each of the four keys.
    EXPECT_EQ(h.log().Count(engine::LogLevel::Error), 4);
    for (const std::string& text : h.log().Texts(engine::LogLevel::Error))
        EXPECT_EQ(text.find("aaaa"), std::string::npos);
    // 40 + 40 + 6 = 86 characters, covering upper and lower case letters, digits, the hyphen and
    // the underscore.
    EXPECT_TRUE(
        engine::DesktopAdMediation::IsWellFormedKey(std::string(40, 'A') + std::string(40, 'z') + "0-_9aZ"));
}

// Needs no harness: the fake does not wait for a frame but for Complete, and a second Complete
// raises no second notice.
TEST(AdMediation, FakeServiceCompletesWhenTheTestSays) {
    engine::FakeAdMediation ads;
    int ready = 0;
    ads.InitializedEvent.Add([&] { ++ready; });
    ads.Init();
    EXPECT_EQ(ads.initCount, 1);
    EXPECT_EQ(ready, 0);
    ads.Complete();
    ads.Complete();
    EXPECT_EQ(ready, 1);
}

TEST(AdMediation, DesktopVideosLoadSlowlyFailAtTheirRateAndRewardOnlyWhenPlayedToTheEnd) {
    testing_support::Harness h;
    engine::DesktopAdMediation::Settings settings;
    settings.LoadSeconds = 2.f;
    settings.FailureRate = 0.5f;
    engine::DesktopAdMediation ads(1, settings);
    std::vector<std::string> notices;
    ads.RewardedAdLoadedEvent.Add(
        [&](const std::string&, const engine::AdInfo&) { notices.push_back("loaded"); });
    ads.RewardedAdLoadFailedEvent.Add(
        [&](const std::string&, const engine::AdError&) { notices.push_back("failed"); });
    ads.RewardedAdFailedToDisplayEvent.Add(
        [&](const std::string&, const engine::AdError&, const engine::AdInfo&) {
            notices.push_back("display failed");
        });
    ads.RewardedAdDisplayedEvent.Add(
        [&](const std::string&, const engine::AdInfo&) { notices.push_back("displayed"); });
    ads.RewardedAdReceivedRewardEvent.Add([&](const std::string&, const engine::AdReward&,
                                              const engine::AdInfo&) { notices.push_back("reward"); });
    ads.RewardedAdHiddenEvent.Add(
        [&](const std::string&, const engine::AdInfo&) { notices.push_back("hidden"); });

    // Every other load fails; each takes its two seconds.
    for (const char* expected : {"loaded", "failed"}) {
        notices.clear();
        if (ads.IsRewardedAdReady("unit")) {
            engine::DesktopAdMediation::SetPlayer({});
            ads.ShowRewardedAd("unit");  // no player: the display fails and the unit is empty again
            EXPECT_EQ(notices, (std::vector<std::string>{"display failed"}));
            notices.clear();
        }
        ads.LoadRewardedAd("unit");
        // 1.9 seconds is short of the two-second load and must bring no notice; a further 0.2
        // makes 2.1 and passes it.
        h.StepSeconds(1.9);
        EXPECT_TRUE(notices.empty());
        h.StepSeconds(0.2);
        EXPECT_EQ(notices, (std::vector<std::string>{expected}));
    }

    // Played to the end, then closed: the reward; closed early: none. Late notices of a show do nothing.
    engine::DesktopAdMediation::Video shown;
    // Stands in for a real player: it keeps the video so that the test can call its notices by
    // hand, and returns true to say that it is being shown.
    engine::DesktopAdMediation::SetPlayer([&](const engine::DesktopAdMediation::Video& v) {
        shown = v;
        return true;
    });
    for (bool toTheEnd : {true, false}) {
        // A load may fail, so this repeats until one succeeds; 2.1 seconds is enough for each
        // two-second load to finish.
        while (!ads.IsRewardedAdReady("unit")) {
            ads.LoadRewardedAd("unit");
            h.StepSeconds(2.1);
        }
        notices.clear();
        ads.ShowRewardedAd("unit");
        // A video can be shown once; the unit is empty as soon as the show begins.
        EXPECT_FALSE(ads.IsRewardedAdReady("unit"));
        if (toTheEnd) shown.Completed();
        shown.Closed();
        // Repeats both notices after the show is over. In the second pass this is a Completed that
        // arrives after Closed, and it must not earn the reward.
        shown.Completed();
        shown.Closed();
        const std::vector<std::string> expected =
            toTheEnd ? std::vector<std::string>{"displayed", "reward", "hidden"}
                     : std::vector<std::string>{"displayed", "hidden"};
        EXPECT_EQ(notices, expected);
    }
    // The player is static and refers to the local variable shown, so it must be removed before
    // the test returns.
    engine::DesktopAdMediation::SetPlayer({});
}
