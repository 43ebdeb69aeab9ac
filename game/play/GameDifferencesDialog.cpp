/*
 * Runs the differences screen: it turns the level's events into counters, star flights, tutorials
 * and the win. Awake subscribes to LevelPlay, and its started event leads to StartLevel, which
 * fills the labels, shows the screen and starts play through the base controller. Later reports of
 * the remaining count drive the finds, and the win event leads to the result after a delay. The
 * remaining count is shared state: it feeds the counter and decides, together with the profile's
 * level, which tutorial applies. Pausing also switches both camera controllers, so the update
 * prompt and sharing must each end with a matching resume.
 */
#include "game/play/GameDifferencesDialog.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/camera/WorldController.h"
#include "game/common/GameOptions.h"
#include "game/common/Links.h"
#include "game/common/MyUtils.h"
#include "game/dialogs/InviteDialog.h"
#include "game/flow/GameAPI.h"
#include "game/level/HogGroup.h"
#include "game/level/HogScene.h"
#include "game/level/HogWorld.h"
#include "game/level/ItemWorldPair.h"
#include "game/level/RemainingStars.h"
#include "game/localization/Localization.h"
#include "game/play/LevelPlay.h"
#include "game/profile/DataBase.h"
#include "game/profile/Profile.h"
#include "game/services/CustomAnalytics.h"
#include "game/services/NativeShareManager.h"
#include "game/ui/FlyingAnimationComponent.h"
#include "game/ui/MessageBoxDialog.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

// Whether the difference with this key is still to be found.
bool InPlay(const HogScene& scene, const std::string& key) {
    for (const HogScene::Entry& entry : scene.UIItems())
        if (entry && entry->ID == key) return true;
    return false;
}

// Compares the squared length, so anything shorter than 0.00001 counts as zero. The tutorial steps
// treat such a target as no target and leave the camera alone.
bool IsZero(engine::Vector3 p) {
    return p.x * p.x + p.y * p.y + p.z * p.z < 1e-10f;
}

// Without a profile the count is 0, so the checks for the very first level can still hold.
int CompletedLevels() {
    return Profile::Instance() ? Profile::Data().Level : 0;
}

// Does nothing for an object that is gone, and calls SetActive only when the state really changes.
void SetShown(const engine::WeakRef<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* go = object.Get(); go && go->activeSelf() != shown) go->SetActive(shown);
}

// Whether a configured version asks for more than the installed one: an empty or unreadable setting
// asks for nothing.
bool Above(const std::string& configured, int installed) {
    if (configured.empty()) return false;
    const int wanted = MyUtils::VersionToInt(configured);
    // An equal version asks for nothing; only a strictly higher setting does.
    return wanted > 0 && installed < wanted;
}

}  // namespace

void GameDifferencesDialog::Awake() {
    GameDialog::Awake();
    // The base Awake has run by now, and the screen is registered before it subscribes to the
    // level's events.
    _Instance = this;
    SetShown(backGround, true);
    if (LevelPlay* play = Level.Get()) {
        play->Screen = this;
        play->StartedEvent.Add(this, &GameDifferencesDialog::StartLevel);
        play->RemainingChangedEvent.Add(this, &GameDifferencesDialog::RemainingChangedHandler);
        play->MissedEvent.Add(this, &GameDifferencesDialog::MissedHandler);
        play->WinEvent.Add(this, &GameDifferencesDialog::WinHandler);
    }
}

void GameDifferencesDialog::OnDestroy() {
    // Clears the shared reference only while it still points here, so a screen that has registered
    // itself since keeps its place.
    if (_Instance.Get() == this) _Instance.Reset();
}

int GameDifferencesDialog::TotalItemCount() const {
    const HogScene* scene = HogScene::Instance();
    return scene ? scene->TotalItems() : 0;
}

