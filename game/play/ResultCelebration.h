#pragma once
// The celebration on the result dialog: the mascot, a cheering rabbit put together from the kit's
// sprites (body, head, ears and arms on their own joints, so its clips "Rabbit" and "Rabbit_idle"
// can hop it, swing its arms and flop its ears), and a burst of confetti in the game's colours that
// removes itself once it has fallen.

#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
class SkeletonAnimation;
class SkeletonData;
}  // namespace engine

namespace game {

class ParticleAnimationComponent;
class UiKit;

class ResultCelebration {
public:
    /// The rabbit under `parent` with its feet at `feet`, idle (no clip set yet).
    static engine::SkeletonAnimation* BuildRabbit(const UiKit& kit, engine::GameObject* parent,
                                                  engine::Vector2 feet, float scale);
    /// The confetti under `parent`, shooting up from `at` once played.
    static ParticleAnimationComponent* BuildConfetti(const UiKit& kit, engine::GameObject* parent,
                                                     engine::Vector2 at);
    /// The rabbit's clips (loaded once; null, logged, when the file is missing).
    static std::shared_ptr<engine::SkeletonData> RabbitClips();

    static constexpr int ConfettiPerColour = 16;
};

}  // namespace game
