#include "game/play/PlayHud.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/common/ComfortSettings.h"
#include "game/level/RemainingStars.h"
#include "game/play/GameDifferencesDialog.h"
#include "game/play/LevelPlay.h"
#include "game/play/OverviewMap.h"
#include "game/play/UIHintButton.h"
#include "game/play/UILayout.h"
#include "game/profile/DataBase.h"
#include "game/ui/DialogLayer.h"
#include "game/ui/FlyingAnimationComponent.h"
#include "game/ui/UiKit.h"

namespace game {

namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

constexpr float kMargin = 28.f;        // layout units from the screen's edges
constexpr float kStarSpacing = 100.f;  // between two star slots
constexpr Vector2 kTopPanel{600.f, 196.f};
constexpr Vector2 kRoundButton{128.f, 134.f};
constexpr Vector2 kHintButton{160.f, 168.f};
constexpr float kButtonGap = 22.f;    // between two buttons of the left column
constexpr float kNarrowScale = 0.8f;  // the panels over both pictures on screens narrower than 16:9

// The line between the two pictures: upright between pictures side by side, level between stacked ones.
class Divider : public engine::Component {
public:
    void LateUpdate() override {
        const bool portrait = LevelPlay::PortraitFor(engine::Screen::width(), engine::Screen::height());
        if (_Laid && portrait == _Portrait) return;
        _Laid = true;
        _Portrait = portrait;
        Lay(GetComponent<RectTransform>(), PlayHud::DividerWidth);
        for (std::size_t i = 0; i < gameObject()->childCount(); ++i)
            Lay(gameObject()->GetChild(i)->GetComponent<RectTransform>(), PlayHud::DividerWidth * 0.34f);
    }

private:
    void Lay(RectTransform* rt, float width) const {
        if (!rt) return;
        rt->SetAnchors(_Portrait ? Vector2{0.f, 0.5f} : Vector2{0.5f, 0.f},
                       _Portrait ? Vector2{1.f, 0.5f} : Vector2{0.5f, 1.f});
        rt->SetSizeDelta(_Portrait ? Vector2{0.f, width} : Vector2{width, 0.f});
        rt->SetAnchoredPosition({0.f, 0.f});
    }
    bool _Laid = false;
    bool _Portrait = false;
};

// Left-handed play: the HUD's elements pinned to a side (the corner buttons, the zoom badge, the map)
// change sides; centred ones stay. Each keeps its right-handed placement, taken when play begins, and is
// mirrored across the screen's middle while the setting is on.
class Handedness : public engine::Component {
public:
    void Start() override {
        for (std::size_t i = 0; i < gameObject()->childCount(); ++i) {
            auto* rt = gameObject()->GetChild(i)->GetComponent<RectTransform>();
            if (rt && rt->anchorMin().x == rt->anchorMax().x && rt->anchorMin().x != 0.5f)
                _Parts.push_back({rt, rt->anchorMin(), rt->anchorMax(), rt->pivot(), rt->anchoredPosition()});
        }
        ComfortSettings::ChangedEvent.Add(this, &Handedness::Apply);
        Apply();
    }
    void OnDestroy() override { ComfortSettings::ChangedEvent.Remove(this, &Handedness::Apply); }
    void Apply() {
        const bool left = ComfortSettings::Current().leftHanded;
        for (const Part& p : _Parts) {
            RectTransform* rt = p.rt.Get();
            if (!rt) continue;
            rt->SetAnchors(left ? Vector2{1.f - p.max.x, p.min.y} : p.min,
                           left ? Vector2{1.f - p.min.x, p.max.y} : p.max);
            rt->SetPivot(left ? Vector2{1.f - p.pivot.x, p.pivot.y} : p.pivot);
            rt->SetAnchoredPosition(left ? Vector2{-p.position.x, p.position.y} : p.position);
        }
    }

private:
    struct Part {
        engine::WeakRef<RectTransform> rt;
        Vector2 min, max, pivot, position;
    };
    std::vector<Part> _Parts;
};

// On narrow screens (4:3 tablets) each picture's half is narrow too: the panels that lie over both
// pictures shrink so they cover less of them.
void Narrower(GameObject* panel) {
    auto* layout = panel->AddComponent<UILayout>();
    layout->CustomNormalScreenScale = true;
    layout->CustomNormalScreenScaleValue = kNarrowScale;
}

// An element anchored at a corner or edge of its parent, pivot on that point.
RectTransform* Pinned(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 size,
                      Vector2 offset) {
    RectTransform* rt = UiKit::Element(name, parent, anchor, anchor, size, offset);
    rt->SetPivot(anchor);
    rt->SetAnchoredPosition(offset);
    return rt;
}

// A round HUD button with a kit icon, pinned at `offset` from its parent's corner `corner`; `action`
// runs on the screen while it lives.
GameObject* CornerButton(const UiKit& kit, GameObject* hud, const std::string& name, const std::string& icon,
                         Vector2 corner, Vector2 offset, engine::WeakRef<GameDifferencesDialog> screen,
                         void (GameDifferencesDialog::*action)()) {
    GameObject* button = kit.Button(
        hud, name, UiKit::ButtonStyle::Round, kRoundButton, {},
        [screen, action] {
            if (GameDifferencesDialog* s = screen.Get()) (s->*action)();
        },
        nullptr, icon);
    auto* rect = button->GetComponent<RectTransform>();
    rect->SetAnchors(corner, corner);
    rect->SetAnchoredPosition(offset);
    return button;
}

// The count badge at a button's top-right corner.
engine::Text* Badge(const UiKit& kit, GameObject* button, Vector2 buttonSize) {
    engine::Image* badge =
        kit.Icon(button, "Badge", "badge_count", {buttonSize.x * 0.36f, buttonSize.y * 0.36f});
    engine::Text* count = UiKit::Label(badge->gameObject(), "Count", {80.f, 60.f}, {0.f, 2.f}, 34.f,
                                       engine::Color::White(), true);
    count->wordWrap = false;
    return count;
}

void BuildTop(const UiKit& kit, GameObject* hud, GameDifferencesDialog& screen) {
    RectTransform* panel = Pinned("TopPanel", hud, {0.5f, 1.f}, kTopPanel, {0.f, -kMargin * 0.5f});
    kit.SlicedImage(panel, "panel", {0.96f, 0.93f, 0.86f, 1.f});
    Narrower(panel->gameObject());
    engine::Text* level = UiKit::Label(panel->gameObject(), "LevelText", {kTopPanel.x - 80.f, 60.f},
                                       {0.f, 48.f}, 40.f, UiKit::Ink, true);
    level->wordWrap = false;
    screen.LevelText = level;

    GameObject* row =
        UiKit::Centred("Stars", panel->gameObject(), {5 * kStarSpacing, 96.f}, {0.f, -30.f})->gameObject();
    auto* stars = row->AddComponent<RemainingStars>();
    for (int i = 0; i < 5; ++i) {
        const Vector2 at{(static_cast<float>(i) - 2.f) * kStarSpacing, 0.f};
        GameObject* slot = kit.Icon(row, "Slot" + std::to_string(i + 1), "icon_star_empty", at)->gameObject();
        stars->stars.emplace_back(kit.Icon(slot, "Star", "icon_star_full")->gameObject());
    }
    screen.remainingStars = stars;

    auto pause = engine::WeakRef<GameDifferencesDialog>(&screen);
    GameObject* pauseButton = kit.Button(
        hud, "PauseButton", UiKit::ButtonStyle::Round, kRoundButton, {},
        [pause] {
            if (pause) pause->OnSettings();
        },
        nullptr, "icon_pause");
    auto* pauseRect = pauseButton->GetComponent<RectTransform>();
    pauseRect->SetAnchors({0.f, 1.f}, {0.f, 1.f});
    pauseRect->SetAnchoredPosition({kMargin + kRoundButton.x * 0.5f, -kMargin - kRoundButton.y * 0.5f});

    // Below the pause button: the rating offer.
    const float column = kMargin + kRoundButton.x * 0.5f;
    GameObject* rateButton = kit.Button(
        hud, "RateButton", UiKit::ButtonStyle::Round, kRoundButton, {},
        [pause] {
            if (pause) pause->OnRate();
        },
        nullptr, "icon_rate");
    auto* rateRect = rateButton->GetComponent<RectTransform>();
    rateRect->SetAnchors({0.f, 1.f}, {0.f, 1.f});
    rateRect->SetAnchoredPosition({column, -kMargin - kRoundButton.y * 1.5f - kButtonGap});
    screen.MaxInvite = DataBase::MetagameConfig().MaxInvite;

    GameObject* shopButton = kit.Button(
        hud, "ShopButton", UiKit::ButtonStyle::Round, kRoundButton, {},
        [pause] {
            if (pause) pause->OnShop();
        },
        nullptr, "icon_shop");
    auto* shopRect = shopButton->GetComponent<RectTransform>();
    shopRect->SetAnchors({1.f, 1.f}, {1.f, 1.f});
    shopRect->SetAnchoredPosition({-kMargin - kRoundButton.x * 0.5f, -kMargin - kRoundButton.y * 0.5f});
    GameObject* alert =
        kit.Icon(shopButton, "AlertShop", "badge", {kRoundButton.x * 0.36f, kRoundButton.y * 0.36f})
            ->gameObject();
    UiKit::Label(alert, "Mark", {60.f, 60.f}, {0.f, 2.f}, 36.f, engine::Color::White(), true)->SetText("!");
    alert->SetActive(false);
    screen.AlertShop = alert;

    // Below the shop: the invite button with its progress, replaced by the share button once the
    // invitations are done.
    const Vector2 second{-kMargin - kRoundButton.x * 0.5f, -kMargin * 2.f - kRoundButton.y * 1.5f};
    GameObject* invite = CornerButton(kit, hud, "InviteButton", "icon_invite", {1.f, 1.f}, second, pause,
                                      &GameDifferencesDialog::OnInvite);
    RectTransform* progress =
        UiKit::Centred("InviteProgress", invite, {112.f, 46.f}, {0.f, -kRoundButton.y * 0.5f - 8.f});
    kit.SlicedImage(progress, "panel_inset", {0.f, 0.f, 0.f, 0.4f})->raycastTarget = false;
    engine::Text* inviteText =
        UiKit::Label(progress->gameObject(), "InviteText", {100.f, 40.f}, {0.f, 0.f}, 28.f, UiKit::Ink, true);
    inviteText->wordWrap = false;
    GameObject* share = CornerButton(kit, hud, "ShareButton", "icon_share", {1.f, 1.f}, second, pause,
                                     &GameDifferencesDialog::OnShare);
    share->SetActive(false);
    screen.hasInviteFriendButton = true;
    screen.inviteButton = invite;
    screen.shareButton = share;
    screen.inviteText = inviteText;
}

void BuildBottom(const UiKit& kit, GameObject* hud, GameDifferencesDialog& screen) {
    GameObject* bottom =
        Pinned("BottomPanel", hud, {0.5f, 0.f}, {360.f, 240.f}, {0.f, kMargin * 0.5f})->gameObject();
    screen.BottomPanel = bottom;
    Narrower(bottom);

    auto self = engine::WeakRef<GameDifferencesDialog>(&screen);
    GameObject* hint =
        kit.Button(bottom, "HintButton", UiKit::ButtonStyle::Round, kHintButton, {0.f, 30.f}, [self] {
            if (self) self->OnHint();
        });
    auto* look = hint->AddComponent<UIHintButton>();
    const Vector2 face{0.f, kHintButton.y * 0.04f};
    look->HintImg = kit.Icon(hint, "HintImg", "icon_hint", face)->gameObject();
    look->PlayImg = kit.Icon(hint, "PlayImg", "icon_video_hint", face)->gameObject();
    look->HintCountText = Badge(kit, hint, kHintButton);

    // The idle shake: a short wobble of the button.
    auto* player = hint->AddComponent<engine::Animation>();
    if (auto clip = UiKit::Clip("hint_shake")) player->AddClip(clip, "Shake");
    screen.animatorHint = player;

    RectTransform* caption = UiKit::Centred("HintCaption", bottom, {220.f, 56.f}, {0.f, -82.f});
    kit.SlicedImage(caption, "panel_inset", {0.f, 0.f, 0.f, 0.4f});
    engine::Text* hintText =
        UiKit::Label(caption->gameObject(), "HintText", {200.f, 48.f}, {0.f, 0.f}, 30.f, UiKit::Ink, true);
    hintText->wordWrap = false;
    screen.HintText = hintText;

    // The zoom badge, bottom left, while zoomed in.
    RectTransform* zoom = Pinned("Zoom", hud, {0.f, 0.f}, {170.f, 72.f}, {kMargin, kMargin});
    kit.SlicedImage(zoom, "panel_inset", {0.f, 0.f, 0.f, 0.4f});
    engine::Text* zoomText =
        UiKit::Label(zoom->gameObject(), "ZoomText", {150.f, 60.f}, {0.f, 0.f}, 34.f, UiKit::Ink, true);
    zoomText->wordWrap = false;
    zoom->gameObject()->SetActive(false);
    screen.ZoomObject = zoom->gameObject();
    screen.ZoomText = zoomText;
}

// A find's star flies from the tap into its slot, over the rest of the HUD; play goes on meanwhile.
void BuildFoundFlight(const UiKit& kit, GameObject* hud, GameDifferencesDialog& screen) {
    GameObject* layer = UiKit::Stretched("FoundFlight", hud)->gameObject();
    engine::Image* star = kit.Icon(layer, "FlyingStar", "icon_star_full");
    star->gameObject()->AddComponent<engine::CanvasGroup>();
    star->gameObject()->AddComponent<engine::Animation>();
    star->gameObject()->SetActive(false);
    auto* flight = layer->AddComponent<FlyingAnimationComponent>();
    FlyingAnimationComponentInfo info;
    info.FlyingTemplate = star->gameObject();
    info.StartScale = 1.6f;  // large over the find, landing at the slot's own size
    info.EndScale = 1.f;
    flight->Objects.push_back(info);
    flight->BlockInput = false;  // finds in quick succession must all count
    screen.FoundFlight = flight;
}

}  // namespace

