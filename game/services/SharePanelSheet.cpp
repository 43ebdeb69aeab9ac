/*
 * Opens the current share panel for a request, building one under the live dialog layer when there
 * is none. If no panel can be had, it logs an error and reports false through the closed callback,
 * if given.
 */
#include "game/services/SharePanelSheet.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/services/SharePanel.h"
#include "game/ui/GameDialogs.h"

namespace game {

void SharePanelSheet::Share(const engine::ShareRequest& request, std::function<void(bool)> closed) {
    SharePanel* panel = SharePanel::Instance();
    if (!panel) {
        engine::GameObject* layer = GameDialogs::Live().Layer.Get();
        panel = layer ? SharePanel::Build(layer) : nullptr;
    }
    if (!panel) {
        engine::Log::Error("No share panel in this scene: nothing was shared");
        if (closed) closed(false);
        return;
    }
    panel->Open(request, std::move(closed));
}

}  // namespace game
