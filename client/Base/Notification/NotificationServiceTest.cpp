/*
 * Checks that the app switch is written to the settings store and read back after a simulated
 * restart. Each restart replaces the services and the loop but keeps the temporary directory, so a
 * remembered choice comes from the stored preferences.
 */
#include "Base/Notification/NotificationService.h"

#include "Base/ServiceLocatorTestScope.h"

#include "Base/Settings/SettingsService.h"

#include "engine/App/AppTestSupport.h"
#include "engine/App/Application.h"
#include "engine/Core/Testing.h"
#include "engine/Storage/Preferences.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using hv::ServiceLocator;

class NotificationSwitchStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { Start(); }
  void TearDown() override {
    // The default path is global and would otherwise still point into this fixture's directory.
    engine::Preferences::SetDefaultPath({});
  }
  // A new process as the store sees it: new services and loop, the same data directory.
  void Start() {
    // Services end before the loop is destroyed, and the old loop is gone before the next is
    // constructed.
    ServiceLocator::Shutdown();
    loop.reset();
    loop = std::make_unique<engine::testing::TestLoop>();
    engine::Application::Instance().SetPersistentDataPath(dir.path());
    engine::Preferences::SetDefaultPath(dir.path() / "preferences.sqlite3");
  }
  // Looked up on each call, because a pointer kept across Start would belong to a shut-down
  // service.
  hv::NotificationService& Notifications() { return *ServiceLocator::Get<hv::NotificationService>(); }

  engine::apptest::TempDir dir;
  std::unique_ptr<engine::testing::TestLoop> loop;
  hv::testing::ServiceLocatorTestScope services_;
};

TEST_F(NotificationSwitchStoreTest, TheAppSwitchIsKeptInTheSettingsStoreAndSurvivesARestart) {
  EXPECT_TRUE(Notifications().IsNotificationEnabledForApp()) << "on until the user turns it off";
  Notifications().SetNotificationEnabledForApp(false);
  // With a default of true, only a stored false can give this result.
  EXPECT_FALSE(ServiceLocator::Get<hv::SettingsService>()->GetBool(hv::SettingsKey::NotificationEnabled, true));

  Start();
  EXPECT_FALSE(Notifications().IsNotificationEnabledForApp());
  Notifications().SetNotificationEnabledForApp(true);
  Start();
  EXPECT_TRUE(Notifications().IsNotificationEnabledForApp());
}

}  // namespace
