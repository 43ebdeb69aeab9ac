#pragma once
// The spinner shown while the game starts and while a level loads: a ring of dots with a bright head
// that goes round once a second, on real time, so it turns even when game time stands still.

#include <vector>

#include "engine/core/WeakRef.h"
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace game {

class LoadingIndicator : public engine::Component {
public:
    static constexpr int DotCount = 10;
    static constexpr float TurnSeconds = 1.f;  // one turn of the bright head

    /// Adds a spinner of `diameter` canvas units, centred on its anchor, under a UI parent.
    static LoadingIndicator* Create(engine::GameObject* parent, float diameter);

    /// Every frame: moves the bright head on.
    void Update() override;

    /// Turns done so far (0..1 within the turn).
    float Phase() const { return _Phase; }

private:
    void Paint();
    std::vector<engine::WeakRef<engine::Image>> _Dots;
    float _Phase = 0.f;
};

}  // namespace game
