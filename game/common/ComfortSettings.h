#pragma once
// The player's comfort settings: choices about how the play screen looks and answers, kept in the store
// under a key of their own (the stored profile keeps its form). Read once, on first use; saved on every
// change. A stored value that cannot be read is logged and the defaults are used (and kept, until the
// player changes a setting).

#include <string>

#include "engine/core/Event.h"

namespace game {

class ComfortSettings {
public:
    static constexpr const char* StoreKey = "ComfortSettings";

    /// A small map of the whole picture in a corner of the play screen (default on).
    bool overviewMap = true;

    /// The settings in use (loaded from the store on first use).
    static ComfortSettings& Current();
    /// Writes the current settings to the store and tells the listeners.
    static void Save();
    /// Forgets the loaded settings so the next use reads the store again (tests).
    static void Reload();

    /// Raised after every Save.
    static inline engine::Event<> ChangedEvent;

    /// The stored form: a JSON object; unknown fields are ignored, missing ones keep their defaults.
    std::string ToJson() const;
    /// Reads the stored form; false (with `error` set, the defaults kept) when it is not readable.
    static bool FromJson(const std::string& text, ComfortSettings& out, std::string& error);
};

}  // namespace game
