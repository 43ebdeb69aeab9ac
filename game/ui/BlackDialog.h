#pragma once
// The full-screen fade: its clip runs from clear (start) to black (end). Shown with `appear` it runs
// backward so the scene appears; without, forward to black. The caller's handler ends the fade (Hide).
// A fade object that has not drawn a frame yet waits five frames before it starts, so the first frame
// of a freshly loaded scene is already black.

#include <functional>

#include "engine/core/WeakRef.h"
#include "game/ui/Dialog.h"
#include "game/ui/SimpleAnimationComponent.h"

namespace game {

class BlackDialog : public Dialog {
public:
    /// The fade's animation (scene data).
    engine::WeakRef<SimpleAnimationComponent> Anim;

    /// The live fade, or null.
    static BlackDialog* Instance() { return _Instance.Get(); }

    /// Creation: becomes the live fade and hides itself.
    void Awake() override;
    void OnDestroy() override;
    /// Every frame while shown: notes that the fade has run (the back button does nothing here).
    void Update() override { _Updated = true; }

    using Dialog::Hide;
    using Dialog::Show;
    /// Blocks input and starts the fade after `delay` seconds (and after five frames on a fresh fade);
    /// `handler` runs at its end.
    void Show(bool appear, std::function<void()> handler, float delay);
    /// Lifts the block; with `appear` hides the fade, without it keeps the black.
    void Hide(bool appear);

private:
    engine::Coroutine Delayed(bool appear, std::function<void()> handler);
    void Play(bool appear, std::function<void()> handler);

    bool _Updated = false;
    float _Delay = 0.f;
    static inline engine::WeakRef<BlackDialog> _Instance;
};

}  // namespace game
