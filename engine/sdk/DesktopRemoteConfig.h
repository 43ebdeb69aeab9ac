#pragma once
// The desktop remote-configuration service. The source is a JSON document (an object of key → value)
// named by a build setting: a file path, a file:// URL or an http:// URL on this machine
// (localhost / 127.0.0.1). Each fetch reads it on a worker thread; the answer is delivered on the main
// thread by a frame system. Origin: Remote when the document was read now, Cached when it falls back to
// the last good document it kept in the key-value store, Default when it has neither.
//
// A fetch has one deadline for the whole read (connecting, sending, every byte of the answer), so a
// server that answers a byte at a time cannot hold it forever, and quitting never waits for a fetch: a
// read still running when the service goes is told to stop and left to end on its own.

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/sdk/RemoteConfig.h"

namespace engine {

class DesktopRemoteConfig final : public RemoteConfig {
public:
    /// The key-value store key under which the last good document is kept.
    static constexpr const char* kCacheKey = "RemoteConfigCache";

    /// The longest a fetch may take, all of it.
    static constexpr double kDefaultDeadlineSeconds = 10.0;

    explicit DesktopRemoteConfig(std::string source, double deadlineSeconds = kDefaultDeadlineSeconds);
    /// Stops running reads without waiting for them; answers not yet delivered are dropped.
    ~DesktopRemoteConfig() override;

    /// Starts reading the source on a worker thread; the answer comes in a later frame.
    void FetchConfigs(const nlohmann::json& userAttributes, const nlohmann::json& appAttributes) override;
    /// Delivers the answers of finished reads, in the order they were asked for (the frame loop calls
    /// this at the start of every frame).
    void Poll();
    /// True while an asked-for answer has not been delivered.
    bool IsFetching() const { return !_Fetches.empty(); }
    const std::string& Source() const { return _Source; }

    /// Reads the whole document a source names within `deadlineSeconds`, or returns false with the reason
    /// (any thread). A read gives up as soon as `cancelled` (when given) turns true.
    static bool ReadSource(const std::string& source, std::string& text, std::string& error,
                           double deadlineSeconds = kDefaultDeadlineSeconds,
                           const std::atomic<bool>* cancelled = nullptr);

private:
    struct Fetch {
        std::thread worker;
        std::atomic<bool> cancelled{false};
        std::mutex mutex;
        bool done = false;
        bool ok = false;
        std::string text;
        std::string error;
    };
    struct Link {
        DesktopRemoteConfig* self;
    };

    void Deliver(Fetch& fetch);

    std::string _Source;
    double _Deadline;
    std::vector<std::shared_ptr<Fetch>> _Fetches;
    std::shared_ptr<Link> _Link;
    int _System = 0;
};

}  // namespace engine
