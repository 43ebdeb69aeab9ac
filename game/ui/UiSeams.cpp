#include "game/ui/UiSeams.h"

#include <map>

#include "engine/core/Log.h"

namespace game::UiSeams {

std::string Text(const std::string& id) {
    static const std::map<std::string, std::string> english = {
        {"ErrorTitle", "Oops!"},
        {"Ok", "OK"},
        {"VideoNotAvailable", "No video is available right now. Please try again later."},
        {"VideoNoRewardMessage", "Watch the video to the end to get your hint."},
        {"NewVersionTitle", "New version"},
        {"NewVersionDescription", "A new version of the game is out, with new levels. Update now?"},
        {"UpdateButton", "Update"},
        {"RateLater", "Later"},
        {"Yes", "Yes"},
        {"No", "No"},
        {"TapToContinue", "Tap to continue"},
        {"Pause", "Pause"},
        {"LevelComplete", "Level complete!"},
        {"AllLevelsComplete", "All levels complete!"},
        {"Level", "Level"},
        {"PlayRandomLevel", "Play random levels"},
    };
    auto it = english.find(id);
    return it == english.end() ? id : it->second;
}

}  // namespace game::UiSeams

namespace game::UiSeams {

void OpenLink(const std::string& url) { engine::Log::Info("Open link <" + url + ">"); }

}  // namespace game::UiSeams
