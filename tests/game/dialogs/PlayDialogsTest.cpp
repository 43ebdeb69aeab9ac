// The dialogs over play as a player meets them: the options panel (switches, language, links, share,
// leaving), the exit question, the rating offer, the invitation goal, the consent dialog and the hidden
// diagnostic opener.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Application.h"
#include "engine/platform/SystemServices.h"
#include "engine/sdk/AdMediation.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"
#include "game/common/BuildSettings.h"
#include "game/dialogs/ExitDialog.h"
#include "game/dialogs/GDPRDialog.h"
#include "game/dialogs/InviteDialog.h"
#include "game/dialogs/MediationDebugger.h"
#include "game/dialogs/PauseDialog.h"
#include "game/dialogs/PlayDialogs.h"
#include "game/dialogs/RateUsDialog.h"
#include "game/dialogs/Sharing.h"
#include "game/dialogs/StartDialog.h"
#include "game/profile/Profile.h"
#include "game/services/CustomAnalytics.h"
#include "game/ui/BlackDialog.h"
#include "game/ui/ToggleControl.h"
#include "tests/game/ui/DialogFixture.h"

namespace {

using game::Profile;

// The system browser and the window, recorded.
class RecordingServices : public engine::SystemServices::Provider {
public:
    std::vector<std::string> opened;
    int backgrounds = 0;
    bool OpenUrl(const std::string& url, std::string&) override {
        opened.push_back(url);
        return true;
    }
    bool SendToBackground(std::string&) override {
        ++backgrounds;
        return true;
    }
};

class PlayDialogsTest : public DialogFixture {
protected:
    PlayDialogsTest() {
        BuildOnLayer = [this](engine::GameObject* layer) {
            built = game::PlayDialogs::Build(layer);
            start = game::PlayDialogs::BuildStart(layer);
            start->Controller = {[this] { steps.push_back("show"); }, [this] { steps.push_back("preplay"); },
                                 [this] { steps.push_back("play"); }};
        };
    }
    void SetUp() override {
        DialogFixture::SetUp();
        Profile::Initialize();
        Profile::Data().Sound = true;
        Profile::Data().Music = false;
        Profile::Data().Haptics = true;
        _Previous = engine::SystemServices::SetProvider(services);
        _Analytics = game::CustomAnalytics::LogEvent.Add(
            [this](std::string_view name, std::span<const std::string_view> p) {
                std::string line(name);
                for (std::string_view v : p) line += " " + std::string(v);
                events.push_back(line);
            });
        game::Sharing::Provider = [this](const std::string& subject, const std::string& message) {
            shares.push_back(subject + " | " + message);
        };
        Frame();
    }
    void TearDown() override {
        game::Sharing::Provider = nullptr;
        game::CustomAnalytics::LogEvent.Remove(_Analytics);
        engine::SystemServices::SetProvider(_Previous);
        engine::AdMediation::Current().SetUserConsent(false);
        Profile::Release();
        DialogFixture::TearDown();
    }
    // Opens a dialog and lets its opening end.
    template <class T>
    T* Open(const engine::WeakRef<T>& dialog) {
        T* d = dialog.Get();
        EXPECT_NE(d, nullptr);
        d->Show();
        Seconds(0.5);
        return d;
    }
    // Counts a dialog's close events in the order they come.
    void Watch(game::ModalDialog* d) {
        d->BeforeClosedEvent.Add([this] { closes.push_back("before"); });
        d->ClosedEvent.Add([this] { closes.push_back("closed"); });
    }

