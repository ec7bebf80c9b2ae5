#pragma once
// Fixture of the language and region dialogs' tests: both dialogs with list templates of
// their own over the dialog fixture, and a settings store in a temporary folder. Shared
// by LanguageDialogTest.cpp and LocaleDialogTest.cpp, which compile apart; its set-up is
// compiled once, in LanguageDialogTest.cpp.

#include "Localize/View/LanguageCellContent.h"
#include "Localize/View/LanguageDialog.h"
#include "Localize/View/LocaleCellContent.h"
#include "Localize/View/LocaleDialog.h"

#include "Localize/LocalizeTestSupport.h"

#include "Base/Settings/SettingsService.h"
#include "View/UI/DialogTestSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace hv::testing {

class LanguageDialogTest : public DialogFixture {
 public:
  // The rows' text colours, unmarked and marked.
  static inline const engine::Color kNormal = engine::Color::White();
  static inline const engine::Color kSelected{1.f, 0.f, 0.f, 1.f};

 protected:
  void SetUp() override;
  void TearDown() override;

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

}  // namespace hv::testing