GameDifferencesDialog* PlayHud::Build(LevelPlay& play) {
    engine::Canvas* canvas = play.ScreenCanvas.Get();
    if (!canvas) return nullptr;
    GameObject* canvasGO = canvas->gameObject();
    play.MissSound = false;
    play.QuitOnEscape = false;

    // The controller's object covers the canvas unscaled (miss marks are placed in canvas units); the
    // HUD inside it is laid out in 1080-high units like the dialogs. It goes below the dialog layer.
    GameObject* root = UiKit::Stretched("GameDifferencesDialog", canvasGO)->gameObject();
    if (GameObject* layer = canvasGO->FindChild("DialogLayer"))
        root->SetSiblingIndex(layer->GetSiblingIndex());
    GameObject* hud = UiKit::Stretched("Hud", root)->gameObject();
    hud->AddComponent<DialogLayer>();
    const float density = canvas->ScaleFactor() * DialogLayer::ScaleFor(canvas->size());
    std::shared_ptr<UiKit> kit = UiKit::ForDensity(density);

    // The divider: an ink line with a light edge between the two pictures, so the eye sees two pictures.
    RectTransform* divider = UiKit::Element("Divider", hud, {0.5f, 0.f}, {0.5f, 1.f}, {DividerWidth, 0.f});
    auto* line = divider->gameObject()->AddComponent<engine::Image>();
    line->color = UiKit::Ink;
    line->raycastTarget = false;
    RectTransform* edge =
        UiKit::Element("Edge", divider->gameObject(), {0.5f, 0.f}, {0.5f, 1.f}, {DividerWidth * 0.34f, 0.f});
    auto* light = edge->gameObject()->AddComponent<engine::Image>();
    light->color = {0.98f, 0.95f, 0.88f, 1.f};
    light->raycastTarget = false;
    divider->gameObject()->AddComponent<Divider>();

    auto* screen = root->AddComponent<GameDifferencesDialog>();
    screen->Level = &play;
    screen->Controller = play.Controller;
    screen->Controller2 = play.Controller2;
    BuildTop(*kit, hud, *screen);
    BuildBottom(*kit, hud, *screen);
    RectTransform* map = Pinned("OverviewMap", hud, {1.f, 0.f},
                                {OverviewMap::Width, OverviewMap::Width * 0.5f}, {-kMargin, kMargin});
    OverviewMap::Build(map->gameObject(), play);
    BuildFoundFlight(*kit, hud, *screen);
    hud->AddComponent<Handedness>();
    return screen;
}

}  // namespace game
