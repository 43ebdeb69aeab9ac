/*
 * Simulates rewarded ads on the game loop. Init and LoadRewardedAd register EarlyUpdate systems
 * that count down frames or seconds and then raise the result as an event. A unit goes from Empty
 * through Loading and Ready to Showing, and back to Empty when its load fails, its display fails
 * or its video closes. It isn't reloaded by itself, so each show needs a new LoadRewardedAd call
 * first.
 */
#include "engine/sdk/DesktopAdMediation.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameLoop.h"

namespace engine {

namespace {

// A function-local static is built on first use, so a player can be set before a service exists,
// and all instances share it.
DesktopAdMediation::Player& InstalledPlayer() {
    static DesktopAdMediation::Player player;
    return player;
}

// Settings read from outside are brought into range: a rate outside 0..1 or a negative time would
// make every load fail, none end, or a video that never finishes.
DesktopAdMediation::Settings Sane(DesktopAdMediation::Settings s) {
    // The finite check is needed because NaN compares false with everything and would pass both a
    // range test and std::clamp.
    if (!std::isfinite(s.LoadSeconds) || s.LoadSeconds < 0.f) s.LoadSeconds = 0.f;
    if (!std::isfinite(s.FailureRate)) s.FailureRate = 0.f;
    s.FailureRate = std::clamp(s.FailureRate, 0.f, 1.f);
    if (!std::isfinite(s.VideoSeconds)) s.VideoSeconds = 12.f;
    s.VideoSeconds = std::clamp(s.VideoSeconds, 1.f, 60.f);
    return s;
}

}  // namespace

void DesktopAdMediation::SetPlayer(Player player) {
    InstalledPlayer() = std::move(player);
}

DesktopAdMediation::DesktopAdMediation(int initFrames) : DesktopAdMediation(initFrames, Settings()) {}

// At least one frame is counted, so the report comes from the loop and not from inside Init.
DesktopAdMediation::DesktopAdMediation(int initFrames, Settings settings)
    : _InitFrames(initFrames < 1 ? 1 : initFrames), _Settings(Sane(settings)) {}

// Both systems capture this and must go with it. The flag covers callbacks a player may still
// hold.
DesktopAdMediation::~DesktopAdMediation() {
    *_Alive = false;
    if (_System) GameLoop::RemoveSystem(_System);
    if (_LoadSystem) GameLoop::RemoveSystem(_LoadSystem);
}

bool DesktopAdMediation::IsWellFormedKey(const std::string& key) {
    return key.size() == 86 && std::all_of(key.begin(), key.end(), [](unsigned char c) {
               return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                      c == '-' || c == '_';
           });
}

void DesktopAdMediation::Init() {
    // A non-zero _System means a countdown is already running, so a repeated call adds no second
    // one.
    if (isInitialized() || _System) return;
    if (!IsWellFormedKey(sdkKey()))
        Log::Error("The ad-mediation key of the build is not 86 URL-safe base64 characters; ads stay off");
    // Counted down at the start of each frame; the system removes itself before reporting.
    auto framesLeft = std::make_shared<int>(_InitFrames);
    _System = GameLoop::AddSystem(FramePhase::EarlyUpdate, [this, framesLeft] {
        // With 3 frames the counter reads 2, 1, 0, and the third call reports.
        if (--*framesLeft > 0) return;
        GameLoop::RemoveSystem(_System);
        _System = 0;
        ReportInitialized();
    });
}

AdInfo DesktopAdMediation::Info(const std::string& adUnitId) const {
    AdInfo info;
    info.AdUnitIdentifier = adUnitId;
    info.NetworkName = NetworkName;
    return info;
}

void DesktopAdMediation::LoadRewardedAd(const std::string& adUnitId) {
    Unit& unit = _Units[adUnitId];
    if (unit.State != UnitState::Empty) return;
    unit.State = UnitState::Loading;
    unit.LoadLeft = _Settings.LoadSeconds;
    // One system serves all units; it is added on the first load and stays until the destructor.
    if (!_LoadSystem) _LoadSystem = GameLoop::AddSystem(FramePhase::EarlyUpdate, [this] { Tick(); });
}

void DesktopAdMediation::Tick() {
    const double dt = Time::UnscaledDeltaTime();
    // Handlers may ask for loads while this runs; the map's nodes stay where they are.
    for (auto& [id, unit] : _Units) {
        if (unit.State != UnitState::Loading) continue;
        unit.LoadLeft -= dt;
        // The small tolerance absorbs rounding left by repeated subtraction. A load time of 0 ends
        // on the unit's first tick.
        if (unit.LoadLeft <= 1e-9) FinishLoad(id, unit);
    }
}

void DesktopAdMediation::FinishLoad(const std::string& adUnitId, Unit& unit) {
    // Failures are spread by carrying the rate over from load to load, across all units. At 0.25
    // the debt reads 0.25, 0.5, 0.75, 1.0, so the fourth load fails and the debt returns to 0.
    _FailureDebt += _Settings.FailureRate;
    if (_FailureDebt >= 1.0 - 1e-6) {
        _FailureDebt -= 1.0;
        // The state changes before the event is raised, so a handler can ask for a new load at
        // once.
        unit.State = UnitState::Empty;
        RewardedAdLoadFailedEvent.Raise(adUnitId, AdError{NoFillCode, "No fill"});
        return;
    }
    unit.State = UnitState::Ready;
    RewardedAdLoadedEvent.Raise(adUnitId, Info(adUnitId));
}

bool DesktopAdMediation::IsRewardedAdReady(const std::string& adUnitId) const {
    auto it = _Units.find(adUnitId);
    return it != _Units.end() && it->second.State == UnitState::Ready;
}

void DesktopAdMediation::ShowRewardedAd(const std::string& adUnitId) {
    Unit& unit = _Units[adUnitId];
    if (unit.State != UnitState::Ready) {
        RewardedAdFailedToDisplayEvent.Raise(adUnitId, AdError{-1, "No video is loaded"}, Info(adUnitId));
        return;
    }
    const Player& player = InstalledPlayer();
    unit.State = UnitState::Showing;
    // The number tells shows of one unit apart: a late Closed from show 1 can't end show 2.
    const int show = ++unit.Show;
    // The player's notices count only for this show, once each, and only while the service lives.
    std::weak_ptr<bool> alive = _Alive;
    // The alive flag is tested before this is touched, since the player may keep copies of the
    // callbacks longer than the service exists.
    auto current = [this, alive, adUnitId, show] {
        auto a = alive.lock();
        if (!a || !*a) return false;
        auto it = _Units.find(adUnitId);
        return it != _Units.end() && it->second.State == UnitState::Showing && it->second.Show == show;
    };
    // Copies of the Video share this flag, so the reward is given once whichever copy reports it.
    auto rewarded = std::make_shared<bool>(false);
    Video video;
    video.AdUnitId = adUnitId;
    video.Seconds = _Settings.VideoSeconds;
    video.Clicked = [this, current, adUnitId] {
        if (current()) RewardedAdClickedEvent.Raise(adUnitId, Info(adUnitId));
    };
    video.Completed = [this, current, adUnitId, rewarded] {
        if (!current() || *rewarded) return;
        *rewarded = true;
        RewardedAdReceivedRewardEvent.Raise(adUnitId, AdReward{"hint", 1}, Info(adUnitId));
    };
    video.Closed = [this, current, adUnitId] {
        if (!current()) return;
        // Leaving Showing first makes a second Closed do nothing and lets the hidden handler start
        // the next load.
        _Units[adUnitId].State = UnitState::Empty;
        RewardedAdHiddenEvent.Raise(adUnitId, Info(adUnitId));
    };
    if (!player || !player(video)) {
        // A refused video is used up as well, and its callbacks go dead because the unit no longer
        // shows.
        unit.State = UnitState::Empty;
        RewardedAdFailedToDisplayEvent.Raise(adUnitId, AdError{-2, "No video player"}, Info(adUnitId));
        return;
    }
    RewardedAdDisplayedEvent.Raise(adUnitId, Info(adUnitId));
    AdInfo paid = Info(adUnitId);
    paid.Revenue = 0.0;
    RewardedAdRevenuePaidEvent.Raise(adUnitId, paid);
}

void DesktopAdMediation::ShowMediationDebugger() {
    // Indexed by the numeric value of UnitState, so the order must match the enum.
    static constexpr const char* kStates[] = {"empty", "loading", "ready", "showing"};
    std::string text = "Ad service (desktop): initialised " + std::string(isInitialized() ? "yes" : "no") +
                       ", load " + std::to_string(_Settings.LoadSeconds) + " s, failure rate " +
                       std::to_string(_Settings.FailureRate);
    for (const auto& [id, unit] : _Units)
        text += "; unit " + id + " " + kStates[static_cast<int>(unit.State)];
    Log::Info(text);
}

}  // namespace engine
