/*
 * Assembles a modal dialog from the outside in: the root with its veil and clip player, then the
 * panel, its header and the title label, each the parent of the next. The canvas is looked up
 * first because the kit that draws the panel and header depends on it. Without a canvas the result
 * has only null members, so callers need to test Root before using the rest.
 */
#include "game/ui/DialogScaffold.h"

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
#include "game/ui/SimpleAnimationComponent.h"
#include "game/ui/UiKit.h"

namespace game {

DialogScaffold DialogScaffold::Build(engine::GameObject* layer, const std::string& name,
                                     engine::Vector2 panelSize) {
    DialogScaffold s;
    const engine::Canvas* canvas = layer ? layer->GetComponentInParent<engine::Canvas>() : nullptr;
    if (!canvas) {
        engine::Log::Error(name + " needs a dialog layer on a canvas");
        return s;
    }
    s.Kit = UiKit::ForCanvas(*canvas);
    s.Root = UiKit::Stretched(name, layer)->gameObject();
    s.Root->AddComponent<engine::CanvasGroup>();
    s.Root->AddComponent<engine::Image>()->color = UiKit::Dim;
    s.Root->AddComponent<engine::Backdrop>();
    // The animation goes before the dialog component: a dialog hides itself when first enabled.
    auto* player = s.Root->AddComponent<engine::Animation>();
    // Anim is set whether or not the clip is found; a missing clip only leaves the player empty.
    if (auto clip = UiKit::Clip("dialog_open")) player->AddClip(clip, "dialog_open");
    s.Anim = s.Root->AddComponent<SimpleAnimationComponent>();
    s.Anim->Anim = player;

    engine::RectTransform* panel = UiKit::Centred("Panel", s.Root, panelSize);
    s.Kit->SlicedImage(panel, "panel", {1.f, 0.97f, 0.91f, 1.f})->raycastTarget = true;
    s.Panel = panel->gameObject();
    // With a panel 600 high the header's centre is at 292, so its 112 units reach from 236 to 348,
    // 48 above the panel's edge.
    engine::RectTransform* header =
        UiKit::Centred("Header", s.Panel, {640.f, 112.f}, {0.f, panelSize.y * 0.5f - 8.f});
    s.Kit->SlicedImage(header, "panel_header", {0.97f, 0.65f, 0.19f, 1.f})->raycastTarget = false;
    s.Title = UiKit::Label(header->gameObject(), "Title", {580.f, 80.f}, {0.f, 6.f}, 50.f, UiKit::Ink, true);
    s.Title->wordWrap = false;
    s.Title->gameObject()->AddComponent<LabelAutoscale>()->TextMesh = s.Title;
    return s;
}

}  // namespace game
