#pragma once
// The hint effect a picture spawns over a difference still to find: it plays its clip once and goes.

#include "engine/core/WeakRef.h"
#include "engine/scene/Component.h"

namespace engine {
class SkeletonAnimation;
class TrackEntry;
}  // namespace engine

namespace game {

class HintManager : public engine::Component {
public:
    static constexpr const char* IdleAnimationName = "hint";

    /// At creation: plays the hint clip once; the effect removes itself when the clip completes.
    void Awake() override;

private:
    void CompleteHandler(engine::TrackEntry& entry);

    engine::WeakRef<engine::SkeletonAnimation> _Skeleton;
};

}  // namespace game
