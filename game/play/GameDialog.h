#pragma once
// The controller of one level's play: keeps the level's state (idle, playing, won), counts the time
// played, answers picks and misses, spends hints (the player's stock, then the level's free hint, else
// a rewarded video), shakes the hint button when the player has been idle, pauses play for every dialog
// or video opened over it and resumes when that has closed, and opens the result after a win. The
// differences screen (GameDifferencesDialog) is the concrete controller.

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/WeakRef.h"
#include "engine/scene/Coroutine.h"
#include "game/ui/Dialog.h"

namespace engine {
class Animation;
class GameObject;
}  // namespace engine

namespace game {

class ModalDialog;

class GameDialog : public Dialog {
public:
    enum class StateName { Idle = 0, Play = 1, Win = 2 };
    /// Why a rewarded video is shown.
    enum class AdsPlacement { none, get_hint, shop };

    /// The rewarded videos as the play controller uses them; empty until the advertising manager is in
    /// (then no video is ever ready and the no-video message is shown).
    struct RewardedVideos {
        std::function<bool()> IsRewardedVideoReady;
        /// Shows a video: (placement, rewarded, started, ended, error).
        std::function<void(AdsPlacement, std::function<void()>, std::function<void()>, std::function<void()>,
                           std::function<void(bool)>)>
            ShowRewardedVideo;
    };
    static inline RewardedVideos Ads;

    /// A dialog the controller opens over play: its two close notices and its opening.
    struct OverPlayDialog {
        engine::Event<>* BeforeClosedEvent = nullptr;
        engine::Event<>* ClosedEvent = nullptr;
        std::function<void()> Show;
    };
    /// The dialogs opened over play, by name ("ShopDialog", ...); each finder is asked when its button is
    /// pressed and gives nothing while its dialog does not exist.
    static inline std::map<std::string, std::function<std::optional<OverPlayDialog>()>> DialogsOverPlay;

    engine::WeakRef<engine::Animation> animatorHint;            // the hint button's player, clip "Shake"
    engine::WeakRef<engine::GameObject> _freeHintNotification;  // badge while the shop's free hint waits

    /// Raised once the result dialog has opened after a win (progress recorded and saved).
    engine::Event<> ResultEvent;

    bool IsPausedOnAds = false;  // the last pause came from a rewarded video

    /// The dialog's show (placed at the origin, activated); state Idle; the free-hint badge.
    void Show() override;
    /// Prepares the level's clocks; state Play.
    virtual void PrePlay();
    /// State Play.
    virtual void Play();
    /// Pauses or resumes for a rewarded video.
    virtual void OnAdsPause(bool value);
    /// Pauses or resumes play.
    virtual void Pause(bool value);
    /// Spends one hint and shows it (a timed sequence).
    virtual void UseHint();
    /// Whether hints may be asked for now (always here).
    virtual bool CanUseHint() { return true; }

    /// Every frame while playing and not paused: the back key, the play clock, the idle shake.
    void Update() override;
    /// The back key during play: the exit question on Android, the options panel elsewhere (the
    /// desktop's Escape); progress is saved, but players expect a question rather than a quit.
    void CloseDialog() override;

    /// The hint button: a hint from the stock or the level, else a rewarded video, else the no-video box.
    void OnHint();
    /// The pause button and the application pause: the tap-to-continue pause screen.
    void OnPause() { BlockHandler(false); }
    /// The settings button: the pause dialog (the options panel); its leave button leads on to the exit
    /// question.
    void OnSettings();
    /// The exit question over play.
    void OnExit();
    /// The invite, shop and rate buttons. The rate button is a dialog over play like the others: closing
    /// it goes back to play (only the offer after a win goes on to the result).
    void OnInvite();
    void OnShop();
    void OnRate();

    /// Shows one hint: the level scene's next target, the first camera toward it and the hint sound.
    void DoHint();
    /// A tap hit nothing at canvas position `pos`.
    void Miss(engine::Vector2 pos, bool visualEffect);
    /// A difference was found.
    void Take(engine::Vector2 pos);
    /// The miss sound and the miss mark at `pos`.
    void SpawnMissEffect(engine::Vector2 pos);
    /// The last difference was found: state Win.
    void BeforeWin();
    /// The win, 1.5 s after the last find: the rate offer or the result.
    void Win();
    /// Opens the tap-to-continue screen (the tutorial variant closes itself after 3 s).
    void BlockHandler(bool isTutorial);

    /// Rewarded-video (and update prompt) callbacks.
    void OnAdsShowHandler();
    void OnAdsEndShowHandler();
    void OnAdsErrorHandler(bool);

    bool IsPlay() const { return _State == StateName::Play; }
    StateName State() const { return _State; }
    bool IsPaused() const { return _Pause; }
    /// Seconds played in this level (only while playing and not paused).
    float GameTime() const { return _GameTime; }
    /// Differences found so far (the differences screen knows them).
    virtual int FoundCount() const { return 0; }
    /// Whether the level scene has a difference left to hint.
    virtual bool HasHintTarget() const;
    /// Aims the play screen's first camera at a hint target; false when there is no play screen.
    virtual bool ZoomToHint(engine::Vector3 /*target*/) { return false; }
    /// Whether a hint could be had now (a video is ready, or the stock or the level's free hint holds one).
    bool HintAvailable() const;

    static constexpr float ShakeHintInterval = 10.f;    // seconds between two shakes at least
    static constexpr float TutorialCoverSeconds = 3.f;  // the tutorial cover closes itself after this

protected:
    /// Opens `dialog` over play with the pause protocol; `closed` runs after play has resumed. False
    /// (logged with `name`) when the dialog does not exist.
    bool OpenOverPlay(ModalDialog* dialog, const char* name, std::function<void()> closed = {});
    /// Opens the dialog registered under `name` in DialogsOverPlay with the same protocol.
    bool OpenOverPlay(const char* name);
    /// The rating offer after a win: play resumes when it is asked to close, the result follows its close.
    void RateFlow();
    /// Whether the buttons that open dialogs over play answer now.
    bool DialogButtonsAllowed() const;
    /// The level's free hint (0 without a level registry).
    static int LocationFreeHint();

private:
    bool OpenOverPlay(const std::optional<OverPlayDialog>& dialog, const char* name,
                      std::function<void()> closed);
    engine::Coroutine UseHintSequence();
    void ApplyRewardedHints();
    void ShowResult();
    void CloseTutorial();
    void UpdateFreeHintNotification();

    StateName _State = StateName::Idle;
    bool _Pause = false;
    float _GameTime = 0.f;
    float _LastPickedTime = 0.f;
    float _LastTimeAction = 0.f;
    float _LastTimeShakeHint = 0.f;
};

}  // namespace game
