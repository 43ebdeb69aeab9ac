/*
 * Reads a JSON configuration from a file or a local HTTP server on a worker thread and delivers it
 * from the frame loop. FetchConfigs queues a Fetch shared with its worker; Poll takes finished
 * ones from the front of the queue, and Deliver parses the text, chooses between it, the cached
 * copy and an empty object, then publishes the values. The worker touches only its Fetch and
 * copies of the settings, never the service itself, so the service can be destroyed during a read.
 * Only the result fields are guarded by the mutex; the queue belongs to the polling thread.
 */
#include "engine/sdk/DesktopRemoteConfig.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/TextFile.h"
#include "engine/scene/GameLoop.h"
#include "engine/storage/KeyValueStore.h"

namespace engine {

namespace {

// 1,048,576 bytes. While reading, the limit counts the whole HTTP answer, headers included.
constexpr std::size_t kMaxDocumentBytes = 1 << 20;

bool StartsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

bool ReadFile(const std::string& path, std::string& text, std::string& error) {
    auto content = TextFile::Read(path, FileKinds::RemoteConfig, error);
    if (!content) {
        error = path + " " + error;
        return false;
    }
    text = std::move(*content);
    return true;
}

using Clock = std::chrono::steady_clock;

// Waits until the socket is ready for `events`, the deadline passes or the read is cancelled; true
// when it is ready.
bool WaitFor(int fd, short events, Clock::time_point deadline, const std::atomic<bool>* cancelled) {
    // Ready can also mean that the socket has failed or was closed, as poll reports those too; the
    // caller's next socket call finds out which. With 250 ms left, the waits are about 100, 100
    // and 50 ms, with the cancel flag read before each.
    for (;;) {
        if (cancelled && cancelled->load()) return false;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        // Short slices, so a cancelled read ends soon.
        pollfd p{fd, events, 0};
        const int n = poll(&p, 1, static_cast<int>(std::min<long long>(left, 100)));
        if (n > 0) return true;
        // A signal that interrupts poll is no failure: the loop goes round and works out the
        // remaining time again.
        if (n < 0 && errno != EINTR) return false;
    }
}

// A plain HTTP/1.0 GET against a server on this machine; the game downloads nothing from elsewhere.
bool ReadHttp(const std::string& url, std::string& text, std::string& error, double deadlineSeconds,
              const std::atomic<bool>* cancelled) {
    // A fixed end time shared by every wait below, so progress on one step does not extend the
    // time for the next.
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(deadlineSeconds));
    std::string rest = url.substr(std::strlen("http://"));
    const auto slash = rest.find('/');
    std::string hostPort = rest.substr(0, slash);
    const std::string path = slash == std::string::npos ? "/" : rest.substr(slash);
    std::string host = hostPort;
    std::string port = "80";
    if (auto colon = hostPort.rfind(':'); colon != std::string::npos) {
        host = hostPort.substr(0, colon);
        port = hostPort.substr(colon + 1);
    }
    if (host != "localhost" && host != "127.0.0.1") {
        error = "only addresses on this machine (localhost, 127.0.0.1) are read: " + url;
        return false;
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    // The numeric address is used for both accepted names, so no name lookup takes place and a
    // failure here is put down to the port.
    if (getaddrinfo("127.0.0.1", port.c_str(), &hints, &found) != 0 || !found) {
        error = "bad port in " + url;
        return false;
    }
    const int fd =
        socket(found->ai_family, found->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, found->ai_protocol);
    bool ok = fd >= 0;
    if (ok) {
        ok = connect(fd, found->ai_addr, found->ai_addrlen) == 0;
        // A non-blocking connect normally reports that it is in progress. The socket turns
        // writable when the attempt ends, whether it worked or not, so SO_ERROR has to be read for
        // the outcome.
        if (!ok && errno == EINPROGRESS && WaitFor(fd, POLLOUT, deadline, cancelled)) {
            int soError = 0;
            socklen_t len = sizeof soError;
            ok = getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &len) == 0 && soError == 0;
        }
    }
    freeaddrinfo(found);
    if (!ok) {
        if (fd >= 0) close(fd);
        error = "cannot connect to " + url;
        return false;
    }
    const std::string request =
        "GET " + path + " HTTP/1.0\r\nHost: " + hostPort + "\r\nConnection: close\r\n\r\n";
    std::string response;
    bool complete = false;
    std::size_t sent = 0;
    while (sent < request.size() && WaitFor(fd, POLLOUT, deadline, cancelled)) {
        // send may take only part of the request, hence the offset. MSG_NOSIGNAL turns a
        // connection closed by the server into an error return instead of a SIGPIPE, which would
        // by default end the program.
        const ssize_t n = send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno != EAGAIN && errno != EINTR) break;
        if (n > 0) sent += static_cast<std::size_t>(n);
    }
    // Skipped when the request was not fully sent, which leaves complete false. The last append
    // may pass the limit by up to 4096 bytes, and the size check below depends on seeing that.
    while (sent == request.size() && response.size() <= kMaxDocumentBytes &&
           WaitFor(fd, POLLIN, deadline, cancelled)) {
        char buf[4096];
        const ssize_t n = recv(fd, buf, sizeof buf, 0);
        // The request asks for the connection to be closed, so the server closing it marks the end
        // of the answer.
        if (n == 0) {
            complete = true;
            break;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) break;
        if (n > 0) response.append(buf, static_cast<std::size_t>(n));
    }
    close(fd);
    if (cancelled && cancelled->load()) {
        error = "the read of " + url + " was stopped";
        return false;
    }
    // Tested before complete, because an oversized answer also leaves the loop without reaching
    // its end and would be reported as a timeout.
    if (response.size() > kMaxDocumentBytes) {
        error = url + " sent more than 1 MB";
        return false;
    }
    if (!complete) {
        error = "no complete answer from " + url + " within " +
                std::to_string(static_cast<int>(deadlineSeconds)) + " s";
        return false;
    }
    const auto headerEnd = response.find("\r\n\r\n");
    if (headerEnd == std::string::npos) {
        error = "no answer from " + url;
        return false;
    }
    const std::string status = response.substr(0, response.find("\r\n"));
    // Redirects are not followed: "HTTP/1.0 301 Moved" ends here as an error that quotes the
    // status line.
    if (status.find(" 200") == std::string::npos) {
        error = url + " answered " + status;
        return false;
    }
    text = response.substr(headerEnd + 4);
    if (text.size() > kMaxDocumentBytes) {
        error = url + " sent more than 1 MB";
        return false;
    }
    return true;
}

