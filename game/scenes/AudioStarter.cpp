/*
 * Start launches a coroutine that waits one WaitFrame before calling AudioPlayers::Create once.
 */
#include "game/scenes/AudioStarter.h"

#include "game/audio/AudioPlayers.h"

namespace game {

void AudioStarter::Start() {
    StartCoroutine(MakePlayers());
}

engine::Coroutine AudioStarter::MakePlayers() {
    co_await engine::WaitFrame();
    AudioPlayers::Create();
}

}  // namespace game
