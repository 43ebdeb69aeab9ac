/*
 * Appends analytics reports to a file as one JSON object per line, using a background thread. The
 * owner thread collects lines without locking and hands them over at the end of the frame; other
 * threads put theirs straight into the locked queue. The worker, in Run, takes the whole queue,
 * formats it and writes it outside the lock, starting a new file at the size limit. Running totals
 * of queued and written lines let Flush know when its lines are through.
 */
#include "engine/sdk/AnalyticsJournal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/core/ThreadPriority.h"
#include "engine/sdk/AnalyticsQueue.h"

namespace engine {

namespace {

constexpr std::size_t kLongQueue = 512;                    // lines after which the worker is woken at once
constexpr auto kPollTime = std::chrono::milliseconds(50);  // how often a busy worker looks for lines
// 40 looks of 50 ms each make about two seconds of quiet.
constexpr int kIdlePolls = 40;                             // empty looks before it sleeps until called

// Bytes that JSON strings must escape: the control characters, the quote and the backslash.
constexpr std::array<bool, 256> kEscaped = [] {
    std::array<bool, 256> t{};
    for (int c = 0; c < 0x20; ++c) t[static_cast<std::size_t>(c)] = true;
    t['"'] = t['\\'] = true;
    return t;
}();

// Copies runs of plain bytes in one go and stops only at bytes to escape. Bytes from 0x80 up pass
// unchanged, so UTF-8 text stays intact.
void AppendString(std::string& out, std::string_view s) {
    out += '"';
    std::size_t plain = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // A plain char may be negative and would index outside the table.
        const auto c = static_cast<unsigned char>(s[i]);
        if (!kEscaped[c]) continue;
        out.append(s.data() + plain, i - plain);
        plain = i + 1;
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default: {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            }
        }
    }
    out.append(s.data() + plain, s.size() - plain);
    out += '"';
}

template <class T>
void AppendNumber(std::string& out, T value) {
    // JSON has no notation for NaN or infinity.
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char buf[32];
    // Gives the shortest text that reads back as the same value, whatever the locale. No
    // terminator is written, so the end comes from r.ptr.
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, r.ptr);
}

}  // namespace

AnalyticsJournal::AnalyticsJournal(std::string path, std::size_t maxBytes)
    : _Path(std::move(path)),
      _MaxBytes(maxBytes),
      _Shared(std::make_shared<Shared>()),
      _Owner(std::this_thread::get_id()),
      _Link(std::make_shared<Link>(Link{this})),
      _EndOfFrame(FramePhase::EndOfFrame, [link = std::weak_ptr<Link>(_Link)] {
          if (auto l = link.lock()) l->self->HandOver();
      }) {
    _Staged.reserve(64);
    // Started last, when all the members that Run uses are ready.
    _Worker = std::thread([this] { Run(); });
}

// Dropping the link first turns a late end-of-frame callback into a no-op. The worker empties the
// queue before it returns, and the file is closed only after the join because the worker uses it
// until then.
AnalyticsJournal::~AnalyticsJournal() {
    _Link.reset();
    if (std::this_thread::get_id() == _Owner) HandOver();
    {
        std::lock_guard lock(_Shared->mutex);
        // Set under the lock, so the worker cannot miss it between testing its condition and going
        // to sleep.
        _Shared->stop = true;
    }
    _Shared->wake.notify_one();
    _Worker.join();
    if (_Fd >= 0) close(_Fd);
}

void AnalyticsJournal::Event(const char* receiver, std::string_view name,
                             const AnalyticsParameters& parameters, std::optional<double> valueToSum) {
    Write(Line{receiver, false, std::string(name), parameters, valueToSum, AnalyticsQueue::CallTime()});
}

void AnalyticsJournal::Operation(const char* receiver, std::string_view name,
                                 const AnalyticsParameters& parameters) {
    Write(Line{receiver, true, std::string(name), parameters, std::nullopt, AnalyticsQueue::CallTime()});
}

// Only the owner thread touches _Staged, which is why it needs no lock. A line from another thread
// can therefore reach the file ahead of lines staged earlier in the same frame.
void AnalyticsJournal::Write(Line line) {
    if (std::this_thread::get_id() == _Owner) {
        _Staged.push_back(std::move(line));
        // The first staged line asks for the end-of-frame call; the following ones are covered by
        // it.
        if (_Staged.size() == 1) _EndOfFrame.Ensure();
        if (_Staged.size() >= kLongQueue) HandOver();
        return;
    }
    std::vector<Line> one;
    one.push_back(std::move(line));
    Queue(one);
}

// Does nothing on other threads, which lets Flush call it from anywhere.
void AnalyticsJournal::HandOver() {
    if (std::this_thread::get_id() != _Owner || _Staged.empty()) return;
    Queue(_Staged);
}

void AnalyticsJournal::Queue(std::vector<Line>& lines) {
    Shared& s = *_Shared;
    const std::size_t count = lines.size();
    bool wake;
    {
        std::lock_guard lock(s.mutex);
        if (s.queued.empty())
            s.queued.swap(lines);  // the worker's emptied list comes back to be filled again
        else
            std::move(lines.begin(), lines.end(), std::back_inserter(s.queued));
        // A total that never goes down; Flush compares it with writtenCount.
        s.queuedCount += count;
        // A busy worker looks for lines on its own; only a sleeping one, or a long queue, needs a call.
        wake = s.sleeping;
        // A polling worker's wait tests only stop and nudged, so a notification without nudged
        // would not end its poll early.
        if (s.queued.size() >= kLongQueue) wake = s.nudged = true;
    }
    // Removes the moved-from lines but keeps the capacity for the next frame.
    lines.clear();
    if (wake) s.wake.notify_one();
}

