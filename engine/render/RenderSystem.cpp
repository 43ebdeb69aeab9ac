#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"

namespace engine {

namespace {

struct Overlay {
    int order;
    int token;
    RenderSystem::OverlayDrawer drawer;
};

std::vector<Overlay>& Overlays() {
    static std::vector<Overlay> list;
    return list;
}

struct Item {
    Renderer* renderer;
    int order;
    float z;
    int index;
};

Color Tint(Color base, const Material* m) {
    if (!m) return base;
    Color c = base * m->color();
    if (m->HasProperty(Material::OpacityId())) c.a *= std::clamp(m->GetFloat(Material::OpacityId()), 0.f, 1.f);
    return c;
}

BlendMode Blend(const Material* m) { return m ? m->blendMode : BlendMode::Alpha; }

// Screen point (y up) to device pixels (y down).
Vector2 ToDevice(const Camera& cam, Vector3 world, float screenH) {
    const Vector3 s = cam.WorldToScreenPoint(world);
    return {s.x, screenH - s.y};
}

void DrawSprite(RenderDevice& device, const Camera& cam, const SpriteRenderer& sr, const Rect& view, float screenH) {
    const Sprite* sprite = sr.sprite.get();
    if (!sprite || !sprite->texture()) return;
    const Texture& tex = *sprite->texture();
    const Material* mat = sr.activeMaterial();
    Color color = Tint(sr.color, mat);
    if (color.a <= 0.f) return;
    Rect b = sprite->bounds();
    float x0 = b.xMin(), x1 = b.xMax(), y0 = b.yMin(), y1 = b.yMax();
    if (sr.flipX) std::tie(x0, x1) = std::make_tuple(-x1, -x0);
    if (sr.flipY) std::tie(y0, y1) = std::make_tuple(-y1, -y0);
    const Rect r = sprite->rect();
    const float th = static_cast<float>(tex.height()), tw = static_cast<float>(tex.width());
    const Rect src{r.x, th - (r.y + r.height), r.width, r.height};
    const Transform& t = sr.transform();
    const float rot = std::fmod(std::fabs(t.rotationZ()), 360.f);
    if (rot < 1e-4f) {
        // Axis-aligned: one quad copy; mirrored axes (flip, negative scale, mirrored camera) become flips.
        const Vector2 a = ToDevice(cam, t.TransformPoint({x0, y0, 0}), screenH);
        const Vector2 c = ToDevice(cam, t.TransformPoint({x1, y1, 0}), screenH);
        Rect dst{std::min(a.x, c.x), std::min(a.y, c.y), std::fabs(c.x - a.x), std::fabs(c.y - a.y)};
        if (dst.xMax() < view.xMin() || dst.xMin() > view.xMax() || dst.yMax() < view.yMin() || dst.yMin() > view.yMax())
            return;
        const bool fx = (a.x > c.x) != sr.flipX;
        const bool fy = (a.y < c.y) != sr.flipY;
        device.DrawQuad(&tex, src, dst, fx, fy, color, Blend(mat));
        return;
    }
    const float u0 = (sr.flipX ? r.xMax() : r.xMin()) / tw, u1 = (sr.flipX ? r.xMin() : r.xMax()) / tw;
    const float v0 = 1.f - (sr.flipY ? r.yMax() : r.yMin()) / th, v1 = 1.f - (sr.flipY ? r.yMin() : r.yMax()) / th;
    std::vector<DeviceVertex> v(4);
    const Vector3 corners[4] = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
    const float us[4] = {u0, u1, u1, u0}, vs[4] = {v0, v0, v1, v1};
    for (int i = 0; i < 4; ++i) {
        const Vector2 p = ToDevice(cam, t.TransformPoint(corners[i]), screenH);
        v[static_cast<std::size_t>(i)] = {p.x, p.y, color, us[i], vs[i]};
    }
    device.DrawTriangles(&tex, v, {0, 1, 2, 0, 2, 3}, Blend(mat));
}

void DrawMesh(RenderDevice& device, const Camera& cam, const MeshRenderer& mr, float screenH) {
    const Mesh* mesh = mr.mesh.get();
    if (!mesh || mesh->vertices.empty()) return;
    if (!mesh->IsValid()) return;
    const Material* mat = mr.activeMaterial();
    const Color tint = Tint(Color::White(), mat);
    const Transform& t = mr.transform();
    std::vector<DeviceVertex> v(mesh->vertices.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        const Vector2 p = ToDevice(cam, t.TransformPoint(mesh->vertices[i]), screenH);
        const Color c = (mesh->colors.empty() ? Color::White() : mesh->colors[i]) * tint;
        const Vector2 uv = mesh->uv.empty() ? Vector2{} : mesh->uv[i];
        v[i] = {p.x, p.y, c, uv.x, 1.f - uv.y};
    }
    device.DrawTriangles(mat ? mat->mainTexture.get() : nullptr, v, mesh->triangles, Blend(mat));
}

// Whether the clearing cameras' viewports cover the whole screen (then the frame needs no clear of its own).
bool CamerasCoverScreen(const std::vector<Camera*>& cams) {
    for (int gy = 0; gy < 8; ++gy)
        for (int gx = 0; gx < 8; ++gx) {
            const Vector2 p{(gx + 0.5f) / 8.f, (gy + 0.5f) / 8.f};
            bool covered = false;
            for (const Camera* c : cams)
                if (c->clearFlags == CameraClearFlags::SolidColor && c->rect.Contains(p)) covered = true;
            if (!covered) return false;
        }
    for (const Camera* c : cams)
        if (c->clearFlags == CameraClearFlags::SolidColor && c->rect.x <= 0.f && c->rect.y <= 0.f &&
            c->rect.xMax() >= 1.f && c->rect.yMax() >= 1.f)
            return true;
    return false;  // partial rectangles may leave thin gaps between them
}

}  // namespace

void RenderSystem::SetDevice(RenderDevice* device) { _Device = device; }

void RenderSystem::DrawFrame() {
    if (_Device) DrawFrame(*_Device);
}

void RenderSystem::DrawCamera(RenderDevice& device, const Camera& cam) {
    const float screenH = static_cast<float>(Screen::height());
    const Rect pr = cam.pixelRect();
    const int x = static_cast<int>(std::lround(pr.x));
    const int y = static_cast<int>(std::lround(screenH - pr.yMax()));
    const int w = static_cast<int>(std::lround(pr.xMax())) - x;
    const int h = static_cast<int>(std::lround(screenH - pr.y)) - y;
    if (w <= 0 || h <= 0) return;
    device.SetClip(x, y, w, h);
    if (cam.clearFlags == CameraClearFlags::SolidColor) device.Clear(cam.backgroundColor);
    const Rect view{static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h)};

