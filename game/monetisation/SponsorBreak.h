#pragma once
// The desktop's rewarded video: a full-screen "sponsor break" of the game's own, drawn over everything
// with the UI kit. A card with the game's title plays a short animation (a bulb bobbing while five stars
// light up one after another, a progress bar filling) for the video's length, with the seconds left in a
// badge. A small close button comes up after SkipAfterSeconds and ends the break early, without the
// reward; at the end the reward is earned and the badge turns into the close button. Escape acts as the
// close button that is showing. UI input below is blocked while the break is up.
//
// It is the player of the desktop ad service (Install); the service does the rest of the protocol.

#include <vector>

#include "engine/core/WeakRef.h"
#include "engine/scene/Component.h"
#include "engine/sdk/DesktopAdMediation.h"

namespace engine {
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class SponsorBreak : public engine::Component {
public:
    static constexpr int SortingOrder = 1000;  // over every other canvas
    static constexpr float SkipAfterSeconds = 3.f;
    static constexpr int Stars = 5;

    /// The break on screen, or null.
    static SponsorBreak* Instance() { return _Instance.Get(); }
    /// Makes the desktop ad service show its videos with this break.
    static void Install();
    /// Puts a break for `video` over the active scene; false when one is already up.
    static bool Play(const engine::DesktopAdMediation::Video& video);

    /// Every frame: the countdown, the animation, the close buttons, the Escape key.
    void Update() override;
    /// A break that goes before it was closed (its scene went) counts as closed early.
    void OnDestroy() override;

    /// The close button: ends the break (with the reward only once the video has played to its end).
    void OnClose();
    /// A tap on the card.
    void OnCardClick();

    float Remaining() const;
    bool Completed() const { return _Completed; }

private:
    void Build();
    void Refresh();
    void Finish();

    engine::DesktopAdMediation::Video _Video;
    float _Elapsed = 0.f;
    bool _Completed = false;
    bool _Closed = false;
    bool _Blocking = false;
    engine::WeakRef<engine::Text> _CountText;
    engine::WeakRef<engine::GameObject> _Badge, _CloseButton, _SkipButton;
    engine::WeakRef<engine::RectTransform> _Bulb, _Fill, _Glow;
    std::vector<engine::WeakRef<engine::GameObject>> _LitStars;
    std::vector<engine::WeakRef<engine::RectTransform>> _StarSlots;
    float _FillWidth = 0.f;
    static inline engine::WeakRef<SponsorBreak> _Instance;
};

}  // namespace game
