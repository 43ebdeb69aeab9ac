// The play screen as a player meets it: the play clock, pauses for dialogs over play (and what a tap
// reaches meanwhile), the hint chain and its button, the idle shake, misses, the zoom badge and the win.

#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animation.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/SystemServices.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderDevice.h"
#include "engine/scene/GameLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/sdk/FakeShareSheet.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/common/ComfortSettings.h"
#include "game/common/GameOptions.h"
#include "game/dialogs/ExitDialog.h"
#include "game/dialogs/PauseDialog.h"
#include "game/dialogs/RateUsDialog.h"
#include "game/flow/GameAPI.h"
#include "game/level/HogScene.h"
#include "game/level/LocationAPI.h"
#include "game/level/RemainingStars.h"
#include "game/localization/Localization.h"
#include "game/play/GameDifferencesDialog.h"
#include "game/play/UIHintButton.h"
#include "game/profile/DataBase.h"
#include "game/profile/Profile.h"
#include "game/services/NativeShareManager.h"
#include "game/ui/BlockDialog.h"
#include "game/ui/FlyingAnimationComponent.h"
#include "game/ui/MessageBoxDialog.h"
#include "game/ui/UIManager.h"
#include "tests/game/camera/PreviewFixture.h"
#include "tests/support/RecordingSystemServices.h"

namespace play_test {

using camera_test::PreviewFixture;

// Plays the game screen in the camera fixture's level with five levels counted as done, which
// keeps the tutorial away unless a test asks for it. Tests set the profile, call Open, then tap
// pictures, press keys or call the screen's handlers, and step the harness so that clocks and
// animations run. Much of what is checked is when play pauses and resumes, since the cover and the
// other dialogs, videos and the share sheet all hold it through the same IsPaused state. Static
// hooks and settings outlive a test, so whoever sets them puts them back.
class GameDifferencesDialogTest : public PreviewFixture {
protected:
    GameDifferencesDialogTest() {
        withScreen = true;
        completedLevels = 5;  // past the first levels' tutorials
    }
    // Test callbacks placed in Ads capture locals and the fixture, so they must not stay behind
    // for the next test.
    ~GameDifferencesDialogTest() override { game::GameDialog::Ads = {}; }

    void Tap(engine::Vector2 at) {
        Down(0, at);
        Up(0, at);
    }
    engine::Vector2 Apple() const { return Screen1(-80, -30); }
    engine::Vector2 Bell() const { return Screen2(20, 40); }
    game::BlockDialog* Cover() const { return game::BlockDialog::Instance(); }
    engine::GameObject* HintButton() const { return screen->animatorHint->gameObject(); }
    // Reads the label the player sees and not the stored number, so the button needs a frame to
    // refresh after a change.
    std::string HintCount() const {
        return HintButton()->GetComponent<game::UIHintButton>()->HintCountText->text();
    }
    bool VideoIcon() const { return HintButton()->GetComponent<game::UIHintButton>()->PlayImg->activeSelf(); }
};

TEST_F(GameDifferencesDialogTest, ThePlayClockAndThePicturesStopWhileTheCoverIsUpUntilItHasClosed) {
    Open();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->IsPlay());
    const float before = screen->GameTime();
    harness.StepSeconds(1.0);
    EXPECT_NEAR(screen->GameTime() - before, 1.0f, 0.05f);

    screen->OnPause();
    ASSERT_TRUE(screen->IsPaused());
    harness.StepSeconds(2.0);
    // Measured from the same start as before: one second of play and two of pause must still read
    // as one second.
    const float paused = screen->GameTime();
    EXPECT_NEAR(paused - before, 1.0f, 0.05f) << "no play time while the cover is up";
    EXPECT_FALSE(c1->Enabled());

    // The player taps the cover; during its closing animation a tap on a picture reaches no picture.
    Cover()->OnResume();
    Tap(Apple());
    EXPECT_EQ(Finds(), 0);
    EXPECT_TRUE(screen->IsPaused());
    harness.StepSeconds(0.5);
    EXPECT_FALSE(screen->IsPaused()) << "play resumes at the end of the closing animation";
    Tap(Apple());
    EXPECT_EQ(Finds(), 1);
    // One of the level's five differences is found; the tap made during the closing animation has
    // not counted.
    EXPECT_EQ(screen->RemainingCount(), 4);

    // Tutorial mode also stops the clock.
    screen->TutorialMode = true;
    const float tutorial = screen->GameTime();
    harness.StepSeconds(1.0);
    EXPECT_FLOAT_EQ(screen->GameTime(), tutorial);
}

