#pragma once
// TableViewCell: marks a table view's cell object with the data index it shows; the
// cell's content lives in other components of the same object.

#include "engine/Scene/Component.h"

namespace hv {

class TableViewCell : public engine::Behaviour {
 public:
  static constexpr int InvalidIndex = -1;

  TableViewCell() = default;
  TableViewCell(const TableViewCell& other) = default;
  HV_CLONEABLE(TableViewCell)

  int Index() const { return index_; }
  void SetIndex(int index) { index_ = index; }

 private:
  int index_ = InvalidIndex;
};

}  // namespace hv
