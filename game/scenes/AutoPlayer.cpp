#include "game/scenes/AutoPlayer.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <fstream>
#include <random>
#include <sstream>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/WeakRef.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/camera/WorldController.h"
#include "game/flow/ConsentManager.h"
#include "game/level/HogScene.h"
#include "game/level/HogWorld.h"
#include "game/level/LocationAPI.h"
#include "game/monetisation/SponsorBreak.h"
#include "game/play/FlashlightPlay.h"
#include "game/play/GameDifferencesDialog.h"
#include "game/play/LevelPlay.h"
#include "game/play/ResultDialog.h"
#include "game/play/UIHintButton.h"
#include "game/profile/DataBase.h"
#include "game/profile/MetagameConfig.h"
#include "game/profile/Profile.h"
#include "game/scenes/PointerScript.h"
#include "game/scenes/TapPoints.h"
#include "game/ui/BlockDialog.h"
#include "game/ui/MessageBoxDialog.h"
#include "game/ui/ModalDialog.h"

namespace game {

using engine::Vector2;
using Kind = PointerScript::Kind;

namespace {

constexpr int kMouse = engine::Input::kMousePointerId;

// AddressSanitizer keeps freed memory in quarantine, so resident memory says nothing about leaks there
// (the sanitizer's own leak check does).
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kResidentMeaningful = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kResidentMeaningful = false;
#else
constexpr bool kResidentMeaningful = true;
#endif
#else
constexpr bool kResidentMeaningful = true;
#endif

// Resident memory of this process in megabytes (0 where /proc is not there).
double ResidentMb() {
    std::ifstream statm("/proc/self/statm");
    long long pages = 0, resident = 0;
    if (!(statm >> pages >> resident)) return 0.0;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

std::string Mb(double mb) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f MB", mb);
    return buf;
}

// The middle value (the mean of the middle two for an even count); 0 for none.
double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

// The active object named `name` in the tree under `root` (depth first), or null.
const engine::GameObject* FindActive(const engine::GameObject* root, std::string_view name) {
    if (!root || !root->activeSelf()) return nullptr;
    if (root->name() == name) return root;
    for (std::size_t i = 0; i < root->childCount(); ++i)
        if (const auto* found = FindActive(root->GetChild(i), name)) return found;
    return nullptr;
}

// The middle of a UI element in screen pixels.
std::optional<Vector2> Middle(const engine::GameObject* object) {
    if (!object || !object->activeInHierarchy()) return std::nullopt;
    const auto* rt = object->GetComponent<engine::RectTransform>();
    if (!rt) return std::nullopt;
    engine::Vector3 c[4];
    rt->GetWorldCorners(c);
    return Vector2{std::round((c[0].x + c[2].x) / 2.f), std::round((c[0].y + c[2].y) / 2.f)};
}

}  // namespace

class AutoPlayer::Bot {
public:
    explicit Bot(const Options& options) : _Options(options), _Random(options.Seed) {}

    void Start() {
        _Summary.LevelsWanted = WantedLevels();
        _LogToken = engine::Log::AddSink([this](engine::LogLevel level, std::string_view text) {
            if (level != engine::LogLevel::Error) return;
            if (++_Summary.ErrorLines == 1) _FirstError = std::string(text);
        });
        _SavedToken = Profile::SavedEvent.Add([this](int level) {
            // For whoever watches the run (the kill test): this level is on disk now.
            const std::string line = "autoplay: saved Level " + std::to_string(level) + "\n";
            if (write(STDOUT_FILENO, line.data(), line.size()) < 0) return;
        });
        engine::SceneManager::AddUnusedAssetsHandler([freed = _AssetsFreed] { *freed = true; });
        _FrameToken = engine::GameLoop::AddSystem(engine::FramePhase::EarlyUpdate, [this] { Frame(); });
        engine::Log::Info("Autoplay: " + std::to_string(_Summary.LevelsWanted) + " levels to win, bot seed " +
                          std::to_string(_Options.Seed));
    }

    void Stop() {
        engine::GameLoop::RemoveSystem(_FrameToken);
        engine::Log::RemoveSink(_LogToken);
        Profile::SavedEvent.Remove(_SavedToken);
    }

