#pragma once
// Test double of the ad-mediation service: the test decides when (or whether) the initialisation
// completes.

#include "engine/sdk/AdMediation.h"

namespace engine {

class FakeAdMediation final : public AdMediation {
public:
    /// Records the request; nothing is reported until Complete().
    void Init() override { ++initCount; }
    /// Completes the initialisation now (raises InitializedEvent once).
    void Complete() { ReportInitialized(); }
    const std::string& key() const { return sdkKey(); }

    int initCount = 0;
};

}  // namespace engine
