#pragma once
// ITableViewDataSource: what a table view's owner tells it about its cells — how
// many, how large, and what each newly made cell shows.

#include "engine/Math/Vector2.h"

namespace hv {

class TableView;
class TableViewCell;

class ITableViewDataSource {
 public:
  virtual ~ITableViewDataSource() = default;
  virtual int GetNumberOfCells(TableView& tableView) = 0;
  // Width and height of cell `index`; asked many times per layout pass, never stored.
  virtual engine::Vector2 GetCellSize(TableView& tableView, int index) = 0;
  // Fills a newly made cell; cell.Index() is already set.
  virtual void ImplementCellContent(TableView& tableView, TableViewCell& cell) = 0;
};

}  // namespace hv
