/*
 * Builds and runs the shop window, which offers one hint for waiting and one for watching a video.
 * Build lays out the two tiles and wires their buttons through weak references to OnFreeHint and
 * OnVideo. The free offer depends on NextFreeHintTimer in the profile: the ticks of HelperManager
 * lead to UpdateFreeHint, which shows either the button or the countdown. The video offer goes
 * through AdsManager, whose reward callback comes back to ApplyRewardedHints. Both ways add the
 * hint to the profile, refresh the window and report the event.
 */
#include "game/monetisation/ShopDialog.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/Sound.h"
#include "game/common/MyUtils.h"
#include "game/flow/HelperManager.h"
#include "game/localization/LabelAutoscale.h"
#include "game/localization/Localization.h"
#include "game/localization/LocalizeLabel.h"
#include "game/monetisation/AdsManager.h"
#include "game/play/GameDifferencesDialog.h"
#include "game/profile/Profile.h"
#include "game/services/CustomAnalytics.h"
#include "game/ui/DialogParts.h"
#include "game/ui/MessageBoxDialog.h"
#include "game/ui/UiKit.h"

namespace game {

namespace {

using engine::GameObject;
using engine::Vector2;

// The sizes depend on each other. Tiles 500 wide at x -275 and 275 leave a gap of 50 between them
// and 65 to each side of the panel (590 - 525). At y -40 a tile reaches from -260 to 180, which
// leaves the space above for the stock strip and the title.
constexpr Vector2 kPanel{1180.f, 740.f};
constexpr Vector2 kTile{500.f, 440.f};
constexpr Vector2 kOfferButton{380.f, 118.f};
constexpr float kTileX = 275.f;
constexpr float kTileY = -40.f;

// Does nothing for an object that is gone or already in the wanted state, so UpdateFreeHint can
// call it on every tick without switching objects again.
void SetShown(const engine::WeakRef<GameObject>& object, bool shown) {
    if (GameObject* go = object.Get(); go && go->activeSelf() != shown) go->SetActive(shown);
}

// A hint the shop gave, reported with the play time of the level and the number of the difference
// being looked for.
void LogShopHint(std::string_view eventName) {
    // Without a level screen the report still goes out, with a time of 0 and clue number 1. With
    // two differences found the number is 3.
    const GameDifferencesDialog* screen = GameDifferencesDialog::Instance();
    const std::string time = CustomAnalytics::WholeSeconds(screen ? screen->GameTime() : 0.f);
    const std::string clue = std::to_string((screen ? screen->FoundCount() : 0) + 1);
    CustomAnalytics::Log(eventName, {"level_time", time, "clue_number", clue, "source", "hint_shop"});
}

// A label that shows a text of the table and follows the language, fitted to its rectangle.
engine::Text* Localized(GameObject* parent, const std::string& name, Vector2 size, Vector2 at, float fontSize,
                        StringName id) {
    engine::Text* label = UiKit::Label(parent, name, size, at, fontSize, UiKit::Ink, true);
    label->gameObject()->AddComponent<LabelAutoscale>()->TextMesh = label;
    label->gameObject()->AddComponent<LocalizeLabel>()->Set(id);
    return label;
}

// One offer of the shop: a tile with its title and its big icon with "+1".
GameObject* Tile(const UiKit& kit, GameObject* panel, const std::string& name, float x, StringName title,
                 const std::string& icon) {
    engine::RectTransform* tile = UiKit::Centred(name, panel, kTile, {x, kTileY});
    // The backdrop takes no pointer hits, so it cannot catch a tap meant for something else.
    kit.SlicedImage(tile, "panel_inset", {0.96f, 0.89f, 0.75f, 1.f})->raycastTarget = false;
    GameObject* t = tile->gameObject();
    // For a tile of 500 by 440 the title is 440 wide and sits 164 above the middle (220 - 56). It
    // stays on one line, and LabelAutoscale makes it fit.
    engine::Text* caption =
        Localized(t, "Title", {kTile.x - 60.f, 70.f}, {0.f, kTile.y * 0.5f - 56.f}, 42.f, title);
    caption->wordWrap = false;
    kit.Icon(t, "Icon", icon, {-50.f, 40.f});
    UiKit::Label(t, "Amount", {140.f, 80.f}, {80.f, 40.f}, 60.f, UiKit::Ink, true)->SetText("+1");
    return t;
}

}  // namespace

// Caption may still be empty here, as Build assigns it after adding the component; Build therefore
// sets the same text itself at its end.
void ShopDialog::Awake() {
    DialogAnimated::Awake();
    _Instance = this;
    if (engine::Text* caption = Caption.Get(); caption && Localization::Instance())
        caption->SetText(Localization::Get(StringName::Shop));
}

void ShopDialog::OnEnable() {
    DialogAnimated::OnEnable();
    // Paired with the Remove in OnDisable, so ticks are followed while the dialog is enabled. Show
    // calls UpdateFreeHint itself to catch up on what passed in between.
    if (HelperManager* helper = HelperManager::Instance())
        helper->TimerTickEvent.Add(this, &ShopDialog::HandleTimerTickEvent);
    if (!TakeFirstEnable()) return;
    // Hidden until the shop button opens it.
    gameObject()->SetActive(false);
}

void ShopDialog::OnDisable() {
    if (HelperManager* helper = HelperManager::Instance())
        helper->TimerTickEvent.Remove(this, &ShopDialog::HandleTimerTickEvent);
}

void ShopDialog::OnDestroy() {
    // A newer shop may have put itself into _Instance, and the end of an older one must not clear
    // that.
    if (_Instance.Get() == this) _Instance = nullptr;
}

void ShopDialog::Show() {
    DialogAnimated::Show();
    UpdateFreeHint();
    // The profile remembers that the shop has been opened, and the level screen's AlertShop is
    // taken down at once.
    Profile::Data().FirstOpenShop = true;
    if (GameDifferencesDialog* screen = GameDifferencesDialog::Instance()) SetShown(screen->AlertShop, false);
}

void ShopDialog::Hide() {
    Close();
}

void ShopDialog::BackwardEndedHandler() {
    DialogAnimated::BackwardEndedHandler();
    // Raised when the closing animation has ended, and held back while Reopening() is true, so
    // listeners are not told of a close that the dialog is coming back from.
    if (!Reopening()) ClosedEvent.Raise();
}

void ShopDialog::OnResume() {
    Sound::Play(SoundName::Click);
    // Listeners hear this before the closing starts; ClosedEvent follows from BackwardEndedHandler
    // at its end.
    BeforeClosedEvent.Raise();
    Hide();
}

void ShopDialog::OnSettings() {
    Sound::Play(SoundName::Click);
    // Build does not set OpenSettings. Until its owner does, a tap only plays the click and logs
    // the warning.
    if (OpenSettings)
        OpenSettings();
    else
        engine::Log::Warning("PauseDialog not found");
}

void ShopDialog::HandleTimerTickEvent() {
    UpdateFreeHint();
}

// Brings the window in line with the profile. At 0 the button and its badge show; at 90 they give
// way to the countdown. The hint count is rewritten too, so a change made elsewhere appears at the
// next tick.
void ShopDialog::UpdateFreeHint() {
    const ProfileData& data = Profile::Data();
    const bool available = data.NextFreeHintTimer == 0;
    SetShown(_freeHintButton, available);
    SetShown(_freeHintNotification, available);
    SetShown(_freeHintTimer, data.NextFreeHintTimer > 0);
    if (engine::Text* text = _freeHintTimerText.Get())
        text->SetText(MyUtils::TimeToString(static_cast<float>(data.NextFreeHintTimer)));
    if (engine::Text* count = HintCountText.Get()) count->SetText(std::to_string(data.FreeHint));
}

void ShopDialog::OnFreeHint() {
    // Only once the countdown has run out, whatever the button shows.
    if (Profile::Data().NextFreeHintTimer != 0) return;
    Sound::Play(SoundName::Click);
    Profile::ChangeResourceAmount(DifferenceResourceName::Hint, 1);
    Profile::Data().NextFreeHintTimer = FreeHintSeconds;
    // The hint and its countdown are stored at once: a crash before the next save would lose both.
    Profile::Save(false);
    // Swaps the button for the countdown now instead of at the next tick, so the offer does not
    // linger after it was taken.
    UpdateFreeHint();
    LogShopHint("free_hint_by_timer");
}

void ShopDialog::OnVideo() {
    Sound::Play(SoundName::Click);
    AdsManager* ads = AdsManager::Instance();
    // This has to be checked here because ShowRewardedVideo runs none of its callbacks when no
    // video is loaded, and the player would see nothing happen.
    if (!ads || !ads->IsRewardedVideoReady()) {
        MessageBoxDialog::ShowNoVideo({});
        return;
    }
    // The callback is kept by AdsManager and may run after this dialog is destroyed; the weak
    // reference then turns it into a no-op.
    engine::WeakRef<ShopDialog> self(this);
    ads->ShowRewardedVideo(AdsConfig::AdsPlacement::shop, [self] {
        if (self) self->ApplyRewardedHints();
    });
}

// Runs only for an earned reward. It does not save, because AdsManager::SettleShow saves the
// profile right after this callback.
void ShopDialog::ApplyRewardedHints() {
    Profile::ChangeResourceAmount(DifferenceResourceName::Hint, 1);
    UpdateFreeHint();
    LogShopHint("hint_shop_ad");
}

ShopDialog* ShopDialog::BuildInPlace(GameObject* layer) {
    ShopDialog* shop = Build(layer);
    if (!shop) return nullptr;
    // Taking the index of the message box puts the shop just before it among the layer's children,
    // so that a message such as the one from ShowNoVideo is drawn over the shop. Without such a
    // box the shop stays where Build put it.
    if (GameObject* box = layer->FindChild("MessageBox"))
        shop->gameObject()->SetSiblingIndex(box->GetSiblingIndex());
    return shop;
}

ShopDialog* ShopDialog::Build(GameObject* layer) {
    const DialogScaffold parts = DialogScaffold::Build(layer, "ShopDialog", kPanel);
    if (!parts.Root) return nullptr;
    const std::shared_ptr<UiKit> kit = parts.Kit;
    GameObject* go = parts.Root;
    GameObject* panel = parts.Panel;
    engine::Text* caption = parts.Title;
    SimpleAnimationComponent* anim = parts.Anim;

    // The hints in hand, under the banner.
    engine::RectTransform* stock =
        UiKit::Centred("Stock", panel, {220.f, 84.f}, {0.f, kPanel.y * 0.5f - 140.f});
    // The strip is centred at y 230 (370 - 140) and 84 high, so it ends at 188, 8 above the top of
    // the tiles.
    kit->SlicedImage(stock, "panel_inset", {0.f, 0.f, 0.f, 0.2f})->raycastTarget = false;
    kit->Icon(stock->gameObject(), "Icon", "icon_hint", {-50.f, 0.f})
        ->transform()
        .SetLocalScale({0.6f, 0.6f, 1.f});
    engine::Text* count =
        UiKit::Label(stock->gameObject(), "Count", {100.f, 70.f}, {40.f, 0.f}, 48.f, UiKit::Ink, true);
    count->wordWrap = false;

    auto* dialog = go->AddComponent<ShopDialog>();
    dialog->Anim = anim;
    dialog->Caption = caption;
    dialog->HintCountText = count;
    // Made before the buttons, whose handlers each hold a copy: a tap that arrives after the
    // dialog is gone does nothing, and no handler keeps the dialog alive.
    engine::WeakRef<ShopDialog> self(dialog);
    const Vector2 corner{kPanel.x * 0.5f - 36.f, kPanel.y * 0.5f - 36.f};
    // The corner works out at 554, 334, which is 36 in from the panel's right and top edges; the
    // settings button mirrors it at -564, 324.
    kit->Button(panel, "CloseButton", UiKit::ButtonStyle::Close, kit->NativeSize("button_close"), corner,
                [self] {
                    if (self) self->OnResume();
                });
    kit->Button(
        panel, "SettingsButton", UiKit::ButtonStyle::Round, kit->NativeSize("button_round"),
        {-corner.x - 10.f, corner.y - 10.f},
        [self] {
            if (self) self->OnSettings();
        },
        nullptr, "icon_settings");

    // The free hint: its button while one waits, the countdown until the next.
    const float buttonY = -kTile.y * 0.5f + 90.f;
    // Here buttonY is -130 (-220 + 90), so a button 118 high ends 31 above the bottom of its tile.
    // The video tile uses the same height, which keeps the two buttons level.
    GameObject* free = Tile(*kit, panel, "FreeHint", -kTileX, StringName::ShopFreeHint, "icon_hint");
    engine::Text* freeCaption = nullptr;
    GameObject* freeButton = kit->Button(
        free, "FreeHintButton", UiKit::ButtonStyle::Primary, kOfferButton, {0.f, buttonY},
        [self] {
            if (self) self->OnFreeHint();
        },
        &freeCaption);
    if (freeCaption) {
        freeCaption->gameObject()->AddComponent<LabelAutoscale>()->TextMesh = freeCaption;
        freeCaption->gameObject()->AddComponent<LocalizeLabel>()->Set(StringName::ShopGet);
    }
    // A child of the button at 180, 53, near its upper right corner, so it disappears together
    // with the button.
    GameObject* mark = kit->Icon(freeButton, "Notification", "badge",
                                 {kOfferButton.x * 0.5f - 10.f, kOfferButton.y * 0.5f - 6.f})
                           ->gameObject();
    UiKit::Label(mark, "Mark", {60.f, 60.f}, {0.f, 2.f}, 36.f, engine::Color::White(), true)->SetText("!");
    // Shares the button's centre and, at 420 by 130, covers its whole area; the two can overlap
    // because UpdateFreeHint never shows both.
    engine::RectTransform* timer =
        UiKit::Centred("FreeHintTimer", free, {kOfferButton.x + 40.f, 130.f}, {0.f, buttonY});
    kit->SlicedImage(timer, "panel_inset", {0.f, 0.f, 0.f, 0.2f})->raycastTarget = false;
    engine::Text* next = Localized(timer->gameObject(), "Next", {kOfferButton.x, 50.f}, {0.f, 30.f}, 32.f,
                                   StringName::ShopNextFreeHint);
    next->wordWrap = false;
    engine::Text* timerText = UiKit::Label(timer->gameObject(), "Time", {kOfferButton.x, 64.f}, {0.f, -24.f},
                                           50.f, UiKit::Ink, true);
    timerText->wordWrap = false;
    // These are the parts UpdateFreeHint switches and fills. Until they are set it skips them, so
    // an early tick does no harm.
    dialog->_freeHintButton = freeButton;
    dialog->_freeHintNotification = mark;
    dialog->_freeHintTimer = timer->gameObject();
    dialog->_freeHintTimerText = timerText;

    // A hint for a video.
    GameObject* video = Tile(*kit, panel, "VideoHint", kTileX, StringName::ShopWatchVideo, "icon_video_hint");
    GameObject* videoButton = kit->Button(
        video, "VideoButton", UiKit::ButtonStyle::Primary, kOfferButton, {0.f, buttonY},
        [self] {
            if (self) self->OnVideo();
        },
        nullptr, "icon_play");
    dialog->VideoButton = videoButton;
    if (Localization::Instance()) caption->SetText(Localization::Get(StringName::Shop));
    return dialog;
}

}  // namespace game
