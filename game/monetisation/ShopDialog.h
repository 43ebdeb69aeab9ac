#pragma once
// The shop: one free hint a day on a 24-hour countdown, one hint for each rewarded video watched, and
// the way to the settings. It opens over play from the shop button (play pauses while it is open),
// keeps its countdown live on the session timer's once-a-second tick, and opening it clears the
// attention mark on the play screen's shop button until the next free hint is ready.

#include <functional>

#include "engine/core/Event.h"
#include "engine/core/WeakRef.h"
#include "game/ui/DialogAnimated.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class ShopDialog : public DialogAnimated {
public:
    static constexpr int FreeHintSeconds = 86400;  // the wait between two free hints

    engine::WeakRef<engine::Text> Caption;                      // the title
    engine::WeakRef<engine::GameObject> _freeHintButton;        // shown while a free hint waits
    engine::WeakRef<engine::GameObject> _freeHintTimer;         // shown while the countdown runs
    engine::WeakRef<engine::Text> _freeHintTimerText;           // the countdown
    engine::WeakRef<engine::GameObject> _freeHintNotification;  // attention mark on the free hint
    engine::WeakRef<engine::Text> HintCountText;                // the hints the player holds (optional)
    engine::WeakRef<engine::GameObject> VideoButton;            // the video offer's button

    engine::Event<> BeforeClosedEvent;  // the player asked to close, before the closing animation
    engine::Event<> ClosedEvent;        // the closing animation has ended and the shop is hidden

    /// Opens the settings over the shop; empty until the settings dialog exists (then it is logged).
    static inline std::function<void()> OpenSettings;

    /// The live shop, or null.
    static ShopDialog* Instance() { return _Instance.Get(); }
    /// Builds the shop, hidden, under the dialog layer of a play scene's canvas.
    static ShopDialog* Build(engine::GameObject* layer);
    /// Builds it below the layer's message box, so the messages it opens come over it.
    static ShopDialog* BuildInPlace(engine::GameObject* layer);

    /// Creation: the dialog step, the instance and the caption.
    void Awake() override;
    /// Listens to the session timer's tick while enabled; hidden when first enabled.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// Opens the shop: the opening animation (input blocked), the free-hint display, the shop mark off.
    void Show() override;
    /// Plays the closing animation, then hides and raises ClosedEvent.
    void Hide() override;
    /// The close button: click, BeforeClosedEvent, Hide.
    void OnResume();
    /// The back key: as the close button.
    void CloseDialog() override { OnResume(); }
    /// The level was won under the shop: hides it quietly.
    void OnWin() { Hide(); }
    /// The settings button.
    void OnSettings();
    /// The video button: a hint for a rewarded video, or the no-video message.
    void OnVideo();
    /// The free-hint button: the day's hint, when its countdown has run out.
    void OnFreeHint();

    void BackwardEndedHandler() override;

private:
    void UpdateFreeHint();
    void ApplyRewardedHints();
    void HandleTimerTickEvent();

    static inline engine::WeakRef<ShopDialog> _Instance;
};

}  // namespace game
