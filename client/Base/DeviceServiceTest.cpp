#include "Base/DeviceService.h"

#include "Base/ApplicationService.h"

#include "engine/App/AppTestSupport.h"
#include "engine/App/Application.h"
#include "engine/App/DeviceInfo.h"
#include "engine/Core/Testing.h"
#include "engine/Storage/Preferences.h"

#include <gtest/gtest.h>

namespace {

using hv::DeviceService;

TEST(DeviceServiceTest, DeviceIdIsTheSameOnEveryLaunchAndSurvivesDeletingThePreferences) {
  engine::apptest::TempDir data;
  engine::Preferences::SetDefaultPath(data.path() / "preferences.sqlite3");
  std::string id;
  {
    engine::testing::TestLoop loop;
    engine::Application::Instance().SetPersistentDataPath(data.path());
    DeviceService device;
    id = device.GetUUID();
    EXPECT_FALSE(id.empty());
    EXPECT_EQ(device.GetUUID(), id);
    engine::Preferences::Default().SetString("some", "value");
    engine::Preferences::Default().DeleteAll();
  }
  engine::testing::TestLoop nextLaunch;
  engine::Application::Instance().SetPersistentDataPath(data.path());
  EXPECT_EQ(DeviceService().GetUUID(), id);
  EXPECT_FALSE(engine::DeviceInfo::Instance().IdWasReplaced());
}

TEST(DeviceServiceTest, DesktopOsVersionIsTheReleaseAsOneDecimalNumber) {
  struct Case {
    const char* os;
    const char* version;
  };
  const Case cases[] = {
      {"Linux 6.1.0-18-amd64", "6.1"},
      {"Linux 5.10.0", "5.10"},
      {"Linux 6", "6"},
      {"Linux 6.x", "6"},
      {"Plan", "Plan"},
  };
  for (const Case& c : cases) EXPECT_EQ(hv::DeviceServiceImplDesktop::VersionNumberOf(c.os), c.version) << c.os;
}

TEST(ApplicationServiceTest, DesktopVersionsComeFromTheBuildAndTheReviewAddressIsTheStorePage) {
  engine::testing::TestLoop loop;
  engine::Application::Instance().SetVersion("2.3.0");
  engine::Application::Instance().SetBuildVersion("230");
  hv::ApplicationService app;
  EXPECT_EQ(app.GetCurrentExternalVersion(), "2.3.0");
  EXPECT_EQ(app.GetCurrentInternalVersion(), "230");
  EXPECT_EQ(app.GetReviewStoreUrl(), app.GetApplicationStoreUrl());
}

}  // namespace
