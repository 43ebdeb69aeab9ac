/*
 * Runs the game in an SDL window: device events become engine input and notifications, and drawn
 * frames are put on screen. Init builds the window, renderer and device in that order and installs
 * the link opener; Shutdown undoes this from the users down to the window. In between, PumpEvents
 * first handles the waiting events and then compares the Screen settings with the values last
 * applied here, so changes made by a key or by the game take the same path. The pixel ratio
 * measured by UpdateSize links SDL's window points to the engine's pixels and must be renewed
 * whenever the window changes.
 */
#include <SDL.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SystemServices.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/SdlRenderDevice.h"
#include "engine/scene/GameLoop.h"

namespace engine {

namespace {

// Several keys fold into one code: Android's back button acts as Escape and the keypad's Enter as
// Return. Keys not listed here share KeyCode::Other, so the game cannot tell them apart.
KeyCode ToKey(SDL_Keycode k) {
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return KeyCode::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_F11:
            return KeyCode::F11;
        case SDLK_F12:
            return KeyCode::F12;
        case SDLK_LEFT:
            return KeyCode::Left;
        case SDLK_RIGHT:
            return KeyCode::Right;
        case SDLK_UP:
            return KeyCode::Up;
        case SDLK_DOWN:
            return KeyCode::Down;
        case SDLK_h:
            return KeyCode::H;
        case SDLK_p:
            return KeyCode::P;
        case SDLK_PLUS:
        case SDLK_EQUALS:  // the unshifted + key on most layouts
        case SDLK_KP_PLUS:
            return KeyCode::Plus;
        case SDLK_MINUS:
        case SDLK_KP_MINUS:
            return KeyCode::Minus;
        default:
            return KeyCode::Other;
    }
}

// SDL counts left 1, middle 2, right 3, while the engine counts left 0, right 1, middle 2. Further
// buttons keep SDL's number, so 4 stays 4.
int ToButton(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return b;
    }
}

// Links through SDL's URL opener (no shell is involved) and "background" as a minimised window.
class SdlServices final : public SystemServices::Provider {
public:
    explicit SdlServices(SDL_Window* window) : _Window(window) {}

    bool OpenUrl(const std::string& url, std::string& error) override {
        if (SDL_OpenURL(url.c_str()) == 0) return true;
        error = SDL_GetError();
        return false;
    }

    bool SendToBackground(std::string& error) override {
        if (!_Window) {
            error = "no window";
            return false;
        }
        SDL_MinimizeWindow(_Window);
        return true;
    }

private:
    // Borrowed: SdlPlatform destroys the window, after it has given up this provider in Shutdown.
    SDL_Window* _Window;
};

