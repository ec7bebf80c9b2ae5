#include "Core/UI/Voxel/CubeListRowGroup.h"

namespace hv {

void CubeListRowGroup::SetCells(std::vector<CubeListCell*> cells) {
  cells_.clear();
  for (CubeListCell* cell : cells) cells_.emplace_back() = cell;
}

// The scroll list's copies of the row template hold the copy's own cells. A copy made
// while its list is still being switched on is filled before its OnCreate runs, so
// every use takes the copy's own cells first.
void CubeListRowGroup::OwnCells() {
  for (auto& cell : cells_) cell.Relocate(object());
}

void CubeListRowGroup::OnCreate() { OwnCells(); }

void CubeListRowGroup::OnStart() {
  for (auto& cell : cells_) {
    if (auto* c = cell.Get()) {
      c->OnClicked().Subscribe([this](const CubeListCell::DataPtr& d) { onCellSelected_.OnNext(d); }).AddTo(this);
    }
  }
}

void CubeListRowGroup::SetData(const std::vector<CubeListCell::DataPtr>& records) {
  OwnCells();
  for (std::size_t k = 0; k < cells_.size(); ++k) {
    auto* cell = cells_[k].Get();
    if (!cell) continue;
    if (k < records.size()) {
      cell->SetData(records[k]);
    } else {
      cell->SetInvisible();
    }
  }
}

void CubeListRowGroup::SetSelected(int64_t id) {
  OwnCells();
  for (auto& cell : cells_) {
    if (auto* c = cell.Get()) c->SetSelected(c->Id() == id);
  }
}

void CubeListRowGroup::SetInvisible() {
  OwnCells();
  for (auto& cell : cells_) {
    if (auto* c = cell.Get()) c->SetInvisible();
  }
}

}  // namespace hv
