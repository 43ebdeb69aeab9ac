#pragma once
// A decoded sound (WAV or OGG), held as PCM in the audio device's format and shared by std::shared_ptr
// between the sources that play it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    /// PCM layout of the decoded samples.
    struct Format {
        int frequency = 44100;
        int channels = 2;
        int bytesPerFrame = 4;  // one sample of every channel
    };

    AudioClip(std::string name, std::vector<std::uint8_t> pcm, Format format);

    /// Decodes a WAV or OGG file (opening the audio device if needed); null with the error logged when
    /// the file is missing or not a sound.
    static std::shared_ptr<AudioClip> LoadFromFile(const std::string& path);

    /// The file name without folder and extension.
    const std::string& name() const { return _Name; }
    /// Seconds of sound.
    float length() const { return static_cast<float>(lengthExact()); }
    double lengthExact() const;
    const Format& format() const { return _Format; }
    const std::vector<std::uint8_t>& pcm() const { return _Pcm; }
    /// Byte position of a time in the clip, on a frame boundary and within the data.
    std::size_t ByteOffset(double seconds) const;

private:
    std::string _Name;
    std::vector<std::uint8_t> _Pcm;
    Format _Format;
};

}  // namespace engine
