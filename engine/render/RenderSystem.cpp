#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <unordered_set>
#include <vector>

#include "engine/core/Digest.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameElements.h"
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
    RenderSystem::OverlayDigest digest;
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
    int layer;
};

// Every enabled renderer of an active object, in drawing order (sorting order, then farther first, then
// the scene's order). A camera draws those on its layers: the walk and the sort are made once a frame.
void CollectItems(std::vector<Item>& items) {
    items.clear();
    int index = 0;
    ForEachGameObject([&](GameObject& g) {
        if (!g.activeInHierarchy()) return;
        const int layer = g.layer();
        if (layer < 0 || layer >= 32) return;
        for (std::size_t i = 0; i < g.componentCount(); ++i) {
            auto* r = dynamic_cast<Renderer*>(g.GetComponentAt(i));
            if (r && r->enabled())
                items.push_back({r, r->sortingOrder, g.transform().position().z, index++, layer});
        }
    });
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.z != b.z) return a.z > b.z;
        return a.index < b.index;
    });
}

// The frame's items as DrawFrame collected them; empty outside it.
std::vector<Item>& FrameItems() {
    static std::vector<Item> items;
    return items;
}
bool frameItemsCollected = false;

Color Tint(Color base, const Material* m) {
    if (!m) return base;
    Color c = base * m->color();
    if (m->HasProperty(Material::OpacityId())) {
        const float o = std::clamp(m->GetFloat(Material::OpacityId()), 0.f, 1.f);
        c.a *= m->opacityUncovers ? 1.f - o : o;
    }
    return c;
}

BlendMode Blend(const Material* m) {
    return m ? m->blendMode : BlendMode::Alpha;
}

}  // namespace

bool CropToView(Rect& dst, Rect& src, bool flipX, bool flipY, const Rect& view) {
    const float x0 = std::max(dst.xMin(), view.xMin()), x1 = std::min(dst.xMax(), view.xMax());
    const float y0 = std::max(dst.yMin(), view.yMin()), y1 = std::min(dst.yMax(), view.yMax());
    if (x1 <= x0 || y1 <= y0 || dst.width <= 0.f || dst.height <= 0.f) return false;
    // Texels per pixel on each axis; a flipped axis maps the destination's left (top) to the source's right
    // (bottom).
    const float sx = src.width / dst.width, sy = src.height / dst.height;
    const float l = (x0 - dst.xMin()) * sx, r = (dst.xMax() - x1) * sx;
    const float t = (y0 - dst.yMin()) * sy, b = (dst.yMax() - y1) * sy;
    src = {src.x + (flipX ? r : l), src.y + (flipY ? b : t), src.width - l - r, src.height - t - b};
    dst = {x0, y0, x1 - x0, y1 - y0};
    return src.width > 0.f && src.height > 0.f;
}

