/*
 * Shows a rewarded video as an animated card on a canvas of its own. Play creates the object,
 * hands it the video record and builds the card once; after that Update adds up the time in
 * _Elapsed, and Refresh derives the countdown, the animation and the visible buttons from it and
 * _Completed. _Completed is set when the length is reached, before the video's Completed callback;
 * _Closed is set by Finish, before the Closed callback. Both flags are set once, so the reward is
 * reported at most once and the end is not reported twice.
 */
#include "game/monetisation/SponsorBreak.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/sdk/AdMediation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/localization/LabelAutoscale.h"
#include "game/localization/Localization.h"
#include "game/ui/DialogLayer.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiKit.h"

namespace game {

namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

constexpr Vector2 kCard{1240.f, 780.f};
constexpr Vector2 kStage{1100.f, 420.f};
// The orbit has to fit the stage: a lit star's radius grows to 150 + 40 = 190, which the ellipse
// turns into 437 across and 171 up, inside the stage's half size of 550 by 210.
constexpr float kStarRing = 150.f;  // distance of the stars from the bulb
constexpr float kBarHeight = 34.f;
constexpr engine::Color kNight{0.09f, 0.08f, 0.16f, 0.94f};
constexpr engine::Color kSky{0.36f, 0.62f, 0.86f, 1.f};
constexpr engine::Color kFill{0.97f, 0.65f, 0.19f, 1.f};

// Quadratic ease-out for t from 0 to 1: 0.5 gives 0.75, so most of the way is done early. Past 1
// the curve would come down again, so t is clamped before it gets here.
float Ease(float t) {
    return 1.f - (1.f - t) * (1.f - t);
}

}  // namespace

void SponsorBreak::Install() {
    engine::DesktopAdMediation::SetPlayer(
        [](const engine::DesktopAdMediation::Video& video) { return Play(video); });
}

bool SponsorBreak::Play(const engine::DesktopAdMediation::Video& video) {
    // A second request is refused before anything is created, so its callbacks are not called from
    // here.
    if (Instance()) return false;
    GameObject* root = GameObject::Create("SponsorBreak");
    RectTransform::GetOrAdd(root);
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->sortingOrder = SortingOrder;
    canvas->scaleMode = engine::CanvasScaleMode::ScaleWithScreenSize;
    canvas->referenceResolution = {1920.f, 1080.f};
    canvas->matchWidthOrHeight = 1.f;
    root->AddComponent<engine::GraphicRaycaster>();
    auto* card = root->AddComponent<SponsorBreak>();
    // Has to be set before Build, whose closing Refresh already reads the video's length.
    card->_Video = video;
    _Instance = card;
    card->Build();
    // Nothing below takes a tap or the back key while the break is up.
    UIManager::Block(false);
    // Notes that this break owes one Unblock, which Finish pays back.
    card->_Blocking = true;
    return true;
}

