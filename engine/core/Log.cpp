/*
 * Sends each message to the console, an optional file and the registered sinks, in that order,
 * under one mutex that also guards the settings. LogCapture is such a sink: it stores messages
 * under its own mutex, so its queries never take the log's.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <cstdio>
#include <map>
#include <memory>

namespace engine {

namespace {

struct LogState {
    std::mutex mutex;
    std::map<int, Log::Sink> sinks;
    int nextToken = 1;
    bool consoleEnabled = true;
    LogLevel consoleLevel = LogLevel::Info;
    std::shared_ptr<spdlog::logger> console;
    std::shared_ptr<spdlog::logger> file;
};

LogState& State() {
    static LogState* state = new LogState();  // never destroyed: logging stays valid during static teardown
    return *state;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return spdlog::level::info;
        case LogLevel::Warning:
            return spdlog::level::warn;
        case LogLevel::Error:
            return spdlog::level::err;
    }
    return spdlog::level::info;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

// Sinks are called with the mutex held, so a sink must not log or add or remove sinks. The console
// level filters the console alone; the file and sinks get messages it hides.
void Log::Write(LogLevel level, std::string_view text) noexcept {
    try {
        LogState& s = State();
        std::lock_guard lock(s.mutex);
        if (s.consoleEnabled && level >= s.consoleLevel) {
            // Created on first use and then kept, because stderr_color_mt registers the name and
            // spdlog throws if it is registered twice.
            if (!s.console) {
                s.console = spdlog::stderr_color_mt("diffgame");
                s.console->set_pattern("%^[%l]%$ %v");
            }
            // The text goes in as an argument, so braces inside it are not read as format fields.
            s.console->log(ToSpd(level), "{}", text);
        }
        if (s.file) {
            s.file->log(ToSpd(level), "{}", text);
            // Flushed per message, so lines are not left in the stream's buffer if the process
            // dies.
            s.file->flush();
        }
        for (auto& [token, sink] : s.sinks) {
            // Caught per sink, so one that throws does not keep the message from those after it.
            try {
                sink(level, text);
            } catch (...) {
            }
        }
    } catch (...) {
        // Logging must never take the game down.
    }
}

int Log::AddSink(Sink sink) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    int token = s.nextToken++;
    s.sinks.emplace(token, std::move(sink));
    return token;
}

// Waits for any Write in progress, so once this returns the sink is not running and will not be
// called again. An unknown token is ignored.
void Log::RemoveSink(int token) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.sinks.erase(token);
}

void Log::SetConsoleLevel(LogLevel level) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.consoleLevel = level;
}

void Log::SetConsoleEnabled(bool enabled) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.consoleEnabled = enabled;
}

bool Log::SetLogFile(const std::string& path) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // The old file is let go before the new one is tried, so a failed open leaves file logging
    // off. An empty path just turns it off and counts as success.
    s.file.reset();
    if (path.empty()) return true;
    try {
        // Built directly, outside spdlog's registry, so the name can be used again when the path
        // changes. The false argument appends to an existing file.
        s.file = std::make_shared<spdlog::logger>(
            "file", std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, false));
        s.file->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
        // A log file that stops taking writes (a full disk) is said once, not at every line.
        auto told = std::make_shared<std::atomic<bool>>(false);
        // Runs inside Write, with the log's mutex held, so it prints straight to stderr; calling
        // Log::Write here would lock the same mutex again. The flag is shared because the handler
        // must be copyable and an atomic is not.
        s.file->set_error_handler([told, path](const std::string& message) {
            if (!told->exchange(true))
                std::fprintf(
                    stderr,
                    "[warning] The log file <%s> cannot be written (%s); messages go to the console only\n",
                    path.c_str(), message.c_str());
        });
    } catch (...) {
        s.file.reset();
        return false;
    }
    return true;
}

LogCapture::LogCapture() {
    // The sink captures `this`, so the object must stay at its address while registered.
    _Token = Log::AddSink([this](LogLevel level, std::string_view text) {
        std::lock_guard lock(_Mutex);
        _Entries.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() {
    // Removal comes before the members are destroyed, so no message can reach a dead _Entries or
    // _Mutex.
    Log::RemoveSink(_Token);
}

// Returns a copy, which stays valid while other threads go on logging.
std::vector<LogCapture::Entry> LogCapture::Entries() const {
    std::lock_guard lock(_Mutex);
    return _Entries;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    std::lock_guard lock(_Mutex);
    for (const auto& e : _Entries)
        if (e.level == level && e.text == text) return true;
    return false;
}

// An empty fragment matches any entry of that level.
bool LogCapture::ContainsFragment(LogLevel level, std::string_view fragment) const {
    std::lock_guard lock(_Mutex);
    for (const auto& e : _Entries)
        if (e.level == level && e.text.find(fragment) != std::string::npos) return true;
    return false;
}

// Counts that exact level: errors are not included in a count of warnings.
int LogCapture::Count(LogLevel level) const {
    std::lock_guard lock(_Mutex);
    int n = 0;
    for (const auto& e : _Entries)
        if (e.level == level) ++n;
    return n;
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
    std::lock_guard lock(_Mutex);
    std::vector<std::string> out;
    for (const auto& e : _Entries)
        if (e.level == level) out.push_back(e.text);
    return out;
}

void LogCapture::Clear() {
    std::lock_guard lock(_Mutex);
    _Entries.clear();
}

}  // namespace engine
