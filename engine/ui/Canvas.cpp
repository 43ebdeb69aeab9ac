/*
 * Lays out and draws the UI trees over the rendered frame. Enabled canvases register in _Enabled;
 * AllCanvases filters and sorts them into _TopLevel, which layout, drawing and digest all walk.
 * DrawAll sizes each canvas to the screen, then draws its tree depth first, passing group alpha
 * down and asking Backdrop which graphics a still already covers. DigestAll makes the same walk
 * without drawing, so the two must agree on what is visible.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Digest.h"
#include "engine/render/FrameElements.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Backdrop.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Canvas::Awake() {
    if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
    UpdateLayout();
}

void Canvas::OnEnable() {
    // The static token registers the overlay once for all canvases, however often they are
    // enabled.
    static const int token = RenderSystem::AddOverlay(100, &Canvas::DrawAll, &Canvas::DigestAll);
    (void)token;
    if (std::find(_Enabled.begin(), _Enabled.end(), this) == _Enabled.end()) _Enabled.push_back(this);
}

void Canvas::OnDisable() {
    _Enabled.erase(std::remove(_Enabled.begin(), _Enabled.end(), this), _Enabled.end());
}

// _Enabled holds raw pointers, so a destroyed canvas must leave it.
Canvas::~Canvas() {
    _Enabled.erase(std::remove(_Enabled.begin(), _Enabled.end(), this), _Enabled.end());
}

float Canvas::ScaleFactor() const {
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor > 0.f ? scaleFactor : 1.f;
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    const float rw = referenceResolution.x > 0.f ? referenceResolution.x : 1.f;
    const float rh = referenceResolution.y > 0.f ? referenceResolution.y : 1.f;
    // Mixing logarithms lets doubling and halving cancel out: a width ratio of 2 and a height
    // ratio of 0.5 at match 0.5 give 1 and -1, mean 0, scale 1, where a plain mean would give
    // 1.25.
    const float lw = std::log2(w / rw), lh = std::log2(h / rh);
    return std::exp2(Mathf::Lerp(lw, lh, matchWidthOrHeight));
}

Vector2 Canvas::size() const {
    const float s = ScaleFactor();
    return {static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s};
}

Vector2 Canvas::ScreenToCanvas(Vector2 screen) const {
    // Canvas coordinates start at the screen centre: at 1920x1080 and scale 2, screen (1920, 540)
    // becomes (480, 0).
    const float s = ScaleFactor();
    return {(screen.x - Screen::width() * 0.5f) / s, (screen.y - Screen::height() * 0.5f) / s};
}

Vector2 Canvas::CanvasToScreen(Vector2 canvas) const {
    const float s = ScaleFactor();
    return {canvas.x * s + Screen::width() * 0.5f, canvas.y * s + Screen::height() * 0.5f};
}

RectTransform* Canvas::rectTransform() const {
    return GetComponent<RectTransform>();
}

void Canvas::UpdateLayout() {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    const float s = ScaleFactor();
    transform().SetLocalPosition({Screen::width() * 0.5f, Screen::height() * 0.5f, 0.f});
    transform().SetLocalScale({s, s, 1.f});
    const Vector2 sz = size();
    // The setters run only on a change; the position is written again after them so the canvas
    // stays centred whatever they do to it.
    if (!(rt->sizeDelta() == sz) || !(rt->pivot() == Vector2{0.5f, 0.5f})) {
        rt->SetPivot({0.5f, 0.5f});
        rt->SetSizeDelta(sz);
        transform().SetLocalPosition({Screen::width() * 0.5f, Screen::height() * 0.5f, 0.f});
    }
}

namespace {
void DrawTree(GameObject& g, RenderDevice& device, float alpha) {
    if (!g.activeSelf()) return;
    // Nested groups multiply: 0.5 inside 0.5 draws at 0.25. Reaching 0 skips the whole subtree,
    // even a veil in it.
    if (auto* group = g.GetComponent<CanvasGroup>(); group && group->enabled())
        alpha *= std::clamp(group->alpha, 0.f, 1.f);
    if (alpha <= 0.f) return;
    // An object's own graphics come before its children, so children land on top. enabled() is
    // tested before Covered because Covered changes state when it meets the veil.
    for (std::size_t i = 0; i < g.componentCount(); ++i)
        if (auto* graphic = dynamic_cast<Graphic*>(g.GetComponentAt(i));
            graphic && graphic->enabled() && !Backdrop::Covered(graphic)) {
            graphic->Draw(device, alpha);
            Backdrop::AfterDraw(graphic, device);
        }
    for (std::size_t i = 0; i < g.childCount(); ++i) DrawTree(*g.GetChild(i), device, alpha);
}

// Walks the tree as DrawTree does and adds what it would draw: each graphic is a part of the frame.
void DigestTree(const GameObject& g, FrameElements& frame, float alpha) {
    if (!g.activeSelf()) return;
    if (auto* group = g.GetComponent<CanvasGroup>(); group && group->enabled())
        alpha *= std::clamp(group->alpha, 0.f, 1.f);
    if (alpha <= 0.f) return;
    // Covered is not asked here, so graphics hidden by a still count in the digest too.
    for (std::size_t i = 0; i < g.componentCount(); ++i)
        if (auto* graphic = dynamic_cast<const Graphic*>(g.GetComponentAt(i));
            graphic && graphic->enabled()) {
            Digest digest;
            digest.Add(alpha);
            graphic->AddToDigest(digest);
            frame.Add(graphic, nullptr, digest.value(), graphic->ScreenBounds());
        }
    for (std::size_t i = 0; i < g.childCount(); ++i) DigestTree(*g.GetChild(i), frame, alpha);
}
}  // namespace

void Canvas::DigestAll(FrameElements& frame) {
    const std::vector<Canvas*>& canvases = AllCanvases();
    for (const Canvas* c : canvases) {
        Digest& whole = frame.whole();
        whole.Add(c), whole.Add(c->sortingOrder);
        whole.Add(c->scaleMode), whole.Add(c->scaleFactor), whole.Add(c->referenceResolution);
        whole.Add(c->matchWidthOrHeight);
        DigestTree(*c->gameObject(), frame, 1.f);
    }
}

void Canvas::Draw(RenderDevice& device) {
    if (!gameObject() || !isActiveAndEnabled()) return;
    DrawTree(*gameObject(), device, 1.f);
}

const std::vector<Canvas*>& Canvas::AllCanvases() {
    // Rebuilt in place, so after the first calls it allocates nothing; sortingOrder may change any time.
    _TopLevel.clear();
    for (Canvas* c : _Enabled) {
        if (!c->isActiveAndEnabled()) continue;
        bool nested = false;
        // A canvas below another is reached by DrawTree from the upper one; listing it as well
        // would draw it twice.
        for (GameObject* p = c->gameObject()->parent(); p && !nested; p = p->parent())
            if (p->GetComponent<Canvas>()) nested = true;
        if (!nested) _TopLevel.push_back(c);
    }
    // Insertion sort: stable, in place, and the list is short and usually sorted already.
    for (std::size_t i = 1; i < _TopLevel.size(); ++i)
        for (std::size_t k = i; k > 0 && _TopLevel[k - 1]->sortingOrder > _TopLevel[k]->sortingOrder; --k)
            std::swap(_TopLevel[k - 1], _TopLevel[k]);
    // Higher orders come last and so draw on top; equal ones keep their order in _Enabled. The
    // next call overwrites this shared list.
    return _TopLevel;
}

void Canvas::UpdateAllLayouts() {
    const std::vector<Canvas*>& canvases = AllCanvases();
    for (std::size_t i = 0; i < canvases.size(); ++i) canvases[i]->UpdateLayout();
}

void Canvas::DrawAll(RenderDevice& device) {
    const std::vector<Canvas*>& canvases = AllCanvases();
    // Every layout is set before the first draw. Indexing, unlike iterators, tolerates the shared
    // list being rebuilt during the loop.
    for (std::size_t i = 0; i < canvases.size(); ++i) canvases[i]->UpdateLayout();
    for (std::size_t i = 0; i < canvases.size(); ++i) canvases[i]->Draw(device);
    // Must follow the last canvas, since the veil may sit in any of them.
    Backdrop::EndFrame();
}

}  // namespace engine