class SdlPlatform final : public Platform {
public:
    // A false return leaves what was already created in the members. RunLoop calls Shutdown on
    // that path too, and the null checks there cover the parts that were not reached.
    bool Init(const RunOptions& options) override {
        // Touches stay touches and the mouse stays the mouse: each reaches the game once.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        // With this hint Android's back button arrives as an ordinary key event, which ToKey turns
        // into Escape, instead of closing the activity.
        SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            Log::Error(std::string("Could not start the video system: ") + SDL_GetError());
            return false;
        }
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (Screen::fullScreen()) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        _Window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   options.width, options.height, flags);
        if (!_Window) {
            Log::Error(std::string("Could not open the game window: ") + SDL_GetError());
            return false;
        }
        _Renderer = SDL_CreateRenderer(_Window, -1, SDL_RENDERER_ACCELERATED);
        // Machines without a usable graphics driver still get a window, drawn by SDL's software
        // renderer.
        if (!_Renderer) _Renderer = SDL_CreateRenderer(_Window, -1, SDL_RENDERER_SOFTWARE);
        if (!_Renderer) {
            Log::Error(std::string("Could not create a renderer: ") + SDL_GetError());
            return false;
        }
        _Device = std::make_unique<SdlRenderDevice>(_Renderer);
        // The frame lives in a texture, so a frame in which one button moves redraws that button only.
        _Device->KeepFrameInTexture();
        RenderSystem::SetDevice(_Device.get());
        // A window keeps showing its last frame, so a frame in which nothing visible changed is neither
        // drawn nor presented: a still screen costs the game's update and little else.
        _RenderToken = GameLoop::AddSystem(FramePhase::Render, [] { RenderSystem::DrawFrameIfChanged(); });
        // Drawing happens only on change, so the first frame is asked for explicitly.
        RenderSystem::RequestRedraw();
        _Fullscreen = Screen::fullScreen();
        // The real output size can differ from the options, through a high-density display or full
        // screen, so it is measured rather than assumed.
        UpdateSize();
        ApplySleepTimeout();
        _Services = std::make_shared<SdlServices>(_Window);
        // The provider that was there before is kept, so that Shutdown can put it back.
        _PreviousServices = SystemServices::SetProvider(_Services);
        return true;
    }

    void PumpEvents() override {
        // The input frame is opened before the events are polled, so that what Handle reports
        // belongs to the frame about to run.
        Input::BeginFrame();
        SDL_Event e;
        while (SDL_PollEvent(&e)) Handle(e);
        // Compared after the events, so an F11 press handled just above takes effect in this same
        // call.
        if (Screen::fullScreen() != _Fullscreen) {
            _Fullscreen = Screen::fullScreen();
            if (_Fullscreen) {
                // The window takes the desktop's size first: where nothing takes the full-screen request
                // (an X session without a window manager) SDL still reports the desktop's size, and the
                // frame would be drawn larger than the window.
                SDL_GetWindowSize(_Window, &_WindowedW, &_WindowedH);  // the size to come back to
                SDL_Rect desktop;
                if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(_Window), &desktop) == 0) {
                    SDL_SetWindowPosition(_Window, desktop.x, desktop.y);
                    SDL_SetWindowSize(_Window, desktop.w, desktop.h);
                }
                SDL_SetWindowFullscreen(_Window, SDL_WINDOW_FULLSCREEN_DESKTOP);
            } else {
                // Full screen is left first; the size and position that follow are then those of
                // the ordinary window.
                SDL_SetWindowFullscreen(_Window, 0);
                SDL_SetWindowSize(_Window, _WindowedW, _WindowedH);
                SDL_SetWindowPosition(_Window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
            }
            // Measured at once, without waiting for SDL's resize event, so the frame about to run
            // already has the new size and ratio.
            UpdateSize();
            RenderSystem::RequestRedraw();
        }
        if (Screen::sleepTimeout() != _SleepTimeout) ApplySleepTimeout();
        // A size asked for by the game is in drawable pixels; the window is sized in its points.
        int w = 0, h = 0;
        // The request is taken even in full screen, where it is dropped instead of being applied
        // later.
        if (Screen::TakeRequestedSize(w, h) && !_Fullscreen) {
            // With a ratio of 2, a request for 1600x900 pixels makes a window of 800x450 points.
            // The lower bound of 1 keeps a tiny request from rounding down to an empty window.
            SDL_SetWindowSize(_Window, std::max(1, static_cast<int>(static_cast<float>(w) / _PixelRatio)),
                              std::max(1, static_cast<int>(static_cast<float>(h) / _PixelRatio)));
            UpdateSize();
        }
    }

    // RunLoop calls this after each frame it runs, whether or not the Render phase drew anything,
    // so the test belongs here.
    void Present() override {
        if (RenderSystem::frameDrawn()) _Device->Present();
    }

    // SDL's counter starts at an arbitrary point, so only the difference between two calls has a
    // meaning; RunLoop subtracts its own start value.
    double Now() override {
        return static_cast<double>(SDL_GetPerformanceCounter()) /
               static_cast<double>(SDL_GetPerformanceFrequency());
    }

    void SleepFor(double seconds) override {
        // The fraction of a millisecond is cut off: 0.0167 seconds becomes a delay of 16 ms, and
        // the system may wake the thread later than that.
        if (seconds > 0.0) SDL_Delay(static_cast<Uint32>(seconds * 1000.0));
    }

    void Shutdown() override {
        // The earlier provider returns only if ours is still installed; one that somebody else has
        // set since then stays.
        if (_Services && SystemServices::provider() == _Services)
            SystemServices::SetProvider(_PreviousServices);
        _Services.reset();
        _PreviousServices.reset();
        // The drawing callback goes before the device it draws with, and the device before the
        // renderer it was built on.
        GameLoop::RemoveSystem(_RenderToken);
        if (RenderSystem::device() == _Device.get()) RenderSystem::SetDevice(nullptr);
        _Device.reset();
        if (_Renderer) SDL_DestroyRenderer(_Renderer);
        if (_Window) SDL_DestroyWindow(_Window);
        _Renderer = nullptr;
        _Window = nullptr;
        SDL_Quit();
    }

