/*
 * Plays short generated sounds on the silent device and checks that positions, ends and voice
 * counts follow the stepped frame time, not real time. AudioFixture writes two WAV files to a
 * temporary folder, loads them as clips and puts one AudioSource in a scene. The tests then start
 * sounds, step frames of 0.1 s and compare the source's own state with the mixer's count of active
 * voices.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>

#include "OggFile.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/Application.h"
#include "engine/scene/Objects.h"
#include "tests/support/Harness.h"

using namespace engine;

namespace {

constexpr double kDt = 0.1;

// A mono 16-bit WAV of a sine tone.
void WriteWav(const std::string& path, double seconds, int rate = 22050) {
    const auto frames = static_cast<std::uint32_t>(seconds * rate);
    std::ofstream out(path, std::ios::binary);
    // The number's bytes are written as they lie in memory. WAV is little-endian, so this needs a
    // little-endian machine.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 36 bytes of header remain, plus 2 per
    // sample. For 0.25 s that is 5512 samples and 36 + 11024 = 11060.
    u32(36 + frames * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    // Format 1 is plain PCM; the next 1 is the channel count.
    u16(1);
    u16(1);
    u32(static_cast<std::uint32_t>(rate));
    // Bytes per second: one channel of 2 bytes per sample.
    u32(static_cast<std::uint32_t>(rate * 2));
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(frames * 2);
    // The sample goes through a signed type first, because converting a negative floating-point
    // value straight to an unsigned one is undefined.
    for (std::uint32_t i = 0; i < frames; ++i)
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(8000 * std::sin(i * 0.05))));
}

struct AudioFixture {
    testing_support::Harness h;
    testing_support::TempDir dir;
    AudioSource* source = nullptr;
    std::shared_ptr<AudioClip> track;  // 1 s
    std::shared_ptr<AudioClip> click;  // 0.25 s

    AudioFixture() {
        // Set before the first clip is loaded, so that the silent device is chosen from the start.
        Application::SetHeadless(true);  // the silent device: no sound card needed
        WriteWav(dir.File("track.wav"), 1.0);
        WriteWav(dir.File("click.wav"), 0.25);
        track = AudioClip::LoadFromFile(dir.File("track.wav"));
        click = AudioClip::LoadFromFile(dir.File("click.wav"));
        h.BuildScene(
            "s", [&](engine::Scene&) { source = GameObject::Create("Music")->AddComponent<AudioSource>(); });
        source->Clip = track;
    }
};

}  // namespace

TEST(AudioClip, LoadsWavAndOggAndReportsBadFiles) {
    AudioFixture f;
    ASSERT_NE(f.track, nullptr);
    EXPECT_EQ(f.track->name(), "track");
    EXPECT_NEAR(f.track->length(), 1.0f, 1e-3f);
    EXPECT_TRUE(MixerBackend::IsSilent());

    ASSERT_TRUE(testing_support::WriteOggTone(f.dir.File("tone.ogg"), 0.5));
    auto ogg = AudioClip::LoadFromFile(f.dir.File("tone.ogg"));
    ASSERT_NE(ogg, nullptr);
    // A wider tolerance than for the WAV file, whose length is known to the sample.
    EXPECT_NEAR(ogg->length(), 0.5f, 0.01f);

    EXPECT_EQ(AudioClip::LoadFromFile(f.dir.File("none.ogg")), nullptr);
    EXPECT_TRUE(f.h.log().ContainsFragment(LogLevel::Error, "none.ogg>: file not found"));
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // it is loaded.
    std::ofstream(f.dir.File("junk.wav")) << "not a sound at all";
    EXPECT_EQ(AudioClip::LoadFromFile(f.dir.File("junk.wav")), nullptr);
    EXPECT_TRUE(f.h.log().ContainsFragment(LogLevel::Error, "junk.wav>: not a playable sound"));
}

TEST(AudioSource, PositionFollowsFrameTimeAndPauseResumesWhereItWas) {
    AudioFixture f;
    AudioSource& s = *f.source;
    EXPECT_NEAR(s.length(), 1.f, 1e-3f);
    s.Play();
    EXPECT_TRUE(s.isPlaying());
    f.h.Step(4, kDt);
    EXPECT_NEAR(s.time(), 0.4f, 1e-4f);
    s.Pause();
    EXPECT_FALSE(s.isPlaying());
    // A whole second passes while paused, and the position must not move.
    f.h.Step(10, kDt);
    EXPECT_NEAR(s.time(), 0.4f, 1e-4f);
    s.UnPause();
    EXPECT_TRUE(s.isPlaying());
    f.h.Step(3, kDt);
    EXPECT_NEAR(s.time(), 0.7f, 1e-4f);
    f.h.Step(3, kDt);  // past the end of a 1 s clip
    EXPECT_FALSE(s.isPlaying());
    // A sound that has run out goes back to position 0 and gives up its voice.
    EXPECT_EQ(s.time(), 0.f);
    EXPECT_EQ(MixerBackend::ActiveVoices(), 0);

    s.Loop = true;
    s.SetVolume(0.3f);
    s.Play();
    // 1.3 s of a 1 s loop leaves the position at 0.3 s.
    f.h.Step(13, kDt);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.3f, 1e-3f);
    EXPECT_FLOAT_EQ(s.volume(), 0.3f);
    s.SetTime(0.9f);
    EXPECT_NEAR(s.time(), 0.9f, 1e-4f);
    s.Stop();
    EXPECT_FALSE(s.isPlaying());
}

TEST(AudioSource, OneShotsOverlapAndCutNothing) {
    AudioFixture f;
    AudioSource& s = *f.source;
    s.Play();
    s.PlayOneShot(f.click);
    f.h.Step(1, kDt);
    s.PlayOneShot(f.click);
    s.PlayOneShot(f.click, 0.5f);
    EXPECT_EQ(s.oneShotCount(), 3);
    // Three clicks and the track, which keeps its own voice.
    EXPECT_EQ(MixerBackend::ActiveVoices(), 4);
    EXPECT_TRUE(s.isPlaying());
    f.h.Step(2, kDt);  // the first click (0.25 s) is over, the other two are not
    EXPECT_EQ(s.oneShotCount(), 2);
    // The two later clicks are now 0.3 s old, past their 0.25 s, while the track plays on at 0.4
    // s.
    f.h.Step(1, kDt);
    EXPECT_EQ(s.oneShotCount(), 0);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.4f, 1e-4f);
    s.PlayOneShot(nullptr);
    EXPECT_TRUE(f.h.log().ContainsFragment(LogLevel::Warning, "PlayOneShot without a clip"));
}

TEST(AudioSource, DisablingStopsAndCopiesStartSilent) {
    AudioFixture f;
    AudioSource& s = *f.source;
    s.Loop = true;
    s.Play();
    s.PlayOneShot(f.click);
    f.h.Step(2, kDt);
    // Copied while both the track and a click are sounding: the settings carry over, the playback
    // does not.
    GameObject* copy = Instantiate(s.gameObject());
    auto* c = copy->GetComponent<AudioSource>();
    EXPECT_TRUE(c->Loop);
    EXPECT_EQ(c->Clip, f.track);
    EXPECT_FALSE(c->isPlaying());
    s.SetEnabled(false);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.oneShotCount(), 0);
    // Zero voices in all, so disabling silenced the track and the click, and the copy never held
    // one.
    EXPECT_EQ(MixerBackend::ActiveVoices(), 0);
}