namespace {

// Screen point (y up) to device pixels (y down).
Vector2 ToDevice(const Camera& cam, Vector3 world, float screenH) {
    const Vector3 s = cam.WorldToScreenPoint(world);
    return {s.x, screenH - s.y};
}

void DrawSprite(RenderDevice& device, const Camera& cam, const SpriteRenderer& sr, const Rect& view,
                float screenH) {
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
        if (dst.xMax() < view.xMin() || dst.xMin() > view.xMax() || dst.yMax() < view.yMin() ||
            dst.yMin() > view.yMax())
            return;
        const bool fx = (a.x > c.x) != sr.flipX;
        const bool fy = (a.y < c.y) != sr.flipY;
        Rect cropped = src;
        if (CropToView(dst, cropped, fx, fy, view))
            device.DrawQuad(&tex, cropped, dst, fx, fy, color, Blend(mat));
        return;
    }
    const float u0 = (sr.flipX ? r.xMax() : r.xMin()) / tw, u1 = (sr.flipX ? r.xMin() : r.xMax()) / tw;
    const float v0 = 1.f - (sr.flipY ? r.yMax() : r.yMin()) / th,
                v1 = 1.f - (sr.flipY ? r.yMin() : r.yMax()) / th;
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
    if (!mesh->IsValid()) {
        // Reported once per mesh: the arrays do not fit together (see Mesh::IsValid); nothing is drawn.
        static std::unordered_set<const Mesh*> reported;
        if (reported.insert(mesh).second)
            Log::Error("Mesh <" + mesh->name + "> on <" + mr.name() +
                       "> is malformed (uv, colours or indices do not match its vertices); not drawn");
        return;
    }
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

// Whole device pixels, y down: [x0, x1) x [y0, y1).
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    bool Overlaps(const PixelRect& o) const { return o.x0 < x1 && o.x1 > x0 && o.y0 < y1 && o.y1 > y0; }
    long area() const { return empty() ? 0 : static_cast<long>(x1 - x0) * (y1 - y0); }
    PixelRect Intersect(const PixelRect& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
};

// Where an unrotated sprite puts the part of its rect between the fractions (u0, v0) and (u1, v1) (from
// its bottom-left texel), in device pixels; false for a rotated sprite.
bool DeviceRectOf(const Camera& cam, const SpriteRenderer& sr, float u0, float v0, float u1, float v1,
                  float screenH, Rect& out) {
    const Transform& t = sr.transform();
    if (std::fmod(std::fabs(t.rotationZ()), 360.f) >= 1e-4f) return false;
    const Rect b = sr.sprite->bounds();
    auto local = [&](float u, float v) {
        const float x = b.xMin() + u * b.width, y = b.yMin() + v * b.height;
        return Vector3{sr.flipX ? -x : x, sr.flipY ? -y : y, 0};
    };
    const Vector2 a = ToDevice(cam, t.TransformPoint(local(u0, v0)), screenH);
    const Vector2 c = ToDevice(cam, t.TransformPoint(local(u1, v1)), screenH);
    out = {std::min(a.x, c.x), std::min(a.y, c.y), std::fabs(c.x - a.x), std::fabs(c.y - a.y)};
    return true;
}

// The pixels an item paints with opaque texels of its own, hiding whatever was drawn there before: an
// untinted, unrotated sprite's solid rectangle, counting only pixels whose centres lie inside it (the
// pixels the device fills from those texels). Empty for anything else.
PixelRect SolidPixels(const Camera& cam, Renderer* r, float screenH) {
    auto* sr = dynamic_cast<SpriteRenderer*>(r);
    if (!sr || !sr->sprite || !sr->sprite->texture()) return {};
    const Material* mat = sr->activeMaterial();
    const BlendMode blend = Blend(mat);
    if (!(Tint(sr->color, mat) == Color::White()) ||
        (blend != BlendMode::Alpha && blend != BlendMode::Opaque))
        return {};
    const Rect solid = sr->sprite->solidRect(), rect = sr->sprite->rect();
    if (solid.width <= 0.f || solid.height <= 0.f || rect.width <= 0.f || rect.height <= 0.f) return {};
    Rect d;
    if (!DeviceRectOf(cam, *sr, (solid.xMin() - rect.x) / rect.width, (solid.yMin() - rect.y) / rect.height,
                      (solid.xMax() - rect.x) / rect.width, (solid.yMax() - rect.y) / rect.height, screenH,
                      d))
        return {};
    // A little inside the edges, so that rounding in the device's texel lookup cannot reach past them.
    constexpr float kMargin = 0.01f;
    return {static_cast<int>(std::ceil(d.xMin() + kMargin - 0.5f)),
            static_cast<int>(std::ceil(d.yMin() + kMargin - 0.5f)),
            static_cast<int>(std::floor(d.xMax() - kMargin - 0.5f)) + 1,
            static_cast<int>(std::floor(d.yMax() - kMargin - 0.5f)) + 1};
}

// `area` less the occluders, as rectangles appended to `out`.
void Subtract(const PixelRect& area, const std::vector<PixelRect>& occluders, std::vector<PixelRect>& out) {
    constexpr std::size_t kMaxPieces = 8;
    static std::vector<PixelRect> pieces, next, order;
    pieces.assign(1, area);
    // The largest first; one that would split the rest into too many pieces is left out.
    order.clear();
    for (const PixelRect& o : occluders)
        if (o.Overlaps(area)) order.push_back(o);
    std::sort(order.begin(), order.end(),
              [](const PixelRect& a, const PixelRect& b) { return a.area() > b.area(); });
    for (const PixelRect& o : order) {
        next.clear();
        for (const PixelRect& p : pieces) {
            if (!p.Overlaps(o)) {
                next.push_back(p);
                continue;
            }
            const PixelRect cut = p.Intersect(o);
            if (cut.y0 > p.y0) next.push_back({p.x0, p.y0, p.x1, cut.y0});
            if (cut.y1 < p.y1) next.push_back({p.x0, cut.y1, p.x1, p.y1});
            if (cut.x0 > p.x0) next.push_back({p.x0, cut.y0, cut.x0, cut.y1});
            if (cut.x1 < p.x1) next.push_back({cut.x1, cut.y0, p.x1, cut.y1});
        }
        if (next.size() > kMaxPieces) continue;
        pieces.swap(next);
        if (pieces.empty()) break;
    }
    out.insert(out.end(), pieces.begin(), pieces.end());
}

// Whether the clearing cameras' viewports cover the whole screen (then the frame needs no clear of its own):
// every cell between the rectangles' edges must lie inside one of them.
bool CamerasCoverScreen(const std::vector<Camera*>& cams) {
    std::vector<Rect> rects;
    std::vector<float> xs{0.f, 1.f}, ys{0.f, 1.f};
    for (const Camera* c : cams) {
        if (c->clearFlags != CameraClearFlags::SolidColor) continue;
        rects.push_back(c->rect);
        xs.push_back(std::clamp(c->rect.xMin(), 0.f, 1.f));
        xs.push_back(std::clamp(c->rect.xMax(), 0.f, 1.f));
        ys.push_back(std::clamp(c->rect.yMin(), 0.f, 1.f));
        ys.push_back(std::clamp(c->rect.yMax(), 0.f, 1.f));
    }
    if (rects.empty()) return false;
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());
    for (std::size_t i = 0; i + 1 < xs.size(); ++i)
        for (std::size_t j = 0; j + 1 < ys.size(); ++j) {
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            const Vector2 p{(xs[i] + xs[i + 1]) * 0.5f, (ys[j] + ys[j + 1]) * 0.5f};
            if (std::none_of(rects.begin(), rects.end(), [&](const Rect& r) { return r.Contains(p); }))
                return false;
        }
    return true;
}

}  // namespace

