#pragma once
// The rating offer: rate sends the player to the store page and stops the offer for good; closing
// leaves it to come back at the next due level. Both answers are reported.

#include "engine/core/WeakRef.h"
#include "game/ui/ModalDialog.h"

namespace engine {
class Text;
}

namespace game {

class RateUsDialog : public ModalDialog {
public:
    engine::WeakRef<engine::Text> TitleText, MessageText, RateText;

    /// The live rate dialog, or null.
    static RateUsDialog* Instance() { return _Instance.Get(); }

    /// Creation: the dialog step, the instance and the texts.
    void Awake() override;
    void OnDestroy() override;
    /// The rate button: the store page, "rate" reported, Rated set, then the close request.
    void OnRate();
    /// The close button and the back key: the close request, then "close" reported.
    void OnResume() override;

private:
    static inline engine::WeakRef<RateUsDialog> _Instance;
};

}  // namespace game
