/*
 * Exercises the software mixer without an audio device by mixing constant-valued clips into a
 * buffer, so each expected sample is a simple sum of value times volume.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/audio/SoftMixer.h"

using engine::AudioClip;
using engine::SoftMixer;

namespace {

// A stereo clip whose every sample is `value`.
std::shared_ptr<AudioClip> Flat(std::size_t frames, std::int16_t value) {
    // Two channels of 16-bit samples make four bytes a frame, and two samples a frame in the loop
    // below.
    std::vector<std::uint8_t> pcm(frames * 4);
    for (std::size_t i = 0; i < frames * 2; ++i) std::memcpy(&pcm[i * 2], &value, 2);
    return std::make_shared<AudioClip>("flat", std::move(pcm), AudioClip::Format{});
}

std::vector<std::int16_t> Mix(SoftMixer& m, std::size_t frames) {
    // Prefilled with a non-zero value, so a mixer that added to the buffer or left it untouched
    // would fail the silence check.
    std::vector<std::int16_t> out(frames * 2, 123);
    m.Mix(out.data(), frames);
    return out;
}

}  // namespace

TEST(SoftMixer, SumsVoicesWithTheirVolumesAndClampsAtFullScale) {
    SoftMixer m;
    EXPECT_EQ(Mix(m, 4), std::vector<std::int16_t>(8, 0)) << "nothing playing is silence";
    const auto a = m.Play(Flat(10, 10000), 0, false, 1.f);
    m.Play(Flat(10, 8000), 0, false, 0.5f);
    // 10000 * 1 + 8000 * 0.5 = 14000; after the volume change below, 2500 + 4000 = 6500.
    EXPECT_EQ(Mix(m, 2), std::vector<std::int16_t>(4, 14000));
    m.SetVolume(a, 0.25f);
    EXPECT_EQ(Mix(m, 2), std::vector<std::int16_t>(4, 6500));
    m.Play(Flat(10, 30000), 0, false, 1.f);
    m.SetVolume(a, 1.f);
    // 10000 + 4000 + 30000 = 44000, beyond the 16-bit maximum. Four of ten frames are used up, so
    // the first two voices still sound.
    EXPECT_EQ(Mix(m, 1), std::vector<std::int16_t>(2, 32767)) << "clamped, not wrapped";
}

TEST(SoftMixer, VoicesEndLoopPauseAndStartPartWay) {
    SoftMixer m;
    const auto once = m.Play(Flat(3, 1000), 0, false, 1.f);
    m.Play(Flat(4, 100), 2, true, 1.f);  // starts at its third frame, then loops from the start
    const auto out = Mix(m, 5);
    const std::vector<std::int16_t> expected{1100, 1100, 1100, 1100, 1100, 1100, 100, 100, 100, 100};
    EXPECT_EQ(out, expected);
    EXPECT_EQ(m.ActiveVoices(), 1) << "the one-shot ended and was let go";
    m.Stop(once);  // already gone: harmless
    const auto loop = m.Play(Flat(4, 50), 0, true, 1.f);
    m.Pause(loop);
    EXPECT_EQ(Mix(m, 1), std::vector<std::int16_t>(2, 100));
    m.Resume(loop);
    EXPECT_EQ(Mix(m, 1), std::vector<std::int16_t>(2, 150));
    EXPECT_EQ(m.Play(Flat(4, 1), 4, false, 1.f), 0u) << "nothing left to play from the end";
    EXPECT_EQ(m.Play(nullptr, 0, false, 1.f), 0u);
}
