/*
 * Captures the screen once the veil of the layer frozen last has been drawn, then paints that
 * picture in later frames in place of what it shows. Within a frame DrawStill runs first, Covered
 * and AfterDraw bracket each canvas graphic, and EndFrame closes; the static _CoverUntil and
 * _CamerasSettled carry the state between them. When a check on the picture fails it is dropped,
 * so the frame is drawn whole and can supply a new one.
 */
#include "engine/ui/Backdrop.h"

#include <algorithm>

#include "engine/core/Digest.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Backdrop::SetFreeze(bool freeze) {
    // Repeating the current state keeps the still and the layer's place in the freeze order.
    if (freeze == _Frozen) return;
    _Frozen = freeze;
    _Still.reset();
    std::erase_if(_Layers, [this](const WeakRef<Backdrop>& b) { return !b || b.Get() == this; });
    if (!freeze) return;
    _FrozenAt = ++_FreezeSequence;
    _Layers.push_back(this);
}

void Backdrop::OnEnable() {
    // From now on every frame notes whether the cameras stood still, so a freeze can take its still at once.
    RenderSystem::StillDrawer = &Backdrop::DrawStill;
    RenderSystem::StillDigest = &Backdrop::DigestStill;
    RenderSystem::StillPending = &Backdrop::StillPending;
}

void Backdrop::OnDisable() {
    SetFreeze(false);
}

void Backdrop::Invalidate() {
    for (const WeakRef<Backdrop>& b : _Layers)
        if (Backdrop* layer = b.Get()) layer->_Still.reset();
}

void Backdrop::DigestStill(Digest& digest) {
    digest.Add(_CamerasSettled);
    for (const WeakRef<Backdrop>& b : _Layers)
        if (const Backdrop* layer = b.Get()) {
            digest.Add(layer), digest.Add(layer->_Frozen), digest.Add(layer->_FrozenAt);
            // Adds the pointer, not the pixels: taking or dropping a still is enough to alter the
            // digest.
            digest.Add(layer->_Still.get());
        }
}

bool Backdrop::StillPending() {
    const Backdrop* top = Top();
    return top && !top->_Still;
}

const Graphic* Backdrop::Veil() const {
    return gameObject() ? gameObject()->GetComponent<Graphic>() : nullptr;
}

Backdrop* Backdrop::Top() {
    Backdrop* top = nullptr;
    // The highest _FrozenAt wins; inactive layers stay listed but are passed over.
    for (const WeakRef<Backdrop>& b : _Layers)
        if (Backdrop* layer = b.Get(); layer && layer->_Frozen && layer->isActiveAndEnabled() &&
                                       (!top || layer->_FrozenAt > top->_FrozenAt))
            top = layer;
    return top;
}

std::vector<Backdrop::CameraPose> Backdrop::Cameras() {
    std::vector<CameraPose> poses;
    for (const Camera* c : Camera::AllCameras())
        poses.push_back({c->transform().position(), c->orthographicSize, c->rect, c->mirrorX});
    return poses;
}

bool Backdrop::DrawStill(RenderDevice& device) {
    _CoverUntil = nullptr;
    std::vector<CameraPose> cameras = Cameras();
    // Runs even with nothing frozen. If a camera moves in frame 5 and rests in frame 6, the poses
    // first match in 6, whose picture becomes the still that frame 7 draws.
    _CamerasSettled = cameras == _LastCameras;
    _LastCameras = std::move(cameras);
    Backdrop* top = Top();
    if (!top || !top->_Still) return false;
    const Graphic* veil = top->Veil();
    // With a disabled veil, Covered would never meet its end marker and would hide every later
    // graphic.
    if (!veil || !veil->isActiveAndEnabled() || top->_Still->width() != Screen::width() ||
        top->_Still->height() != Screen::height() || top->_StillCameras != _LastCameras) {
        top->_Still.reset();
        return false;
    }
    const Rect full{0.f, 0.f, static_cast<float>(top->_Still->width()),
                    static_cast<float>(top->_Still->height())};
    device.DrawQuad(top->_Still.get(), full, full, false, false, Color::White(), BlendMode::Opaque);
    _CoverUntil = veil;
    return true;
}

bool Backdrop::Covered(const Graphic* graphic) {
    if (!_CoverUntil) return false;
    // Clears the marker yet returns true: the veil is already in the still, and the next graphic
    // is drawn.
    if (graphic == _CoverUntil) _CoverUntil = nullptr;
    return true;
}

void Backdrop::AfterDraw(const Graphic* graphic, RenderDevice& device) {
    if (_Layers.empty() || !_CamerasSettled) return;
    Backdrop* top = Top();
    if (!top || top->_Still || top->Veil() != graphic) return;
    // Read at this point, the pixels hold the veil and what was drawn before it, not the graphics
    // that follow.
    top->_Still = device.ReadPixels();
    top->_StillCameras = _LastCameras;
}

void Backdrop::EndFrame() {
    // The veil was not reached (hidden under a faded group): the still covered too much this once.
    if (_CoverUntil) Invalidate();
    _CoverUntil = nullptr;
}

}  // namespace engine
