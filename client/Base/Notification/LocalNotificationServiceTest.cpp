/*
 * Drives the local-notification service with frames, pauses and direct calls, and checks what
 * reaches a recording implementation. The fixture puts an in-memory app switch into the locator,
 * then gives the service the fake and a simple localizer, so a test reads its result from the
 * fake's lists. The desktop implementation is tested on its own, through its channel, its schedule
 * and the log. The last test covers the two switches without a locator or a loop.
 */
#include "Base/Notification/LocalNotificationService.h"

#include "Base/ServiceLocatorTestScope.h"

#include "Base/Notification/LocalNotificationServiceImplFake.h"
#include "Base/Notification/LocalNotificationSettings.h"
#include "Base/Notification/NotificationService.h"

#include "engine/App/Application.h"
#include "engine/Core/Debug.h"
#include "engine/Core/Testing.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using hv::LocalNotificationService;
using hv::LocalNotificationServiceImplFake;
using hv::ServiceLocator;

// A notification source with fixed answers; its message is built from its name, so "daily" yields
// "daily message" and a scheduled entry can be traced back to its source.
struct Source : hv::ILocalNotification {
  Source(std::string n, bool a) : name(std::move(n)), active(a) {}
  std::string Name() const override { return name; }
  bool IsActive() override { return active; }
  std::string GetMessage() override { return name + " message"; }
  engine::DateTime GetDateTime() override { return when; }
  std::string name;
  bool active;
  // A fixed instant, so a scheduled date can be compared for equality instead of within a range.
  engine::DateTime when = engine::DateTime::FromUnixSeconds(2'000'000'000);
};

// Lets a test turn the device switch off, an answer the desktop implementation never gives.
struct DeviceSwitch : hv::NotificationServiceImpl {
  explicit DeviceSwitch(bool on) : on(on) {}
  bool IsPushNotificationEnabledForDevice() override { return on; }
  bool on;
};

class LocalNotificationServiceTest : public ::testing::Test {
 protected:
  // The switch service is registered before the local service is fetched, so a lookup from then on
  // finds the in-memory one.
  void SetUp() override {
    // The app switch in memory, so these tests never open a preference store.
    ServiceLocator::Add<hv::NotificationService>(new hv::NotificationService(
        std::make_unique<hv::NotificationServiceImplDesktop>(), std::make_unique<hv::MemoryNotificationSwitchStore>()));
    service = ServiceLocator::Get<LocalNotificationService>();
    // Must happen before the first frame, because that is when Initialize, Clear and
    // RequestPermission reach the implementation.
    service->SetImpl(fake);
    // The prefix makes it visible in the recorded message that a key went through the localizer.
    service->SetLocalizer([](const std::string& key) { return "text of " + key; });
  }
  void Pause(bool paused) { engine::Application::Instance().SetPaused(paused); }

