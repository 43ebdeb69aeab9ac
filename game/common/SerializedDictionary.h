#pragma once
// A map that can be stored as two parallel lists, mKeys and mValues (the form the data files hold).

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace game {

template <class TKey, class TValue>
class SerializedDictionary : public std::map<TKey, TValue> {
public:
    std::vector<TKey> mKeys;
    std::vector<TValue> mValues;

    /// Before storing: fills both lists with the entries, in the map's order.
    void OnBeforeSerialize() {
        mKeys.clear();
        mValues.clear();
        mKeys.reserve(this->size());
        mValues.reserve(this->size());
        for (const auto& [key, value] : *this) {
            mKeys.push_back(key);
            mValues.push_back(value);
        }
    }

    /// After loading: rebuilds the map from the lists, then empties them. Lists of different lengths are
    /// logged and only their common part is used.
    void OnAfterDeserialize() {
        this->clear();
        if (mKeys.size() != mValues.size())
            engine::Log::Error("SerializedDictionary: " + std::to_string(mKeys.size()) + " keys but " +
                               std::to_string(mValues.size()) + " values");
        const std::size_t n = std::min(mKeys.size(), mValues.size());
        for (std::size_t i = 0; i < n; ++i) this->insert_or_assign(mKeys[i], mValues[i]);
        mKeys.clear();
        mValues.clear();
    }
};

}  // namespace game
