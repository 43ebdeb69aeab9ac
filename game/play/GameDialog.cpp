/*
 * Runs the play screen's clock, hints and dialogs around two pieces of state, _State and _Pause:
 * the clock advances only in the Play state and unpaused. Opening a dialog over play sets the
 * pause, and its ClosedEvent lifts it. A hint goes from OnHint straight to UseHint or first
 * through a rewarded video that fills the stock, and ends in the UseHintSequence coroutine, which
 * spends it and points at a target. A win stops the clock and leads, in some cases by way of the
 * rating dialog, to ShowResult, which raises ResultEvent.
 */
#include "game/play/GameDialog.h"

#include <string>

#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/Sound.h"
#include "game/common/ComfortSettings.h"
#include "game/common/GameOptions.h"
#include "game/common/Globals.h"
#include "game/dialogs/ExitDialog.h"
#include "game/dialogs/InviteDialog.h"
#include "game/dialogs/PauseDialog.h"
#include "game/dialogs/RateUsDialog.h"
#include "game/level/HogScene.h"
#include "game/level/LocationAPI.h"
#include "game/play/ResultDialog.h"
#include "game/profile/Profile.h"
#include "game/services/CustomAnalytics.h"
#include "game/ui/BlockDialog.h"
#include "game/ui/MessageBoxDialog.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

float Now() {
    return engine::Time::GameTime();
}

int ProfileHints() {
    return Profile::Instance() ? Profile::Data().FreeHint : 0;
}

}  // namespace

int GameDialog::LocationFreeHint() {
    const LocationAPI* registry = LocationAPI::Instance();
    return registry ? registry->LocationFreeHint : 0;
}

void GameDialog::Show() {
    Dialog::Show();
    _State = StateName::Idle;
    UpdateFreeHintNotification();
}

void GameDialog::UpdateFreeHintNotification() {
    engine::GameObject* badge = _freeHintNotification.Get();
    if (!badge) return;
    // NextFreeHintTimer stands at 0 when a free hint waits; without a profile the badge stays off.
    const bool waiting = Profile::Instance() && Profile::Data().NextFreeHintTimer == 0;
    if (badge->activeSelf() != waiting) badge->SetActive(waiting);
}

// Starts a level afresh: the clock goes to 0 and the idle stamps to now, so the hint button does
// not shake at once. Play, by contrast, only sets the state and keeps the time.
void GameDialog::PrePlay() {
    const float now = Now();
    _LastPickedTime = _LastTimeAction = _LastTimeShakeHint = now;
    _State = StateName::Play;
    _GameTime = 0.f;
}

void GameDialog::Play() {
    _State = StateName::Play;
}

void GameDialog::Update() {
    // The shop's free-hint badge follows its countdown (once a second would do; this is as cheap).
    UpdateFreeHintNotification();
    if (_State != StateName::Play || _Pause) return;
    Dialog::Update();
    // Desktop keys during play: H asks for a hint, P pauses (as Esc, the back key, does).
    if (!TutorialMode && BackButtonAllowed() && IsTopmost()) {
        if (engine::Input::GetKeyDown(engine::KeyCode::H))
            OnHint();
        else if (engine::Input::GetKeyDown(engine::KeyCode::P))
            OnPause();
    }
    // Time in the tutorial or under a pause does not count towards the result.
    if (!TutorialMode) _GameTime += engine::Time::DeltaTime();
    const float now = Now();
    // Three waits must all have run out: since the last find, since the last action and since the
    // last shake. A miss restarts only the second, a find the first two.
    engine::Animation* shake = animatorHint.Get();
    if (shake && !ComfortSettings::Current().reducedMotion &&
        now - _LastPickedTime > Globals::ShakeHintTimeLastPick &&
        now - _LastTimeAction > Globals::ShakeHintTimeLastAction &&
        now - _LastTimeShakeHint > ShakeHintInterval && HintAvailable()) {
        shake->Play("Shake");
        _LastTimeShakeHint = now;
    }
}

