#include "engine/sdk/DesktopRemoteConfig.h"

#include <netdb.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/TextFile.h"
#include "engine/scene/GameLoop.h"
#include "engine/storage/KeyValueStore.h"

namespace engine {

namespace {

constexpr std::size_t kMaxDocumentBytes = 1 << 20;

bool StartsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

bool ReadFile(const std::string& path, std::string& text, std::string& error) {
    auto content = TextFile::Read(path);
    if (!content) {
        error = "cannot open " + path;
        return false;
    }
    text = std::move(*content);
    if (text.size() > kMaxDocumentBytes) {
        error = path + " is larger than 1 MB";
        return false;
    }
    return true;
}

// A plain HTTP/1.0 GET against a server on this machine; the game downloads nothing from elsewhere.
bool ReadHttp(const std::string& url, std::string& text, std::string& error) {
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
    if (getaddrinfo("127.0.0.1", port.c_str(), &hints, &found) != 0 || !found) {
        error = "bad port in " + url;
        return false;
    }
    const int fd = socket(found->ai_family, found->ai_socktype, found->ai_protocol);
    bool ok = fd >= 0;
    if (ok) {
        timeval timeout{5, 0};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
        ok = connect(fd, found->ai_addr, found->ai_addrlen) == 0;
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
    if (send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
        char buf[4096];
        ssize_t n;
        while ((n = recv(fd, buf, sizeof buf, 0)) > 0 && response.size() <= kMaxDocumentBytes)
            response.append(buf, static_cast<std::size_t>(n));
    }
    close(fd);
    const auto headerEnd = response.find("\r\n\r\n");
    if (headerEnd == std::string::npos) {
        error = "no answer from " + url;
        return false;
    }
    const std::string status = response.substr(0, response.find("\r\n"));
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

DesktopRemoteConfig::DesktopRemoteConfig(std::string source)
    : _Source(std::move(source)), _Link(std::make_shared<Link>(Link{this})) {
    std::weak_ptr<Link> link = _Link;
    _System = GameLoop::AddSystem(FramePhase::EarlyUpdate, [link] {
        if (auto l = link.lock()) l->self->Poll();
    });
}

DesktopRemoteConfig::~DesktopRemoteConfig() {
    GameLoop::RemoveSystem(_System);
    _Link.reset();
    for (auto& f : _Fetches)
        if (f->worker.joinable()) f->worker.join();
}

bool DesktopRemoteConfig::ReadSource(const std::string& source, std::string& text, std::string& error) {
    if (source.empty()) {
        error = "no remote-configuration source is set";
        return false;
    }
    if (StartsWith(source, "http://")) return ReadHttp(source, text, error);
    if (StartsWith(source, "file://")) return ReadFile(source.substr(std::strlen("file://")), text, error);
    if (source.find("://") != std::string::npos) {
        error = "unsupported address " + source;
        return false;
    }
    return ReadFile(source, text, error);
}

void DesktopRemoteConfig::FetchConfigs(const nlohmann::json&, const nlohmann::json&) {
    auto fetch = std::make_unique<Fetch>();
    Fetch* f = fetch.get();
    const std::string source = _Source;
    fetch->worker = std::thread([f, source] {
        std::string text, error;
        const bool ok = ReadSource(source, text, error);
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
            if (!front.done) return;
        }
        front.worker.join();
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
        store.SetString(kCacheKey, fetch.text);
        store.Flush();
    } else {
        // An unreachable source is an expected gap (no network); a broken document is an error.
        Log::Write(fetch.ok ? LogLevel::Error : LogLevel::Warning,
                   "Remote configuration <" + _Source + "> could not be used: " + error);
        std::string cacheError;
        if (store.HasKey(kCacheKey) && ParseObject(store.GetString(kCacheKey), values, cacheError)) {
            origin = ConfigOrigin::Cached;
        } else {
            if (!cacheError.empty()) Log::Error("Cached remote configuration is unreadable: " + cacheError);
            values = nlohmann::json::object();
        }
    }
    SetValues(std::move(values));
    FetchCompleted.Raise(ConfigResponse{origin});
}

}  // namespace engine