  // Declared first, so it is built before the locator scope and destroyed after it.
  engine::testing::TestLoop loop;
  hv::testing::ServiceLocatorTestScope services_;
  // Shared with the service, so the test can still read the records after handing it over.
  std::shared_ptr<LocalNotificationServiceImplFake> fake = std::make_shared<LocalNotificationServiceImplFake>();
  // Borrowed from the locator; set in SetUp and not deleted here.
  LocalNotificationService* service = nullptr;
};

// The request stays open after the first frame until the test completes it. The count of 3 after
// another frame shows that the answer triggers no further call, RegisterSettings included.
TEST_F(LocalNotificationServiceTest, StartInitialisesClearsAndAsksForPermissionWithoutRegisteringTheChannel) {
  EXPECT_TRUE(fake->calls.empty()) << "nothing before the first frame";
  engine::testing::RunFrames(1);
  EXPECT_EQ(fake->calls, (std::vector<std::string>{"Initialize", "Clear", "RequestPermission"}));
  fake->permission->TrySetResult();  // a denial settles it the same way
  engine::testing::RunFrames(1);
  EXPECT_EQ(fake->calls.size(), 3u);
}

TEST_F(LocalNotificationServiceTest, PausingSchedulesConfiguredAndActiveSourcesAndResumingCancelsThem) {
  engine::testing::RunFrames(1);
  hv::ServiceLocator::Get<hv::LocalNotificationSettings>()->List = {{"notice.comeback", 1, 12, 30}};
  service->AddLocalNotification(std::make_shared<Source>("daily", true));
  service->AddLocalNotification(std::make_shared<Source>("idle", false));

  // The second round shows that resuming empties the schedule but keeps the list and the sources:
  // leftovers would give four entries, a lost source only one.
  for (int round = 0; round < 2; ++round) {
    Pause(true);
    // Two of three candidates: the configured entry comes first, as a delay, then the active
    // source, as a date. The idle source adds nothing.
    ASSERT_EQ(fake->scheduled.size(), 2u) << "round " << round;
    EXPECT_EQ(fake->scheduled[0].message, "text of notice.comeback");
    EXPECT_TRUE(fake->scheduled[0].fireDelay.has_value());
    EXPECT_EQ(fake->scheduled[1].message, "daily message");
    EXPECT_EQ(fake->scheduled[1].dateTime, engine::DateTime::FromUnixSeconds(2'000'000'000));
    Pause(false);
    EXPECT_TRUE(fake->scheduled.empty()) << "round " << round;
  }
}

// Runs the three combinations with at least one switch off; either one alone must be enough to
// stop scheduling.
TEST_F(LocalNotificationServiceTest, NothingIsScheduledWhileNotificationsAreOffForTheAppOrTheDevice) {
  engine::testing::RunFrames(1);
  service->AddLocalNotification(std::make_shared<Source>("daily", true));
  for (bool appOn : {false, true}) {
    for (bool deviceOn : {false, true}) {
      if (appOn && deviceOn) continue;
      // The device answer is fixed at construction, so each combination gets a new service. A
      // local service still asking the one from SetUp, where both switches are on, would schedule
      // "daily" and fail.
      ServiceLocator::Add<hv::NotificationService>(new hv::NotificationService(
          std::make_unique<DeviceSwitch>(deviceOn), std::make_unique<hv::MemoryNotificationSwitchStore>()));
      ServiceLocator::Get<hv::NotificationService>()->SetNotificationEnabledForApp(appOn);
      Pause(true);
      EXPECT_TRUE(fake->scheduled.empty()) << "app " << appOn << " device " << deviceOn;
      Pause(false);
    }
  }
}

// Of three direct calls only the last survives: -1 is below the lowest accepted delay, the second
// has no text, and 0 is still valid.
TEST_F(LocalNotificationServiceTest, ADelayIsScheduledFromZeroOnAndOnlyWithAMessage) {
  service->SetLocalNotification(std::string("late"), -1);
  service->SetLocalNotification(std::string(), 10);
  service->SetLocalNotification(std::string("now"), 0);
  ASSERT_EQ(fake->scheduled.size(), 1u);
  EXPECT_EQ(fake->scheduled[0].message, "now");
  // An empty optional never equals 0, so this also proves that a delay was recorded.
  EXPECT_EQ(fake->scheduled[0].fireDelay, 0);
}

// With ordinary 24-hour days, a call at 22:00 for day 1, 07:05 has two hours left to midnight plus
// 7 h 5 min, a delay of 32700 seconds.
TEST_F(LocalNotificationServiceTest, DaysHoursAndMinutesCountFromTodaysLocalMidnight) {
  const engine::DateTime now = engine::DateTime::Now();
  const engine::DateTime tomorrow =
      engine::DateTime::FromLocalFields(now.Year(), now.Month(), now.Day()).AddDays(1).AddHours(7).AddMinutes(5);
  service->SetLocalNotification(std::string("tomorrow"), 1, 7, 5);
  service->SetLocalNotification(std::string("past"), 0, 0, 0);  // midnight today is gone
  ASSERT_EQ(fake->scheduled.size(), 1u);
  const int expected = static_cast<int>(tomorrow.UnixSeconds() - now.UnixSeconds());
  // The service reads the clock after `now` was taken, so a second may tick over in between.
  EXPECT_NEAR(*fake->scheduled[0].fireDelay, expected, 1);
}

// Two sources may share a name. Removing an unknown name changes nothing, and each matching
// removal takes out one source, so "event" disappears only after the second.
TEST_F(LocalNotificationServiceTest, SourcesAreFoundAndRemovedByNameOneAtATime) {
  service->AddLocalNotification(std::make_shared<Source>("event", true));
  service->AddLocalNotification(std::make_shared<Source>("event", true));
  EXPECT_TRUE(service->HasLocalNotification("event"));
  EXPECT_FALSE(service->HasLocalNotification("other"));
  service->RemoveNotification("other");
  service->RemoveNotification("event");
  EXPECT_TRUE(service->HasLocalNotification("event"));
  service->RemoveNotification("event");
  EXPECT_FALSE(service->HasLocalNotification("event"));
}

TEST(LocalNotificationServiceImplDesktopTest, RecordsTheChannelAndTheNotificationsUntilCleared) {
  engine::testing::TestLoop loop;
  hv::LocalNotificationServiceImplDesktop desktop;
  desktop.RegisterSettings();
  ASSERT_TRUE(desktop.Channel().has_value());
  EXPECT_EQ(desktop.Channel()->id, "local_notification");
  EXPECT_EQ(desktop.Channel()->name, "Information");
  EXPECT_EQ(desktop.Channel()->importance, 4);

  // The fire time comes from a clock reading inside the call, so readings taken before and after
  // it, each plus 60 seconds, bracket the result.
  const auto before = engine::DateTime::Now();
  desktop.SetLocalNotification("hello", 60);
  ASSERT_EQ(desktop.Scheduled().size(), 1u);
  EXPECT_EQ(desktop.Scheduled()[0].channelId, "local_notification");
  EXPECT_EQ(desktop.Scheduled()[0].message, "hello");
  EXPECT_GE(desktop.Scheduled()[0].fireTime, before.AddSeconds(60));
  EXPECT_LE(desktop.Scheduled()[0].fireTime, engine::DateTime::Now().AddSeconds(60));
  // The task is already complete when it is returned; no frame has to run.
  EXPECT_TRUE(desktop.RequestPermission({}).IsCompleted());
  desktop.ClearAllLocalNotifications();
  EXPECT_TRUE(desktop.Scheduled().empty());
}

TEST(LocalNotificationServiceImplDesktopTest, ADueNotificationGoesToTheLogWithoutADaemonAndAClearedOneNever) {
  engine::testing::TestLoop loop;
  ::unsetenv("DBUS_SESSION_BUS_ADDRESS");  // no session bus: nothing to post to
  std::vector<std::string> logged;
  const int sink = engine::Debug::AddSink([&](engine::LogLevel, const std::string& line) {
    if (line.find("no desktop notification daemon") != std::string::npos) logged.push_back(line);
  });
  hv::LocalNotificationServiceImplDesktop desktop;
  // Cleared before "due" is scheduled with the same delay, so a single logged line tells the two
  // apart.
  desktop.SetLocalNotification("cleared", 1);
  desktop.ClearAllLocalNotifications();
  desktop.SetLocalNotification("due", 1);
  engine::testing::AdvanceSeconds(0.5);
  EXPECT_TRUE(logged.empty());
  // 1.2 seconds in total, past the one-second delay that had not run out at 0.5.
  engine::testing::AdvanceSeconds(0.7);
  // The sink writes to the local `logged`, so it has to go before the test ends; doing it before
  // the ASSERT covers the early return as well.
  engine::Debug::RemoveSink(sink);
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_NE(logged[0].find("due"), std::string::npos);
}

// The device answer is the opposite of the app switch's initial state, and it stays false after
// the app switch is set to true, so neither can be read from the other.
TEST(NotificationServiceTest, TheAppSwitchIsOnUntilTheUserTurnsItOffAndTheDeviceSwitchIsThePlatformsAnswer) {
  hv::NotificationService notifications(std::make_unique<DeviceSwitch>(false),
                                        std::make_unique<hv::MemoryNotificationSwitchStore>());
  EXPECT_TRUE(notifications.IsNotificationEnabledForApp());
  notifications.SetNotificationEnabledForApp(false);
  EXPECT_FALSE(notifications.IsNotificationEnabledForApp());
  notifications.SetNotificationEnabledForApp(true);
  EXPECT_TRUE(notifications.IsNotificationEnabledForApp());
  EXPECT_FALSE(notifications.IsNotificationEnabledForDevice());
}

}  // namespace
