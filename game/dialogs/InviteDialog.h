#pragma once
// The invitation goal: the player shares an invitation with friends; a share that looks completed
// counts, shown as one more lit star, and reaching the goal earns hints once. The player counts as the
// first of MaxInvite, so the row shows InviteCount + 1 stars.
//
// Whether a share was sent is judged by the return: a share sheet that kept the game in the
// background for more than 6 seconds of real time counts, a quicker return does not.

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/WeakRef.h"
#include "game/ui/ModalDialog.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class InviteDialog : public ModalDialog {
public:
    /// Seconds in the background after which a share counts as sent.
    static constexpr float ShareCountsAfter = 6.f;

    engine::WeakRef<engine::Text> inviteText;                       // the invite button's caption
    std::vector<engine::WeakRef<engine::GameObject>> invitedStars;  // the lit stars, in order
    float timeStartShare = 0.f;  // real time when the last invitation share was opened
    bool inviteStarted = false;  // an invitation share is open and not yet judged

    /// Raised after an invitation counted (the play screen refreshes its invite progress).
    engine::Event<> UpdateInviteEvent;

    /// The live invite dialog, or null.
    static InviteDialog* Instance() { return _Instance.Get(); }

    /// Creation: the dialog step, the instance, the caption and the stars.
    void Awake() override;
    void OnDestroy() override;
    /// Opens the dialog with the stars and the caption as the profile has them.
    void Show() override;
    /// The invite button: once the goal is reached only closes; otherwise opens an invitation share.
    void OnInvite();
    /// The close button and the back key: the close request, then "close" reported.
    void OnResume() override;
    /// Coming back from the background judges an open invitation share.
    void OnApplicationPause(bool paused) override;
    /// Counts one invitation: a star, the report, at the goal the hints (saved at once), the refresh.
    void InviteCounted();

private:
    void Refresh();
    static int MaxInvite();
    static inline engine::WeakRef<InviteDialog> _Instance;
};

}  // namespace game
