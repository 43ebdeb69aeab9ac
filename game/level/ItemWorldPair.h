#pragma once
// One item of a level in play: its key, the picture it is looked up in, the other picture of a
// differences level, and which of the two pictures shows it.

#include <cstdint>
#include <string>

#include "engine/core/WeakRef.h"

namespace game {

class HogWorld;

class ItemWorldPair {
public:
    ItemWorldPair(std::string id, HogWorld* world, std::string pairID = {}, std::string secondID = {});

    std::string ID;                    // the item key
    engine::WeakRef<HogWorld> World;   // where the item is looked up for collision and hints
    engine::WeakRef<HogWorld> World2;  // the other picture of a differences level, else none
    std::string PairID;                // the group ID in a pair level, else empty
    std::string SecondID;              // a second key handled together with this one, else empty
    std::int32_t WorldIndex = 0;       // 0: shown in World and missing from World2; 1: the reverse

    /// Picks the item in World and, when set, in World2.
    void Pick();
};

}  // namespace game
