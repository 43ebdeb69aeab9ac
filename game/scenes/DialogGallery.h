#pragma once
// The dialog gallery for designers and tests: one dialog, open, over the first level, at any size
// (`diffgame --dialog NAME`); `diffgame --list-dialogs` prints the names it knows. Each dialog of the game
// adds an entry that opens it on the shared dialogs of a play scene.

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "game/ui/GameDialogs.h"

namespace engine {
struct RunOptions;
}

namespace game {

class DialogGallery {
public:
    using Opener = std::function<void(const GameDialogs::Built&)>;

    /// Adds (or replaces) an entry.
    static void Register(const std::string& name, Opener open);
    /// The names of every entry, in alphabetical order.
    static std::vector<std::string> Names();
    /// Whether an entry of that name exists.
    static bool Has(const std::string& name);
    /// Opens entry `name` on `dialogs`; false when there is none.
    static bool Open(const std::string& name, const GameDialogs::Built& dialogs);

    /// Runs the game showing dialog `name` over level `levelIndex`; exit code 2 for an unknown name.
    static int Run(const std::string& name, long long levelIndex, const engine::RunOptions& options);
};

/// Opens its gallery entry before its first frame.
class DialogGalleryOpener : public engine::Component {
public:
    std::string Entry;
    GameDialogs::Built Dialogs;  // the dialogs to open it on (empty: the live ones)
    void Start() override;
};

}  // namespace game
