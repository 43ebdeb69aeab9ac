#pragma once
// The level's item names in the twelve languages, by item key, with an optional letter shuffle for word
// puzzles. The level builder carries the names from the level's content into the built level.

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/scene/Component.h"
#include "game/level/Set.h"
#include "game/localization/LocalizedString.h"

namespace game {

class HogLocalizationConfig : public engine::Component {
public:
    /// One entry per item key (set with the scene).
    std::vector<LocalizedString> Items;

    /// Indexes Items by key.
    void Awake() override;

    /// The item's name in the current language: carriage returns dropped, spaces trimmed at both ends,
    /// upper-cased by the language's rules when asked, letters shuffled when asked. A key without names
    /// logs "No localization for <key>" and gives ""; a name missing in the language falls back to
    /// English (one warning per key).
    std::string GetItem(const std::string& key, bool shuffle, int shuffleCount, bool toUpper);

    /// Swaps letters inside each space-separated word: per word n = shuffleCount clamped to 1..3 and
    /// to half the word's length in characters (code points), then n swaps of two positions drawn from
    /// the shared random source, each position moved at most once.
    std::string Shuffle(const std::string& str, int shuffleCount);

private:
    std::unordered_map<std::string, std::vector<std::string>> _Items;
    Set<int> _Shuffle{20};
    std::unordered_set<std::string> _Warned;
};

}  // namespace game
