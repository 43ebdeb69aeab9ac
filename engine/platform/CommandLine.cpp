/*
 * Turns arguments into a map from option name to text, which typed getters convert and check on
 * demand. Both constructors run Parse, which records bad arguments in a list and carries on, so
 * one run can report several. The converting getters return nullopt both for an absent option and
 * for a bad value; only the error text tells them apart, and it is left untouched unless there is
 * a problem, so callers should pass in an empty string.
 */
#include "engine/platform/CommandLine.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace engine {

namespace fs = std::filesystem;

CommandLine::CommandLine(int argc, const char* const* argv, const std::set<std::string>& valueFlags) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    Parse(args, valueFlags);
}

CommandLine::CommandLine(const std::vector<std::string>& args, const std::set<std::string>& valueFlags) {
    Parse(args, valueFlags);
}

void CommandLine::Parse(const std::vector<std::string>& args, const std::set<std::string>& valueFlags) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // A bare "--" is refused too, as it names no option.
        if (a.rfind("--", 0) != 0 || a.size() == 2) {
            _Errors.push_back("unexpected argument '" + a + "'");
            continue;
        }
        std::string name = a.substr(2);
        std::string value;
        if (auto eq = name.find('='); eq != std::string::npos) {
            // Only the first '=' splits: "--name=a=b" gives the value "a=b".
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            if (!valueFlags.count(name)) {
                _Errors.push_back("option --" + name + " takes no value");
                continue;
            }
        } else if (valueFlags.count(name)) {
            if (i + 1 >= args.size()) {
                _Errors.push_back("option --" + name + " needs a value");
                continue;
            }
            // The next argument is taken whatever it looks like, even one starting with "--", and
            // stepping past it keeps it from being parsed again.
            value = args[++i];
        }
        // A switch is stored with an empty value, which is enough for Has to find it; a repeated
        // option keeps its last value.
        _Values[name] = value;
    }
}

std::string CommandLine::Get(const std::string& name, const std::string& fallback) const {
    auto it = _Values.find(name);
    return it == _Values.end() ? fallback : it->second;
}

std::optional<long long> CommandLine::GetInt(const std::string& name, std::string* error) const {
    auto it = _Values.find(name);
    if (it == _Values.end()) return std::nullopt;
    long long v = 0;
    const auto& s = it->second;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars stops at the first character that does not fit, so "12x" ends early and fails; a
    // number too large for long long fails through ec.
    if (ec != std::errc() || p != s.data() + s.size()) {
        if (error) *error = "option --" + name + " expects a whole number, not '" + s + "'";
        return std::nullopt;
    }
    return v;
}

std::optional<long long> CommandLine::GetInt(const std::string& name, long long lo, long long hi,
                                             std::string* error) const {
    auto it = _Values.find(name);
    if (it == _Values.end()) return std::nullopt;
    long long v = 0;
    const auto& s = it->second;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // Both limits are allowed: from 1 to 10, "10" passes and "11" is refused.
    if (ec != std::errc() || p != s.data() + s.size() || v < lo || v > hi) {
        if (error)
            *error = "option --" + name + " expects a whole number from " + std::to_string(lo) + " to " +
                     std::to_string(hi) + ", not '" + s + "'";
        return std::nullopt;
    }
    return v;
}

std::optional<std::string> CommandLine::GetInputFile(const std::string& name, std::string* error) const {
    auto it = _Values.find(name);
    if (it == _Values.end()) return std::nullopt;
    const std::string& path = it->second;
    std::string problem;
    std::error_code ec;
    // status follows links, so a link to a regular file is accepted.
    const auto status = fs::status(path, ec);
    if (path.empty())
        problem = "needs a file name";
    else if (!fs::exists(status))
        problem = "'" + path + "': no such file";
    else if (fs::is_directory(status))
        problem = "'" + path + "' is a folder, not a file";
    else if (!fs::is_regular_file(status))
        problem = "'" + path + "' is not a regular file";
    else if (access(path.c_str(), R_OK) != 0)
        problem = "'" + path + "' cannot be read (" + std::strerror(errno) + ")";
    if (problem.empty()) return path;
    if (error) *error = "option --" + name + " " + problem;
    return std::nullopt;
}

std::optional<std::string> CommandLine::GetOutputFile(const std::string& name, std::string* error) const {
    auto it = _Values.find(name);
    if (it == _Values.end()) return std::nullopt;
    std::string resolved, problem;
    if (CheckOutputFile(it->second, resolved, problem)) return resolved;
    if (error) *error = "option --" + name + " " + problem;
    return std::nullopt;
}

bool CommandLine::CheckOutputFile(const std::string& path, std::string& resolved, std::string& error) {
    if (path.empty()) {
        error = "needs a file name";
        return false;
    }
    std::error_code ec;
    fs::path target = path;
    // symlink_status looks at the link itself while status follows it; using both exposes a link
    // whose target is gone.
    if (fs::is_symlink(fs::symlink_status(target, ec))) {
        if (!fs::exists(fs::status(target, ec))) {
            error = "'" + path + "' is a link to nothing";
            return false;
        }
        target = fs::canonical(target, ec);
    }
    const auto status = fs::status(target, ec);
    if (fs::exists(status) && fs::is_directory(status)) {
        error = "'" + path + "' is a folder, not a file";
        return false;
    }
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        error = "'" + path + "' is not a regular file";
        return false;
    }
    // A bare name such as "out.txt" has no parent part, so the current folder is checked.
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    if (!fs::is_directory(folder, ec)) {
        error = "'" + path + "': the folder " + folder.string() + " does not exist";
        return false;
    }
    // Tried for real: a read-only mount refuses even the all-powerful user, which no mode bit shows.
    const bool existed = fs::exists(status);
    // Opening without O_TRUNC leaves an existing file's contents as they are. For a new file,
    // O_EXCL makes open fail if something has appeared there meanwhile, so the unlink below is
    // reached only after this check created the file.
    const int fd = open(target.c_str(), O_WRONLY | O_CLOEXEC | (existed ? 0 : O_CREAT | O_EXCL), 0644);
    if (fd < 0) {
        error = "'" + path + "' cannot be written (" + std::strerror(errno) + ")";
        return false;
    }
    close(fd);
    if (!existed) unlink(target.c_str());
    resolved = target.string();
    return true;
}

std::optional<double> CommandLine::GetDouble(const std::string& name, std::string* error) const {
    auto it = _Values.find(name);
    if (it == _Values.end()) return std::nullopt;
    const auto& s = it->second;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    // An empty value needs its own test: strtod then stops where it began, which is also the end
    // of the text. Forms such as "1e3" and "inf" are accepted.
    if (s.empty() || end != s.c_str() + s.size()) {
        if (error) *error = "option --" + name + " expects a number, not '" + s + "'";
        return std::nullopt;
    }
    return v;
}

std::vector<std::string> CommandLine::Unknown(const std::set<std::string>& known) const {
    std::vector<std::string> out;
    // The map is sorted, so the messages come in name order; arguments that Parse refused are not
    // stored and show up in Errors() instead.
    for (const auto& [name, value] : _Values)
        if (!known.count(name)) out.push_back("unknown option --" + name);
    return out;
}

}  // namespace engine
