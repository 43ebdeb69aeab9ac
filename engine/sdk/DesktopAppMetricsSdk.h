#pragma once
// The desktop app-metrics SDK: reports wait in its event buffer (stamped when reported) and go to the
// analytics journal as receiver "app_metrics" when the buffer is sent, or when the SDK shuts down.
// User-profile attributes are operation lines "user_profile".

#include <memory>
#include <vector>

#include "engine/sdk/AnalyticsJournal.h"
#include "engine/sdk/AppMetricsSdk.h"

namespace engine {

class DesktopAppMetricsSdk final : public AppMetricsSdk {
public:
    static constexpr const char* Receiver = "app_metrics";

    explicit DesktopAppMetricsSdk(std::shared_ptr<AnalyticsJournal> journal);
    /// Sends what is still in the buffer.
    ~DesktopAppMetricsSdk() override;

    void ReportEvent(std::string_view name, const AnalyticsParameters& parameters) override;
    void SendEventsBuffer() override;
    void ReportUserProfile(std::string_view key, std::string_view value) override;
    void ReportUserProfile(std::string_view key, double value) override;

private:
    void Buffer(bool isOperation, std::string_view name, AnalyticsParameters parameters);

    std::shared_ptr<AnalyticsJournal> _Journal;
    std::vector<AnalyticsJournal::Line> _Buffer;
};

}  // namespace engine
