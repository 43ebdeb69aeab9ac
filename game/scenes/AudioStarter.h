#pragma once
// Makes the game's audio players (effects, music, vibration) in the second frame of start-up, so the
// title is on screen before the sounds are decoded.

#include "engine/scene/Component.h"

namespace game {

class AudioStarter : public engine::Component {
public:
    /// Starts the one-frame wait.
    void Start() override;

private:
    engine::Coroutine MakePlayers();
};

}  // namespace game