void RenderSystem::SetDevice(RenderDevice* device) {
    _Device = device;
}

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
    const Rect view{static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                    static_cast<float>(h)};

    // The lists keep their storage from frame to frame (drawing happens on the game thread only).
    static std::vector<Item> all, items;
    if (!frameItemsCollected) CollectItems(all);
    items.clear();
    for (const Item& item : frameItemsCollected ? FrameItems() : all)
        if ((cam.cullingMask >> item.layer) & 1u) items.push_back(item);

    // Nothing is drawn where a later item covers it with opaque texels: walking back to front, each
    // unrotated sprite keeps only the pieces of its bounds outside the solid parts of the items above it,
    // and the clear only what no item covers. The frame is the same, with fewer pixels written.
    const PixelRect viewPixels{x, y, x + w, y + h};
    static std::vector<PixelRect> occluders, pieces;
    static std::vector<std::pair<int, int>> visible;  // per item: first piece and count; -1: drawn whole
    occluders.clear();
    pieces.clear();
    visible.assign(items.size(), {0, -1});
    constexpr long kMinOccluder = 32 * 32;  // smaller solid parts hide too little to be worth the pieces
    for (std::size_t i = items.size(); i-- > 0 && cullCovered;) {
        Renderer* r = items[i].renderer;
        const PixelRect solid = SolidPixels(cam, r, screenH).Intersect(viewPixels);
        if (solid.area() < kMinOccluder) continue;
        // Only sprites with a solid part of their own are cut: the others are mostly clear, and their clear
        // texels cost nothing, while every piece costs another pass over the texel rows.
        Rect d;
        auto* sr = static_cast<SpriteRenderer*>(r);
        if (!occluders.empty() && DeviceRectOf(cam, *sr, 0.f, 0.f, 1.f, 1.f, screenH, d)) {
            const PixelRect bounds =
                PixelRect{static_cast<int>(std::floor(d.xMin())), static_cast<int>(std::floor(d.yMin())),
                          static_cast<int>(std::ceil(d.xMax())), static_cast<int>(std::ceil(d.yMax()))}
                    .Intersect(viewPixels);
            const std::size_t first = pieces.size();
            Subtract(bounds, occluders, pieces);
            const int count = static_cast<int>(pieces.size() - first);
            if (count == 1 && pieces[first].x0 == bounds.x0 && pieces[first].y0 == bounds.y0 &&
                pieces[first].x1 == bounds.x1 && pieces[first].y1 == bounds.y1)
                pieces.resize(first);  // nothing of it is covered
            else
                visible[i] = {static_cast<int>(first), count};
        }
        occluders.push_back(solid);
    }
    auto inPieces = [&](int first, int count, auto&& draw) {
        for (int k = first; k < first + count; ++k) {
            const PixelRect& p = pieces[static_cast<std::size_t>(k)];
            device.SetClip(p.x0, p.y0, p.x1 - p.x0, p.y1 - p.y0);
            draw();
        }
        if (count > 0) device.SetClip(x, y, w, h);
    };
    if (cam.clearFlags == CameraClearFlags::SolidColor) {
        const std::size_t first = pieces.size();
        Subtract(viewPixels, occluders, pieces);
        inPieces(static_cast<int>(first), static_cast<int>(pieces.size() - first),
                 [&] { device.Clear(cam.backgroundColor); });
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        Renderer* r = items[i].renderer;
        auto draw = [&] {
            if (auto* sr = dynamic_cast<SpriteRenderer*>(r))
                DrawSprite(device, cam, *sr, view, screenH);
            else if (auto* mr = dynamic_cast<MeshRenderer*>(r))
                DrawMesh(device, cam, *mr, screenH);
        };
        const auto [first, count] = visible[i];
        if (count < 0)
            draw();
        else
            inPieces(first, count, draw);
    }
    device.SetClip(0, 0, 0, 0);
}

