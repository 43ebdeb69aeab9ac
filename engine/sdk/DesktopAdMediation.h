#pragma once
// The desktop ad-mediation service: nothing to reach over the network, so an initialisation completes
// at the start of the next frame (or after `initFrames` frames). A key that is not 86 characters of the
// URL-safe base64 alphabet is reported as an error (without the key itself).

#include "engine/sdk/AdMediation.h"

namespace engine {

class DesktopAdMediation final : public AdMediation {
public:
    explicit DesktopAdMediation(int initFrames = 1) : _InitFrames(initFrames < 1 ? 1 : initFrames) {}
    ~DesktopAdMediation() override;

    /// Checks the key and schedules the initialised notification.
    void Init() override;

    /// Whether a key has the form the mediation service issues (86 URL-safe base64 characters).
    static bool IsWellFormedKey(const std::string& key);

private:
    int _InitFrames;
    int _System = 0;
};

}  // namespace engine