void GameDifferencesDialog::StartLevel() {
    // The level index counts from zero, so index 0 is shown as level 1.
    if (engine::Text* label = LevelText.Get())
        label->SetText(
            Localization::Format(StringName::Level, {std::to_string(GameOptions::LevelIndex() + 1)}));
    if (engine::Text* label = HintText.Get()) label->SetText(Localization::Get(StringName::Hint));
    if (WorldController* c = Controller.Get())
        c->UpdateCameraEvent.Add(this, &GameDifferencesDialog::UpdateCameraHandler);
    if (WorldController* c = Controller2.Get())
        c->UpdateCameraEvent.Add(this, &GameDifferencesDialog::UpdateCameraHandler);
    // Must be set before Show, which writes this number to the label and compares it with the
    // total to choose a tutorial.
    _Remaining = TotalItemCount();
    Show();
    PrePlay();
    Play();
    SetShown(AlertShop, Profile::Instance() && !Profile::Data().FirstOpenShop);
    if (hasInviteFriendButton) {
        UpdateInvite();
        if (InviteDialog* invite = InviteDialog::Instance())
            invite->UpdateInviteEvent.Add(this, &GameDifferencesDialog::UpdateInvite);
    }
    // Comes after Play, which switches the cameras on; a prompt opened earlier would have its
    // pause undone for them.
    ShowUpdatePrompt();
}

void GameDifferencesDialog::ShowUpdatePrompt() {
    GameAPI* api = GameAPI::Instance();
    if (!api || !api->NeedShowUpdateDLG) return;
    const MetagameConfig& config = DataBase::MetagameConfig();
    const UpdatePrompt prompt =
        UpdatePromptFor(config.StableVersion(), config.LastContentVersion(), engine::Application::version());
    if (prompt == UpdatePrompt::None) return;
    MessageBoxDialog* box = MessageBoxDialog::Instance();
    if (!box) {
        engine::Log::Warning("MessageBoxDialog not found: no update prompt");
        return;
    }
    // Play is held by the same handler as for a video. OnUpdate calls the matching end handler
    // whatever the answer, so play does not stay held after a refusal.
    OnAdsShowHandler();
    // The answer may come after this screen is destroyed; the weak reference then turns it into
    // nothing.
    engine::WeakRef<GameDifferencesDialog> self(this);
    auto answer = [self](bool confirmUpdate) {
        if (self) self->OnUpdate(confirmUpdate);
    };
    if (prompt == UpdatePrompt::Force)
        box->ShowForceUpdate(answer);
    else
        box->ShowUpdate(answer);
}

GameDifferencesDialog::UpdatePrompt GameDifferencesDialog::UpdatePromptFor(
    const std::string& stableVersion, const std::string& lastContentVersion,
    const std::string& installedVersion) {
    const int installed = MyUtils::VersionToInt(installedVersion);
    // The forced prompt is tested first and wins when both settings are higher. With converted
    // versions, installed 120, stable 110 and content 130 give Optional; raising stable to 125
    // gives Force.
    if (Above(stableVersion, installed)) return UpdatePrompt::Force;
    if (Above(lastContentVersion, installed)) return UpdatePrompt::Optional;
    return UpdatePrompt::None;
}

void GameDifferencesDialog::OnUpdate(bool confirmUpdate) {
    if (confirmUpdate) Links::Open(Links::StorePage());
    OnAdsEndShowHandler();
}

void GameDifferencesDialog::Show() {
    GameDialog::Show();
    SetShown(BottomPanel, true);
    ShowRemaining();
    // At most one of the three tutorials starts, because they require 0, 1 and 12 completed
    // levels.
    if (NeedTutorialTap()) UseTutorialHint();
    if (NeedTutorialZoom()) StartZoomTutorial();
    if (NeedTutorialScroll()) StartScrollTutorial();
    engine::Screen::SetSleepTimeout(engine::Screen::kNeverSleep);
}

void GameDifferencesDialog::Play() {
    GameDialog::Play();
    if (WorldController* c = Controller.Get()) c->Enabled(true);
    if (WorldController* c = Controller2.Get()) c->Enabled(true);
}

// Both cameras follow the pause flag, so the pictures cannot be moved through them while something
// lies over play.
void GameDifferencesDialog::Pause(bool value) {
    GameDialog::Pause(value);
    if (WorldController* c = Controller.Get()) c->Enabled(!value);
    if (WorldController* c = Controller2.Get()) c->Enabled(!value);
}

void GameDifferencesDialog::OnApplicationPause(bool paused) {
    // Only leaving the application matters here; coming back does not resume play by itself.
    if (!paused) return;
    // The share panel is over play until it closes; leaving the game from it (its folder opened in the
    // file manager) must not put the pause screen over it as well.
    if (isPausedOnShare) return;
    if (!IsPausedOnAds) OnPause();
}

void GameDifferencesDialog::ShowRemaining() {
    if (engine::Text* label = RemainingText.Get()) label->SetText(std::to_string(_Remaining));
}

