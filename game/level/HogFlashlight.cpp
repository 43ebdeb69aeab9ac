/*
 * Draws the dark as one eight-vertex mesh: four bands around a square window whose texture has a
 * clear disc. Initialize needs the renderer taken in Awake; it stores the camera, sets up the
 * material, lets Build work out bounds, offset and radius, then calls SetPosition to place the
 * light. LateUpdate compares the camera with the view Build recorded and repeats Build and
 * SetPosition on a change. Grow and Shrink only set the state and timer; Update then drives the
 * material's opacity.
 */
#include "game/level/HogFlashlight.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"

namespace game {

namespace {

// Bands below, left of, above and right of the window, then the window itself.
constexpr int kTriangles[30] = {0, 1, 2, 1, 2, 3, 0, 2, 6, 6, 2, 4, 6, 4, 7,
                                7, 4, 5, 1, 7, 3, 3, 7, 5, 2, 3, 4, 3, 5, 4};
// Each overlay corner shares the UV of the nearest window corner, so a band samples only the
// texture's border, which is opaque.
constexpr float kUVs[8][2] = {{0, 0}, {1, 0}, {0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 1}, {1, 1}};

}  // namespace

std::shared_ptr<engine::Texture> HogFlashlight::LightTexture() {
    // White with the dark in alpha (the vertex colours make it black): fully clear inside 40 % of the
    // light's radius, easing to opaque at the rim, which is where the window's edges meet the bands.
    static std::weak_ptr<engine::Texture> shared;
    // The weak reference lets overlays share one texture while something still holds it; after the
    // last owner lets go, the next call builds it again.
    if (auto texture = shared.lock()) return texture;
    constexpr int kSize = 256;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kSize) * kSize * 4);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // The half texel samples pixel centres, which keeps the disc symmetric: x = 0 and x =
            // 255 lie equally far from the middle.
            const float u = (static_cast<float>(x) + 0.5f) / kSize - 0.5f;
            const float v = (static_cast<float>(y) + 0.5f) / kSize - 0.5f;
            const float d = std::sqrt(u * u + v * v) / 0.5f;  // 1 at the rim
            // At d = 0.7, t is 0.5 and the smoothstep below gives about half alpha; the corners,
            // where d exceeds 1, clamp to opaque.
            const float t = std::clamp((d - 0.4f) / 0.6f, 0.f, 1.f);
            const float a = t * t * (3.f - 2.f * t);
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * kSize + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<std::uint8_t>(std::lround(a * 255.f));
        }
    }
    auto texture = std::make_shared<engine::Texture>(std::move(rgba), kSize, kSize);
    shared = texture;
    return texture;
}

void HogFlashlight::Awake() {
    auto* renderer = gameObject()->GetComponent<engine::MeshRenderer>();
    if (!renderer) renderer = gameObject()->AddComponent<engine::MeshRenderer>();
    _Renderer = renderer;
    _OpacityID = engine::Material::PropertyToID("_Opacity");
}

void HogFlashlight::Initialize(engine::Camera* worldCamera) {
    if (!worldCamera) {
        engine::Log::Error("Flashlight without a camera <" + name() + ">");
        return;
    }
    _WorldCamera = worldCamera;
    engine::MeshRenderer* renderer = _Renderer.Get();
    // A material already on the renderer is kept as it is.
    if (renderer && !renderer->sharedMaterial()) {
        auto material = std::make_shared<engine::Material>("FlashlightOverlay");
        material->mainTexture = LightTexture();
        material->opacityUncovers = true;
        renderer->SetSharedMaterial(std::move(material));
    }
    // Build must come first: the lines below use the _Offset it sets.
    Build(worldCamera);
    // SetPosition adds the offset back, so it is subtracted here to land the spot on the view's
    // centre. The pointed position is then 35 % of the way up the view: half its height less 0.3
    // of its half-height.
    const engine::Vector3 origin = worldCamera->transform().position();
    const engine::Vector3 pointed =
        worldCamera->WorldToScreenPoint({origin.x - _Offset.x, origin.y - _Offset.y, 0.f});
    SetPosition({pointed.x, pointed.y});
}

void HogFlashlight::Build(engine::Camera* camera) {
    // Sized from the camera's own view, so any screen shape (16:9, 19.5:9, 21:9, a half-screen
    // viewport) is covered; centred on the camera.
    const float s = camera->orthographicSize;
    // A half-height of 5 at 16:9 gives a view 10 high and about 17.8 wide.
    const float h = 2.f * s;
    const float w = h * camera->aspect();
    const engine::Vector3 c = camera->transform().position();
    _Min = {c.x - w / 2.f, c.y - h / 2.f, 0.f};
    _Max = {c.x + w / 2.f, c.y + h / 2.f, 0.f};
    if (AlsoCover.width > 0.f && AlsoCover.height > 0.f) {
        _Min = {std::min(_Min.x, AlsoCover.xMin()), std::min(_Min.y, AlsoCover.yMin()), 0.f};
        _Max = {std::max(_Max.x, AlsoCover.xMax()), std::max(_Max.y, AlsoCover.yMax()), 0.f};
    }
    _Offset = {0.f, 0.3f * s, 0.f};
    // LateUpdate compares the camera with these values to tell whether the overlay still fits.
    _BuiltPosition = c;
    _BuiltSize = s;
    _BuiltAspect = camera->aspect();

    // Created once: UVs, triangles and colours do not depend on the view, so a rebuild only moves
    // vertices.
    if (!_Mesh) {
        _Mesh = std::make_shared<engine::Mesh>();
        _Mesh->name = gameObject()->name();
        _Mesh->vertices.resize(8);
        _Mesh->uv.resize(8);
        for (int i = 0; i < 8; ++i) _Mesh->uv[static_cast<std::size_t>(i)] = {kUVs[i][0], kUVs[i][1]};
        _Mesh->triangles.assign(std::begin(kTriangles), std::end(kTriangles));
        _VertColors.fill(engine::Color::Black());
        _Mesh->colors.assign(_VertColors.begin(), _VertColors.end());
        if (engine::MeshRenderer* renderer = _Renderer.Get()) renderer->mesh = _Mesh;
    }
    // Runs last because it takes the radius from the new view height and writes the vertices from
    // the new bounds.
    SetRaidus(RelativeRadius);
}

