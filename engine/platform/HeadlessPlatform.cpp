#include "engine/core/DateTime.h"
#include "engine/platform/Platform.h"

namespace engine {

namespace {

class HeadlessPlatform final : public Platform {
public:
    bool Init(const RunOptions&) override { return true; }
    void PumpEvents() override {}
    void Present() override {}
    double Now() override { return DateTime::MonotonicSeconds(); }
    void SleepFor(double) override {}
    void Shutdown() override {}
};

}  // namespace

std::unique_ptr<Platform> CreateHeadlessPlatform() { return std::make_unique<HeadlessPlatform>(); }

}  // namespace engine
