#pragma once
// The one way the game opens a link. A link is opened only when it passes the check: https, a plain
// host on the build settings' allowlist ("LinkHosts"), no port but 443, no user part, printable ASCII
// from a small safe set, at most 2048 characters. It goes to the system browser without a shell. A
// refused link is logged with the reason and nothing is started.

#include <string>
#include <vector>

namespace game {

class Links {
public:
    /// Longest link the game opens.
    static constexpr std::size_t kMaxLength = 2048;

    /// Why a link is refused; empty when it may be opened. `hosts` are the allowed host names.
    static std::string Refusal(const std::string& url, const std::vector<std::string>& hosts);
    /// The allowlist from the build settings.
    static std::vector<std::string> AllowedHosts();

    /// Checks the link against the settings' allowlist and opens it; false (logged) when refused or when
    /// the system could not open it.
    static bool Open(const std::string& url);
    /// Opens the link the build setting `key` holds; a missing or empty setting is logged and opens
    /// nothing.
    static bool OpenSetting(const std::string& key);
    /// The store's app-details page of this game: the setting "StoreAppDetailsUrl" followed by the
    /// application identifier.
    static std::string StorePage();
};

}  // namespace game
