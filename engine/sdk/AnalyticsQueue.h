#pragma once
// The hand-off of analytics reports from the game thread to the analytics worker. Reporting costs the
// frame only the copy of the report into a free slot of a ring made at start-up (no lock, no
// allocation): the event's name and texts, a few values of the caller's own and the game clock at the
// call. The worker, a thread at the lowest priority, takes the reports in order and calls, for each,
// the function the caller named with it; that function does the rest (the fan-out to the receivers,
// their parameter forms), and the receivers are called on the worker only.
//
// Every call to a receiver that returns nothing goes through here, so each receiver sees its calls in
// the order they were made. Calls with an answer (readiness, log-in, the access token, the dependency
// check) stay on the game thread; installing a receiver first waits for the reports before it.
//
// The ring has one producer: the thread that made the queue (the game thread; the queue is made at
// first use). Reports from other threads go through a locked list beside it; their order relative to
// the game thread's is not kept. When the ring is full (the worker has not run for a long while) a
// report is dropped, counted and, the first time, logged: the frame never waits for the worker.
//
// While reports keep coming the worker looks for them every 50 ms on its own, so reporting makes no
// system call; after two quiet seconds it sleeps until the next report wakes it. Publishing a report is
// one plain store: the fence that makes sure a report and the worker's going to sleep never miss each
// other is the worker's, a barrier across the process's threads made as it goes to sleep (where the
// system has none, the report's store is a sequentially consistent one instead).

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/core/Time.h"
#include "engine/sdk/AnalyticsParameters.h"

namespace engine {

class AnalyticsQueue {
public:
    static constexpr std::size_t Capacity = 512;  // reports waiting at most; more are dropped
    static constexpr std::size_t SlotBytes = 256;

    /// One report: what the worker calls with it, the game clock at the call, room for the caller's
    /// own values, and a list of items (texts and numbers) packed back to back in the slot (a report
    /// whose items do not fit takes memory of its own, which is never the case for the game's events).
    class alignas(64) Record {
    public:
        using Deliver = void (*)(const Record&);
        struct Item {
            std::string_view text;
            double number = 0.0;
            bool isNumber = false;
        };

        Record() {}  // the item room is filled as it is written
        Record(const Record&) = delete;
        Record& operator=(const Record&) = delete;

        /// Appends a text item.
        void Text(std::string_view text) {
            PutText(Room(kTextHeader + text.size()), text);
            ++_Count;
        }
        /// Appends `first`, then each of `rest`, as text items (an event's name and its list).
        void Texts(std::string_view first, std::span<const std::string_view> rest) {
            std::size_t bytes = kTextHeader + first.size();
            for (const std::string_view t : rest) bytes += kTextHeader + t.size();
            if (_Spill || bytes > sizeof _Bytes - _Size) [[unlikely]] {
                Text(first);
                for (const std::string_view t : rest) Text(t);
                return;
            }
            // In the slot: one cursor in a register, the counts stored once at the end.
            char* at = _Bytes + _Size;
            at = PutText(at, first);
            for (const std::string_view t : rest) at = PutText(at, t);
            _Size = static_cast<std::uint32_t>(at - _Bytes);
            _Count += static_cast<std::uint32_t>(1 + rest.size());
        }
        /// Appends a number item.
        void Number(double value) {
            char* at = Room(1 + sizeof value);
            *at = kNumber;
            std::memcpy(at + 1, &value, sizeof value);
            ++_Count;
        }
        /// Appends the parameters as items: each name, then its text or number.
        void Parameters(const AnalyticsParameters& parameters);

        std::size_t ItemCount() const { return _Count; }
        /// Calls f(Item) for each item in order.
        template <class F>
        void ForEachItem(F&& f) const {
            const char* at = Data();
            for (std::uint32_t i = 0; i < _Count; ++i) {
                Item item;
                if (*at == kNumber) {
                    std::memcpy(&item.number, at + 1, sizeof item.number);
                    item.isNumber = true;
                    at += 1 + sizeof item.number;
                } else {
                    std::uint32_t size;
                    std::memcpy(&size, at + 1, sizeof size);
                    item.text = std::string_view(at + 1 + sizeof size, size);
                    at += 1 + sizeof size + size;
                }
                f(item);
            }
        }
        /// The item at `index` (0 <= index < ItemCount()).
        Item ItemAt(std::size_t index) const;
        /// The first item's text (the event's name, by the convention of every report).
        std::string_view Name() const { return _Count ? ItemAt(0).text : std::string_view(); }
        /// The items after the first as parameters: names and values alternating; a name without a value
        /// gets "", a repeated name keeps its place and its last value.
        /// `extra` parameters of about `extraBytes` are made room for, for the caller to add.
        AnalyticsParameters ParametersAfterName(std::size_t extra = 0, std::size_t extraBytes = 0) const;

