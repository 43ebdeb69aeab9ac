/*
 * Finds the control's clip player and gives derived controls two ways to reach a state: playing
 * its clip or jumping to the clip's last pose. A missing player or clip makes both do nothing.
 */
#include "game/ui/WidgetControl.h"

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationState.h"
#include "engine/scene/GameObject.h"
#include "game/ui/DynamicColor.h"
#include "game/ui/InterpolateColor.h"

namespace game {

void WidgetControl::Awake() {
    // A player assigned beforehand is kept.
    if (!anim) anim = gameObject()->GetComponent<engine::Animation>();
}

void WidgetControl::UpdateColors() {
    // The parts found below may belong to another control nested inside this one; comparing
    // ParentObject with this object leaves those alone.
    engine::GameObject* self = gameObject();
    for (DynamicColor* part : self->GetComponentsInChildren<DynamicColor>(true))
        if (part->ParentObject() == self) part->UpdateColor(color);
    for (InterpolateColor* part : self->GetComponentsInChildren<InterpolateColor>(true))
        if (part->ParentObject() == self) part->UpdateColor(color);
}

void WidgetControl::PlayClip(const std::string& name) {
    engine::Animation* player = anim.Get();
    if (player && player->GetState(name)) player->Play(name);
}

void WidgetControl::ShowClipEnd(const std::string& name) {
    engine::Animation* player = anim.Get();
    engine::AnimationState* state = player ? player->GetState(name) : nullptr;
    if (!state) return;
    // Stopped first, so that a clip still running does not overwrite the sampled pose.
    player->Stop();
    player->SampleAt(name, state->clip()->length());
}

}  // namespace game
