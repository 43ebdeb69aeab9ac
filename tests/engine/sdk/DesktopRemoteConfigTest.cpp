// The desktop remote-configuration service: the answer's origin (fetched now, cached, default), its
// delivery in a frame on the main thread, and broken documents.

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include "engine/sdk/DesktopRemoteConfig.h"
#include "engine/storage/KeyValueStore.h"
#include "tests/support/Harness.h"

using engine::ConfigOrigin;
using engine::DesktopRemoteConfig;
using engine::LogLevel;

namespace {

// The fixture's harness supplies the frames. A service reports through FetchCompleted while
// _Harness.Step() runs, so the wait loops here pair a 1 ms sleep, which gives the background fetch
// time, with one step, which lets the answer out.
class DesktopRemoteConfigTest : public ::testing::Test {
protected:
    // Runs one fetch and returns the origins it reported. The result is a vector rather than a
    // single value, so that a missing or a doubled answer also fails the comparison in the test. A
    // fetch that never ends gives up after 5000 rounds and returns what arrived until then.
    std::vector<ConfigOrigin> FetchOnce(DesktopRemoteConfig& service) {
        std::vector<ConfigOrigin> origins;
        auto token = service.FetchCompleted.Add(
            [&](const engine::ConfigResponse& r) { origins.push_back(r.requestOrigin); });
        service.FetchConfigs(nlohmann::json::object(), nlohmann::json::object());
        EXPECT_TRUE(origins.empty()) << "the answer waits for a frame";
        for (int i = 0; i < 5000 && service.IsFetching(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            _Harness.Step();
        }
        // The handler holds a reference to the local vector, so it must be gone before this method
        // returns; a later fetch on the same service would otherwise write into a dead object.
        service.FetchCompleted.Remove(token);
        return origins;
    }
    // The temporary stream closes at the end of the statement, so the text is on file before the
    // caller starts a fetch. An existing file is replaced, not appended to.
    void Write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

    // A server on this machine that answers every connection with a header and then one byte every
    // 200 ms, never finishing, until the reader hangs up or the test ends.
    class TricklingServer {
    public:
        // The port stays 0 from the zeroed address, so the system picks a free one, and
        // getsockname reads it back for the URL. Listening starts before the thread does, so a
        // client may connect as soon as the constructor returns, even if accept has not been
        // reached yet.
        TricklingServer() {
            _Listener = socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in addr{};
            addr.sin_family = AF_INET;
            addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            bind(_Listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
            listen(_Listener, 4);
            socklen_t len = sizeof addr;
            getsockname(_Listener, reinterpret_cast<sockaddr*>(&addr), &len);
            _Url = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/config.json";
            _Thread = std::thread([this] {
                const int client = accept(_Listener, nullptr, nullptr);
                if (client < 0) return;
                // The header gives no Content-Length, so under HTTP/1.0 only the closing of the
                // connection would end the body. The reader therefore has to keep waiting for
                // more.
                const std::string head = "HTTP/1.0 200 OK\r\n\r\n{";
                // With MSG_NOSIGNAL a reader that hung up makes send return -1, which ends the
                // loop. Without it SIGPIPE would end the whole test process.
                bool open = send(client, head.data(), head.size(), MSG_NOSIGNAL) > 0;
                while (open && !_Stop) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(200));
                    open = send(client, " ", 1, MSG_NOSIGNAL) > 0;
                }
                close(client);
            });
        }
        // The order matters. The flag ends a running send loop within about 200 ms, the shutdown
        // wakes a thread still blocked in accept because no client came, and the listener is
        // closed only after the join, when the thread can no longer use it.
        ~TricklingServer() {
            _Stop = true;
            shutdown(_Listener, SHUT_RDWR);
            _Thread.join();
            close(_Listener);
        }
        const std::string& Url() const { return _Url; }

    private:
        int _Listener = -1;
        std::string _Url;
        // Set by the test's thread and read by the server's, hence atomic.
        std::atomic<bool> _Stop{false};
        std::thread _Thread;
    };

    testing_support::Harness _Harness;
    testing_support::TempDir _Dir;
};

}  // namespace