private:
    // Window points (y down) to drawable pixels (y up).
    Vector2 ToScreen(int x, int y) const {
        // The ratio is applied before the flip, because Screen::height() is in pixels. With a
        // ratio of 2 and a height of 1440, the window point (100, 50) becomes (200, 1340).
        return {static_cast<float>(x) * _PixelRatio,
                static_cast<float>(Screen::height()) - static_cast<float>(y) * _PixelRatio};
    }

    void UpdateSize() {
        int w = 0, h = 0, ww = 0, wh = 0;
        SDL_GetRendererOutputSize(_Renderer, &w, &h);
        SDL_GetWindowSize(_Window, &ww, &wh);
        Screen::SetSize(w, h);
        // Taken from the widths alone: 2560 output pixels over 1280 window points give 2. A window
        // reporting no width falls back to 1, which avoids a division by zero.
        _PixelRatio = ww > 0 ? static_cast<float>(w) / static_cast<float>(ww) : 1.f;
        Screen::SetDpiScale(_PixelRatio);
    }

    void ApplySleepTimeout() {
        // The value is remembered so that PumpEvents calls SDL again only after the setting has
        // changed. Any setting other than kNeverSleep leaves the screen saver to the system.
        _SleepTimeout = Screen::sleepTimeout();
        if (_SleepTimeout == Screen::kNeverSleep)
            SDL_DisableScreenSaver();
        else
            SDL_EnableScreenSaver();
    }

    // Several events can report the same state in a row, such as minimising and then losing focus;
    // each is passed on as it comes.
    void Pause(bool paused) { Application::NotifyPause(paused); }

    void Handle(const SDL_Event& e) {
        switch (e.type) {
            case SDL_QUIT:
                // RunLoop tests for a quit right after PumpEvents, so no further frame is run.
                Application::Quit();
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                // The kept frame is gone: the next one is drawn whole.
                _Device->FrameLost();
                RenderSystem::RequestRedraw();
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                Pause(true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                Pause(false);
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_MINIMIZED:
                        _Minimized = true;
                        Pause(true);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                        _Minimized = false;
                        RenderSystem::RequestRedraw();
                        Pause(false);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        Application::NotifyFocus(true);
                        // Focus can arrive while the window is still minimised; the game then
                        // stays paused until the restored event.
                        if (!_Minimized) Pause(false);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        Application::NotifyFocus(false);
                        Pause(true);
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED:
                        UpdateSize();
                        RenderSystem::RequestRedraw();
                        break;
                    case SDL_WINDOWEVENT_EXPOSED:
                    case SDL_WINDOWEVENT_SHOWN:
                        // The window system lost what was shown: draw it again.
                        RenderSystem::RequestRedraw();
                        break;
                    default:
                        break;
                }
                break;
            case SDL_KEYDOWN:
                // Key repeats are ignored, otherwise holding F11 would keep switching back and
                // forth. The press still goes on to the game as KeyCode::F11.
                if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat)
                    Screen::SetFullScreen(!Screen::fullScreen());
                if (!e.key.repeat) Input::OnKey(ToKey(e.key.keysym.sym), true);
                break;
            case SDL_KEYUP:
                Input::OnKey(ToKey(e.key.keysym.sym), false);
                break;
            case SDL_MOUSEMOTION:
                // SDL marks mouse events it makes out of touches with this id. They are skipped
                // because the same touch already arrives as a finger event.
                if (e.motion.which != SDL_TOUCH_MOUSEID) Input::OnMouseMove(ToScreen(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID)
                    Input::OnMouseButton(ToButton(e.button.button), e.type == SDL_MOUSEBUTTONDOWN,
                                         ToScreen(e.button.x, e.button.y));
                break;
            case SDL_MOUSEWHEEL: {
                float y = e.wheel.preciseY;
                // Under reversed ("natural") scrolling SDL reports the opposite sign; negating it
                // gives the game one direction for both settings.
                if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
                Input::OnMouseWheel(y);
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Finger positions are fractions of the window with y down, so they scale straight
                // to pixels without the ratio. On a 1280x720 screen, (0.25, 0.1) becomes (320,
                // 648).
                const Vector2 p{e.tfinger.x * static_cast<float>(Screen::width()),
                                (1.f - e.tfinger.y) * static_cast<float>(Screen::height())};
                const TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                                         : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                                  : TouchPhase::Moved;
                Input::OnTouch(static_cast<std::int64_t>(e.tfinger.fingerId), phase, p);
                break;
            }
            default:
                break;
        }
    }

    SDL_Window* _Window = nullptr;
    SDL_Renderer* _Renderer = nullptr;
    std::unique_ptr<SdlRenderDevice> _Device;
    std::shared_ptr<SystemServices::Provider> _Services, _PreviousServices;
    int _RenderToken = 0;
    float _PixelRatio = 1.f;
    bool _Fullscreen = false;
    int _WindowedW = 1280, _WindowedH = 720;  // the window's size out of full screen, in its points
    bool _Minimized = false;
    // A placeholder until ApplySleepTimeout, called by Init, stores the real setting.
    int _SleepTimeout = Screen::kSystemSetting - 1;
};

}  // namespace

std::unique_ptr<Platform> CreateSdlPlatform() {
    return std::make_unique<SdlPlatform>();
}

}  // namespace engine