// Waits until everything queued so far has been processed. Lines dropped by a failed write count
// as well, so an unwritable file does not block it. Must not run on the worker, which would wait
// for itself.
void AnalyticsJournal::Flush() {
    HandOver();
    Shared& s = *_Shared;
    std::unique_lock lock(s.mutex);
    // Fixed at entry, so lines queued later do not prolong the wait: with 10 queued and 7 written,
    // it returns once 10 is reached.
    const std::uint64_t target = s.queuedCount;
    s.nudged = true;
    s.wake.notify_one();
    s.done.wait(lock, [&] { return s.writtenCount >= target; });
}

// An event b of receiver a without parameters, at time 5, becomes
// {"receiver":"a","event":"b","parameters":{},"time":5}.
void AnalyticsJournal::FormatLine(const Line& line, std::string& out) {
    out += "{\"receiver\":";
    AppendString(out, line.receiver);
    out += line.isOperation ? ",\"operation\":" : ",\"event\":";
    AppendString(out, line.name);
    out += ",\"parameters\":{";
    for (std::size_t i = 0; i < line.parameters.Size(); ++i) {
        const auto e = line.parameters.At(i);
        if (i) out += ',';
        AppendString(out, e.name);
        out += ':';
        if (e.isNumber)
            AppendNumber(out, e.number);
        else
            AppendString(out, e.text);
    }
    out += '}';
    if (line.valueToSum) {
        out += ",\"value_to_sum\":";
        AppendNumber(out, *line.valueToSum);
    }
    out += ",\"time\":";
    AppendNumber(out, line.time);
    out += "}\n";
}

void AnalyticsJournal::Run() {
    // Formatting and writing are background work: they take a core only when the game leaves it.
    LowerThisThreadPriority();
    Shared& s = *_Shared;
    std::vector<Line> batch;
    std::string bytes;
    int idlePolls = 0;
    std::unique_lock lock(s.mutex);
    for (;;) {
        // Lines that arrive within one poll interval go out as one write.
        s.wake.wait_for(lock, kPollTime, [&] { return s.stop || s.nudged; });
        s.nudged = false;
        if (s.queued.empty() && !s.stop) {
            if (++idlePolls < kIdlePolls) continue;
            // Quiet for a while: sleep until a line arrives (Write sees `sleeping` and wakes the worker).
            s.sleeping = true;
            s.wake.wait(lock, [&] { return s.stop || s.nudged || !s.queued.empty(); });
            s.sleeping = false;
            idlePolls = 0;
            continue;
        }
        idlePolls = 0;
        // Takes all the lines at once and leaves the emptied batch as the new queue, so both lists
        // keep their memory.
        batch.swap(s.queued);
        const bool stopping = s.stop;
        lock.unlock();
        bytes.clear();
        for (const Line& line : batch) {
            const std::size_t before = bytes.size();
            FormatLine(line, bytes);
            // The line that would take the file past its limit starts the next file.
            if (_FileBytes + bytes.size() > _MaxBytes && _FileBytes + before > 0) {
                // With a limit of 100, 60 bytes in the file and lines of 30 and 20, the first line
                // makes 90 and the second would make 110. The 30 are written, the file is renamed,
                // and the 20 open the next one. A line longer than the limit goes whole into an
                // empty file.
                std::string rest = bytes.substr(before);
                bytes.resize(before);
                WriteBatch(bytes);
                if (_Fd >= 0) {
                    // An open descriptor would follow the renamed file; closing it makes the next
                    // write create a new one at the path.
                    close(_Fd);
                    _Fd = -1;
                }
                // Replaces an earlier file of that name, so one older file is kept.
                std::rename(_Path.c_str(), (_Path + ".1").c_str());
                _FileBytes = 0;
                bytes = std::move(rest);
            }
        }
        WriteBatch(bytes);
        const std::size_t count = batch.size();
        batch.clear();
        lock.lock();
        // Raised only after the write, so a Flush that returns has its lines behind it.
        s.writtenCount += count;
        s.done.notify_all();
        // Uses the value read before the write: a stop that arrives meanwhile gets one more round,
        // which picks up the last lines.
        if (stopping && s.queued.empty()) return;
    }
}

bool AnalyticsJournal::OpenFile() {
    if (_Fd >= 0) return true;
    _Fd = open(_Path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (_Fd < 0) return false;
    struct stat st {};
    // Bytes left by an earlier run count towards the size limit.
    _FileBytes = fstat(_Fd, &st) == 0 ? static_cast<std::size_t>(st.st_size) : 0;
    return true;
}

// Continues after partial writes until all bytes are out or an error occurs; what remains is then
// dropped, not retried.
void AnalyticsJournal::WriteBatch(const std::string& bytes) {
    if (bytes.empty()) return;
    std::size_t done = 0;
    int error = 0;
    if (OpenFile()) {
        while (done < bytes.size()) {
            const ssize_t n = write(_Fd, bytes.data() + done, bytes.size() - done);
            // A signal interrupted the call before anything was written, so it is simply repeated.
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                // A return of zero sets no errno, so it is reported as a full disk.
                error = n < 0 ? errno : ENOSPC;
                break;
            }
            done += static_cast<std::size_t>(n);
        }
        _FileBytes += done;
    } else {
        error = errno;
    }
    if (done == bytes.size()) return;
    // Logged once per journal, so a lasting failure does not flood the log.
    if (!_FailureLogged) {
        _FailureLogged = true;
        Log::Error("The analytics log <" + _Path + "> cannot be written (" + std::strerror(error) +
                   "); reports are dropped");
    }
    if (_Fd >= 0) {
        // The next batch opens the path afresh, so writing resumes once the cause is gone.
        close(_Fd);
        _Fd = -1;
    }
}

}  // namespace engine
