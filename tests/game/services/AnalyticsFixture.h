#pragma once
// A game with its analytics wired as at start-up, the five receivers being test doubles: the
// configuration holder with the shipped level list, the service managers on their surviving object,
// a loaded profile, the hub subscribed, the analytics SDK ready and the social SDK initialised.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sdk/FakeAnalyticsSdk.h"
#include "engine/sdk/FakeAppMetricsSdk.h"
#include "engine/sdk/FakeAttributionSdk.h"
#include "engine/sdk/FakeEngineAnalytics.h"
#include "engine/sdk/FakeSocialSdk.h"
#include "tests/support/Harness.h"

namespace analytics_test {

/// The receivers by the names the checks use.
enum class Receiver { Analytics, AppMetrics, Social, Engine, Attribution };
const char* ReceiverName(Receiver r);

class AnalyticsFixture : public ::testing::Test {
public:
    /// Sets the local clock so that the global time is `globalSeconds`.
    static void SetGlobalTime(double globalSeconds);

protected:
    void SetUp() override;
    void TearDown() override;

    /// The recorder of one receiver, once the reports made so far have reached it.
    engine::AnalyticsRecorder& Calls(Receiver r);
    /// Every call of every receiver, in the order they were made, as "receiver:operation:name".
    std::vector<std::string> Trail() const;
    /// Forgets every call made so far.
    void ClearCalls();

    testing_support::Harness harness;
    engine::FakeAnalyticsSdk* analytics = nullptr;
    engine::FakeAppMetricsSdk* appMetrics = nullptr;
    engine::FakeSocialSdk* social = nullptr;
    engine::FakeEngineAnalytics* engineAnalytics = nullptr;
    engine::FakeAttributionSdk* attribution = nullptr;
    engine::GameObject* services = nullptr;
};

}  // namespace analytics_test