bool GameDialog::HintAvailable() const {
    const bool video = Ads.IsRewardedVideoReady && Ads.IsRewardedVideoReady();
    return video || ProfileHints() > 0 || LocationFreeHint() >= 1;
}

bool GameDialog::HasHintTarget() const {
    const HogScene* scene = HogScene::Instance();
    if (!scene) return false;
    for (const HogScene::Entry& entry : scene->UIItems())
        if (entry) return true;
    return false;
}

void GameDialog::Miss(engine::Vector2 pos, bool visualEffect) {
    _LastTimeAction = Now();
    if (visualEffect) SpawnMissEffect(pos);
}

void GameDialog::SpawnMissEffect(engine::Vector2 pos) {
    Sound::Play(SoundName::Missclick);
    const LocationAPI* registry = LocationAPI::Instance();
    const engine::GameObject* templ = registry ? registry->MissClickedTemplate.Get() : nullptr;
    if (!templ) return;
    engine::GameObject* mark = engine::Instantiate(templ, gameObject());
    mark->SetActive(true);
    const float z = transform().position().z;
    if (auto* rt = mark->GetComponent<engine::RectTransform>()) {
        rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rt->SetAnchoredPosition(pos);
    }
    mark->transform().SetLocalPosition({pos.x, pos.y, z});
    mark->transform().SetLocalScale(templ->transform().localScale());
}

void GameDialog::Take(engine::Vector2 /*pos*/) {
    _LastPickedTime = _LastTimeAction = Now();
}

void GameDialog::OnHint() {
    // Only while playing and not paused: a hint asked for under a dialog or after the win does nothing.
    if (_State != StateName::Play || _Pause) return;
    if (!CanUseHint()) return;
    // Stamped before the target check, so a press that finds nothing left to show still puts off
    // the next shake.
    _LastTimeAction = Now();
    // Nothing left to point at: nothing is shown and nothing is spent.
    if (!HasHintTarget()) return;
    if (ProfileHints() > 0 || LocationFreeHint() > 0) {
        UseHint();
        return;
    }
    if (!Ads.IsRewardedVideoReady || !Ads.IsRewardedVideoReady() || !Ads.ShowRewardedVideo) {
        // The level stays paused under the message until its answer reaches OnAdsErrorHandler,
        // which lifts the pause whatever the answer.
        if (_State == StateName::Play) OnAdsPause(true);
        MessageBoxDialog::ShowNoVideo([this, self = engine::WeakRef<GameDialog>(this)](bool ok) {
            if (self) OnAdsErrorHandler(ok);
        });
        return;
    }
    engine::WeakRef<GameDialog> self(this);
    Ads.ShowRewardedVideo(
        AdsPlacement::get_hint,
        [self] {
            if (self) self->ApplyRewardedHints();
        },
        [self] {
            if (self) self->OnAdsShowHandler();
        },
        [self] {
            if (self) self->OnAdsEndShowHandler();
        },
        [self](bool value) {
            if (self) self->OnAdsErrorHandler(value);
        });
}

// The reward goes through the stock rather than straight to the hint: if a video gave 3, an empty
// stock would rise to 3 and UseHint would take it to 2.
void GameDialog::ApplyRewardedHints() {
    Profile::ChangeResourceAmount(DifferenceResourceName::Hint, Globals::HintsPerRewardedVideo);
    CustomAnalytics::Log("hint_ad", {"level_time", CustomAnalytics::WholeSeconds(_GameTime), "clue_number",
                                     std::to_string(FoundCount() + 1), "source", "hint_button"});
    UseHint();
}

void GameDialog::UseHint() {
    StartCoroutine(UseHintSequence());
}

