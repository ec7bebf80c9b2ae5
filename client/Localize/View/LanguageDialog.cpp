/*
 * Feeds the language list to its table view and turns row clicks into the stored language. OnStart
 * loads the languages and the current choice, then becomes the table's data source; the table asks
 * for the count, size and content of its cells. A click in a cell comes back through Select, which
 * recolours the rows and stores the choice.
 */
#include "Localize/View/LanguageDialog.h"

#include "Localize/LanguageService.h"
#include "Localize/View/LanguageCellContent.h"

namespace hv {

namespace {

// Every row is as large as the template cell.
engine::Vector2 TemplateCellSize(TableView& tableView) {
  auto* cellTemplate = tableView.CellTemplate();
  auto* rect = cellTemplate ? engine::RectTransform::Of(cellTemplate->owner()) : nullptr;
  return rect ? rect->rect().size() : engine::Vector2{};
}

}  // namespace

void LanguageDialog::OnStart() {
  Dialog::OnStart();
  auto* service = languages_;
  languages = service->GetSupportedLanguages();
  selectedLanguage = service->GetLanguage();
  // Comes after the two fields above are filled, because the cell methods read them as soon as the
  // table asks.
  if (tableView) tableView->SetDataSource(this);
  if (closeButton) {
    closeButton->onClick.AddListener([self = engine::Ref<LanguageDialog>(this)] {
      if (self) self->Close();
    });
  }
}

void LanguageDialog::Select(LanguageType langType) {
  selectedLanguage = langType;
  if (tableView) {
    for (auto* cell : tableView->GetCells()) {
      auto* content = cell->object().GetComponent<LanguageCellContent>();
      if (!content) continue;
      // Each row is compared by its own language, so the old mark goes without anyone remembering
      // where it was.
      if (content->GetLangType() == langType) {
        content->Select();
      } else {
        content->UnSelect();
      }
    }
  }
  languages_->SetLanguage(langType);
}

void LanguageDialog::Close() {
  // Only a close that starts is announced: a second tap while closing is not.
  const bool closes = IsShowing() && !IsAnimating();
  // The state is read before this call, because the call itself starts the closing.
  Dialog::Close();
  if (closes) OnClose.OnNext(engine::Unit{});
}

int LanguageDialog::GetNumberOfCells(TableView&) { return static_cast<int>(languages.size()); }

engine::Vector2 LanguageDialog::GetCellSize(TableView& view, int) { return TemplateCellSize(view); }

void LanguageDialog::ImplementCellContent(TableView&, TableViewCell& cell) {
  auto* content = cell.object().GetComponent<LanguageCellContent>();
  const int index = cell.Index();
  if (!content || index < 0 || index >= static_cast<int>(languages.size())) return;
  const LanguageType language = languages[static_cast<size_t>(index)];
  content->SetLangType(language);
  if (language == selectedLanguage) content->Select();
  content->OnButtonClickedAsObservable()
      .Subscribe([self = engine::Ref<LanguageDialog>(this)](LanguageType clicked) {
        if (self) self->Select(clicked);
      })
      .AddTo(this);
}

}  // namespace hv
