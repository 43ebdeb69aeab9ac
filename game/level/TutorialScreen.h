#pragma once
// What the tutorial pointers ask of the play screen: whether the step they show is still to be done,
// and the start of the next step of the chain. The differences screen implements it; the pointers find
// the live screen through LevelHooks::CurrentGameDialog.

namespace game {

class TutorialScreen {
public:
    virtual ~TutorialScreen() = default;

    /// First level, nothing found yet: the tap pointer over the first item stays.
    virtual bool NeedTutorialTap() const = 0;
    /// First level, one difference found: the second tap pointer stays.
    virtual bool NeedTutorialTap2() const = 0;
    /// Second level, the zoom tutorial's item not yet found: the tap pointer over it stays.
    virtual bool NeedTutorialTap3() const = 0;
    /// Second level, nothing found and the camera not fully zoomed in: the pinch pointer stays.
    virtual bool NeedTutorialZoom() const = 0;
    /// Shows the second tap pointer and aims the camera at it.
    virtual void StartHintTutorial2() = 0;
    /// Shows the tap pointer over the zoom tutorial's item and zooms the camera in on it.
    virtual void StartZoom2Tutorial() = 0;

    /// The live play screen when it runs the tutorials, or null.
    static TutorialScreen* Current();
};

}  // namespace game
