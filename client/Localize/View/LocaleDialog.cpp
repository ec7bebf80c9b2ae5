/*
 * Serves the region list to its table view and turns row clicks into the stored region. OnStart
 * reads the codes and the current choice before it becomes the data source, since the cell methods
 * work from those fields. Select updates the choice, recolours the rows and then stores the code.
 */
#include "Localize/View/LocaleDialog.h"

#include "Localize/LocaleService.h"
#include "Localize/View/LocaleCellContent.h"

namespace hv {

void LocaleDialog::OnStart() {
  Dialog::OnStart();
  auto* service = locales_;
  localeCodes = service->GetSupportedLocales();
  selectedLocaleCode = service->GetLocale();
  if (tableView) tableView->SetDataSource(this);
  if (closeButton) {
    closeButton->onClick.AddListener([self = engine::Ref<LocaleDialog>(this)] {
      if (self) self->Close();
    });
  }
}

void LocaleDialog::Select(const std::string& code) {
  // Rows filled later take their mark from this field, in ImplementCellContent.
  selectedLocaleCode = code;
  if (tableView) {
    for (auto* cell : tableView->GetCells()) {
      auto* content = cell->object().GetComponent<LocaleCellContent>();
      if (!content) continue;
      if (content->GetLocaleCode() == code) {
        content->Select();
      } else {
        content->UnSelect();
      }
    }
  }
  locales_->SetLocale(code);
}

void LocaleDialog::Close() {
  // Read before Dialog::Close(), which changes this state; a repeated close finds it false and
  // announces nothing.
  const bool closes = IsShowing() && !IsAnimating();
  Dialog::Close();
  if (closes) OnClose.OnNext(engine::Unit{});
}

int LocaleDialog::GetNumberOfCells(TableView&) { return static_cast<int>(localeCodes.size()); }

engine::Vector2 LocaleDialog::GetCellSize(TableView& view, int) {
  auto* cellTemplate = view.CellTemplate();
  auto* rect = cellTemplate ? engine::RectTransform::Of(cellTemplate->owner()) : nullptr;
  return rect ? rect->rect().size() : engine::Vector2{};
}

void LocaleDialog::ImplementCellContent(TableView&, TableViewCell& cell) {
  auto* content = cell.object().GetComponent<LocaleCellContent>();
  const int index = cell.Index();
  // With 249 codes the indexes 0 to 248 pass; any other leaves the cell unfilled instead of
  // reading past the list.
  if (!content || index < 0 || index >= static_cast<int>(localeCodes.size())) return;
  const std::string& code = localeCodes[static_cast<size_t>(index)];
  content->SetLocaleCode(code);
  if (code == selectedLocaleCode) content->Select();
  content->OnButtonClickedAsObservable()
      .Subscribe([self = engine::Ref<LocaleDialog>(this)](const std::string& clicked) {
        if (self) self->Select(clicked);
      })
      .AddTo(this);
}

}  // namespace hv
