/*
 * Holds the layers, hit area and highlight of one group, and changes them as the group is shown,
 * tested for taps, highlighted and picked. Init empties the layer slots, so AddLayer calls have to
 * come after it; SetHitData then prepares what the inline Check in the header reads, and Check
 * turns to CheckMask for points its fast path cannot take. Awake, Show, Hide and PlayPickAnimation
 * all clear the same tap flag, so a caller that wants taps has to set it again after showing the
 * group. Layers and the highlight copy are held by weak references and looked up at each use.
 */
#include "game/level/HogGroup.h"

#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Objects.h"
#include "game/level/HogPickAnimation.h"
#include "game/level/LocationAPI.h"
#include "game/level/SpriteOutliner.h"

namespace game {

namespace {
int SlotOf(PhotoshopHog::LayerType type) {
    return static_cast<int>(type);
}

bool ValidSlot(PhotoshopHog::LayerType type) {
    const int slot = SlotOf(type);
    return slot >= 0 && slot < HogGroup::kLayerSlots;
}

// A float offset inside the rectangle as a whole cell index; offsets past the int range count as the
// largest index, so clamping below still applies.
std::int32_t CellIndex(float offset) {
    // 2147483520 is the largest float below 2^31, and converting a float of 2^31 or more to int32
    // is undefined, so such offsets must not reach the cast. The cast itself drops the fraction:
    // 3.7 lies in cell 3.
    if (offset >= 2147483520.f) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(offset);
}
}  // namespace

void HogGroup::Awake() {
    _EnableCollision = false;
    engine::GameObject* image = GetLayer(LayerType::Image);
    if (!image) {
        const std::string text = name() + " no layer Image";
        // A missing image is an error for an item but only a warning for other group types. Either
        // way the method returns with _Position unchanged.
        if (_GroupType == PhotoshopHog::GroupType::Item)
            engine::Log::Error(text);
        else
            engine::Log::Warning(text);
        return;
    }
    _Position = image->transform().position();
}

void HogGroup::Init(PhotoshopHog::GroupType groupType, std::int32_t difficulty, std::int32_t variant,
                    std::string groupID) {
    _GroupType = groupType;
    _Difficulty = difficulty;
    _Variant = variant;
    _ID = std::move(groupID);
    _Layers = {};
}

void HogGroup::AddLayer(LayerType layerType, engine::GameObject* layerGO, const std::string& groupName) {
    // This test has to come before the indexing below, as a negative type cast to size_t would
    // become a huge index.
    if (!ValidSlot(layerType)) {
        engine::Log::Error("Unknown layer type " + std::to_string(SlotOf(layerType)) + " in " + groupName);
        return;
    }
    auto& slot = _Layers[static_cast<std::size_t>(SlotOf(layerType))];
    if (slot) {
        engine::Log::Error("Duplicate layer in " + groupName);
        return;
    }
    slot = layerGO;
    if (layerType == LayerType::Image && layerGO) {
        auto* renderer = layerGO->GetComponent<engine::SpriteRenderer>();
        _Icon = renderer ? renderer->sprite : nullptr;
    }
}

void HogGroup::SetHitData(CollisionType collisionType, BitArrayN hitData, std::int32_t hitDataWidth,
                          engine::Rect worldRect) {
    _HasCollision = true;
    _CollisionType = collisionType;
    _HitData = std::move(hitData);
    _HitDataWidth = hitDataWidth;
    _WorldRect = worldRect;
    _Box = {worldRect.x, worldRect.y, worldRect.x + worldRect.width, worldRect.y + worldRect.height};
    // Whole division drops an incomplete last row: 10 bits at width 4 give 2 rows. The width test
    // also keeps a zero width out of the division.
    const std::int32_t rows = hitDataWidth > 0 ? _HitData.Length() / hitDataWidth : 0;
    const bool fast = rows > 0 && _HitData.Covered();
    // With both limits at 0, no point inside the box passes Check's column and row comparison, so
    // every mask test goes through CheckMask, which does its own range checks.
    _MaskColumns = fast ? static_cast<float>(hitDataWidth) : 0.f;
    _MaskRows = fast ? static_cast<float>(rows) : 0.f;
}

void HogGroup::Show() {
    // The layers are switched on one by one because PlayPickAnimation switches them off one by
    // one; activating the group object alone would not bring them back.
    for (auto& layer : _Layers)
        if (auto* go = layer.Get()) go->SetActive(true);
    gameObject()->SetActive(true);
    _EnableCollision = false;
}

void HogGroup::Hide() {
    gameObject()->SetActive(false);
    _EnableCollision = false;
}

bool HogGroup::CheckMask(engine::Vector2 position) const {
    if (_HitDataWidth <= 0) return false;
    const std::int32_t rows = _HitData.Length() / _HitDataWidth;
    if (rows <= 0) return false;
    // For a rectangle with its corner at (10, 5) and a mask 4 wide, the point (12.5, 6.2) gives
    // column 2 and row 1, so bit 2 + 4 * 1 = 6 is read.
    std::int32_t row = CellIndex(position.y - _WorldRect.y);
    std::int32_t column = CellIndex(position.x - _WorldRect.x);
    // A rectangle taller than its mask has points past the last row: with 3 rows an offset of 3.4
    // gives row 3, which is clamped to 2. Columns are treated the same way below.
    if (row >= rows) {
        engine::Log::Warning(std::to_string(row) + " out of range " + name());
        row = rows - 1;
    }
    if (column >= _HitDataWidth) {
        engine::Log::Info(std::to_string(column) + " out of range " + name());
        column = _HitDataWidth - 1;
    }
    return _HitData[column + _HitDataWidth * row];
}

bool HogGroup::GetSquareDistance(engine::Vector2 position, float& distance) const {
    distance = std::numeric_limits<float>::max();
    if (!gameObject() || !gameObject()->activeSelf() || !_HasCollision || !_EnableCollision) return false;
    const engine::Vector2 centre = _WorldRect.center();
    const float dx = position.x - centre.x;
    const float dy = position.y - centre.y;
    // No square root is taken, since squared distances sort in the same order: offsets of 3 and 4
    // give 25.
    distance = dx * dx + dy * dy;
    return true;
}

engine::GameObject* HogGroup::GetLayer(LayerType layerType) const {
    if (!ValidSlot(layerType)) return nullptr;
    return _Layers[static_cast<std::size_t>(SlotOf(layerType))].Get();
}

void HogGroup::HighlightItem() {
    if (_HighlightGO) {
        engine::Log::Error("Already highlighted " + name());
        return;
    }
    engine::GameObject* image = GetLayer(LayerType::Image);
    if (!image) {
        engine::Log::Error(name() + " no layer Image");
        return;
    }
    engine::GameObject* copy = engine::Instantiate(image, image);
    // Zero x and y, no rotation and unit scale lay the copy exactly over the image; the small z
    // offset keeps the two from sharing one depth.
    copy->transform().SetLocalPosition({0.f, 0.f, 0.001f});
    copy->transform().SetLocalRotationZ(0.f);
    copy->transform().SetLocalScale(engine::Vector3::One());
    // Stored before the material is looked up, so a copy that ends up without the highlight
    // material can still be removed by ClearHighlight.
    _HighlightGO = copy;
    auto* renderer = copy->GetComponent<engine::SpriteRenderer>();
    _Renderer = renderer;
    if (renderer) {
        LocationAPI* registry = LocationAPI::Instance();
        if (registry && registry->HighlightMat)
            renderer->SetSharedMaterial(registry->HighlightMat);
        else
            engine::Log::Error("Highlight material not found <" + name() + ">");
    }
    copy->AddComponent<SpriteOutliner>();
}

void HogGroup::ClearHighlight() {
    if (!_HighlightGO) {
        engine::Log::Error("No highlight: " + name());
        return;
    }
    _Renderer.Reset();
    engine::Destroy(_HighlightGO.Get());
    // HighlightItem refuses to run while this reference is set, so it has to be reset before the
    // group can be highlighted again.
    _HighlightGO.Reset();
}

engine::Material* HogGroup::HighlighMaterial() const {
    auto* renderer = _Renderer.Get();
    return renderer ? &renderer->material() : nullptr;
}

void HogGroup::PlayPickAnimation() {
    // Taps go off before the event is raised, so a listener that calls Check on this group already
    // gets a miss.
    _EnableCollision = false;
    PlayPickedEvent.RaiseIfAny();
    for (int slot = 0; slot < kLayerSlots; ++slot) {
        // The image stays active so that its pick clip can be seen; HogPickAnimation hides it when
        // the clip ends.
        if (slot == SlotOf(LayerType::Image)) continue;
        if (auto* go = _Layers[static_cast<std::size_t>(slot)].Get()) go->SetActive(false);
    }
    if (auto* image = GetLayer(LayerType::Image)) image->AddComponent<HogPickAnimation>()->PlayObjectPick();
    if (auto* shadow = GetLayer(LayerType::Shadow))
        shadow->AddComponent<HogPickAnimation>()->PlayObjectShadowDisappear();
    if (auto* cover = GetLayer(LayerType::Cover)) cover->SetActive(false);
}

void HogGroup::Validate() const {
    if (!GetLayer(LayerType::Image)) engine::Log::Error(name() + " no layer Image");
}

}  // namespace game