void RenderSystem::DrawFrame(RenderDevice& device) {
    Screen::SetSize(device.width(), device.height());
    const auto cams = Camera::AllCameras();
    device.SetClip(0, 0, 0, 0);
    if (!(StillDrawer && StillDrawer(device))) {
        if (!CamerasCoverScreen(cams)) device.Clear(emptyColor);
        CollectItems(FrameItems());
        struct Collected {
            Collected() { frameItemsCollected = true; }
            ~Collected() {
                frameItemsCollected = false;
                FrameItems().clear();
            }
        } collected;
        for (const Camera* cam : cams) DrawCamera(device, *cam);
    }
    device.SetClip(0, 0, 0, 0);
    auto overlays = Overlays();
    for (auto& o : overlays) o.drawer(device);
}

int RenderSystem::AddOverlay(int order, OverlayDrawer drawer, OverlayDigest digest) {
    static int next = 0;
    const int token = ++next;
    auto& list = Overlays();
    list.push_back({order, token, std::move(drawer), std::move(digest)});
    std::stable_sort(list.begin(), list.end(),
                     [](const Overlay& a, const Overlay& b) { return a.order < b.order; });
    return token;
}

void RenderSystem::RemoveOverlay(int token) {
    std::erase_if(Overlays(), [token](const Overlay& o) { return o.token == token; });
}

