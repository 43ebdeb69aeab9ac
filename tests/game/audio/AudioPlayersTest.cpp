// Sound effects, music and vibration as the player meets them: the switches, the found sounds and
// their pulse, the fades and the silence between tracks.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/audio/FakeVibrator.h"
#include "engine/platform/Application.h"
#include "engine/scene/GameObject.h"
#include "game/audio/AudioPlayers.h"
#include "game/audio/Music.h"
#include "game/audio/Sound.h"
#include "game/audio/Vibration.h"
#include "game/profile/Profile.h"
#include "tests/support/Harness.h"

using game::Music;
using game::Profile;
using game::Sound;
using game::SoundName;
using game::Vibration;

namespace {

// Twenty frames a second: a StepSeconds of 0.35 is seven frames, and Step(2, kDt) covers 0.1 s.
constexpr double kDt = 0.05;

// A silent clip of `seconds` in the device's layout (44.1 kHz, 16-bit stereo).
std::shared_ptr<engine::AudioClip> Silence(double seconds, const std::string& name = "clip") {
    // The cast cuts to whole stereo frames before the multiplication by 4 bytes (two 16-bit
    // channels), so the buffer does not end inside a frame. Two seconds give 88200 frames, or
    // 352800 bytes.
    engine::AudioClip::Format format;
    std::vector<std::uint8_t> pcm(static_cast<std::size_t>(seconds * format.frequency) * 4, 0);
    return std::make_shared<engine::AudioClip>(name, std::move(pcm), format);
}

// Sets up the static state that the players read: headless mode, the current vibrator and the
// profile. Because that state is shared, two fixtures must not overlap, which is why tests that
// need several put each in its own scope. The raw pointers stay null until MakeSound builds the
// scene that holds the components.
struct AudioFixture {
    testing_support::Harness h;
    std::shared_ptr<engine::FakeVibrator> vibrator = std::make_shared<engine::FakeVibrator>();
    engine::AudioSource* effects = nullptr;
    Sound* sound = nullptr;

    // With withProfile false the profile stays released, which is how the tests reach the time
    // before a profile exists.
    explicit AudioFixture(bool withProfile = true) {
        engine::Application::SetHeadless(true);
        engine::Vibrator::SetCurrent(vibrator);
        Vibration::Reset();
        Profile::Release();
        if (withProfile) Profile::Initialize();
    }
    // The body runs before the members are destroyed, so the harness still exists while the
    // profile is released. Clearing the current vibrator keeps this fixture's fake from being used
    // by a later test.
    ~AudioFixture() {
        Profile::Release();
        Vibration::Reset();
        engine::Vibrator::SetCurrent(nullptr);
    }

    // An effect player whose clips are silent clips at the given indices and empty elsewhere.
    void MakeSound(std::vector<int> present, int count = static_cast<int>(SoundName::Count)) {
        // The clips are filled in within the build callback, so a wrong count is already there
        // when the scene is built; the clip count test looks for its error right after this call.
        // Indices in `present` must be below `count`, as the vector is indexed without a check.
        h.BuildScene("sound", [&](engine::Scene&) {
            auto* go = engine::GameObject::Create("Audio");
            effects = go->AddComponent<engine::AudioSource>();
            sound = go->AddComponent<Sound>();
            sound->Clips.assign(static_cast<std::size_t>(count), nullptr);
            for (int i : present) sound->Clips[static_cast<std::size_t>(i)] = Silence(0.3);
            go->AddComponent<Vibration>();
        });
    }
};

}  // namespace

TEST(Sound, EffectsFollowTheSoundSwitchAndPlayBeforeAProfileExists) {
    {
        // The inner block destroys this fixture before the next one initializes a profile.
        AudioFixture f(false);
        f.MakeSound({0});
        Sound::Play(SoundName::Click);
        EXPECT_EQ(f.effects->oneShotCount(), 1) << "no profile yet: effects play";
    }
    AudioFixture f;
    f.MakeSound({0});
    Profile::SetSound(false);
    Sound::Play(SoundName::Click);
    EXPECT_EQ(f.effects->oneShotCount(), 0);
    Profile::SetSound(true);
    Sound::Play(SoundName::Click);
    Sound::Play(SoundName::Click);
    EXPECT_EQ(f.effects->oneShotCount(), 2) << "one-shots overlap";
    // The clips last 0.3 s, so seven frames of 0.05 s run past the end of both.
    f.h.StepSeconds(0.35, kDt);
    EXPECT_EQ(f.effects->oneShotCount(), 0) << "finished one-shots are let go";
}

