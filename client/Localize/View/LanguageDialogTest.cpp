#include "Localize/View/LanguageCellContent.h"
#include "Localize/View/LanguageDialog.h"
#include "Localize/View/LocaleCellContent.h"
#include "Localize/View/LocaleDialog.h"

#include "Localize/DebugService.h"
#include "Localize/LocalizeTestSupport.h"

#include "Base/DebugMenu/DebugMenuService.h"
#include "Base/Settings/SettingsService.h"
#include "View/UI/DialogTestSupport.h"

namespace hv::testing {
namespace {

using L = LanguageType;
using engine::testing::RunFrames;

const engine::Color kNormal = engine::Color::white();
const engine::Color kSelected{1.f, 0.f, 0.f, 1.f};

// A 500 x 600 list of 500 x 100 rows: six rows in view. The cell carries T and, for
// regions, an "Icon" image with a sprite of its own.
template <class Cell, class D>
void WireList(D& dialog, engine::SceneObject& body, const std::function<void(Cell&, engine::SceneObject&)>& cellSetup) {
  auto* list = MakeRect("List", &body);
  Rect(list).SetSizeDelta({500, 600});
  list->AddComponent<engine::Image>();
  auto* scroll = list->AddComponent<SingleTouchScrollRect>();
  scroll->SetInertia(false);
  scroll->SetContent(&Rect(MakeRect("Content", list)));
  auto* cellObject = MakeRect("Cell", list);
  cellObject->SetActive(false);
  Rect(cellObject).SetSizeDelta({500, 100});
  cellObject->AddComponent<engine::Image>();
  cellObject->AddComponent<engine::Button>();
  auto* cellTemplate = cellObject->AddComponent<TableViewCell>();
  MakeRect("Text", cellObject)->AddComponent<engine::Label>()->SetRaycastTarget(false);
  auto* cell = cellObject->AddComponent<Cell>();
  cell->SetColors(kNormal, kSelected);
  if (cellSetup) cellSetup(*cell, *cellObject);
  auto* table = list->AddComponent<TableView>();
  table->SetCellTemplate(cellTemplate);
  table->SetScrollRect(scroll);
  dialog.SetTableView(table);
  dialog.SetCloseButton(MakeButton("CloseButton", &body, {250, 160}));
}

class LanguageDialogTest : public DialogFixture {
 protected:
  void SetUp() override {
    DialogFixture::SetUp();
    engine::Application::Instance().SetPersistentDataPath(dir.path());
    engine::Preferences::SetDefaultPath(dir.path() / "preferences.sqlite3");
    Languages().SetImpl(std::make_unique<LanguageServiceImplEditor>());
    Locales().SetImpl(std::make_unique<LocaleServiceImplEditor>());
    RegisterTemplate<LanguageDialog>("LanguageDialog", [](LanguageDialog& d, engine::SceneObject& body) {
      WireList<LanguageCellContent>(d, body, {});
    });
    RegisterTemplate<LocaleDialog>("LocaleDialog", [](LocaleDialog& d, engine::SceneObject& body) {
      WireList<LocaleCellContent>(d, body, [](LocaleCellContent& cell, engine::SceneObject& o) {
        auto* icon = MakeRect(LocaleCellContent::IconName, &o)->AddComponent<engine::Image>();
        icon->SetSprite(ownIcon);
        icon->SetRaycastTarget(false);
        cell.SetSpriteAtlas(std::make_shared<engine::SpriteAtlas>(
            "Flags", std::vector<std::shared_ptr<engine::Sprite>>{afghanFlag}));
      });
    });
    RegisterMaster("Dialog/LocalizeMaster");
    loader().SetMasterAddress("Dialog/LocalizeMaster");
  }
  void TearDown() override {
    DialogFixture::TearDown();
    engine::Preferences::SetDefaultPath({});
    LocalizeSettings::SetLanguageStoreUrl(LocalizeSettings::DefaultLanguageStoreUrl);
    engine::Debug::SetDebugBuild(wasDebugBuild);
  }

  static LanguageService& Languages() { return *ServiceLocator::Get<LanguageService>(); }
  static LocaleService& Locales() { return *ServiceLocator::Get<LocaleService>(); }
  static std::string Stored(SettingsKey key) { return ServiceLocator::Get<SettingsService>()->GetString(key, "none"); }

