#pragma once
// Makes the links of a rich-text label clickable: a click on a `<link=...>` span opens the link it
// names, after the game's link check (Links::Open: https, an allowed host, no shell). The label must
// take pointers (its raycastTarget on).

#include <string>

#include "engine/core/WeakRef.h"
#include "engine/scene/Component.h"
#include "engine/ui/IPointerClickHandler.h"

namespace engine {
class Text;
}

namespace game {

class OpenHyperlinks : public engine::Component, public engine::IPointerClickHandler {
public:
    /// Creation: remembers the label on the same object (an error when there is none).
    void Awake() override;
    /// A click on the label: opens the link under the pointer, if any; a refused link is logged.
    void OnPointerClick(engine::PointerEventData& eventData) override;

    /// The link id the last click opened or tried to open ("" when it hit no link).
    const std::string& LastLink() const { return _LastLink; }

private:
    engine::WeakRef<engine::Text> _Label;
    std::string _LastLink;
};

}  // namespace game
