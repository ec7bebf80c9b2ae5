/*
 * Tests when the app-update check runs and when it holds scene transitions back, using an app
 * fixed at internal version 10 and a fake remote configuration. A test publishes a minimum
 * version, runs InitializeAppUpdateAsync and then asks TransitionsWait whether a new waiter gets
 * through. Reinstall rebuilds the services, so a check left pending by one case does not carry
 * over to the next.
 */
#include "GameFramework/GFAppUpdateService.h"

#include "AV/AVServiceBindings.h"
#include "GameFramework/AppUpdate/AppUpdateDialog.h"
#include "GameFramework/GameFrameworkServiceBindings.h"
#include "GameFramework/GFDialogService.h"
#include "GameFramework/GFIAppUpdateService.h"
#include "GameFramework/GFRemoteConfigServiceFake.h"
#include "Localize/LocalizeServiceBindings.h"
#include "View/ViewServiceBindings.h"

#include "Base/ApplicationService.h"
#include "Base/ApplicationServiceImplFake.h"

#include "View/UI/DialogTestSupport.h"

#include "engine/Core/Debug.h"

namespace hv::testing {
namespace {

// Internal version 10, no store address.
std::unique_ptr<ApplicationServiceImplFake> FixedVersion() {
  auto fake = std::make_unique<ApplicationServiceImplFake>();
  fake->internalVersion = "10";
  fake->storeUrl = fake->reviewUrl = "";
  return fake;
}

class GFAppUpdateServiceTest : public DialogFixture {
 protected:
  void RegisterMoreTemplates() override {
    RegisterTemplate<MessageDialog>("MessageDialog", WireMessage<MessageDialog>);
    engine::AssetRegistry::Instance().RegisterTemplate("Dialogs/AppUpdateDialog", AppUpdateDialog::BuildTemplate);
    // The dialog master needs an entry as well as the template, since dialogs are found by name
    // through it.
    masterEntries_.push_back({{"dialogName", "AppUpdateDialog"}, {"Asset", "Dialogs/AppUpdateDialog"}});
  }
  void SetUp() override {
    DialogFixture::SetUp();
    Reinstall();
    wasDebugBuild_ = engine::Debug::isDebugBuild();
    // InitializeAppUpdateAsync returns at once in a debug build, so the checks need this off;
    // TearDown restores the earlier value.
    engine::Debug::SetDebugBuild(false);
    sink_ = engine::Debug::AddSink([this](engine::LogLevel level, const std::string& line) {
      if (level == engine::LogLevel::Warning) warnings_.push_back(line);
    });
  }
  void TearDown() override {
    // The sink captures this fixture, so it must be removed before the fixture is gone.
    engine::Debug::RemoveSink(sink_);
    engine::Debug::SetDebugBuild(wasDebugBuild_);
    DialogFixture::TearDown();
  }
  // Fresh services wired as the app wires them, the first check not yet run.
  void Reinstall() {
    ServiceLocator::Shutdown();
    BindAVServices();
    BindViewServices();
    BindLocalizeServices();
    BindGameFrameworkServices();
    ServiceLocator::Add<ApplicationService>(new ApplicationService(FixedVersion()));
    // The locator is handed the object and remote_ is a plain pointer for publishing, replaced at
    // each Reinstall.
    remote_ = new GFRemoteConfigServiceFake();
    ServiceLocator::Add<GFIRemoteConfigService>(remote_);
  }
  GFAppUpdateService& updates() { return *ServiceLocator::Get<GFAppUpdateService>(); }
  bool TransitionsWait() {
    auto wait = updates().WaitIfAppUpdateRequiredAsync();
    // Ninety frames give a check that can end the time to do so; a task still open afterwards
    // counts as waiting.
    engine::testing::RunFrames(90);
    return !wait.IsCompleted();
  }

  GFRemoteConfigServiceFake* remote_ = nullptr;
  std::vector<std::string> warnings_;
  int sink_ = 0;
  bool wasDebugBuild_ = false;
};

TEST_F(GFAppUpdateServiceTest, OnlyAMinimumAboveTheAppsVersionHoldsTransitionsForEver) {
  struct Case {
    const char* minVersion;
    bool waits;
  };
  // Against version 10, the minimums 9 and 10 are already met and 11 is not; empty, zero and
  // negative values ask for nothing.
  const Case cases[] = {{"0", false}, {"", false}, {"9", false}, {"10", false}, {"-3", false}, {"11", true}};
  for (const auto& c : cases) {
    Reinstall();
    remote_->PublishAppMinVersion(c.minVersion);
    auto init = updates().InitializeAppUpdateAsync();
    engine::testing::RunFrames(90);
    // A required update keeps the first check pending, so initialization stays open as well and
    // does not reach its subscription.
    EXPECT_EQ(!init.IsCompleted(), c.waits) << c.minVersion;
    EXPECT_EQ(TransitionsWait(), c.waits) << c.minVersion;
    EXPECT_EQ(loader().GetLoadedDialog<AppUpdateDialog>() != nullptr, c.waits) << c.minVersion;
    EXPECT_TRUE(failures.empty()) << c.minVersion;
  }
}

TEST_F(GFAppUpdateServiceTest, AnUnparsableMinimumIsLoggedAndRequiresNoUpdate) {
  remote_->PublishAppMinVersion("2.1");
  auto init = updates().InitializeAppUpdateAsync();
  engine::testing::RunFrames(2);
  EXPECT_TRUE(init.IsCompleted());
  EXPECT_FALSE(init.IsFaulted());
  EXPECT_FALSE(TransitionsWait());
  // The subscription replays the value, so a second check warns again.
  ASSERT_FALSE(warnings_.empty());
  for (const auto& w : warnings_) EXPECT_NE(w.find("2.1"), std::string::npos);
}

TEST_F(GFAppUpdateServiceTest, ALaterMinimumStartsANewCheckAndDevelopmentBuildsNeverCheck) {
  auto init = updates().InitializeAppUpdateAsync();
  engine::testing::RunFrames(2);
  ASSERT_TRUE(init.IsCompleted());
  EXPECT_FALSE(TransitionsWait());
  remote_->PublishAppMinVersion("12");
  // Version 12 is above 10: the subscription starts a second check with a fresh completion source,
  // and new waiters wait on that one.
  EXPECT_TRUE(TransitionsWait());

  Reinstall();
  engine::Debug::SetDebugBuild(true);
  remote_->PublishAppMinVersion("12");
  auto dev = updates().InitializeAppUpdateAsync();
  EXPECT_TRUE(dev.IsCompleted());
  // No check was started, so there is no completion source and the wait returns at once.
  EXPECT_FALSE(TransitionsWait());
}

}  // namespace
}  // namespace hv::testing
