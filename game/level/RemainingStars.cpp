/*
 * Shows progress towards five found differences: stars start dark and light one per call in list
 * order, while the label is rewritten each frame from the remaining count.
 */
#include "game/level/RemainingStars.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/level/LevelHooks.h"

namespace game {

void RemainingStars::Start() {
    for (auto& star : stars)
        if (auto* go = star.Get()) go->SetActive(false);
}

void RemainingStars::Update() {
    engine::Text* label = RemainingText.Get();
    if (!label) return;
    // With no hook set, 5 remaining reads as 0/5; 2 remaining gives 3/5.
    const int remaining = LevelHooks::RemainingCount ? LevelHooks::RemainingCount() : 5;
    label->SetText("<color=#F8E71C>" + std::to_string(5 - remaining) + "<color=#FFFFFF>/" + "5");
}

void RemainingStars::OnGetStar() {
    for (auto& star : stars) {
        auto* go = star.Get();
        if (go && !go->activeSelf()) {
            go->SetActive(true);
            return;
        }
    }
}

}  // namespace game
