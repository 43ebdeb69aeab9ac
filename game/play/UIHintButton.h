#pragma once
// Keeps the hint button's look in step with the hints at hand: the hint icon and the count (the
// player's stock plus the level's free hint) while there is one, else the video icon and "+1".

#include "engine/core/WeakRef.h"
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class UIHintButton : public engine::Component {
public:
    engine::WeakRef<engine::GameObject> PlayImg;  // the icon offering a rewarded video
    engine::WeakRef<engine::GameObject> HintImg;  // the hint icon
    engine::WeakRef<engine::Text> HintCountText;  // the count, or "+1"

    /// Every frame: icon and count from the profile's stock and the level's free hint.
    void Update() override;
};

}  // namespace game
