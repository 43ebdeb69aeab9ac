/*
 * Converts points between world, viewport and screen space for an orthographic view, and picks the
 * camera that counts as the main one. Viewport space is the middle step: conversions between world
 * and screen chain through it, so the mirroring is handled there alone. The viewport's pixel size
 * is worked out from Screen on each call, so no cached size has to be refreshed.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"

namespace engine {

Rect Camera::pixelRect() const {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}

float Camera::aspect() const {
    // A viewport without height gives 1 instead of a division by zero.
    const Rect p = pixelRect();
    return p.height > 0.f ? p.width / p.height : 1.f;
}

Rect Camera::worldRect() const {
    // Without a game object the camera counts as standing at the origin.
    const Vector3 c = gameObject() ? transform().position() : Vector3{};
    const float hh = orthographicSize, hw = orthographicSize * aspect();
    return {c.x - hw, c.y - hh, 2.f * hw, 2.f * hh};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Vector3 c = gameObject() ? transform().position() : Vector3{};
    const float hh = orthographicSize, hw = orthographicSize * aspect();
    // With the camera at x = 0 and a half-width of 10, world x = 5 gives 5 / 20 + 0.5 = 0.75, or
    // 0.25 when mirrored. A view of no extent maps everything to the centre.
    float u = hw != 0.f ? (world.x - c.x) / (2.f * hw) + 0.5f : 0.5f;
    const float v = hh != 0.f ? (world.y - c.y) / (2.f * hh) + 0.5f : 0.5f;
    if (mirrorX) u = 1.f - u;
    return {u, v, world.z - c.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    const Vector3 c = gameObject() ? transform().position() : Vector3{};
    const float hh = orthographicSize, hw = orthographicSize * aspect();
    // The flip is undone before scaling, which keeps this the inverse of WorldToViewportPoint.
    const float u = mirrorX ? 1.f - viewport.x : viewport.x;
    return {c.x + (u - 0.5f) * 2.f * hw, c.y + (viewport.y - 0.5f) * 2.f * hh, c.z + viewport.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
    const Rect p = pixelRect();
    return {p.width != 0.f ? (screen.x - p.x) / p.width : 0.f,
            p.height != 0.f ? (screen.y - p.y) / p.height : 0.f, screen.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
    const Rect p = pixelRect();
    return {p.x + viewport.x * p.width, p.y + viewport.y * p.height, viewport.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Camera* Camera::main() {
    // A disabled main camera is passed over but stays tagged, so it is chosen again once enabled.
    if (Camera* c = _Main.Get(); c && c->isActiveAndEnabled()) return c;
    auto all = AllCameras();
    return all.empty() ? nullptr : all.front();
}

void Camera::SetAsMain() {
    _Main = this;
}

std::vector<Camera*> Camera::AllCameras() {
    std::vector<Camera*> out;
    for (Camera* c : FindObjectsOfType<Camera>())
        if (c->isActiveAndEnabled()) out.push_back(c);
    // Stable, so cameras of equal depth keep the order in which they were found.
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

}  // namespace engine
