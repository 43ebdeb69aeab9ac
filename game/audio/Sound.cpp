/*
 * Plays effects through one audio source, with the clip chosen by the numeric value of SoundName.
 * Static calls find the live player through Instance, and level code reaches PlayItem through the
 * LevelHooks pointer that Awake sets. A clip held as a file moves from ClipFiles to Clips when it
 * is first played. The found vibration goes out beside the sound but obeys its own switch.
 */
#include "game/audio/Sound.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/audio/Vibration.h"
#include "game/level/LevelHooks.h"
#include "game/profile/Profile.h"

namespace game {

namespace {
constexpr int kClipCount = static_cast<int>(SoundName::Count);
constexpr std::int64_t kFoundVibroMilliseconds = 25;
constexpr int kFoundVibroAmplitude = 128;
constexpr int kFirstSdkWithAmplitude = 26;
}  // namespace

// kNames must keep the order of SoundName, since the value is used as the index; Count or a value
// outside the range gives an empty string.
const char* SoundFileName(SoundName sound) {
    static const char* const kNames[] = {"Click", "Hint",  "HogEnd", "Item1",    "Item2",
                                         "Item3", "Item4", "Item5",  "Missclick"};
    const int i = static_cast<int>(sound);
    return i >= 0 && i < kClipCount ? kNames[i] : "";
}

std::vector<std::shared_ptr<engine::AudioClip>> Sound::LoadClips(const std::string& folder) {
    std::vector<std::shared_ptr<engine::AudioClip>> clips;
    for (int i = 0; i < kClipCount; ++i)
        clips.push_back(engine::AudioClip::LoadFromFile(folder + "/" +
                                                        SoundFileName(static_cast<SoundName>(i)) + ".ogg"));
    return clips;
}

std::vector<std::shared_ptr<engine::AudioClipAsset>> Sound::ClipAssets(const std::string& folder) {
    std::vector<std::shared_ptr<engine::AudioClipAsset>> files;
    for (int i = 0; i < kClipCount; ++i)
        files.push_back(std::make_shared<engine::AudioClipAsset>(
            folder + "/" + SoundFileName(static_cast<SoundName>(i)) + ".ogg"));
    return files;
}

void Sound::Awake() {
    Instance = this;
    LevelHooks::PlayItemSound = &Sound::PlayItem;
    _Source = GetComponent<engine::AudioSource>();
    // Either list may carry the effects, so the error is logged only when neither has the full
    // count.
    if (static_cast<int>(Clips.size()) != kClipCount && static_cast<int>(ClipFiles.size()) != kClipCount)
        engine::Log::Error("Wrong clip count: " + std::to_string(kClipCount));
}

void Sound::OnDestroy() {
    // A player that is no longer Instance leaves both the reference and the hook to the one that
    // took over.
    if (Instance.Get() != this) return;
    Instance = nullptr;
    LevelHooks::PlayItemSound = nullptr;
}

void Sound::Play(SoundName sound) {
    if (Sound* live = Instance.Get()) live->PlaySound(sound);
}

void Sound::PlaySound(SoundName sound) {
    // Without a profile the effect still plays; the switch is read only once a profile exists.
    if (Profile::Instance() && !Profile::Sound()) return;
    const auto i = static_cast<std::size_t>(sound);
    engine::AudioSource* source = _Source.Get();
    if (!source) return;
    // Adds empty entries so that Clips[i] can be tested and filled below for each index that
    // ClipFiles has.
    if (Clips.size() < ClipFiles.size()) Clips.resize(ClipFiles.size());
    if (i < ClipFiles.size() && !Clips[i] && ClipFiles[i]) {
        Clips[i] = ClipFiles[i]->Get();  // once: a file that failed stays silent, logged by Get
        ClipFiles[i].reset();
    }
    // Also catches values outside the list: a negative one has become a huge unsigned index, and
    // Count is one past the last clip.
    if (i >= Clips.size() || !Clips[i]) return;
    source->PlayOneShot(Clips[i]);
}

void Sound::PlayItem(int straightItems) {
    // Pair levels and long lists of required items find more than five: the top of the ladder repeats.
    const int step = std::clamp(straightItems, 0, 4);
    // A count of 2 gives 3 + 2 = 5, Item3; a negative count is raised to 0 and gives Item1.
    Play(static_cast<SoundName>(static_cast<int>(SoundName::Item1) + step));
    PlayFoundVibro();
}

void Sound::PlayFoundVibro() {
    // Unlike the sound, the pulse needs a profile to exist. It is not tied to the Sound switch, so
    // a muted game can still vibrate.
    if (!Profile::Instance() || !Profile::Haptics()) return;
    // Older platforms get no pulse here, although CreateOneShot itself would fall back to one
    // without an amplitude.
    if (Vibration::SdkInt() < kFirstSdkWithAmplitude) return;
    Vibration::CreateOneShot(kFoundVibroMilliseconds, kFoundVibroAmplitude);
}

}  // namespace game
