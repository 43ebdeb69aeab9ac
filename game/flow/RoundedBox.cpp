/*
 * Rasterises a rounded rectangle on the CPU from a signed distance. Start and LateUpdate both go
 * through Refresh, which calls Draw only if the rounded pixel size differs from the last one or
 * the Image has no sprite. A changed colour, radius or outline width alone therefore does not
 * cause a redraw; set them before Start.
 */
#include "game/flow/RoundedBox.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace game {

namespace {

// Signed distance from (px, py) to a rounded box centred on the origin (negative inside).
float BoxDistance(float px, float py, float halfW, float halfH, float r) {
    // The absolute values fold all four corners into one, and q is measured from that corner's arc
    // centre. With half sizes of 10 and r = 4, the point (9, 10) gives q = (3, 4) and a distance
    // of 5 - 4 = 1, just outside; the origin gives -6 - 4 = -10.
    const float qx = std::abs(px) - halfW + r;
    const float qy = std::abs(py) - halfH + r;
    const float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - r;
}

}  // namespace

std::shared_ptr<engine::Texture> RoundedBox::Draw(int width, int height, float radiusPx, float outlinePx,
                                                  engine::Color fill, engine::Color outline) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    auto texture = std::make_shared<engine::Texture>(width, height);
    const float halfW = width * 0.5f, halfH = height * 0.5f;
    // A radius above half the smaller side would put the arc centres past the middle.
    const float r = std::clamp(radiusPx, 0.f, std::min(halfW, halfH));
    auto& px = texture->mutablePixels();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Samples at the pixel's centre, hence the 0.5.
            const float d = BoxDistance(x + 0.5f - halfW, y + 0.5f - halfH, halfW, halfH, r);
            // A one-pixel ramp across the edge: full at d = -0.5, half at 0, none at 0.5.
            const float shape = std::clamp(0.5f - d, 0.f, 1.f);  // coverage of the whole shape
            if (shape <= 0.f) continue;
            // Inside the outline: the fill, blended over the outline colour at the inner edge.
            const float inner = outlinePx > 0.f ? std::clamp(0.5f - (d + outlinePx), 0.f, 1.f) : 1.f;
            // Coverage goes into alpha alone; the colour is not multiplied by it, so edge pixels
            // do not darken.
            engine::Color c{
                outline.r + (fill.r - outline.r) * inner, outline.g + (fill.g - outline.g) * inner,
                outline.b + (fill.b - outline.b) * inner, (outline.a + (fill.a - outline.a) * inner) * shape};
            std::uint8_t* p = &px[(static_cast<std::size_t>(height - 1 - y) * width + x) * 4];
            p[0] = static_cast<std::uint8_t>(std::lround(c.r * 255.f));
            p[1] = static_cast<std::uint8_t>(std::lround(c.g * 255.f));
            p[2] = static_cast<std::uint8_t>(std::lround(c.b * 255.f));
            p[3] = static_cast<std::uint8_t>(std::lround(c.a * 255.f));
        }
    texture->Apply();
    texture->SetName("rounded-box");
    return texture;
}

void RoundedBox::Awake() {
    if (auto* image = gameObject()->GetComponent<engine::Image>(); image && !image->sprite)
        image->SetEnabled(false);
}

void RoundedBox::Start() {
    Refresh();
}

void RoundedBox::LateUpdate() {
    Refresh();
}

void RoundedBox::Refresh() {
    auto* rect = gameObject()->GetComponent<engine::RectTransform>();
    auto* image = gameObject()->GetComponent<engine::Image>();
    if (!rect || !image) return;
    engine::Vector3 corners[4];
    rect->GetWorldCorners(corners);
    // Opposite corners give the on-screen size, which includes the scaling of the canvas and
    // parents.
    const float w = corners[2].x - corners[0].x, h = corners[2].y - corners[0].y;
    const int pw = static_cast<int>(std::lround(w)), ph = static_cast<int>(std::lround(h));
    if (pw < 1 || ph < 1) {
        image->SetEnabled(false);
        return;
    }
    if (pw == _Width && ph == _Height && image->sprite) return;
    _Width = pw;
    _Height = ph;
    // An element 100 units wide that covers 150 pixels has a scale of 1.5, so a radius of 24 is
    // drawn as 36. The width alone decides the scale for both axes.
    const float scale = rect->size().x > 0.f ? w / rect->size().x : 1.f;  // pixels per canvas unit
    image->sprite = engine::Sprite::Create(Draw(pw, ph, radius * scale, outlineWidth * scale, fill, outline));
    image->SetEnabled(true);
}

}  // namespace game
