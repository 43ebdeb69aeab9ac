#pragma once
// The two groups of one picture that share a group ID in a pair level.

#include "engine/core/WeakRef.h"

namespace game {

class HogGroup;

class HogGroupPair {
public:
    HogGroupPair() = default;
    /// A pair of the first group found and (once found) the second.
    HogGroupPair(HogGroup* group1, HogGroup* group2) : Group1(group1), Group2(group2) {}

    engine::WeakRef<HogGroup> Group1;
    engine::WeakRef<HogGroup> Group2;
};

}  // namespace game
