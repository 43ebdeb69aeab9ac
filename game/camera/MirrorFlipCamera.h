#pragma once
// Sits on a picture camera and, when flipHorizontal is set, makes it show its picture mirrored left to
// right. The engine camera mirrors both its drawing and its screen/world conversions, so a tap on the
// mirrored picture lands on what the player sees under the finger.

#include "engine/core/WeakRef.h"
#include "engine/scene/Component.h"

namespace engine {
class Camera;
}

namespace game {

class MirrorFlipCamera : public engine::Component {
public:
    engine::WeakRef<engine::Camera> camera;  // the camera this sits on, looked up at creation
    bool flipHorizontal = false;             // show the picture mirrored left to right (default off)

    /// Looks up the camera on the same object, at creation.
    void Awake() override;
    /// Brings the camera in line with flipHorizontal when the component is switched on.
    void OnEnable() override;
    /// Every frame before drawing: the camera's mirroring follows flipHorizontal.
    void LateUpdate() override;
    /// Switched off, the camera goes back to an unmirrored view.
    void OnDisable() override;

    /// Sets flipHorizontal and applies it to the camera at once (conversions in this frame already agree).
    void SetFlipHorizontal(bool flip);

private:
    void Apply();
};

}  // namespace game
