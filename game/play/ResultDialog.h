#pragma once
// The dialog that ends a won level: records the progress and saves it, reports the completed level,
// names the next level on its continue button (or offers random play once every level is done) and,
// for players past the first levels, shows a like counter for the picture. Continue starts the next
// level; the back key quits the game.

#include <functional>

#include "engine/core/WeakRef.h"
#include "game/ui/DialogAnimated.h"

namespace engine {
class Animation;
class GameObject;
class SkeletonAnimation;
class Text;
class TrackEntry;
}  // namespace engine

namespace game {

class ParticleAnimationComponent;
class UISwitch;

class ResultDialog : public DialogAnimated {
public:
    engine::WeakRef<engine::Text> Title;                // "level complete"
    engine::WeakRef<engine::Text> soonTitle;            // "all levels complete"
    engine::WeakRef<engine::Text> CurrentLevelCaption;  // the completed level's number
    engine::WeakRef<engine::GameObject> commonRegionTitle, soonRegionTitle;
    engine::WeakRef<engine::GameObject> OkButtonAndroid;  // continue
    engine::WeakRef<engine::Text> OkCaptionAndroid;
    engine::WeakRef<engine::Text> FakeLikeCaption;
    engine::WeakRef<UISwitch> FakeLikeToggle;  // with its clip player ("like", "unlike")
    engine::WeakRef<engine::Animation> FakeLikeAnim;
    engine::WeakRef<engine::SkeletonAnimation> SkeletonAnim;  // the celebrating mascot (optional)
    engine::WeakRef<ParticleAnimationComponent> Confetti;     // its confetti burst (optional)

    /// The number of configured levels (n) and the play time of the level just won.
    int LevelCount = 0;
    float GameTime = 0.f;
    /// Told the index of the level to start when the player continues; it sets the level up, saves and
    /// launches it (the game's level launch).
    std::function<void(int)> PlayLevel;

    /// Off for a designer's look at the dialog: the profile is neither raised nor saved.
    bool RecordProgress = true;

    int RandomLike = 0;
    bool Liked = false;

    static ResultDialog* Instance() { return _Instance.Get(); }
    /// Builds the dialog, hidden, under the dialog layer of a play scene's canvas.
    static ResultDialog* Build(engine::GameObject* layer);

    /// Creation: the dialog step, the instance and the titles' texts.
    void Awake() override;
    /// First enabled: hidden until a win shows it.
    void OnEnable() override;
    void OnDestroy() override;
    /// Shows the result of the level in GameOptions: progress and save, captions, report, like counter.
    void Show() override;
    /// The continue button: ignored while the dialog opens.
    void OnOK();
    /// The like button: flips the switch and the count, reported once.
    void OnFakeLike();
    /// Starts the next level (in order, or a random one once all are done).
    void OnPlay();
    /// The mascot's entrance ended: its idle loop from now on.
    void TrackEndAnimationHandler(engine::TrackEntry& trackEntry);
    /// Back key: quits the game.
    void CloseDialog() override;

private:
    static inline engine::WeakRef<ResultDialog> _Instance;
};

}  // namespace game
