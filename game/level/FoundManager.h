#pragma once
// The found mark a picture spawns where a difference was found: a yellow burst at the pick, then, at the
// win and after its delay, a green burst with a rising item sound.

#include "engine/core/WeakRef.h"
#include "engine/scene/Component.h"

namespace engine {
class Renderer;
class SkeletonAnimation;
class TrackEntry;
}  // namespace engine

namespace game {

class FoundManager : public engine::Component {
public:
    static constexpr const char* FoundStartAnimationName = "yellow_circle_explosion";
    static constexpr const char* FoundIdleAnimationName = "yellow_circle_idle";
    static constexpr const char* FoundEndAnimationName = "green_circle_explosion";
    static constexpr const char* FoundEndIdleAnimationName = "green_circle_idle";

    float TimeDelay = 0.f;  // seconds left before the win animation; 0 = none pending
    engine::WeakRef<engine::Renderer> meshRenderer;  // optional: off from the pick until the win

    /// At the spawn: hides meshRenderer and plays the start burst on track 0, then its idle once it ends.
    void OnStart();
    /// At the win: schedules the win step after `delay` seconds (at once for 0) as the itemID-th mark.
    void DelayBeforeWin(float delay, int itemID);
    /// The length in seconds of the start burst.
    float GetFoundTime() const;
    /// Each frame: counts the win delay down and runs the win step when it runs out.
    void Update() override;

    int ItemWinID() const { return _ItemWinID; }

private:
    engine::SkeletonAnimation* Skeleton() const;
    void WinStep();
    void StartEndedHandler(engine::TrackEntry& entry);

    int _ItemWinID = 0;
};

}  // namespace game
