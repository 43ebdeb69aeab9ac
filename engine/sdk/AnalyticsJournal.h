#pragma once
// The local record of what the game reports: the desktop analytics receivers send nothing anywhere and
// append what they would have sent to one file, one JSON object a line, so a player or a tester can see
// exactly what is reported. A line is
//
//   {"receiver":"social","event":"level_started","parameters":{"lvl":"1",...},"time":3.5}
//
// with "operation" instead of "event" for receiver calls that are not events (user-profile attributes,
// app activation), "value_to_sum" where the call carries one, and "time" the game clock when it was
// reported. Text values are JSON strings, number values JSON numbers in the invariant form.
//
// The game reaches the receivers through the analytics queue, so their lines come from the analytics
// worker, which queues them for the journal's own writer thread directly. Lines written on the thread
// that made the journal (the calls with an answer, such as a log-in) wait on a list of that thread
// (no lock) that the frame loop hands to the writer at the end of each frame (as do Flush and a long
// list). The writer formats and writes the lines.
// While lines keep coming the worker looks for them every 50 ms on its own, so a hand-over makes no
// system call; after two quiet seconds it sleeps until the next hand-over wakes it. When the file would grow
// past the size limit it is renamed "<file>.1" (replacing the previous one) and a new file is started. A
// write that fails is logged once and the lines are dropped; play goes on. Any thread may report.

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/scene/LazySystem.h"
#include "engine/sdk/AnalyticsParameters.h"

namespace engine {

class AnalyticsJournal {
public:
    static constexpr const char* FileName = "analytics.jsonl";  // in the data folder
    static constexpr std::size_t DefaultMaxBytes = 1 << 20;     // rotation size: 1 MB

    /// One reported call.
    struct Line {
        const char* receiver = "";  // a receiver's fixed name
        bool isOperation = false;   // an operation rather than an event
        std::string name;           // event or operation name
        AnalyticsParameters parameters;
        std::optional<double> valueToSum;
        float time = 0.f;  // game clock
    };

    /// Writes to `path` (created when missing, appended to when present).
    explicit AnalyticsJournal(std::string path, std::size_t maxBytes = DefaultMaxBytes);
    /// Writes everything still queued, then stops the worker.
    ~AnalyticsJournal();
    AnalyticsJournal(const AnalyticsJournal&) = delete;
    AnalyticsJournal& operator=(const AnalyticsJournal&) = delete;

    /// Queues an event line stamped with the game clock now.
    void Event(const char* receiver, std::string_view name, const AnalyticsParameters& parameters,
               std::optional<double> valueToSum = std::nullopt);
    /// Queues an operation line stamped with the game clock now.
    void Operation(const char* receiver, std::string_view name,
                   const AnalyticsParameters& parameters = AnalyticsParameters());
    /// Queues a line as it is (its time already set: receivers that buffer stamp lines when reported).
    void Write(Line line);
    /// Hands the lines this thread has queued to the worker (the frame loop does so after every frame).
    void HandOver();
    /// Returns once every line queued before the call is written (or dropped by a failed write).
    void Flush();

    const std::string& Path() const { return _Path; }

    /// Appends the JSON form of a line, with its newline.
    static void FormatLine(const Line& line, std::string& out);

private:
    struct Shared {
        std::mutex mutex;
        std::condition_variable wake;  // the worker waits on it
        std::condition_variable done;  // Flush waits on it
        std::vector<Line> queued;
        std::uint64_t queuedCount = 0;   // lines ever queued
        std::uint64_t writtenCount = 0;  // lines ever written or dropped
        bool stop = false;
        bool nudged = false;    // take the queue now (Flush, a long queue)
        bool sleeping = false;  // the worker waits for a call rather than looking on its own
    };

    struct Link {
        AnalyticsJournal* self;
    };

    void Queue(std::vector<Line>& lines);
    void Run();
    void WriteBatch(const std::string& bytes);
    bool OpenFile();

    std::string _Path;
    std::size_t _MaxBytes;
    std::shared_ptr<Shared> _Shared;
    std::thread::id _Owner;       // the thread whose lines wait in _Staged
    std::vector<Line> _Staged;    // its lines of this frame
    std::shared_ptr<Link> _Link;  // for the frame loop's hand-over, which may outlive the journal
    LazySystem _EndOfFrame;
    std::thread _Worker;
    // Worker-thread state.
    int _Fd = -1;
    std::size_t _FileBytes = 0;
    bool _FailureLogged = false;
};

}  // namespace engine
