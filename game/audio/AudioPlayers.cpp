#include "game/audio/AudioPlayers.h"

#include <algorithm>
#include <filesystem>

#include "engine/audio/AudioSource.h"
#include "engine/audio/MixerBackend.h"
#include "engine/core/Log.h"
#include "engine/scene/Coroutine.h"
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

// Starts the background decoding of the effects and the first track once the first frame is on screen:
// on a machine with one free core the decoders would otherwise take turns with the title's first frame,
// and nothing plays before the player has seen it. An effect asked for earlier decodes when it plays.
class DecodeAfterFirstFrame : public engine::Component {
public:
    std::vector<std::shared_ptr<engine::AudioClipAsset>> Files;

    /// Waits out the frame it starts in, then starts the decoders.
    void Start() override { StartCoroutine(Decode()); }

private:
    engine::Coroutine Decode() {
        co_await engine::WaitFrame();
        for (const auto& file : Files)
            if (file) file->Prefetch();
        Files.clear();
    }
};
}  // namespace

std::string AudioPlayers::Folder() {
    return engine::AssetFolder::Path() + "/audio";
}

engine::GameObject* AudioPlayers::Create(const std::string& folder) {
    if (Sound::Instance) return nullptr;
    // The device opens with the audio object, before the first frame, so what it plays (or records) is in
    // step with the frames from the first one on; only the decoding waits.
    engine::MixerBackend::Open();
    engine::GameObject* root = engine::GameObject::Create("Audio");
    root->AddComponent<engine::AudioSource>();
    auto* sound = root->AddComponent<Sound>();
    sound->ClipFiles = Sound::ClipAssets(folder + "/sounds");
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
    auto* decode = root->AddComponent<DecodeAfterFirstFrame>();
    decode->Files = sound->ClipFiles;
    // The first track to play is the one after index 0.
    if (music->BackgroundAudioClips.size() > 1)
        decode->Files.push_back(music->BackgroundAudioClips[1]);
    else if (!music->BackgroundAudioClips.empty())
        decode->Files.push_back(music->BackgroundAudioClips[0]);
    root->AddComponent<KeepAcrossScenes>();
    return root;
}

void AudioPlayers::WaitForDecodes() {
    if (Music* music = Music::Instance.Get())
        for (const auto& track : music->BackgroundAudioClips)
            if (track) track->WaitForDecode();
    if (Sound* sound = Sound::Instance.Get())
        for (const auto& effect : sound->ClipFiles)
            if (effect) effect->WaitForDecode();
}

}  // namespace game
