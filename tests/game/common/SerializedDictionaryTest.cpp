// The map stored as two lists survives a store and load, and mismatched lists do not crash.

#include <gtest/gtest.h>

#include "game/common/SerializedDictionary.h"
#include "tests/support/Harness.h"

TEST(SerializedDictionary, StoresAsListsAndLoadsBack) {
    testing_support::Harness harness;
    game::SerializedDictionary<std::string, std::string> d;
    d["FriendShareLink"] = "a";
    d["Other"] = "b";
    d.OnBeforeSerialize();
    EXPECT_EQ(d.mKeys, (std::vector<std::string>{"FriendShareLink", "Other"}));
    EXPECT_EQ(d.mValues, (std::vector<std::string>{"a", "b"}));

    game::SerializedDictionary<std::string, std::string> loaded;
    loaded["stale"] = "x";
    loaded.mKeys = d.mKeys;
    loaded.mValues = d.mValues;
    loaded.OnAfterDeserialize();
    EXPECT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded["Other"], "b");
    EXPECT_TRUE(loaded.mKeys.empty() && loaded.mValues.empty());

    loaded.mKeys = {"k1", "k2"};
    loaded.mValues = {"v1"};
    loaded.OnAfterDeserialize();
    EXPECT_EQ(loaded.size(), 1u);
    EXPECT_TRUE(harness.log().ContainsFragment(engine::LogLevel::Error, "2 keys but 1 values"));
}
