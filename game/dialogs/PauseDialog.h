#pragma once
// The options panel over paused play: the sound, music and vibration switches, the language, the
// policy links, sharing the game, the studio's social page and three of the studio's other games, and
// the way out of the game (the exit question). Every link is a build setting, chosen for the store
// platform when the dialog is made.

#include <array>
#include <string>

#include "engine/core/WeakRef.h"
#include "game/profile/LanguageType.h"
#include "game/ui/ModalDialog.h"

namespace engine {
class Text;
}

namespace game {

class Switch;

class PauseDialog : public ModalDialog {
public:
    engine::WeakRef<Switch> SoundToggle, MusicToggle, HapticsToggle;
    engine::WeakRef<engine::Text> Caption, SoundCaption, MusicCaption, HapticsCaption;
    engine::WeakRef<engine::Text> VersionApp;       // the application's version
    engine::WeakRef<engine::Text> LanguageCaption;  // the current language, in that language
    engine::WeakRef<engine::Text> PrivacyPolicy, TermsOfUse;

    /// The live pause dialog, or null.
    static PauseDialog* Instance() { return _Instance.Get(); }
    /// The name of each language in that language ("English", "Deutsch", "日本語").
    static const char* LanguageName(LanguageType language);

    /// Creation: the dialog step, the instance, the links for the platform, the captions, the version,
    /// and the switches wired to OnSound, OnMusic and OnHaptics.
    void Awake() override;
    void OnDestroy() override;
    /// Opens the dialog with the switches in the profile's state (set silently, without animation).
    void Show() override;

    /// The switches: the profile's setting follows, then the click (which obeys the new setting).
    void OnSound(bool value);
    void OnMusic(bool value);
    /// The vibration switch: the profile's setting follows, no sound.
    void OnHaptics(bool value);
    /// The language button: the next of the twelve languages; every label changes at once.
    void OnLanguage();
    /// The policy buttons: the click, then the link in the browser.
    void OnPrivacyPolicy();
    void OnTermsOfUse();
    /// The share button: the invitation text with the store link, as text only.
    void OnShare();
    /// The studio's social page and the three other games (no sound).
    void OnSocialPage();
    void OnGame1() { OpenGame(0); }
    void OnGame2() { OpenGame(1); }
    void OnGame3() { OpenGame(2); }
    /// The leave button: closes the dialog and asks its opener for the exit question.
    void OnLeave();
    /// Opens the comfort settings over the options.
    void OnComfort();
    /// Whether the player asked to leave while the dialog was open; the request is consumed.
    bool TakeLeaveRequest();

    const std::string& PrivacyLink() const { return _privacyLink; }
    const std::string& TermsLink() const { return _termsLink; }

private:
    void Localize();
    void LanguageChangedHandler(LanguageType language);
    void OpenGame(int index);

    std::string _termsLink, _privacyLink, _socialLink;
    std::array<std::string, 3> _gameLinks;
    bool _LeaveAsked = false;
    static inline engine::WeakRef<PauseDialog> _Instance;
};

}  // namespace game
