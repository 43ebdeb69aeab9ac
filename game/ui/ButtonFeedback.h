#pragma once
// Press feedback of a button: while pressed the button shows its pressed sprite (the face sunk onto its
// lip) and shrinks a little; without a pressed sprite it darkens. Released or left, it comes back.

#include <memory>

#include "engine/core/WeakRef.h"
#include "engine/scene/Component.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerExitHandler.h"
#include "engine/ui/IPointerUpHandler.h"

namespace engine {
class Image;
class Sprite;
}  // namespace engine

namespace game {

class ButtonFeedback : public engine::Component,
                       public engine::IPointerDownHandler,
                       public engine::IPointerUpHandler,
                       public engine::IPointerExitHandler {
public:
    engine::WeakRef<engine::Image> Target;    // the button's face
    std::shared_ptr<engine::Sprite> Normal;   // face at rest
    std::shared_ptr<engine::Sprite> Pressed;  // face pressed (optional)
    float PressedScale = 0.96f;               // scale while pressed

    /// Whether the button is held down now.
    bool IsPressed() const { return _Pressed; }

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnPointerExit(engine::PointerEventData& eventData) override;
    /// A button hidden while held comes back released.
    void OnDisable() override { Release(); }

private:
    void Release();
    bool _Pressed = false;
};

}  // namespace game
