#pragma once
// Checked reading of the sound tool's parameter files: every error names the file and the field path,
// e.g. `Item1.json: Layers[0].Frequency: must be between 20 and 20000`.

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace soundsynth {

/// A parameter file problem; what() is the whole message.
struct ParameterError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class JsonFields {
public:
    /// `prefix` is the object's own path in the file (empty for the top level).
    JsonFields(const nlohmann::json& object, std::string file, std::string prefix = {});

    /// A number in [lo, hi]; `fallback` when the field is absent.
    double Number(const char* key, double fallback, double lo, double hi) const;
    /// A required number in [lo, hi].
    double Required(const char* key, double lo, double hi) const;
    /// A string; `fallback` when absent.
    std::string String(const char* key, const std::string& fallback) const;
    bool Has(const char* key) const { return _Object.contains(key); }
    /// The sub-object or array at `key` (required), with its path.
    const nlohmann::json& Child(const char* key, nlohmann::json::value_t type) const;
    std::string Path(const std::string& key) const;
    /// Fails with a message about `key`.
    [[noreturn]] void Fail(const std::string& key, const std::string& reason) const;
    /// Fails when the object holds a field not in `known` (catches misspelt parameters).
    void OnlyKnown(std::initializer_list<const char*> known) const;

private:
    const nlohmann::json& _Object;
    std::string _File;
    std::string _Prefix;
};

/// Reads a JSON file; fails naming the file.
nlohmann::json ReadJsonFile(const std::string& path);

}  // namespace soundsynth
