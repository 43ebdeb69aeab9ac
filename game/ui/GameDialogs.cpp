/*
 * Creates the shared dialogs as children of one layer and finds them again later. Build adds the
 * input manager to the canvas, makes the layer, picks a kit for the canvas and passes both to one
 * builder per dialog. Each builder makes a root, its veil and clip, and adds the dialog component;
 * the child objects are handed to it through its fields. Live collects the same set from the
 * instances the classes keep.
 */
#include "game/ui/GameDialogs.h"

#include "engine/anim/Animation.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/BlackDialog.h"
#include "game/ui/BlockDialog.h"
#include "game/ui/DialogLayer.h"
#include "game/ui/DialogParts.h"
#include "game/ui/LoaderDialog.h"
#include "game/ui/MessageBoxDialog.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiKit.h"

namespace game {

namespace {

using engine::GameObject;
using engine::Vector2;
using namespace DialogParts;

// Makes two alternative contents under one root, a pause panel and a tutorial strip, and hands
// both to the dialog component.
BlockDialog* BuildBlock(const UiKit& kit, GameObject* layer) {
    GameObject* go = Root("BlockDialog", layer);
    ModalVeil(go, {0.07f, 0.06f, 0.1f, 0.45f});
    Animate(go, "block_open");

    GameObject* pause = UiKit::Stretched("Pause", go)->gameObject();
    engine::Text* title = nullptr;
    GameObject* panel = TitledPanel(kit, pause, {620.f, 460.f}, &title);
    panel->GetComponent<engine::Image>()->raycastTarget = false;  // the whole cover takes the tap
    Localize(title, StringName::Pause);
    engine::Image* play = kit.Icon(panel, "Play", "button_round", {0.f, 20.f});
    kit.Icon(play->gameObject(), "Icon", "icon_play", {6.f, 4.f});
    engine::Text* tap =
        UiKit::Label(panel, "TapToContinue", {560.f, 70.f}, {0.f, -150.f}, 40.f, UiKit::Ink, false);
    Localize(tap, StringName::TapToContinue);

    // The tutorial's strip sits above the play screen's bottom controls (the hint button reaches 248
    // units up), so the button it will point at stays in view.
    GameObject* tutorial = UiKit::Stretched("Tutorial", go)->gameObject();
    // The strip is 132 high around a centre at 340, so its lower edge is at 274, 26 above the hint
    // button's reach of 248. Changing the height or the centre alters that gap.
    engine::RectTransform* strip = UiKit::Element("Strip", tutorial, {0.5f, 0.f}, {0.5f, 0.f},
                                                  {1000.f, 132.f}, {0.f, GameDialogs::TutorialStripCentre});
    kit.SlicedImage(strip, "panel", {0.96f, 0.89f, 0.75f, 0.9f})->raycastTarget = false;
    engine::Text* hint =
        UiKit::Label(strip->gameObject(), "TapToContinue", {900.f, 80.f}, {0.f, 0.f}, 44.f, UiKit::Ink, true);
    Localize(hint, StringName::TapToContinue);

    auto* dialog = go->AddComponent<BlockDialog>();
    dialog->PauseObject = pause;
    dialog->TutorialObject = tutorial;
    return dialog;
}

// Builds the parts for every form of the box at once: two message labels, a picture, and both a
// single button and a pair. They overlap in the panel, so they aren't meant to be visible all
// together.
MessageBoxDialog* BuildMessageBox(const UiKit& kit, GameObject* layer) {
    GameObject* go = Root("MessageBox", layer);
    ModalVeil(go, UiKit::Dim);
    // The animation goes first: the dialog hides itself when first enabled, before later components wake.
    SimpleAnimationComponent* anim = Animate(go, "dialog_open");
    auto* dialog = go->AddComponent<MessageBoxDialog>();
    go->AddComponent<engine::Button>()->onClick.Add(dialog, &MessageBoxDialog::OnFullscreen);
    dialog->Anim = anim;

    const Vector2 size{1000.f, 620.f};
    engine::Text* title = nullptr;
    GameObject* panel = TitledPanel(kit, go, size, &title);
    dialog->Title = title;
    engine::Text* message =
        UiKit::Label(panel, "Message", {size.x - 140.f, 300.f}, {0.f, 40.f}, 42.f, UiKit::Ink, false);
    dialog->Message = message;
    dialog->ImageObject = kit.Icon(panel, "Picture", "update", {-290.f, 40.f})->gameObject();
    // Narrower and shifted right to leave room for the picture: it spans -160 to 400, while the
    // picture is centred at -290.
    engine::Text* message2 =
        UiKit::Label(panel, "Message2", {560.f, 320.f}, {120.f, 40.f}, 40.f, UiKit::Ink, false);
    message2->alignment = engine::TextAlignment::MiddleLeft;
    dialog->Message2 = message2;

    // Measured from the panel's centre: with a height of 620 the buttons sit at -210, 100 above
    // the lower edge.
    const float row = -size.y * 0.5f + 100.f;
    // One variable serves all three buttons, so each caption has to be stored in the dialog before
    // the next Button call overwrites it.
    engine::Text* caption = nullptr;
    dialog->OkButton = kit.Button(
        panel, "OkButton", UiKit::ButtonStyle::Primary, {380.f, 118.f}, {0.f, row},
        [dialog] { dialog->OnOK(); }, &caption);
    dialog->OkCaption = caption;
    Fit(caption);
    // Yes shares OnOK with the single button, so the dialog gets the same call for both. The pair
    // spans 20 to 380 and -380 to -20, leaving a gap of 40.
    dialog->YesButton = kit.Button(
        panel, "YesButton", UiKit::ButtonStyle::Primary, {360.f, 118.f}, {200.f, row},
        [dialog] { dialog->OnOK(); }, &caption);
    dialog->YesCaption = caption;
    Fit(caption);
    dialog->NoButton = kit.Button(
        panel, "NoButton", UiKit::ButtonStyle::Secondary, {360.f, 118.f}, {-200.f, row},
        [dialog] { dialog->OnClose(); }, &caption);
    dialog->NoCaption = caption;
    Fit(caption);
    return dialog;
}

// Uses the plain veil, without the Backdrop component, and a bare clip player instead of Animate,
// since the spin needs no two-way driver.
LoaderDialog* BuildLoader(const UiKit& kit, GameObject* layer) {
    GameObject* go = Root("LoaderDialog", layer);
    Veil(go, {0.07f, 0.06f, 0.1f, 0.35f});
    kit.Icon(go, "Spinner", "spinner");
    auto* player = go->AddComponent<engine::Animation>();
    if (auto clip = UiKit::Clip("loader_spin")) player->AddClip(clip, "loader_spin");
    player->PlayAutomatically = true;
    return go->AddComponent<LoaderDialog>();
}

BlackDialog* BuildBlack(GameObject* layer) {
    GameObject* go = Root("BlackDialog", layer);
    // Wider than any screen: the layer keeps its aspect, the fade covers everything.
    engine::RectTransform* rt = go->GetComponent<engine::RectTransform>();
    rt->SetSizeDelta({4000.f, 4000.f});
    // The cover starts fully transparent and its image takes no pointer, so it doesn't block input
    // by itself.
    Veil(go, {0.f, 0.f, 0.f, 0.f})->raycastTarget = false;
    SimpleAnimationComponent* anim = Animate(go, "black_fade");
    auto* dialog = go->AddComponent<BlackDialog>();
    dialog->Anim = anim;
    return dialog;
}

}  // namespace

// The canvas must not be null. The layer is made before the builders run, as each dialog root
// becomes its child.
GameDialogs::Built GameDialogs::Build(GameObject* canvas) {
    Built built;
    auto* manager = canvas->AddComponent<UIManager>();
    manager->Raycaster = canvas->GetComponent<engine::GraphicRaycaster>();
    built.Manager = manager;

    GameObject* layer = UiKit::Stretched("DialogLayer", canvas)->gameObject();
    layer->AddComponent<DialogLayer>();
    built.Layer = layer;
    // The atlas is resampled for the screen as it is now; a later resize draws it scaled.
    auto* c = canvas->GetComponent<engine::Canvas>();
    // An object without a Canvas component still gets its dialogs, with a kit for density 1.
    std::shared_ptr<UiKit> kit = c ? UiKit::ForCanvas(*c) : UiKit::ForDensity(1.f);

    // Creation order is the drawing order, so moving these calls changes which dialog covers
    // which; the black fade goes last to lie on top.
    built.Block = BuildBlock(*kit, layer);
    built.MessageBox = BuildMessageBox(*kit, layer);
    built.Loader = BuildLoader(*kit, layer);
    built.Black = BuildBlack(layer);
    return built;
}

// The layer has no instance of its own, so it's looked up by name under the manager's object; the
// name has to match the one Build uses. Without a manager, Layer stays null.
GameDialogs::Built GameDialogs::Live() {
    Built live;
    live.Manager = UIManager::Instance();
    live.Block = BlockDialog::Instance();
    live.MessageBox = MessageBoxDialog::Instance();
    live.Loader = LoaderDialog::Instance();
    live.Black = BlackDialog::Instance();
    if (UIManager* m = UIManager::Instance())
        if (GameObject* layer = m->gameObject()->FindChild("DialogLayer")) live.Layer = layer;
    return live;
}

}  // namespace game
