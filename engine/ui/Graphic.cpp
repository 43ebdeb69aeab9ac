#include "engine/ui/Graphic.h"

#include "engine/core/Digest.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Graphic::Awake() {
    if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
    return gameObject() ? gameObject()->GetComponentInParent<Canvas>() : nullptr;
}

void Graphic::AddToDigest(Digest& digest) const {
    digest.Add(this);
    digest.Add(color);
    if (const RectTransform* rt = rectTransform()) {
        Vector3 corners[4];
        rt->GetWorldCorners(corners);
        for (const Vector3& c : corners) digest.Add(c);
    }
}

bool Graphic::HitTest(Vector2 screen) const {
    const RectTransform* rt = rectTransform();
    return rt && rt->ContainsScreenPoint(screen);
}

}  // namespace engine