// The four services share nothing but the key-value store, so their order carries the test: the
// first leaves the document that the second and third fall back on, and the fourth runs after that
// copy is deleted.
TEST_F(DesktopRemoteConfigTest, FetchedNowThenCachedThenDefault) {
    const std::string path = _Dir.File("remote.json");
    Write(path, R"({"RateUsLevel": 7, "StableVersionGooglePlay": "1.4.0", "RateUsLevelsInterval": "ten"})");
    {
        DesktopRemoteConfig service(path);
        EXPECT_EQ(FetchOnce(service), std::vector<ConfigOrigin>{ConfigOrigin::Remote});
        EXPECT_EQ(service.GetInt("RateUsLevel", 5), 7);
        EXPECT_EQ(service.GetString("StableVersionGooglePlay", ""), "1.4.0");
        EXPECT_EQ(service.GetInt("Missing", 3), 3);
        EXPECT_EQ(service.GetInt("RateUsLevelsInterval", 10), 10);  // wrong type: treated as absent
        EXPECT_TRUE(_Harness.log().ContainsFragment(LogLevel::Error, "<RateUsLevelsInterval>"));
        // The type check works the other way too: the number 7 is not turned into the string "7".
        EXPECT_EQ(service.GetString("RateUsLevel", "x"), "x");
    }
    {
        // The source is gone: the last good document kept in the store answers.
        DesktopRemoteConfig service(_Dir.File("gone.json"));
        EXPECT_EQ(FetchOnce(service), std::vector<ConfigOrigin>{ConfigOrigin::Cached});
        EXPECT_EQ(service.GetInt("RateUsLevel", 5), 7);
        EXPECT_TRUE(_Harness.log().ContainsFragment(LogLevel::Warning, "gone.json"));
    }
    {
        // A broken document is logged as an error and does not replace the kept one.
        Write(path, "{\"RateUsLevel\": 8,");
        DesktopRemoteConfig service(path);
        EXPECT_EQ(FetchOnce(service), std::vector<ConfigOrigin>{ConfigOrigin::Cached});
        // The broken text said 8, so a 7 here shows that no part of it was taken over.
        EXPECT_EQ(service.GetInt("RateUsLevel", 5), 7);
        EXPECT_TRUE(_Harness.log().ContainsFragment(LogLevel::Error, "not valid JSON"));
    }
    // With the kept copy still there, the missing file would be answered as Cached with 7 again.
    engine::KeyValueStore::Default().DeleteKey(DesktopRemoteConfig::kCacheKey);
    {
        DesktopRemoteConfig service(_Dir.File("gone.json"));
        EXPECT_EQ(FetchOnce(service), std::vector<ConfigOrigin>{ConfigOrigin::Default});
        EXPECT_EQ(service.GetInt("RateUsLevel", 5), 5);
    }
}

TEST_F(DesktopRemoteConfigTest, EveryFetchIsAnsweredInOrder) {
    const std::string path = _Dir.File("remote.json");
    Write(path, R"({"InitialFreeHints": 4})");
    DesktopRemoteConfig service("file://" + path);
    std::vector<ConfigOrigin> origins;
    service.FetchCompleted.Add([&](const engine::ConfigResponse& r) { origins.push_back(r.requestOrigin); });
    // Both calls are made before any frame is stepped, so the second arrives while the first is
    // still unanswered. Two origins are expected below: the requests are not merged into one
    // answer.
    service.FetchConfigs({}, {});
    service.FetchConfigs({}, {});
    for (int i = 0; i < 5000 && service.IsFetching(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        _Harness.Step();
    }
    EXPECT_EQ(origins, (std::vector<ConfigOrigin>{ConfigOrigin::Remote, ConfigOrigin::Remote}));
    EXPECT_EQ(service.GetInt("InitialFreeHints", 3), 4);
}

// ReadSource is called directly on the test's thread, so no service and no frames are involved.
// The small server takes one connection, answers it and closes, and the close marks the end of the
// body.
TEST_F(DesktopRemoteConfigTest, ReadsAUrlOnThisMachineOnly) {
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(listen(listener, 1), 0);
    socklen_t len = sizeof addr;
    getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
    const int port = ntohs(addr.sin_port);
    std::thread server([listener] {
        const int client = accept(listener, nullptr, nullptr);
        if (client < 0) return;
        char buf[1024];
        (void)recv(client, buf, sizeof buf, 0);
        const std::string reply =
            "HTTP/1.0 200 OK\r\nContent-Type: application/json\r\n\r\n{\"RateUsLevel\": 11}";
        (void)send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
        close(client);
    });

    std::string text, error;
    EXPECT_TRUE(DesktopRemoteConfig::ReadSource("http://127.0.0.1:" + std::to_string(port) + "/config.json",
                                                text, error))
        << error;
    server.join();
    close(listener);
    EXPECT_EQ(text, "{\"RateUsLevel\": 11}");

    EXPECT_FALSE(DesktopRemoteConfig::ReadSource("http://example.com/config.json", text, error));
    EXPECT_NE(error.find("this machine"), std::string::npos);
    // Naming this machine is not enough: an https address is expected to fail even for localhost,
    // and so is an empty source.
    EXPECT_FALSE(DesktopRemoteConfig::ReadSource("https://localhost/config.json", text, error));
    EXPECT_FALSE(DesktopRemoteConfig::ReadSource("", text, error));
}

TEST_F(DesktopRemoteConfigTest, ASlowServerCannotHoldTheFetchPastItsDeadline) {
    TricklingServer server;
    std::string text, error;
    const auto start = std::chrono::steady_clock::now();
    // The limit of 0.6 seconds covers the whole answer. The server sends its header at once and
    // then a byte at about 0.2 and 0.4 seconds, so each single read makes progress and only the
    // total can stop it.
    EXPECT_FALSE(DesktopRemoteConfig::ReadSource(server.Url(), text, error, 0.6));
    EXPECT_NE(error.find("no complete answer"), std::string::npos) << error;
    // A byte every 200 ms would have kept the old per-read timeout waiting forever.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST_F(DesktopRemoteConfigTest, QuittingDoesNotWaitForAFetch) {
    TricklingServer server;
    // The 60 second deadline is far beyond the 1 second allowed below, so the destructor cannot
    // pass by letting the fetch run out. The 50 ms sleep gives the fetch time to get under way
    // first.
    auto service = std::make_unique<DesktopRemoteConfig>(server.Url(), 60.0);
    service->FetchConfigs({}, {});
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const auto start = std::chrono::steady_clock::now();
    service.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}
