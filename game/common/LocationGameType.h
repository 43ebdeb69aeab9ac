#pragma once
// The kind of a level; Differences is the only kind the game plays.

#include <optional>
#include <string_view>

namespace game {

enum class LocationGameType { Differences = 3, Count = 4 };

/// The member name ("Differences"); null for a value outside the enumeration.
inline const char* LocationGameTypeName(LocationGameType type) {
    switch (type) {
        case LocationGameType::Differences:
            return "Differences";
        case LocationGameType::Count:
            return "Count";
    }
    return nullptr;
}

/// The kind with this member name, if any.
inline std::optional<LocationGameType> ParseLocationGameType(std::string_view name) {
    if (name == "Differences") return LocationGameType::Differences;
    if (name == "Count") return LocationGameType::Count;
    return std::nullopt;
}

}  // namespace game
