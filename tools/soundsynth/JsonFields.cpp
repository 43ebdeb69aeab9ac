/*
 * Reads typed fields from a JSON object and turns every problem it finds into a ParameterError
 * that names the file and the field's path. Absent optional fields give the caller's fallback,
 * while a field that is present must have the right type and range. Callers list the allowed names
 * through OnlyKnown, which catches misspelt ones.
 */
#include "tools/soundsynth/JsonFields.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace soundsynth {

JsonFields::JsonFields(const nlohmann::json& object, std::string file, std::string prefix)
    : _Object(object), _File(std::move(file)), _Prefix(std::move(prefix)) {
    // The message uses the members because the parameters have already been moved from.
    if (!_Object.is_object())
        throw ParameterError(_File + ": " + (_Prefix.empty() ? "the file" : _Prefix) + ": must be an object");
}

std::string JsonFields::Path(const std::string& key) const {
    return _File + ": " + (_Prefix.empty() ? key : _Prefix + "." + key);
}

void JsonFields::Fail(const std::string& key, const std::string& reason) const {
    throw ParameterError(Path(key) + ": " + reason);
}

double JsonFields::Number(const char* key, double fallback, double lo, double hi) const {
    // The fallback is returned without a range check, so a caller may pass one outside lo..hi.
    if (!_Object.contains(key)) return fallback;
    const auto& v = _Object.at(key);
    if (!v.is_number()) Fail(key, "must be a number");
    const double d = v.get<double>();
    // NaN would pass both comparisons, so finiteness is tested separately.
    if (!std::isfinite(d) || d < lo || d > hi) {
        std::ostringstream s;
        s << "must be between " << lo << " and " << hi;
        Fail(key, s.str());
    }
    return d;
}

double JsonFields::Required(const char* key, double lo, double hi) const {
    if (!_Object.contains(key)) Fail(key, "missing");
    // The key is known to exist here, so the 0.0 fallback is never used.
    return Number(key, 0.0, lo, hi);
}

std::string JsonFields::String(const char* key, const std::string& fallback) const {
    if (!_Object.contains(key)) return fallback;
    const auto& v = _Object.at(key);
    if (!v.is_string()) Fail(key, "must be a string");
    return v.get<std::string>();
}

const nlohmann::json& JsonFields::Child(const char* key, nlohmann::json::value_t type) const {
    if (!_Object.contains(key)) Fail(key, "missing");
    const auto& v = _Object.at(key);
    if (v.type() != type)
        Fail(key, type == nlohmann::json::value_t::array ? "must be a list" : "must be an object");
    return v;
}

// Stops at the first unknown name, so one error is reported at a time.
void JsonFields::OnlyKnown(std::initializer_list<const char*> known) const {
    for (auto it = _Object.begin(); it != _Object.end(); ++it) {
        bool found = false;
        for (const char* k : known) found = found || it.key() == k;
        if (!found) Fail(it.key(), "unknown field");
    }
}

nlohmann::json ReadJsonFile(const std::string& path) {
    const std::string name = std::filesystem::path(path).filename().string();
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ParameterError(name + ": cannot be read");
    try {
        return nlohmann::json::parse(in);
    } catch (const nlohmann::json::parse_error& e) {
        // Rethrown as ParameterError so callers have one type to catch for unreadable and
        // malformed files.
        throw ParameterError(name + ": not JSON (" + e.what() + ")");
    }
}

}  // namespace soundsynth