void GameDifferencesDialog::RemainingChangedHandler(int remaining) {
    // A drop from 5 to 4 gives one find. StartLevel has already stored the total, so a first
    // report of that same total gives 0, and a rising count gives a negative number that skips the
    // loop.
    const int found = _Remaining - remaining;
    _Remaining = remaining;
    // One call per find; the first report (the level's total) finds nothing.
    const LevelPlay* play = Level.Get();
    const engine::Vector2 at = play ? play->LastPickPosition : engine::Vector2{};
    for (int i = 0; i < found; ++i) {
        Take(at);
        FlyStar(at);
    }
    ShowRemaining();
}

void GameDifferencesDialog::FlyStar(engine::Vector2 from) {
    RemainingStars* stars = remainingStars.Get();
    if (!stars) return;
    // The slot of this find (the first find fills the first slot, and so on).
    const int index = FoundCount() - 1;
    // The third find has index 2. A find without a slot of its own is handed to the star row as a
    // whole instead.
    if (index < 0 || index >= static_cast<int>(stars->stars.size())) {
        stars->OnGetStar();
        return;
    }
    // Held weakly because the slot may be destroyed while the star is still in flight.
    engine::WeakRef<engine::GameObject> slot = stars->stars[static_cast<std::size_t>(index)];
    auto light = [slot] {
        if (engine::GameObject* go = slot.Get()) go->SetActive(true);
    };
    FlyingAnimationComponent* flight = FoundFlight.Get();
    // One flight runs at a time. A find made during a flight lights its slot at once, so no star
    // is lost.
    if (!flight || !slot || flight->Running()) {
        light();
        return;
    }
    // From the find on the canvas to the slot, both in the flight's own coordinates.
    const engine::Transform& space = flight->transform();
    // The find is local to this dialog, so it goes to world space first and then into the flight's
    // space.
    const engine::Vector3 start =
        space.InverseTransformPoint(transform().TransformPoint({from.x, from.y, 0.f}));
    const engine::Vector3 end = space.InverseTransformPoint(slot->transform().position());
    // The slot lights when the star arrives; if the flight refuses to start, it lights
    // immediately.
    if (!flight->Play(0, {start.x, start.y, 0.f}, {end.x, end.y, 0.f}, 1, {}, [light](int) { light(); }, {}))
        light();
}

void GameDifferencesDialog::MissedHandler(engine::Vector2 pos) {
    Miss(pos, true);
}

void GameDifferencesDialog::WinHandler() {
    SetShown(BottomPanel, false);
    BeforeWin();
    // Input stays blocked until OnWin, so nothing can be pressed during the delay. The block and
    // the unblock there must remain a pair.
    UIManager::Block();
    Invoke(&GameDifferencesDialog::OnWin, WinDelay);
}

void GameDifferencesDialog::OnWin() {
    // Released before Win so that the dialog it opens can be used.
    UIManager::Unblock();
    Win();
}

void GameDifferencesDialog::UpdateCameraHandler(engine::Vector3 /*pos*/, float /*orthographicSize*/) {
    const WorldController* controller = Controller.Get();
    engine::Text* text = ZoomText.Get();
    if (!controller || !text || !ZoomObject) return;
    // Both cameras raise this handler, but the label always reads the first one.
    const float zoom = controller->Zoom();
    // The cast drops the fraction: a zoom of 1.257 shows as 125%.
    text->SetText(std::to_string(static_cast<int>(zoom * 100.f)) + "%");
    SetShown(ZoomObject, zoom != 1.f);
}

bool GameDifferencesDialog::ZoomToHint(engine::Vector3 target) {
    WorldController* controller = Controller.Get();
    // An inactive screen reports false and leaves the camera untouched.
    if (!controller || !gameObject()->activeInHierarchy()) return false;
    controller->ZoomOut(target);
    return true;
}

bool GameDifferencesDialog::NeedTutorialTap() const {
    return _Remaining == TotalItemCount() && CompletedLevels() == 0;
}

bool GameDifferencesDialog::NeedTutorialTap2() const {
    // True after exactly one find on the first level, for example 7 left of 8.
    return TotalItemCount() - _Remaining == 1 && CompletedLevels() == 0;
}

bool GameDifferencesDialog::NeedTutorialTap3() const {
    if (CompletedLevels() != 1) return false;
    const HogScene* scene = HogScene::Instance();
    const HogWorld* world = scene ? scene->World.Get() : nullptr;
    HogGroup* item = nullptr;
    // The item must exist in the world and still have its collision enabled.
    return world && world->TryGetItem(HogWorld::TutorialZoomItem, item) && item && item->EnableCollision();
}

