#pragma once
// The hidden debug panel of development builds: it opens when a finger (or the held mouse) stays still
// for `showTime` seconds, or with F12 on the desktop, and jumps to a chosen level. The level number is
// typed on the panel's own keypad; the UI switch shows the play screen's HUD and the first picture's
// camera in its normal place, or hides the HUD and lets that camera fill the screen (for clean shots).

#include <string>

#include "engine/core/Math.h"
#include "engine/core/WeakRef.h"
#include "engine/scene/Component.h"
#include "game/common/StringCreator.h"

namespace engine {
class Camera;
class Canvas;
class GameObject;
class Scene;
class Text;
}  // namespace engine

namespace game {

class DebugPanel : public engine::Component {
public:
    engine::WeakRef<engine::Text> inputField;       // the typed level number
    engine::WeakRef<engine::Text> levelsLabel;      // the prompt, or "Invalid Value"
    engine::WeakRef<engine::Text> uiToggleCaption;  // caption of the UI switch
    bool uiEnabledToggle = true;                    // the UI switch: HUD and camera placement as in play
    engine::WeakRef<engine::GameObject> button;     // apply
    engine::WeakRef<engine::GameObject> closeButton;
    engine::WeakRef<engine::GameObject> uiCamera;            // what the UI switch shows and hides (the HUD)
    engine::WeakRef<engine::Camera> worldCamera;             // the first picture's camera
    engine::WeakRef<engine::GameObject> debugPanelUiHandle;  // the panel's root
    float showTime = 3.f;   // seconds a pointer must stay still to open the panel
    bool keyOpens = false;  // F12 opens the panel (development builds on the desktop)

    static constexpr int MaxDigits = 4;  // longest level number the keypad takes

    /// Builds the panel on its own canvas over everything in `scene`, hidden, for the level's first
    /// camera and the HUD object (either may be null).
    static DebugPanel* Build(engine::Scene& scene, engine::Camera* camera, engine::GameObject* hud);

    /// Creation: the panel hidden, its prompt written.
    void Awake() override;
    /// First enabled: the camera's placement is kept now and again 5 s of real time later, once the play
    /// screen has laid its cameras out.
    void OnEnable() override;
    /// Every frame: F12, and a pointer held still for showTime, open the panel.
    void Update() override;

    /// The prompt "Select level from 0 to " and the last level index.
    void ResetLabel();
    void SetLabelText(const std::string& str);
    /// The typed text changed: the prompt for a level of the list, else "Invalid Value".
    void OnInputFieldValueChanged(const std::string& value);
    /// Apply: the UI switch takes effect; a valid level other than the profile's is launched; the panel
    /// closes.
    void OnApplyHandler();
    /// The keypad: a digit typed, the last one taken back, all cleared.
    void TypeDigit(int digit);
    void Backspace();
    void ClearInput();
    /// The UI switch pressed.
    void ToggleUi();
    void Close();
    void Show();
    bool IsShown() const;

    /// Whether `value` is a whole number naming a level of the list; `level` receives it.
    static bool ParseLevel(const std::string& value, int& level);

private:
    engine::Coroutine KeepCameraRect();
    void SetInput(std::string value);
    void Launch(int level);
    engine::Coroutine LaunchSequence();

    engine::Rect _startCameraRect{0.f, 0.f, 1.f, 1.f};
    engine::Vector2 _oldMousePosition;
    float _actualShowTime = 0.f;
    std::string _input;
    static inline StringCreator _stringCreator{50};
};

}  // namespace game