void SponsorBreak::Build() {
    GameObject* root = gameObject();
    const auto* canvas = root->GetComponent<engine::Canvas>();
    const std::shared_ptr<UiKit> kit = UiKit::ForCanvas(*canvas);

    // The night veil takes every pointer, so nothing below is tapped.
    auto* veil = UiKit::Stretched("Veil", root)->gameObject()->AddComponent<engine::Image>();
    veil->color = kNight;
    GameObject* layer = UiKit::Stretched("Layer", root)->gameObject();
    layer->AddComponent<DialogLayer>();

    RectTransform* panel = UiKit::Centred("Card", layer, kCard);
    // The card's image takes pointer hits for the button on the same object; header, bar and fill
    // turn theirs off so as not to stand in the way.
    kit->SlicedImage(panel, "panel", {1.f, 0.97f, 0.91f, 1.f})->raycastTarget = true;
    GameObject* p = panel->gameObject();
    p->AddComponent<engine::Button>()->onClick.Add(this, &SponsorBreak::OnCardClick);

    RectTransform* header = UiKit::Centred("Header", p, {760.f, 112.f}, {0.f, kCard.y * 0.5f - 8.f});
    kit->SlicedImage(header, "panel_header", kFill)->raycastTarget = false;
    engine::Text* title =
        UiKit::Label(header->gameObject(), "Title", {700.f, 80.f}, {0.f, 6.f}, 50.f, UiKit::Ink, true);
    title->wordWrap = false;
    title->SetText(Localization::Instance() ? Localization::Get(StringName::GameTitle) : std::string());
    title->gameObject()->AddComponent<LabelAutoscale>()->TextMesh = title;

    // The stage: a sky with the bulb in the middle and the five stars around it.
    RectTransform* stage = UiKit::Centred("Stage", p, kStage, {0.f, 20.f});
    kit->SlicedImage(stage, "panel_inset", kSky)->color = kSky;
    GameObject* s = stage->gameObject();
    auto* glowImage = kit->Icon(s, "Glow", "icon_star_full", {0.f, 0.f});
    glowImage->color = {1.f, 1.f, 1.f, 0.25f};
    _Glow = glowImage->gameObject()->GetComponent<RectTransform>();
    _Bulb = kit->Icon(s, "Bulb", "icon_hint", {0.f, 0.f})->gameObject()->GetComponent<RectTransform>();
    for (int i = 0; i < Stars; ++i) {
        GameObject* slot = kit->Icon(s, "Star" + std::to_string(i + 1), "icon_star_empty")->gameObject();
        _StarSlots.emplace_back(slot->GetComponent<RectTransform>());
        // The lit star is a child of its slot and so moves and scales with it; Refresh only has to
        // switch it on.
        GameObject* lit = kit->Icon(slot, "Lit", "icon_star_full")->gameObject();
        lit->SetActive(false);
        _LitStars.emplace_back(lit);
    }

    // The reward line and the progress bar under the stage.
    kit->Icon(p, "Reward", "icon_video_hint", {-70.f, -kCard.y * 0.5f + 150.f});
    engine::Text* plus =
        UiKit::Label(p, "RewardText", {140.f, 70.f}, {40.f, -kCard.y * 0.5f + 150.f}, 52.f, UiKit::Ink, true);
    plus->SetText("+1");
    _FillWidth = kStage.x - 12.f;
    RectTransform* bar = UiKit::Centred("Bar", p, {kStage.x, kBarHeight}, {0.f, -kCard.y * 0.5f + 70.f});
    kit->SlicedImage(bar, "panel_inset", {0.f, 0.f, 0.f, 0.25f})->raycastTarget = false;
    RectTransform* fill = UiKit::Element("Fill", bar->gameObject(), {0.f, 0.5f}, {0.f, 0.5f},
                                         {0.f, kBarHeight - 12.f}, {6.f, 0.f});
    fill->SetPivot({0.f, 0.5f});
    fill->SetAnchoredPosition({6.f, 0.f});
    auto* fillImage = fill->gameObject()->AddComponent<engine::Image>();
    fillImage->color = kFill;
    fillImage->raycastTarget = false;
    _Fill = fill;

    // The seconds left, top right; the close button takes its place at the end.
    const Vector2 corner{kCard.x * 0.5f - 40.f, kCard.y * 0.5f - 40.f};
    engine::Image* badge = kit->Icon(p, "Countdown", "button_round", corner);
    engine::Text* count =
        UiKit::Label(badge->gameObject(), "Seconds", {100.f, 80.f}, {0.f, 6.f}, 50.f, UiKit::Ink, true);
    count->wordWrap = false;
    _CountText = count;
    _Badge = badge->gameObject();
    // The buttons hold the break weakly, so a click that arrives after it is destroyed does
    // nothing.
    engine::WeakRef<SponsorBreak> self(this);
    GameObject* close = kit->Button(p, "CloseButton", UiKit::ButtonStyle::Close,
                                    kit->NativeSize("button_close"), corner, [self] {
                                        if (self) self->OnClose();
                                    });
    close->SetActive(false);
    _CloseButton = close;
    // The early close, top left: smaller and quieter, it gives up the reward.
    GameObject* skip = kit->Button(p, "SkipButton", UiKit::ButtonStyle::Close,
                                   kit->NativeSize("button_close") * 0.7f, {-corner.x, corner.y}, [self] {
                                       if (self) self->OnClose();
                                   });
    if (auto* face = skip->GetComponent<engine::Image>()) face->color = {1.f, 1.f, 1.f, 0.7f};
    skip->SetActive(false);
    _SkipButton = skip;
    Refresh();
}

float SponsorBreak::Remaining() const {
    return std::max(0.f, _Video.Seconds - _Elapsed);
}

