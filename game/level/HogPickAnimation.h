#pragma once
// Added to a layer object when its item is picked: plays the registry's pick clip on it and hides the
// object once the clip has ended.

#include "engine/core/WeakRef.h"
#include "engine/scene/Component.h"

namespace engine {
class Animation;
}

namespace game {

class HogPickAnimation : public engine::Component {
public:
    static constexpr int Depth = 60;  // z of a picked image while its clip plays

    /// Moves the image to the pick depth and plays the registry's ObjectPick clip on it, at the pick.
    void PlayObjectPick();
    /// Plays the registry's ObjectShadowDisappear clip on a shadow layer, at the pick.
    void PlayObjectShadowDisappear();
    /// Each frame: once the clip player no longer plays, hides this object.
    void Update() override;

    engine::Animation* AnimationPlayer() const { return _Animation.Get(); }

private:
    void PlayRegistryClip(bool objectPick);

    engine::WeakRef<engine::Animation> _Animation;
};

}  // namespace game
