#pragma once
// The game's message box: a title, a message (or a picture with a message beside it), and either an OK
// button or a Yes/No pair. The caller's callback is told the outcome once, at the end of the close: true
// for OK or Yes, false for No, the back button or (on a Yes/No box) a tap on the background.

#include <functional>
#include <string>

#include "engine/core/WeakRef.h"
#include "game/localization/StringName.h"
#include "game/ui/Dialog.h"
#include "game/ui/SimpleAnimationComponent.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class MessageBoxDialog : public Dialog {
public:
    using Callback = std::function<void(bool)>;

    engine::WeakRef<SimpleAnimationComponent> Anim;  // open and close animation
    engine::WeakRef<engine::Text> Title;             // title
    engine::WeakRef<engine::Text> Message;           // the plain message
    engine::WeakRef<engine::Text> Message2;          // the message beside the picture
    engine::WeakRef<engine::GameObject> OkButton, YesButton, NoButton;
    engine::WeakRef<engine::Text> OkCaption, YesCaption, NoCaption;
    engine::WeakRef<engine::GameObject> ImageObject;  // picture of the update messages

    /// Clears the level launch's "show the update prompt" flag; empty while no launch holder is live (the
    /// update variants then skip the write with a warning).
    static inline std::function<void(bool)> SetNeedShowUpdateDLG;

    /// The live message box, or null.
    static MessageBoxDialog* Instance() { return _Instance.Get(); }

    /// Creation: the dialog step; becomes the live box.
    void Awake() override;
    /// First enabled: hidden until shown.
    void OnEnable() override;
    void OnDestroy() override;

    /// Opens the box. An empty `title` keeps the previous title; an empty `ok` hides the OK caption's
    /// button (a Yes/No box shows Yes and No instead). With `cancel` the box is Yes/No and a tap on the
    /// background closes it.
    void Show(const std::string& title, const std::string& ok, const std::string& message, Callback callback,
              bool cancel);
    /// A Yes/No box of texts of the table whose Yes opens the link text `link` in the browser.
    void Show(StringName text, StringName ok, StringName link);
    /// OK and Yes: closes with outcome true.
    void OnOK();
    /// No: closes with outcome false.
    void OnClose();
    /// The back button: closes with outcome false, whatever the box's form.
    void CloseDialog() override { OnClose(); }
    /// Space or Enter: OK (Yes).
    void AcceptDialog() override { OnOK(); }
    /// A tap on the background: closes with outcome false on a Yes/No box only.
    void OnFullscreen();
    /// Closes without telling the callback; raises HidedEvent at the end.
    void Hide() override;

    /// No rewarded video is ready (on the live box).
    static void ShowNoVideo(Callback callback);
    /// A video was closed before its reward (on the live box).
    static void ShowSkipVideo(Callback callback);
    /// The installed version is too old to play on: an update is required.
    void ShowForceUpdate(Callback callback);
    /// A newer version with new content is out: update now or later.
    void ShowUpdate(Callback callback);

private:
    void ForwardEnded();
    void CloseWith(bool outcome);
    void ClosedWith(Callback callback, bool outcome);
    void HideEnded();
    void ShowUpdatePicture();
    void ClearUpdateFlag();
    static MessageBoxDialog* LiveOrTell(const Callback& callback);
    bool Reopening() const;

    std::string _Url;
    Callback _Callback;
    bool _Cancel = false;
    static inline engine::WeakRef<MessageBoxDialog> _Instance;
};

}  // namespace game
