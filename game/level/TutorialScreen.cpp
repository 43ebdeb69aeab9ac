/*
 * Finds the live play screen through the level hook, giving null when the hook is unset or holds
 * another kind of dialog.
 */
#include "game/level/TutorialScreen.h"

#include "engine/scene/Component.h"
#include "game/level/LevelHooks.h"

namespace game {

TutorialScreen* TutorialScreen::Current() {
    engine::Component* screen = LevelHooks::CurrentGameDialog ? LevelHooks::CurrentGameDialog() : nullptr;
    return dynamic_cast<TutorialScreen*>(screen);
}

}  // namespace game