void SponsorBreak::Update() {
    if (_Closed) return;
    // Unscaled, so that the break runs on while game time is slowed or stopped.
    _Elapsed += engine::Time::UnscaledDeltaTime();
    if (!_Completed && _Elapsed >= _Video.Seconds) {
        // Set before the callback, so that code called from it already sees the break as
        // completed.
        _Completed = true;
        if (_Video.Completed) _Video.Completed();
        if (_Closed) return;
    }
    Refresh();
    // The same test as in Refresh, so Escape works only while a close button shows. A video of 3
    // seconds or less completes first and never offers the skip.
    const bool skip = !_Completed && _Elapsed >= SkipAfterSeconds;
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape) && (_Completed || skip)) OnClose();
}

// Works out the whole display from the current time, so it can be called repeatedly once Build has
// filled the star lists. Active flags are written only when they change, and a video of length 0
// counts as fully played instead of being divided by.
void SponsorBreak::Refresh() {
    const float t = _Elapsed;
    // Rounded up: 14.2 seconds left reads 15, and 0 appears only once the time is up.
    if (engine::Text* count = _CountText.Get())
        count->SetText(std::to_string(static_cast<int>(std::ceil(Remaining()))));
    if (GameObject* badge = _Badge.Get(); badge && badge->activeSelf() == _Completed)
        badge->SetActive(!_Completed);
    if (GameObject* close = _CloseButton.Get(); close && close->activeSelf() != _Completed)
        close->SetActive(_Completed);
    const bool skip = !_Completed && t >= SkipAfterSeconds;
    if (GameObject* b = _SkipButton.Get(); b && b->activeSelf() != skip) b->SetActive(skip);

    // The animation: the bulb bobs and breathes, the stars circle it and light up one by one.
    const float progress = _Video.Seconds > 0.f ? std::min(1.f, t / _Video.Seconds) : 1.f;
    if (RectTransform* bulb = _Bulb.Get()) {
        bulb->SetAnchoredPosition({0.f, 14.f * std::sin(t * 2.2f)});
        const float breathe = 1.f + 0.06f * std::sin(t * 4.4f);
        bulb->transform().SetLocalScale({breathe, breathe, 1.f});
    }
    if (RectTransform* glow = _Glow.Get()) {
        const float g = 1.9f + 0.2f * std::sin(t * 3.1f) + 0.5f * progress;
        glow->transform().SetLocalScale({g, g, 1.f});
        glow->transform().SetLocalRotationZ(t * 20.f);
    }
    // The stars sit 72 degrees apart. Star i lights at progress (i + 0.8) / 5, so at 0.16, 0.36,
    // 0.56, 0.76 and 0.96, and pops outwards over the next twelfth of the video's length.
    for (int i = 0; i < Stars; ++i) {
        const float angle = t * 0.6f + static_cast<float>(i) * 6.2831853f / Stars;
        const float litAt = (static_cast<float>(i) + 0.8f) / Stars;
        const float pop = std::clamp((progress - litAt) * 12.f, 0.f, 1.f);
        if (RectTransform* slot = _StarSlots[i].Get()) {
            const float r = kStarRing + 40.f * Ease(pop);
            slot->SetAnchoredPosition({2.3f * r * std::cos(angle), 0.9f * r * std::sin(angle)});
            const float scale = 0.8f + 0.35f * Ease(pop);
            slot->transform().SetLocalScale({scale, scale, 1.f});
        }
        if (GameObject* lit = _LitStars[i].Get(); lit && lit->activeSelf() != (pop > 0.f))
            lit->SetActive(pop > 0.f);
    }
    if (RectTransform* fill = _Fill.Get()) fill->SetSizeDelta({_FillWidth * progress, kBarHeight - 12.f});
}

void SponsorBreak::OnCardClick() {
    if (!_Closed && _Video.Clicked) _Video.Clicked();
}

void SponsorBreak::OnClose() {
    if (_Closed) return;
    // Finish comes first and sets _Closed, so the OnDestroy that follows does not report the end
    // again.
    Finish();
    engine::Destroy(gameObject());
}

// The single way out, for the buttons as for a destroyed break. The input block and the instance
// are released before the Closed callback, so that callback may start the next break at once
// through Play.
void SponsorBreak::Finish() {
    _Closed = true;
    if (_Blocking) {
        _Blocking = false;
        UIManager::Unblock();
    }
    if (_Instance.Get() == this) _Instance = nullptr;
    if (_Video.Closed) _Video.Closed();
}

void SponsorBreak::OnDestroy() {
    if (!_Closed) Finish();
    // Compared with this because a break started from the Closed callback may already be the
    // instance and must stay.
    if (_Instance.Get() == this) _Instance = nullptr;
}

}  // namespace game
