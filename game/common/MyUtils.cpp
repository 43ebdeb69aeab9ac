/*
 * Formats time spans, turns version texts into integers and recognises player ids. The methods
 * keep no state and do not call each other; version and id reading share the Trim helper. Input
 * that can't be read gives a neutral result, 0 or false, instead of an exception.
 */
#include "game/common/MyUtils.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace game {

namespace {

bool IsNumberSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string Trim(const std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && IsNumberSpace(s[b])) ++b;
    while (e > b && IsNumberSpace(s[e - 1])) --e;
    return s.substr(b, e - b);
}

// A whole number with optional surrounding white space and sign, within the int range.
std::optional<long long> ParseInt(const std::string& text) {
    std::string s = Trim(text);
    bool negative = false;
    // The sign is taken off by hand because from_chars does not accept a leading plus.
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        s.erase(0, 1);
    }
    if (s.empty()) return std::nullopt;
    long long v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // Both tests are needed: ec reports missing digits or overflow, while p shows text left over,
    // as in "3b".
    if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    if (negative) v = -v;
    // The value is held in a long long, so the smallest int can be negated from its magnitude and
    // still pass.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
    return v;
}

bool IsHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

}  // namespace

std::string MyUtils::TimeToString(float time) {
    // A time span counted in whole milliseconds, rounded half away from zero.
    double seconds = std::isfinite(time) ? static_cast<double>(time) : 0.0;
    // Keeps the millisecond count, at most 9.0e14, well within 64 bits for the cast below.
    seconds = std::clamp(seconds, -9.0e11, 9.0e11);
    const auto ms = static_cast<std::int64_t>(seconds * 1000.0 + (seconds >= 0 ? 0.5 : -0.5));
    // Hours are not reduced to days: 90061 seconds give 25 hours and 1 minute, "25h1m".
    const std::int64_t hours = ms / 3600000;
    const std::int64_t minutes = (ms / 60000) % 60;
    const std::int64_t secs = (ms / 1000) % 60;
    if (hours == 0) return std::to_string(minutes) + "m" + std::to_string(secs) + "s";
    return std::to_string(hours) + "h" + std::to_string(minutes) + "m";
}

int MyUtils::VersionToInt(const std::string& version) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const auto dot = version.find('.', start);
        // At the last part dot is npos, the count exceeds what is left and substr takes the rest.
        parts.push_back(version.substr(start, dot - start));
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    if (version.empty() || parts.size() < 3) return 0;
    long long result = 0;
    // Parts from 0 to 99 keep versions in order: 1.2.3 gives 10000 + 200 + 3 = 10203.
    const long long weights[3] = {10000, 100, 1};
    for (int i = 0; i < 3; ++i) {
        const auto v = ParseInt(parts[i]);
        if (!v) return 0;
        result += *v * weights[i];
    }
    if (result < std::numeric_limits<int>::min() || result > std::numeric_limits<int>::max()) return 0;
    return static_cast<int>(result);
}

bool MyUtils::IsGuid(const std::string& id) {
    std::string s = Trim(id);
    // The size test comes first because front and back need a non-empty text.
    if (s.size() >= 2 && ((s.front() == '{' && s.back() == '}') || (s.front() == '(' && s.back() == ')'))) {
        s = s.substr(1, s.size() - 2);
        if (s.size() != 36) return false;  // braces and parentheses only enclose the hyphenated form
    }
    std::string digits;
    if (s.size() == 36) {
        for (std::size_t i = 0; i < s.size(); ++i) {
            const bool hyphenPlace = i == 8 || i == 13 || i == 18 || i == 23;
            // Fails both for a hyphen missing from its place and for one standing elsewhere.
            if (hyphenPlace != (s[i] == '-')) return false;
            if (!hyphenPlace) digits += s[i];
        }
    } else if (s.size() == 32) {
        // No hyphen test is needed here, since the hex check below refuses them.
        digits = s;
    } else {
        return false;
    }
    bool allZero = true;
    for (char c : digits) {
        if (!IsHex(c)) return false;
        if (c != '0') allZero = false;
    }
    return !allZero;
}

}  // namespace game