  template <class Cell, class D>
  static std::vector<Cell*> Cells(D* dialog) {
    std::vector<Cell*> cells;
    for (auto* cell : dialog->GetTableView()->GetCells()) cells.push_back(cell->object().template GetComponent<Cell>());
    return cells;
  }
  template <class Cell, class D>
  static std::vector<int> Marked(D* dialog) {
    std::vector<int> marked;
    for (auto* cell : dialog->GetTableView()->GetCells()) {
      auto* content = cell->object().template GetComponent<Cell>();
      auto* label = content->object().template GetComponentInChildren<engine::Label>(true);
      if (label->color() == kSelected) marked.push_back(cell->Index());
    }
    return marked;
  }

  engine::apptest::TempDir dir;
  bool wasDebugBuild = engine::Debug::isDebugBuild();
  static inline std::shared_ptr<engine::Sprite> ownIcon = std::make_shared<engine::Sprite>("own", engine::Rect{0, 0, 4, 4});
  static inline std::shared_ptr<engine::Sprite> afghanFlag =
      std::make_shared<engine::Sprite>("AF_m", engine::Rect{0, 0, 4, 4});
};

TEST_F(LanguageDialogTest, ListsSupportedLanguagesByNativeNameAndMarksEnglishForAnUnsupportedChoice) {
  Languages().SetLanguage(L::FRENCH);
  auto* dialog = Open<LanguageDialog>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->Languages(), LanguageSettings::App().SupportedLanguagues);
  std::vector<std::string> names;
  for (auto* cell : Cells<LanguageCellContent>(dialog)) names.push_back(cell->Text()->text());
  EXPECT_EQ(names, (std::vector<std::string>{"English", "日本語", "简体中文", "繁體中文", "한국어"}));
  EXPECT_EQ((Marked<LanguageCellContent>(dialog)), std::vector<int>{0});
}

TEST_F(LanguageDialogTest, TapsStoreAtOnceLeavingOnlyTheLastRowMarkedAndCloseIsAnnouncedOnce) {
  auto* dialog = Open<LanguageDialog>();
  ASSERT_NE(dialog, nullptr);
  int closes = 0;
  dialog->OnCloseAsObservable().Subscribe([&](engine::Unit) { ++closes; });
  auto cells = Cells<LanguageCellContent>(dialog);
  ui.Click(cells[1]->owner());
  EXPECT_EQ(Stored(SettingsKey::Language), "ja");
  ui.Click(cells[4]->owner());
  EXPECT_EQ(Stored(SettingsKey::Language), "ko");
  EXPECT_EQ((Marked<LanguageCellContent>(dialog)), std::vector<int>{4});
  EXPECT_EQ(dialog->SelectedLanguage(), L::KOREAN);

  ui.Click(dialog->Body()->transform().Find("CloseButton")->owner());
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(failures.empty());
  dialog->Close();  // refused by the closing dialog (reported as unobserved), and not announced
  EXPECT_EQ(closes, 1);
}

TEST_F(LanguageDialogTest, RegionListShowsEveryCountryWithFlagsOverTheIconsOwnSprite) {
  Locales().SetLocale("XX");
  auto* dialog = Open<LocaleDialog>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->GetNumberOfCells(*dialog->GetTableView()), 249);
  EXPECT_EQ(dialog->LocaleCodes().back(), "AX");
  EXPECT_EQ(dialog->SelectedLocaleCode(), "US") << "an unsupported stored code marks the default";
  auto cells = Cells<LocaleCellContent>(dialog);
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
  debug->Initialize();
  auto* menu = ServiceLocator::Get<DebugMenuService>();
  const auto names = menu->GetDebugMenuNames();
  EXPECT_EQ(std::count(names.begin(), names.end(), "Change Languages"), 1);
  EXPECT_EQ(std::count(names.begin(), names.end(), "Change Locale"), 1);

  auto items = [&](const std::string& page) {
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
  store.Set("/lms/ja", "// ja\nTITLE=再読み込み");
  languages[1]->Action(*languages[1]);
  EXPECT_EQ(Stored(SettingsKey::Language), "ja");
  auto& localization = *ServiceLocator::Get<LocalizationService>();
  ASSERT_TRUE(engine::testing::RunUntilReal([&] { return localization.GetLocalizedValue("TITLE") != "タイトル"; }));
  EXPECT_EQ(localization.GetLocalizedValue("TITLE"), "再読み込み");

  const auto locales = items("Change Locale");
  ASSERT_EQ(locales.size(), 249u);
  EXPECT_EQ(locales.back()->Name, "Åland Islands");
  store.ClearTargets();
  locales.back()->Action(*locales.back());
  EXPECT_EQ(Stored(SettingsKey::Locale), "AX");
  RunFrames(3);
  EXPECT_TRUE(store.Targets().empty()) << "a region changes no text";
}

}  // namespace
}  // namespace hv::testing
