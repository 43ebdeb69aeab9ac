#pragma once
// Element texts of the stored profile, in the forms the .NET XmlSerializer writes
// and accepts: decimal integers, "true"/"false", and single-precision floats in round-trip form (the
// 7-significant-digit general form when it reads back to the same value, else the 9-digit one, with
// exponents such as "3.1536E+08"; "INF", "-INF", "NaN").

#include <optional>
#include <string>
#include <string_view>

namespace game {

class XmlText {
public:
    /// A float in round-trip form: 315360000 → "3.1536E+08", 315367232 → "315367232", 0.1 → "0.1".
    static std::string FromFloat(float value);
    /// A float's general form with this many significant digits (trailing zeros dropped).
    static std::string FloatGeneral(float value, int precision);
    /// A float written in decimal or exponent form (white space around it allowed), "INF", "-INF" or "NaN".
    static std::optional<float> ToFloat(std::string_view text);
    /// A 32-bit integer with an optional sign (white space around it allowed).
    static std::optional<int> ToInt(std::string_view text);
    /// "true"/"1" or "false"/"0" (white space around it allowed).
    static std::optional<bool> ToBool(std::string_view text);
    static const char* FromBool(bool value) { return value ? "true" : "false"; }
    /// Text escaped for element content. Characters XML 1.0 does not allow (controls other than tab,
    /// line feed and carriage return) cannot be written and are left out.
    static std::string Escape(std::string_view text);
    /// The first character of UTF-8 text that XML 1.0 does not allow in a document (a control other than
    /// tab, line feed and carriage return, U+FFFE or U+FFFF); nothing when every character is allowed.
    static std::optional<char32_t> FirstForbidden(std::string_view text);
};

}  // namespace game