// The number found counts from zero: 0 gives Item1, 2 gives Item3 and 4 gives Item5. Values
// outside the ladder are clamped, so 5 and 6 stay on Item5 and -1 falls back to Item1.
TEST(Sound, FoundSoundsClimbTheLadderAndStayOnItsTopStep) {
    const struct {
        int found;
        SoundName expected;
    } cases[] = {{0, SoundName::Item1}, {2, SoundName::Item3}, {4, SoundName::Item5},
                 {5, SoundName::Item5}, {6, SoundName::Item5}, {-1, SoundName::Item1}};
    for (const auto& c : cases) {
        SCOPED_TRACE("PlayItem(" + std::to_string(c.found) + ")");
        AudioFixture f;
        // Only the expected clip exists: one shot means it, and nothing else, was asked for.
        f.MakeSound({static_cast<int>(c.expected)});
        Sound::PlayItem(c.found);
        EXPECT_EQ(f.effects->oneShotCount(), 1);
    }
}

TEST(Sound, FoundPulseNeedsHapticsAProfileAndAmplitudeCapableDevice) {
    // The first and third rows pin the version limit between 25 and 26. The last three rows each
    // lack a single condition, so one that was ignored would show up as an unexpected pulse.
    const struct {
        bool profile, haptics;
        int version;
        bool pulses;
    } cases[] = {{true, true, 26, true},
                 {true, true, 34, true},
                 {true, true, 25, false},
                 {true, false, 34, false},
                 {false, true, 34, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "profile " << c.profile << " haptics " << c.haptics << " version " << c.version);
        AudioFixture f(c.profile);
        f.vibrator->platformVersion = c.version;
        if (c.profile) Profile::SetHaptics(c.haptics);
        f.MakeSound({static_cast<int>(SoundName::Item5)});
        Sound::PlayItem(4);
        // The effect is expected in every row, so a missing pulse cannot be explained by PlayItem
        // having done nothing.
        EXPECT_EQ(f.effects->oneShotCount(), 1);
        if (!c.pulses) {
            EXPECT_TRUE(f.vibrator->calls.empty());
            continue;
        }
        ASSERT_EQ(f.vibrator->calls.size(), 1u);
        EXPECT_EQ(f.vibrator->calls[0].kind, "OneShot");
        EXPECT_EQ(f.vibrator->calls[0].timings, std::vector<std::int64_t>{25});
        EXPECT_EQ(f.vibrator->calls[0].amplitudes, std::vector<int>{128});
    }
}

TEST(Sound, WrongClipCountIsReportedAndMissingClipsStaySilent) {
    AudioFixture f;
    f.MakeSound({0}, 3);
    // The 9 is the expected number of clips, not the three that were given.
    EXPECT_TRUE(f.h.log().Contains(engine::LogLevel::Error, "Wrong clip count: 9"));
    Sound::Play(SoundName::Missclick);  // past the three clips
    Sound::Play(SoundName::Hint);       // an empty entry
    EXPECT_EQ(f.effects->oneShotCount(), 0);
    // The wrong count is reported but does not disable the player: index 0 has a clip and still
    // sounds.
    Sound::Play(SoundName::Click);
    EXPECT_EQ(f.effects->oneShotCount(), 1);
}

TEST(Sound, ClipFilesThatAreMissingOrNotSoundAreNamedAndTheRestPlay) {
    AudioFixture f;
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir.File("sounds"));
    { std::ofstream(dir.File("sounds/Hint.ogg")) << "not a sound"; }
    const auto clips = Sound::LoadClips(dir.File("sounds"));
    // Failed files keep their place as null entries, so the list has its full length and an index
    // still matches its SoundName. Hint.ogg exists but holds plain text; Missclick.ogg was not
    // created at all.
    ASSERT_EQ(clips.size(), 9u);
    for (const auto& c : clips) EXPECT_EQ(c, nullptr);
    EXPECT_TRUE(f.h.log().ContainsFragment(engine::LogLevel::Error, "Hint.ogg"));
    EXPECT_TRUE(f.h.log().ContainsFragment(engine::LogLevel::Error, "Missclick.ogg"));
}

