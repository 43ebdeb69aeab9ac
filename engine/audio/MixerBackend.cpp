#include "engine/audio/MixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/audio/OggDecoder.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"

namespace engine {

namespace {

struct Voice {
    MixerBackend::VoiceId id = 0;
    Mix_Chunk* chunk = nullptr;
    std::shared_ptr<const AudioClip> clip;  // keeps the samples alive while the device reads them
};

struct Device {
    bool open = false;
    bool silent = false;
    bool failed = false;  // tried and could not open: do not retry every call
    bool atExit = false;
    AudioClip::Format format;
    std::vector<Voice> voices;  // by channel
    MixerBackend::VoiceId nextId = 0;
};

Device& D() {
    static Device d;
    return d;
}

// A real device that does not open is reported as information: the silent driver takes over.
bool TryOpen(bool dummy) {
    auto report = dummy ? Log::Error : Log::Info;
    if (dummy) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        report(std::string("Could not start the audio system: ") + SDL_GetError());
        return false;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        report(std::string("Could not open the audio device: ") + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    auto& d = D();
    d.format.frequency = frequency;
    d.format.channels = channels;
    d.format.bytesPerFrame = channels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8);
    d.voices.assign(static_cast<std::size_t>(Mix_AllocateChannels(32)), Voice{});
    const char* driver = SDL_GetCurrentAudioDriver();
    d.silent = dummy || (driver && std::string(driver) == "dummy");
    d.open = true;
    return true;
}

Voice* Find(MixerBackend::VoiceId id, int* channel = nullptr) {
    if (id == 0) return nullptr;
    auto& v = D().voices;
    for (std::size_t i = 0; i < v.size(); ++i)
        if (v[i].id == id) {
            if (channel) *channel = static_cast<int>(i);
            return &v[i];
        }
    return nullptr;
}

void Release(int channel) {
    auto& v = D().voices[static_cast<std::size_t>(channel)];
    if (SDL_WasInit(SDL_INIT_AUDIO)) {
        Mix_HaltChannel(channel);
        if (v.chunk) Mix_FreeChunk(v.chunk);
    } else if (v.chunk) {
        SDL_free(v.chunk);  // the platform shut SDL down under the mixer; the chunk only borrows its samples
    }
    v = Voice{};
}

// SDL_Quit (platform shutdown) closes the audio system under the mixer: forget the old device.
void CheckStillOpen() {
    auto& d = D();
    if (!d.open || SDL_WasInit(SDL_INIT_AUDIO)) return;
    for (std::size_t i = 0; i < d.voices.size(); ++i) Release(static_cast<int>(i));
    d.voices.clear();
    d.open = false;
    Mix_CloseAudio();  // frees the mixer's own tables; the device itself is already gone
    Mix_Quit();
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
        for (std::size_t i = 0; i < d.voices.size(); ++i) Release(static_cast<int>(i));
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    d.voices.clear();
    d.open = false;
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
    if (std::filesystem::path(path).extension() == ".ogg") {
        format = D().format;
        return DecodeOgg(path, format, pcm, error);
    }
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        error = std::string("not a playable sound (") + Mix_GetError() + ")";
        return false;
    }
    pcm.assign(chunk->abuf, chunk->abuf + chunk->alen);
    Mix_FreeChunk(chunk);
    format = D().format;
    return true;
}

bool MixerBackend::DeviceFormat(AudioClip::Format& format) {
    if (!Open()) return false;
    format = D().format;
    return true;
}

MixerBackend::VoiceId MixerBackend::Play(std::shared_ptr<const AudioClip> clip, double offsetSeconds,
                                         bool loop, float volume) {
    if (!clip || !Open()) return 0;
    auto& d = D();
    const std::size_t offset = clip->ByteOffset(offsetSeconds);
    if (offset >= clip->pcm().size()) return 0;
    auto free = std::find_if(d.voices.begin(), d.voices.end(), [](const Voice& v) { return v.id == 0; });
    if (free == d.voices.end()) {
        const std::size_t old = d.voices.size();
        d.voices.resize(static_cast<std::size_t>(Mix_AllocateChannels(static_cast<int>(old * 2))));
        if (d.voices.size() <= old) return 0;
        free = d.voices.begin() + static_cast<std::ptrdiff_t>(old);
    }
    const int channel = static_cast<int>(free - d.voices.begin());
    // The chunk points into the clip's samples; the clip is kept alive with the voice.
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(const_cast<Uint8*>(clip->pcm().data() + offset),
                                         static_cast<Uint32>(clip->pcm().size() - offset));
    if (!chunk) return 0;
    Mix_Volume(channel, static_cast<int>(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME));
    if (Mix_PlayChannel(channel, chunk, loop && offset == 0 ? -1 : 0) < 0) {
        Mix_FreeChunk(chunk);
        return 0;
    }
    free->id = ++d.nextId;
    free->chunk = chunk;
    free->clip = std::move(clip);
    return free->id;
}

void MixerBackend::Stop(VoiceId voice) {
    int channel = -1;
    if (Find(voice, &channel)) Release(channel);
}

void MixerBackend::Pause(VoiceId voice) {
    int channel = -1;
    if (Find(voice, &channel)) Mix_Pause(channel);
}

void MixerBackend::Resume(VoiceId voice) {
    int channel = -1;
    if (Find(voice, &channel)) Mix_Resume(channel);
}

void MixerBackend::SetVolume(VoiceId voice, float volume) {
    int channel = -1;
    if (Find(voice, &channel))
        Mix_Volume(channel, static_cast<int>(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME));
}

int MixerBackend::ActiveVoices() {
    return static_cast<int>(
        std::count_if(D().voices.begin(), D().voices.end(), [](const Voice& v) { return v.id != 0; }));
}

}  // namespace engine