// Spends one hint before showing it, the player's own stock first and the level's free hints only
// when that is empty. With neither it still goes on to show a hint, after a quarter of a second.
engine::Coroutine GameDialog::UseHintSequence() {
    _LastTimeAction = Now();
    bool usedFreeHint = false;
    if (ProfileHints() > 0) {
        Profile::ChangeResourceAmount(DifferenceResourceName::Hint, -1);
        usedFreeHint = true;
        co_await engine::WaitFrame();
    } else if (LocationAPI* registry = LocationAPI::Instance(); registry && registry->LocationFreeHint > 0) {
        registry->LocationFreeHint -= 1;
        usedFreeHint = true;
        co_await engine::WaitFrame();
    } else {
        co_await engine::WaitSeconds(0.25f);
    }
    DoHint();
    engine::Log::Info("Hint used: " + std::to_string(ProfileHints()) + " in stock, " +
                      std::to_string(LocationFreeHint()) + " free in the level");
    CustomAnalytics::Log("hint_used",
                         {"level_time", CustomAnalytics::WholeSeconds(_GameTime), "clue_number",
                          std::to_string(FoundCount() + 1), "source", usedFreeHint ? "paid" : "ad_reward"});
}

void GameDialog::DoHint() {
    HogScene* scene = HogScene::Instance();
    if (!scene) return;
    const HogScene::HintTarget target = scene->UseHint();
    // A squared length under 1e-10 means a vector shorter than 0.00001, which counts as no target.
    if (!target || target->Magnitude() * target->Magnitude() < 1e-10f) return;
    if (!ZoomToHint(*target)) return;
    Sound::Play(SoundName::Hint);
}

void GameDialog::OnAdsPause(bool value) {
    IsPausedOnAds = value;
    Pause(value);
}

// The three ad handlers act only while the state is Play, so a callback that comes after the win
// leaves the pause as it is.
void GameDialog::OnAdsShowHandler() {
    if (_State == StateName::Play) OnAdsPause(true);
}

void GameDialog::OnAdsEndShowHandler() {
    if (_State == StateName::Play) OnAdsPause(false);
}

void GameDialog::OnAdsErrorHandler(bool) {
    if (_State == StateName::Play) OnAdsPause(false);
}

// Also sets the screen's sleep: kept awake during play, left to the system's setting while paused.
void GameDialog::Pause(bool value) {
    _Pause = value;
    engine::Screen::SetSleepTimeout(value ? engine::Screen::kSystemSetting : engine::Screen::kNeverSleep);
}

// Because opening a dialog pauses play, this also keeps the buttons from opening a second one on
// top.
bool GameDialog::DialogButtonsAllowed() const {
    return _State == StateName::Play && !_Pause && !TutorialMode;
}

bool GameDialog::OpenOverPlay(const char* name) {
    std::optional<OverPlayDialog> dialog;
    if (auto it = DialogsOverPlay.find(name); it != DialogsOverPlay.end() && it->second)
        dialog = it->second();
    return OpenOverPlay(dialog, name, {});
}

// The wrapper with the raw pointer lives only for this call, in which Show runs at once; a null
// dialog goes on as empty and is logged by the shared overload.
bool GameDialog::OpenOverPlay(ModalDialog* dialog, const char* name, std::function<void()> closed) {
    std::optional<OverPlayDialog> over;
    if (dialog)
        over = OverPlayDialog{&dialog->BeforeClosedEvent, &dialog->ClosedEvent, [dialog] { dialog->Show(); }};
    return OpenOverPlay(over, name, std::move(closed));
}

bool GameDialog::OpenOverPlay(const std::optional<OverPlayDialog>& dialog, const char* name,
                              std::function<void()> closed) {
    // Checked before the pause, because ClosedEvent is what lifts it: a dialog that cannot open
    // must not leave play paused.
    if (!dialog || !dialog->BeforeClosedEvent || !dialog->ClosedEvent || !dialog->Show) {
        engine::Log::Warning(std::string(name) + " not found");
        return false;
    }
    Sound::Play(SoundName::Click);
    Pause(true);
    dialog->BeforeClosedEvent->AddOnce([] {});
    engine::WeakRef<GameDialog> self(this);
    dialog->ClosedEvent->AddOnce([self, closed = std::move(closed)] {
        if (!self) return;
        // The pause is lifted before the follow-up, which may depend on that: OnSettings passes
        // one that calls OnExit, and OnExit does nothing while paused.
        self->Pause(false);
        if (closed) closed();
    });
    dialog->Show();
    return true;
}

