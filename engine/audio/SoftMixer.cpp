/*
 * Mixes clip voices in fixed-point arithmetic. Play checks a clip's layout once and queues a
 * voice, the controls change that voice by id, and Mix adds each audible voice into a 32-bit sum
 * before narrowing it to the output. Mix also advances positions and drops finished voices, so
 * playback moves only as fast as Mix is called.
 */
#include "engine/audio/SoftMixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

constexpr std::int32_t kUnity = 32768;

// Volume 0.5 becomes 16384, and a sample of 1000 then gives (1000 * 16384) >> 15 = 500. Full
// volume returns samples unchanged, and its largest product, 32768 * 32768 = 2^30, still fits 32
// bits. NaN and infinite volumes count as silence.
std::int32_t Gain(float volume) {
    const float v = std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : 0.f;
    return static_cast<std::int32_t>(std::lround(v * kUnity));
}

std::size_t FramesOf(const AudioClip& clip) {
    return clip.pcm().size() / static_cast<std::size_t>(clip.format().bytesPerFrame);
}

// Adds `frames` frames of `src` (16-bit, `channels` 1 or 2) from `from` into the stereo sum.
void Accumulate(std::int32_t* sum, const std::int16_t* src, int channels, std::size_t from,
                std::size_t frames, std::int32_t gain) {
    if (channels == 2) {
        const std::int16_t* s = src + from * 2;
        for (std::size_t i = 0; i < frames * 2; ++i) sum[i] += (s[i] * gain) >> 15;
    } else {
        const std::int16_t* s = src + from;
        for (std::size_t i = 0; i < frames; ++i) {
            const std::int32_t v = (s[i] * gain) >> 15;
            sum[2 * i] += v;
            sum[2 * i + 1] += v;
        }
    }
}

}  // namespace

SoftMixer::VoiceId SoftMixer::Play(std::shared_ptr<const AudioClip> clip, std::size_t startFrame, bool loop,
                                   float volume) {
    if (!clip) return 0;
    const int channels = clip->format().channels;
    // Mix and FramesOf rely on this check: it rules out a zero divisor and guarantees 16-bit
    // samples.
    if ((channels != 1 && channels != 2) || clip->format().bytesPerFrame != 2 * channels) return 0;
    // Also refuses an empty clip, since frame 0 is already its end.
    if (startFrame >= FramesOf(*clip)) return 0;
    Voice v;
    // Ids start at 1 and are not reused, so 0 can mean failure and a stale id matches no later
    // voice.
    v.id = ++_Next;
    v.clip = std::move(clip);
    v.frame = startFrame;
    v.loop = loop;
    v.gain = Gain(volume);
    _Voices.push_back(std::move(v));
    return _Next;
}

// The pointer is good only until _Voices next changes. An unknown or finished id gives null, which
// makes the callers' requests do nothing.
SoftMixer::Voice* SoftMixer::Find(VoiceId voice) {
    if (voice == 0) return nullptr;
    for (Voice& v : _Voices)
        if (v.id == voice) return &v;
    return nullptr;
}

void SoftMixer::Stop(VoiceId voice) {
    std::erase_if(_Voices, [voice](const Voice& v) { return v.id == voice; });
}

void SoftMixer::Pause(VoiceId voice) {
    if (Voice* v = Find(voice)) v->paused = true;
}

void SoftMixer::Resume(VoiceId voice) {
    if (Voice* v = Find(voice)) v->paused = false;
}

void SoftMixer::SetVolume(VoiceId voice, float volume) {
    if (Voice* v = Find(voice)) v->gain = Gain(volume);
}

void SoftMixer::StopAll() {
    _Voices.clear();
}

void SoftMixer::Mix(std::int16_t* out, std::size_t frames) {
    _Sum.assign(frames * 2, 0);
    for (Voice& v : _Voices) {
        if (v.paused || v.gain == 0) {
            if (!v.paused) v.frame += frames;  // silent voices still move on
            continue;
        }
        const auto* src = reinterpret_cast<const std::int16_t*>(v.clip->pcm().data());
        const int channels = v.clip->format().channels;
        const std::size_t total = FramesOf(*v.clip);
        std::size_t done = 0;
        // A looping voice may pass through its clip several times in one call: at frame 90 of 100
        // with 256 frames wanted, it adds 10, 100, 100 and 46, and stops at frame 46. The silent
        // path reaches the same place through the remainder below, (90 + 256) % 100 = 46.
        while (done < frames && v.frame < total) {
            const std::size_t n = std::min(frames - done, total - v.frame);
            Accumulate(_Sum.data() + done * 2, src, channels, v.frame, n, v.gain);
            done += n;
            v.frame += n;
            if (v.frame >= total && v.loop) v.frame = 0;
        }
    }
    // A silent voice that moved past its end wraps or ends like a sounding one.
    for (Voice& v : _Voices)
        if (v.loop && !v.paused) v.frame %= std::max<std::size_t>(1, FramesOf(*v.clip));
    std::erase_if(_Voices, [](const Voice& v) { return !v.loop && v.frame >= FramesOf(*v.clip); });
    // Clamping waits until all voices are summed, so 30000 + 30000 - 35000 comes out as 25000
    // rather than being cut midway.
    for (std::size_t i = 0; i < frames * 2; ++i)
        out[i] = static_cast<std::int16_t>(std::clamp(_Sum[i], -32768, 32767));
}

}  // namespace engine
