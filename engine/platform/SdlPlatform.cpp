#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Platform.h"

namespace engine {

namespace {

class SdlPlatform final : public Platform {
public:
    bool Init(const RunOptions& options) override {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            Log::Error(std::string("Could not start the video system: ") + SDL_GetError());
            return false;
        }
        _Window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   options.width, options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!_Window) {
            Log::Error(std::string("Could not open the game window: ") + SDL_GetError());
            return false;
        }
        _Renderer = SDL_CreateRenderer(_Window, -1, SDL_RENDERER_ACCELERATED);
        if (!_Renderer) _Renderer = SDL_CreateRenderer(_Window, -1, SDL_RENDERER_SOFTWARE);
        if (!_Renderer) {
            Log::Error(std::string("Could not create a renderer: ") + SDL_GetError());
            return false;
        }
        return true;
    }

    void PumpEvents() override {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT: Application::Quit(); break;
                case SDL_WINDOWEVENT:
                    switch (e.window.event) {
                        case SDL_WINDOWEVENT_MINIMIZED: Application::NotifyPause(true); break;
                        case SDL_WINDOWEVENT_RESTORED: Application::NotifyPause(false); break;
                        case SDL_WINDOWEVENT_FOCUS_GAINED: Application::NotifyFocus(true); break;
                        case SDL_WINDOWEVENT_FOCUS_LOST: Application::NotifyFocus(false); break;
                        default: break;
                    }
                    break;
                case SDL_KEYDOWN:
                    if (e.key.keysym.sym == SDLK_F11) {
                        const bool full = SDL_GetWindowFlags(_Window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
                        SDL_SetWindowFullscreen(_Window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                    }
                    break;
                default: break;
            }
        }
    }

    void Present() override {
        SDL_SetRenderDrawColor(_Renderer, 38, 50, 72, 255);
        SDL_RenderClear(_Renderer);
        SDL_RenderPresent(_Renderer);
    }

    double Now() override {
        return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
    }

    void SleepFor(double seconds) override {
        if (seconds > 0.0) SDL_Delay(static_cast<Uint32>(seconds * 1000.0));
    }

    void Shutdown() override {
        if (_Renderer) SDL_DestroyRenderer(_Renderer);
        if (_Window) SDL_DestroyWindow(_Window);
        _Renderer = nullptr;
        _Window = nullptr;
        SDL_Quit();
    }

private:
    SDL_Window* _Window = nullptr;
    SDL_Renderer* _Renderer = nullptr;
};

}  // namespace

std::unique_ptr<Platform> CreateSdlPlatform() { return std::make_unique<SdlPlatform>(); }

}  // namespace engine
