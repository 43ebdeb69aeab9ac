#pragma once
// Checks a built level against what play needs of it: enough items, unique keys that match their IDs,
// a 2:1 picture, hit areas inside it, every item visible and tappable enough, items not stacked on each
// other, the items the tutorials name, every item changing the picture enough to be seen as a difference,
// and no scenery left behind that plainly belongs to an item.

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
        // An item's visibility: the mean CIEDE2000 over its tappable area between the picture with and
        // without it, at zoom 1, scaled by its size against a 50 px item (PictureMeasures::Visibility).
        // Below this players overlook the item: a dark deer on the dark shore scored 25.9, a grey
        // telescope on a grey wall 15.7.
        double MinVisibility = 26.0;
        double LeftoverShare = 0.75;  // of a scenery group's ink near one item, to count as that item's part
    };

    /// What the checker measured of one level.
    struct Figures {
        struct Item {
            std::string Name;
            double Visibility = 0;  // see Rules::MinVisibility
            double DeltaE = 0;      // mean ΔE (CIEDE2000) over the tappable area
            int Area = 0;           // tappable px²
        };
        std::string Level;
        std::vector<Item> Items;
        double MeanVisibility = 0;
        /// Grows with the number of items and with how faint each is: the sum over items of
        /// MinVisibility / visibility (an item at the threshold adds 1).
        double Difficulty = 0;
    };

    explicit LevelChecker(Rules rules);

    /// Checks one built scene file; returns the failures, each naming the level and the item (empty: passed).
    /// With `figures`, also fills in what was measured (left as is when the file cannot be read).
    std::vector<std::string> Check(const std::string& sceneFile, Figures* figures = nullptr) const;

private:
    Rules _Rules;
};

}  // namespace levelcheck
