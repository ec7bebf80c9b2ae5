#pragma once
// AppShellFixture: the app shell as hv-client sets it up, pointed at the in-process
// development server with its sample content, for tests that go through the app's own
// scenes and dialogs. TearDown puts the shell's process-wide switches back.
// SignedInShellFixture adds a stored sign-in.

#include "App/ClientShell.h"
#include "App/Scenes/Area/AreaRoomChannel.h"
#include "App/Scenes/Area/AreaScene.h"
#include "Core/UI/CoreServiceBindings.h"
#include "Core/Records/Server/ApiParameter.h"
#include "Core/Records/Server/Domain.h"
#include "Core/UI/Hud/InGameUIController.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/World/Area/IAreaSceneLoader.h"
#include "Core/World/Area/LoadingScreenPresenter.h"
#include "Core/Services/User/SessionTestSupport.h"
#include "Localize/LocalizeSettings.h"
#include "View/UI/DialogService.h"

#include "engine/Async/Waits.h"
#include "engine/Core/Testing.h"
#include "engine/Scene/SceneManager.h"
#include "engine/WebView/InProcessWebView.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hv::testing {

// The second player the app tests bring into a room, on a socket of its own.
constexpr uint32_t kRinUid = 2002;

// Every page the open web views have loaded, oldest first (without the blank page that
// tells the manager the engine's user agent).
inline std::vector<std::string> LoadedPages() {
  std::vector<std::string> pages;
  for (engine::InProcessWebView* view : engine::CanvasWebViews::Current().InProcessViews()) {
    for (const std::string& url : view->LoadedUrls()) {
      if (url != "about:blank") pages.push_back(url);
    }
  }
  return pages;
}

class AppShellFixture : public SessionFixture {
 protected:
  AppShellFixture() : SessionFixture(hv::BindCoreServices) {}
  void SetUp() override {
    SessionFixture::SetUp();
    GenerateSampleContent();
    // The update check reads the internal version as a whole number.
    engine::Application::Instance().SetBuildVersion("1");
    ClientShell::BindServices();
    ClientShell::UseDevelopServer(Server().BaseUrl());
    ClientShell::RegisterScenes();
  }
  void TearDown() override {
    // Pictures still decoding on workers are delivered first: a wait left suspended at
    // the end would keep its coroutines for ever.
    engine::testing::RunUntilReal([] { return engine::detail::ThreadPoolJobsInFlight() == 0; });
    engine::testing::RunFrames(2);
    SessionFixture::TearDown();
  }

  template <class T>
  static T* Find() {
    return engine::SceneManager::Instance().FindFirstObjectByType<T>();
  }
  // Waits (real time, 30 s at most) until the dialog of type T is open and still.
  template <class T>
  static T* OpenDialog() {
    T* found = nullptr;
    EXPECT_TRUE(engine::testing::RunUntilReal(
        [&] {
          auto* loader = ServiceLocator::Get<DialogService>()->DialogLoaderAsDefault();
          found = loader ? loader->GetLoadedDialog<T>() : nullptr;
          return found && found->IsShowing() && !found->IsAnimating();
        },
        std::chrono::seconds(30)))
        << "a dialog never opened";
    return found;
  }
  // Waits (real time, 30 s at most) until no dialog of type T shows.
  template <class T>
  static bool DialogGone() {
    return engine::testing::RunUntilReal(
        [] {
          auto* loader = ServiceLocator::Get<DialogService>()->DialogLoaderAsDefault();
          auto* open = loader ? loader->GetLoadedDialog<T>() : nullptr;
          return open == nullptr || !open->IsShowing();
        },
        std::chrono::seconds(30));
  }
  // The HUD's object at `path` below its controller; null without a HUD or that object.
  static engine::SceneObject* Hud(std::string_view path) {
    auto* hud = Find<InGameUIController>();
    auto* t = hud ? hud->object().transform().Find(path) : nullptr;
    return t ? &t->object() : nullptr;
  }
};

// The shell with a stored sign-in of an account that has done the tutorial, so the
// plaza is entered as it is (not redirected to the tutorial world).
class SignedInShellFixture : public AppShellFixture {
 protected:
  // How long a world may take to build and join: a sanitizer build on a machine running
  // the whole suite takes over 30 s for it now and then.
  static constexpr std::chrono::seconds kAreaEntryLimit{120};
  // Enters `area` through the area loader and waits (real time) until `ready` holds;
  // returns the area's room then (empty when the scene has none yet).
  std::string EnterArea(const std::function<bool()>& ready, const std::string& area = "novim-skyland") {
    auto entering = ServiceLocator::Get<IAreaSceneLoader>()->ReplaceAreaAsync(
        std::make_shared<const Address>(area, std::string()), std::nullopt);
    EXPECT_TRUE(engine::testing::RunUntilReal([&] { return entering.IsCompleted(); }, kAreaEntryLimit));
    entering.Result();
    EXPECT_TRUE(engine::testing::RunUntilReal(ready, kAreaEntryLimit));
    auto* channel = Find<AreaRoomChannel>();
    return channel ? channel->DataPtr()->RoomID() : std::string();
  }
  // Built, and the loading screen faded away: what the user sees and taps is the world.
  static bool Built() {
    auto* builder = Find<AreaBuilder>();
    auto* loading = Find<LoadingScreenPresenter>();
    auto* screen = Find<LoadingScreen>();
    auto* fade = screen ? screen->object().GetComponent<EasyFadeUIView>() : nullptr;
    return builder && builder->IsComplete() && (!loading || !loading->IsShowingProgress()) &&
           (!fade || !fade->IsDisplay());
  }
  static bool InRoom() {
    auto* channel = Find<AreaRoomChannel>();
    return channel && !channel->DataPtr()->RoomID().empty();
  }

  SignedInShellFixture(std::string token, int64_t userId, std::string userName)
      : token_(std::move(token)), userId_(userId), userName_(std::move(userName)) {}

  void ConfigureServer(devserver::DevServerOptions& options) override {
    WriteFile(options.dataDirectory / "accounts.json",
              R"({"users": [{"atoken": ")" + token_ + R"(", "userId": )" + std::to_string(userId_) +
                  R"(, "userName": ")" + userName_ + R"(", "completedTutorialIds": ["t1"]}]})");
  }
  void SetUp() override {
    AppShellFixture::SetUp();
    UserRepository::Init();
    ApiParameter::SetValue(ApiParameter::AtokenKey, token_);
  }

 private:
  std::string token_;
  int64_t userId_;
  std::string userName_;
};

}  // namespace hv::testing
