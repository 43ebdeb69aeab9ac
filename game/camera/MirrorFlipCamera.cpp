/*
 * Copies flipHorizontal to the camera's mirrorX on enabling, on each late update and on request,
 * and clears it on disabling.
 */
#include "game/camera/MirrorFlipCamera.h"

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"

namespace game {

void MirrorFlipCamera::Awake() {
    if (!camera) camera = GetComponent<engine::Camera>();
}

void MirrorFlipCamera::OnEnable() {
    Apply();
}

void MirrorFlipCamera::LateUpdate() {
    Apply();
}

void MirrorFlipCamera::OnDisable() {
    if (engine::Camera* cam = camera.Get()) cam->mirrorX = false;
}

void MirrorFlipCamera::SetFlipHorizontal(bool flip) {
    flipHorizontal = flip;
    // While disabled only the wish is stored, and OnEnable applies it later.
    if (isActiveAndEnabled()) Apply();
}

void MirrorFlipCamera::Apply() {
    if (engine::Camera* cam = camera.Get()) cam->mirrorX = flipHorizontal;
}

}  // namespace game
