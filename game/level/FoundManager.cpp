/*
 * Runs the mark in two phases on the skeleton found among its children. OnStart plays the start
 * clip and chains the idle clip to its end event; DelayBeforeWin either runs WinStep at once or
 * leaves TimeDelay for Update to count down. The skeleton is looked up on each use, and a phase
 * without one skips its animation.
 */
#include "game/level/FoundManager.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "game/common/ComfortSettings.h"
#include "game/level/LevelHooks.h"

namespace game {

engine::SkeletonAnimation* FoundManager::Skeleton() const {
    auto* skeleton = GetComponentInChildren<engine::SkeletonAnimation>(true);
    if (!skeleton) engine::Log::Error("Not found animation <" + name() + ">");
    return skeleton;
}

void FoundManager::OnStart() {
    if (auto* renderer = meshRenderer.Get()) renderer->SetEnabled(false);
    // Colour-blind-safe marks: a check says "found" whatever colours the player tells apart.
    if (engine::GameObject* check = gameObject()->FindChild("Check"))
        check->SetActive(ComfortSettings::Current().colourBlindMarks);
    engine::SkeletonAnimation* skeleton = Skeleton();
    if (!skeleton) return;
    auto entry = skeleton->SetAnimation(0, FoundStartAnimationName, false);
    if (entry) entry->EndEvent.AddOnce(this, &FoundManager::StartEndedHandler);
}

void FoundManager::StartEndedHandler(engine::TrackEntry& /*entry*/) {
    if (engine::SkeletonAnimation* skeleton = Skeleton())
        skeleton->SetAnimation(0, FoundIdleAnimationName, false);
}

float FoundManager::GetFoundTime() const {
    engine::SkeletonAnimation* skeleton = Skeleton();
    return skeleton ? skeleton->GetDuration(FoundStartAnimationName) : 0.f;
}

void FoundManager::DelayBeforeWin(float delay, int itemID) {
    // Stored first because WinStep reads it, and a zero delay calls WinStep on the next line.
    _ItemWinID = itemID;
    if (delay == 0.f) WinStep();
    TimeDelay = delay;
}

void FoundManager::Update() {
    if (TimeDelay <= 0.f) return;
    TimeDelay -= engine::Time::DeltaTime();
    if (TimeDelay <= 0.f) {
        // An overshoot, such as 0.01 s left less a 0.016 s frame, goes back to 0, the value for
        // none pending; the guard at the top then keeps the step from repeating.
        TimeDelay = 0.f;
        WinStep();
    }
}

void FoundManager::WinStep() {
    if (auto* renderer = meshRenderer.Get()) renderer->SetEnabled(true);
    if (LevelHooks::PlayItemSound) LevelHooks::PlayItemSound(_ItemWinID);
    // Track 1 leaves the clip on track 0 in place.
    if (engine::SkeletonAnimation* skeleton = Skeleton())
        skeleton->SetAnimation(1, FoundEndAnimationName, false);
}

}  // namespace game
