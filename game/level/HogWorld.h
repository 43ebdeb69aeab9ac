#pragma once
// One picture of a level: owns its item groups in drawing order, finds the group under a tap, picks
// items (found mark, pick animation, notifications), reports misses and, at the win, starts the win
// animation of its found marks from left to right.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/WeakRef.h"
#include "engine/scene/Component.h"
#include "game/level/HogGroup.h"
#include "game/level/HogGroupPair.h"

namespace engine {
class Camera;
class GameObject;
class Sprite;
}  // namespace engine

namespace game {

class HogWorld : public engine::Component {
public:
    static constexpr int kMaxFoundMarks = 5;
    /// The item the zoom tutorial points at.
    static constexpr const char* TutorialZoomItem = "tumbler";
    /// Where the first level's tap pointers sit from their item, and the pinch pointer from its item.
    static constexpr engine::Vector2 TutorialFirstLevelOffset{10.f, -80.f};
    static constexpr engine::Vector2 TutorialZoomOffset{70.f, -70.f};

    /// Orders scene objects by the x of their world position; a missing object counts as equal.
    class FoundComparer {
    public:
        /// Negative, zero or positive as a lies left of, level with or right of b.
        int Compare(const engine::GameObject* a, const engine::GameObject* b) const;
        bool operator()(const engine::GameObject* a, const engine::GameObject* b) const {
            return Compare(a, b) < 0;
        }
    };

    engine::WeakRef<engine::Camera> CameraWorld;    // the picture's camera, given by the play screen
    std::shared_ptr<engine::Sprite> BackSprite;     // the background; its size frames the camera
    std::vector<engine::WeakRef<HogGroup>> Groups;  // every group, in drawing order (later on top)
    int indexFound = 0;                             // found marks spawned so far
    std::array<engine::WeakRef<engine::GameObject>, kMaxFoundMarks> FoundMarks;  // in spawn order
    bool PairsMode = false;  // a tap raises PairPickedEvent instead of picking (default false)
    bool Pairs = false;      // build the pair map at creation (default false)

    /// An item was picked: the group and a canvas position (a screen position for PickItemByID).
    engine::Event<HogGroup*, engine::Vector2> ItemPickedEvent;
    /// A tap hit an item while PairsMode is on: the group and the canvas position.
    engine::Event<HogGroup*, engine::Vector2> PairPickedEvent;
    /// A tap hit nothing: the canvas position.
    engine::Event<engine::Vector2> MissedEvent;
    /// An item of this picture was picked: its group ID, for the other picture.
    engine::Event<const std::string&> ItemPickedByNameEvent;

    /// Builds the item map (and the pair map when Pairs is on) when the picture is created.
    void Awake() override;

    /// The item with this key; an absent key is logged and gives null.
    HogGroup* GetItem(const std::string& id) const;
    bool HasItem(const std::string& id) const;
    bool TryGetItem(const std::string& id, HogGroup*& hogGroup) const;
    /// The item's position as a canvas point (camera projection, then the registry's conversion).
    engine::Vector2 GetItemCanvasPosition(const std::string& id) const;
    /// The group's canvas position with z = 0.
    engine::Vector3 GetItemPosition(const HogGroup* group) const;
    /// The topmost group hit at a screen point, or null.
    HogGroup* GetHogGroup(engine::Vector2 screenPos) const;
    /// The topmost group hit at a world point, or null; no allocation, no search beyond the groups.
    HogGroup* GetHogGroupAtWorld(engine::Vector2 worldPos) const;
    /// The tappable, active group whose hit rectangle's centre is nearest to a screen point, or null.
    HogGroup* GetNearestHogGroup(engine::Vector2 screenPos) const;
    /// Whether the item's position lies inside the camera's viewport (edges included).
    bool IsVisibleObject(const std::string& id) const;
    /// The key of the topmost group hit at a screen point, or none.
    std::optional<std::string> GetItem(engine::Vector2 pos) const;

    /// The tap entry point: picks the item under a screen point; null when nothing pickable was hit.
    HogGroup* PickItemByPosition(engine::Vector2 pos);
    /// Reports a tap that hit nothing, at its canvas position.
    void MissedTap(engine::Vector2 pos);
    /// Picks an item without a tap.
    void PickItemByID(const std::string& itemID);
    /// The other picture's half of a pick: mark and pick animation for this picture's copy.
    void PickDoubleItemByIDHandler(const std::string& itemID);
    /// Spawns a found mark at a world point (at most five per picture).
    void SpawnTakeEffect(engine::Vector3 worldPos);
    /// Spawns the hint effect over the item with this key; where it was placed, none when the picture has
    /// no such item (logged as an error).
    std::optional<engine::Vector3> SpawnHintEffect(const std::string& itemID);
    /// Spawns tutorial tap pointer `index` (1 the first, 2 the second, any other the third) at the item,
    /// 10 right and 80 below it on the first level; where it was placed, none (a warning) without the item.
    std::optional<engine::Vector3> SpawnTutorialHintEffect(const std::string& itemID, int index);
    /// Spawns the pinch pointer 70 right and 70 below the zoom tutorial's item; where it was placed, none
    /// (a warning) when the picture does not hold that item.
    std::optional<engine::Vector3> SpawnTutorialZoomEffect();
    /// Switches taps on / off for the item with this key.
    void EnableCollision(const std::string& itemID);
    void DisableCollision(const std::string& itemID);
    /// At the win: the found marks turn green one after another, left to right.
    void BeforeWinHandler();

    /// Group ID -> the two groups sharing it, built at creation when Pairs is on.
    const std::unordered_map<std::string, HogGroupPair>& PairDictionary() const { return _PairDictionary; }

private:
    engine::Vector2 ScreenToWorld(engine::Vector2 screenPos, bool& ok) const;
    engine::Vector2 WorldToScreen(engine::Vector3 worldPos) const;
    static engine::Vector2 ToCanvas(engine::Vector2 screenPos);
    HogGroup* LookUp(const std::string& id) const;
    engine::Vector3 SpawnEffect(engine::GameObject* templ, engine::Vector2 at, const char* what);

    std::unordered_map<std::string, engine::WeakRef<HogGroup>> _Dictionary;
    std::unordered_map<std::string, HogGroupPair> _PairDictionary;
};

}  // namespace game
