#pragma once
// The level launch: picks the level to play next (the profile's Level, or a random replay once every
// level is done), sets it up in GameOptions and launches it through the clean-up scene into the game
// scene. One live instance, reached through Instance().

#include "engine/core/WeakRef.h"
#include "engine/scene/Component.h"

namespace game {

class GameAPI : public engine::Component {
public:
    /// The live instance, or null.
    static GameAPI* Instance() { return _Instance.Get(); }

    /// A level chosen on the command line (--level N): the first launch opens it, without the title's
    /// wait; -1 for none.
    static inline int StartLevel = -1;

    int previousRandom = -1;        // level index to avoid in the next random pick
    bool NeedShowUpdateDLG = true;  // the update messages may still be shown by this instance

    /// Becomes Instance; touch input takes several fingers exactly when zoom is on (HogRules::UseZoom).
    void Awake() override;
    /// Clears Instance when it is this one.
    void OnDestroy() override;

    /// Picks the next level, sets it up and launches it (start-up calls this once).
    void OnPlay();
    /// Launches the level already set up: saves the profile, then one frame later goes through the
    /// clean-up scene to the game scene.
    void LoadHog();

    /// The level OnPlay picks: `level` (the first not completed) until all of `levelCount` are done,
    /// then a random one of all levels other than `previous` (with a single level, that level).
    static int PickLevel(int level, int levelCount, bool allCompleted, int previous);

private:
    engine::Coroutine LoadHogSequence();

    static inline engine::WeakRef<GameAPI> _Instance;
};

}  // namespace game
