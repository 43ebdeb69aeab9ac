#pragma once
// The engine's log: plain messages, warnings and errors with the exact texts the game defines.
// Output goes to the console (stderr) and to any attached sinks; LogCapture collects entries for tests.
// Logging never throws: a failing sink is ignored.

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

const char* LogLevelName(LogLevel level);

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    /// Logs a plain message.
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    /// Logs a warning (an expected gap in data, a recoverable condition).
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    /// Logs an error (broken data, a failed operation); play goes on.
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    /// Logs at the given level; safe from any thread.
    static void Write(LogLevel level, std::string_view text) noexcept;

    /// Attaches a sink that sees every entry; returns a token for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int token);

    /// Entries below this level are not printed to the console (sinks still see them).
    static void SetConsoleLevel(LogLevel level);
    /// Turns console printing on or off (tests keep the console quiet).
    static void SetConsoleEnabled(bool enabled);
    /// Also appends every entry to this file (empty path: no file); false when it cannot be written.
    static bool SetLogFile(const std::string& path);
};

/// Collects log entries while it lives; tests assert on the texts.
class LogCapture {
public:
    struct Entry {
        LogLevel level;
        std::string text;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// A copy of everything logged since creation or the last Clear.
    std::vector<Entry> Entries() const;
    /// True when an entry with exactly this level and text was logged.
    bool Contains(LogLevel level, std::string_view text) const;
    /// True when an entry of this level contains the fragment.
    bool ContainsFragment(LogLevel level, std::string_view fragment) const;
    int Count(LogLevel level) const;
    /// Texts of one level, in order.
    std::vector<std::string> Texts(LogLevel level) const;
    void Clear();

private:
    mutable std::mutex _Mutex;
    std::vector<Entry> _Entries;
    int _Token = 0;
};

}  // namespace engine
