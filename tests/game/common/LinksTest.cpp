#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/SystemServices.h"
#include "game/common/BuildSettings.h"
#include "game/common/Links.h"

namespace {

// Stands in for the system browser: records what reaches it, and can fail.
class RecordingServices : public engine::SystemServices::Provider {
public:
    std::vector<std::string> opened;
    int backgrounds = 0;
    bool fail = false;

    bool OpenUrl(const std::string& url, std::string& error) override {
        opened.push_back(url);
        if (fail) error = "no browser";
        return !fail;
    }
    bool SendToBackground(std::string& error) override {
        ++backgrounds;
        if (fail) error = "window manager said no";
        return !fail;
    }
};

class LinksTest : public ::testing::Test {
protected:
    void SetUp() override {
        game::BuildSettings::Reload();
        _Previous = engine::SystemServices::SetProvider(services);
    }
    void TearDown() override { engine::SystemServices::SetProvider(_Previous); }

    std::shared_ptr<RecordingServices> services = std::make_shared<RecordingServices>();
    engine::LogCapture log;

private:
    std::shared_ptr<engine::SystemServices::Provider> _Previous;
};

const std::vector<std::string> kHostile = {
    // other schemes
    "http://diffgame.example/en/privacy",
    "HTTPS://diffgame.example/",
    "javascript:alert(1)",
    "JavaScript:alert(document.cookie)",
    "javascript://diffgame.example/%0aalert(1)",
    "file:///etc/passwd",
    "file://diffgame.example/etc/passwd",
    "data:text/html;base64,PHNjcmlwdD5hbGVydCgxKTwvc2NyaXB0Pg==",
    "ftp://diffgame.example/file",
    "mailto:someone@diffgame.example",
    "intent://scan/#Intent;scheme=zxing;end",
    "market://details?id=com.diffgame.game",
    "vbscript:msgbox",
    "about:blank",
    "chrome://settings",
    "ssh://diffgame.example",
    "//diffgame.example/en/privacy",
    "diffgame.example/en/privacy",
    " https://diffgame.example/",
    "https:diffgame.example/",
    "https:/diffgame.example/",
    // shell and terminal metacharacters
    "https://diffgame.example/;rm -rf ~",
    "https://diffgame.example/$(id)",
    "https://diffgame.example/`id`",
    "https://diffgame.example/|sh",
    "https://diffgame.example/\"&&calc",
    "https://diffgame.example/'x'",
    "https://diffgame.example/a>out",
    "https://diffgame.example/a<in",
    "https://diffgame.example/${HOME}",
    "https://diffgame.example/\\..\\..",
    "https://diffgame.example/a b",
    "https://diffgame.example/\ttab",
    "https://diffgame.example/\nsecond line",
    "https://diffgame.example/\r\nHeader: x",
    std::string("https://diffgame.example/\0nul", 30),
    "https://diffgame.example/%00",
    "https://diffgame.example/%0d%0aSet-Cookie:x",
    "https://diffgame.example/%zz",
    "https://diffgame.example/%4",
    "https://diffgame.example/!x",
    "https://diffgame.example/*",
    // hosts off the allowlist, or dressed up as one on it
    "https://evil.example/",
    "https://diffgame.example.evil.example/",
    "https://evil.example/diffgame.example",
    "https://diffgame.example@evil.example/",
    "https://user:pass@diffgame.example/",
    "https://evil.example?diffgame.example",
    "https://127.0.0.1/",
    "https://[::1]/",
    "https://localhost/",
    "https://diffgame.example:8080/",
    "https://diffgame.example:/",
    "https://diffgame.example./",
    "https://.diffgame.example/",
    "https://diffgame..example/",
    "https://-diffgame.example/",
    "https://diffgame%2eexample/",
    "https:///en/privacy",
    "https://",
    "https://sub.diffgame.example/",
    "https://play.google.com.evil.example/store",
    // non-ASCII look-alikes
    "https://diffgam\xD0\xB5.example/",  // Cyrillic е
    "https://\xD1\x80lay.google.com/",   // Cyrillic р
    "https://apps.\xC9\x91pple.com/",    // Latin alpha
    "https://diffgame\xEF\xBC\x8E"
    "example/",  // fullwidth full stop
    "https://diffgame.example/\xE2\x80\xAE"
    "fdp.exe",                           // right-to-left override
    "https://xn--diffgam-8ng.example/",  // the punycode form of the first
    // empty and over-long
    "",
    "https://diffgame.example/" + std::string(game::Links::kMaxLength, 'a'),
};

TEST_F(LinksTest, HostileOrMalformedLinksAreRefusedAndNothingIsStarted) {
    ASSERT_GE(kHostile.size(), 50u);
    for (const std::string& url : kHostile) {
        log.Clear();
        EXPECT_FALSE(game::Links::Open(url)) << engine::SystemServices::Printable(url);
        EXPECT_TRUE(log.ContainsFragment(engine::LogLevel::Error, "Link refused <"))
            << engine::SystemServices::Printable(url);
    }
    EXPECT_TRUE(services->opened.empty());
}

TEST_F(LinksTest, EveryShippedLinkSettingPassesAndReachesTheBrowserUnchanged) {
    const std::vector<std::string> keys = {"ANDROID_PRIVACY_POLICY_URL",
                                           "ANDROID_TERMS_OF_USE_URL",
                                           "IOS_PRIVACY_POLICY_URL",
                                           "IOS_TERMS_OF_USE_URL",
                                           "SocialPageUrl",
                                           "CrossPromoUrl1",
                                           "CrossPromoUrl2",
                                           "CrossPromoUrl3"};
    std::vector<std::string> expected;
    for (const std::string& key : keys) {
        EXPECT_TRUE(game::Links::OpenSetting(key)) << key;
        expected.push_back(game::BuildSettings::GetString(key));
    }
    const std::string store = game::Links::StorePage();
    EXPECT_EQ(store, "https://play.google.com/store/apps/details?id=com.diffgame.game");
    EXPECT_TRUE(game::Links::Open(store));
    expected.push_back(store);
    EXPECT_EQ(services->opened, expected);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(LinksTest, AllowlistMatchesWholeHostsWithoutRegardToCase) {
    const std::vector<std::string> hosts = {"Diffgame.Example"};
    EXPECT_EQ(game::Links::Refusal("https://DIFFGAME.example:443/a?b=c&d=%20#top", hosts), "");
    EXPECT_NE(game::Links::Refusal("https://diffgame.example/", {}), "");
    EXPECT_NE(game::Links::Refusal("https://www.diffgame.example/", hosts), "");
}

TEST_F(LinksTest, AMissingSettingOrAFailingBrowserIsLoggedNotSilent) {
    EXPECT_FALSE(game::Links::OpenSetting("NoSuchLink"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Link setting <NoSuchLink> is missing"));

    services->fail = true;
    EXPECT_FALSE(game::Links::OpenSetting("SocialPageUrl"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "Could not open link <https://diffgame.example/community>: no browser"));
    EXPECT_FALSE(engine::SystemServices::SendToBackground());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "Could not send the game to the background: window manager said no"));

    engine::SystemServices::SetProvider(nullptr);
    EXPECT_FALSE(game::Links::OpenSetting("SocialPageUrl"));
    EXPECT_TRUE(log.ContainsFragment(engine::LogLevel::Warning, "No system browser in this run"));
}

}  // namespace
