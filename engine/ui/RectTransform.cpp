/*
 * Derives a UI element's rectangle from its parent's and keeps the Transform's local position in
 * step with it. Sizes are computed on demand by walking up the parents, while changes travel down
 * through FollowParentResize. The link between the two is _LastReference, the anchor reference
 * point at the last placement, against which a later shift is measured.
 */
#include "engine/ui/RectTransform.h"

#include "engine/scene/GameObject.h"

namespace engine {

namespace {
Vector2 Mul(Vector2 a, Vector2 b) {
    return {a.x * b.x, a.y * b.y};
}
}  // namespace

RectTransform* RectTransform::GetOrAdd(GameObject* object) {
    if (!object) return nullptr;
    if (auto* rt = object->GetComponent<RectTransform>()) return rt;
    return object->AddComponent<RectTransform>();
}

RectTransform* RectTransform::parentRect() const {
    GameObject* g = gameObject();
    GameObject* p = g ? g->parent() : nullptr;
    return p ? p->GetComponent<RectTransform>() : nullptr;
}

Vector2 RectTransform::size() const {
    // With a parent 800 wide, anchors 0.25 to 0.75 and a sizeDelta of -20, the width is 800 * 0.5
    // - 20 = 380.
    if (const RectTransform* p = parentRect()) return Mul(p->size(), _AnchorMax - _AnchorMin) + _SizeDelta;
    return _SizeDelta;
}

Rect RectTransform::rect() const {
    const Vector2 s = size();
    return {-_Pivot.x * s.x, -_Pivot.y * s.y, s.x, s.y};
}

Vector2 RectTransform::AnchorReference() const {
    const RectTransform* p = parentRect();
    if (!p) return {};
    const Rect pr = p->rect();
    // The pivot picks a point between the anchors; when both anchors are equal it has no
    // influence.
    const Vector2 f = _AnchorMin + Mul(_AnchorMax - _AnchorMin, _Pivot);
    return {pr.x + pr.width * f.x, pr.y + pr.height * f.y};
}

void RectTransform::StoreReference() {
    _LastReference = AnchorReference();
    _HasReference = true;
}

Vector2 RectTransform::anchoredPosition() const {
    if (!gameObject()) return {};
    return transform().localPosition().XY() - AnchorReference();
}

void RectTransform::SetAnchoredPosition(Vector2 p) {
    if (!gameObject()) return;
    const Vector2 ref = AnchorReference();
    Vector3 lp = transform().localPosition();
    transform().SetLocalPosition({ref.x + p.x, ref.y + p.y, lp.z});
    // Recording the reference makes the next FollowParentResize move the element only by what
    // changes after this placement.
    _LastReference = ref;
    _HasReference = true;
}

void RectTransform::SetAnchorMin(Vector2 v) {
    SetAnchors(v, _AnchorMax);
}
void RectTransform::SetAnchorMax(Vector2 v) {
    SetAnchors(_AnchorMin, v);
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    // Must be read before the anchors change, because the reference point it is measured from
    // depends on them.
    const Vector2 ap = anchoredPosition();
    _AnchorMin = min;
    _AnchorMax = max;
    SetAnchoredPosition(ap);
    for (std::size_t i = 0; gameObject() && i < gameObject()->childCount(); ++i)
        if (auto* c = gameObject()->GetChild(i)->GetComponent<RectTransform>()) c->FollowParentResize();
}

void RectTransform::SetPivot(Vector2 v) {
    // Read first for the same reason as in SetAnchors. Children are updated afterwards because a
    // new pivot shifts this rectangle's origin, and with it their reference points, even at an
    // unchanged size.
    const Vector2 ap = anchoredPosition();
    _Pivot = v;
    SetAnchoredPosition(ap);
    for (std::size_t i = 0; gameObject() && i < gameObject()->childCount(); ++i)
        if (auto* c = gameObject()->GetChild(i)->GetComponent<RectTransform>()) c->FollowParentResize();
}

void RectTransform::SetSizeDelta(Vector2 v) {
    _SizeDelta = v;
    for (std::size_t i = 0; gameObject() && i < gameObject()->childCount(); ++i)
        if (auto* c = gameObject()->GetChild(i)->GetComponent<RectTransform>()) c->FollowParentResize();
}

void RectTransform::SetSize(Vector2 s) {
    // The share that comes from the anchors: at size 380 with sizeDelta -20 it is 400, so asking
    // for 300 stores -100.
    const Vector2 parentPart = size() - _SizeDelta;
    SetSizeDelta(s - parentPart);
}

void RectTransform::SetSizeWithCurrentAnchors(bool horizontal, float value) {
    Vector2 s = size();
    (horizontal ? s.x : s.y) = value;
    SetSize(s);
}

void RectTransform::GetWorldCorners(Vector3 (&corners)[4]) const {
    const Rect r = rect();
    const Vector3 local[4] = {
        {r.xMin(), r.yMin(), 0}, {r.xMin(), r.yMax(), 0}, {r.xMax(), r.yMax(), 0}, {r.xMax(), r.yMin(), 0}};
    for (int i = 0; i < 4; ++i) corners[i] = gameObject() ? transform().TransformPoint(local[i]) : local[i];
}

Vector2 RectTransform::ScreenToLocalPoint(Vector2 screen) const {
    if (!gameObject()) return screen;
    return transform().InverseTransformPoint({screen.x, screen.y, 0.f}).XY();
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
    return rect().Contains(ScreenToLocalPoint(screen));
}

void RectTransform::FollowParentResize() {
    if (!gameObject()) return;
    const Vector2 ref = AnchorReference();
    // Without a stored reference there is nothing to compare, so the first call only records one.
    // If a centred-pivot parent grows from 200 to 300, a child anchored at its right edge sees the
    // reference go from 100 to 150 and moves by 50.
    if (_HasReference && !(ref == _LastReference)) {
        Vector3 lp = transform().localPosition();
        transform().SetLocalPosition(
            {lp.x + ref.x - _LastReference.x, lp.y + ref.y - _LastReference.y, lp.z});
    }
    _LastReference = ref;
    _HasReference = true;
    // Runs even when this element did not move, since its size may have changed. The descent stops
    // at a child without a RectTransform.
    for (std::size_t i = 0; i < gameObject()->childCount(); ++i)
        if (auto* c = gameObject()->GetChild(i)->GetComponent<RectTransform>()) c->FollowParentResize();
}

}  // namespace engine
