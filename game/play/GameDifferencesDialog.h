#pragma once
// The play screen of a differences level, and the concrete play controller: when the level's play has
// set up the two pictures (LevelPlay: cameras side by side, coupled controllers, the level generated)
// it shows the screen and starts play; it turns finds and misses from either picture into the play
// controller's bookkeeping, lights the stars, shows the level, the count left and the zoom, drives the
// win (panel hidden, input held 1.5 s, then the result), disables both pictures while play is paused
// and runs the tutorials of the first levels. Instance() is the running screen.

#include <string>

#include "engine/core/Math.h"
#include "engine/core/WeakRef.h"
#include "game/level/TutorialScreen.h"
#include "game/play/GameDialog.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class FlyingAnimationComponent;
class LevelPlay;
class RemainingStars;
class WorldController;

class GameDifferencesDialog : public GameDialog, public TutorialScreen {
public:
    engine::WeakRef<LevelPlay> Level;                       // the level's play (pictures, count, win)
    engine::WeakRef<WorldController> Controller;            // the first picture's controller
    engine::WeakRef<WorldController> Controller2;           // the second picture's controller
    engine::WeakRef<engine::Text> RemainingText;            // differences left (optional)
    engine::WeakRef<engine::Text> LevelText;                // caption with the level number (optional)
    engine::WeakRef<engine::Text> HintText;                 // caption of the hint button (optional)
    engine::WeakRef<engine::Text> ZoomText;                 // zoom percentage (optional)
    engine::WeakRef<engine::GameObject> ZoomObject;         // zoom badge, shown while zoomed in (optional)
    engine::WeakRef<engine::GameObject> BottomPanel;        // the panel with the play buttons
    engine::WeakRef<engine::GameObject> AlertShop;          // badge on the shop button (optional)
    engine::WeakRef<engine::GameObject> backGround;         // background, switched on at creation (optional)
    engine::WeakRef<RemainingStars> remainingStars;         // found-star row (optional)
    engine::WeakRef<FlyingAnimationComponent> FoundFlight;  // a find's star flies to its slot (optional)
    bool hasInviteFriendButton = false;                     // the screen has an invite button
    engine::WeakRef<engine::GameObject> inviteButton;       // the invite button
    engine::WeakRef<engine::GameObject> shareButton;        // the share button that replaces it
    engine::WeakRef<engine::Text> inviteText;               // invite progress "n/m"
    int MaxInvite = 5;                                      // invitations that fill the invite button

    static constexpr float WinDelay = 1.5f;  // seconds from the last find to the result
    static constexpr float TutorialDialogDelay = 0.3f;
    static constexpr float TutorialHintDelay = 3.5f;
    static constexpr float ScrollTutorialSeconds = 5.f;

    /// The running screen, or null.
    static GameDifferencesDialog* Instance() { return _Instance.Get(); }

    /// Creation: the dialog step; becomes Instance; the background on; listens to the level's play
    /// (started, count, misses, win).
    void Awake() override;
    /// Clears Instance when it is this one.
    void OnDestroy() override;

    /// The level's play has set the pictures up: texts, Show, PrePlay, Play, the shop badge, the invite,
    /// the update prompt.
    void StartLevel();
    /// The controller's show, the bottom panel, the count and the tutorials; never-sleep.
    void Show() override;
    /// Play: both pictures take taps.
    void Play() override;
    /// Pause: both pictures stop taking taps while paused.
    void Pause(bool value) override;
    /// The application goes to the background during play: the pause screen (not for a rewarded video).
    void OnApplicationPause(bool paused) override;

    /// The count of the level's play changed (a find in either picture).
    void RemainingChangedHandler(int remaining);
    /// A tap hit nothing in either picture, at canvas position `pos`.
    void MissedHandler(engine::Vector2 pos);
    /// The last difference was found: panel hidden, input held, the result 1.5 s later.
    void WinHandler();
    /// 1.5 s after the last find: input back, the controller's win.
    void OnWin();
    /// Either camera was placed: the zoom badge.
    void UpdateCameraHandler(engine::Vector3 pos, float orthographicSize);

    int RemainingCount() const { return _Remaining; }
    int TotalItemCount() const;
    int FoundCount() const override { return TotalItemCount() - _Remaining; }
    bool ZoomToHint(engine::Vector3 target) override;

    // The tutorials of the first levels.
    bool NeedTutorialTap() const override;
    bool NeedTutorialTap2() const override;
    bool NeedTutorialTap3() const override;
    bool NeedTutorialZoom() const override;
    bool NeedTutorialScroll() const;
    /// Schedules the tutorial cover (0.3 s) and the first tap pointer with its camera move (3.5 s).
    void UseTutorialHint();
    void ShowTutorialDlg();
    void ShowHintTutorial();
    void StartHintTutorial2() override;
    void StartZoomTutorial();
    void StartZoom2Tutorial() override;
    void StartScrollTutorial();

    /// Shows the invite button with its progress, or the share button once the invitations are done.
    void UpdateInvite();
    /// The share button: a picture of the screen and the share text to the share sheet; play waits
    /// until it has closed.
    void OnShare();
    bool IsPausedOnShare() const { return isPausedOnShare; }

    /// At the level start, once per launch holder: the required or the optional update message when the
    /// installed version is below the configured one; play waits for the answer.
    void ShowUpdatePrompt();
    enum class UpdatePrompt { None, Force, Optional };
    /// Which update message a launch shows: the required one when the installed version is below the
    /// stable one, else the optional one when it is below the last content version; an empty or
    /// unreadable configured version asks for nothing.
    static UpdatePrompt UpdatePromptFor(const std::string& stableVersion,
                                        const std::string& lastContentVersion,
                                        const std::string& installedVersion);
    /// The update message's answer: the store page when confirmed; play goes on.
    void OnUpdate(bool confirmUpdate);

private:
    void ShowRemaining();
    /// A star flies from the find at `from` (canvas coordinates) into this find's slot, which lights on
    /// arrival; without the flight (or during another) the slot lights at once.
    void FlyStar(engine::Vector2 from);

    int _Remaining = 0;
    bool isPausedOnShare = false;
    static inline engine::WeakRef<GameDifferencesDialog> _Instance;
};

}  // namespace game