void HogFlashlight::SetRaidus(float relativeAmount) {
    const engine::Camera* camera = _WorldCamera.Get();
    if (!camera) return;
    // The doubled half-height is the full view height: 0.3 with a half-height of 5 gives a radius
    // of 3.
    _Radius = 2.f * relativeAmount * camera->orthographicSize;
    UpdateMesh();
}

void HogFlashlight::UpdateColors(float alpha) {
    _VertColors.fill(engine::Color(0.f, 0.f, 0.f, alpha));
    if (_Mesh) _Mesh->colors.assign(_VertColors.begin(), _VertColors.end());
}

void HogFlashlight::UpdateMesh() {
    if (!_Mesh) return;
    const float cx = _Center.x, cy = _Center.y, r = _Radius;
    // The order must match kTriangles and kUVs: the overlay's bottom corners, the window's four
    // corners, then the overlay's top corners.
    _Vertices = {engine::Vector3{_Min.x, _Min.y, 0.f},
                 {_Max.x, _Min.y, 0.f},
                 {cx - r, cy - r, 0.f},
                 {cx + r, cy - r, 0.f},
                 {cx - r, cy + r, 0.f},
                 {cx + r, cy + r, 0.f},
                 {_Min.x, _Max.y, 0.f},
                 {_Max.x, _Max.y, 0.f}};
    _Mesh->vertices.assign(_Vertices.begin(), _Vertices.end());
}

void HogFlashlight::SetPosition(engine::Vector2 center) {
    const engine::Camera* camera = _WorldCamera.Get();
    if (!camera) return;
    center.x = std::clamp(center.x, 0.f, static_cast<float>(engine::Screen::width()));
    center.y = std::clamp(center.y, 0.f, static_cast<float>(engine::Screen::height()));
    // The clamped value is stored, so a drag past the screen's edge does not pile up and the light
    // turns back at once.
    _UICenter = center;
    const engine::Vector3 world = camera->ScreenToWorldPoint({center.x, center.y, 0.f});
    _Center = {world.x + _Offset.x, world.y + _Offset.y, 0.f};
    UpdateMesh();
}

void HogFlashlight::SetDeltaPosition(engine::Vector2 delta) {
    SetPosition(_UICenter + delta);
}

void HogFlashlight::Center(engine::Vector2 value) {
    // The next SetPosition, or a rebuild in LateUpdate, takes the spot back to the pointed
    // position.
    _Center = {value.x, value.y, 0.f};
    UpdateMesh();
}

bool HogFlashlight::InRadius(engine::Vector2 pos, float multiplier) const {
    if (_State != State::Normal) return true;
    const engine::Camera* camera = _WorldCamera.Get();
    if (!camera) return true;  // no light yet: nothing is hidden
    const engine::Vector3 p = camera->ScreenToWorldPoint({pos.x, pos.y, 0.f});
    const float dx = p.x - _Center.x, dy = p.y - _Center.y;
    // The multiplier scales the squared radius, so 4 doubles the reach: a radius of 3 then accepts
    // taps up to 6 units away.
    return dx * dx + dy * dy <= _Radius * _Radius * multiplier;
}

void HogFlashlight::Grow() {
    _State = State::Grow;
    _AnimTimer = 0.f;
}

void HogFlashlight::Shrink() {
    _State = State::Shrink;
    _AnimTimer = 0.f;
}

void HogFlashlight::SetOpacity(float value) {
    if (engine::MeshRenderer* renderer = _Renderer.Get()) renderer->material().SetFloat(_OpacityID, value);
}

void HogFlashlight::Update() {
    if (_State != State::Grow && _State != State::Shrink) return;
    // Capping the timer makes the last step land exactly on 1 or 0, however long the frame was.
    _AnimTimer = std::min(_AnimTimer + engine::Time::DeltaTime(), AnimTime);
    const bool grow = _State == State::Grow;
    // The factor 2 is 1 / AnimTime, so the two must change together.
    SetOpacity(grow ? 2.f * _AnimTimer : 1.f - 2.f * _AnimTimer);
    if (_AnimTimer >= AnimTime) _State = grow ? State::Big : State::Normal;
}

void HogFlashlight::LateUpdate() {
    engine::Camera* camera = _WorldCamera.Get();
    if (!camera || !_Mesh) return;
    const engine::Vector3 p = camera->transform().position();
    if (p.x == _BuiltPosition.x && p.y == _BuiltPosition.y && camera->orthographicSize == _BuiltSize &&
        camera->aspect() == _BuiltAspect)
        return;
    Build(camera);
    // Needed after Build because the offset and the screen-to-world mapping have changed; it also
    // clamps the pointed position to the current screen size.
    SetPosition(_UICenter);
}

}  // namespace game
