#pragma once
// The desktop ad-mediation service: nothing to reach over the network, so an initialisation completes
// at the start of the next frame (or after `initFrames` frames). A key that is not 86 characters of the
// URL-safe base64 alphabet is reported as an error (without the key itself).
//
// Rewarded videos are the game's own: a load takes Settings::LoadSeconds of real time and a share of
// loads (Settings::FailureRate) fails, spread evenly (0.5: every other load), so videos can be tried
// available, slow and failing. Showing hands the video to the installed Player (the game's full-screen
// card), which reports back when the video was clicked, watched to its end and closed; without a player
// the display fails. Each show reports a revenue of 0 dollars: the desktop earns nothing.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/sdk/AdMediation.h"

namespace engine {

class DesktopAdMediation final : public AdMediation {
public:
    struct Settings {
        float LoadSeconds = 1.f;    // real seconds one load takes
        float FailureRate = 0.f;    // share of loads that fail, 0 to 1
        float VideoSeconds = 12.f;  // length of one video
    };

    /// One show handed to the player. The callbacks may be called on the main thread at any later frame;
    /// after Closed, or once the service is gone, they do nothing.
    struct Video {
        std::string AdUnitId;
        float Seconds = 0.f;
        std::function<void()> Clicked;    // the player tapped the video
        std::function<void()> Completed;  // the video played to its end: the reward is earned
        std::function<void()> Closed;     // the video is gone
    };
    /// Puts a video on screen; false when it cannot.
    using Player = std::function<bool(const Video&)>;
    /// Installs the player every desktop service shows its videos with (empty: none).
    static void SetPlayer(Player player);

    static constexpr const char* NetworkName = "Desktop";
    static constexpr int NoFillCode = 204;  // the error code of a failed load

    explicit DesktopAdMediation(int initFrames = 1);
    DesktopAdMediation(int initFrames, Settings settings);
    ~DesktopAdMediation() override;

    /// Checks the key and schedules the initialised notification.
    void Init() override;
    /// Starts a load of the unit unless one is loading, loaded or showing.
    void LoadRewardedAd(const std::string& adUnitId) override;
    bool IsRewardedAdReady(const std::string& adUnitId) const override;
    /// Hands the loaded video to the player; display failed when none is loaded or there is no player.
    void ShowRewardedAd(const std::string& adUnitId) override;
    /// Logs the state of every unit (there is no diagnostic screen on the desktop).
    void ShowMediationDebugger() override;

    const Settings& settings() const { return _Settings; }

    /// Whether a key has the form the mediation service issues (86 URL-safe base64 characters).
    static bool IsWellFormedKey(const std::string& key);

private:
    enum class UnitState { Empty, Loading, Ready, Showing };
    struct Unit {
        UnitState State = UnitState::Empty;
        double LoadLeft = 0.0;
        int Show = 0;  // number of the current show
    };

    void Tick();
    void FinishLoad(const std::string& adUnitId, Unit& unit);
    AdInfo Info(const std::string& adUnitId) const;

    int _InitFrames;
    Settings _Settings;
    int _System = 0;
    int _LoadSystem = 0;
    double _FailureDebt = 0.0;
    std::map<std::string, Unit> _Units;
    std::shared_ptr<bool> _Alive = std::make_shared<bool>(true);
};

}  // namespace engine