TEST(Vibration, OlderPlatformsGetDurationsOnly) {
    AudioFixture f;
    f.MakeSound({});
    f.vibrator->platformVersion = 25;
    Vibration::CreateOneShot(40, 200);
    Vibration::CreateWaveform({0, 30, 20, 30}, {0, 255, 0, 100}, -1);
    EXPECT_FALSE(Vibration::HasOneShot());
    EXPECT_FALSE(Vibration::HasAmplituideControl());
    // The version changes in the middle of the test and the next calls must follow it, so it
    // cannot be remembered from the first use.
    f.vibrator->platformVersion = 30;
    Vibration::CreateWaveform({0, 30, 20, 30}, {0, 255, 0, 100}, 1);
    EXPECT_TRUE(Vibration::HasOneShot());
    EXPECT_TRUE(Vibration::HasAmplituideControl());
    // Three create calls were made; the Has queries must not reach the vibrator as calls of their
    // own.
    ASSERT_EQ(f.vibrator->calls.size(), 3u);
    // At version 25 the requested amplitude 200 is replaced by the default, and the waveform below
    // loses its amplitude list altogether. At version 30 the list and the repeat index pass
    // through unchanged.
    EXPECT_EQ(f.vibrator->calls[0].amplitudes, std::vector<int>{engine::Vibrator::DefaultAmplitude});
    EXPECT_TRUE(f.vibrator->calls[1].amplitudes.empty());
    EXPECT_EQ(f.vibrator->calls[2].amplitudes, (std::vector<int>{0, 255, 0, 100}));
    EXPECT_EQ(f.vibrator->calls[2].repeat, 1);
}

namespace {

// Adds a music player to the same shared setup. MakeMusic has to run before Playing, which reads
// through `source`.
struct MusicFixture : AudioFixture {
    using AudioFixture::AudioFixture;
    Music* music = nullptr;
    engine::AudioSource* source = nullptr;

    // A music player over tracks of the given lengths, started with the first frame.
    void MakeMusic(std::vector<double> lengths, float pauseTime = 1.f, float fadeTime = 5.f) {
        h.BuildScene("music", [&](engine::Scene&) {
            auto* go = engine::GameObject::Create("Music");
            source = go->AddComponent<engine::AudioSource>();
            music = go->AddComponent<Music>();
            music->BackgroundAudioSource = source;
            music->PauseTime = pauseTime;
            music->FadeTime = fadeTime;
            for (std::size_t i = 0; i < lengths.size(); ++i) {
                auto asset = std::make_shared<engine::AudioClipAsset>("track" + std::to_string(i));
                // The clip carries its track's number in its name, which is how Playing tells the
                // tracks apart.
                asset->Set(Silence(lengths[i], "track" + std::to_string(i)));
                music->BackgroundAudioClips.push_back(asset);
            }
        });
    }
    std::string Playing() const { return source->isPlaying() && source->Clip ? source->Clip->name() : ""; }
};

}  // namespace

TEST(Music, FadesInAndOutOverFadeTime) {
    MusicFixture f;
    f.MakeMusic({60.0, 60.0});
    f.h.Step(2, kDt);  // the first frame marks the silence, the second starts the track
    ASSERT_EQ(f.Playing(), "track1") << "the first track played is the one after index 0";
    f.h.StepSeconds(2.5, kDt);
    EXPECT_NEAR(f.source->time(), 2.5f, 1e-3f);
    // Full volume is 0.2 and the fade lasts 5 s, so at 2.5 s the volume is 0.2 * 2.5 / 5 = 0.1.
    EXPECT_NEAR(f.source->volume(), 0.1f, 1e-3f);
    f.h.StepSeconds(20.0, kDt);
    EXPECT_FLOAT_EQ(f.source->volume(), 0.2f);
    f.h.StepSeconds(59.0 - 22.5, kDt);
    EXPECT_NEAR(f.source->time(), 59.f, 1e-3f);
    // One second of the 60 is left, so the fade-out gives 0.2 * 1 / 5 = 0.04.
    EXPECT_NEAR(f.source->volume(), 0.04f, 1e-3f);
}