TEST_F(GameDifferencesDialogTest, DesktopKeysAskForAHintPauseAndContinue) {
    game::Profile::Data().FreeHint = 1;
    Open();
    harness.Step();
    // Press and release each get their own input frame and step, so the screen sees the key go
    // down once and come up before the next key is sent.
    auto key = [&](engine::KeyCode k) {
        engine::Input::BeginFrame();
        engine::Input::OnKey(k, true);
        harness.Step();
        engine::Input::BeginFrame();
        engine::Input::OnKey(k, false);
        harness.Step();
    };
    // The button adds the two sources: one hint from the profile and the level's own free one.
    EXPECT_EQ(HintCount(), "2");
    key(engine::KeyCode::H);
    harness.StepSeconds(1.0);
    EXPECT_EQ(HintCount(), "1") << "H asks for a hint";

    key(engine::KeyCode::P);
    EXPECT_TRUE(screen->IsPaused()) << "P pauses";
    harness.StepSeconds(1.0);
    // The cover has had a second to open fully, so it is the pause that stops this hint and not an
    // animation under way.
    key(engine::KeyCode::H);
    EXPECT_EQ(HintCount(), "1") << "no hint while paused";
    key(engine::KeyCode::Space);
    harness.StepSeconds(1.0);
    EXPECT_FALSE(screen->IsPaused()) << "Space continues";
}

TEST_F(GameDifferencesDialogTest, AProfileHintThenTheLevelsFreeHintThenTheVideoOfferWithNoVideoReady) {
    game::Profile::Data().FreeHint = 1;
    Open();
    auto* registry = game::LocationAPI::Instance();
    // Each level brings one free hint of its own, kept apart from the profile's stock.
    ASSERT_EQ(registry->LocationFreeHint, 1);
    harness.Step();
    EXPECT_EQ(HintCount(), "2");
    EXPECT_FALSE(VideoIcon());

    const engine::Vector3 start = cam1->transform().position();
    screen->OnHint();
    harness.StepSeconds(1.0);
    EXPECT_EQ(game::Profile::Data().FreeHint, 0) << "the stock is spent first";
    EXPECT_EQ(registry->LocationFreeHint, 1);
    EXPECT_NE(cam1->transform().position().x, start.x) << "the camera flew toward the difference";
    EXPECT_EQ(HintCount(), "1");

    screen->OnHint();
    harness.StepSeconds(1.0);
    EXPECT_EQ(registry->LocationFreeHint, 0);
    EXPECT_TRUE(VideoIcon());
    // With both sources empty the label offers the one hint a video gives, where a plain count
    // would read 0.
    EXPECT_EQ(HintCount(), "+1");

    // Nothing in hand and no video ready: the no-video message, play paused until it closes.
    screen->OnHint();
    harness.Step();
    game::MessageBoxDialog* box = game::MessageBoxDialog::Instance();
    ASSERT_TRUE(box && box->IsVisible());
    EXPECT_TRUE(screen->IsPaused());
    // The pause for ads has its own flag besides IsPaused, and the message sets both.
    EXPECT_TRUE(screen->IsPausedOnAds);
    harness.StepSeconds(0.5);
    box->OnOK();
    harness.StepSeconds(0.5);
    EXPECT_FALSE(screen->IsPaused());
    // The message gives nothing: closing it only lets play go on.
    EXPECT_EQ(game::Profile::Data().FreeHint, 0);
}

TEST_F(GameDifferencesDialogTest, AReadyVideoGivesAHintThatIsSpentAtOnce) {
    game::Profile::Data().FreeHint = 0;
    Open();
    game::LocationAPI::Instance()->LocationFreeHint = 0;
    int shown = 0;
    // Stands in for the ads manager through the dialog's static callbacks, so this test needs no
    // ad service.
    game::GameDialog::Ads.IsRewardedVideoReady = [] { return true; };
    // Runs the whole video inside OnHint in the order started, rewarded, ended. That lets the
    // pause be checked right after started, before the reward is handed over.
    game::GameDialog::Ads.ShowRewardedVideo = [&](game::GameDialog::AdsPlacement placement, auto rewarded,
                                                  auto started, auto ended, auto) {
        EXPECT_EQ(placement, game::GameDialog::AdsPlacement::get_hint);
        ++shown;
        started();
        EXPECT_TRUE(screen->IsPaused());
        rewarded();
        ended();
    };
    const engine::Vector3 start = cam1->transform().position();
    screen->OnHint();
    harness.StepSeconds(1.0);
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(screen->IsPaused());
    EXPECT_EQ(game::Profile::Data().FreeHint, 0) << "the video's hint went to the stock and was spent";
    // The stock reads 0 both before and after, so only the camera's flight proves that the hint
    // was used.
    EXPECT_NE(cam1->transform().position().x, start.x);
}

