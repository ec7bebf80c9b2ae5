/*
 * Lets a test steer both remote sources through the `primary` and `analytics` fakes while the
 * services under test run unchanged on top of them. Setup installs the fakes before the test body
 * can create a service, and teardown undoes the global settings while the members still exist.
 */
#pragma once
// Test fixture of remote configuration: a fresh preference store, fake remote
// clients, a clean service registry and a development build; everything is put back
// at the end.

#include "Base/ServiceLocator.h"
#include "Base/ServiceLocatorTestScope.h"
#include "RemoteConfig/RemoteConfigSettings.h"

#include "engine/App/AppTestSupport.h"
#include "engine/Core/Debug.h"
#include "engine/Core/Testing.h"
#include "engine/Services/FakeRemoteConfig.h"
#include "engine/Storage/Preferences.h"

#include <gtest/gtest.h>

#include <memory>

namespace hv::testing {

class RemoteConfigFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Preferences::SetDefaultPath(data.path() / "preferences.sqlite3");
    engine::RemoteConfigClients::SetPrimary(primary);
    engine::RemoteConfigClients::SetAnalytics(analytics);
    // Saved before the override, so teardown restores the earlier mode even when a test switches
    // builds itself.
    wasDebugBuild_ = engine::Debug::isDebugBuild();
    engine::Debug::SetDebugBuild(true);
  }
  void TearDown() override {
    engine::Debug::SetDebugBuild(wasDebugBuild_);
    engine::RemoteConfigClients::SetPrimary(nullptr);
    engine::RemoteConfigClients::SetAnalytics(nullptr);
    engine::Preferences::SetDefaultPath({});
  }
  engine::Preferences& Prefs() { return engine::Preferences::Default(); }

  // Members are destroyed in reverse order, so the service scope ends while the loop and the
  // temporary directory still exist.
  engine::apptest::TempDir data;
  engine::testing::TestLoop loop;
  hv::testing::ServiceLocatorTestScope services_;
  std::shared_ptr<engine::FakeRemoteConfigClient> primary = std::make_shared<engine::FakeRemoteConfigClient>();
  std::shared_ptr<engine::FakeAnalyticsRemoteConfig> analytics =
      std::make_shared<engine::FakeAnalyticsRemoteConfig>();

 private:
  bool wasDebugBuild_ = true;
};

}  // namespace hv::testing
