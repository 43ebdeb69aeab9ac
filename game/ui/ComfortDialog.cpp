/*
 * Builds the comfort settings dialog in code and keeps its buttons in step with ComfortSettings.
 * The Row enum ties it together: its value gives the row's place, its caption and its slot in
 * _Choice, and Flag maps it to the setting. A press goes to Toggle, which changes the shared
 * settings, saves them and calls Refresh to rewrite the button texts; Show and a language change
 * refresh them as well.
 */
#include "game/ui/ComfortDialog.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/Sound.h"
#include "game/common/ComfortSettings.h"
#include "game/localization/LabelAutoscale.h"
#include "game/localization/Localization.h"
#include "game/localization/LocalizeLabel.h"
#include "game/ui/DialogParts.h"
#include "game/ui/UiKit.h"

namespace game {

namespace {

using engine::GameObject;
using engine::Vector2;
using Row = ComfortDialog::Row;
using Tolerance = ComfortSettings::TapTolerance;

constexpr Vector2 kPanel{1040.f, 880.f};
constexpr Vector2 kChoiceButton{280.f, 92.f};
constexpr float kRowTop = 250.f;
constexpr float kRowStep = 106.f;

// Indexed by Row, so the order here must match the enum and a new row needs an entry at the same
// place.
constexpr StringName kCaptions[] = {StringName::ComfortMap,         StringName::ComfortLeftHanded,
                                    StringName::ComfortColourBlind, StringName::ComfortLargerText,
                                    StringName::ComfortLessMotion,  StringName::ComfortTapTolerance};

// Points at the on/off setting behind a row, so Toggle and Refresh share one mapping. Null means
// the row is not a plain switch, as with TapTolerance.
bool* Flag(ComfortSettings& s, Row row) {
    switch (row) {
        case Row::OverviewMap:
            return &s.overviewMap;
        case Row::LeftHanded:
            return &s.leftHanded;
        case Row::ColourBlindMarks:
            return &s.colourBlindMarks;
        case Row::LargerText:
            return &s.largerText;
        case Row::ReducedMotion:
            return &s.reducedMotion;
        default:
            return nullptr;
    }
}

StringName ToleranceText(Tolerance t) {
    switch (t) {
        case Tolerance::Small:
            return StringName::ComfortSmall;
        case Tolerance::Medium:
            return StringName::ComfortMedium;
        case Tolerance::Large:
            return StringName::ComfortLarge;
        case Tolerance::Off:
            break;
    }
    return StringName::ComfortOff;
}

// While there is no Localization instance, the text comes from StringNameText instead.
std::string Text(StringName id) {
    return Localization::Instance() ? Localization::Get(id) : StringNameText(id);
}

}  // namespace

void ComfortDialog::Awake() {
    DialogAnimated::Awake();
    _Instance = this;
}

void ComfortDialog::OnEnable() {
    DialogAnimated::OnEnable();
    Localization::LanguageChangedEvent.Add(this, &ComfortDialog::LanguageChangedHandler);
    // Only the first enabling goes on to hide the dialog; later ones, such as from Show, must
    // leave it active.
    if (!TakeFirstEnable()) return;
    gameObject()->SetActive(false);  // hidden until the pause dialog opens it
}

void ComfortDialog::OnDisable() {
    Localization::LanguageChangedEvent.Remove(this, &ComfortDialog::LanguageChangedHandler);
}

void ComfortDialog::LanguageChangedHandler(LanguageType /*language*/) {
    Refresh();
}

void ComfortDialog::OnDestroy() {
    if (_Instance.Get() == this) _Instance = nullptr;
}

void ComfortDialog::Show() {
    DialogAnimated::Show();
    Refresh();
}

void ComfortDialog::OnClose() {
    Sound::Play(SoundName::Click);
    Close();
}

void ComfortDialog::Toggle(Row row) {
    Sound::Play(SoundName::Click);
    ComfortSettings& s = ComfortSettings::Current();
    // Switches flip; the tap tolerance steps through its four values, where % 4 takes value 3 back
    // to 0.
    if (bool* flag = Flag(s, row))
        *flag = !*flag;
    else if (row == Row::TapTolerance)
        s.tapTolerance = static_cast<Tolerance>((static_cast<int>(s.tapTolerance) + 1) % 4);
    ComfortSettings::Save();
    Refresh();
}

std::string ComfortDialog::ChoiceText(Row row) const {
    const engine::Text* t = _Choice[static_cast<int>(row)].Get();
    return t ? t->text() : "";
}

void ComfortDialog::Refresh() {
    ComfortSettings& s = ComfortSettings::Current();
    for (int i = 0; i < static_cast<int>(Row::Count); ++i) {
        engine::Text* t = _Choice[i].Get();
        // A row whose button gave no label has an empty slot here.
        if (!t) continue;
        const Row row = static_cast<Row>(i);
        const bool* flag = Flag(s, row);
        t->SetText(Text(flag ? (*flag ? StringName::ComfortOn : StringName::ComfortOff)
                             : ToleranceText(s.tapTolerance)));
    }
}

ComfortDialog* ComfortDialog::BuildInPlace(GameObject* layer) {
    ComfortDialog* dialog = Build(layer);
    if (!dialog) return nullptr;
    // Taking over the message box's sibling index puts the dialog just below it; with no box it
    // stays where Build added it.
    if (GameObject* box = layer->FindChild("MessageBox"))
        dialog->gameObject()->SetSiblingIndex(box->GetSiblingIndex());
    return dialog;
}

ComfortDialog* ComfortDialog::Build(GameObject* layer) {
    const DialogScaffold parts = DialogScaffold::Build(layer, "ComfortDialog", kPanel);
    if (!parts.Root) return nullptr;
    const std::shared_ptr<UiKit> kit = parts.Kit;
    auto* dialog = parts.Root->AddComponent<ComfortDialog>();
    dialog->Anim = parts.Anim;
    parts.Title->gameObject()->AddComponent<LocalizeLabel>()->Set(StringName::Comfort);
    // The button callbacks hold a weak reference, so a press after the dialog is gone does
    // nothing.
    engine::WeakRef<ComfortDialog> self(dialog);
    // Half of the 1040 by 880 panel less 36 each way gives (484, 404), just inside the top right
    // corner.
    const Vector2 corner{kPanel.x * 0.5f - 36.f, kPanel.y * 0.5f - 36.f};
    kit->Button(parts.Panel, "CloseButton", UiKit::ButtonStyle::Close, kit->NativeSize("button_close"),
                corner, [self] {
                    if (self) self->OnClose();
                });
    for (int i = 0; i < static_cast<int>(Row::Count); ++i) {
        // Rows run downwards from y = 250 in steps of 106, so row 0 sits at 250 and row 5 at 250 -
        // 530 = -280.
        const float y = kRowTop - kRowStep * static_cast<float>(i);
        engine::Text* caption =
            UiKit::Label(parts.Panel, "Caption", {560.f, 80.f}, {-170.f, y}, 40.f, UiKit::Ink, true);
        caption->alignment = engine::TextAlignment::MiddleLeft;
        caption->wordWrap = false;
        caption->gameObject()->AddComponent<LabelAutoscale>()->TextMesh = caption;
        caption->gameObject()->AddComponent<LocalizeLabel>()->Set(kCaptions[i]);
        engine::Text* choice = nullptr;
        const Row row = static_cast<Row>(i);
        kit->Button(
            parts.Panel, "Choice", UiKit::ButtonStyle::Secondary, kChoiceButton, {300.f, y},
            [self, row] {
                if (self) self->Toggle(row);
            },
            &choice);
        if (choice) {
            choice->wordWrap = false;
            choice->gameObject()->AddComponent<LabelAutoscale>()->TextMesh = choice;
            dialog->_Choice[i] = choice;
        }
    }
    // The label slots are filled by the loop above; a refresh before it would have found nothing
    // to write.
    dialog->Refresh();
    return dialog;
}

}  // namespace game
