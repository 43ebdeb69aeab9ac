// The two reminders: pending only while the game is in the background, replaced each time it goes
// there, removed when it comes back or starts; and the desktop's keeping of them.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include "engine/core/DateTime.h"
#include "engine/platform/Application.h"
#include "engine/sdk/DesktopLocalNotifications.h"
#include "engine/sdk/FakeLocalNotifications.h"
#include "engine/storage/KeyValueStore.h"
#include "game/localization/Localization.h"
#include "game/services/LocalNotificationManager.h"
#include "tests/support/Harness.h"

using namespace game;

namespace {

// One day in seconds, 86400, the unit DateTime and FireTime count in here. The weekly reminder is
// checked as 7 * kDay, 604800 seconds after the clock's reading.
constexpr double kDay = 24 * 3600.0;

// Runs the reminder manager against a fake notification service and a clock the test moves by
// hand. The fake is installed before the scene is built, because the manager already sets up its
// channel and cancels old reminders as it starts, and the first test checks both.
class Reminders : public ::testing::Test {
protected:
    void SetUp() override {
        auto fake = std::make_unique<engine::FakeLocalNotifications>();
        // The plain pointer has to be taken before the move below hands ownership to
        // LocalNotifications. It stays usable until TearDown replaces the current service.
        service = fake.get();
        engine::LocalNotifications::SetCurrent(std::move(fake));
        // The source reads the member at every call, so a test moves time simply by changing now.
        engine::DateTime::SetSource([this] { return now; });
        h.BuildScene("services", [](engine::Scene& s) {
            Localization::AddTo(s);
            s.CreateRoot("Services")->AddComponent<LocalNotificationManager>();
        });
    }
    void TearDown() override { engine::LocalNotifications::SetCurrent(nullptr); }

