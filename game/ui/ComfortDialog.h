#pragma once
// The comfort settings: the overview map, left-handed play, colour-blind-safe marks, larger text, less
// motion and the tap tolerance, each a row with its caption and a button that shows the choice and
// changes it (on and off, or off, small, medium, large in turn). Every change is saved at once and
// takes effect at once. It opens over the pause dialog and closes back to it.

#include "engine/core/WeakRef.h"
#include "game/profile/LanguageType.h"
#include "game/ui/DialogAnimated.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class ComfortDialog : public DialogAnimated {
public:
    /// The setting of each row, in order.
    enum class Row {
        OverviewMap,
        LeftHanded,
        ColourBlindMarks,
        LargerText,
        ReducedMotion,
        TapTolerance,
        Count
    };

    /// The live dialog, or null.
    static ComfortDialog* Instance() { return _Instance.Get(); }
    /// Builds the dialog, hidden, under a dialog layer.
    static ComfortDialog* Build(engine::GameObject* layer);
    /// Builds it below the layer's message box, so the messages it opens come over it.
    static ComfortDialog* BuildInPlace(engine::GameObject* layer);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    /// Opens it with the current choices shown.
    void Show() override;
    /// The close button and the back key.
    void OnClose();
    void CloseDialog() override { OnClose(); }
    void AcceptDialog() override { OnClose(); }

    /// The row's button was pressed: the next choice, saved.
    void Toggle(Row row);
    /// The caption of a row's button now ("On", "Small"...), for tests.
    std::string ChoiceText(Row row) const;

private:
    void Refresh();
    void LanguageChangedHandler(LanguageType language);

    engine::WeakRef<engine::Text> _Choice[static_cast<int>(Row::Count)];
    static inline engine::WeakRef<ComfortDialog> _Instance;
};

}  // namespace game
