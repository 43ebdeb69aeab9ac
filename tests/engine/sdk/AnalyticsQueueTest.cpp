// The hand-off of reports to the analytics worker: order, the values and game clock of the call, items
// that outgrow their slot, reports from another thread, a full ring that drops instead of waiting, and
// the wake of a worker that fell asleep.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Time.h"
#include "engine/sdk/AnalyticsQueue.h"
#include "tests/support/Harness.h"

using engine::AnalyticsQueue;
using Record = AnalyticsQueue::Record;

namespace {

struct Seen {
    std::string name;
    std::string items;  // the items after the name, "text" or #number, comma separated
    float time, callTime;
    std::int32_t integer;
    bool onWorker;
};
std::vector<Seen> seen;  // written by the worker, read after a Flush
std::thread::id testThread;

void Remember(const Record& r) {
    std::string items;
    std::size_t i = 0;
    r.ForEachItem([&](const Record::Item& item) {
        if (i++ == 0) return;
        if (!items.empty()) items += ",";
        items += item.isNumber ? "#" + std::to_string(static_cast<int>(item.number)) : std::string(item.text);
    });
    seen.push_back({std::string(r.Name()), items, r.time, AnalyticsQueue::CallTime(), r.integer,
                    std::this_thread::get_id() != testThread});
}

}  // namespace

TEST(AnalyticsQueue, ReportsReachTheWorkerInOrderWithTheValuesOfTheirCall) {
    testThread = std::this_thread::get_id();
    seen.clear();
    engine::Time::Reset();
    const std::string longText(1000, 'x');  // far more than a slot holds
    for (int i = 0; i < 3 * static_cast<int>(AnalyticsQueue::Capacity); ++i) {
        engine::Time::BeginFrame(0.5, 0.0);
        ASSERT_TRUE(AnalyticsQueue::Push(&Remember, [&](Record& r) {
            r.integer = i;
            r.Text("event_" + std::to_string(i));
            r.Text("n");
            r.Number(i);
            if (i % 100 == 7) r.Text(longText);
        }));
        // The worker catches up now and then, as it does between frames.
        if (i % 200 == 199) AnalyticsQueue::Flush();
    }
    // A report from another thread goes through too.
    std::thread([] { AnalyticsQueue::Push(&Remember, [](Record& r) { r.Text("other_thread"); }); }).join();
    const float lastTime = engine::Time::GameTime();
    engine::Time::BeginFrame(10.0, 0.0);  // the clock moves on before the worker delivers
    AnalyticsQueue::Flush();

    ASSERT_EQ(seen.size(), 3 * AnalyticsQueue::Capacity + 1);
    for (std::size_t i = 0; i + 1 < seen.size(); ++i) {
        const Seen& s = seen[i];
        ASSERT_EQ(s.name, "event_" + std::to_string(i));
        EXPECT_EQ(s.integer, static_cast<int>(i));
        EXPECT_EQ(s.items, "n,#" + std::to_string(i) + (i % 100 == 7 ? "," + longText : ""));
        EXPECT_FLOAT_EQ(s.time, 0.5f * static_cast<float>(i + 1));
        EXPECT_EQ(s.callTime, s.time) << "receivers stamp the time of the call";
        EXPECT_TRUE(s.onWorker);
    }
    EXPECT_EQ(seen.back().name, "other_thread");
    EXPECT_EQ(seen.back().callTime, lastTime);
}

TEST(AnalyticsQueue, AnEventsTextsArriveWholeAtEveryLengthInTheSlotAndBeyondIt) {
    testThread = std::this_thread::get_id();
    // Texts of every length up to past the longest short copy, each byte telling its place, so that a
    // copy that misses or repeats a byte shows; then a list too long for the slot.
    std::vector<std::string> texts;
    for (std::size_t n = 0; n <= 40; ++n) {
        std::string t(n, ' ');
        for (std::size_t i = 0; i < n; ++i) t[i] = static_cast<char>('!' + (n * 7 + i) % 90);
        texts.push_back(std::move(t));
    }
    for (std::size_t n = 0; n < texts.size(); ++n) {
        seen.clear();
        const std::string_view list[] = {"a", texts[n], "v"};
        ASSERT_TRUE(AnalyticsQueue::Push(&Remember, [&](Record& r) { r.Texts("e", list); }));
        AnalyticsQueue::Flush();
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].name, "e");
        EXPECT_EQ(seen[0].items, "a," + texts[n] + ",v") << "length " << n;
    }
    seen.clear();
    std::vector<std::string_view> all{"a"};
    all.insert(all.end(), texts.begin(), texts.end());  // 820 bytes of texts
    ASSERT_TRUE(AnalyticsQueue::Push(&Remember, [&](Record& r) { r.Texts("long", all); }));
    AnalyticsQueue::Flush();
    std::string expected = "a";
    for (const auto& t : texts) expected += "," + t;
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].items, expected);
}

TEST(AnalyticsQueue, AFullRingDropsReportsWithOneWarningAndTheFrameNeverWaits) {
    testing_support::Harness h;
    testThread = std::this_thread::get_id();
    seen.clear();
    // Hold the worker inside a delivery, as if it got no core for a long while.
    static std::atomic<bool> held{false}, release{false};
    held = release = false;
    AnalyticsQueue::Push(
        [](const Record&) {
            held = true;
            while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        },
        [](Record&) {});
    while (!held) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    const std::uint64_t droppedBefore = AnalyticsQueue::Dropped();
    int accepted = 0, refused = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 2 * static_cast<int>(AnalyticsQueue::Capacity); ++i)
        (AnalyticsQueue::Push(&Remember, [&](Record& r) { r.Text("burst_" + std::to_string(i)); })
             ? accepted
             : refused)++;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << "no push waited";
    // The held report keeps its slot until it is delivered.
    EXPECT_EQ(accepted, static_cast<int>(AnalyticsQueue::Capacity) - 1);
    EXPECT_EQ(AnalyticsQueue::Dropped() - droppedBefore, static_cast<std::uint64_t>(refused));
    EXPECT_EQ(h.log().Count(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(h.log().ContainsFragment(engine::LogLevel::Warning, "analytics queue is full"));

    release = true;
    AnalyticsQueue::Flush();
    ASSERT_EQ(seen.size(), static_cast<std::size_t>(accepted));
    EXPECT_EQ(seen.front().name, "burst_0");
    EXPECT_EQ(seen.back().name, "burst_" + std::to_string(accepted - 1));
    // Drained, the ring takes reports again.
    EXPECT_TRUE(AnalyticsQueue::Push(&Remember, [](Record& r) { r.Text("after"); }));
    AnalyticsQueue::Flush();
    EXPECT_EQ(seen.back().name, "after");
}

TEST(AnalyticsQueue, AReportWakesTheWorkerAfterItFellAsleep) {
    // Quiet for longer than the worker's two seconds of looking on its own: it sleeps until called.
    AnalyticsQueue::Flush();
    std::this_thread::sleep_for(std::chrono::milliseconds(2600));
    static std::atomic<bool> delivered{false};
    delivered = false;
    ASSERT_TRUE(AnalyticsQueue::Push([](const Record&) { delivered = true; }, [](Record&) {}));
    // No flush: the report alone must wake the worker.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!delivered && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(delivered);
}
