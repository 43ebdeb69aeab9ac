/*
 * Plays the pinch pointer through its clips and polls the play screen each frame to learn when the
 * gesture is done. The appear clip's completion starts the idle loop and the watch together;
 * without a skeleton the watch starts at once. When the watch ends, the pointer goes away and the
 * next step of the chain may begin.
 */
#include "game/level/TutorialZoomManager.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Transform.h"
#include "game/level/TutorialHintManager.h"
#include "game/level/TutorialScreen.h"

namespace game {

void TutorialZoomManager::Start() {
    _Skeleton = GetComponent<engine::SkeletonAnimation>();
    engine::SkeletonAnimation* skeleton = _Skeleton.Get();
    if (!skeleton) {
        // Without clips the pointer still goes, and the chain goes on, when the player has zoomed in.
        StartCoroutine(Watch());
        return;
    }
    if (auto entry = skeleton->SetAnimation(0, AppearAnimationName, false))
        entry->CompleteEvent.AddOnce(this, &TutorialZoomManager::AppearCompleteHandler);
}

void TutorialZoomManager::AppearCompleteHandler(engine::TrackEntry& /*entry*/) {
    if (engine::SkeletonAnimation* skeleton = _Skeleton.Get())
        skeleton->SetAnimation(0, IdleAnimationName, true);
    StartCoroutine(Watch());
}

engine::Coroutine TutorialZoomManager::Watch() {
    co_await engine::WaitFrame();
    for (;;) {
        const TutorialScreen* screen = TutorialScreen::Current();
        // A screen that has gone ends the wait just like a finished step, so the pointer does not
        // outlive its level.
        if (!screen || !screen->NeedTutorialZoom()) break;
        co_await engine::WaitFrame();
    }
    if (engine::SkeletonAnimation* skeleton = _Skeleton.Get()) {
        if (auto entry = skeleton->SetAnimation(0, DissapearAnimationName, false))
            entry->CompleteEvent.AddOnce(this, &TutorialZoomManager::DisappearCompleteHandler);
    } else {
        engine::Destroy(gameObject());
    }
    // Only the pointer under this parent continues the chain. The screen is asked for again
    // because the loop may have ended for lack of one, and the next step does not wait for the
    // disappear clip.
    const engine::Transform* parent = transform().parent();
    if (parent && parent->gameObject()->name() == TutorialHintManager::FirstWorldName) {
        if (TutorialScreen* screen = TutorialScreen::Current()) screen->StartZoom2Tutorial();
    }
}

void TutorialZoomManager::DisappearCompleteHandler(engine::TrackEntry& /*entry*/) {
    engine::Destroy(gameObject());
}

}  // namespace game