// Parses a document that must be a JSON object; false with the reason otherwise.
bool ParseObject(const std::string& text, nlohmann::json& values, std::string& error) {
    try {
        values = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        error = std::string("not valid JSON: ") + e.what();
        return false;
    }
    if (!values.is_object()) {
        error = "not a JSON object";
        return false;
    }
    return true;
}

}  // namespace

DesktopRemoteConfig::DesktopRemoteConfig(std::string source, double deadlineSeconds)
    : _Source(std::move(source)), _Deadline(deadlineSeconds), _Link(std::make_shared<Link>(Link{this})) {
    std::weak_ptr<Link> link = _Link;
    // The system holds only a weak link, so a call that came after the destructor reset _Link
    // would find nothing to poll.
    _System = GameLoop::AddSystem(FramePhase::EarlyUpdate, [link] {
        if (auto l = link.lock()) l->self->Poll();
    });
}

DesktopRemoteConfig::~DesktopRemoteConfig() {
    GameLoop::RemoveSystem(_System);
    _Link.reset();
    // Each worker holds its own share of its fetch, so it can finish after the service is gone.
    for (auto& f : _Fetches) {
        // An HTTP read notices the flag at its next wait, within about 100 ms; a file read does
        // not look at it.
        f->cancelled = true;
        // Detached before this share is dropped: the worker may then release the last one, and a
        // Fetch must not be destroyed with a joinable thread in it.
        if (f->worker.joinable()) f->worker.detach();
    }
}

bool DesktopRemoteConfig::ReadSource(const std::string& source, std::string& text, std::string& error,
                                     double deadlineSeconds, const std::atomic<bool>* cancelled) {
    if (source.empty()) {
        error = "no remote-configuration source is set";
        return false;
    }
    if (StartsWith(source, "http://")) return ReadHttp(source, text, error, deadlineSeconds, cancelled);
    if (StartsWith(source, "file://")) return ReadFile(source.substr(std::strlen("file://")), text, error);
    if (source.find("://") != std::string::npos) {
        error = "unsupported address " + source;
        return false;
    }
    return ReadFile(source, text, error);
}

void DesktopRemoteConfig::FetchConfigs(const nlohmann::json&, const nlohmann::json&) {
    auto fetch = std::make_shared<Fetch>();
    const std::string source = _Source;
    const double deadline = _Deadline;
    fetch->worker = std::thread([f = fetch, source, deadline] {
        std::string text, error;
        const bool ok = ReadSource(source, text, error, deadline, &f->cancelled);
        // The slow read runs without the lock, so Poll never waits for it; the lock covers only
        // the handing over of the results.
        std::lock_guard lock(f->mutex);
        f->ok = ok;
        f->text = std::move(text);
        f->error = std::move(error);
        f->done = true;
    });
    _Fetches.push_back(std::move(fetch));
}

void DesktopRemoteConfig::Poll() {
    while (!_Fetches.empty()) {
        Fetch& front = *_Fetches.front();
        {
            std::lock_guard lock(front.mutex);
            // Only the front is looked at, which keeps the order of the requests: if the second
            // fetch finishes first, it waits, and both are delivered once the first is done.
            if (!front.done) return;
        }
        front.worker.join();
        // Taken off the queue before delivery, so a FetchCompleted handler can start another
        // fetch, and IsFetching no longer counts this one.
        auto fetch = std::move(_Fetches.front());
        _Fetches.erase(_Fetches.begin());
        Deliver(*fetch);
    }
}

void DesktopRemoteConfig::Deliver(Fetch& fetch) {
    auto& store = KeyValueStore::Default();
    nlohmann::json values;
    std::string error = fetch.error;
    ConfigOrigin origin = ConfigOrigin::Default;
    const bool parsed = fetch.ok && ParseObject(fetch.text, values, error);
    if (parsed) {
        origin = ConfigOrigin::Remote;
        // Stored only after parsing succeeded, so a broken document never replaces the last good
        // one.
        store.SetString(kCacheKey, fetch.text);
        store.Flush();
    } else {
        // An unreachable source is an expected gap (no network); a broken document is an error.
        Log::Write(fetch.ok ? LogLevel::Error : LogLevel::Warning,
                   "Remote configuration <" + _Source + "> could not be used: " + error);
        std::string cacheError;
        // With no cached copy, cacheError stays empty and nothing more is logged.
        if (store.HasKey(kCacheKey) && ParseObject(store.GetString(kCacheKey), values, cacheError)) {
            origin = ConfigOrigin::Cached;
        } else {
            if (!cacheError.empty()) Log::Error("Cached remote configuration is unreadable: " + cacheError);
            // values may still hold the refused document: [1,2] parses well but is not an object,
            // so it is replaced here.
            values = nlohmann::json::object();
        }
    }
    // The values are set before the event is raised, so handlers already read the new
    // configuration.
    SetValues(std::move(values));
    FetchCompleted.Raise(ConfigResponse{origin});
}

}  // namespace engine
