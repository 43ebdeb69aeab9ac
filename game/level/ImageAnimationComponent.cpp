/*
 * Binds the event name that clips use to a member handler, so that a clip event can destroy the
 * object carrying it, and clears that object's local z on start.
 */
#include "game/level/ImageAnimationComponent.h"

#include "engine/anim/AnimationEvents.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"

namespace game {

void ImageAnimationComponent::Awake() {
    engine::AnimationEvents::Register<ImageAnimationComponent>(
        "AnimationEndedHandler", &ImageAnimationComponent::AnimationEndedHandler);
}

void ImageAnimationComponent::Start() {
    engine::Vector3 p = transform().localPosition();
    p.z = 0.f;
    transform().SetLocalPosition(p);
}

void ImageAnimationComponent::AnimationEndedHandler() {
    engine::Destroy(gameObject());
}

}  // namespace game
