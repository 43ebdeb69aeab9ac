/*
 * Runs the black fade as a bracket around the caller's work: Show blocks input and starts the
 * clip, the clip's end calls the handler, and only Hide lifts the block. Each Show therefore needs
 * a matching Hide, normally from the handler.
 */
#include "game/ui/BlackDialog.h"

#include "engine/scene/GameObject.h"
#include "game/ui/UIManager.h"

namespace game {

void BlackDialog::Awake() {
    Dialog::Awake();
    if (!Anim) Anim = GetComponent<SimpleAnimationComponent>();
    _Instance = this;
    gameObject()->SetActive(false);
}

void BlackDialog::OnDestroy() {
    if (_Instance.Get() == this) _Instance.Reset();
}

void BlackDialog::Show(bool appear, std::function<void()> handler, float delay) {
    UIManager::Block(false);
    Dialog::Show();
    // Until it starts, the fade holds the pose it starts from (black to appear, clear to darken).
    if (SimpleAnimationComponent* a = Anim.Get()) a->Pose(appear ? 1.f : 0.f);
    // _Updated stays false until the first Update, so on a fresh fade even a zero delay goes
    // through the coroutine.
    if (delay > 0.f || !_Updated) {
        _Delay = delay;
        StartCoroutine(Delayed(appear, std::move(handler)));
    } else {
        Play(appear, std::move(handler));
    }
}

engine::Coroutine BlackDialog::Delayed(bool appear, std::function<void()> handler) {
    for (int i = 0; i < 5; ++i) co_await engine::WaitFrame();
    if (_Delay > 0.f) co_await engine::WaitSeconds(_Delay);
    Play(appear, std::move(handler));
}

void BlackDialog::Play(bool appear, std::function<void()> handler) {
    SimpleAnimationComponent* a = Anim.Get();
    // With no animation the handler runs at once, so a caller that hides the fade from it does not
    // leave input blocked.
    if (!a) {
        if (handler) handler();
        return;
    }
    if (appear) {
        a->BackwardEndedEvent = std::move(handler);
        a->PlayBackward();
    } else {
        a->ForwardEndedEvent = std::move(handler);
        a->PlayForward(0.f);
    }
}

void BlackDialog::Hide(bool appear) {
    UIManager::Unblock();
    SimpleAnimationComponent* a = Anim.Get();
    if (appear) {
        Dialog::Hide();
        if (a) a->BackwardEndedEvent = nullptr;
    } else if (a) {
        a->ForwardEndedEvent = nullptr;
    }
}

}  // namespace game
