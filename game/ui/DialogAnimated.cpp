/*
 * Brackets a dialog's opening and closing with an input block. Show and Close each take one block
 * and the matching end handler lifts it, so an override of an end handler must call the base
 * version or input stays blocked.
 */
#include "game/ui/DialogAnimated.h"

#include "engine/scene/GameObject.h"
#include "game/ui/UIManager.h"

namespace game {

void DialogAnimated::Awake() {
    Dialog::Awake();
    if (!Anim) Anim = GetComponent<SimpleAnimationComponent>();
}

void DialogAnimated::Show() {
    Dialog::Show();
    UIManager::Block(false);
    if (SimpleAnimationComponent* a = Anim.Get()) {
        a->ForwardEndedEvent = [this] { ForwardEndedHandler(); };
        a->PlayForward(0.f);
    } else {
        // Without a clip the end step runs at once, which still lifts the block.
        ForwardEndedHandler();
    }
}

void DialogAnimated::ForwardEndedHandler() {
    if (SimpleAnimationComponent* a = Anim.Get()) a->ForwardEndedEvent = nullptr;
    UIManager::Unblock();
    FreezeBackdrop(true);
}

void DialogAnimated::Close() {
    FreezeBackdrop(false);
    UIManager::Block(false);
    if (SimpleAnimationComponent* a = Anim.Get()) {
        a->BackwardEndedEvent = [this] { BackwardEndedHandler(); };
        a->PlayBackward();
    } else {
        BackwardEndedHandler();
    }
}

bool DialogAnimated::Reopening() const {
    const SimpleAnimationComponent* a = Anim.Get();
    return a && a->AnimationState() == SimpleAnimationComponent::AnimState::Forward;
}

void DialogAnimated::BackwardEndedHandler() {
    UIManager::Unblock();
    if (SimpleAnimationComponent* a = Anim.Get()) a->BackwardEndedEvent = nullptr;
    // After a Show during the closing the clip is in its Forward state, and deactivating then
    // would hide the dialog being opened.
    if (!Reopening()) gameObject()->SetActive(false);
}

}  // namespace game
