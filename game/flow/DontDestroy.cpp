/*
 * Hands its object to the scene manager's keep-alive call at creation.
 */
#include "game/flow/DontDestroy.h"

#include "engine/scene/SceneManager.h"

namespace game {

void DontDestroy::Awake() {
    engine::SceneManager::DontDestroyOnLoad(gameObject());
}

}  // namespace game
