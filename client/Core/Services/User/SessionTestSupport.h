#pragma once
// Test fixture of the account services: the development server in-process, the API
// pipeline pointed at it, a fresh preference store and data directory, and a
// recording message dialog.

#include "Core/Records/Server/ApiParameter.h"

#include "AV/AVServiceBindings.h"
#include "Base/ServiceLocatorTestScope.h"
#include "Core/Services/BaseServiceBindings.h"
#include "Core/Records/Server/DomainService.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/Services/Network/IMessageDialogPresenter.h"
#include "Core/Services/User/AreaInformationService.h"
#include "Core/Services/User/DeviceContext.h"
#include "Core/Services/User/LogoutPresenter.h"
#include "GameFramework/GameFrameworkServiceBindings.h"
#include "Localize/LocalizeServiceBindings.h"
#include "View/ViewServiceBindings.h"

#include "devserver/testing/DevServerFixture.h"

#include "engine/App/AppTestSupport.h"
#include "engine/App/Application.h"
#include "engine/Async/Waits.h"
#include "engine/Core/Testing.h"
#include "engine/Storage/Preferences.h"

#include <cstdlib>

#include <memory>
#include <string>
#include <vector>

namespace hv::testing {

class RecordingMessages final : public IMessageDialogPresenter {
 public:
  explicit RecordingMessages(std::vector<std::string>& shown) : shown_(shown) {}
  engine::Task<void> ShowRawMessageAsync(std::string rawMessage) override {
    shown_.push_back(std::move(rawMessage));
    return engine::CompletedTask();
  }

 private:
  std::vector<std::string>& shown_;
};

class FixedDeviceContext final : public IDeviceContextProvider {
 public:
  explicit FixedDeviceContext(DeviceContext context) : context_(std::move(context)) {}
  DeviceContext Gather() override { return context_; }

 private:
  DeviceContext context_;
};

// The logout as the HUD's button runs it, with the registered services.
inline void LogOut() {
  LogoutPresenter::Logout({.dialogs = ServiceLocator::Get<DialogService>(),
                           .texts = ServiceLocator::Get<ILocalizationService>(),
                           .push = ServiceLocator::Get<PushMessagingService>(),
                           .settings = ServiceLocator::Get<SettingsService>(),
                           .deepLinks = ServiceLocator::Get<DeepLinkService>(),
                           .online = ServiceLocator::Get<IOnlineServices>(),
                           .scenes = ServiceLocator::Get<SceneService>()});
}

inline DeviceContext SampleContext() {
  return {.timeZoneOffsetHours = -9,
          .deviceLanguage = "ja",
          .deviceRegion = "JP",
          .appLanguage = "en",
          .appRegion = "US",
          .timeZoneId = "Pacific/Marquesas"};
}

class SessionFixture : public devserver::testing::DevServerFixture {
 protected:
  // `bindCore` binds the test's own Core layer and those below it (Core/Bindings).
  explicit SessionFixture(void (*bindCore)() = BindCoreBaseServices)
      : services_{BindAVServices, BindViewServices, BindLocalizeServices, BindGameFrameworkServices, bindCore} {}

  void SetUp() override {
    DevServerFixture::SetUp();
    engine::Application::Instance().SetPersistentDataPath(dir_.path());
    engine::Preferences::SetDefaultPath(dir_.path() / "preferences.sqlite3");
    ApiParameter::SetValue(ApiParameter::BundleIdKey, "app.id");
    ApiParameter::SetValue(ApiParameter::PlatformKey, "android");
    ApiParameter::SetValue(ApiParameter::VersionKey, "1.0.0");
    ApiParameter::SetValue(ApiParameter::UUIDKey, "device-1");
    hv::ServiceLocator::Get<hv::DevelopServerSetting>()->SetServer(Server().BaseUrl());
    ServiceLocator::Get<DomainService>()->Initialize(AppEnvironment::Develop);
    ServiceLocator::Add<IMessageDialogPresenter>(new RecordingMessages(shown_));
    ServiceLocator::Add<IDeviceContextProvider>(new FixedDeviceContext(SampleContext()));
  }
  void TearDown() override {
    // Writes still on worker threads finish on this one: a loop torn down before they
    // land leaves their waiting coroutines behind (a busy machine makes that likely).
    int idleFrames = 0;
    EXPECT_TRUE(engine::testing::RunUntilReal([&] {
      engine::testing::RunFrames(1);
      idleFrames = engine::detail::ThreadPoolJobsInFlight() == 0 ? idleFrames + 1 : 0;
      return idleFrames >= 3;
    })) << "worker jobs still running at the end of the test";
    engine::Preferences::SetDefaultPath({});
    DevServerFixture::TearDown();
  }

  // A named account of the development server, signed up on this device.
  void SignUp(const std::string& name) {
    UserRepository::Init();
    Await(AreaInformationService::GetUserInfo());
    ServiceLocator::Get<UserRepositorySlot>()->current->SetUsername(name);
    Await(AreaInformationService::Signup(2000, 4));
  }

  template <class T>
  static T Await(engine::Task<T> task) {
    EXPECT_TRUE(engine::testing::RunUntilReal([&] { return task.IsCompleted(); }));
    if constexpr (!std::is_void_v<T>) return task.Result();
    else task.Result();
  }

  // The "data" object of the last request of `command`.
  devserver::Json LastData(const std::string& command) {
    devserver::Json last;
    for (const std::string& body : Server().Requests().BodiesFor("/api")) {
      devserver::Json parsed = devserver::Json::parse(body);
      if (parsed["command"] == command) last = parsed["data"];
    }
    return last;
  }
  // The generated sample content (worlds, languages, catalogs) in the served folder.
  void GenerateSampleContent() {
    const std::string command = "'" HV_CONTENT_GENERATOR "' '" + ContentDir().string() + "' > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
  }
  int CountOf(const std::string& command) {
    int n = 0;
    for (const std::string& body : Server().Requests().BodiesFor("/api")) {
      if (devserver::Json::parse(body)["command"] == command) ++n;
    }
    return n;
  }

  engine::testing::TestLoop loop_;
  // Wired as the app wires these layers.
  hv::testing::ServiceLocatorTestScope services_;
  engine::apptest::TempDir dir_;
  std::vector<std::string> shown_;
};

}  // namespace hv::testing
