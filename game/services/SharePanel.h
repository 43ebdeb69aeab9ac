#pragma once
// The desktop's share sheet, a panel of the game's own: the picture being shared (when there is one),
// the subject and the text, "copy text" (puts the text on the clipboard) and "open folder" (shows the
// folder holding the picture in the file manager), and a close button. Whoever opened it is told once
// it has closed.

#include <functional>
#include <string>

#include "engine/core/WeakRef.h"
#include "engine/sdk/ShareSheet.h"
#include "game/ui/DialogAnimated.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class SharePanel : public DialogAnimated {
public:
    engine::WeakRef<engine::GameObject> PictureFrame;  // the picture's frame (hidden for a text share)
    engine::WeakRef<engine::Image> Picture;            // the shared picture
    engine::WeakRef<engine::Text> SubjectText;         // subject line beside the picture
    engine::WeakRef<engine::Text> MessageText;         // the text being shared, beside the picture
    engine::WeakRef<engine::Text> SubjectTextOnly;     // the same two across the panel (text share)
    engine::WeakRef<engine::Text> MessageTextOnly;
    engine::WeakRef<engine::GameObject> TextOnly;     // where subject and text go without a picture
    engine::WeakRef<engine::GameObject> WithPicture;  // where they go beside the picture
    engine::WeakRef<engine::Text> CopyCaption;        // "copy text", "copied!" once done
    engine::WeakRef<engine::GameObject> CopyTextButton;
    engine::WeakRef<engine::GameObject> OpenFolderButton;

    /// The live panel, or null.
    static SharePanel* Instance() { return _Instance.Get(); }
    /// Builds the panel under a dialog layer (hidden until opened).
    static SharePanel* Build(engine::GameObject* layer);

    void Awake() override;
    /// First enabled: hidden until opened.
    void OnEnable() override;
    void OnDestroy() override;

    /// Opens the panel on `request` (its picture read from the attached file); `closed` is told once it
    /// has closed. A panel already open tells its previous opener first.
    void Open(const engine::ShareRequest& request, std::function<void(bool)> closed);
    /// "copy text": the text (subject and text when both are set) on the clipboard.
    void OnCopyText();
    /// "open folder": the folder of the attached picture in the file manager.
    void OnOpenFolder();
    /// The close button and the back key.
    void CloseDialog() override;
    void BackwardEndedHandler() override;

    /// What "copy text" puts on the clipboard for this request.
    static std::string ClipboardText(const engine::ShareRequest& request);

private:
    void Tell(bool shown);

    engine::ShareRequest _Request;
    std::function<void(bool)> _Closed;
    bool _Closing = false;
    static inline engine::WeakRef<SharePanel> _Instance;
};

}  // namespace game
