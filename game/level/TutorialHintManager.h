#pragma once
// A tutorial tap pointer: it appears, taps in a loop while the play screen says its step is still to
// do, then disappears; the first pointer of the first picture then starts the second step of the chain.
// A pointer marked IsZoomHint (the tap over the zoom tutorial's item) loops its hint clip and goes at
// once when its step is done.

#include "engine/core/WeakRef.h"
#include "engine/scene/Component.h"
#include "engine/scene/Coroutine.h"

namespace engine {
class SkeletonAnimation;
class TrackEntry;
}  // namespace engine

namespace game {

class TutorialHintManager : public engine::Component {
public:
    static constexpr const char* AppearAnimationName = "tap_appear";
    static constexpr const char* IdleAnimationName = "tap_idle";
    static constexpr const char* DissapearAnimationName = "tap_dissapear";
    static constexpr const char* HintAnimationName = "hint";
    /// The name of the first picture's object; only its pointers start the next step.
    static constexpr const char* FirstWorldName = "World";

    bool IsSecondHint = false;  // the pointer of the second step (default off)
    bool IsZoomHint = false;    // the tap pointer of the zoom tutorial (default off)

    /// Before the first frame: the appear clip, then the idle loop and the watch (the hint loop and the
    /// watch at once for a zoom-tutorial pointer).
    void Start() override;
    /// Removes the pointer.
    void DestroyHint();

private:
    engine::Coroutine Watch();
    bool StepStillToDo() const;
    void StartWatch();
    void AppearCompleteHandler(engine::TrackEntry& entry);
    void DissapearCompleteHandler(engine::TrackEntry& entry);

    engine::WeakRef<engine::SkeletonAnimation> _Skeleton;
};

}  // namespace game