        float time = 0.f;          // the game clock at the call
        std::uint32_t flags = 0;   // the caller's own (which receivers were ready)
        std::int32_t integer = 0;  // the caller's own
        std::optional<double> value;

    private:
        friend class AnalyticsQueue;
        static constexpr char kText = 0, kNumber = 1;
        static constexpr std::size_t kTextHeader = 1 + sizeof(std::uint32_t);  // the kind, the size

        // Writes a text item at `at`; returns where the next item goes.
        static char* PutText(char* at, std::string_view text) {
            const auto size = static_cast<std::uint32_t>(text.size());
            *at = kText;
            std::memcpy(at + 1, &size, sizeof size);
            CopyShort(at + kTextHeader, text.data(), size);
            return at + kTextHeader + size;
        }

        // Room for `bytes` more bytes of items: in the slot while they fit, else in memory of its own.
        char* Room(std::size_t bytes) {
            if (!_Spill && bytes <= sizeof _Bytes - _Size) [[likely]] {
                char* at = _Bytes + _Size;
                _Size += static_cast<std::uint32_t>(bytes);
                return at;
            }
            return Spill(bytes);
        }
        char* Spill(std::size_t bytes);
        // A copy of the few bytes of an event's texts without a call into the C library: two
        // overlapping moves of a fixed size cover any length between that size and its double.
        static void CopyShort(char* to, const char* from, std::size_t n) {
            if (n >= 8) [[likely]] {
                if (n <= 16) {
                    std::memcpy(to, from, 8);
                    std::memcpy(to + n - 8, from + n - 8, 8);
                } else if (n <= 32) {
                    std::memcpy(to, from, 16);
                    std::memcpy(to + n - 16, from + n - 16, 16);
                } else {
                    std::memcpy(to, from, n);
                }
            } else if (n >= 4) {
                std::memcpy(to, from, 4);
                std::memcpy(to + n - 4, from + n - 4, 4);
            } else if (n) {
                to[0] = from[0];
                to[n / 2] = from[n / 2];
                to[n - 1] = from[n - 1];
            }
        }
        const char* Data() const { return _Spill ? _Spill.get() : _Bytes; }
        // Readies the slot for a report: no items yet, the caller's values cleared, the game clock now.
        // (The worker freed any memory of its own when it delivered the slot's last report.)
        void Stamp(Deliver deliver) {
            _Deliver = deliver;
            _Size = _Count = 0;
            flags = 0;
            integer = 0;
            value.reset();
            time = Time::GameTime();
        }

        Deliver _Deliver = nullptr;
        std::uint32_t _Size = 0;   // bytes of items written
        std::uint32_t _Count = 0;  // items written
        std::uint32_t _SpillCapacity = 0;
        std::unique_ptr<char[]> _Spill;  // the items, once they no longer fit the slot

        char _Bytes[192];  // the items while they fit (the record fills one slot)
    };

    /// Queues a report: `fill(Record&)` writes it into a free slot already stamped with the game clock,
    /// and the worker later calls `deliver` with it. False when the ring is full: the report is dropped.
    template <class Fill>
    static bool Push(Record::Deliver deliver, Fill&& fill) {
        AnalyticsQueue* q = _Producing;
        if (!q) [[unlikely]] {
            AnalyticsQueue& queue =
                Instance();  // makes the queue on first use, with this thread its producer
            if (!_Producing) {
                std::unique_ptr<Record> r(new Record());
                r->Stamp(deliver);
                fill(*r);
                queue.Hand(std::move(r));
                return true;
            }
            q = &queue;
        }
        Record* r = q->Claim();
        if (!r) return false;
        r->Stamp(deliver);
        fill(*r);
        q->Publish();
        return true;
    }
    /// Returns once every report queued before the call has been delivered (at once on the worker).
    static void Flush();
    /// Reports dropped because the ring was full, in this run.
    static std::uint64_t Dropped();
    /// The game clock a receiver stamps a call with: that of the report being delivered on this thread,
    /// otherwise the game clock now.
    static float CallTime();