    std::shared_ptr<RecordingServices> services = std::make_shared<RecordingServices>();
    game::PlayDialogs::Built built;
    game::StartDialog* start = nullptr;  // the intro panel, shown from the start
    std::vector<std::string> events, shares, closes, steps;

private:
    std::shared_ptr<engine::SystemServices::Provider> _Previous;
    engine::EventToken _Analytics;
};

TEST_F(PlayDialogsTest, OptionsOpenWithTheProfilesSwitchesAndChangeNothingUntilTouched) {
    int raised = 0;
    bool soundAtRaise = true;
    const auto count = [&](bool) { ++raised; };
    const engine::EventToken tokens[] = {Profile::SoundChangedEvent.Add(count),
                                         Profile::MusicChangedEvent.Add(count),
                                         Profile::HapticsChangedEvent.Add(count),
                                         Profile::SoundChangedEvent.Add([&](bool on) { soundAtRaise = on; })};
    game::PauseDialog* pause = Open(built.Pause);
    EXPECT_TRUE(pause->SoundToggle->Value());
    EXPECT_FALSE(pause->MusicToggle->Value());
    EXPECT_TRUE(pause->HapticsToggle->Value());
    EXPECT_EQ(raised, 0) << "setting the switches from the profile raises nothing";

    // Sound off: the profile is set before the click, so the click obeys it.
    engine::PointerEventData press;
    pause->SoundToggle->OnPointerUp(press);
    EXPECT_FALSE(Profile::Sound());
    EXPECT_FALSE(soundAtRaise);
    pause->MusicToggle->OnPointerUp(press);
    pause->HapticsToggle->OnPointerUp(press);
    EXPECT_TRUE(Profile::Music());
    EXPECT_FALSE(Profile::Haptics());
    EXPECT_EQ(raised, 3);

    // Closed and opened again: the switches show what was chosen.
    pause->CloseDialog();
    Seconds(0.5);
    Open(built.Pause);
    EXPECT_FALSE(pause->SoundToggle->Value());
    EXPECT_TRUE(pause->MusicToggle->Value());
    Profile::SoundChangedEvent.Remove(tokens[0]);
    Profile::MusicChangedEvent.Remove(tokens[1]);
    Profile::HapticsChangedEvent.Remove(tokens[2]);
    Profile::SoundChangedEvent.Remove(tokens[3]);
}

TEST_F(PlayDialogsTest, TheBackKeyAsksToCloseThenTheCloseEndsAfterItsAnimation) {
    game::PauseDialog* pause = Open(built.Pause);
    Watch(pause);
    BackKey();
    EXPECT_EQ(closes, (std::vector<std::string>{"before"}));
    EXPECT_TRUE(pause->IsVisible());
    Seconds(0.5);
    EXPECT_EQ(closes, (std::vector<std::string>{"before", "closed"}));
    EXPECT_FALSE(pause->IsVisible());
}

TEST_F(PlayDialogsTest, TheLanguageButtonChangesEveryLabelAtOnce) {
    game::PauseDialog* pause = Open(built.Pause);
    ASSERT_EQ(pause->Caption->text(), "Settings");
    ASSERT_EQ(pause->LanguageCaption->text(), "English");
    pause->OnLanguage();
    EXPECT_EQ(game::Localization::CurrentLanguage(), game::LanguageType::Ru);
    EXPECT_EQ(pause->LanguageCaption->text(), "Русский");
    EXPECT_EQ(pause->Caption->text(), game::Localization::Get(game::StringName::Options));
    EXPECT_EQ(pause->SoundCaption->text(), game::Localization::Get(game::StringName::Sounds));
    EXPECT_EQ(pause->PrivacyPolicy->text(), game::Localization::Get(game::StringName::PrivacyPolicy));
    EXPECT_NE(pause->Caption->text(), "Settings");
    for (int i = 1; i < static_cast<int>(game::LanguageType::Count); ++i) pause->OnLanguage();
    EXPECT_EQ(game::Localization::CurrentLanguage(), game::LanguageType::En)
        << "the twelfth press comes round";
    EXPECT_EQ(pause->Caption->text(), "Settings");
}

TEST_F(PlayDialogsTest, OptionLinksComeFromTheSettingsAndTheShareCarriesTheStoreLink) {
    game::PauseDialog* pause = Open(built.Pause);
    pause->OnPrivacyPolicy();
    pause->OnTermsOfUse();
    pause->OnSocialPage();
    pause->OnGame1();
    pause->OnGame2();
    pause->OnGame3();
    using game::BuildSettings;
    EXPECT_EQ(services->opened,
              (std::vector<std::string>{
                  BuildSettings::GetString("ANDROID_PRIVACY_POLICY_URL"),
                  BuildSettings::GetString("ANDROID_TERMS_OF_USE_URL"),
                  BuildSettings::GetString("SocialPageUrl"), BuildSettings::GetString("CrossPromoUrl1"),
                  BuildSettings::GetString("CrossPromoUrl2"), BuildSettings::GetString("CrossPromoUrl3")}));
    pause->OnShare();
    ASSERT_EQ(shares.size(), 1u);
    EXPECT_EQ(shares[0],
              "Can you spot the differences? | I can't find all the differences! Can you help me? "
              "https://play.google.com/store/apps/details?id=com.diffgame.game");
}

TEST_F(PlayDialogsTest, LeavingClosesAtOnceThenSendsTheGameToTheBackground) {
    game::ExitDialog* exit = Open(built.Exit);
    EXPECT_EQ(exit->MessageText->text(), "Do you really want to quit the game?");
    Watch(exit);
    exit->OnCloseApplication();
    EXPECT_EQ(closes, (std::vector<std::string>{"before", "closed"}));
    EXPECT_FALSE(exit->IsVisible());
    EXPECT_EQ(services->backgrounds, 1);

    // Without a window the failure is logged, never silent.
    engine::SystemServices::SetProvider(nullptr);
    Open(built.Exit)->OnCloseApplication();
    EXPECT_TRUE(h.log().ContainsFragment(engine::LogLevel::Warning, "cannot go to the background"));
}

TEST_F(PlayDialogsTest, RatingStopsTheOfferForGoodClosingLeavesItForLater) {
    game::RateUsDialog* rate = Open(built.RateUs);
    EXPECT_EQ(rate->TitleText->text(), "Enjoying the game?");
    rate->OnResume();
    Seconds(0.5);
    EXPECT_FALSE(Profile::Data().Rated);
    Open(built.RateUs)->OnRate();
    EXPECT_TRUE(Profile::Data().Rated);
    EXPECT_EQ(services->opened,
              (std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.diffgame.game"}));
    EXPECT_EQ(events, (std::vector<std::string>{"show_rate_dialogue result close",
                                                "show_rate_dialogue result rate"}));
}

TEST_F(PlayDialogsTest, AnInvitationCountsOnlyWhenTheShareKeptThePlayerAwayLongEnough) {
    game::InviteDialog* invite = Open(built.Invite);
    const auto lit = [&] {
        int n = 0;
        for (const auto& s : invite->invitedStars) n += s->activeSelf() ? 1 : 0;
        return n;
    };
    EXPECT_EQ(lit(), 1) << "the player is the first of five";
    EXPECT_EQ(invite->inviteText->text(), "Invite");
    int refreshed = 0;
    invite->UpdateInviteEvent.Add([&] { ++refreshed; });

    struct Case {
        double away;
        int counted;
    };
    for (const Case c : {Case{5.0, 0}, Case{7.0, 1}}) {
        const int before = Profile::Data().InviteCount;
        invite->OnInvite();
        engine::Application::NotifyPause(true);
        Seconds(c.away);
        engine::Application::NotifyPause(false);
        Frame();
        EXPECT_EQ(Profile::Data().InviteCount - before, c.counted) << c.away << " s away";
    }
    EXPECT_EQ(shares.size(), 2u);
    EXPECT_EQ(lit(), 2);
    EXPECT_EQ(refreshed, 1);

    // The fourth counted invitation reaches the goal: five hints once, kept at once, and an OK button.
    Profile::Data().FreeHint = 0;
    for (int i = 0; i < 3; ++i) invite->InviteCounted();
    EXPECT_EQ(Profile::Data().InviteCount, 4);
    EXPECT_EQ(Profile::Data().FreeHint, 5);
    EXPECT_NE(Profile::StoredText().find("<FreeHint>5</FreeHint>"), std::string::npos)
        << "saved with the hints";
    EXPECT_EQ(invite->inviteText->text(), "OK");
    EXPECT_EQ(lit(), 5);
    events.clear();
    invite->OnInvite();
    EXPECT_EQ(shares.size(), 2u) << "nothing more to share";
    EXPECT_EQ(events, (std::vector<std::string>{"show_invite_dialogue result close"}));
}

TEST_F(PlayDialogsTest, AcceptingRecordsTheConsentBeforeTheDialogCloses) {
    game::GDPRDialog* gdpr = Open(built.GDPR);
    bool acceptedFirst = false;
    gdpr->BeforeClosedEvent.Add([&] {
        acceptedFirst = Profile::Data().GDPRAccepted && engine::AdMediation::Current().userConsent();
    });
    gdpr->OnPrivacyPolicy();
    gdpr->OnTermsOfUse();
    EXPECT_EQ(services->opened, (std::vector<std::string>{"https://diffgame.example/en/privacy",
                                                          "https://diffgame.example/en/terms"}));
    gdpr->OnAccept();
    EXPECT_TRUE(acceptedFirst);
    EXPECT_TRUE(gdpr->Accepted());
}

TEST_F(PlayDialogsTest, TheDiagnosticScreenOpensOnlyAfterAFullLongPress) {
    engine::GameObject* area = engine::GameObject::Create("Debugger", dialogs.Layer.Get());
    auto* debugger = area->AddComponent<game::MediationDebugger>();
    debugger->showTime = 2.f;
    engine::PointerEventData e;
    debugger->OnPointerDown(e);
    Seconds(1.5);
    debugger->OnPointerUp(e);
    Seconds(1.0);
    debugger->OnPointerDown(e);
    Seconds(1.5);
    EXPECT_FALSE(h.log().ContainsFragment(engine::LogLevel::Info, "Ad service (desktop)"))
        << "a second press waits from zero again";
    Seconds(0.6);
    EXPECT_TRUE(h.log().ContainsFragment(engine::LogLevel::Info, "Ad service (desktop)"));
    EXPECT_FALSE(debugger->IsWaiting());
}

TEST_F(PlayDialogsTest, TheIntroFadesInAndItsPlayButtonHandsOverToPlay) {
    EXPECT_EQ(steps, (std::vector<std::string>{"show"}));
    EXPECT_TRUE(dialogs.Black->IsVisible());
    Seconds(1.5);
    EXPECT_FALSE(dialogs.Black->IsVisible()) << "the fade has cleared";
    start->OnPlay();
    EXPECT_FALSE(start->Button->activeSelf());
    EXPECT_EQ(steps, (std::vector<std::string>{"show", "preplay"}));
    Seconds(0.5);
    EXPECT_EQ(steps, (std::vector<std::string>{"show", "preplay", "play"}));
    EXPECT_FALSE(start->IsVisible());
}

}  // namespace
