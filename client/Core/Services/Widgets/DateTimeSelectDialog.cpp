/*
 * Fills a table with years or months, tints the chosen row and closes the dialog shortly after the
 * first tap. Setup builds the list of values and makes the dialog the table's data source, which
 * supplies the row count, row size and row content. A tap comes back through the cell's
 * observable, updates the selection and starts the delayed close. The list holds plain numbers,
 * which become text when a row is filled.
 */
#include "Core/Services/Widgets/DateTimeSelectDialog.h"

#include "Core/Services/Widgets/DateTimeSelectCell.h"
#include "View/UI/DialogTemplates.h"
#include "View/UI/ListTemplates.h"

#include "engine/UI/Button.h"
#include "engine/UI/Image.h"
#include "engine/UI/Label.h"

#include "engine/Async/Waits.h"

#include <algorithm>
#include <ctime>
#include <utility>

namespace hv {

engine::SceneObject* DateTimeSelectDialog::BuildTemplate(engine::SceneObject* parent) {
  return dialog_templates::BuildDialog<DateTimeSelectDialog>(
      parent, "DateTimeSelectDialog", [](DateTimeSelectDialog& dialog, engine::SceneObject& body) {
        dialog_templates::Rect(&body).SetSizeDelta({540, 640});
        BuildList(dialog, body, engine::Color::White(), {1.f, 0.45f, 0.2f, 1.f});
      });
}

void DateTimeSelectDialog::BuildList(DateTimeSelectDialog& dialog, engine::SceneObject& body, engine::Color normal,
                                     engine::Color selected) {
  using namespace dialog_templates;
  auto* table = MakeTableList(&body, {500, 600}, {500, 100}, [&](engine::SceneObject& cell) {
    // Set on the row template; the cell's copy constructor carries both colours into the copies.
    cell.AddComponent<DateTimeSelectCell>()->SetColors(normal, selected);
    auto* cellText = MakeRect("Text", &cell)->AddComponent<engine::Label>();
    cellText->SetColor(kTextColor);
    cellText->SetRaycastTarget(false);
  });
  dialog.SetTableView(table);
}

namespace {

constexpr int kCloseDelayMilliseconds = 100;
constexpr int kRowsBeforeSelectedYear = 4;

}  // namespace

const std::array<const char*, 12> DateTimeSelectDialog::monthLocalizedKeys = {
    "K-47BN", "K-EQID", "K-OJ5G", "K-L12M", "K-JXBW", "K-JHE5",
    "K-XSUD", "K-7Y2I", "K-IQUK", "K-1HDI", "K-33VC", "K-HH7J"};

int DateTimeSelectDialog::CurrentYear() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_year counts from 1900, so 124 means 2024.
  return local.tm_year + 1900;
}

void DateTimeSelectDialog::Setup(DateTimeType type, int initialSelected, std::array<std::string, 12> monthNames) {
  dateTimeType_ = type;
  monthNames_ = std::move(monthNames);
  availableYears_.clear();
  if (type == DateTimeType::Year) {
    const int currentYear = CurrentYear();
    for (int year = minYear; year <= currentYear; ++year) availableYears_.push_back(year);
    // Done before the data source is attached, so rows filled from it already find the value to
    // highlight. An initial 0 becomes 1900, and a future year becomes the current one.
    Select(std::clamp(initialSelected, static_cast<int>(minYear), currentYear));
    if (!tableView_) return;
    tableView_->SetDataSource(this);
    const int count = static_cast<int>(availableYears_.size());
    // Aims four rows above the selected year to leave earlier years in view: 1990 gives 90 - 4 =
    // row 86, while 1902 gives -2, which is raised to row 0.
    tableView_->SetOffsetByIndex(std::clamp(selected_ - minYear - kRowsBeforeSelectedYear, 0, count - 1));
    return;
  }
  // The initial month is not applied: no month is highlighted.
  for (int month = 1; month <= 12; ++month) availableYears_.push_back(month);
  if (tableView_) tableView_->SetDataSource(this);
}

std::string DateTimeSelectDialog::GetDateTimeText(int dateTime) const {
  if (dateTimeType_ == DateTimeType::Year) return std::to_string(dateTime);
  if (dateTime < 1 || dateTime > 12) return "";
  // Months count from 1 and the array from 0, so month 3 reads entry 2.
  return monthNames_[static_cast<size_t>(dateTime - 1)];
}

// Retints the cells the table holds now; a cell filled later gets its highlight in
// ImplementCellContent, which compares against selected_.
void DateTimeSelectDialog::Select(int value) {
  selected_ = value;
  if (!tableView_) return;
  for (auto* cell : tableView_->GetCells()) {
    if (auto* dateCell = cell->object().GetComponent<DateTimeSelectCell>()) {
      dateCell->SetSelected(dateCell->DateTime() == value);
    }
  }
}

int DateTimeSelectDialog::GetNumberOfCells(TableView&) { return static_cast<int>(availableYears_.size()); }

engine::Vector2 DateTimeSelectDialog::GetCellSize(TableView& tableView, int) {
  auto* cellTemplate = tableView.CellTemplate();
  // Rows share the template's size whatever their index; without a template the size is zero.
  auto* rt = cellTemplate ? engine::RectTransform::Of(cellTemplate->owner()) : nullptr;
  return rt ? rt->rect().size() : engine::Vector2{};
}

void DateTimeSelectDialog::ImplementCellContent(TableView&, TableViewCell& cell) {
  auto* dateCell = cell.object().GetComponent<DateTimeSelectCell>();
  const int index = cell.Index();
  if (!dateCell || index < 0 || index >= static_cast<int>(availableYears_.size())) return;
  const int value = availableYears_[static_cast<size_t>(index)];
  dateCell->SetDateTime(value, GetDateTimeText(value));
  if (value == selected_) dateCell->SetSelected(true);
  dateCell->OnSelectButtonClicked()
      .Subscribe([self = engine::Ref<DateTimeSelectDialog>(this)](int clicked) {
        if (self) self->OnCellClicked(clicked);
      })
      .AddTo(this);
}

void DateTimeSelectDialog::OnCellClicked(int value) {
  // One tap decides; a second one inside the delay would change the answer and ask a
  // closing dialog to close again.
  if (selectionTaken_) return;
  // Setup does not clear this flag, so one dialog instance accepts one tap.
  selectionTaken_ = true;
  Select(value);
  CloseAfterDelayAsync().Forget();
}

engine::Task<void> DateTimeSelectDialog::CloseAfterDelayAsync() {
  auto wait = engine::Delay(kCloseDelayMilliseconds, DestroyToken());
  co_await wait;
  Close();
}

}  // namespace hv
