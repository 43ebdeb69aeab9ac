#include "game/scenes/DialogGallery.h"

#include <cstdio>
#include <map>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "game/scenes/LevelPreview.h"
#include "game/ui/BlackDialog.h"
#include "game/ui/BlockDialog.h"
#include "game/ui/MessageBoxDialog.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiKit.h"
#include "game/ui/UiSeams.h"

namespace game {

namespace {

std::map<std::string, DialogGallery::Opener>& Entries() {
    static std::map<std::string, DialogGallery::Opener> entries = [] {
        std::map<std::string, DialogGallery::Opener> e;
        e["MessageBox"] = [](const GameDialogs::Built& d) {
            if (MessageBoxDialog* box = d.MessageBox.Get())
                box->Show(UiSeams::Text("ErrorTitle"), UiSeams::Text("Ok"), UiSeams::Text("VideoNoRewardMessage"), {},
                          false);
        };
        e["NoVideo"] = [](const GameDialogs::Built&) { MessageBoxDialog::ShowNoVideo({}); };
        e["SkipVideo"] = [](const GameDialogs::Built&) { MessageBoxDialog::ShowSkipVideo({}); };
        e["Update"] = [](const GameDialogs::Built& d) {
            if (MessageBoxDialog* box = d.MessageBox.Get()) box->ShowUpdate({});
        };
        e["ForceUpdate"] = [](const GameDialogs::Built& d) {
            if (MessageBoxDialog* box = d.MessageBox.Get()) box->ShowForceUpdate({});
        };
        e["PauseCover"] = [](const GameDialogs::Built& d) {
            if (BlockDialog* block = d.Block.Get()) block->ShowPause();
        };
        e["TutorialCover"] = [](const GameDialogs::Built& d) {
            if (BlockDialog* block = d.Block.Get()) block->ShowTutorial();
        };
        e["Loader"] = [](const GameDialogs::Built&) { UIManager::Block(true); };
        e["BlackFade"] = [](const GameDialogs::Built& d) {
            if (BlackDialog* black = d.Black.Get()) black->Show(false, {}, 0.f);
        };
        return e;
    }();
    return entries;
}

}  // namespace

void DialogGallery::Register(const std::string& name, Opener open) { Entries()[name] = std::move(open); }

std::vector<std::string> DialogGallery::Names() {
    std::vector<std::string> names;
    for (const auto& [name, open] : Entries()) names.push_back(name);
    return names;
}

bool DialogGallery::Has(const std::string& name) { return Entries().count(name) > 0; }

bool DialogGallery::Open(const std::string& name, const GameDialogs::Built& dialogs) {
    auto it = Entries().find(name);
    if (it == Entries().end()) return false;
    it->second(dialogs);
    return true;
}

void DialogGalleryOpener::Start() {
    // The play screen's own dialogs when none were given (they are live from their creation on).
    if (!Dialogs.Manager) Dialogs = GameDialogs::Live();
    if (!DialogGallery::Open(Entry, Dialogs)) engine::Log::Error("No dialog <" + Entry + "> in the gallery");
}

int DialogGallery::Run(const std::string& name, long long levelIndex, const engine::RunOptions& options) {
    if (!Has(name)) {
        std::fprintf(stderr, "diffgame: no dialog '%s' in the gallery (see --list-dialogs)\n", name.c_str());
        return 2;
    }
    return LevelPreview::Run(levelIndex, "", options, LevelPreview::ShowEveryItem, [name](engine::Scene&) {
        // The designers' status line is not part of the play screen.
        if (engine::GameObject* status = engine::GameObject::Find("Status")) status->SetActive(false);
        auto* opener = engine::GameObject::Create("DialogGallery")->AddComponent<DialogGalleryOpener>();
        opener->Entry = name;
    });
}

}  // namespace game
