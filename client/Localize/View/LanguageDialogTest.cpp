/*
 * Builds the list templates used by the language and region dialog tests, then checks the language
 * dialog through simulated clicks. SetUp points the settings at a temporary folder, installs the
 * editor implementations of both services and registers the two dialog templates, whose lists
 * WireList assembles. The tests read marks from label colours and choices from the settings store.
 */
#include "Localize/View/LanguageDialogTestSupport.h"

#include <functional>
#include <string>
#include <vector>

namespace hv::testing {
namespace {

using L = LanguageType;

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
  // This object is the pattern for the rows and not a row itself, so it is kept inactive.
  cellObject->SetActive(false);
  Rect(cellObject).SetSizeDelta({500, 100});
  cellObject->AddComponent<engine::Image>();
  cellObject->AddComponent<engine::Button>();
  auto* cellTemplate = cellObject->AddComponent<TableViewCell>();
  // The label must not catch the tap, which is meant for the button on the cell.
  MakeRect("Text", cellObject)->AddComponent<engine::Label>()->SetRaycastTarget(false);
  auto* cell = cellObject->AddComponent<Cell>();
  // Both colours of a cell start as white, so without this call Marked() could not tell a marked
  // row from the others.
  cell->SetColors(LanguageDialogTest::kNormal, LanguageDialogTest::kSelected);
  // The language dialog passes an empty function, which must not be called.
  if (cellSetup) cellSetup(*cell, *cellObject);
  auto* table = list->AddComponent<TableView>();
  table->SetCellTemplate(cellTemplate);
  table->SetScrollRect(scroll);
  dialog.SetTableView(table);
  dialog.SetCloseButton(MakeButton("CloseButton", &body, {250, 160}));
}

}  // namespace

void LanguageDialogTest::SetUp() {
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
      // The atlas holds a flag for Afghanistan alone, so one row shows a flag and the others keep
      // ownIcon; the region test relies on both cases.
      cell.SetSpriteAtlas(std::make_shared<engine::SpriteAtlas>(
          "Flags", std::vector<std::shared_ptr<engine::Sprite>>{afghanFlag}));
    });
  });
  RegisterMaster("Dialog/LocalizeMaster");
  // Must be the address registered on the line above.
  loader().SetMasterAddress("Dialog/LocalizeMaster");
}

void LanguageDialogTest::TearDown() {
  DialogFixture::TearDown();
  // The default path outlives the test, so it must not go on pointing into this fixture's folder.
  engine::Preferences::SetDefaultPath({});
  // Puts back the value saved when the fixture was constructed, since a test may switch debug mode
  // on.
  engine::Debug::SetDebugBuild(wasDebugBuild);
}

namespace {

TEST_F(LanguageDialogTest, ListsSupportedLanguagesByNativeNameAndMarksEnglishForAnUnsupportedChoice) {
  // French is not among the supported languages, so the dialog marks English, row 0.
  Languages().SetLanguage(L::FRENCH);
  auto* dialog = Open<LanguageDialog>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->Languages(), LanguageSettings::App().SupportedLanguagues);
  std::vector<std::string> names;
  // Five rows of 100 fit into the list's height of 600, so every language has a cell to read.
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
  // Rows count from 0 in the order English, Japanese, Simplified Chinese, Traditional Chinese,
  // Korean: row 1 stores "ja" and row 4 stores "ko".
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

}  // namespace
}  // namespace hv::testing
