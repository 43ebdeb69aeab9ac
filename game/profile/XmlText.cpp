/*
 * Writes floats and strings as XML element text and reads floats, integers and booleans back. The
 * readers share one pattern: surrounding white space is trimmed, the whole remainder has to match,
 * and a bad form yields an empty optional. Float writing tries seven digits, parses its own result
 * with the float reader and falls back to nine digits when the bits differ, so writer and reader
 * depend on each other. No state is kept between calls.
 */
#include "game/profile/XmlText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "engine/core/Utf8.h"

namespace game {

namespace {

bool IsXmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The result is a view into the caller's text, which must outlive it.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsXmlSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsXmlSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Compares bits, so 0 and -0 differ, unlike with ==.
bool SameFloat(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

std::string XmlText::FloatGeneral(float value, int precision) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    if (value == 0.f) return std::signbit(value) ? "-0" : "0";
    // Correctly rounded digits and the decimal exponent, from the C library's exponent form.
    char buf[64];
    // %e prints one digit before the point, hence precision - 1: 315360000 at precision 7 gives
    // 3.153600e+08.
    std::snprintf(buf, sizeof buf, "%.*e", precision - 1, static_cast<double>(value));
    const char* p = buf;
    std::string out;
    if (*p == '-') {
        out += '-';
        ++p;
    }
    std::string digits;
    for (; *p && *p != 'e'; ++p)
        if (*p != '.') digits += *p;
    // p rests on the 'e', so atoi reads the signed exponent after it: "+08" gives 8.
    const int exponent = std::atoi(p + 1);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    // Plain notation covers exponents from -4 to precision - 1. Digits 31536 with exponent 8 at
    // precision 7 fall outside and become 3.1536E+08.
    if (exponent > -5 && exponent < precision) {
        if (exponent >= 0) {
            const auto intDigits = static_cast<std::size_t>(exponent) + 1;
            if (digits.size() <= intDigits) {
                // Restores integer zeros dropped above: digit 1 with exponent 2 becomes 100.
                out += digits + std::string(intDigits - digits.size(), '0');
            } else {
                out += digits.substr(0, intDigits) + "." + digits.substr(intDigits);
            }
        } else {
            // 0.05 has digit 5 and exponent -2, so one zero follows the point.
            out += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
        }
    } else {
        out += digits.substr(0, 1);
        if (digits.size() > 1) out += "." + digits.substr(1);
        const int e = std::abs(exponent);
        out += exponent < 0 ? "E-" : "E+";
        if (e < 10) out += '0';
        out += std::to_string(e);
    }
    return out;
}

std::string XmlText::FromFloat(float value) {
    std::string text = FloatGeneral(value, 7);
    if (!std::isfinite(value)) return text;
    const auto back = ToFloat(text);
    if (back && SameFloat(*back, value)) return text;
    // Nine significant digits are enough to tell any two finite floats apart.
    return FloatGeneral(value, 9);
}

std::optional<float> XmlText::ToFloat(std::string_view text) {
    std::string_view s = Trim(text);
    if (s == "INF") return std::numeric_limits<float>::infinity();
    if (s == "-INF") return -std::numeric_limits<float>::infinity();
    if (s == "NaN") return std::numeric_limits<float>::quiet_NaN();
    // from_chars does not accept a leading plus.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return std::nullopt;
    // Without this filter from_chars would also accept other spellings, such as "inf" or "nan".
    for (char c : s)
        if (!((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-'))
            return std::nullopt;
    float v = 0.f;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    // from_chars leaves v unchanged here, so strtof supplies the value; it needs the
    // null-terminated copy.
    if (ec == std::errc::result_out_of_range && p == s.data() + s.size()) {
        // Too small for a float reads as zero (or the nearest subnormal); too large is an error.
        const std::string copy(s);
        v = std::strtof(copy.c_str(), nullptr);
        if (std::isinf(v)) return std::nullopt;
        return v;
    }
    if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    return v;
}

std::optional<int> XmlText::ToInt(std::string_view text) {
    std::string_view s = Trim(text);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // from_chars reads a minus itself, so without this check "--5" would come out as 5.
    if (s.empty() || s.front() == '+' || s.front() == '-') return std::nullopt;
    // The wider type holds 2147483648 before negation, so the lowest int, -2147483648, is
    // accepted.
    long long v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    if (negative) v = -v;
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(v);
}

std::optional<bool> XmlText::ToBool(std::string_view text) {
    const std::string_view s = Trim(text);
    if (s == "true" || s == "1") return true;
    if (s == "false" || s == "0") return false;
    return std::nullopt;
}

std::optional<char32_t> XmlText::FirstForbidden(std::string_view text) {
    for (char32_t c : engine::Utf8::Decode(std::string(text)))
        if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0xFFFE || c == 0xFFFF) return c;
    return std::nullopt;
}

std::string XmlText::Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Where char is signed, UTF-8 bytes from 0x80 up are negative and would be dropped as
        // controls.
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '\r':
                // XML parsers turn a literal carriage return into a line feed; the reference
                // survives.
                out += "&#xD;";
                break;
            default:
                // Control characters other than tab and line feed cannot appear in an XML document.
                if (u < 0x20 && c != '\t' && c != '\n') break;
                out += c;
        }
    }
    return out;
}

}  // namespace game
