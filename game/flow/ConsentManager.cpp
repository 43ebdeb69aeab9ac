/*
 * Settles consent from a preset answer, then from the stored choice, and asks the player only when
 * neither exists. HandleConsent parks the caller's callback in _Pending while ShowQuestion puts up
 * the dialog. Closing the dialog leads to Answer, which stores the choice, removes the question
 * and calls the parked callback.
 */
#include "game/flow/ConsentManager.h"

#include "engine/core/Log.h"
#include "engine/scene/Objects.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "game/dialogs/GDPRDialog.h"
#include "game/dialogs/PlayDialogs.h"
#include "game/ui/DialogLayer.h"
#include "game/ui/UiKit.h"

namespace game {

std::optional<bool> ConsentManager::StoredChoice() {
    const std::string stored = engine::KeyValueStore::Default().GetString(StoreKey, "");
    if (stored == "given") return true;
    if (stored == "declined") return false;
    // An empty value just means no choice was kept; other unknown text is logged, and both lead to
    // asking.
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
    // An empty _Pending means nothing waits for an answer, so a second answer to the same question
    // changes nothing.
    if (!_Pending) return;
    auto& store = engine::KeyValueStore::Default();
    store.SetString(StoreKey, given ? "given" : "declined");
    if (!store.Flush()) engine::Log::Error("The consent choice could not be written to " + store.Path());
    if (engine::GameObject* question = _Question.Get()) engine::Destroy(question);
    // The callback is moved out and _Pending cleared before the call, so IsAsking is already false
    // inside it and a new HandleConsent made from it is not wiped afterwards.
    Confirmed confirmed = std::move(_Pending);
    _Pending = nullptr;
    confirmed(given);
}

void ConsentManager::ShowQuestion() {
    // With a question already up, the newer callback has replaced _Pending and the same dialog
    // will answer it.
    if (_Question) return;
    engine::GameObject* root = engine::GameObject::Create("ConsentQuestion", gameObject());
    _Question = root;
    engine::RectTransform::GetOrAdd(root);
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->scaleMode = engine::CanvasScaleMode::ScaleWithScreenSize;
    canvas->referenceResolution = {1920.f, 1080.f};
    canvas->matchWidthOrHeight = 1.f;
    canvas->sortingOrder = 100;
    root->AddComponent<engine::GraphicRaycaster>();
    engine::GameObject* layer = UiKit::Stretched("DialogLayer", root)->gameObject();
    layer->AddComponent<DialogLayer>();

    // The consent dialog is the question: accepting gives consent, closing it declines.
    GDPRDialog* dialog = PlayDialogs::BuildGDPR(layer);
    if (!dialog) {
        engine::Log::Error("The consent question could not be shown; going on without consent");
        Answer(false);
        return;
    }
    engine::WeakRef<ConsentManager> self(this);
    engine::WeakRef<GDPRDialog> shown(dialog);
    // Weak references let the close event outlive the manager or the dialog: a lost manager is
    // skipped, and a lost dialog counts as declined.
    dialog->ClosedEvent.AddOnce([self, shown] {
        if (ConsentManager* m = self.Get()) m->Answer(shown && shown->Accepted());
    });
    dialog->Show();
    engine::Log::Info("Asking for the player's consent");
}

}  // namespace game
