#pragma once
// Tells the player, once a run, over the first level, what start-up found wrong with the save: a save
// that could not be read was kept aside (the game starts afresh), or nothing can be saved this session.
// The message box shows it in the player's language (assets/localization/save_notice.json) with the
// place the unreadable save was kept, so it can be given back.

#include <string>

#include "engine/scene/Component.h"
#include "game/profile/Profile.h"

namespace game {

class SaveNoticeMessage : public engine::Component {
public:
    /// The notice's message in the current language (English where a text is missing).
    static std::string Text(const Profile::SaveNotice& notice);
    /// The texts' file, <assets>/localization/save_notice.json.
    static std::string TablePath();

    /// The level's first frame: takes the notice, if there is one, and opens the message box with it.
    void Start() override;
};

}  // namespace game
