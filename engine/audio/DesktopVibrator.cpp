/*
 * Logs vibration requests and turns them into a single rumble of a game controller. OneShot and
 * Waveform both end in Rumble, which starts SDL's controller support on first use and keeps one
 * controller open between calls. Without a controller, the log line is the only effect.
 */
#include "engine/audio/DesktopVibrator.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"

namespace engine {

namespace {
SDL_GameController* AsController(void* p) {
    return static_cast<SDL_GameController*>(p);
}
// Maps 0..255 to 0..1, clamping values outside; the default amplitude becomes half strength.
float Strength(int amplitude) {
    return amplitude == Vibrator::DefaultAmplitude ? 0.5f : std::clamp(amplitude, 0, 255) / 255.f;
}
}  // namespace

// SDL may already have shut down and closed the controller itself, so both steps first ask whether
// the subsystem is still running.
DesktopVibrator::~DesktopVibrator() {
    if (_Controller && SDL_WasInit(SDL_INIT_GAMECONTROLLER))
        SDL_GameControllerClose(AsController(_Controller));
    if (_Initialised && SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool DesktopVibrator::Rumble(std::int64_t milliseconds, float strength) {
    if (Application::isHeadless() || milliseconds <= 0) return false;
    if (!_Initialised) {
        // Set before the attempt, so that a failed start is not repeated on every call.
        _Initialised = true;
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return false;
    }
    // An unplugged controller is let go first, so that the search below can pick another one in
    // the same call.
    if (_Controller && !SDL_GameControllerGetAttached(AsController(_Controller))) {
        SDL_GameControllerClose(AsController(_Controller));
        _Controller = nullptr;
    }
    if (!_Controller) {
        for (int i = 0; i < SDL_NumJoysticks() && !_Controller; ++i)
            if (SDL_IsGameController(i)) _Controller = SDL_GameControllerOpen(i);
    }
    if (!_Controller) return false;
    // Both motors get the same level, 0.5 giving 32767, and the duration is capped at one minute.
    const auto level = static_cast<Uint16>(strength * 0xFFFF);
    return SDL_GameControllerRumble(AsController(_Controller), level, level,
                                    static_cast<Uint32>(std::min<std::int64_t>(milliseconds, 60000))) == 0;
}

void DesktopVibrator::OneShot(std::int64_t milliseconds, int amplitude) {
    Log::Info("Vibrate " + std::to_string(milliseconds) + " ms, amplitude " +
              (amplitude == DefaultAmplitude ? std::string("default") : std::to_string(amplitude)));
    Rumble(milliseconds, Strength(amplitude));
}

// Timings 0, 100, 50, 200 without amplitudes vibrate at steps 1 and 3: one rumble of 300 ms at
// 128/255. With amplitudes, the strongest step sets the level, and steps beyond the end of that
// list count as still. The repeat index is only logged.
void DesktopVibrator::Waveform(const std::vector<std::int64_t>& timings, const std::vector<int>& amplitudes,
                               int repeat) {
    std::string text = "Vibrate pattern";
    std::int64_t on = 0;
    int strongest = 0;
    for (std::size_t i = 0; i < timings.size(); ++i) {
        text += (i == 0 ? " " : ", ") + std::to_string(timings[i]) + " ms";
        if (i < amplitudes.size()) text += " @" + std::to_string(amplitudes[i]);
        // Without amplitudes, odd steps vibrate; with them, steps whose amplitude is above 0.
        const bool vibrating =
            amplitudes.empty() ? (i % 2 == 1) : (i < amplitudes.size() && amplitudes[i] > 0);
        if (vibrating) {
            on += timings[i];
            strongest = std::max(strongest, i < amplitudes.size() ? amplitudes[i] : 128);
        }
    }
    text += ", repeat " + std::to_string(repeat);
    Log::Info(text);
    // A controller cannot play a pattern; it rumbles for the total vibrating time once.
    if (on > 0) Rumble(on, strongest / 255.f);
}

void DesktopVibrator::Cancel() {
    Log::Info("Vibrate cancel");
    // Zero strength ends a rumble still running.
    if (_Controller) SDL_GameControllerRumble(AsController(_Controller), 0, 0, 0);
}

}  // namespace engine
