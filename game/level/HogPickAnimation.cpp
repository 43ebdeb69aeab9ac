/*
 * Adds an animation player to its own object, starts one of the registry's two clips on it, and
 * lets Update switch the object off once the player is idle. One of the Play methods has to run
 * before the first Update, because without a player Update hides the object at once.
 */
#include "game/level/HogPickAnimation.h"

#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/level/LocationAPI.h"

namespace game {

void HogPickAnimation::PlayObjectPick() {
    const engine::Vector3 p = transform().position();
    transform().SetPosition({p.x, p.y, static_cast<float>(Depth)});
    PlayRegistryClip(true);
}

void HogPickAnimation::PlayObjectShadowDisappear() {
    PlayRegistryClip(false);
}

void HogPickAnimation::PlayRegistryClip(bool objectPick) {
    auto* player = gameObject()->AddComponent<engine::Animation>();
    _Animation = player;
    LocationAPI* registry = LocationAPI::Instance();
    std::shared_ptr<engine::AnimationClip> clip;
    if (registry) clip = objectPick ? registry->ObjectPick : registry->ObjectShadowDisappear;
    if (!clip) {
        engine::Log::Error(std::string("Not found animation <") +
                           (objectPick ? "ObjectPick" : "ObjectShadowDisappear") + ">");
        // Nothing has been started on the new player here, so the next Update finds it idle and
        // hides the object, and the picked layer still disappears.
        return;
    }
    player->AddClip(clip, "anim");
    player->Play("anim");
}

void HogPickAnimation::Update() {
    engine::Animation* player = _Animation.Get();
    if (!player || !player->isPlaying()) gameObject()->SetActive(false);
}

}  // namespace game
