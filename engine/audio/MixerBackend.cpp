#include "engine/audio/MixerBackend.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <mutex>

#include "engine/audio/OggDecoder.h"
#include "engine/audio/SoftMixer.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/scene/LazySystem.h"

namespace engine {

namespace {

constexpr int kRate = 44100;
constexpr int kBufferFrames = 1024;
// Recording in step with the frames: how far the game may run ahead of the device.
constexpr std::size_t kMaxQueuedFrames = kRate;
constexpr auto kDrainTimeout = std::chrono::seconds(5);

struct Device {
    bool open = false;
    bool silent = false;
    bool failed = false;  // tried and could not open: do not retry every call
    bool atExit = false;
    bool stepped = false;  // the mix is made once per frame and queued (recording drivers)
    std::string driver;
    SDL_AudioDeviceID id = 0;
    AudioClip::Format format;

    std::mutex mutex;  // the mixer (live mixing) and the queue
    std::condition_variable changed;
    SoftMixer mixer;
    std::deque<std::int16_t> queue;  // stepped: mixed samples the device has not taken yet
    bool closing = false;
    bool finishing = false;           // stepped: the run is over, the last partial buffer goes out padded
    double owedFrames = 0.0;          // stepped: the fraction of a frame not mixed yet
    std::uint64_t framesMixed = 0;    // stepped: frames of sound handed to the device
    std::uint64_t buffersServed = 0;  // stepped: buffers the device took from the queue
    int bufferFrames = kBufferFrames;
    std::vector<std::int16_t> scratch;
};

Device& D() {
    static Device d;
    return d;
}

void Callback(void* /*user*/, Uint8* stream, int len) {
    auto& d = D();
    auto* out = reinterpret_cast<std::int16_t*>(stream);
    const auto samples = static_cast<std::size_t>(len) / sizeof(std::int16_t);
    std::unique_lock lock(d.mutex);
    if (!d.stepped) {
        d.mixer.Mix(out, samples / 2);
        return;
    }
    // Wait for the frames to deliver, so what the device writes follows the frames sample for sample.
    d.changed.wait(lock, [&] { return d.closing || d.finishing || d.queue.size() >= samples; });
    const std::size_t n = std::min(samples, d.queue.size());
    std::copy_n(d.queue.begin(), n, out);
    d.queue.erase(d.queue.begin(), d.queue.begin() + static_cast<std::ptrdiff_t>(n));
    std::fill(out + n, out + samples, std::int16_t{0});
    ++d.buffersServed;
    d.changed.notify_all();
}

// Stepped mixing: at the end of every frame, the frame's length of sound goes to the queue.
void MixFrame() {
    auto& d = D();
    if (!d.open || !d.stepped) return;
    d.owedFrames += Time::UnscaledDeltaTime() * kRate;
    const auto frames = static_cast<std::size_t>(std::floor(d.owedFrames));
    d.owedFrames -= static_cast<double>(frames);
    if (frames == 0) return;
    std::unique_lock lock(d.mutex);
    d.changed.wait(lock, [&] { return d.closing || d.queue.size() < kMaxQueuedFrames * 2; });
    d.scratch.resize(frames * 2);
    d.mixer.Mix(d.scratch.data(), frames);
    d.framesMixed += frames;
    d.queue.insert(d.queue.end(), d.scratch.begin(), d.scratch.end());
    d.changed.notify_all();
}

LazySystem& FrameSystem() {
    static LazySystem system(FramePhase::EndOfFrame, MixFrame);
    return system;
}

// A real device that does not open is reported as information: the silent driver takes over.
bool TryOpen(bool dummy) {
    auto report = dummy ? Log::Error : Log::Info;
    // Over SDL_AUDIODRIVER too: the driver it named did not open.
    if (dummy) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        report(std::string("Could not start the audio system: ") + SDL_GetError());
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = kBufferFrames;
    want.callback = Callback;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts for the hardware, the mixer always works at 44.1 kHz stereo.
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
        report(std::string("Could not open the audio device: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    auto& d = D();
    d.id = id;
    d.format = {kRate, 2, 4};
    const char* driver = SDL_GetCurrentAudioDriver();
    d.driver = driver ? driver : "";
    d.silent = dummy || d.driver == "dummy";
    // Headless runs with a named driver record the sound; it is made in step with the frames.
    d.stepped = Application::isHeadless() && !d.silent;
    d.closing = false;
    d.finishing = false;
    d.owedFrames = 0.0;
    d.framesMixed = 0;
    d.buffersServed = 0;
    d.bufferFrames = have.samples;
    d.queue.clear();
    d.open = true;
    if (d.stepped) {
        FrameSystem().Ensure();
        Log::Info("Audio <" + d.driver + "> records from frame " + std::to_string(Time::FrameCount()) +
                  ", in step with the frames, 44100 Hz 16-bit stereo");
    }
    SDL_PauseAudioDevice(id, 0);
    return true;
}

// SDL_Quit (platform shutdown) closes the audio system under us: forget the old device.
void CheckStillOpen() {
    auto& d = D();
    if (!d.open || SDL_WasInit(SDL_INIT_AUDIO)) return;
    std::lock_guard lock(d.mutex);
    d.mixer.StopAll();
    d.queue.clear();
    d.id = 0;
    d.open = false;
}

// Decodes a WAV file into the device's layout with SDL's loader and converter.
bool DecodeWav(const std::string& path, const AudioClip::Format& format, std::vector<std::uint8_t>& pcm,
               std::string& error) {
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &spec, &buffer, &length)) {
        error = std::string("not a playable sound (") + SDL_GetError() + ")";
        return false;
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS,
                          static_cast<Uint8>(format.channels), format.frequency) < 0) {
        SDL_FreeWAV(buffer);
        error = std::string("cannot convert the sound (") + SDL_GetError() + ")";
        return false;
    }
    std::vector<std::uint8_t> work(static_cast<std::size_t>(length) *
                                   static_cast<std::size_t>(std::max(1, cvt.len_mult)));
    std::memcpy(work.data(), buffer, length);
    SDL_FreeWAV(buffer);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        error = std::string("cannot convert the sound (") + SDL_GetError() + ")";
        return false;
    }
    const auto bytes = static_cast<std::size_t>(cvt.needed ? cvt.len_cvt : cvt.len);
    work.resize(bytes - bytes % static_cast<std::size_t>(format.bytesPerFrame));
    pcm = std::move(work);
    return true;
}

}  // namespace

