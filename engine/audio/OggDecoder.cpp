/*
 * Decoding runs in two stages: libvorbisfile's float blocks are first gathered into one buffer
 * with the target channel count, still at the file's rate, then converted to 16-bit, with
 * interpolation when the rates differ. Failures return before `pcm` is touched, so the caller's
 * buffer changes only on success.
 */
#include "engine/audio/OggDecoder.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

std::int16_t ToS16(float v) {
    return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.f, 1.f) * 32767.f));
}

}  // namespace

bool DecodeOgg(const std::string& path, const AudioClip::Format& format, std::vector<std::uint8_t>& pcm,
               std::string& error) {
    if (format.channels < 1 || format.channels > 2 || format.bytesPerFrame != 2 * format.channels) {
        error = "the device layout is not 16-bit mono or stereo";
        return false;
    }
    // Once opening succeeds, each way out has to call ov_clear, or the file handle and decoder
    // state leak.
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0) {
        error = "not an Ogg Vorbis file";
        return false;
    }
    const vorbis_info* info = ov_info(&file, -1);
    const int inChannels = info ? info->channels : 0;
    const long inRate = info ? info->rate : 0;
    if (inChannels < 1 || inRate <= 0) {
        ov_clear(&file);
        error = "Ogg Vorbis file without sound";
        return false;
    }
    // Decoded first at the file's rate as the device's channel count, as floats.
    std::vector<float> frames;
    const ogg_int64_t total = ov_pcm_total(&file, -1);
    if (total > 0)
        frames.reserve(static_cast<std::size_t>(total) * static_cast<std::size_t>(format.channels));
    int section = 0;
    for (;;) {
        float** data = nullptr;
        const long n = ov_read_float(&file, &data, 4096, &section);
        if (n == 0) break;
        if (n < 0) {
            ov_clear(&file);
            error = "damaged Ogg Vorbis data";
            return false;
        }
        for (long i = 0; i < n; ++i) {
            // The library owns `data` and may reuse it at the next read, so the samples are copied
            // out here. Mono input feeds both sides, and averaging two equal sides for a mono
            // target gives the same value back.
            const float l = data[0][i];
            const float r = inChannels > 1 ? data[1][i] : l;
            if (format.channels == 1) {
                frames.push_back(0.5f * (l + r));
            } else {
                frames.push_back(l);
                frames.push_back(r);
            }
        }
    }
    ov_clear(&file);

    const auto ch = static_cast<std::size_t>(format.channels);
    const std::size_t inFrames = frames.size() / ch;
    std::vector<std::int16_t> out;
    if (inRate == format.frequency) {
        out.resize(frames.size());
        std::transform(frames.begin(), frames.end(), out.begin(), ToS16);
    } else {
        // Input frames per output frame: 22050 Hz into 44100 Hz gives 0.5, so output frame 3 reads
        // position 1.5, halfway between input frames 1 and 2.
        const double step = static_cast<double>(inRate) / format.frequency;
        const auto outFrames = static_cast<std::size_t>(static_cast<double>(inFrames) / step);
        out.resize(outFrames * ch);
        for (std::size_t i = 0; i < outFrames; ++i) {
            const double at = static_cast<double>(i) * step;
            // Both neighbours are held to the last input frame, so the tail repeats it instead of
            // reading past the end. With no input, outFrames is 0 and inFrames - 1 is never
            // computed.
            const auto a = std::min(static_cast<std::size_t>(at), inFrames - 1);
            const std::size_t b = std::min(a + 1, inFrames - 1);
            const auto f = static_cast<float>(at - static_cast<double>(a));
            for (std::size_t c = 0; c < ch; ++c)
                out[i * ch + c] = ToS16(frames[a * ch + c] * (1.f - f) + frames[b * ch + c] * f);
        }
    }
    pcm.resize(out.size() * sizeof(std::int16_t));
    std::memcpy(pcm.data(), out.data(), pcm.size());
    return true;
}

}  // namespace engine
