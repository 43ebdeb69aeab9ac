/*
 * Decides whether a link may be opened and passes accepted ones to the system. Open and
 * OpenSetting both lead to Refusal, which returns the first reason it meets, an empty text meaning
 * accepted. Its later tests rely on the earlier ones, so their order matters. StorePage only joins
 * two texts; its link is checked once it is given to Open.
 */
#include "game/common/Links.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/SystemServices.h"
#include "game/common/BuildSettings.h"

namespace game {

namespace {

constexpr std::string_view kScheme = "https://";

bool IsHex(char c) {
    // The cast is needed because a negative char passed to the cctype functions is undefined
    // behaviour.
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

// Expects a character IsHex has accepted. For 'B' the result is 'b' - 'a' + 10 = 11.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    return std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
}

// Characters a link of ours may hold outside its host. Everything a shell, a terminal or a browser's
// address parser treats specially (quotes, backslash, spaces, ; | ` $ < > ( ) { } [ ] ^ ! * ') is out.
bool SafeChar(char c) {
    if (std::isalnum(static_cast<unsigned char>(c))) return true;
    switch (c) {
        case '-':
        case '.':
        case '_':
        case '~':
        case '/':
        case '?':
        case '#':
        case '=':
        case '&':
        case '+':
        case ',':
        case ':':
        case '%':
        case '@':
            return true;
        default:
            return false;
    }
}

// A host name: dot-separated labels of letters, digits and inner hyphens, each 1-63 long.
bool ValidHost(std::string_view host) {
    if (host.empty() || host.size() > 253) return false;
    std::size_t start = 0;
    // The <= gives a trailing dot one more round: in "a.com." start reaches 6, the size, the label
    // is empty and the host is refused.
    while (start <= host.size()) {
        // Without a further dot find returns npos, and min turns that into the end of the host.
        const std::size_t dot = std::min(host.find('.', start), host.size());
        const std::string_view label = host.substr(start, dot - start);
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
        for (char c : label)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') return false;
        start = dot + 1;
    }
    return true;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

std::string Links::Refusal(const std::string& url, const std::vector<std::string>& hosts) {
    if (url.empty()) return "empty link";
    if (url.size() > kMaxLength) return "longer than " + std::to_string(kMaxLength) + " characters";
    // Runs before the SafeChar loop, whose message quotes the refused character, so that character
    // is printable.
    for (char c : url) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u >= 0x7f) return "a character outside printable ASCII";
    }
    if (url.compare(0, kScheme.size(), kScheme) != 0) return "not an https link";
    for (char c : url)
        if (!SafeChar(c)) return std::string("the character '") + c + "' is not allowed";
    for (std::size_t i = 0; i < url.size(); ++i) {
        if (url[i] != '%') continue;
        // The length is tested first, so an escape cut short at the end, such as "%4", is refused
        // before a digit is read past the text.
        if (i + 2 >= url.size() || !IsHex(url[i + 1]) || !IsHex(url[i + 2])) return "a broken %-escape";
        // %41 gives 4 × 16 + 1 = 65 and passes; %0A gives 10 and is refused.
        const int value = HexValue(url[i + 1]) * 16 + HexValue(url[i + 2]);
        if (value < 0x20 || value >= 0x7f) return "an escaped control or non-ASCII character";
    }

    const std::string_view rest = std::string_view(url).substr(kScheme.size());
    // The authority ends at the first path, query or fragment mark; with none of them it is the
    // whole rest.
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.find('@') != std::string_view::npos) return "a user part before the host";
    if (authority.find('%') != std::string_view::npos) return "an escaped host";
    std::string_view host = authority;
    // Splits at the first colon, so "host:443:1" leaves "443:1" and is refused, as is a colon with
    // nothing after it.
    if (const std::size_t colon = authority.find(':'); colon != std::string_view::npos) {
        host = authority.substr(0, colon);
        if (authority.substr(colon + 1) != "443") return "a port other than 443";
    }
    if (!ValidHost(host)) return "not a valid host name";
    // Both sides are lowered because host names ignore case. The whole name must match, so a
    // subdomain needs its own entry, and an empty list refuses every host.
    const std::string lower = Lower(host);
    if (std::none_of(hosts.begin(), hosts.end(), [&](const std::string& h) { return Lower(h) == lower; }))
        return "host <" + lower + "> is not on the allowlist";
    return {};
}

std::vector<std::string> Links::AllowedHosts() {
    return BuildSettings::GetStringList("LinkHosts");
}

bool Links::Open(const std::string& url) {
    if (const std::string why = Refusal(url, AllowedHosts()); !why.empty()) {
        engine::Log::Error("Link refused <" + engine::SystemServices::Printable(url) + ">: " + why);
        return false;
    }
    return engine::SystemServices::OpenUrl(url);
}

bool Links::OpenSetting(const std::string& key) {
    const std::string url = BuildSettings::GetString(key);
    if (url.empty()) {
        engine::Log::Error("Link setting <" + key + "> is missing");
        return false;
    }
    // A configured link gets the same check as any other, so its host must be on the allowlist
    // too.
    return Open(url);
}

std::string Links::StorePage() {
    const std::string base = BuildSettings::GetString("StoreAppDetailsUrl");
    if (base.empty()) {
        engine::Log::Error("Link setting <StoreAppDetailsUrl> is missing");
        return {};
    }
    return base + engine::Application::identifier();
}

}  // namespace game
