/*
 * Asks for consent in a modal dialog. Show clears the previous answer, and OnAccept records the
 * new one in the dialog, the profile and the ad service before it asks the base class to close.
 * Closing without OnAccept leaves the answer false.
 */
#include "game/dialogs/GDPRDialog.h"

#include "engine/core/Log.h"
#include "engine/sdk/AdMediation.h"
#include "engine/ui/Text.h"
#include "game/audio/Sound.h"
#include "game/common/Links.h"
#include "game/dialogs/UserConsentSettings.h"
#include "game/localization/Localization.h"
#include "game/profile/Profile.h"

namespace game {

void GDPRDialog::Awake() {
    ModalDialog::Awake();
    if (_Instance && _Instance.Get() != this) engine::Log::Error("GDPRDialog::Instance is not null");
    _Instance = this;
    if (engine::Text* t = CompanyText.Get())
        t->SetText(UserConsentSettings::FromBuildSettings().CompanyName());
}

void GDPRDialog::OnDestroy() {
    if (_Instance.Get() == this) _Instance = nullptr;
}

void GDPRDialog::Show() {
    // Without this reset an earlier acceptance would count for the new showing.
    _Accepted = false;
    if (engine::Text* t = CompanyText.Get())
        t->SetText(UserConsentSettings::FromBuildSettings().CompanyName());
    ModalDialog::Show();
}

void GDPRDialog::OnPrivacyPolicy() {
    Sound::Play(SoundName::Click);
    Links::Open(Localization::Get(StringName::PrivacyPolicyLink));
}

void GDPRDialog::OnTermsOfUse() {
    Sound::Play(SoundName::Click);
    Links::Open(Localization::Get(StringName::TermsOfUseLink));
}

void GDPRDialog::OnAccept() {
    _Accepted = true;
    // Without a profile the consent still reaches the ad service.
    if (Profile::Instance()) Profile::Data().GDPRAccepted = true;
    engine::AdMediation::Current().SetUserConsent(true);
    // Comes last, so whatever reacts to the close finds Accepted already true.
    ModalDialog::OnResume();
}

}  // namespace game