void GameDialog::CloseDialog() {
#ifdef __ANDROID__
    OnExit();
#else
    OnSettings();
#endif
}

void GameDialog::OnSettings() {
    if (!DialogButtonsAllowed()) return;
    PauseDialog* pause = PauseDialog::Instance();
    engine::WeakRef<GameDialog> self(this);
    engine::WeakRef<PauseDialog> dialog(pause);
    // The leave request is read only on the pause dialog's ClosedEvent, so the exit dialog opens
    // after it and not over it.
    OpenOverPlay(pause, "PauseDialog", [self, dialog] {
        if (self && dialog && dialog->TakeLeaveRequest()) self->OnExit();
    });
}

void GameDialog::OnExit() {
    if (DialogButtonsAllowed()) OpenOverPlay(ExitDialog::Instance(), "ExitDialog");
}

void GameDialog::OnInvite() {
    if (DialogButtonsAllowed()) OpenOverPlay(InviteDialog::Instance(), "InviteDialog");
}

void GameDialog::OnShop() {
    // Opened by name through DialogsOverPlay; without an entry there a warning is logged and play
    // goes on.
    if (DialogButtonsAllowed()) OpenOverPlay("ShopDialog");
}

void GameDialog::BlockHandler(bool isTutorial) {
    if (!DialogButtonsAllowed()) return;
    BlockDialog* cover = BlockDialog::Instance();
    if (!cover) {
        engine::Log::Warning("BlockDialog not found");
        return;
    }
    Sound::Play(SoundName::Click);
    Pause(true);
    cover->BeforeClosedEvent.AddOnce([] {});
    engine::WeakRef<GameDialog> self(this);
    cover->ClosedEvent.AddOnce([self] {
        if (self) self->Pause(false);
    });
    if (!isTutorial) {
        cover->ShowPause();
        return;
    }
    cover->ShowTutorial();
    // The tutorial cover is closed by this timer; the pause cover gets none.
    Invoke(&GameDialog::CloseTutorial, TutorialCoverSeconds);
}

void GameDialog::CloseTutorial() {
    BlockDialog* cover = BlockDialog::Instance();
    // The player may have closed the cover before the timer ran out, or its closing may be under
    // way; then nothing is done.
    if (cover && cover->IsVisible() && !cover->IsClosing()) cover->OnResume();
}

void GameDialog::OnRate() {
    if (DialogButtonsAllowed()) OpenOverPlay(RateUsDialog::Instance(), "RateUsDialog");
}

void GameDialog::RateFlow() {
    RateUsDialog* rate = RateUsDialog::Instance();
    if (!rate) {
        engine::Log::Warning("RateUsDialog not found");
        ShowResult();
        return;
    }
    Sound::Play(SoundName::Click);
    Pause(true);
    engine::WeakRef<GameDialog> self(this);
    // Unlike in OpenOverPlay, the pause ends at BeforeClosedEvent; the result follows at
    // ClosedEvent.
    rate->BeforeClosedEvent.AddOnce([self] {
        if (self) self->Pause(false);
    });
    rate->ClosedEvent.AddOnce([self] {
        if (self) self->ShowResult();
    });
    rate->Show();
}

// Switching the state stops the clock, hints and dialog buttons at once, without showing the
// result yet; Win does that.
void GameDialog::BeforeWin() {
    _State = StateName::Win;
}

void GameDialog::Win() {
    _State = StateName::Win;
    if (GameOptions::ShowRateDialog) {
        RateFlow();
        return;
    }
    Sound::Play(SoundName::HogEnd);
    ShowResult();
}

void GameDialog::ShowResult() {
    if (ResultDialog* result = ResultDialog::Instance()) {
        // Handed over before Show, so the dialog has the time when it opens. ResultEvent is raised
        // with or without a dialog.
        result->GameTime = _GameTime;
        result->Show();
    } else {
        engine::Log::Warning("ResultDialog not found");
    }
    ResultEvent.Raise();
}

}  // namespace game