namespace {

// The frame as taken before drawing it, and as it stood after the last drawn frame.
FrameElements& NextFrame() {
    static FrameElements frame;
    return frame;
}

FrameElements& DrawnFrame() {
    static FrameElements frame;
    return frame;
}

void AddTransform(Digest& d, const Transform& t) {
    d.Add(t.position());
    d.Add(t.rotationZ());
    d.Add(t.lossyScale());
}

// False for a kind of renderer this digest does not know.
bool AddRenderer(Digest& d, const Renderer& r) {
    d.Add(&r);
    d.Add(r.sortingOrder);
    AddTransform(d, r.transform());
    if (const Material* m = r.activeMaterial()) m->AddToDigest(d);
    if (const auto* sr = dynamic_cast<const SpriteRenderer*>(&r)) {
        d.Add(sr->sprite.get());
        if (sr->sprite && sr->sprite->texture()) d.Add(sr->sprite->texture()->version());
        d.Add(sr->color);
        d.Add(sr->flipX), d.Add(sr->flipY);
        return true;
    }
    if (const auto* mr = dynamic_cast<const MeshRenderer*>(&r)) {
        const Mesh* mesh = mr->mesh.get();
        d.Add(mesh);
        if (!mesh) return true;
        // Meshes are small (quads, outlines, the light's overlay) and their arrays are open to change.
        d.Add(mesh->vertices.size());
        for (const Vector3& v : mesh->vertices) d.Add(v);
        d.Add(mesh->uv.size());
        for (const Vector2& v : mesh->uv) d.Add(v);
        d.Add(mesh->colors.size());
        for (const Color& c : mesh->colors) d.Add(c);
        d.AddBytes(mesh->triangles.data(), mesh->triangles.size() * sizeof(int));
        return true;
    }
    return false;
}

// Where a renderer can draw through a camera: screen pixels (y up), cut to the camera's viewport.
Rect ScreenBounds(const Camera& cam, const Renderer& r) {
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    const Transform& t = r.transform();
    const auto add = [&](Vector3 local) {
        const Vector3 s = cam.WorldToScreenPoint(t.TransformPoint(local));
        x0 = std::min(x0, s.x), x1 = std::max(x1, s.x);
        y0 = std::min(y0, s.y), y1 = std::max(y1, s.y);
    };
    if (const auto* sr = dynamic_cast<const SpriteRenderer*>(&r)) {
        if (!sr->sprite) return {};
        const Rect b = sr->sprite->bounds();
        // Flips mirror the sprite about its pivot.
        const float bx0 = sr->flipX ? -b.xMax() : b.xMin(), bx1 = sr->flipX ? -b.xMin() : b.xMax();
        const float by0 = sr->flipY ? -b.yMax() : b.yMin(), by1 = sr->flipY ? -b.yMin() : b.yMax();
        for (const Vector3 c :
             {Vector3{bx0, by0, 0}, Vector3{bx1, by0, 0}, Vector3{bx1, by1, 0}, Vector3{bx0, by1, 0}})
            add(c);
    } else if (const auto* mr = dynamic_cast<const MeshRenderer*>(&r)) {
        if (!mr->mesh) return {};
        for (const Vector3& v : mr->mesh->vertices) add(v);
    }
    const Rect view = cam.pixelRect();
    x0 = std::max(x0, view.xMin()), x1 = std::min(x1, view.xMax());
    y0 = std::max(y0, view.yMin()), y1 = std::min(y1, view.yMax());
    if (!(x1 > x0 && y1 > y0)) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

// Draws through another device, only inside one box: every clip is cut to it.
class BoxedDevice final : public RenderDevice {
public:
    BoxedDevice(RenderDevice& inner, const FrameElements::PixelBox& box) : _Inner(inner), _Box(box) {}
    int width() const override { return _Inner.width(); }
    int height() const override { return _Inner.height(); }
    const char* name() const override { return _Inner.name(); }
    void SetClip(int x, int y, int w, int h) override {
        FrameElements::PixelBox clip = _Box;
        if (w > 0 && h > 0) {
            clip.x0 = std::max(clip.x0, x), clip.y0 = std::max(clip.y0, y);
            clip.x1 = std::min(clip.x1, x + w), clip.y1 = std::min(clip.y1, y + h);
        }
        _Nothing = clip.empty();
        if (!_Nothing) _Inner.SetClip(clip.x0, clip.y0, clip.x1 - clip.x0, clip.y1 - clip.y0);
    }
    void Clear(Color color) override {
        if (!_Nothing) _Inner.Clear(color);
    }
    void DrawQuad(const Texture* texture, const Rect& src, const Rect& dst, bool flipX, bool flipY,
                  Color color, BlendMode blend) override {
        if (!_Nothing) _Inner.DrawQuad(texture, src, dst, flipX, flipY, color, blend);
    }
    void DrawTriangles(const Texture* texture, const std::vector<DeviceVertex>& vertices,
                       const std::vector<int>& indices, BlendMode blend) override {
        if (!_Nothing) _Inner.DrawTriangles(texture, vertices, indices, blend);
    }
    std::shared_ptr<Texture> ReadPixels() override { return _Inner.ReadPixels(); }

private:
    RenderDevice& _Inner;
    FrameElements::PixelBox _Box;
    bool _Nothing = false;
};

}  // namespace

std::shared_ptr<Texture> RenderSystem::ReadFrame() {
    if (!_Device) return nullptr;
    if (_FrameSkipped) {
        DrawFrame(*_Device);
        _FrameSkipped = false;
        _FrameDrawn = true;
        CollectFrame(DrawnFrame(), _Device->width(), _Device->height());
        _DrawnDigest = DrawnFrame().value();
    }
    return _Device->ReadPixels();
}

void RenderSystem::CollectFrame(FrameElements& frame, int width, int height) {
    frame.Reset(width, height);
    Digest& whole = frame.whole();
    whole.Add(emptyColor);
    const auto cams = Camera::AllCameras();
    for (const Camera* c : cams) {
        whole.Add(c);
        whole.Add(c->transform().position());
        whole.Add(c->orthographicSize), whole.Add(c->rect), whole.Add(c->cullingMask), whole.Add(c->depth);
        whole.Add(c->clearFlags), whole.Add(c->backgroundColor), whole.Add(c->mirrorX);
    }
    ForEachGameObject([&](GameObject& g) {
        if (!g.activeInHierarchy()) return;
        const int layer = g.layer();
        for (std::size_t i = 0; i < g.componentCount(); ++i) {
            auto* r = dynamic_cast<Renderer*>(g.GetComponentAt(i));
            if (!r || !r->enabled()) continue;
            Digest d;
            d.Add(layer);
            if (!AddRenderer(d, *r)) {
                // A kind of renderer this digest does not know: count the whole frame as changed.
                static std::uint64_t unknown = 0;
                whole.Add(++unknown);
                continue;
            }
            for (const Camera* c : cams)
                if (layer >= 0 && layer < 32 && (c->cullingMask >> layer) & 1u)
                    frame.Add(r, c, d.value(), ScreenBounds(*c, *r));
        }
    });
    if (StillDigest) StillDigest(whole);
    for (const Overlay& o : Overlays()) {
        whole.Add(o.token);
        if (o.digest) {
            o.digest(frame);
        } else {
            static std::uint64_t undigested = 0;
            whole.Add(++undigested);
        }
    }
}

std::uint64_t RenderSystem::FrameDigest(int width, int height) {
    FrameElements frame;
    CollectFrame(frame, width, height);
    return frame.value();
}

void RenderSystem::DrawnBox(int& x, int& y, int& w, int& h) {
    x = _BoxX, y = _BoxY, w = _BoxW, h = _BoxH;
}

bool RenderSystem::DrawFrameIfChanged() {
    _FrameDrawn = false;
    _FrameSkipped = false;
    if (!_Device) return false;
    const int width = _Device->width(), height = _Device->height();
    FrameElements& next = NextFrame();
    CollectFrame(next, width, height);
    // Asked every frame: a device may lose its picture at any time (a window resized, a texture reset).
    const bool kept = _Device->KeepsFrame();
    if (!_RedrawRequested && next.value() == _DrawnDigest) {
        _FrameSkipped = true;
        return false;
    }
    FrameElements::PixelBox box{0, 0, width, height};
    const bool part = kept && !_RedrawRequested && !(StillPending && StillPending()) &&
                      next.ChangedSince(DrawnFrame(), box);
    if (part && box.empty()) {
        // Something changed where nothing is seen (outside every view).
        std::swap(next, DrawnFrame());
        _DrawnDigest = DrawnFrame().value();
        _FrameSkipped = true;
        return false;
    }
    if (part) {
        BoxedDevice boxed(*_Device, box);
        DrawFrame(boxed);
        _Device->SetClip(0, 0, 0, 0);
    } else {
        box = {0, 0, width, height};
        DrawFrame(*_Device);
    }
    _BoxX = box.x0, _BoxY = box.y0, _BoxW = box.x1 - box.x0, _BoxH = box.y1 - box.y0;
    _RedrawRequested = false;
    _FrameDrawn = true;
    // Drawing may change what the next frame shows (a modal layer takes its still), so the frame is taken
    // again after it.
    CollectFrame(DrawnFrame(), width, height);
    _DrawnDigest = DrawnFrame().value();
    return true;
}

}  // namespace engine
