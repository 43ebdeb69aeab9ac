#pragma once
// One drawable thing of a picture: a findable item or a piece of scenery, made of up to four layer
// objects (image, cover, shadow, mask) and, when it can be tapped, a hit rectangle with a bit mask.
// The group object's name is the item key; the group ID matches items across the two pictures.

#include <array>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/WeakRef.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "game/level/BitArrayN.h"
#include "game/level/PhotoshopHog.h"

namespace engine {
class Material;
class Sprite;
class SpriteRenderer;
}  // namespace engine

namespace game {

class HogGroup : public engine::Component {
public:
    using LayerType = PhotoshopHog::LayerType;
    using CollisionType = PhotoshopHog::CollisionType;
    static constexpr int kLayerSlots = static_cast<int>(LayerType::Count);

    /// Switches taps off and takes the item's position from its image layer, once the group exists.
    void Awake() override;

    /// Sets type, difficulty, variant and group ID, and starts with four empty layer slots.
    void Init(PhotoshopHog::GroupType groupType, std::int32_t difficulty, std::int32_t variant,
              std::string groupID);
    /// Puts a layer object into its slot (an image layer also gives the icon); a filled slot is kept.
    void AddLayer(LayerType layerType, engine::GameObject* layerGO, const std::string& groupName);
    /// Gives the group its hit area: rectangle in world units (lower-left corner), mask rows bottom first.
    void SetHitData(CollisionType collisionType, BitArrayN hitData, std::int32_t hitDataWidth,
                    engine::Rect worldRect);

    /// Shows every layer and the group, with taps off.
    void Show();
    /// Hides the group, with taps off.
    void Hide();

    /// Whether the group currently accepts taps.
    bool EnableCollision() const { return _EnableCollision; }
    void SetEnableCollision(bool enabled) { _EnableCollision = enabled; }

    /// The hit test of a world point: taps on, inside the rectangle (left/bottom edges in, right/top out),
    /// then the whole box or the mask bit under the point. Whether the object is active does not matter.
    bool Check(engine::Vector2 position) const {
        // One branch for the switches and the four edge tests together, as random taps make each single
        // test a coin toss (compilers split a chain of float tests into branches of their own, so the
        // four are made as one vector comparison where the processor has one).
#if defined(__SSE2__)
        const __m128 p = _mm_setr_ps(position.x, position.y, position.x, position.y);
        const __m128 box = _mm_load_ps(_Box.data());
        const int edges =
            (_mm_movemask_ps(_mm_cmpge_ps(p, box)) & 3) | (_mm_movemask_ps(_mm_cmplt_ps(p, box)) & 12);
        const bool inside = edges == 15;
#else
        const bool inside = (position.x >= _Box[0]) & (position.x < _Box[2]) & (position.y >= _Box[1]) &
                            (position.y < _Box[3]);
#endif
        if (!(inside & _HasCollision & _EnableCollision)) return false;
        if (_CollisionType == CollisionType::Box) return true;
        const float column = position.x - _WorldRect.x, row = position.y - _WorldRect.y;
        if (column < _MaskColumns && row < _MaskRows)
            return _HitData.GetUnchecked(static_cast<std::int32_t>(column) +
                                         _HitDataWidth * static_cast<std::int32_t>(row));
        return CheckMask(position);  // past the mask's last row or column, or no mask: the slow path says so
    }
    /// Squared distance from the point to the rectangle's centre; false (and the largest float) when the
    /// group's object is inactive or it takes no taps.
    bool GetSquareDistance(engine::Vector2 position, float& distance) const;

    /// The layer object in a slot, or null.
    engine::GameObject* GetLayer(LayerType layerType) const;

    /// The stored identity of the group: type, grade, variant (read-only).
    PhotoshopHog::GroupType GroupType() const {
        return _GroupType;
    }
    std::int32_t Difficulty() const {
        return _Difficulty;
    }
    std::int32_t Variant() const {
        return _Variant;
    }
    /// World position of the image layer, taken when the group was created.
    engine::Vector3 Position() const {
        return _Position;
    }
    /// The item's icon: the image layer's sprite unless the level names another one.
    const std::shared_ptr<engine::Sprite>& Icon() const {
        return _Icon;
    }
    void SetIcon(std::shared_ptr<engine::Sprite> icon) {
        _Icon = std::move(icon);
    }
    /// The group ID that matches the item across the two pictures.
    const std::string& GroupID() const {
        return _ID;
    }

    /// The stored hit area: whether there is one, its kind, rectangle and mask (read-only).
    bool HasCollision() const {
        return _HasCollision;
    }
    CollisionType GetCollisionType() const {
        return _CollisionType;
    }
    const engine::Rect& WorldRect() const {
        return _WorldRect;
    }
    const BitArrayN& HitData() const {
        return _HitData;
    }
    std::int32_t HitDataWidth() const {
        return _HitDataWidth;
    }

    /// Lays a copy of the image with the registry's highlight material and an outline over the item.
    void HighlightItem();
    /// Removes the highlight copy.
    void ClearHighlight();
    /// The highlight copy's material, or null when the item is not highlighted.
    engine::Material* HighlighMaterial() const;
    /// The highlight copy, or null.
    engine::GameObject* HighlightObject() const {
        return _HighlightGO.Get();
    }

    /// Starts the pick: taps off, PlayPickedEvent, other layers hidden, image and shadow pick clips.
    void PlayPickAnimation();
    /// Logs an error when the group has no image layer.
    void Validate() const;

    /// Raised when the pick animation starts.
    engine::Event<> PlayPickedEvent;

private:
    bool CheckMask(engine::Vector2 position) const;

    engine::WeakRef<engine::GameObject> _HighlightGO;
    engine::WeakRef<engine::SpriteRenderer> _Renderer;
    bool _EnableCollision = false;
    bool _HasCollision = false;
    CollisionType _CollisionType = CollisionType::None;
    engine::Rect _WorldRect;
    BitArrayN _HitData;
    std::int32_t _HitDataWidth = 0;
    alignas(
        16) std::array<float, 4> _Box{};  // _WorldRect's left, bottom, right and top (the last two outside)
    float _MaskColumns = 0.f, _MaskRows = 0.f;  // the mask's cells for the tap's fast path (0: slow path)
    std::array<engine::WeakRef<engine::GameObject>, kLayerSlots> _Layers;
    PhotoshopHog::GroupType _GroupType = PhotoshopHog::GroupType::Element;
    std::int32_t _Difficulty = 0;
    std::int32_t _Variant = 0;
    engine::Vector3 _Position;
    std::shared_ptr<engine::Sprite> _Icon;
    std::string _ID;
};

}  // namespace game
