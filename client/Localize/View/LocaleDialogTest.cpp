/*
 * Tests the region list and the debug menu pages that choose a language or a region. The first
 * test opens the dialog over the fixture's one-flag atlas and reads rows, marks and the stored
 * code. The second loads texts from a recording server, runs menu entries directly, and tells from
 * the texts and the requested targets whether a choice caused a reload.
 */
#include "Localize/View/LanguageDialogTestSupport.h"

#include "Localize/DebugService.h"

#include "Base/DebugMenu/DebugMenuService.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace hv::testing {
namespace {

using L = LanguageType;
using engine::testing::RunFrames;

// The region list, and the debug pages that offer both lists.
TEST_F(LanguageDialogTest, RegionListShowsEveryCountryWithFlagsOverTheIconsOwnSprite) {
  Locales().SetLocale("XX");
  auto* dialog = Open<LocaleDialog>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->GetNumberOfCells(*dialog->GetTableView()), 249);
  // AX is Åland Islands, which stands last in the list although its code begins with A.
  EXPECT_EQ(dialog->LocaleCodes().back(), "AX");
  EXPECT_EQ(dialog->SelectedLocaleCode(), "US") << "an unsupported stored code marks the default";
  auto cells = Cells<LocaleCellContent>(dialog);
  // Rows 0 and 1 are read below, so the test stops here if they have no cells.
  ASSERT_GE(cells.size(), 2u);
  EXPECT_EQ(cells[0]->LocaleName()->text(), "Afghanistan");
  EXPECT_EQ(cells[0]->Icon()->activeSprite(), afghanFlag);
  EXPECT_EQ(cells[1]->Icon()->activeSprite(), ownIcon) << "no flag for Albania in the atlas";

  ui.Click(cells[1]->owner());
  EXPECT_EQ(Stored(SettingsKey::Locale), "AL");
  EXPECT_EQ((Marked<LocaleCellContent>(dialog)), std::vector<int>{1});
}

TEST_F(LanguageDialogTest, DebugPagesAreAddedOnceAndStoreChoicesReloadingOnlyForLanguages) {
  engine::Debug::SetDebugBuild(true);
  RecordingContentServer store;
  store.Set("/lms/ja", "// ja\nTITLE=タイトル");
  LocalizeSettings::SetLanguageStoreUrl(store.Url("/"));
  auto* debug = ServiceLocator::Get<localize::DebugService>();
  auto first = ServiceLocator::Get<LocalizationService>()->InitializeAsync(L::JAPANESE);
  ASSERT_TRUE(engine::testing::RunUntilReal([&] { return first.IsCompleted(); }));
  EXPECT_TRUE(debug->IsInitialized()) << "the first completed load adds the pages";
  // A repeated call must add nothing, which the counts of 1 below confirm.
  debug->Initialize();
  auto* menu = ServiceLocator::Get<DebugMenuService>();
  const auto names = menu->GetDebugMenuNames();
  EXPECT_EQ(std::count(names.begin(), names.end(), "Change Languages"), 1);
  EXPECT_EQ(std::count(names.begin(), names.end(), "Change Locale"), 1);

  auto items = [&](const std::string& page) {
    // An unknown page would give an index one past the last name; the counts above have shown that
    // both pages exist.
    const auto index = std::find(names.begin(), names.end(), page) - names.begin();
    std::vector<std::shared_ptr<DebugMenu::Item>> entries;
    for (auto& item : menu->GetDebugMenuItems(static_cast<int>(index))) {
      entries.push_back(std::dynamic_pointer_cast<DebugMenu::Item>(item));
    }
    return entries;
  };
  const auto languages = items("Change Languages");
  ASSERT_EQ(languages.size(), 5u);
  EXPECT_EQ(languages[1]->Name, "日本語");
  EXPECT_FALSE(languages[1]->isAutoClosedOnCompleted);
  // The served text changes before the action runs, so the new value can only come from a reload.
  store.Set("/lms/ja", "// ja\nTITLE=再読み込み");
  languages[1]->Action(*languages[1]);
  EXPECT_EQ(Stored(SettingsKey::Language), "ja");
  auto& localization = *ServiceLocator::Get<LocalizationService>();
  // The choice is stored at once, but the reload finishes later, so the loop runs until the text
  // changes.
  ASSERT_TRUE(engine::testing::RunUntilReal([&] { return localization.GetLocalizedValue("TITLE") != "タイトル"; }));
  EXPECT_EQ(localization.GetLocalizedValue("TITLE"), "再読み込み");

  const auto locales = items("Change Locale");
  ASSERT_EQ(locales.size(), 249u);
  EXPECT_EQ(locales.back()->Name, "Åland Islands");
  // Forgets the requests made for the languages, so any target seen below comes from the region
  // choice.
  store.ClearTargets();
  locales.back()->Action(*locales.back());
  EXPECT_EQ(Stored(SettingsKey::Locale), "AX");
  // Gives a reload, if one had been started, time to send its request before the list is checked.
  RunFrames(3);
  EXPECT_TRUE(store.Targets().empty()) << "a region changes no text";
}

}  // namespace
}  // namespace hv::testing