TEST_F(GameDifferencesDialogTest, HintsAskedForWhilePausedOrAfterTheWinTakeNothing) {
    game::Profile::Data().FreeHint = 2;
    Open();
    screen->OnPause();
    // A request made under the cover must be dropped, not kept for later: the stock is still 2 a
    // second afterwards.
    screen->OnHint();
    harness.StepSeconds(1.0);
    EXPECT_EQ(game::Profile::Data().FreeHint, 2);
    Cover()->OnResume();
    harness.StepSeconds(0.5);

    game::HogScene::Instance()->Win();
    // The win leaves no difference to point at, so the hint must find its target before it takes
    // anything from the stock or the level.
    screen->OnHint();
    harness.StepSeconds(1.0);
    EXPECT_EQ(game::Profile::Data().FreeHint, 2) << "nothing left to hint: nothing spent";
    EXPECT_EQ(game::LocationAPI::Instance()->LocationFreeHint, 1);
}

TEST_F(GameDifferencesDialogTest, TheHintButtonShakesAtMostEveryTenSecondsAfterTenSecondsIdle) {
    Open();
    engine::Animation* shake = screen->animatorHint.Get();
    ASSERT_NE(shake, nullptr);
    // Starts of the shake over `seconds`, frame by frame.
    auto shakes = [&](double seconds) {
        int starts = 0;
        bool was = shake->IsPlaying("Shake");
        for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
            harness.Step();
            const bool now = shake->IsPlaying("Shake");
            if (now && !was) ++starts;
            was = now;
        }
        return starts;
    };
    // The four windows end 9.5, 10.5, 20 and 21 seconds into play. One shake must start in the
    // second window, just past ten seconds, and the next in the fourth, ten seconds after it.
    EXPECT_EQ(shakes(8.5), 0);  // 9.5 s since play began (the fixture's second included)
    EXPECT_EQ(shakes(1.0), 1);
    EXPECT_EQ(shakes(9.5), 0);
    EXPECT_EQ(shakes(1.0), 1);
    // A miss resets the idle time.
    Tap(Screen1(-60, 100));
    // The ten seconds start over at the miss, so 9.5 quiet seconds are followed by one shake in
    // the next.
    EXPECT_EQ(shakes(9.5), 0);
    EXPECT_EQ(shakes(1.0), 1);

    // With less motion asked for, the button keeps still.
    game::ComfortSettings::Current().reducedMotion = true;
    // Long enough for two shakes at the usual pace, so none at all shows that the setting holds.
    EXPECT_EQ(shakes(25.0), 0);
    // The comfort settings are shared, so the flag is put back for the tests that follow.
    game::ComfortSettings::Current().reducedMotion = false;
}

TEST_F(GameDifferencesDialogTest, AMissShowsItsMarkAndTheZoomBadgeFollowsTheFirstCamera) {
    Open();
    Tap(Screen1(-60, 100));
    EXPECT_EQ(Misses(), 1);
    // Marks are children of the screen, recognised by the start of their name; rfind with position
    // 0 matches only there.
    int marks = 0;
    for (std::size_t i = 0; i < screen->gameObject()->childCount(); ++i)
        if (screen->gameObject()->GetChild(i)->name().rfind("MissClicked", 0) == 0) ++marks;
    EXPECT_EQ(marks, 1);

    EXPECT_FALSE(screen->ZoomObject->activeSelf());
    const struct {
        float size;
        const char* text;
    } cases[] = {{160.f, "125%"}, {100.f, "200%"}};
    // The badge shows the full view size of 200 divided by the current one: 200 / 160 = 125% and
    // 200 / 100 = 200%. At 200 itself it is hidden.
    for (const auto& c : cases) {
        c1->UpdateZoomOut(c.size);
        EXPECT_EQ(screen->ZoomText->text(), c.text);
        EXPECT_TRUE(screen->ZoomObject->activeSelf());
    }
    c1->UpdateZoomOut(200.f);
    EXPECT_FALSE(screen->ZoomObject->activeSelf());

    // The mark fades and goes away by itself.
    harness.StepSeconds(1.2);
    for (std::size_t i = 0; i < screen->gameObject()->childCount(); ++i)
        EXPECT_NE(screen->gameObject()->GetChild(i)->name().rfind("MissClicked", 0), 0u);
}

