// bench_audio: the cost of mixing one frame's worth of sound (1/60 s at 44.1 kHz stereo) of the music
// plus five overlapping effects, against a plain copy of the same number of samples (every sample the
// mix reads, copied to the output one after another). Goal: at most 20 times the copy.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/BenchTiming.h"
#include "engine/audio/SoftMixer.h"

namespace {

constexpr std::size_t kFrames = 44100 / 60;  // stereo frames per game frame
constexpr int kEffects = 5;
constexpr int kRepeat = 2000;  // game frames per timed run
constexpr int kRuns = 15;

std::shared_ptr<engine::AudioClip> Clip(double seconds, int seed) {
    engine::AudioClip::Format format;  // 44.1 kHz, 16-bit stereo: the device's layout
    std::vector<std::uint8_t> pcm(static_cast<std::size_t>(seconds * format.frequency) * 4);
    std::uint32_t x = 0x9E3779B9u ^ static_cast<std::uint32_t>(seed);
    for (std::size_t i = 0; i + 1 < pcm.size(); i += 2) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        const auto s = static_cast<std::int16_t>(static_cast<std::int32_t>(x % 20000) - 10000);
        std::memcpy(&pcm[i], &s, 2);
    }
    return std::make_shared<engine::AudioClip>("clip", std::move(pcm), format);
}

}  // namespace

int main() {
    const auto music = Clip(90.0, 1);
    std::vector<std::shared_ptr<engine::AudioClip>> effects;
    for (int i = 0; i < kEffects; ++i)
        effects.push_back(Clip(60.0, 2 + i));  // long enough to overlap all run
    std::vector<std::int16_t> out(kFrames * 2);
    volatile std::int16_t sink = 0;

    engine::SoftMixer mixer;
    auto start = [&] {
        mixer.StopAll();
        mixer.Play(music, 0, true, 0.2f);
        for (int i = 0; i < kEffects; ++i) mixer.Play(effects[static_cast<std::size_t>(i)], 0, false, 0.8f);
    };
    const double mixMs = bench::MedianMs(kRuns, [&] {
        start();
        for (int f = 0; f < kRepeat; ++f) {
            mixer.Mix(out.data(), kFrames);
            sink = out[static_cast<std::size_t>(f) % out.size()];
        }
    });

    // The same samples read one after another and copied to the output, voice after voice.
    std::vector<const std::int16_t*> sources;
    sources.push_back(reinterpret_cast<const std::int16_t*>(music->pcm().data()));
    for (const auto& e : effects) sources.push_back(reinterpret_cast<const std::int16_t*>(e->pcm().data()));
    const double copyMs = bench::MedianMs(kRuns, [&] {
        for (int f = 0; f < kRepeat; ++f) {
            const std::size_t at = static_cast<std::size_t>(f) * kFrames * 2;
            for (const std::int16_t* s : sources)
                std::memcpy(out.data(), s + at, kFrames * 2 * sizeof(std::int16_t));
            sink = out[static_cast<std::size_t>(f) % out.size()];
        }
    });
    (void)sink;

    const double perFrameMix = mixMs * 1000.0 / kRepeat, perFrameCopy = copyMs * 1000.0 / kRepeat;
    std::printf("bench_audio: one frame (%zu stereo frames) of music + %d effects\n", kFrames, kEffects);
    std::printf("  mix   %.2f us per frame\n", perFrameMix);
    std::printf("  copy  %.2f us per frame (%zu samples)\n", perFrameCopy,
                static_cast<std::size_t>(kEffects + 1) * kFrames * 2);
    std::printf("  ratio %.1f (goal <= 20)\n", perFrameMix / perFrameCopy);
    return 0;
}
