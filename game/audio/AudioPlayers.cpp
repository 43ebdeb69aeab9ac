#include "game/audio/AudioPlayers.h"

#include <algorithm>
#include <filesystem>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/storage/AssetFolder.h"
#include "game/audio/Music.h"
#include "game/audio/Sound.h"
#include "game/audio/Vibration.h"

namespace game {

namespace {
// Moves its object out of the scene being built once the object wakes, so it outlives scene switches.
class KeepAcrossScenes : public engine::Component {
public:
    void Awake() override { engine::DontDestroyOnLoad(gameObject()); }
};
}  // namespace

std::string AudioPlayers::Folder() {
    return engine::AssetFolder::Path() + "/audio";
}

engine::GameObject* AudioPlayers::Create(const std::string& folder) {
    if (Sound::Instance) return nullptr;
    engine::GameObject* root = engine::GameObject::Create("Audio");
    root->AddComponent<engine::AudioSource>();
    auto* sound = root->AddComponent<Sound>();
    sound->ClipFiles = Sound::PrefetchClips(folder + "/sounds");
    root->AddComponent<Vibration>();

    engine::GameObject* musicObject = engine::GameObject::Create("Music", root);
    auto* source = musicObject->AddComponent<engine::AudioSource>();
    auto* music = musicObject->AddComponent<Music>();
    music->BackgroundAudioSource = source;
    music->PauseTime = MusicPauseTime;
    std::vector<std::string> tracks;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder + "/music", ec))
        if (entry.path().extension() == ".ogg") tracks.push_back(entry.path().string());
    if (ec) engine::Log::Error("Music folder <" + folder + "/music>: " + ec.message());
    std::sort(tracks.begin(), tracks.end());
    for (const std::string& t : tracks)
        music->BackgroundAudioClips.push_back(std::make_shared<engine::AudioClipAsset>(t));
    // The first track to play is the one after index 0.
    if (music->BackgroundAudioClips.size() > 1)
        music->BackgroundAudioClips[1]->Prefetch();
    else if (!music->BackgroundAudioClips.empty())
        music->BackgroundAudioClips[0]->Prefetch();
    root->AddComponent<KeepAcrossScenes>();
    return root;
}

}  // namespace game
