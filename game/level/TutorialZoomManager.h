#pragma once
// The pinch pointer of the zoom tutorial: it appears, shows the two-finger gesture in a loop while the
// play screen says the player has still to zoom in, then disappears; the pointer of the first picture
// then starts the tap step on the zoom tutorial's item.

#include "engine/core/WeakRef.h"
#include "engine/scene/Component.h"
#include "engine/scene/Coroutine.h"

namespace engine {
class SkeletonAnimation;
class TrackEntry;
}  // namespace engine

namespace game {

class TutorialZoomManager : public engine::Component {
public:
    static constexpr const char* AppearAnimationName = "zoom_appear";
    static constexpr const char* IdleAnimationName = "zoom_hint_idle";
    static constexpr const char* DissapearAnimationName = "zoom_disappear";

    /// Before the first frame: the appear clip, then the gesture loop and the watch.
    void Start() override;

private:
    engine::Coroutine Watch();
    void AppearCompleteHandler(engine::TrackEntry& entry);
    void DisappearCompleteHandler(engine::TrackEntry& entry);

    engine::WeakRef<engine::SkeletonAnimation> _Skeleton;
};

}  // namespace game
