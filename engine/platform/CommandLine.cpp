#include "engine/platform/CommandLine.h"

#include <charconv>
#include <cstdlib>

namespace engine {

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
        if (a.rfind("--", 0) != 0 || a.size() == 2) {
            _Errors.push_back("unexpected argument '" + a + "'");
            continue;
        }
        std::string name = a.substr(2);
        std::string value;
        if (auto eq = name.find('='); eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
        } else if (valueFlags.count(name)) {
            if (i + 1 >= args.size()) {
                _Errors.push_back("option --" + name + " needs a value");
                continue;
            }
            value = args[++i];
        }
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
    if (ec != std::errc() || p != s.data() + s.size()) {
        if (error) *error = "option --" + name + " expects a whole number, not '" + s + "'";
        return std::nullopt;
    }
    return v;
}

std::optional<double> CommandLine::GetDouble(const std::string& name, std::string* error) const {
    auto it = _Values.find(name);
    if (it == _Values.end()) return std::nullopt;
    const auto& s = it->second;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    if (s.empty() || end != s.c_str() + s.size()) {
        if (error) *error = "option --" + name + " expects a number, not '" + s + "'";
        return std::nullopt;
    }
    return v;
}

std::vector<std::string> CommandLine::Unknown(const std::set<std::string>& known) const {
    std::vector<std::string> out;
    for (const auto& [name, value] : _Values)
        if (!known.count(name)) out.push_back("unknown option --" + name);
    return out;
}

}  // namespace engine
