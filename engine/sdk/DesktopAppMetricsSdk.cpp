/*
 * Events and profile attributes become journal lines that collect in _Buffer and are written in
 * the order reported. The buffer has no lock, so reports and sends must not overlap between
 * threads.
 */
#include "engine/sdk/DesktopAppMetricsSdk.h"

#include "engine/sdk/AnalyticsQueue.h"

namespace engine {

DesktopAppMetricsSdk::DesktopAppMetricsSdk(std::shared_ptr<AnalyticsJournal> journal)
    : _Journal(std::move(journal)) {}

DesktopAppMetricsSdk::~DesktopAppMetricsSdk() {
    SendEventsBuffer();
}

void DesktopAppMetricsSdk::Buffer(bool isOperation, std::string_view name, AnalyticsParameters parameters) {
    // The time is taken here, so a line sent much later still carries the moment of its report.
    _Buffer.push_back({Receiver, isOperation, std::string(name), std::move(parameters), std::nullopt,
                       AnalyticsQueue::CallTime()});
}

void DesktopAppMetricsSdk::ReportEvent(std::string_view name, const AnalyticsParameters& parameters) {
    Buffer(false, name, parameters);
}

void DesktopAppMetricsSdk::SendEventsBuffer() {
    for (auto& line : _Buffer) _Journal->Write(std::move(line));
    // The loop only moved the lines out; without the clear, the next send would write the emptied
    // entries again.
    _Buffer.clear();
}

void DesktopAppMetricsSdk::ReportUserProfile(std::string_view key, std::string_view value) {
    AnalyticsParameters attribute;
    attribute.Set(key, value);
    Buffer(true, "user_profile", std::move(attribute));
}

void DesktopAppMetricsSdk::ReportUserProfile(std::string_view key, double value) {
    AnalyticsParameters attribute;
    attribute.Set(key, value);
    Buffer(true, "user_profile", std::move(attribute));
}

}  // namespace engine