bool MixerBackend::Open() {
    CheckStillOpen();
    auto& d = D();
    if (d.open) return true;
    if (d.failed) return false;
    bool ok = false;
    // Headless runs stay silent unless a driver is named (SDL_AUDIODRIVER=disk records the sound).
    const char* named = std::getenv("SDL_AUDIODRIVER");
    const bool wantsDevice = !Application::isHeadless() || (named && *named && std::string(named) != "dummy");
    if (wantsDevice) ok = TryOpen(false);
    if (!ok) ok = TryOpen(true);
    if (!ok) {
        d.failed = true;
        Log::Error("No audio device, not even a silent one: sounds will not play");
        return false;
    }
    if (!d.atExit) {
        d.atExit = true;
        std::atexit([] { MixerBackend::Close(); });
    }
    return true;
}

bool MixerBackend::IsOpen() {
    CheckStillOpen();
    return D().open;
}

bool MixerBackend::IsSilent() {
    return D().open && D().silent;
}

void MixerBackend::Close() {
    auto& d = D();
    if (!d.open) return;
    if (SDL_WasInit(SDL_INIT_AUDIO)) {
        {
            // A recording takes everything the frames made before it ends.
            std::unique_lock lock(d.mutex);
            d.finishing = true;
            d.changed.notify_all();
            if (d.stepped) d.changed.wait_for(lock, kDrainTimeout, [&] { return d.queue.empty(); });
            d.closing = true;
            d.changed.notify_all();
        }
        SDL_CloseAudioDevice(d.id);
        // Before the device started, the driver may have written whole buffers of silence of its own;
        // every buffer after those came from the queue, the frames' sound first.
        if (d.stepped)
            Log::Info("Audio <" + d.driver + "> recorded " + std::to_string(d.framesMixed) +
                      " frames of sound in " + std::to_string(d.buffersServed) + " buffers of " +
                      std::to_string(d.bufferFrames) + " frames");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    std::lock_guard lock(d.mutex);
    d.mixer.StopAll();
    d.queue.clear();
    d.id = 0;
    d.open = false;
}

bool MixerBackend::DeviceFormat(AudioClip::Format& format) {
    if (!Open()) return false;
    format = D().format;
    return true;
}

bool MixerBackend::Decode(const std::string& path, std::vector<std::uint8_t>& pcm, AudioClip::Format& format,
                          std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = "file not found";
        return false;
    }
    if (!Open()) {
        error = "no audio device to decode for";
        return false;
    }
    format = D().format;
    if (std::filesystem::path(path).extension() == ".ogg") return DecodeOgg(path, format, pcm, error);
    return DecodeWav(path, format, pcm, error);
}

MixerBackend::VoiceId MixerBackend::Play(std::shared_ptr<const AudioClip> clip, double offsetSeconds,
                                         bool loop, float volume) {
    if (!clip || !Open()) return 0;
    const std::size_t offset = clip->ByteOffset(offsetSeconds);
    const std::size_t frame = offset / static_cast<std::size_t>(clip->format().bytesPerFrame);
    auto& d = D();
    std::lock_guard lock(d.mutex);
    return d.mixer.Play(std::move(clip), frame, loop && offset == 0, volume);
}

void MixerBackend::Stop(VoiceId voice) {
    if (voice == 0) return;
    auto& d = D();
    std::lock_guard lock(d.mutex);
    d.mixer.Stop(voice);
}

void MixerBackend::Pause(VoiceId voice) {
    if (voice == 0) return;
    auto& d = D();
    std::lock_guard lock(d.mutex);
    d.mixer.Pause(voice);
}

void MixerBackend::Resume(VoiceId voice) {
    if (voice == 0) return;
    auto& d = D();
    std::lock_guard lock(d.mutex);
    d.mixer.Resume(voice);
}

void MixerBackend::SetVolume(VoiceId voice, float volume) {
    if (voice == 0) return;
    auto& d = D();
    std::lock_guard lock(d.mutex);
    d.mixer.SetVolume(voice, volume);
}

int MixerBackend::ActiveVoices() {
    auto& d = D();
    std::lock_guard lock(d.mutex);
    return d.mixer.ActiveVoices();
}

}  // namespace engine
