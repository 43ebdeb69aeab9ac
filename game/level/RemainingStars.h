#pragma once
// A row of stars and a counter label showing how many differences have been found.

#include <vector>

#include "engine/core/WeakRef.h"
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class RemainingStars : public engine::Component {
public:
    engine::WeakRef<engine::Text> RemainingText;             // counter label (optional)
    std::vector<engine::WeakRef<engine::GameObject>> stars;  // in display order

    /// When first enabled: every star goes dark.
    void Start() override;
    /// Each frame: the label shows found / 5.
    void Update() override;
    /// Lights the first dark star; nothing when all are lit. Called once per found difference.
    void OnGetStar();
    /// Does nothing; kept for the win notification.
    void BeforeWin() {}
};

}  // namespace game
