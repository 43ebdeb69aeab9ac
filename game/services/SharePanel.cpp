/*
 * Builds and runs the game's own share panel. Build creates the widgets once, including two text
 * layouts, one beside a picture and one across the panel. Open then stores the request and its
 * callback, picks the layout, fills it and shows the panel. Closing starts in CloseDialog and
 * finishes in BackwardEndedHandler, which drops the picture and tells the opener. Open,
 * BackwardEndedHandler and OnDestroy all answer through Tell, which empties `_Closed` so that an
 * opener is told once.
 */
#include "game/services/SharePanel.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/FolderOpener.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/Sound.h"
#include "game/localization/LabelAutoscale.h"
#include "game/localization/Localization.h"
#include "game/localization/LocalizeLabel.h"
#include "game/ui/DialogParts.h"
#include "game/ui/UiKit.h"

namespace game {

namespace {

using engine::GameObject;
using engine::Vector2;

constexpr Vector2 kPanel{1320.f, 800.f};
constexpr Vector2 kPicture{720.f, 405.f};  // 16:9, the shape of most screens

void SetShown(const engine::WeakRef<GameObject>& object, bool shown) {
    if (GameObject* go = object.Get()) go->SetActive(shown);
}

void Fit(engine::Text* label) {
    label->gameObject()->AddComponent<LabelAutoscale>()->TextMesh = label;
}

void SetFitted(const engine::WeakRef<engine::Text>& label, const std::string& text) {
    engine::Text* t = label.Get();
    if (!t) return;
    if (auto* fit = t->GetComponent<LabelAutoscale>())
        fit->SetText(text);
    else
        t->SetText(text);
}

// The subject over the text, in a column of `width` at `position`.
GameObject* TextColumn(GameObject* panel, const std::string& name, float width, Vector2 position,
                       engine::Text** subject, engine::Text** message) {
    // In the 430-high column the subject covers y 95 to 205 and the message -200 to 90, which
    // leaves 5 units between them. A change to one height or offset has to respect the other.
    GameObject* column = UiKit::Centred(name, panel, {width, 430.f}, position)->gameObject();
    *subject = UiKit::Label(column, "Subject", {width, 110.f}, {0.f, 150.f}, 44.f, UiKit::Ink, true);
    *message = UiKit::Label(column, "Message", {width, 290.f}, {0.f, -55.f}, 38.f, UiKit::Ink, false);
    Fit(*subject);
    Fit(*message);
    return column;
}

}  // namespace

SharePanel* SharePanel::Build(GameObject* layer) {
    const DialogScaffold parts = DialogScaffold::Build(layer, "SharePanel", kPanel);
    // Callers get null when the scaffold could not be built, and nothing else has been created by
    // then.
    if (!parts.Root) return nullptr;
    const std::shared_ptr<UiKit> kit = parts.Kit;
    GameObject* go = parts.Root;
    auto* dialog = go->AddComponent<SharePanel>();
    dialog->Anim = parts.Anim;
    GameObject* panel = parts.Panel;
    engine::Text* title = parts.Title;
    title->gameObject()->AddComponent<LocalizeLabel>()->Set(StringName::ShareTitle);

    const Vector2 closeSize = kit->NativeSize("button_close");
    kit->Button(panel, "CloseButton", UiKit::ButtonStyle::Close, closeSize,
                {kPanel.x * 0.5f - closeSize.x * 0.5f - 18.f, kPanel.y * 0.5f - closeSize.y * 0.5f - 18.f},
                [dialog] { dialog->CloseDialog(); });

    // The picture in an inset frame on the left, the texts beside it; a text share centres the texts.
    engine::RectTransform* frame =
        UiKit::Centred("PictureFrame", panel, {kPicture.x + 28.f, kPicture.y + 28.f}, {-255.f, 45.f});
    kit->SlicedImage(frame, "panel_inset", {0.96f, 0.89f, 0.75f, 1.f})->raycastTarget = false;
    auto* picture =
        UiKit::Centred("Picture", frame->gameObject(), kPicture)->gameObject()->AddComponent<engine::Image>();
    picture->preserveAspect = true;
    picture->raycastTarget = false;
    dialog->PictureFrame = frame->gameObject();
    dialog->Picture = picture;

    engine::Text* subject = nullptr;
    engine::Text* message = nullptr;
    // This column spans x 165 to 605. The picture frame, 748 wide and centred at -255, ends at
    // 119, so the two stay apart.
    dialog->WithPicture = TextColumn(panel, "WithPicture", 440.f, {385.f, 45.f}, &subject, &message);
    // Stored before the next TextColumn call, which overwrites the same two pointers.
    dialog->SubjectText = subject;
    dialog->MessageText = message;
    dialog->TextOnly = TextColumn(panel, "TextOnly", 1100.f, {0.f, 45.f}, &subject, &message);
    dialog->SubjectTextOnly = subject;
    dialog->MessageTextOnly = message;

    // Works out to -300. The two buttons are 420 wide and centred at -230 and 230, which leaves a
    // gap of 40 between them.
    const float row = -kPanel.y * 0.5f + 100.f;
    engine::Text* caption = nullptr;
    dialog->CopyTextButton = kit->Button(
        panel, "CopyTextButton", UiKit::ButtonStyle::Primary, {420.f, 118.f}, {-230.f, row},
        [dialog] { dialog->OnCopyText(); }, &caption);
    Fit(caption);
    // This caption gets no LocalizeLabel, unlike the folder button's, because Open and OnCopyText
    // set its text as the state changes.
    dialog->CopyCaption = caption;
    dialog->OpenFolderButton = kit->Button(
        panel, "OpenFolderButton", UiKit::ButtonStyle::Secondary, {420.f, 118.f}, {230.f, row},
        [dialog] { dialog->OnOpenFolder(); }, &caption);
    Fit(caption);
    caption->gameObject()->AddComponent<LocalizeLabel>()->Set(StringName::ShareOpenFolder);
    return dialog;
}

void SharePanel::Awake() {
    DialogAnimated::Awake();
    // The error does not stop the newcomer: the latest panel takes the place. The test in
    // OnDestroy then keeps the earlier one from clearing it.
    if (_Instance && _Instance.Get() != this) engine::Log::Error("SharePanel::Instance is not null");
    _Instance = this;
}

void SharePanel::OnEnable() {
    DialogAnimated::OnEnable();
    if (!TakeFirstEnable()) return;
    gameObject()->SetActive(false);
}

void SharePanel::OnDestroy() {
    if (_Instance.Get() == this) _Instance.Reset();
    // Answers an opener whose panel is destroyed while still open. After a normal close `_Closed`
    // is already empty and this does nothing.
    Tell(false);
}

std::string SharePanel::ClipboardText(const engine::ShareRequest& request) {
    // A single filled field is returned alone, so no stray line break is copied. "Hi" and "Play"
    // give two lines, and two empty fields give an empty string.
    if (request.Subject.empty()) return request.Text;
    if (request.Text.empty()) return request.Subject;
    return request.Subject + "\n" + request.Text;
}

void SharePanel::Open(const engine::ShareRequest& request, std::function<void(bool)> closed) {
    // Must come before `_Closed` is replaced; afterwards it would tell the new opener that its
    // share had already ended.
    Tell(true);
    _Request = request;
    _Closed = std::move(closed);
    // Keeps OnEnable from hiding the panel again when its first enabling happens through this
    // opening.
    SkipFirstEnable();
    _Closing = false;

    std::shared_ptr<engine::Texture> texture;
    if (!request.FilePath.empty()) {
        texture = engine::Texture::LoadPng(request.FilePath);
        if (!texture) engine::Log::Error("The shared picture <" + request.FilePath + "> could not be shown");
    }
    const bool withPicture = texture != nullptr;
    if (engine::Image* image = Picture.Get())
        image->sprite = withPicture ? engine::Sprite::Create(texture) : nullptr;
    SetShown(PictureFrame, withPicture);
    SetShown(WithPicture, withPicture);
    SetShown(TextOnly, !withPicture);
    // Depends on the path and not on the loaded texture: a picture that fails to load gives the
    // text layout, yet its folder can still be opened.
    SetShown(OpenFolderButton, !request.FilePath.empty());
    // Alone, "copy text" takes the middle of the row.
    if (GameObject* copy = CopyTextButton.Get()) {
        auto* rt = copy->GetComponent<engine::RectTransform>();
        // Sets x in both cases because the panel is reused: after a text share has moved the
        // button to 0, a picture share must bring it back to -230.
        rt->SetAnchoredPosition({request.FilePath.empty() ? 0.f : -230.f, rt->anchoredPosition().y});
    }
    SetFitted(withPicture ? SubjectText : SubjectTextOnly, request.Subject);
    SetFitted(withPicture ? MessageText : MessageTextOnly, request.Text);
    // Puts back the normal caption, which may still say "copied" from an earlier opening.
    SetFitted(CopyCaption, Localization::Get(StringName::ShareCopyText));
    Show();
}

void SharePanel::OnCopyText() {
    Sound::Play(SoundName::Click);
    // The caption changes only if the clipboard accepted the text, so a failure leaves it as it
    // was.
    if (engine::Clipboard::SetText(ClipboardText(_Request)))
        SetFitted(CopyCaption, Localization::Get(StringName::ShareCopied));
}

void SharePanel::OnOpenFolder() {
    Sound::Play(SoundName::Click);
    if (_Request.FilePath.empty()) return;
    engine::FolderOpener::Open(std::filesystem::path(_Request.FilePath).parent_path().string());
}

void SharePanel::CloseDialog() {
    // Ignores further presses while the panel is closing, so the sound and Close are not repeated.
    // Open clears the flag for the next round.
    if (!IsVisible() || _Closing) return;
    _Closing = true;
    Sound::Play(SoundName::Click);
    Close();
}

void SharePanel::BackwardEndedHandler() {
    DialogAnimated::BackwardEndedHandler();
    // If Open was called while the panel was closing, the previous opener has been told and the
    // new picture is in place. Going on would clear that picture and answer the new opener too
    // early.
    if (Reopening()) return;
    if (engine::Image* image = Picture.Get()) image->sprite = nullptr;
    Tell(true);
}

void SharePanel::Tell(bool shown) {
    // The callback is moved out and `_Closed` set to null before the call, since a moved-from
    // std::function is not guaranteed to be empty. A callback that opens the panel again can
    // therefore store a new one without it being lost or called here.
    if (auto closed = std::move(_Closed)) {
        _Closed = nullptr;
        closed(shown);
    }
}

}  // namespace game