    testing_support::Harness h;
    engine::FakeLocalNotifications* service = nullptr;
    // A fixed start makes the expected fire times independent of the machine's clock.
    double now = engine::DateTime::FromCivil(2026, 12, 23, 20, 0);
};

TEST_F(Reminders, ScheduledOnBackgroundCancelledOnForeground) {
    EXPECT_EQ(service->channel.Id, "generic");
    EXPECT_EQ(service->channel.Name, "Generic");
    EXPECT_EQ(service->channel.Description, "Generic notifications");
    EXPECT_EQ(service->channel.Importance, 3);
    EXPECT_GE(service->cancels, 1) << "a start clears what an earlier run left";
    EXPECT_TRUE(service->pending.empty());

    engine::Application::NotifyPause(true);
    ASSERT_EQ(service->pending.size(), 2u);
    // These refer to elements inside the service's own list, so they may only be used before the
    // return to the foreground below empties it.
    const engine::LocalNotification& day = service->pending[0];
    const engine::LocalNotification& week = service->pending[1];
    EXPECT_EQ(day.Title, Localization::Get(StringName::FriendHelpSubject));
    EXPECT_EQ(day.Text, Localization::Get(StringName::LocalPush1));
    EXPECT_EQ(week.Title, Localization::Get(StringName::FriendHelpSubject));
    EXPECT_EQ(week.Text, Localization::Get(StringName::LocalPush2));
    EXPECT_DOUBLE_EQ(day.FireTime, now + kDay);
    EXPECT_DOUBLE_EQ(week.FireTime, now + 7 * kDay);
    for (const auto& n : service->pending) {
        EXPECT_EQ(n.ChannelId, "generic");
        EXPECT_EQ(n.SmallIcon, "anp_heart");
        EXPECT_EQ(n.LargeIcon, "app_icon");
        EXPECT_GE(n.Id, 0);
    }

    engine::Application::NotifyPause(false);
    EXPECT_TRUE(service->pending.empty());
}

TEST_F(Reminders, EachTripToTheBackgroundReplacesThemWithFreshOnes) {
    engine::Application::NotifyPause(true);
    // A copy, not a reference: the next line empties the pending list, and the old ids are needed
    // for the comparison at the end.
    const std::vector<engine::LocalNotification> first = service->pending;
    engine::Application::NotifyPause(false);
    // Far less than a day, so neither of the first reminders has come due. Had the old ones been
    // kept, their fire times would now be 5000 seconds too early for the checks below.
    now += 5000.0;
    engine::Application::NotifyPause(true);
    ASSERT_EQ(service->pending.size(), 2u);
    EXPECT_DOUBLE_EQ(service->pending[0].FireTime, now + kDay) << "counted from the second time";
    EXPECT_DOUBLE_EQ(service->pending[1].FireTime, now + 7 * kDay);
    EXPECT_NE(service->pending[0].Id, first[0].Id);
    EXPECT_NE(service->pending[1].Id, first[1].Id);
}

// With the fake refusing, the manager has to pass the service's own reason on to the error log
// rather than drop it.
TEST_F(Reminders, AReminderTheServiceRefusesIsLogged) {
    service->refuse = true;
    engine::Application::NotifyPause(true);
    EXPECT_TRUE(h.log().ContainsFragment(engine::LogLevel::Error, "was not scheduled: refused by the test"));
}

// The desktop keeps what is pending in the store and shows each when its time has come.
TEST(DesktopReminders, ShownWhenDueAndKeptInTheStoreUntilThen) {
    testing_support::Harness h;
    double now = 1000.0;
    // Captures the local clock by reference, so the additions to now further down are seen at the
    // next reading.
    engine::DateTime::SetSource([&] { return now; });
    std::vector<std::string> shown;
    int closed = 0;
    auto show = [&](const engine::LocalNotification& n, std::string&) {
        shown.push_back(n.Text);
        return true;
    };
    // Taken outside the inner block so that the stored record outlives the first service object
    // and can be read by the second.
    engine::KeyValueStore& store = engine::KeyValueStore::Default();
    {
        engine::DesktopLocalNotifications desktop(store, show, [&] { ++closed; });
        desktop.RegisterChannel({"generic", "Generic", "Generic notifications"});
        std::string error;
        // The last field is the fire time: with the clock at 1000, "day" is due at 1010 and "week"
        // at 1100.
        ASSERT_TRUE(desktop.Schedule({1, "generic", "T", "day", "", "", now + 10}, error));
        ASSERT_TRUE(desktop.Schedule({2, "generic", "T", "week", "", "", now + 100}, error));
        // Only "generic" was registered, so this one is refused even though it would be due at
        // once. It must not be counted among the pending ones below.
        EXPECT_FALSE(desktop.Schedule({3, "other", "T", "x", "", "", now}, error)) << "an unknown channel";
        // The clock now stands at exactly 1010, so this also settles the boundary: a reminder is
        // due when its time equals the current one, not only when it has passed.
        now += 10;
        desktop.ShowDue();
        EXPECT_EQ(shown, std::vector<std::string>{"day"});
        EXPECT_EQ(desktop.Pending().size(), 1u);
    }
    // A later run finds the one still pending in the store; cancelling clears it there too.
    engine::DesktopLocalNotifications later(store, show, [&] { ++closed; });
    // The first object is gone by now, so the remaining reminder can only have come from the
    // store.
    ASSERT_EQ(later.Pending().size(), 1u);
    EXPECT_EQ(later.Pending()[0].Text, "week");
    EXPECT_DOUBLE_EQ(later.Pending()[0].FireTime, 1100.0);
    later.CancelAll();
    EXPECT_TRUE(later.Pending().empty());
    EXPECT_FALSE(store.HasKey(engine::DesktopLocalNotifications::StoreKey));
    // Both objects share this counter. One call in all means that neither showing a reminder nor
    // destroying the first object closes anything; only CancelAll does, even on an object that has
    // shown nothing itself.
    EXPECT_EQ(closed, 1) << "shown ones are taken down as well";
}

TEST(DesktopReminders, AnUnreadableRecordIsDroppedWithAWarning) {
    testing_support::Harness h;
    engine::KeyValueStore& store = engine::KeyValueStore::Default();
    // Planted before the service is constructed, so that it meets the broken record as a new run
    // would.
    store.SetString(engine::DesktopLocalNotifications::StoreKey, "{not json");
    engine::DesktopLocalNotifications desktop(
        store, [](const engine::LocalNotification&, std::string&) { return true; }, [] {});
    EXPECT_TRUE(desktop.Pending().empty());
    EXPECT_TRUE(h.log().ContainsFragment(engine::LogLevel::Warning, "unreadable"));
}

// The notification library comes with the first reminder shown, not with the program: the start does not
// wait for GLib and D-Bus to load. Once asked for, it loads with every function the reminders call.
TEST(DesktopReminders, TheNotificationLibraryLoadsOnlyWhenAsked) {
    // RTLD_NOLOAD gives a handle only if the library is already in the process and never loads it.
    // The check must therefore come before LoadService, and it holds only while nothing earlier in
    // the same process has loaded the library.
    EXPECT_EQ(dlopen("libnotify.so.4", RTLD_NOW | RTLD_NOLOAD), nullptr) << "linked with the program";
    ASSERT_TRUE(engine::DesktopLocalNotifications::LoadService());
    void* loaded = dlopen("libnotify.so.4", RTLD_NOW | RTLD_NOLOAD);
    EXPECT_NE(loaded, nullptr);
    // A successful dlopen adds a reference even with RTLD_NOLOAD, so it is given back here.
    if (loaded) dlclose(loaded);
}

}  // namespace
