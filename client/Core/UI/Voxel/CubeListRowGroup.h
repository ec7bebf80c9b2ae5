#pragma once
// CubeListRowGroup: one row of a list of saved creations: its cells from left to right.
// A click on any cell reaches OnCellSelected as the cell's record.
//
//   row->SetCells({left, middle, right});
//   row->SetData(records);        // a cell past the records is emptied
//
// Main thread only.

#include "Core/UI/Voxel/CubeListCell.h"

#include "engine/Reactive/Subject.h"
#include "engine/Scene/Component.h"

#include <cstdint>
#include <vector>

namespace hv {

class CubeListRowGroup : public engine::Behaviour {
 public:
  CubeListRowGroup() = default;
  CubeListRowGroup(const CubeListRowGroup& other) : engine::Behaviour(other) {
    for (const auto& cell : other.cells_) cells_.emplace_back(cell, other.object());
  }
  HV_CLONEABLE(CubeListRowGroup)

  void SetCells(std::vector<CubeListCell*> cells);
  int CellCount() const { return static_cast<int>(cells_.size()); }
  CubeListCell* Cell(int i) const { return cells_.at(i).Get(); }
  engine::Observable<CubeListCell::DataPtr> OnCellSelected() const { return onCellSelected_.AsObservable(); }
  void SetData(const std::vector<CubeListCell::DataPtr>& records);
  void SetSelected(int64_t id);
  void SetInvisible();

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  void OwnCells();

  std::vector<CopiedPart<CubeListCell>> cells_;
  engine::Subject<CubeListCell::DataPtr> onCellSelected_;
};

}  // namespace hv
