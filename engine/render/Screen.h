#pragma once
// The screen the game draws to: its size in pixels, the display scale, full screen and the sleep timeout.
// The platform backend keeps the size current; tests set it directly.

namespace engine {

class Screen {
public:
    /// Sleep timeout values: the screen never dims, or the system's own setting.
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSetting = -2;

    /// Drawable size in pixels.
    static int width() { return _Width; }
    static int height() { return _Height; }
    /// Pixels per logical point of the display (1 on ordinary desktops, about 2-3 on phones).
    static float dpiScale() { return _DpiScale; }
    static bool fullScreen() { return _FullScreen; }
    /// Asks for full screen or a window; the platform applies it before the next frame.
    static void SetFullScreen(bool fullScreen) { _FullScreen = fullScreen; }
    static int sleepTimeout() { return _SleepTimeout; }
    /// kNeverSleep keeps the screen on (no screen saver); kSystemSetting leaves it to the system.
    static void SetSleepTimeout(int timeout) { _SleepTimeout = timeout; }

    /// Platform backend (and tests): the drawable size changed.
    static void SetSize(int width, int height) {
        _Width = width > 0 ? width : 1;
        _Height = height > 0 ? height : 1;
    }
    /// Asks the platform for a new drawable size (a window resize; headless: a new surface); the
    /// platform applies it before the next frame and SetSize follows.
    static void RequestSize(int width, int height) {
        _RequestedWidth = width;
        _RequestedHeight = height;
    }
    /// Platform backend: the size asked for since the last call, if any.
    static bool TakeRequestedSize(int& width, int& height) {
        if (_RequestedWidth <= 0 || _RequestedHeight <= 0) return false;
        width = _RequestedWidth;
        height = _RequestedHeight;
        _RequestedWidth = _RequestedHeight = 0;
        return true;
    }
    static void SetDpiScale(float scale) { _DpiScale = scale > 0.f ? scale : 1.f; }
    /// Back to 1280x720, scale 1, windowed (tests).
    static void Reset() {
        _Width = 1280;
        _Height = 720;
        _DpiScale = 1.f;
        _FullScreen = false;
        _SleepTimeout = kSystemSetting;
        _RequestedWidth = _RequestedHeight = 0;
    }

private:
    static inline int _Width = 1280;
    static inline int _Height = 720;
    static inline float _DpiScale = 1.f;
    static inline bool _FullScreen = false;
    static inline int _SleepTimeout = kSystemSetting;
    static inline int _RequestedWidth = 0, _RequestedHeight = 0;
};

}  // namespace engine