TEST_F(GameDifferencesDialogTest, TheLastFindHidesThePanelHoldsInputAndOpensTheResultLater) {
    Open();
    int results = 0;
    screen->ResultEvent.Add([&] { ++results; });
    Tap(Apple());
    // The first find's star flies to its slot and lights it on landing.
    ASSERT_TRUE(screen->FoundFlight);
    EXPECT_TRUE(screen->FoundFlight->Running());
    EXPECT_FALSE(screen->remainingStars->stars[0]->activeSelf());
    EXPECT_FALSE(game::UIManager::Blocked()) << "the flight holds no input";
    // Only one star flies at a time here: with the first still in the air, the second find lights
    // slot 1 directly and leaves slot 0 to the landing.
    Tap(Bell());  // during the flight: its slot lights at once
    EXPECT_EQ(screen->remainingStars->stars[1]->activeSelf(), true);
    EXPECT_EQ(screen->remainingStars->stars[2]->activeSelf(), false);
    harness.StepSeconds(0.5);
    EXPECT_TRUE(screen->remainingStars->stars[0]->activeSelf());
    game::HogScene::Instance()->Win();
    EXPECT_FALSE(screen->BottomPanel->activeSelf());
    EXPECT_EQ(screen->State(), game::GameDialog::StateName::Win);
    // From the win until the result opens, input is blocked, so no tap can get between the two.
    EXPECT_TRUE(game::UIManager::Blocked());
    // The result is due between 1.3 and 1.6 seconds after the win. The pause attempt falls inside
    // that wait, where a cover would come between the win and its result.
    harness.StepSeconds(1.3);
    EXPECT_EQ(results, 0);
    screen->OnPause();
    EXPECT_FALSE(Cover()->IsVisible()) << "no pause screen after the win";
    harness.StepSeconds(0.3);
    EXPECT_EQ(results, 1);
    EXPECT_FALSE(game::UIManager::Blocked());
    // Only two differences were found by tapping; the win itself has to light the other slots.
    for (const auto& star : screen->remainingStars->stars) EXPECT_TRUE(star->activeSelf());
}

TEST_F(GameDifferencesDialogTest, EscapeOpensTheOptionsWhoseLeaveButtonAsksBeforeTheGameGoesAway) {
    // Replaces the platform's window calls with a counter, so leaving can be tested without
    // touching the real window. Both calls report success.
    struct Window : engine::SystemServices::Provider {
        int backgrounds = 0;
        bool OpenUrl(const std::string&, std::string&) override { return true; }
        bool SendToBackground(std::string&) override { return ++backgrounds > 0; }
    };
    auto window = std::make_shared<Window>();
    // The former provider is kept and put back at the end, because the provider is shared by the
    // whole process.
    auto previous = engine::SystemServices::SetProvider(window);
    Open();
    // Escape goes down for one full step and is released in the next input frame, as a real key
    // would be.
    engine::Input::OnKey(engine::KeyCode::Escape, true);
    harness.Step();
    engine::Input::BeginFrame();
    engine::Input::OnKey(engine::KeyCode::Escape, false);
    game::PauseDialog* options = game::PauseDialog::Instance();
    ASSERT_NE(options, nullptr);
    EXPECT_TRUE(options->IsVisible());
    EXPECT_TRUE(screen->IsPaused());
    harness.StepSeconds(0.5);

    // Leaving closes the options and brings up the question. Play must stay paused across this
    // change from one dialog to the other.
    options->OnLeave();
    harness.StepSeconds(0.5);
    EXPECT_FALSE(options->IsVisible());
    game::ExitDialog* exit = game::ExitDialog::Instance();
    ASSERT_TRUE(exit && exit->IsVisible()) << "leaving asks first";
    EXPECT_TRUE(screen->IsPaused());
    harness.StepSeconds(0.5);
    // Leaving only sends the game to the background; the process lives on, so the dialog must also
    // give play back.
    exit->OnCloseApplication();
    EXPECT_EQ(window->backgrounds, 1);
    EXPECT_FALSE(screen->IsPaused()) << "coming back finds play going on";
    EXPECT_TRUE(screen->IsPlay());
    engine::SystemServices::SetProvider(previous);
}

