/*
 * Runs a tap pointer from its first clip to its removal. An ordinary pointer goes from the appear
 * clip to the idle loop, and only then starts the coroutine that polls the tutorial screen; when
 * the step is done, the completion of the closing clip removes it. Zoom pointers and those without
 * a skeleton start watching at once and are destroyed without a closing clip.
 */
#include "game/level/TutorialHintManager.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Transform.h"
#include "game/level/TutorialScreen.h"

namespace game {

void TutorialHintManager::Start() {
    _Skeleton = GetComponent<engine::SkeletonAnimation>();
    engine::SkeletonAnimation* skeleton = _Skeleton.Get();
    if (IsZoomHint) {
        if (skeleton) skeleton->SetAnimation(0, HintAnimationName, true);
        StartWatch();
        return;
    }
    if (!skeleton) {
        // Without clips the pointer still goes when its step is done.
        StartWatch();
        return;
    }
    if (auto entry = skeleton->SetAnimation(0, AppearAnimationName, false))
        entry->CompleteEvent.AddOnce(this, &TutorialHintManager::AppearCompleteHandler);
}

void TutorialHintManager::AppearCompleteHandler(engine::TrackEntry& /*entry*/) {
    if (engine::SkeletonAnimation* skeleton = _Skeleton.Get())
        skeleton->SetAnimation(0, IdleAnimationName, true);
    StartWatch();
}

void TutorialHintManager::StartWatch() {
    StartCoroutine(Watch());
}

// No current screen counts as done, so the pointer goes. The first step's test applies only when
// both pointer flags are off.
bool TutorialHintManager::StepStillToDo() const {
    const TutorialScreen* screen = TutorialScreen::Current();
    if (!screen) return false;
    return (!IsSecondHint && !IsZoomHint && screen->NeedTutorialTap()) ||
           (IsSecondHint && screen->NeedTutorialTap2()) || (IsZoomHint && screen->NeedTutorialTap3());
}

engine::Coroutine TutorialHintManager::Watch() {
    co_await engine::WaitFrame();
    while (StepStillToDo()) co_await engine::WaitFrame();
    engine::SkeletonAnimation* skeleton = _Skeleton.Get();
    if (IsZoomHint || !skeleton) {
        DestroyHint();
        co_return;
    }
    // The coroutine ends here; the object stays until the clip completes.
    if (auto entry = skeleton->SetAnimation(0, DissapearAnimationName, false))
        entry->CompleteEvent.AddOnce(this, &TutorialHintManager::DissapearCompleteHandler);
}

void TutorialHintManager::DissapearCompleteHandler(engine::TrackEntry& /*entry*/) {
    const engine::Transform* parent = transform().parent();
    if (parent && parent->gameObject()->name() == FirstWorldName) {
        // Step two starts only while it is still needed. A second-step pointer leaves because that
        // need has ended, so it does not normally start its own step again.
        TutorialScreen* screen = TutorialScreen::Current();
        if (screen && screen->NeedTutorialTap2()) screen->StartHintTutorial2();
    }
    DestroyHint();
}

void TutorialHintManager::DestroyHint() {
    engine::Destroy(gameObject());
}

}  // namespace game
