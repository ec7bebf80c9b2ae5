#pragma once
// NovimCraftToolBar: the creative world's row of the user's saved cubes. Choosing a cell
// asks for that cube's placement (PlaceCubeMessage) and marks the cell.
//
//   toolBar->SetParts(cells, generator);   // fills itself when it starts
//   toolBar->SetUnselected();
//
// It fills again on Reload (a new cube saved, the web editor's reload). Waits end with
// the tool bar. Main thread only.

#include "Base/AppService.h"
#include "Core/Players/Voxel/CubeThumbnailGenerator.h"
#include "Core/Services/Network/ProtoAPIService.h"
#include "Core/UI/Voxel/CubeListCell.h"

#include "engine/Async/Task.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <vector>

namespace hv {

class NovimCraftToolBar : public engine::Behaviour, public engine::Injectable {
 public:
  NovimCraftToolBar() = default;
  NovimCraftToolBar(const NovimCraftToolBar& other)
      : engine::Behaviour(other), cells_(other.cells_), generator_(other.generator_) {}
  HV_CLONEABLE(NovimCraftToolBar)

  // From the creative world's scope.
  HV_INJECT(AppService<ProtoAPIService>)
  void Construct(ProtoAPIService* api) { api_ = api; }

  void SetParts(std::vector<CubeListCell*> cells, CubeThumbnailGenerator* generator);
  void SetCellSelected(int64_t id);
  void SetUnselected();
  void Reload() { CreateDataList().Forget(); }
  engine::Task<void> CreateDataList();
  CubeListCell* Cell(int i) const { return cells_.at(static_cast<std::size_t>(i)).Get(); }
  int CellCount() const { return static_cast<int>(cells_.size()); }
  bool HasFilled() const { return filled_; }

 protected:
  void OnStart() override;

 private:
  ProtoAPIService* api_ = nullptr;
  std::vector<engine::Ref<CubeListCell>> cells_;
  engine::Ref<CubeThumbnailGenerator> generator_;
  int fill_ = 0;
  bool filled_ = false;
};

}  // namespace hv
