/*
 * Deactivates its own object on creation, so the label stays hidden.
 */
#include "game/level/SetSubTime.h"

#include "engine/scene/GameObject.h"

namespace game {

void SetSubTime::Awake() {
    gameObject()->SetActive(false);
}

}  // namespace game
