#pragma once
// DateTimeSelectDialog: a list picker of a year (1900 to this year) or a month. A tap
// on a row selects it and closes the dialog 100 ms later; taps after the first are
// ignored, so the value read when the closed event fires is the one tapped first.
// Callers read Selected when the closed event fires; a month picker closed without a
// tap yields 0. The opener hands in the month names (localised from monthLocalizedKeys):
// the picker shows them and translates nothing itself.

#include "View/UI/Dialog.h"
#include "View/UI/ITableViewDataSource.h"
#include "View/UI/TableView.h"

#include <array>
#include <string>
#include <vector>

namespace hv {

class DateTimeSelectDialog : public Dialog, public ITableViewDataSource {
 public:
  enum class DateTimeType : int32_t { Year = 0, Month = 1 };

  static constexpr int32_t minYear = 1900;
  static const std::array<const char*, 12> monthLocalizedKeys;

  // The app's template: a 500 x 600 list of 500 x 100 rows in a dialog body.
  static engine::SceneObject* BuildTemplate(engine::SceneObject* parent);
  // The list and its row template, built into `body`, rows in these two colours.
  static void BuildList(DateTimeSelectDialog& dialog, engine::SceneObject& body, engine::Color normal,
                        engine::Color selected);

  // monthNames: January first; read in month mode only.
  void Setup(DateTimeType type, int initialSelected, std::array<std::string, 12> monthNames = {});
  // Year mode: the number; month mode: the month's name, empty outside 1..12.
  std::string GetDateTimeText(int dateTime) const;
  int Selected() const { return selected_; }
  const std::vector<int32_t>& AvailableYears() const { return availableYears_; }

  /* ITableViewDataSource */
  int GetNumberOfCells(TableView& tableView) override;
  engine::Vector2 GetCellSize(TableView& tableView, int index) override;
  void ImplementCellContent(TableView& tableView, TableViewCell& cell) override;

  /* TEMPLATE PARTS */
  void SetTableView(TableView* tableView) { tableView_ = tableView; }
  TableView* GetTableView() const { return tableView_.Get(); }

 private:
  static int CurrentYear();
  void Select(int value);
  void OnCellClicked(int value);
  engine::Task<void> CloseAfterDelayAsync();

  engine::Ref<TableView> tableView_;
  std::vector<int32_t> availableYears_;
  std::array<std::string, 12> monthNames_;
  int32_t selected_ = 0;
  DateTimeType dateTimeType_ = DateTimeType::Year;
  bool selectionTaken_ = false;
};

}  // namespace hv
