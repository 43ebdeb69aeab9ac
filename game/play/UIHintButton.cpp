/*
 * Polls the hint sources each frame and touches the widgets only where their state differs.
 */
#include "game/play/UIHintButton.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/common/Globals.h"
#include "game/level/LocationAPI.h"
#include "game/profile/Profile.h"

namespace game {

namespace {

void SetShown(const engine::WeakRef<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* go = object.Get(); go && go->activeSelf() != shown) go->SetActive(shown);
}

}  // namespace

void UIHintButton::Update() {
    // Without a profile or a live level, the missing source counts as zero, so the button falls
    // back to the video offer.
    const int stock = Profile::Instance() ? Profile::Data().FreeHint : 0;
    const LocationAPI* registry = LocationAPI::Instance();
    const int level = registry ? registry->LocationFreeHint : 0;
    const bool atHand = stock > 0 || level > 0;
    SetShown(HintImg, atHand);
    SetShown(PlayImg, !atHand);
    engine::Text* text = HintCountText.Get();
    if (!text) return;
    // A stock of 2 and a level hint of 1 show "3"; with neither, the text is a plus sign and the
    // reward size from Globals.
    const std::string shown =
        atHand ? std::to_string(stock + level) : "+" + std::to_string(Globals::HintsPerRewardedVideo);
    if (text->text() != shown) text->SetText(shown);
}

}  // namespace game
