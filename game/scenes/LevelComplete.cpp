/*
 * Times a won level and carries the player on to the next one. Either handler fixes the play time
 * and schedules Next with a delay; WinHandler also schedules the fanfare, which ResultHandler
 * leaves out. Next then updates the profile, reports the level and asks GameAPI to play on.
 */
#include "game/scenes/LevelComplete.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/audio/Sound.h"
#include "game/common/GameOptions.h"
#include "game/flow/GameAPI.h"
#include "game/play/GameDialog.h"
#include "game/profile/Profile.h"
#include "game/services/CustomAnalytics.h"

namespace game {

void LevelComplete::Start() {
    _StartTime = engine::Time::GameTime();
}

void LevelComplete::WinHandler() {
    _PlayTime = engine::Time::GameTime() - _StartTime;
    Invoke(&LevelComplete::PlayWinSound, WinSoundSeconds);
    Invoke(&LevelComplete::Next, WinPauseSeconds);
}

void LevelComplete::ResultHandler() {
    const GameDialog* screen = Screen.Get();
    _PlayTime = screen ? screen->GameTime() : engine::Time::GameTime() - _StartTime;
    Invoke(&LevelComplete::Next, ResultSeconds);
}

void LevelComplete::PlayWinSound() {
    Sound::Play(SoundName::HogEnd);
}

void LevelComplete::Next() {
    // Replaying an earlier level leaves progress alone: with Level at 4, finishing index 4 moves
    // it to 5, while finishing index 2 changes nothing.
    if (GameOptions::LevelIndex() == Profile::Data().Level) Profile::ChangeLevel(Profile::Data().Level + 1);
    Profile::Save(true);
    // Named strings, because the list below holds only views into them and both Log calls may read
    // it.
    const std::string number = std::to_string(GameOptions::LevelIndex() + 1);
    const std::string seconds = CustomAnalytics::WholeSeconds(_PlayTime);
    const std::initializer_list<std::string_view> completed{"lvl", number, "level_time", seconds};
    CustomAnalytics::Log("level_completed", completed);
    if (Profile::IsAllLevelCompleted()) CustomAnalytics::Log("random_completed", completed);
    if (GameAPI* api = GameAPI::Instance())
        api->OnPlay();
    else
        engine::Log::Error("GameAPI::Instance is null; the next level cannot be launched");
}

}  // namespace game
