/*
 * Awake starts the clip without looping and hooks its completion event, whose handler destroys the
 * whole object; one call is enough, hence the one-time subscription.
 */
#include "game/level/HintManager.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"

namespace game {

void HintManager::Awake() {
    _Skeleton = GetComponent<engine::SkeletonAnimation>();
    engine::SkeletonAnimation* skeleton = _Skeleton.Get();
    if (!skeleton) return;
    if (auto entry = skeleton->SetAnimation(0, IdleAnimationName, false))
        entry->CompleteEvent.AddOnce(this, &HintManager::CompleteHandler);
}

void HintManager::CompleteHandler(engine::TrackEntry& /*entry*/) {
    engine::Destroy(gameObject());
}

}  // namespace game