    Summary Result() {
        Summary s = _Summary;
        s.FinalRssMb = ResidentMb();
        s.PeakRssMb = std::max(s.PeakRssMb, s.FinalRssMb);
        if (s.Failure.empty() && s.ErrorLines > 0)
            s.Failure = std::to_string(s.ErrorLines) + " error lines in the log, the first: " + _FirstError;
        if (s.Failure.empty() && s.LevelsWon < s.LevelsWanted)
            s.Failure = "the run ended before every level was won";
        if (s.Failure.empty() && kResidentMeaningful && s.LevelsWon > 2 &&
            s.LastLevelRssMb - s.SecondLevelRssMb > _Options.MaxRssGrowthMb)
            s.Failure = "resident memory between levels grew from " + Mb(s.SecondLevelRssMb) +
                        " early on to " + Mb(s.LastLevelRssMb) + " at the end";
        return s;
    }

private:
    // What the bot is after in the level in play.
    struct Target {
        std::string Id;
        bool MissFirst = false, ZoomFirst = false, HintFirst = false;
        int Taps = 0, Pans = 0, ZoomOuts = 0, ZoomIns = 0, Hints = 0;
    };
    struct Timed {
        long long Frame;
        PointerScript::Entry Event;
    };

    int WantedLevels() const {
        if (_Options.Levels >= 0) return _Options.Levels;
        MetagameConfig levels;
        levels.LoadSceneData(DataBase::SceneDataPath());
        return static_cast<int>(levels.Levels.size()) + std::max(0, _Options.Replays);
    }

    bool Chance(double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(_Random) < p; }
    float Uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(_Random); }
    // A person's pause before the next move, in game seconds.
    void Pause(float from, float to) { _WaitSeconds = Uniform(from, to); }

    void Fail(const std::string& why) {
        if (_Summary.Failure.empty()) _Summary.Failure = why;
        engine::Log::Error("Autoplay: " + why);
        engine::Application::Quit();
    }

    // Every frame, before the event system: due events go to the input; when none is pending and the
    // pause is over, the bot looks at the screen and decides.
    void Frame() {
        ++_Summary.Frames;
        ++_Frame;
        _Summary.PeakRssMb = std::max(_Summary.PeakRssMb, _Frame % 60 == 0 ? ResidentMb() : 0.0);
        while (!_Queue.empty() && _Queue.front().Frame <= _Frame) {
            PointerScript::Deliver(_Queue.front().Event);
            _Queue.pop_front();
        }
        if (_Done) return;
        Watch();
        if (_Done || !_Queue.empty()) return;
        _WaitSeconds -= engine::Time::DeltaTime();
        if (_WaitSeconds > 0.f) return;
        Think();
    }