TEST_F(GameDifferencesDialogTest, TheRateButtonClosesBackToPlayTheOfferAfterAWinLeadsToTheResult) {
    Open();
    int results = 0;
    screen->ResultEvent.Add([&] { ++results; });
    game::RateUsDialog* rate = game::RateUsDialog::Instance();
    ASSERT_NE(rate, nullptr);
    screen->OnRate();
    EXPECT_TRUE(rate->IsVisible());
    EXPECT_TRUE(screen->IsPaused());
    harness.StepSeconds(0.5);
    // During play the offer's close button resumes the level; the same handler after a win leads
    // to the result instead.
    rate->OnResume();
    harness.StepSeconds(0.5);
    EXPECT_FALSE(screen->IsPaused());
    EXPECT_TRUE(screen->IsPlay());
    EXPECT_EQ(results, 0) << "a look at the offer during play is not a win";

    // This flag makes the win show the offer first, so the result has to wait for the dialog.
    game::GameOptions::ShowRateDialog = true;
    screen->Win();
    EXPECT_TRUE(rate->IsVisible());
    harness.StepSeconds(0.5);
    rate->OnResume();
    // The result must not open under the closing dialog; it comes only when the animation has
    // ended.
    EXPECT_EQ(results, 0);
    harness.StepSeconds(0.5);
    EXPECT_EQ(results, 1);
    game::GameOptions::ShowRateDialog = false;
}

TEST_F(GameDifferencesDialogTest, TheFirstLevelShowsTheTutorialCoverAfterAMomentAndClosesItItself) {
    // Overrides the constructor's 5 and has to come before Open, which builds the level from it.
    completedLevels = 0;
    Open();  // a second has run
    ASSERT_TRUE(screen->NeedTutorialTap());
    EXPECT_TRUE(Cover()->IsVisible());
    // Its strip leaves the hint button in view.
    engine::GameObject* strip = Cover()->TutorialObject->FindChild("Strip");
    engine::GameObject* hint = screen->BottomPanel->FindChild("HintButton");
    ASSERT_TRUE(strip && hint);
    engine::Vector3 s[4], b[4];
    // In the corner arrays index 0 is a bottom corner and index 1 a top one, which the comparison
    // below relies on.
    strip->GetComponent<engine::RectTransform>()->GetWorldCorners(s);
    hint->GetComponent<engine::RectTransform>()->GetWorldCorners(b);
    EXPECT_GT(s[0].y, b[1].y) << "the strip's bottom is above the button's top";
    EXPECT_TRUE(screen->IsPaused());
    // Nothing is tapped here: the cover has to close by its own timer and resume play.
    harness.StepSeconds(2.8);
    EXPECT_FALSE(Cover()->IsVisible());
    EXPECT_FALSE(screen->IsPaused());
}

