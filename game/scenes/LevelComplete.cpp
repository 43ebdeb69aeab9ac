#include "game/scenes/LevelComplete.h"

#include "engine/core/Log.h"
#include "game/audio/Sound.h"
#include "game/common/GameOptions.h"
#include "game/flow/GameAPI.h"
#include "game/profile/Profile.h"

namespace game {

void LevelComplete::WinHandler() {
    Invoke(&LevelComplete::PlayWinSound, WinSoundSeconds);
    Invoke(&LevelComplete::Next, WinPauseSeconds);
}

void LevelComplete::PlayWinSound() {
    Sound::Play(SoundName::HogEnd);
}

void LevelComplete::Next() {
    if (GameOptions::LevelIndex() == Profile::Data().Level) Profile::ChangeLevel(Profile::Data().Level + 1);
    Profile::Save(true);
    if (GameAPI* api = GameAPI::Instance())
        api->OnPlay();
    else
        engine::Log::Error("GameAPI::Instance is null; the next level cannot be launched");
}

}  // namespace game