    // Follows the level in play: a new one starts its budget, a win is counted once.
    void Watch() {
        LevelPlay* play = LevelPlay::Instance();
        const double now = engine::Time::GameTimeExact();
        if (play && _Play.Get() != play) {
            // Between two levels, with the last one freed: what stays resident is the game's own.
            if (_GapRssMb > 0.0) {
                engine::Log::Info("Autoplay: resident between levels " + Mb(_GapRssMb));
                // A passing lift or dip (the next music track decoding in the background) moves one figure,
                // a leak every one: the early figure is the median after levels 2 to 6, the late one the
                // median after the last five.
                _Gaps.push_back(_GapRssMb);
                if (_Gaps.size() >= 2 && _Gaps.size() <= 6)
                    _Summary.SecondLevelRssMb = Median({_Gaps.begin() + 1, _Gaps.end()});
                _Summary.LastLevelRssMb =
                    Median({_Gaps.end() - static_cast<std::ptrdiff_t>(std::min<std::size_t>(5, _Gaps.size())),
                            _Gaps.end()});
                _GapRssMb = 0.0;
            }
            _Play = engine::WeakRef<LevelPlay>(play);
            *_AssetsFreed = false;
            _Counted = false;
            _LevelStart = now;
            _Target = {};
            _PlayedInLevel = 0;
            play->MissedEvent.Add([this](Vector2) { ++_Summary.Misses; });
            if (_Summary.LevelsWon >= _Summary.LevelsWanted) {
                // The next level came up through the result and the clean-up scene: the run is over.
                _Done = true;
                engine::Application::Quit();
                return;
            }
        }
        if (!play) {
            // Only once the clean-up scene has freed the last level's assets.
            if (_Summary.LevelsWon > 0 && *_AssetsFreed) {
                const double rss = ResidentMb();
                if (_GapRssMb <= 0.0 || rss < _GapRssMb) _GapRssMb = rss;
            }
            if (now - _LevelEnd > _Options.BetweenBudgetSeconds && _Summary.LevelsWon > 0)
                Fail("no level started within " +
                     std::to_string(static_cast<int>(_Options.BetweenBudgetSeconds)) + " s of level " +
                     std::to_string(_Summary.LevelsWon) + "'s win");
            else if (_Summary.LevelsWon == 0 && now > _Options.BetweenBudgetSeconds * 2)
                Fail("no level started within " +
                     std::to_string(static_cast<int>(_Options.BetweenBudgetSeconds * 2)) + " s of start-up");
            return;
        }
        if (play->Won()) {
            if (!_Counted) {
                _Counted = true;
                _LevelEnd = now;
                ++_Summary.LevelsWon;
                const double rss = ResidentMb();
                engine::Log::Info("Autoplay: level " + std::to_string(_Summary.LevelsWon) + " of " +
                                  std::to_string(_Summary.LevelsWanted) + " won in " +
                                  std::to_string(static_cast<int>(now - _LevelStart)) + " s, resident " +
                                  Mb(rss));
                Pause(0.8f, 2.0f);  // the player watches the marks turn green
            }
            if (now - _LevelEnd > _Options.BetweenBudgetSeconds)
                Fail("level " + std::to_string(_Summary.LevelsWon) + " was won but nothing followed within " +
                     std::to_string(static_cast<int>(_Options.BetweenBudgetSeconds)) + " s");
            return;
        }
        if (now - _LevelStart > _Options.LevelBudgetSeconds)
            Fail("level " + std::to_string(_Summary.LevelsWon + 1) + " was not won within " +
                 std::to_string(static_cast<int>(_Options.LevelBudgetSeconds)) + " s (" +
                 std::to_string(play->RemainingCount()) + " differences left)");
    }

    void Think() {
        if (const ConsentManager* consent = ConsentManager::Instance(); consent && consent->IsAsking()) {
            if (TapObject(engine::GameObject::Find("Accept"))) return;
        }
        // A rewarded video is watched to its end, then closed (its close button shows once it is earned).
        if (const SponsorBreak* video = SponsorBreak::Instance()) {
            TapObject(FindActive(video->gameObject(), "CloseButton"));
            return;
        }
        if (const MessageBoxDialog* box = MessageBoxDialog::Instance(); box && box->IsVisible()) {
            for (const auto& button : {box->OkButton, box->NoButton, box->YesButton})
                if (TapObject(button.Get())) return;
        }
        if (const ResultDialog* result = ResultDialog::Instance(); result && result->IsVisible()) {
            if (TapObject(result->OkButtonAndroid.Get())) return;
        }
        // Any other dialog over play (the rating offer, the exit question ...): a player who did not come
        // for it closes it.
        for (const ModalDialog* dialog : engine::FindObjectsOfType<ModalDialog>())
            if (dialog->IsVisible() && dialog->IsTopmost() &&
                TapObject(FindActive(dialog->gameObject(), "CloseButton")))
                return;
        if (const BlockDialog* cover = BlockDialog::Instance();
            cover && cover->IsVisible() && !cover->IsClosing()) {
            // A tap anywhere closes the cover.
            ++_Summary.DialogTaps;
            Tap({std::round(static_cast<float>(engine::Screen::width()) * Uniform(0.3f, 0.7f)),
                 std::round(static_cast<float>(engine::Screen::height()) * Uniform(0.3f, 0.7f))});
            Pause(0.5f, 1.0f);
            return;
        }
        LevelPlay* play = LevelPlay::Instance();
        if (!play || play->Won() || play->RemainingCount() <= 0) return;
        if (const GameDifferencesDialog* screen = GameDifferencesDialog::Instance();
            screen && (!screen->IsPlay() || screen->IsPaused()))
            return;
        PlayMove(*play);
    }

    bool TapObject(const engine::GameObject* object) {
        const auto p = Middle(object);
        if (!p) return false;
        ++_Summary.DialogTaps;
        Tap(*p);
        Pause(0.6f, 1.2f);
        return true;
    }

