#pragma once
// A full-screen background picture in the UI, sized to cover the camera's view whatever the screen's
// shape: it keeps its aspect and overflows on one axis. Without a sprite it hides itself. Applied at its
// first frame and again whenever the screen changes size.

#include <memory>

#include "engine/core/WeakRef.h"
#include "engine/scene/Component.h"

namespace engine {
class Camera;
class Image;
class Sprite;
}  // namespace engine

namespace game {

class UIBackImage : public engine::Component {
public:
    engine::WeakRef<engine::Image> Picture;  // the background image
    bool DoNotUseBackColor = false;          // keep the image's own tint instead of Globals::BackColor
    engine::WeakRef<engine::Camera> Camera;  // the view to cover (the main camera when not set)

    /// First frame: shows the picture's present sprite, when there is one.
    void Start() override;
    /// After each frame's updates: sizes the picture again when the screen has changed size.
    void LateUpdate() override;
    /// Shows `sprite` as the background, covering the view; none hides the component's object.
    void Setup(std::shared_ptr<engine::Sprite> sprite);

private:
    void Fit();
    int _AppliedWidth = -1, _AppliedHeight = -1;
};

}  // namespace game