TEST(Music, SilenceBetweenTracksThenTheNextTrackWrappingRound) {
    MusicFixture f;
    f.MakeMusic({2.0, 2.0, 2.0}, 1.f, 0.5f);
    f.h.Step(2, kDt);
    ASSERT_EQ(f.Playing(), "track1");
    f.h.StepSeconds(2.0, kDt);
    EXPECT_EQ(f.Playing(), "") << "the track ended";
    // 0.9 s is short of the 1 s PauseTime; the 0.3 s stepped next makes 1.2 s and passes it.
    f.h.StepSeconds(0.9, kDt);
    EXPECT_EQ(f.Playing(), "") << "still the silence between tracks";
    f.h.StepSeconds(0.3, kDt);
    EXPECT_EQ(f.Playing(), "track2");
    // Covers what is left of track2 and the silence after it. The index then wraps from 2 to 0.
    f.h.StepSeconds(2.0 + 1.2, kDt);
    EXPECT_EQ(f.Playing(), "track0") << "after the last track, the first";
}

TEST(Music, SwitchOffStopsAtOnceSwitchOnStartsTheNextTrackOnTheSecondFrame) {
    MusicFixture f;
    // PauseTime is 10 s, far longer than two frames, so a quick start after switching on cannot
    // come from waiting it out.
    f.MakeMusic({30.0, 30.0, 30.0}, 10.f);
    f.h.Step(2, kDt);
    ASSERT_EQ(f.Playing(), "track1");
    f.h.StepSeconds(1.0, kDt);
    Profile::SetMusic(false);
    // Checked before any frame is stepped: the switch itself stops the source.
    EXPECT_FALSE(f.source->isPlaying());
    // Twice the PauseTime, so a player that only took this for the gap between tracks would have
    // started again.
    f.h.StepSeconds(20.0, kDt);
    EXPECT_EQ(f.Playing(), "") << "music off stays off";
    Profile::SetMusic(true);
    f.h.Step(1, kDt);
    EXPECT_EQ(f.Playing(), "") << "the first frame marks the silence";
    f.h.Step(1, kDt);
    EXPECT_EQ(f.Playing(), "track2") << "the second ends it, without waiting out PauseTime";
}

TEST(Music, PauseHoldsTheTrackWhereItIs) {
    MusicFixture f;
    f.MakeMusic({30.0, 30.0});
    f.h.Step(2, kDt);
    f.h.StepSeconds(3.0, kDt);
    const float at = f.source->time();
    f.music->Pause(true);
    // Longer than the 1 s PauseTime, so a paused track mistaken for an ended one would give way to
    // the next.
    f.h.StepSeconds(5.0, kDt);
    EXPECT_FLOAT_EQ(f.source->time(), at);
    EXPECT_TRUE(f.source->isPaused());
    f.music->Pause(false);
    f.h.StepSeconds(1.0, kDt);
    EXPECT_EQ(f.Playing(), "track1");
    EXPECT_NEAR(f.source->time(), at + 1.f, 1e-3f);
}

TEST(Music, EmptyPlaylistNoFadeAndASingleTrackAreSafe) {
    {
        MusicFixture f;
        f.MakeMusic({});
        f.h.StepSeconds(3.0, kDt);  // nothing to play: no division by an empty list
        EXPECT_EQ(f.Playing(), "");
    }
    {
        MusicFixture f;
        f.MakeMusic({10.0}, 1.f, 0.f);
        f.h.Step(2, kDt);
        // With one track, the one after index 0 wraps back to index 0.
        EXPECT_EQ(f.Playing(), "track0") << "one track: it repeats";
        f.h.Step(1, kDt);
        EXPECT_FLOAT_EQ(f.source->volume(), 0.2f) << "FadeTime 0: full volume, no fade";
    }
    {
        MusicFixture f(false);  // no profile yet: the music plays
        f.MakeMusic({10.0, 10.0});
        f.h.Step(2, kDt);
        EXPECT_EQ(f.Playing(), "track1");
    }
}
