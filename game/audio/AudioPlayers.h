#pragma once
// The game's audio object: the effect player (Sound), the background music (Music) and the vibrator
// (Vibration), with their audio sources, made once per run and kept across scene switches so the
// music plays on from level to level.

#include <string>

namespace engine {
class GameObject;
}

namespace game {

class AudioPlayers {
public:
    static constexpr float MusicPauseTime = 4.f;  // seconds of silence between two tracks

    /// Where the rendered sounds are: <folder>/sounds/<effect>.ogg and <folder>/music/*.ogg.
    static std::string Folder();
    /// Makes the audio object, unless a live effect player exists (then returns null): the nine
    /// effects and the first track decoding in the background from the frame after the first one, the
    /// other tracks (in name order) decoded when they come up.
    static engine::GameObject* Create(const std::string& folder = Folder());
    /// Returns once the background decodes started so far (the effects, the music's tracks) have
    /// finished: for measurements that must not share a core with them.
    static void WaitForDecodes();
};

}  // namespace game
