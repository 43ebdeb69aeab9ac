#pragma once
// The effect player: plays one-shot effects by SoundName on its object's audio source, so effects
// overlap and none cuts another. Effects obey the player's Sound switch (and play before a profile
// exists). The scene builder fills Clips (decoded) or ClipFiles (decoded in the background once the
// first frame is shown, taken when an effect first plays), so making the scene does not wait for the decoder.

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipAsset.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/WeakRef.h"
#include "engine/scene/Component.h"
#include "game/audio/SoundName.h"

namespace game {

class Sound : public engine::Component {
public:
    /// The live effect player.
    static inline engine::WeakRef<Sound> Instance;

    /// Exactly SoundName::Count clips in SoundName order (scene data); an empty entry stays silent.
    std::vector<std::shared_ptr<engine::AudioClip>> Clips;
    /// The same effects as files, when Clips is empty: an effect's clip is taken from here the first time
    /// it plays.
    std::vector<std::shared_ptr<engine::AudioClipAsset>> ClipFiles;

    /// Decodes the nine effects from `folder` (<name>.ogg); a file that is missing or not a sound is
    /// logged with its name and leaves its effect silent.
    static std::vector<std::shared_ptr<engine::AudioClip>> LoadClips(const std::string& folder);
    /// The nine effect files of `folder`, not yet decoded (Prefetch starts one in the background).
    static std::vector<std::shared_ptr<engine::AudioClipAsset>> ClipAssets(const std::string& folder);

    /// Becomes Instance (and the level world's item sound), takes the object's audio source and checks
    /// the clip count.
    void Awake() override;
    /// Clears Instance and the item sound when it is this player.
    void OnDestroy() override;

    /// Plays `sound` on the live player; nothing without one.
    static void Play(SoundName sound);
    /// The found sound of the n-th find (0 gives Item1; 4 and above give Item5), then the found vibration.
    static void PlayItem(int straightItems);
    /// A 25 ms pulse at amplitude 128 when a profile exists, haptics are on and the device can.
    static void PlayFoundVibro();

private:
    void PlaySound(SoundName sound);
    engine::WeakRef<engine::AudioSource> _Source;
};

}  // namespace game
