#pragma once
// The level scene: holds the two pictures, decides at level start which items are the differences and
// how each picture looks, keeps the differences still to be found and collects them as they are found.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/WeakRef.h"
#include "engine/scene/Component.h"
#include "game/level/ItemWorldPair.h"

namespace engine {
class Sprite;
}

namespace game {

class HogWorld;
class HogGroup;
class HogLocalizationConfig;

class HogScene : public engine::Component {
public:
    using Entry = std::shared_ptr<ItemWorldPair>;  // null: an entry whose item was collected
    /// Where a hint or a tutorial pointer points, in the first picture's world; none: nothing to point at.
    using HintTarget = std::optional<engine::Vector3>;

    /// The items the first level's tap tutorial points at, in order (the zoom tutorial's item is
    /// HogWorld::TutorialZoomItem).
    static constexpr const char* TutorialTapItem = "bee";
    static constexpr const char* TutorialTapItem2 = "pizza";

    static constexpr std::int32_t LayerWorld2 = 8;  // render layer of the second picture
    static constexpr int DifferencesCount = 5;      // differences drawn in a level with random items

    engine::WeakRef<HogWorld> World;                            // the first picture
    engine::WeakRef<HogWorld> World2;                           // the second picture
    bool Pairs = false;                                         // a pair level (every item is a difference)
    engine::WeakRef<HogLocalizationConfig> LocalizationConfig;  // localized item names (read by no play step)

    /// The live level scene, or null.
    static HogScene* Instance() { return _Instance.Get(); }

    /// Registers this level scene as the live one (an error when another one is still live).
    void Awake() override;
    /// Clears the live level scene when it is this one.
    void OnDestroy() override;

    /// Builds the level: draws the differences and sets both pictures up.
    void Generate();
    /// Number of items to find, fixed by Generate.
    std::int32_t TotalItems() const { return _TotalItems; }
    /// The items in play; an entry becomes null when its item is collected.
    const std::vector<Entry>& UIItems() const { return _UIItems; }
    const std::vector<Entry>& RemainingItems() const { return _RemainingItems; }
    /// The seed the last draw used (for diagnostics).
    std::int32_t LastSeed() const { return _LastSeed; }

    /// Marks an item collected; returns the entry that took its place in play, or null.
    Entry CollectUIItem(const std::string& itemID);
    /// Marks the entry of a pair collected.
    void CollectUIPair(const std::string& pairID);
    /// Picks an item of the first picture by key (nothing for an empty key).
    void CollectItem(const std::string& itemID);
    /// Picks one of the items in play at random.
    void AutoPick();
    /// Picks every item still in play.
    void Win();
    /// Fills the list in play up to six (icons) or four entries from the remaining items.
    void GenerateUIItems(bool icons);
    /// Switches taps on / off for every item in play.
    void EnableUIItemsCollision();
    void DisableUIItemsCollision();
    /// On the first level, puts the guitar in play for the tap tutorial.
    void GenerateTutorial();
    /// Puts every item of the first picture in play, visibility unchanged (a content check).
    void GenerateRemainingItemsTest();
    /// The player's hint: the next difference still in play from _HintItemIndex on (wrapping, skipping
    /// found ones) gets a hint effect in both pictures; returns where to aim the first picture's camera,
    /// none (an error) when nothing is left to hint.
    HintTarget UseHint();
    /// Hints the first difference in play with this key (an error when there is none).
    void HintItem(const std::string& itemID);
    /// The first level's tap tutorial: a pointer over the first tutorial item in both pictures; none when
    /// nothing is in play or the picture lacks the item.
    HintTarget UseTutorialHint();
    /// The second tap step: a pointer over the second tutorial item.
    HintTarget UseTutorialHint2();
    /// The zoom tutorial's tap step: a pointer over its item (none as above).
    HintTarget UseTutorialZoom2();
    /// The zoom tutorial: the pinch pointer beside its item in both pictures; none without the item.
    HintTarget UseTutorialZoom();

    /// The icon of the first picture's item with this key; logged and null when there is none.
    std::shared_ptr<engine::Sprite> GetIcon(const std::string& id) const;

    std::int32_t _HintItemIndex = 0;  // where the next hint search starts in the list in play

private:
    void GenerateUsual();
    void GeneratePairs();
    void DrawDifferences();
    void SetupDifferencesGame();
    std::string LevelName() const;
    static void SetCollision(HogWorld* world, const std::string& id, bool on);
    static void HideGroup(HogGroup* group);
    bool AnyInPlay() const;
    HintTarget UseTutorialTap(const char* itemID, int index);

    std::int32_t _TotalItems = 0;
    std::int32_t _LastSeed = 0;
    std::vector<Entry> _UIItems;
    std::vector<Entry> _RemainingItems;

    static inline engine::WeakRef<HogScene> _Instance;
};

}  // namespace game
