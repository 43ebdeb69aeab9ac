/*
 * Turns a click into the link id under the pointer and hands it to Links::Open. _LastLink is
 * rewritten on each click, so a miss empties it.
 */
#include "game/ui/OpenHyperlinks.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"
#include "game/common/Links.h"

namespace game {

void OpenHyperlinks::Awake() {
    _Label = gameObject()->GetComponent<engine::Text>();
    if (!_Label) engine::Log::Error("Links without a label <" + name() + ">");
}

void OpenHyperlinks::OnPointerClick(engine::PointerEventData& eventData) {
    const engine::Text* label = _Label.Get();
    // A missing label counts as a miss and opens nothing.
    _LastLink = label ? label->FindLinkAt(eventData.position) : std::string();
    if (!_LastLink.empty()) Links::Open(_LastLink);
}

}  // namespace game
