// The desktop ad-mediation service reports its initialisation on the next frame and never logs the key.

#include <gtest/gtest.h>

#include "engine/sdk/DesktopAdMediation.h"
#include "engine/sdk/FakeAdMediation.h"
#include "tests/support/Harness.h"

TEST(AdMediation, DesktopServiceIsReadyOnTheNextFrameOnce) {
    testing_support::Harness h;
    engine::DesktopAdMediation ads;
    int ready = 0;
    ads.InitializedEvent.Add([&] { ++ready; });
    const std::string key(86, 'k');
    ads.SetSdkKey(key);
    ads.Init();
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
    for (const std::string& key :
         {std::string(), std::string(85, 'a'), std::string(85, 'a') + "+", std::string(86, '=')}) {
        EXPECT_FALSE(engine::DesktopAdMediation::IsWellFormedKey(key)) << key;
        engine::DesktopAdMediation ads;
        ads.SetSdkKey(key);
        ads.Init();
    }
    EXPECT_EQ(h.log().Count(engine::LogLevel::Error), 4);
    for (const std::string& text : h.log().Texts(engine::LogLevel::Error))
        EXPECT_EQ(text.find("aaaa"), std::string::npos);
    EXPECT_TRUE(
        engine::DesktopAdMediation::IsWellFormedKey(std::string(40, 'A') + std::string(40, 'z') + "0-_9aZ"));
}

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
