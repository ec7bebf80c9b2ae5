#pragma once
// Test support for the localisation module: a frame loop, a fresh settings store in a
// temporary directory, fixed device answers, the app's supported lists, and a
// loopback language store. Test support only (header only).

#include "Localize/LanguageService.h"
#include "Localize/LocaleService.h"
#include "Localize/LocalizationService.h"
#include "Localize/LocalizeSettings.h"

#include "Base/Network/ContentServerTestSupport.h"

#include "Base/ServiceLocator.h"
#include "Base/ServiceLocatorTestScope.h"
#include "AV/AVServiceBindings.h"
#include "Localize/LocalizeServiceBindings.h"
#include "View/ViewServiceBindings.h"

#include "engine/App/AppTestSupport.h"
#include "engine/App/Application.h"
#include "engine/Core/Debug.h"
#include "engine/Core/Testing.h"
#include "engine/Reactive/Broker.h"
#include "engine/Storage/Preferences.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace hv::testing {

class FixedLanguageImpl final : public LanguageServiceImpl {
 public:
  explicit FixedLanguageImpl(std::string code) : code(std::move(code)) {}
  std::string GetLanguageCode() override { return code; }
  std::string code;
};

class FixedLocaleImpl final : public LocaleServiceImpl {
 public:
  explicit FixedLocaleImpl(std::string code) : code(std::move(code)) {}
  std::string GetLocaleCode() override { return code; }
  std::string code;
};

class LocalizeFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Application::Instance().SetPersistentDataPath(dir.path());
    engine::Preferences::SetDefaultPath(dir.path() / "preferences.sqlite3");
    LocalizeSettings::SetLanguageStoreUrl(store.Url("/"));
    SetDeviceLanguage("en");
    SetDeviceCountry("US");
    wasDebugBuild_ = engine::Debug::isDebugBuild();
  }
  void TearDown() override {
    engine::Preferences::SetDefaultPath({});
    engine::Debug::SetDebugBuild(wasDebugBuild_);
  }

  void SetDeviceLanguage(std::string code) { Languages().SetImpl(std::make_unique<FixedLanguageImpl>(std::move(code))); }
  void SetDeviceCountry(std::string code) { Locales().SetImpl(std::make_unique<FixedLocaleImpl>(std::move(code))); }
  static LanguageService& Languages() { return *ServiceLocator::Get<LanguageService>(); }
  static LocaleService& Locales() { return *ServiceLocator::Get<LocaleService>(); }
  static LocalizationService& Localization() { return *ServiceLocator::Get<LocalizationService>(); }

  // A language file as the store serves it: a first line that is never read, then the entries.
  void Serve(const std::string& code, const std::string& entries) { store.Set("/lms/" + code, "// " + code + "\n" + entries); }

  // Runs a task to its end on the wall clock (transfers complete on the network threads).
  template <class T>
  static void Finish(const engine::Task<T>& task) {
    ASSERT_TRUE(engine::testing::RunUntilReal([&] { return task.IsCompleted(); }, std::chrono::seconds(20)));
  }

  engine::testing::TestLoop loop;
  // Wired as the app wires these layers.
  hv::testing::ServiceLocatorTestScope services_{BindAVServices, BindViewServices, BindLocalizeServices};
  engine::apptest::TempDir dir;
  RecordingContentServer store;

 private:
  bool wasDebugBuild_ = false;
};

}  // namespace hv::testing
