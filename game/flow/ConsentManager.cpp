#include "game/flow/ConsentManager.h"

#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/scene/Objects.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "game/flow/RoundedBox.h"
#include "game/flow/UiBuild.h"

namespace game {

namespace {

constexpr engine::Color kInk{0.176f, 0.165f, 0.196f, 1.f};  // #2d2a32
constexpr engine::Color kCard{1.f, 0.965f, 0.9f, 1.f};
constexpr engine::Color kAccept{0.45f, 0.78f, 0.42f, 1.f};
constexpr engine::Color kDecline{0.84f, 0.87f, 0.92f, 1.f};

constexpr const char* kHeading = "Before you play";
constexpr const char* kBody =
    "May the game keep an anonymous record of how it is played, such as the levels started and "
    "finished and the hints used? It helps us make the game better. Nothing is shared without your "
    "permission.";
constexpr const char* kAcceptText = "Yes, that's fine";
constexpr const char* kDeclineText = "No, thanks";

engine::Button* AddButton(engine::GameObject* parent, const char* name, const char* text, engine::Color fill,
                          float x) {
    engine::RectTransform* rect =
        UiBuild::Rect(name, parent, {0.5f, 0.f}, {0.5f, 0.f}, {400.f, 100.f}, {x, 84.f});
    rect->gameObject()->AddComponent<engine::Image>();
    auto* shape = rect->gameObject()->AddComponent<RoundedBox>();
    shape->fill = fill;
    shape->radius = 52.f;
    shape->outlineWidth = 5.f;
    UiBuild::Label(UiBuild::Fill("Text", rect->gameObject()), text, 38.f, kInk);
    return rect->gameObject()->AddComponent<engine::Button>();
}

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

    // The dim layer takes every pointer, so nothing under the question can be touched.
    auto* dim = UiBuild::Fill("Dim", root)->gameObject()->AddComponent<engine::Image>();
    dim->color = {0.08f, 0.07f, 0.1f, 0.55f};

    engine::RectTransform* card =
        UiBuild::Rect("Card", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {1000.f, 540.f}, {0.f, -50.f});
    card->gameObject()->AddComponent<engine::Image>();
    auto* cardShape = card->gameObject()->AddComponent<RoundedBox>();
    cardShape->fill = kCard;
    cardShape->radius = 40.f;
    cardShape->outlineWidth = 6.f;

    UiBuild::Label(UiBuild::Rect("Heading", card->gameObject(), {0.f, 1.f}, {1.f, 1.f}, {-80.f, 90.f},
                                 Vector2{0.f, -70.f}),
                   kHeading, 58.f, kInk)
        ->font = engine::Font::Bold();
    UiBuild::Label(UiBuild::Rect("Body", card->gameObject(), {0.f, 0.5f}, {1.f, 0.5f}, {-120.f, 200.f},
                                 Vector2{0.f, 25.f}),
                   kBody, 34.f, {0.25f, 0.24f, 0.28f, 1.f});
    AddButton(card->gameObject(), "Accept", kAcceptText, kAccept, -220.f)
        ->onClick.Add(this, &ConsentManager::AcceptHandler);
    AddButton(card->gameObject(), "Decline", kDeclineText, kDecline, 220.f)
        ->onClick.Add(this, &ConsentManager::DeclineHandler);
    engine::Log::Info("Asking for the player's consent");
}

}  // namespace game
