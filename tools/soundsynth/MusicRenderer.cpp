/*
 * Turns a parsed score into stereo float samples by driving a FluidSynth instance offline.
 * RenderMusic loads the sound font, sets up a channel for each instrument and flattens the notes
 * into one list of on and off events sorted by frame. It then alternates between sending the
 * events that are due and rendering up to the next one. The finished buffer is faded first and set
 * to its peak level last.
 */
#include "tools/soundsynth/MusicRenderer.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

#include "tools/soundsynth/EffectSynth.h"

namespace soundsynth {

namespace {

constexpr double kFadeSeconds = 1.0;  // the last second of the tail fades to silence
// Also the size of the left and right buffers, so a render step must not ask for more frames than
// this.
constexpr int kBlock = 64;

struct Event {
    long long frame;
    bool on;
    int channel, key, velocity;
};

struct SynthDeleter {
    void operator()(fluid_synth_t* s) const { delete_fluid_synth(s); }
};
struct SettingsDeleter {
    void operator()(fluid_settings_t* s) const { delete_fluid_settings(s); }
};

}  // namespace

bool RenderMusic(const MusicScore& score, const std::string& soundFont, PcmBuffer& out, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(soundFont, ec)) {
        error = "sound font not found: " + soundFont + " (Debian package timgm6mb-soundfont)";
        return false;
    }
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
        fluid_set_log_function(level, nullptr, nullptr);
    // Declared before the synth so that it is destroyed after it; the synth uses its settings
    // until it is deleted.
    std::unique_ptr<fluid_settings_t, SettingsDeleter> settings(new_fluid_settings());
    fluid_settings_setnum(settings.get(), "synth.sample-rate", kSampleRate);
    fluid_settings_setnum(settings.get(), "synth.gain", 0.3);
    fluid_settings_setint(settings.get(), "synth.cpu-cores", 1);
    fluid_settings_setint(settings.get(), "synth.reverb.active", 1);
    fluid_settings_setint(settings.get(), "synth.chorus.active", 1);
    fluid_settings_setnum(settings.get(), "synth.reverb.room-size", 0.7);
    fluid_settings_setnum(settings.get(), "synth.reverb.damp", 0.4);
    fluid_settings_setnum(settings.get(), "synth.reverb.width", 0.9);
    fluid_settings_setnum(settings.get(), "synth.reverb.level", 0.8);
    std::unique_ptr<fluid_synth_t, SynthDeleter> synth(new_fluid_synth(settings.get()));
    if (!synth) {
        error = "FluidSynth could not start";
        return false;
    }
    // The program changes below pick presets from a loaded font, so loading comes first.
    if (fluid_synth_sfload(synth.get(), soundFont.c_str(), 1) == FLUID_FAILED) {
        error = "FluidSynth cannot read the sound font " + soundFont;
        return false;
    }
    for (const ScoreInstrument& in : score.instruments) {
        fluid_synth_program_change(synth.get(), in.channel, in.program);
        // MIDI controllers: 7 is volume, 10 pan (64 is the centre), 91 the reverb send and 93 the
        // chorus send.
        fluid_synth_cc(synth.get(), in.channel, 7, in.volume);
        fluid_synth_cc(synth.get(), in.channel, 10, in.pan);
        fluid_synth_cc(synth.get(), in.channel, 91, in.reverb);
        fluid_synth_cc(synth.get(), in.channel, 93, in.chorus);
    }

    // At tempo 72, beat 2 is 1.667 s, which is frame 73500 at 44.1 kHz. Rounding from the absolute
    // beat keeps errors from adding up.
    auto frameOf = [&](double beat) { return std::llround(score.SecondsOf(beat) * kSampleRate); };
    std::vector<Event> events;
    for (const ScoreNote& n : score.notes) {
        events.push_back({frameOf(n.beat), true, n.channel, n.key, n.velocity});
        events.push_back({frameOf(n.beat + n.length), false, n.channel, n.key, 0});
    }
    // Offs before ons on the same frame, so a repeated key sounds again.
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return a.frame != b.frame ? a.frame < b.frame : (!a.on && b.on);
    });

    const long long total = frameOf(score.totalBeats) + std::llround(score.tailSeconds * kSampleRate);
    out.rate = kSampleRate;
    out.channels = 2;
    out.samples.assign(static_cast<std::size_t>(total) * 2, 0.f);
    std::vector<float> left(kBlock), right(kBlock);
    std::size_t next = 0;
    for (long long frame = 0; frame < total;) {
        while (next < events.size() && events[next].frame <= frame) {
            const Event& e = events[next++];
            if (e.on)
                fluid_synth_noteon(synth.get(), e.channel, e.key, e.velocity);
            else
                fluid_synth_noteoff(synth.get(), e.channel, e.key);
        }
        long long until = std::min<long long>(total, frame + kBlock);
        // With frame at 1000 and the next event at 1010, the step is 10 frames instead of 64. The
        // max keeps a step at least one frame long, so the loop advances.
        if (next < events.size()) until = std::min(until, std::max(frame + 1, events[next].frame));
        const int n = static_cast<int>(until - frame);
        fluid_synth_write_float(synth.get(), n, left.data(), 0, 1, right.data(), 0, 1);
        for (int i = 0; i < n; ++i) {
            out.samples[static_cast<std::size_t>(frame + i) * 2] = left[static_cast<std::size_t>(i)];
            out.samples[static_cast<std::size_t>(frame + i) * 2 + 1] = right[static_cast<std::size_t>(i)];
        }
        frame = until;
    }
    // A tail shorter than a second shortens the fade with it, which keeps the fade off the score's
    // own beats. NormalizePeak follows because fading can lower the loudest sample.
    FadeOutTail(out, std::min(kFadeSeconds, score.tailSeconds));
    NormalizePeak(out, score.peakDb);
    return true;
}

}  // namespace soundsynth
