/*
 * Sets up the settings dialog tests on top of DialogFixture. SetUp points storage at a temporary
 * folder, binds the services, lets the base fixture start and then swaps in fakes for language,
 * locale, vibration and address opening. TearDown runs the base first and then resets the
 * application-wide opener and preferences path. Tests find list rows by entry key through
 * VisibleRow and ScrollTo.
 */
#pragma once
// Fixture of the settings dialogs' tests: the dialog fixture with the preset dialogs'
// templates in its master, the layers below the framework bound as the app binds them,
// a settings store in a temporary folder, recorded vibrations and opened addresses.

#include "GameFramework/GameFrameworkServiceBindings.h"
#include "GameFramework/Presets/Dialog/PresetDialogTemplates.h"
#include "GameFramework/Presets/Dialog/UserSettingsDialog.h"

#include "AV/VibrationServiceFake.h"
#include "Base/Settings/SettingsService.h"
#include "Localize/LanguageService.h"
#include "Localize/LanguageServiceImpl.h"
#include "Localize/LocaleService.h"
#include "Localize/LocalizeServiceBindings.h"
#include "View/UI/DialogTestSupport.h"

#include "engine/App/AppTestSupport.h"
#include "engine/App/Application.h"
#include "engine/Storage/Preferences.h"

#include <memory>
#include <string>
#include <vector>

namespace hv::testing {

class RecordingUrlOpener final : public engine::IUrlOpener {
 public:
  // Returning true reports the address as opened, so callers take their success path.
  bool Open(const std::string& url) override {
    opened.push_back(url);
    return true;
  }
  std::vector<std::string> opened;
};

class CountryLocale final : public LocaleServiceImpl {
 public:
  explicit CountryLocale(std::string code) : code_(std::move(code)) {}
  std::string GetLocaleCode() override { return code_; }

 private:
  std::string code_;
};

class SettingsFixture : public DialogFixture {
 protected:
  void RegisterMoreTemplates() override {
    for (const auto& t : preset_dialogs::Templates()) AddTemplate(t.name, t.build);
  }
  void AddTemplate(const std::string& name, std::function<engine::SceneObject*(engine::SceneObject*)> build) {
    // The same address goes to the asset registry and the master entry, which is how a dialog name
    // leads to its template: name "X" gives "Dialogs/X" in both.
    const std::string address = "Dialogs/" + name;
    engine::AssetRegistry::Instance().RegisterTemplate(address, std::move(build));
    masterEntries_.push_back({{"dialogName", name}, {"Asset", address}});
  }
  void SetUp() override {
    // The paths are set before any service is bound, so a store opened during binding already
    // lands in the temporary folder.
    engine::Application::Instance().SetPersistentDataPath(dir.path());
    engine::Preferences::SetDefaultPath(dir.path() / "preferences.sqlite3");
    BindLocalizeServices();
    BindGameFrameworkServices();
    DialogFixture::SetUp();
    // The replacements below look services up in the locator, so they have to follow the binding
    // calls.
    ServiceLocator::Get<LanguageService>()->SetImpl(std::make_unique<LanguageServiceImplEditor>());
    ServiceLocator::Get<LocaleService>()->SetImpl(std::make_unique<CountryLocale>("JP"));
    vibrations = new VibrationServiceFake();
    ServiceLocator::Add<IVibrationService>(vibrations);
    ServiceLocator::Get<UserSettingsDialogSettings>()->SetEntries(UserSettingsDialogSettings::AppEntries());
    engine::Application::Instance().SetUrlOpener(opener);
  }
  void TearDown() override {
    DialogFixture::TearDown();
    engine::Application::Instance().SetUrlOpener(nullptr);
    engine::Preferences::SetDefaultPath({});
  }

  SettingsService& store() { return *ServiceLocator::Get<SettingsService>(); }
  // The row copies the table shows, by entry key.
  template <class Row = SettingsCellContent>
  Row* VisibleRow(UserSettingsContent& content, const std::string& key) {
    for (auto* cell : content.tableView()->GetCells()) {
      for (auto* row : cell->object().GetComponentsInChildren<SettingsCellContent>(true)) {
        // The first row with the key ends the search; if it is not a Row the cast gives null, the
        // same answer as for a missing row.
        if (row->EntryKey() == key) return dynamic_cast<Row*>(row);
      }
    }
    return nullptr;
  }
  // Scrolls the list until the row is made.
  template <class Row = SettingsCellContent>
  Row* ScrollTo(UserSettingsContent& content, const std::string& key) {
    // The limit keeps a missing key from looping forever: after 40 looks the result is null.
    for (int i = 0; i < 40; ++i) {
      if (auto* row = VisibleRow<Row>(content, key)) return row;
      ui.Drag(&content.tableView()->object(), {0, 300});
      // The frames let the table react to the drag before the next look at its cells.
      engine::testing::RunFrames(2);
    }
    return nullptr;
  }

  engine::apptest::TempDir dir;
  VibrationServiceFake* vibrations = nullptr;
  std::shared_ptr<RecordingUrlOpener> opener = std::make_shared<RecordingUrlOpener>();
};

}  // namespace hv::testing