bool GameDifferencesDialog::NeedTutorialZoom() const {
    const WorldController* controller = Controller.Get();
    return _Remaining == TotalItemCount() && CompletedLevels() == 1 && controller && !controller->IsMaxZoom();
}

bool GameDifferencesDialog::NeedTutorialScroll() const {
    return _Remaining == TotalItemCount() && CompletedLevels() == 12;
}

// Show calls this before play has started, so both steps are only scheduled; the pointer step
// checks the state again when it fires.
void GameDifferencesDialog::UseTutorialHint() {
    Invoke(&GameDifferencesDialog::ShowTutorialDlg, TutorialDialogDelay);
    Invoke(&GameDifferencesDialog::ShowHintTutorial, TutorialHintDelay);
}

void GameDifferencesDialog::ShowTutorialDlg() {
    BlockHandler(true);
}

void GameDifferencesDialog::ShowHintTutorial() {
    // Everything may have been found by then; and a pointer over an item that is not a difference of
    // this level would point at nothing the player can find.
    HogScene* scene = HogScene::Instance();
    if (!IsPlay() || !scene || !InPlay(*scene, HogScene::TutorialTapItem)) return;
    const HogScene::HintTarget p = scene->UseTutorialHint();
    if (p && !IsZero(*p))
        if (WorldController* c = Controller.Get()) c->ZoomOut(*p);
}

void GameDifferencesDialog::StartHintTutorial2() {
    HogScene* scene = HogScene::Instance();
    // Without a scene the target is empty and the camera stays where it is.
    const HogScene::HintTarget p = scene ? scene->UseTutorialHint2() : std::nullopt;
    if (p && !IsZero(*p))
        if (WorldController* c = Controller.Get()) c->ZoomOut(*p);
}

void GameDifferencesDialog::StartZoomTutorial() {
    HogScene* scene = HogScene::Instance();
    const HogScene::HintTarget p = scene ? scene->UseTutorialZoom() : std::nullopt;
    // The camera centres fully zoomed out; the pointer shows where to pinch.
    if (p && !IsZero(*p))
        if (WorldController* c = Controller.Get()) c->ZoomOut({});
}

void GameDifferencesDialog::StartZoom2Tutorial() {
    HogScene* scene = HogScene::Instance();
    const HogScene::HintTarget p = scene ? scene->UseTutorialZoom2() : std::nullopt;
    if (p && !IsZero(*p))
        if (WorldController* c = Controller.Get()) c->ZoomIn(*p);
}

void GameDifferencesDialog::StartScrollTutorial() {
    WorldController* c = Controller.Get();
    if (!c) return;
    // The starting position has to be set before the timed scroll begins, since the scroll moves
    // on from it.
    c->SetTutorialScrollPosition();
    c->ScrollWithTime({}, ScrollTutorialSeconds);
}

void GameDifferencesDialog::UpdateInvite() {
    // Counts one above the stored invites. With a maximum of 5, 2 stored invites show 3/5 and the
    // invite button; 4 stored show 5/5 and the share button instead.
    const int n = (Profile::Instance() ? Profile::Data().InviteCount : 0) + 1;
    const int m = DataBase::Instance ? DataBase::MetagameConfig().MaxInvite : MaxInvite;
    SetShown(inviteButton, n < m);
    SetShown(shareButton, n >= m);
    if (engine::Text* text = inviteText.Get()) text->SetText(std::to_string(n) + "/" + std::to_string(m));
}

void GameDifferencesDialog::OnShare() {
    if (!DialogButtonsAllowed()) return;
    NativeShareManager* share = NativeShareManager::Instance();
    if (!share) {
        engine::Log::Warning("NativeShareManager not found");
        return;
    }
    // Set before the panel opens, because OnApplicationPause reads it to keep the pause screen
    // away.
    isPausedOnShare = true;
    CustomAnalytics::Log("share_dialogue");
    share->Subject = Localization::Get(StringName::FriendHelpSubject);
    share->ShareMessage = Localization::Get(StringName::FriendHelpMessage);
    // Play waits while the share is open, like behind any dialog.
    Pause(true);
    engine::WeakRef<GameDifferencesDialog> self(this);
    // The result is ignored: play resumes whether or not anything was shared.
    NativeShareManager::TakeSSAndShare([self](bool) {
        if (!self) return;
        self->isPausedOnShare = false;
        self->Pause(false);
    });
}

}  // namespace game