// Checks the rule alone, without a scene. An installed version below the stable one forces the
// update, and one below only the content version makes it optional. An empty, unreadable or
// all-zero setting asks for nothing; 1.3 counts as unreadable, since it lacks the third number.
TEST(UpdatePrompt, TheInstalledVersionAgainstTheConfiguredOnes) {
    using P = game::GameDifferencesDialog::UpdatePrompt;
    const struct {
        const char* stable;
        const char* content;
        const char* installed;
        P expected;
    } cases[] = {
        {"", "", "1.2.3", P::None},
        {"1.2.4", "", "1.2.3", P::Force},
        {"1.2.3", "", "1.2.3", P::None},  // the same version is new enough
        {"", "1.3.0", "1.2.3", P::Optional},
        {"1.0.0", "2.0.0", "1.2.3", P::Optional},
        {"2.0.0", "2.0.0", "1.2.3", P::Force},  // the required update wins
        {"abc", "1.3", "1.2.3", P::None},       // unreadable settings ask for nothing
        {"0.0.0", "0.0.0", "1.2.3", P::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(game::GameDifferencesDialog::UpdatePromptFor(c.stable, c.content, c.installed), c.expected)
            << c.stable << " / " << c.content << " / " << c.installed;
}

TEST_F(GameDifferencesDialogTest, AnOutdatedGameAsksForTheUpdateOnceAndPlayWaitsForTheAnswer) {
    game::GameAPI* api = nullptr;
    // The holder of the "ask for an update" flag must exist before Open, because the screen asks
    // while it opens.
    harness.BuildScene(
        "services", [&](engine::Scene& s) { api = s.CreateRoot("Services")->AddComponent<game::GameAPI>(); });
    // The callback refers to the local api pointer, so it is cleared at the end of the test.
    game::MessageBoxDialog::SetNeedShowUpdateDLG = [&](bool v) { api->NeedShowUpdateDLG = v; };
    game::MetagameConfig& config = game::DataBase::MetagameConfig();
    // Higher than the installed version, so the required update applies. The configuration is
    // shared and is emptied again below.
    config._StableVersionGooglePlay = "99.0.0";
    // Records the addresses the game asks the system to open, so that pressing OK can be checked
    // without a browser.
    testing_support::RecordingSystemServices system;
    Open();
    game::MessageBoxDialog* box = game::MessageBoxDialog::Instance();
    ASSERT_TRUE(box && box->IsVisible());
    // For a required update the single OK button is the one in use.
    EXPECT_TRUE(box->OkButton->activeSelf()) << "the required update has no Later";
    EXPECT_TRUE(screen->IsPaused());
    EXPECT_FALSE(api->NeedShowUpdateDLG) << "shown once per launch holder";
    harness.StepSeconds(0.5);
    box->OnOK();
    harness.StepSeconds(0.5);
    EXPECT_FALSE(screen->IsPaused());
    // Exactly one address, the store page, so closing the message has not opened it a second time.
    EXPECT_EQ(system.opened(),
              std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.diffgame.game"});
    config._StableVersionGooglePlay.clear();
    game::MessageBoxDialog::SetNeedShowUpdateDLG = nullptr;
}

TEST_F(GameDifferencesDialogTest,
       SharingPausesPlayUntilTheSheetClosesAndLeavingTheGameMeanwhileOpensNoCover) {
    Open();
    auto fake = std::make_unique<engine::FakeShareSheet>();
    engine::FakeShareSheet* sheet = fake.get();
    engine::ShareSheet::SetCurrent(std::move(fake));
    // The share carries a picture file, so something has to draw: a software device and a render
    // step give the frame to capture without a real window.
    auto device = engine::SdlRenderDevice::CreateSoftware(1280, 720);
    engine::RenderSystem::SetDevice(device.get());
    engine::GameLoop::AddSystem(engine::FramePhase::Render, [] { engine::RenderSystem::DrawFrame(); });
    harness.BuildScene(
        "share", [](engine::Scene& s) { s.CreateRoot("Share")->AddComponent<game::NativeShareManager>(); });

    screen->OnShare();
    // Lets the capture finish; the sheet is asked for only once the picture is there.
    Idle();
    ASSERT_EQ(sheet->shares.size(), 1u);
    EXPECT_EQ(sheet->shares[0].request.Subject, game::Localization::Get(game::StringName::FriendHelpSubject));
    EXPECT_EQ(sheet->shares[0].request.Text, game::Localization::Get(game::StringName::FriendHelpMessage));
    EXPECT_FALSE(sheet->shares[0].file.empty());
    EXPECT_TRUE(screen->IsPaused());
    // The system reports a pause when the sheet covers the game. While a share is open this must
    // not bring up the cover, although the same notice does so after it has closed.
    engine::Application::NotifyPause(true);
    EXPECT_FALSE(Cover()->IsVisible()) << "returning from the share is no interruption";
    engine::Application::NotifyPause(false);

    // Closing the sheet resumes play at once, with no animation to wait for.
    sheet->Close();
    EXPECT_FALSE(screen->IsPaused());
    engine::Application::NotifyPause(true);
    EXPECT_TRUE(Cover()->IsVisible()) << "any other interruption opens the pause screen";
    engine::ShareSheet::SetCurrent(nullptr);
    // The render system holds only a plain pointer to the local device, so it is unset before the
    // device is destroyed.
    engine::RenderSystem::SetDevice(nullptr);
}

TEST_F(GameDifferencesDialogTest, TheInviteButtonCountsInvitationsUntilTheShareButtonTakesItsPlace) {
    Open();
    game::Profile::Data().InviteCount = 3;
    screen->UpdateInvite();
    // The label shows the invitation about to be sent, not those already made: a count of 3 reads
    // as 4/5.
    EXPECT_EQ(screen->inviteText->text(), "4/5");
    EXPECT_TRUE(screen->inviteButton->activeSelf());
    EXPECT_FALSE(screen->shareButton->activeSelf());
    // A count of 4 is the point where the invite button gives way, so 4/5 is the last label the
    // player sees on it.
    game::Profile::Data().InviteCount = 4;
    screen->UpdateInvite();
    EXPECT_FALSE(screen->inviteButton->activeSelf());
    EXPECT_TRUE(screen->shareButton->activeSelf());
}

}  // namespace play_test
