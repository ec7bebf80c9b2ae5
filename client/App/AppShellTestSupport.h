#pragma once
// AppShellFixture: the app shell as hv-client sets it up, pointed at the in-process
// development server with its sample content, for tests that go through the app's own
// scenes and dialogs. TearDown puts the shell's process-wide switches back.

#include "App/ClientShell.h"
#include "Core/Data/Domain.h"
#include "Core/Service/User/SessionTestSupport.h"
#include "Localize/LocalizeSettings.h"

#include "engine/Scene/SceneManager.h"

namespace hv::testing {

class AppShellFixture : public SessionFixture {
 protected:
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
    Domain::SetDevelopServerForEveryEnvironment(false);
    LocalizeSettings::SetLanguageStoreUrl(LocalizeSettings::DefaultLanguageStoreUrl);
    SessionFixture::TearDown();
  }

  template <class T>
  static T* Find() {
    return engine::SceneManager::Instance().FindFirstObjectByType<T>();
  }
};

}  // namespace hv::testing