    void Push(int after, Kind kind, int pointer, Vector2 p, float notches = 0.f) {
        PointerScript::Entry e;
        e.Frame = _Frame + after;
        e.Type = kind;
        e.PointerId = pointer;
        e.Position = p;
        e.Notches = notches;
        _Queue.push_back({e.Frame, e});
    }
    // The mouse goes there, presses and lets go a few frames later.
    void Tap(Vector2 p) {
        Push(0, Kind::Move, kMouse, p);
        Push(1, Kind::Down, kMouse, p);
        Push(1 + std::uniform_int_distribution<int>(2, 6)(_Random), Kind::Up, kMouse, p);
    }
    // A one-finger pan from `from` by `delta`, in even steps.
    // With a flashlight over the pictures one finger moves the light, so the mouse pans there.
    void Drag(Vector2 from, Vector2 delta, bool mouseOnly) {
        const int steps = std::uniform_int_distribution<int>(8, 16)(_Random);
        const int finger =
            mouseOnly || Chance(0.5) ? kMouse : std::uniform_int_distribution<int>(0, 3)(_Random);
        Push(0, Kind::Down, finger, from);
        for (int i = 1; i <= steps; ++i)
            Push(i, Kind::Move, finger, from + delta * (static_cast<float>(i) / static_cast<float>(steps)));
        Push(steps + 2, Kind::Up, finger, from + delta);
    }
    // Two fingers about `centre` moving from `gap` apart to `gap * factor` apart.
    void Pinch(Vector2 centre, float gap, float factor) {
        const int steps = 12;
        const Vector2 half{gap / 2.f, 0.f};
        Push(0, Kind::Down, 0, centre - half);
        Push(0, Kind::Down, 1, centre + half);
        for (int i = 1; i <= steps; ++i) {
            const float g = 1.f + (factor - 1.f) * static_cast<float>(i) / static_cast<float>(steps);
            Push(i, Kind::Move, 0, centre - half * g);
            Push(i, Kind::Move, 1, centre + half * g);
        }
        Push(steps + 1, Kind::Up, 0, centre - half * factor);
        Push(steps + 1, Kind::Up, 1, centre + half * factor);
    }
    void Wheel(Vector2 p, float notches) {
        Push(0, Kind::Move, kMouse, p);
        Push(2, Kind::Wheel, kMouse, p, notches);
    }

    // Whether a tap at screen point `p` reaches picture `controller` (no HUD element over it).
    static bool ReachesPicture(Vector2 p, const WorldController* controller) {
        const engine::Graphic* top = engine::EventSystem::RaycastTop(p);
        return top && controller && top->gameObject()->GetComponentInParent<WorldController>() == controller;
    }

    bool HintAtHand() const {
        const engine::GameObject* button = engine::GameObject::Find("HintButton");
        const UIHintButton* look = button ? button->GetComponent<UIHintButton>() : nullptr;
        const engine::GameObject* icon = look ? look->HintImg.Get() : nullptr;
        return icon && icon->activeInHierarchy();
    }
    bool AskHint() {
        if (!HintAtHand()) return false;
        const auto p = Middle(engine::GameObject::Find("HintButton"));
        if (!p) return false;
        ++_Summary.Hints;
        ++_Target.Hints;
        Tap(*p);
        Pause(1.0f, 1.6f);  // the camera moves to the hint
        return true;
    }

    // A point of a picture that reaches no item: a tap beside the differences.
    std::optional<Vector2> MissPoint(const HogWorld& world, const engine::Camera& camera,
                                     const WorldController* controller) {
        const engine::Rect r = camera.pixelRect();
        for (int i = 0; i < 40; ++i) {
            const Vector2 p{std::round(Uniform(r.x + 4.f, r.xMax() - 4.f)),
                            std::round(Uniform(r.y + 4.f, r.yMax() - 4.f))};
            if (!world.GetHogGroupAtWorld(camera.ScreenToWorldPoint({p.x, p.y, 0.f}).XY()) &&
                ReachesPicture(p, controller))
                return p;
        }
        return std::nullopt;
    }

