/*
 * Builds the common parts of a dialog by creating UI objects and adding components to them. Root
 * makes the object that the veil and clip player go on, and TitledPanel hangs a panel under it.
 * DialogScaffold::Build runs these helpers in that order and hands back the pointers a dialog
 * needs. The helpers keep no state between calls, so the order is up to the caller.
 */
#include "game/ui/DialogParts.h"

#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Backdrop.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/localization/LabelAutoscale.h"
#include "game/localization/LocalizeLabel.h"
#include "game/ui/SimpleAnimationComponent.h"
#include "game/ui/UiKit.h"

namespace game {
namespace DialogParts {

using engine::GameObject;

GameObject* Root(const std::string& name, GameObject* layer) {
    GameObject* go = UiKit::Stretched(name, layer)->gameObject();
    go->AddComponent<engine::CanvasGroup>();
    return go;
}

engine::Image* Veil(GameObject* go, engine::Color color) {
    auto* image = go->AddComponent<engine::Image>();
    image->color = color;
    return image;
}

engine::Image* ModalVeil(GameObject* go, engine::Color color) {
    engine::Image* image = Veil(go, color);
    go->AddComponent<engine::Backdrop>();
    return image;
}

// Player and driver are added even if the clip isn't found, so the result can be used without a
// check; only AddClip is skipped.
SimpleAnimationComponent* Animate(GameObject* go, const std::string& clip) {
    auto* player = go->AddComponent<engine::Animation>();
    if (auto c = UiKit::Clip(clip)) player->AddClip(c, clip);
    auto* anim = go->AddComponent<SimpleAnimationComponent>();
    anim->Anim = player;
    return anim;
}

GameObject* TitledPanel(const UiKit& kit, GameObject* parent, engine::Vector2 size, engine::Text** title,
                        engine::Vector2 position, float bannerWidth) {
    // A panel 620 wide gets a banner of 384.4, and its label, 60 narrower, is 324.4 wide.
    if (bannerWidth <= 0.f) bannerWidth = size.x * 0.62f;
    engine::RectTransform* panel = UiKit::Centred("Panel", parent, size, position);
    kit.SlicedImage(panel, "panel", {1.f, 0.97f, 0.91f, 1.f})->raycastTarget = true;
    // The banner straddles the top edge: for a height of 460 its centre is at 222, so it spans 166
    // to 278 and stands 48 above the edge at 230.
    engine::RectTransform* header =
        UiKit::Centred("Header", panel->gameObject(), {bannerWidth, 112.f}, {0.f, size.y * 0.5f - 8.f});
    kit.SlicedImage(header, "panel_header", {0.97f, 0.65f, 0.19f, 1.f})->raycastTarget = false;
    *title = UiKit::Label(header->gameObject(), "Title", {bannerWidth - 60.f, 80.f}, {0.f, 6.f}, 50.f,
                          UiKit::Ink, true);
    (*title)->wordWrap = false;
    Fit(*title);
    return panel->gameObject();
}

void Fit(engine::Text* label) {
    label->gameObject()->AddComponent<LabelAutoscale>()->TextMesh = label;
}

// Adds two components to the label's own object, one that fits the text and one that is given the
// id.
void Localize(engine::Text* label, StringName id) {
    Fit(label);
    label->gameObject()->AddComponent<LocalizeLabel>()->Set(id);
}

}  // namespace DialogParts

DialogScaffold DialogScaffold::Build(engine::GameObject* layer, const std::string& name,
                                     engine::Vector2 panelSize) {
    DialogScaffold s;
    const engine::Canvas* canvas = layer ? layer->GetComponentInParent<engine::Canvas>() : nullptr;
    // A null layer and a layer outside a canvas end alike, before any object is created.
    if (!canvas) {
        engine::Log::Error(name + " needs a dialog layer on a canvas");
        return s;
    }
    s.Kit = UiKit::ForCanvas(*canvas);
    s.Root = DialogParts::Root(name, layer);
    DialogParts::ModalVeil(s.Root, UiKit::Dim);
    // The animation goes before the dialog component: a dialog hides itself when first enabled.
    s.Anim = DialogParts::Animate(s.Root, "dialog_open");
    s.Panel = DialogParts::TitledPanel(*s.Kit, s.Root, panelSize, &s.Title, {}, 640.f);
    return s;
}

}  // namespace game
