/*
 * Ties the panel's labels and switches to the profile, the localization and the build settings.
 * Awake reads the links and subscribes to the switches and to language changes; Show copies the
 * profile into the switches at each opening, and the switch handlers write the other way.
 * OnLanguage does not touch the labels: the new captions arrive through LanguageChangedHandler and
 * Localize. Leaving is a flag that OnLeave raises and TakeLeaveRequest hands over once.
 */
#include "game/dialogs/PauseDialog.h"

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/ui/Text.h"
#include "game/audio/Sound.h"
#include "game/common/BuildSettings.h"
#include "game/common/Links.h"
#include "game/dialogs/Sharing.h"
#include "game/localization/Localization.h"
#include "game/localization/PlatformStringsData.h"
#include "game/profile/Profile.h"
#include "game/ui/ComfortDialog.h"
#include "game/ui/ToggleControl.h"

namespace game {

namespace {

// The store platform of this build: iPhone builds define DIFFGAME_IPHONE; every other build (Android,
// the desktop) takes the Android settings.
#ifdef DIFFGAME_IPHONE
constexpr bool kIPhone = true;
#else
constexpr bool kIPhone = false;
#endif

// A label that was not assigned, or is gone, is skipped.
void SetText(const engine::WeakRef<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.Get()) t->SetText(text);
}

void SetSwitch(const engine::WeakRef<Switch>& toggle, bool value) {
    if (Switch* s = toggle.Get()) s->SetValueNow(value);
}

}  // namespace

const char* PauseDialog::LanguageName(LanguageType language) {
    // Indexed by LanguageType, so the order must follow the enum. The check below is against
    // Count, so a new language needs its name here too. An index outside the range gives an empty
    // name.
    static constexpr const char* kNames[] = {
        "English", "Русский", "Français", "日本語", "Português (Brasil)", "한국어",
        "Español", "Deutsch", "Italiano", "Türkçe", "简体中文",           "繁體中文"};
    const auto i = static_cast<int>(language);
    return i >= 0 && i < static_cast<int>(LanguageType::Count) ? kNames[i] : "";
}

void PauseDialog::Awake() {
    ModalDialog::Awake();
    // A second dialog is logged but still takes over as the instance; OnDestroy therefore clears
    // the instance only when it is its own.
    if (_Instance && _Instance.Get() != this) engine::Log::Error("PauseDialog::Instance is not null");
    _Instance = this;
    _privacyLink =
        BuildSettings::GetString(kIPhone ? "IOS_PRIVACY_POLICY_URL" : "ANDROID_PRIVACY_POLICY_URL");
    _termsLink = BuildSettings::GetString(kIPhone ? "IOS_TERMS_OF_USE_URL" : "ANDROID_TERMS_OF_USE_URL");
    _socialLink = BuildSettings::GetString("SocialPageUrl");
    // The setting keys count from one: entry 0 comes from CrossPromoUrl1, entry 2 from
    // CrossPromoUrl3.
    for (int i = 0; i < 3; ++i)
        _gameLinks[i] = BuildSettings::GetString("CrossPromoUrl" + std::to_string(i + 1));
    Localize();
    SetText(VersionApp, engine::Application::version());
    if (Switch* s = SoundToggle.Get()) s->valueChangedEvent.Add(this, &PauseDialog::OnSound);
    if (Switch* s = MusicToggle.Get()) s->valueChangedEvent.Add(this, &PauseDialog::OnMusic);
    if (Switch* s = HapticsToggle.Get()) s->valueChangedEvent.Add(this, &PauseDialog::OnHaptics);
    Localization::LanguageChangedEvent.Add(this, &PauseDialog::LanguageChangedHandler);
}

void PauseDialog::OnDestroy() {
    Localization::LanguageChangedEvent.Remove(this, &PauseDialog::LanguageChangedHandler);
    if (_Instance.Get() == this) _Instance = nullptr;
}

void PauseDialog::Localize() {
    if (!Localization::Instance()) return;
    SetText(Caption, Localization::Get(StringName::Options));
    SetText(SoundCaption, Localization::Get(StringName::Sounds));
    SetText(MusicCaption, Localization::Get(StringName::Music));
    SetText(HapticsCaption, Localization::Get(StringName::Haptics));
    SetText(LanguageCaption, LanguageName(Localization::CurrentLanguage()));
}

void PauseDialog::LanguageChangedHandler(LanguageType) {
    Localize();
}

void PauseDialog::Show() {
    // Drops a request that nobody took after an earlier opening, which would otherwise count for
    // this one.
    _LeaveAsked = false;
    ModalDialog::Show();
    if (!Profile::Instance()) return;
    SetSwitch(SoundToggle, Profile::Sound());
    SetSwitch(MusicToggle, Profile::Music());
    SetSwitch(HapticsToggle, Profile::Haptics());
}

void PauseDialog::OnSound(bool value) {
    Profile::SetSound(value);
    Sound::Play(SoundName::Click);
}

void PauseDialog::OnMusic(bool value) {
    Profile::SetMusic(value);
    Sound::Play(SoundName::Click);
}

void PauseDialog::OnHaptics(bool value) {
    Profile::SetHaptics(value);
}

void PauseDialog::OnLanguage() {
    Sound::Play(SoundName::Click);
    const int count = static_cast<int>(LanguageType::Count);
    // Wraps after the last language: with twelve, index 11 gives 12 % 12 = 0, which is English.
    const int next = (static_cast<int>(Localization::CurrentLanguage()) + 1) % count;
    Localization::SetLanguage(static_cast<LanguageType>(next));
}

void PauseDialog::OnPrivacyPolicy() {
    Sound::Play(SoundName::Click);
    Links::Open(_privacyLink);
}

void PauseDialog::OnTermsOfUse() {
    Sound::Play(SoundName::Click);
    Links::Open(_termsLink);
}

void PauseDialog::OnShare() {
    std::string message = Localization::Get(StringName::FriendHelpMessage);
    // The link is joined on with a space. Without platform strings or a FriendShareLink entry, the
    // message goes out alone.
    if (const PlatformStringsData* platform = PlatformStringsData::Instance())
        if (std::optional<std::string> link = (*platform)["FriendShareLink"]) message += " " + *link;
    Sharing::ShareMessageOnly(Localization::Get(StringName::FriendHelpSubject), message);
}

void PauseDialog::OnSocialPage() {
    Links::Open(_socialLink);
}

// Expects 0, 1 or 2, as OnGame1 to OnGame3 pass.
void PauseDialog::OpenGame(int index) {
    Links::Open(_gameLinks[static_cast<std::size_t>(index)]);
}

void PauseDialog::OnComfort() {
    Sound::Play(SoundName::Click);
    if (ComfortDialog* comfort = ComfortDialog::Instance())
        comfort->Show();
    else
        engine::Log::Warning("ComfortDialog not found");
}

void PauseDialog::OnLeave() {
    // Raised before the close request, so an opener that reacts to the closing already finds it.
    _LeaveAsked = true;
    OnResume();
}

bool PauseDialog::TakeLeaveRequest() {
    const bool asked = _LeaveAsked;
    _LeaveAsked = false;
    return asked;
}

}  // namespace game
