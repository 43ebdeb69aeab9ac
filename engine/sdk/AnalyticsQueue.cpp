#include "engine/sdk/AnalyticsQueue.h"

#include <algorithm>
#include <chrono>
#include <string>

#if defined(__linux__)
#include <linux/membarrier.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include "engine/core/Log.h"
#include "engine/core/ThreadPriority.h"
#include "engine/core/Time.h"
#include "engine/sdk/AnalyticsSdk.h"
#include "engine/sdk/AppMetricsSdk.h"
#include "engine/sdk/AttributionSdk.h"
#include "engine/sdk/SocialSdk.h"

namespace engine {

namespace {

constexpr auto kPollTime = std::chrono::milliseconds(50);  // how often a busy worker looks for reports
constexpr int kIdlePolls = 40;                             // empty looks before it sleeps until called

// The report the worker is delivering on this thread (none elsewhere).
thread_local const AnalyticsQueue::Record* tDelivering = nullptr;

// A full memory barrier on every running thread of the process, for the thread that calls it: its
// partner threads need only keep the compiler from reordering. Registered once, before use; false
// where the system has no such call (or refuses it).
bool RegisterProcessBarrier() {
#if defined(__linux__) && defined(SYS_membarrier)
    const long supported = syscall(SYS_membarrier, MEMBARRIER_CMD_QUERY, 0, 0);
    if (supported < 0 || !(supported & MEMBARRIER_CMD_PRIVATE_EXPEDITED)) return false;
    return syscall(SYS_membarrier, MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED, 0, 0) == 0;
#else
    return false;
#endif
}

bool ProcessBarrier() {
#if defined(__linux__) && defined(SYS_membarrier)
    return syscall(SYS_membarrier, MEMBARRIER_CMD_PRIVATE_EXPEDITED, 0, 0) == 0;
#else
    return false;
#endif
}

}  // namespace

static_assert(sizeof(AnalyticsQueue::Record) == AnalyticsQueue::SlotBytes, "a report fills one slot");
static_assert((AnalyticsQueue::Capacity & (AnalyticsQueue::Capacity - 1)) == 0, "the ring wraps by a mask");

// ---- Record

char* AnalyticsQueue::Record::Spill(std::size_t bytes) {
    const std::size_t capacity = _Spill ? _SpillCapacity : sizeof _Bytes;
    if (_Size + bytes > capacity) {
        const std::size_t grown = std::max(capacity * 2, _Size + bytes);
        std::unique_ptr<char[]> spill(new char[grown]);
        std::memcpy(spill.get(), Data(), _Size);
        _Spill = std::move(spill);
        _SpillCapacity = static_cast<std::uint32_t>(grown);
    }
    char* at = (_Spill ? _Spill.get() : _Bytes) + _Size;
    _Size += static_cast<std::uint32_t>(bytes);
    return at;
}

void AnalyticsQueue::Record::Parameters(const AnalyticsParameters& parameters) {
    for (std::size_t i = 0; i < parameters.Size(); ++i) {
        const AnalyticsParameters::Entry e = parameters.At(i);
        Text(e.name);
        if (e.isNumber)
            Number(e.number);
        else
            Text(e.text);
    }
}

AnalyticsQueue::Record::Item AnalyticsQueue::Record::ItemAt(std::size_t index) const {
    Item found;
    std::size_t i = 0;
    ForEachItem([&](const Item& item) {
        if (i++ == index) found = item;
    });
    return found;
}

AnalyticsParameters AnalyticsQueue::Record::ParametersAfterName(std::size_t extra,
                                                                std::size_t extraBytes) const {
    AnalyticsParameters p;
    p.Reserve(_Count / 2 + extra, _Size + extraBytes);
    std::size_t i = 0;
    std::optional<std::string_view> name;
    ForEachItem([&](const Item& item) {
        if (i++ == 0) return;
        if (!name) {
            name = item.text;
        } else {
            if (item.isNumber)
                p.Set(*name, item.number);
            else
                p.Set(*name, item.text);
            name.reset();
        }
    });
    if (name) p.Set(*name, std::string_view());
    return p;
}

// ---- The queue

AnalyticsQueue::AnalyticsQueue() : _Ring(new Record[Capacity]) {
    _Producing = this;
    // Touch every slot now, so that no report of the game takes a page fault.
    for (std::size_t i = 0; i < Capacity; ++i) std::memset(_Ring[i]._Bytes, 0, sizeof _Ring[i]._Bytes);
    _Worker = std::thread([this] { Run(); });
}

AnalyticsQueue::~AnalyticsQueue() {
    // Reports still waiting are dropped: at the end of the run the receivers they name may be gone (the
    // game flushes when it turns the receivers off).
    {
        std::lock_guard lock(_Mutex);
        _Stop = true;
    }
    _Wake.notify_one();
    _Worker.join();
    _Producing = nullptr;
}

bool AnalyticsQueue::Freed(std::uint64_t tail) {
    // Acquire: the worker is done with the slots it has passed before we write into them.
    _HeadSeen = _Head.load(std::memory_order_acquire);
    if (tail - _HeadSeen < Capacity) return true;
    Drop();
    return false;
}

void AnalyticsQueue::Wake() {
    {
        std::lock_guard lock(_Mutex);
        _Nudged = true;
    }
    _Wake.notify_one();
}

void AnalyticsQueue::Hand(std::unique_ptr<Record> record) {
    {
        std::lock_guard lock(_Mutex);
        _Others.push_back(std::move(record));
        ++_OthersQueued;
    }
    _Wake.notify_one();
}

void AnalyticsQueue::Drop() {
    _Dropped.fetch_add(1, std::memory_order_relaxed);
    if (_DropLogged) return;
    _DropLogged = true;
    Log::Warning("The analytics queue is full (" + std::to_string(Capacity) +
                 " reports waiting); reports are dropped until it drains");
}

void AnalyticsQueue::DeliverOne(Record& record) {
    tDelivering = &record;
    record._Deliver(record);
    tDelivering = nullptr;
    record._Spill.reset();
    record._SpillCapacity = 0;
}

bool AnalyticsQueue::DeliverRing() {
    std::uint64_t head = _Head.load(std::memory_order_relaxed);
    // Acquire: the producer's writes into the slots come before its tail.
    const std::uint64_t tail = _Tail.load(std::memory_order_acquire);
    if (head == tail) return false;
    for (; head != tail; ++head) {
        DeliverOne(_Ring[head & (Capacity - 1)]);
        // Release: the slot is free for the producer only once we are done with it.
        _Head.store(head + 1, std::memory_order_release);
    }
    return true;
}

void AnalyticsQueue::Run() {
    // Delivering is background work: it takes a core only when the game leaves it.
    LowerThisThreadPriority();
    // Registering for the process-wide barrier can take the system several milliseconds: it is done
    // here, not on the game thread, and reports are published with a full fence until it is done.
    if (RegisterProcessBarrier()) _WorkerFences.store(true, std::memory_order_release);
    int idlePolls = 0;
    std::vector<std::unique_ptr<Record>> others;
    std::unique_lock lock(_Mutex);
    while (!_Stop) {
        lock.unlock();
        bool delivered = DeliverRing();
        lock.lock();
        if (!_Others.empty()) {
            others.swap(_Others);
            lock.unlock();
            for (auto& r : others) DeliverOne(*r);
            const std::size_t count = others.size();
            others.clear();
            lock.lock();
            _OthersDone += count;
            delivered = true;
        }
        if (delivered) {
            idlePolls = 0;
            _Done.notify_all();
            continue;
        }
        _Nudged = false;
        if (++idlePolls < kIdlePolls) {
            // Reports that arrive within one poll interval are delivered together.
            _Wake.wait_for(lock, kPollTime, [&] { return _Stop || _Nudged; });
            continue;
        }
        // Quiet for a while: sleep until a report or a flush calls (Publish sees `_Sleeping`).
        _Sleeping.store(true, std::memory_order_seq_cst);
        if (_WorkerFences.load(std::memory_order_relaxed) && !ProcessBarrier()) {
            // The barrier failed this time: a report may have missed `_Sleeping`, so keep looking.
            _Sleeping.store(false, std::memory_order_relaxed);
            idlePolls = 0;
            continue;
        }
        _Wake.wait(lock, [&] {
            return _Stop || _Nudged || !_Others.empty() ||
                   _Tail.load(std::memory_order_seq_cst) != _Head.load(std::memory_order_relaxed);
        });
        _Sleeping.store(false, std::memory_order_relaxed);
        idlePolls = 0;
    }
}

void AnalyticsQueue::Flush() {
    AnalyticsQueue& q = Instance();
    if (std::this_thread::get_id() == q._Worker.get_id()) return;
    const std::uint64_t tail = q._Tail.load(std::memory_order_acquire);
    std::unique_lock lock(q._Mutex);
    const std::uint64_t others = q._OthersQueued;
    q._Nudged = true;
    q._Wake.notify_one();
    q._Done.wait(lock,
                 [&] { return q._Head.load(std::memory_order_acquire) >= tail && q._OthersDone >= others; });
}

std::uint64_t AnalyticsQueue::Dropped() {
    return Instance()._Dropped.load(std::memory_order_relaxed);
}

float AnalyticsQueue::CallTime() {
    return tDelivering ? tDelivering->time : Time::GameTime();
}

// ---- The receivers' calls

void AnalyticsQueue::LogEvent(std::string_view name) {
    Push([](const Record& r) { AnalyticsSdk::Current().LogEvent(r.Name()); },
         [&](Record& r) { r.Text(name); });
}

void AnalyticsQueue::LogEvent(std::string_view name, const AnalyticsParameters& parameters) {
    Push([](const Record& r) { AnalyticsSdk::Current().LogEvent(r.Name(), r.ParametersAfterName()); },
         [&](Record& r) {
             r.Text(name);
             r.Parameters(parameters);
         });
}

void AnalyticsQueue::ReportUserProfile(std::string_view key, std::string_view value) {
    Push([](const Record& r) { AppMetricsSdk::Current().ReportUserProfile(r.Name(), r.ItemAt(1).text); },
         [&](Record& r) {
             r.Text(key);
             r.Text(value);
         });
}

void AnalyticsQueue::ReportUserProfile(std::string_view key, double value) {
    Push([](const Record& r) { AppMetricsSdk::Current().ReportUserProfile(r.Name(), r.ItemAt(1).number); },
         [&](Record& r) {
             r.Text(key);
             r.Number(value);
         });
}

void AnalyticsQueue::LogAppEvent(std::string_view name, std::optional<float> valueToSum,
                                 const AnalyticsParameters& parameters) {
    Push(
        [](const Record& r) {
            const std::optional<float> value =
                r.value ? std::optional<float>(static_cast<float>(*r.value)) : std::nullopt;
            SocialSdk::Current().LogAppEvent(r.Name(), value, r.ParametersAfterName());
        },
        [&](Record& r) {
            r.Text(name);
            r.Parameters(parameters);
            if (valueToSum) r.value = *valueToSum;
        });
}

void AnalyticsQueue::ActivateApp() {
    Push([](const Record&) { SocialSdk::Current().ActivateApp(); }, [](Record&) {});
}

void AnalyticsQueue::SendEvent(std::string_view name, const AnalyticsParameters& parameters) {
    Push([](const Record& r) { AttributionSdk::Current().SendEvent(r.Name(), r.ParametersAfterName()); },
         [&](Record& r) {
             r.Text(name);
             r.Parameters(parameters);
         });
}

void AnalyticsQueue::StartAdRevenue() {
    Push([](const Record&) { AttributionSdk::Current().StartAdRevenue(); }, [](Record&) {});
}

}  // namespace engine
