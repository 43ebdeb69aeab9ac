#pragma once
// Checks a built level against what play needs of it: enough items, unique keys that match their IDs,
// a 2:1 picture, hit areas inside it, every item visible and tappable enough, items not stacked on each
// other, and the items the tutorials name.

#include <map>
#include <string>
#include <vector>

namespace levelcheck {

class LevelChecker {
public:
    struct Rules {
        int MinItems = 20;         // completed-levels counts up to 8 show up to 17 items at once
        int MinVisibleArea = 400;  // px² of hit area no group drawn above may cover
        double MaxOverlap = 0.10;  // of the smaller item's hit area
        std::map<std::string, std::vector<std::string>> RequiredItems;  // level id -> item keys
    };

    explicit LevelChecker(Rules rules);

    /// Checks one built scene file; returns the failures, each naming the level and the item (empty: passed).
    std::vector<std::string> Check(const std::string& sceneFile) const;

private:
    Rules _Rules;
};

}  // namespace levelcheck
