/*
 * Passes a pick of one item key on to one or both pictures, skipping a picture whose weak
 * reference gives null.
 */
#include "game/level/ItemWorldPair.h"

#include "game/level/HogWorld.h"

namespace game {

ItemWorldPair::ItemWorldPair(std::string id, HogWorld* world, std::string pairID, std::string secondID)
    : ID(std::move(id)), World(world), PairID(std::move(pairID)), SecondID(std::move(secondID)) {}

void ItemWorldPair::Pick() {
    if (HogWorld* w = World.Get()) w->PickItemByID(ID);
    if (HogWorld* w2 = World2.Get()) w2->PickItemByID(ID);
}

}  // namespace game
