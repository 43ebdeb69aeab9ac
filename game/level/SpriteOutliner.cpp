/*
 * Keeps an outline material in step with the sprite it is drawn around. Setup caches the renderer
 * and property ids; LateUpdate then compares the current sprite and pivot with the last ones it
 * saw and, when needed, writes the sprite's UV rectangle and a pivot shift into the renderer's
 * material.
 */
#include "game/level/SpriteOutliner.h"

#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"

namespace game {

void SpriteOutliner::Awake() {
    Setup();
}

void SpriteOutliner::OnEnable() {
    Setup();
}

void SpriteOutliner::Setup() {
    spriteRenderer = GetComponent<engine::SpriteRenderer>();
    property_Size = engine::Material::PropertyToID("_Size");
    property_SpriteUVs = engine::Material::PropertyToID("_SpriteUVs");
    property_PivotCorrection = engine::Material::PropertyToID("_PivotCorrection");
}

void SpriteOutliner::LateUpdate() {
    engine::SpriteRenderer* renderer = spriteRenderer.Get();
    if (!renderer || !renderer->sprite) return;
    const std::shared_ptr<engine::Sprite>& sprite = renderer->sprite;
    // Our atlases always pack sprites as rectangles, so the texture rectangle is the sprite's own.
    const engine::Rect rect = sprite->textureRect();
    const engine::Vector2 pivot = sprite->pivot();
    // The weak pointer does not keep the old sprite alive; once that is gone, lock gives null and
    // the sprite counts as changed.
    const bool sameSprite = previousSprite.lock() == sprite;
    const bool pivotMoved = (pivot - previoutPivot).SqrMagnitude() >= 1e-10f;
    if (!UpdateOnlyOnSpriteChange || !sameSprite || pivotMoved) {
        engine::Material& mat = renderer->material();
        const auto& texture = sprite->texture();
        const float tw = texture ? static_cast<float>(texture->width()) : 1.f;
        const float th = texture ? static_cast<float>(texture->height()) : 1.f;
        mat.SetVector(property_SpriteUVs,
                      engine::Vector4(rect.x / tw, rect.y / th, (rect.x + rect.width) / tw,
                                      (rect.y + rect.height) / th));
        // The shift grows with the pivot's distance from the rectangle's centre and is zero for a
        // centred pivot or a size of 1. For width 100, pivot x 20, size 1.1 and 100 pixels per
        // unit it is 0.1 * -30 / 100 = -0.03, or 0.03 when flipped.
        const float s = mat.GetFloat(property_Size);
        const float hw = rect.width * 0.5f;
        const float hh = rect.height * 0.5f;
        const float dx = renderer->flipX ? hw - pivot.x : pivot.x - hw;
        const float dy = renderer->flipY ? hh - pivot.y : pivot.y - hh;
        const float ppu = sprite->pixelsPerUnit() > 0.f ? sprite->pixelsPerUnit() : 1.f;
        mat.SetVector(property_PivotCorrection,
                      engine::Vector4((s - 1.f) * dx / ppu, (s - 1.f) * dy / ppu, 0.f, 0.f));
    }
    previousSprite = sprite;
    previoutPivot = pivot;
}

}  // namespace game