    // The receivers' calls that return nothing, queued; each is made on the worker in turn.
    /// The analytics SDK: an event with or without parameters.
    static void LogEvent(std::string_view name);
    static void LogEvent(std::string_view name, const AnalyticsParameters& parameters);
    /// The app-metrics SDK: one user-profile attribute, a text or a number.
    static void ReportUserProfile(std::string_view key, std::string_view value);
    static void ReportUserProfile(std::string_view key, double value);
    /// The social SDK: an app event with an optional value to sum, and the app's activation.
    static void LogAppEvent(std::string_view name, std::optional<float> valueToSum,
                            const AnalyticsParameters& parameters);
    static void ActivateApp();
    /// The attribution SDK: an event with text parameters, and the start of its ad-revenue module.
    static void SendEvent(std::string_view name, const AnalyticsParameters& parameters);
    static void StartAdRevenue();

    ~AnalyticsQueue();

private:
    AnalyticsQueue();
    static AnalyticsQueue& Instance() {
        static AnalyticsQueue queue;
        return queue;
    }

    // The producer's next free slot; null when the ring is full (the report is dropped).
    Record* Claim() {
        const std::uint64_t tail = _Tail.load(std::memory_order_relaxed);
        if (tail - _HeadSeen >= Capacity && !Freed(tail)) return nullptr;
        return &_Ring[tail & (Capacity - 1)];
    }
    // Whether the worker has freed a slot since we last looked; counts the drop if not.
    bool Freed(std::uint64_t tail);
    // Hands the claimed slot, written, to the worker.
    void Publish() {
        // Either the worker, about to sleep, sees this report, or we see that it sleeps and wake it.
        // That needs a full fence between our store of the tail and our look at `_Sleeping`, as between
        // the worker's store of `_Sleeping` and its look at the tail: the worker's process-wide barrier
        // gives both, so ours is a release store (the slot's contents before the tail) with nothing
        // after it but the compiler's ordering. Without that barrier, the store is sequentially
        // consistent.
        const std::uint64_t tail = _Tail.load(std::memory_order_relaxed) + 1;
        if (_WorkerFences.load(std::memory_order_relaxed)) [[likely]] {
            _Tail.store(tail, std::memory_order_release);
            std::atomic_signal_fence(std::memory_order_seq_cst);
        } else {
            _Tail.store(tail, std::memory_order_seq_cst);
        }
        if (_Sleeping.load(std::memory_order_seq_cst)) [[unlikely]]
            Wake();
        // The next report's slot was last read by the worker, on another core as a rule: ask for its
        // lines now, for writing, so that the next report does not wait for them.
        const char* next = reinterpret_cast<const char*>(&_Ring[tail & (Capacity - 1)]);
        for (std::size_t line = 0; line < sizeof(Record); line += 64) PrefetchForWrite(next + line);
    }
    static void PrefetchForWrite(const void* at) {
#if defined(__x86_64__) || defined(__i386__)
        // PREFETCHW (a no-op on the few x86 processors without it); __builtin_prefetch would give a
        // read prefetch here, as the build targets plain x86-64.
        asm volatile("prefetchw %0" : : "m"(*static_cast<const char*>(at)));
#else
        __builtin_prefetch(at, 1, 3);
#endif
    }
    void Wake();
    // A report from another thread, to the locked list.
    void Hand(std::unique_ptr<Record> record);
    void Run();
    void Drop();
    bool DeliverRing();
    static void DeliverOne(Record& record);

    // The queue, on the thread that made it (its producer); null on every other thread.
    static inline thread_local AnalyticsQueue* _Producing = nullptr;

    std::unique_ptr<Record[]> _Ring;
    // The producer's side.
    alignas(64) std::atomic<std::uint64_t> _Tail{0};  // reports ever put into the ring
    std::uint64_t _HeadSeen = 0;                      // the worker's progress as last read
    std::atomic<std::uint64_t> _Dropped{0};
    bool _DropLogged = false;
    // The worker's process-wide barrier stands in for the producer's fence (set by the worker once it
    // has registered for it; until then, and where the system has none, the producer fences itself).
    std::atomic<bool> _WorkerFences{false};
    // On a line of its own: the producer reads it with every report, the worker writes it only when it
    // goes to sleep and wakes.
    alignas(64) std::atomic<bool> _Sleeping{false};  // the worker waits for a call, not looking on its own
    // The worker's side.
    alignas(64) std::atomic<std::uint64_t> _Head{0};  // reports ever delivered from the ring

    std::mutex _Mutex;
    std::condition_variable _Wake;                 // the worker waits on it
    std::condition_variable _Done;                 // Flush waits on it
    std::vector<std::unique_ptr<Record>> _Others;  // reports from other threads
    std::uint64_t _OthersQueued = 0, _OthersDone = 0;
    bool _Nudged = false;
    bool _Stop = false;
    std::thread _Worker;
};

}  // namespace engine
