#pragma once
// Kinds of social network a player can be linked to; the game only ever stores None.

#include <optional>
#include <string_view>

namespace game {

enum class SocialNetworkType { None = 0, Facebook = 1, Vk = 2 };

/// The member name of a kind; null for a value outside the enumeration.
inline const char* SocialNetworkTypeName(SocialNetworkType type) {
    switch (type) {
        case SocialNetworkType::None:
            return "None";
        case SocialNetworkType::Facebook:
            return "Facebook";
        case SocialNetworkType::Vk:
            return "Vk";
    }
    return nullptr;
}

/// The kind with this member name (exact case), if any.
inline std::optional<SocialNetworkType> ParseSocialNetworkType(std::string_view name) {
    for (auto t : {SocialNetworkType::None, SocialNetworkType::Facebook, SocialNetworkType::Vk})
        if (name == SocialNetworkTypeName(t)) return t;
    return std::nullopt;
}

}  // namespace game
