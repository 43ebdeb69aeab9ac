#pragma once
// What the test doubles of the analytics receivers record: one AnalyticsCall per call. `sequence`
// counts calls across all the doubles, so a test can see the order in which several receivers were
// called. Reports reach the doubles on the analytics worker: a test reads `calls` after
// AnalyticsQueue::Flush().

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sdk/AnalyticsParameters.h"

namespace engine {

struct AnalyticsCall {
    std::string operation;           // the receiver operation, e.g. "LogEvent", "ReportUserProfile"
    std::string name;                // the event name or attribute key ("" where the call has none)
    AnalyticsParameters parameters;  // the parameters as passed
    std::optional<double> value;     // a value to sum, where the call has one
    std::uint64_t sequence = 0;      // global call order
};

/// The recording half of a test double.
class AnalyticsRecorder {
public:
    std::vector<AnalyticsCall> calls;

    /// The calls of one operation, in order.
    std::vector<AnalyticsCall> Calls(std::string_view operation) const {
        std::vector<AnalyticsCall> out;
        for (const auto& c : calls)
            if (c.operation == operation) out.push_back(c);
        return out;
    }

protected:
    void Record(std::string_view operation, std::string_view name, AnalyticsParameters parameters = {},
                std::optional<double> value = std::nullopt) {
        // The worker records reports, the game thread the calls with an answer.
        static std::mutex mutex;
        static std::uint64_t next = 0;
        std::lock_guard lock(mutex);
        calls.push_back({std::string(operation), std::string(name), std::move(parameters), value, ++next});
    }
};

}  // namespace engine