    // One move in play: a look at the next difference, then a miss, a zoom, a hint, a pan or the tap.
    void PlayMove(LevelPlay& play) {
        HogScene* scene = play.LevelScene.Get();
        LocationAPI* registry = play.Registry.Get();
        const engine::Camera* c1 = registry ? registry->CameraWorld.Get() : nullptr;
        const engine::Camera* c2 = registry ? registry->CameraWorld2.Get() : nullptr;
        const HogWorld* w1 = scene ? scene->World.Get() : nullptr;
        const HogWorld* w2 = scene ? scene->World2.Get() : nullptr;
        const WorldController* k1 = play.Controller.Get();
        const WorldController* k2 = play.Controller2.Get();
        if (!c1 || !c2 || !w1 || !w2 || !k1 || !k2) return;

        std::vector<std::string> left;
        for (const HogScene::Entry& entry : scene->UIItems())
            if (entry) left.push_back(entry->ID);
        if (left.empty()) return;
        if (std::find(left.begin(), left.end(), _Target.Id) == left.end()) {
            // Found (or never chosen): the eye goes to another one.
            _Target = {};
            _Target.Id = left[std::uniform_int_distribution<std::size_t>(0, left.size() - 1)(_Random)];
            _Target.MissFirst = Chance(0.15);
            _Target.ZoomFirst = Chance(0.15);
            _Target.HintFirst = Chance(0.08);
            ++_PlayedInLevel;
            // In the second level the window changes shape while the level is played (a phone's 19.5:9,
            // or 4:3 when it started wider than 16:9); in the third it goes back.
            if (_PlayedInLevel == 3 && ((_Summary.LevelsWon == 1 && _Summary.Resizes == 0) ||
                                        (_Summary.LevelsWon == 2 && _Summary.Resizes == 1))) {
                const int w = engine::Screen::width(), h = engine::Screen::height();
                if (_Summary.Resizes == 0) {
                    _StartWidth = w;
                    _StartHeight = h;
                }
                const bool wide = w * 9 > h * 16;
                const int width = _Summary.Resizes == 1 ? _StartWidth : wide ? h * 4 / 3 : h * 13 / 6;
                const int height = _Summary.Resizes == 1 ? _StartHeight : h;
                engine::Screen::RequestSize(width, height);
                ++_Summary.Resizes;
                engine::Log::Info("Autoplay: the screen is resized to " + std::to_string(width) + "x" +
                                  std::to_string(height));
                Pause(0.3f, 0.6f);
                return;
            }
            Pause(0.4f, 1.2f);  // looking for it
            return;
        }
        if (_Target.HintFirst) {
            _Target.HintFirst = false;
            if (AskHint()) return;
        }
        if (_Target.MissFirst) {
            _Target.MissFirst = false;
            const bool first = Chance(0.5);
            if (auto p = first ? MissPoint(*w1, *c1, k1) : MissPoint(*w2, *c2, k2)) {
                ++_Summary.Taps;
                Tap(*p);
                Pause(0.5f, 1.0f);
                return;
            }
        }

        const std::optional<TapPoint> t = FindTapPoint(*w1, *c1, *w2, *c2, _Target.Id);
        std::vector<Vector2> choices;
        if (t && t->Visible1)
            if (auto p =
                    FindTapPointIn(*w1, *c1, _Target.Id, [k1](Vector2 q) { return ReachesPicture(q, k1); }))
                choices.push_back(*p);
        if (t && t->Visible2)
            if (auto p =
                    FindTapPointIn(*w2, *c2, _Target.Id, [k2](Vector2 q) { return ReachesPicture(q, k2); }))
                choices.push_back(*p);
        if (!choices.empty() && _Target.Taps < 3) {
            const Vector2 p =
                choices[std::uniform_int_distribution<std::size_t>(0, choices.size() - 1)(_Random)];
            if (_Target.ZoomFirst) {
                _Target.ZoomFirst = false;
                ++_Summary.Zooms;
                if (Chance(0.5))
                    Wheel(p, Uniform(1.f, 3.f));
                else
                    Pinch(p, Uniform(80.f, 160.f), Uniform(1.3f, 1.8f));
                Pause(0.6f, 1.0f);
                return;
            }
            ++_Summary.Taps;
            ++_Target.Taps;
            Tap(p);
            Pause(0.4f, 0.9f);
            return;
        }
        // In view but under the HUD, at the picture's edge: zooming in at it brings it clear.
        if (t && (t->Visible1 || t->Visible2) && _Target.ZoomIns < 3) {
            ++_Target.ZoomIns;
            ++_Summary.Zooms;
            Wheel(t->Visible1 ? t->Screen1 : t->Screen2, 2.f);
            Pause(0.6f, 1.0f);
            return;
        }
        // Out of view (or under the HUD): pan toward it, then zoom out, then ask for a hint.
        const engine::Rect r = c1->pixelRect();
        const Vector2 centre{std::round(r.x + r.width / 2.f), std::round(r.y + r.height / 2.f)};
        if (t && _Target.Pans < 6) {
            const Vector2 want = centre - t->Screen1;
            const float limit = 0.4f * std::min(r.width, r.height);
            const float length = want.Magnitude();
            const Vector2 delta = length > limit ? want * (limit / length) : want;
            ++_Target.Pans;
            ++_Summary.Pans;
            const bool flashlight = !engine::FindObjectsOfType<FlashlightPlay>().empty();
            Drag(centre, {std::round(delta.x), std::round(delta.y)}, flashlight);
            Pause(0.5f, 0.9f);
            return;
        }
        if (_Target.ZoomOuts < 2) {
            ++_Target.ZoomOuts;
            ++_Summary.Zooms;
            if (Chance(0.5))
                Wheel(centre, -Uniform(3.f, 6.f));
            else
                Pinch(centre, Uniform(200.f, 260.f), 0.4f);
            Pause(0.6f, 1.0f);
            return;
        }
        if (_Target.Hints < 2 && AskHint()) return;
        // Nothing more a person would try: look at another difference and come back later.
        engine::Log::Warning("Autoplay: difference <" + _Target.Id +
                             "> could not be reached; trying another");
        _Target = {};
        Pause(1.f, 2.f);
    }

