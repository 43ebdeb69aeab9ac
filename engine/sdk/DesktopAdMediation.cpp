#include "engine/sdk/DesktopAdMediation.h"

#include <algorithm>
#include <memory>

#include "engine/core/Log.h"
#include "engine/scene/GameLoop.h"

namespace engine {

DesktopAdMediation::~DesktopAdMediation() {
    if (_System) GameLoop::RemoveSystem(_System);
}

bool DesktopAdMediation::IsWellFormedKey(const std::string& key) {
    return key.size() == 86 && std::all_of(key.begin(), key.end(), [](unsigned char c) {
               return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                      c == '-' || c == '_';
           });
}

void DesktopAdMediation::Init() {
    if (isInitialized() || _System) return;
    if (!IsWellFormedKey(sdkKey()))
        Log::Error("The ad-mediation key of the build is not 86 URL-safe base64 characters; ads stay off");
    // Counted down at the start of each frame; the system removes itself before reporting.
    auto framesLeft = std::make_shared<int>(_InitFrames);
    _System = GameLoop::AddSystem(FramePhase::EarlyUpdate, [this, framesLeft] {
        if (--*framesLeft > 0) return;
        GameLoop::RemoveSystem(_System);
        _System = 0;
        ReportInitialized();
    });
}

}  // namespace engine
