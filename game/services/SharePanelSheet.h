#pragma once
// The desktop's share sheet: the game's own share panel, made under the live dialog layer the first time
// a scene shares.

#include "engine/sdk/ShareSheet.h"

namespace game {

class SharePanelSheet final : public engine::ShareSheet {
public:
    void Share(const engine::ShareRequest& request, std::function<void(bool)> closed) override;
};

}  // namespace game
