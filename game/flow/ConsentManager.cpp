#include "game/flow/ConsentManager.h"

#include "engine/core/Log.h"
#include "engine/scene/Objects.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/UiKit.h"

namespace game {

namespace {

constexpr const char* kHeading = "Before you play";
constexpr const char* kBody =
    "May the game keep an anonymous record of how it is played, such as the levels started and "
    "finished and the hints used? It helps us make the game better. Nothing is shared without your "
    "permission.";
constexpr const char* kAcceptText = "Yes, that's fine";
constexpr const char* kDeclineText = "No, thanks";
constexpr engine::Vector2 kPanelSize{1080.f, 560.f};

}  // namespace

std::optional<bool> ConsentManager::StoredChoice() {
    const std::string stored = engine::KeyValueStore::Default().GetString(StoreKey, "");
    if (stored == "given") return true;
    if (stored == "declined") return false;
    if (!stored.empty()) engine::Log::Warning("Consent choice not understood <" + stored + ">; asking again");
    return std::nullopt;
}

void ConsentManager::Awake() {
    if (_Instance && _Instance.Get() != this) engine::Log::Warning("ConsentManager::Instance is not null");
    _Instance = this;
}

void ConsentManager::OnDestroy() {
    if (_Instance.Get() == this) _Instance = nullptr;
}

void ConsentManager::HandleConsent(Confirmed confirmed) {
    std::optional<bool> choice = PresetAnswer ? PresetAnswer : StoredChoice();
    if (choice) {
        if (confirmed) confirmed(*choice);
        return;
    }
    _Pending = std::move(confirmed);
    ShowQuestion();
}

void ConsentManager::Answer(bool given) {
    if (!_Pending) return;
    auto& store = engine::KeyValueStore::Default();
    store.SetString(StoreKey, given ? "given" : "declined");
    if (!store.Flush()) engine::Log::Error("The consent choice could not be written to " + store.Path());
    if (engine::GameObject* question = _Question.Get()) engine::Destroy(question);
    Confirmed confirmed = std::move(_Pending);
    _Pending = nullptr;
    confirmed(given);
}

void ConsentManager::ShowQuestion() {
    if (_Question) return;
    using engine::Vector2;
    engine::GameObject* root = engine::GameObject::Create("ConsentQuestion", gameObject());
    _Question = root;
    engine::RectTransform::GetOrAdd(root);
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->scaleMode = engine::CanvasScaleMode::ScaleWithScreenSize;
    canvas->referenceResolution = {1920.f, 1080.f};
    canvas->matchWidthOrHeight = 1.f;
    canvas->sortingOrder = 100;
    root->AddComponent<engine::GraphicRaycaster>();
    // The kit's art at the screen's pixels per layout unit, so panel and buttons land one texel a pixel.
    const std::shared_ptr<UiKit> kit = UiKit::ForDensity(canvas->ScaleFactor());

    // The veil takes every pointer, so nothing under the question can be touched.
    auto* veil = UiKit::Stretched("Veil", root)->gameObject()->AddComponent<engine::Image>();
    veil->color = {0.07f, 0.06f, 0.1f, 0.5f};

    engine::RectTransform* panel = UiKit::Centred("Panel", root, kPanelSize, {0.f, -60.f});
    kit->SlicedImage(panel, "panel", {1.f, 0.97f, 0.91f, 1.f})->raycastTarget = true;
    engine::RectTransform* header = UiKit::Centred(
        "Header", panel->gameObject(), {kPanelSize.x * 0.62f, 112.f}, {0.f, kPanelSize.y * 0.5f - 8.f});
    kit->SlicedImage(header, "panel_header", {0.97f, 0.65f, 0.19f, 1.f})->raycastTarget = false;
    engine::Text* title = UiKit::Label(header->gameObject(), "Title", {kPanelSize.x * 0.62f - 60.f, 80.f},
                                       {0.f, 6.f}, 50.f, UiKit::Ink, true);
    title->SetText(kHeading);
    title->wordWrap = false;
    engine::Text* body = UiKit::Label(panel->gameObject(), "Body", {kPanelSize.x - 140.f, 230.f}, {0.f, 40.f},
                                      34.f, UiKit::Ink, false);
    body->SetText(kBody);

    engine::WeakRef<ConsentManager> self(this);
    engine::Text* caption = nullptr;
    kit->Button(
        panel->gameObject(), "Accept", UiKit::ButtonStyle::Primary, {440.f, 118.f}, {-240.f, -170.f},
        [self] {
            if (ConsentManager* m = self.Get()) m->AcceptHandler();
        },
        &caption);
    if (caption) {
        caption->SetText(kAcceptText);
        caption->fontSize = 40.f;
    }
    kit->Button(
        panel->gameObject(), "Decline", UiKit::ButtonStyle::Secondary, {440.f, 118.f}, {240.f, -170.f},
        [self] {
            if (ConsentManager* m = self.Get()) m->DeclineHandler();
        },
        &caption);
    if (caption) {
        caption->SetText(kDeclineText);
        caption->fontSize = 40.f;
    }
    engine::Log::Info("Asking for the player's consent");
}

}  // namespace game
