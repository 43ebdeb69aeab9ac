#pragma once
// The data-processing consent: the player may read the privacy policy and the terms of use, then
// accept (consent recorded in the profile and given to the ad service) or close without accepting.
// Start-up's consent question is this dialog.

#include "engine/core/WeakRef.h"
#include "game/ui/ModalDialog.h"

namespace engine {
class Text;
}

namespace game {

class GDPRDialog : public ModalDialog {
public:
    engine::WeakRef<engine::Text> CompanyText;  // the company's name (a consent setting)

    /// The live consent dialog, or null.
    static GDPRDialog* Instance() { return _Instance.Get(); }

    /// Creation: the dialog step, the instance, the company's name.
    void Awake() override;
    void OnDestroy() override;
    /// Opens the dialog; nothing is accepted yet.
    void Show() override;
    /// The link buttons: the click, then the localized link in the browser.
    void OnPrivacyPolicy();
    void OnTermsOfUse();
    /// The accept button: the click, GDPRAccepted and the ad service's consent, then the close request.
    void OnAccept();
    /// Whether the last showing ended with the player's consent.
    bool Accepted() const { return _Accepted; }

private:
    bool _Accepted = false;
    static inline engine::WeakRef<GDPRDialog> _Instance;
};

}  // namespace game