    Options _Options;
    std::mt19937 _Random;
    Summary _Summary;
    std::string _FirstError;
    int _FrameToken = 0, _LogToken = 0;
    engine::EventToken _SavedToken{};
    std::deque<Timed> _Queue;
    long long _Frame = 0;
    float _WaitSeconds = 0.5f;
    engine::WeakRef<LevelPlay> _Play;  // the level in play when last seen
    bool _Counted = false, _Done = false;
    double _LevelStart = 0.0, _LevelEnd = 0.0;
    std::shared_ptr<bool> _AssetsFreed = std::make_shared<bool>(false);  // since the level in play began
    std::vector<double> _Gaps;  // the figure between each two levels, in order
    double _GapRssMb = 0.0;     // the least resident memory seen since the last win, with no level in play
    Target _Target;
    int _PlayedInLevel = 0;
    int _StartWidth = 0, _StartHeight = 0;  // the screen before the bot resized it
};

std::string AutoPlayer::Summary::Line() const {
    std::ostringstream s;
    s << "autoplay: " << LevelsWon << " of " << LevelsWanted << " levels won, " << Taps << " taps, " << Misses
      << " misses, " << Hints << " hints, " << Pans << " pans, " << Zooms << " zooms, " << DialogTaps
      << " dialog taps, " << Resizes << " resizes, " << Frames << " frames, " << ErrorLines
      << " error lines, resident between levels " << Mb(SecondLevelRssMb) << " early (levels 2-6) and "
      << Mb(LastLevelRssMb) << " late (the last 5), " << Mb(FinalRssMb) << " at the end, " << Mb(PeakRssMb)
      << " at the peak" << (kResidentMeaningful ? "" : " (growth not checked under AddressSanitizer)");
    s << (Failure.empty() ? ": passed" : ": FAILED: " + Failure);
    return s.str();
}

void AutoPlayer::Install(const Options& options) {
    _Bot = std::make_shared<Bot>(options);
    _Bot->Start();
}

AutoPlayer::Summary AutoPlayer::Current() {
    return _Bot ? _Bot->Result() : Summary{};
}

int AutoPlayer::Finish(int loopCode) {
    if (!_Bot) return loopCode;
    Summary summary = _Bot->Result();
    _Bot->Stop();
    _Bot.reset();
    if (loopCode != 0 && summary.Failure.empty())
        summary.Failure = "the frame loop ended with code " + std::to_string(loopCode);
    // The summary goes to the console and to the log file.
    engine::Log::Info(summary.Line());
    if (loopCode != 0) return loopCode;
    return summary.Failure.empty() ? 0 : 1;
}

}  // namespace game
