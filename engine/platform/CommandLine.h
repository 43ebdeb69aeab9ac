#pragma once
// Command-line options: "--name value", "--name=value" and plain switches ("--headless").

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace engine {

class CommandLine {
public:
    /// `valueFlags` are the options that take a value; all other "--x" are switches.
    CommandLine(int argc, const char* const* argv, const std::set<std::string>& valueFlags);
    CommandLine(const std::vector<std::string>& args, const std::set<std::string>& valueFlags);

    bool Has(const std::string& name) const { return _Values.count(name) > 0; }
    std::string Get(const std::string& name, const std::string& fallback = "") const;
    /// The value as an integer; nullopt when absent, with `error` set when present but not a number.
    std::optional<long long> GetInt(const std::string& name, std::string* error = nullptr) const;
    /// The value as an integer from `lo` to `hi`; nullopt when absent, with `error` set when present but
    /// not such a number.
    std::optional<long long> GetInt(const std::string& name, long long lo, long long hi,
                                    std::string* error) const;
    std::optional<double> GetDouble(const std::string& name, std::string* error = nullptr) const;
    /// The value of an option naming a file to read; nullopt when absent, with `error` set when it is
    /// empty, names nothing, or names a folder or device rather than a file.
    std::optional<std::string> GetInputFile(const std::string& name, std::string* error) const;
    /// The value of an option naming a file to write; nullopt when absent, with `error` set when it is
    /// empty, names a folder, a device or a link to nothing, or a file that cannot be written (its folder
    /// missing or read-only). A link to a file is followed: the answer is the file the link names, so
    /// writing it never replaces the link.
    std::optional<std::string> GetOutputFile(const std::string& name, std::string* error) const;
    /// The same check for a path; true with the file to write in `resolved`.
    static bool CheckOutputFile(const std::string& path, std::string& resolved, std::string& error);
    /// Problems found while parsing (a value option without its value, a switch given a value, a stray
    /// argument).
    const std::vector<std::string>& Errors() const { return _Errors; }
    /// Options that are not in `known`, as errors.
    std::vector<std::string> Unknown(const std::set<std::string>& known) const;

private:
    void Parse(const std::vector<std::string>& args, const std::set<std::string>& valueFlags);
    std::map<std::string, std::string> _Values;
    std::vector<std::string> _Errors;
};

}  // namespace engine