    std::vector<Item> items;
    int index = 0;
    ForEachGameObject([&](GameObject& g) {
        if (!g.activeInHierarchy()) return;
        const bool visible = g.layer() >= 0 && g.layer() < 32 && (cam.cullingMask >> g.layer()) & 1u;
        if (!visible) return;
        for (std::size_t i = 0; i < g.componentCount(); ++i) {
            auto* r = dynamic_cast<Renderer*>(g.GetComponentAt(i));
            if (r && r->enabled()) items.push_back({r, r->sortingOrder, g.transform().position().z, index++});
        }
    });
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.z != b.z) return a.z > b.z;
        return a.index < b.index;
    });
    for (const Item& it : items) {
        if (auto* sr = dynamic_cast<SpriteRenderer*>(it.renderer))
            DrawSprite(device, cam, *sr, view, screenH);
        else if (auto* mr = dynamic_cast<MeshRenderer*>(it.renderer))
            DrawMesh(device, cam, *mr, screenH);
    }
    device.SetClip(0, 0, 0, 0);
}

void RenderSystem::DrawFrame(RenderDevice& device) {
    Screen::SetSize(device.width(), device.height());
    const auto cams = Camera::AllCameras();
    device.SetClip(0, 0, 0, 0);
    if (!CamerasCoverScreen(cams)) device.Clear(emptyColor);
    for (const Camera* cam : cams) DrawCamera(device, *cam);
    device.SetClip(0, 0, 0, 0);
    auto overlays = Overlays();
    for (auto& o : overlays) o.drawer(device);
}

int RenderSystem::AddOverlay(int order, OverlayDrawer drawer) {
    static int next = 0;
    const int token = ++next;
    auto& list = Overlays();
    list.push_back({order, token, std::move(drawer)});
    std::stable_sort(list.begin(), list.end(), [](const Overlay& a, const Overlay& b) { return a.order < b.order; });
    return token;
}

void RenderSystem::RemoveOverlay(int token) {
    std::erase_if(Overlays(), [token](const Overlay& o) { return o.token == token; });
}

std::shared_ptr<Texture> RenderSystem::ReadFrame() { return _Device ? _Device->ReadPixels() : nullptr; }

}  // namespace engine
