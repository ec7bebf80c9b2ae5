#pragma once
// AreaMapPresenter: the area map: at its first frame it asks the server for the list
// of worlds and makes one cell per world in the server's order; a cell's tap enters
// that world through the area switcher (not through the scene's presenter, so the
// access route is kept). The loading image spins while the list comes and while an
// area loads; it stays up after a failure, which goes to the global handler.
//
//   auto* map = panel->AddComponent<hv::AreaMapPresenter>();
//   map->SetCellTemplate(cellTemplate, cellParent);
//   map->SetLoadingImage(spinner);
//   map->Construct(worlds, areas);   // or its scope
//
// Main thread only.

#include "Base/AppService.h"
#include "Core/UI/Hud/AreaMapCell.h"
#include "Core/Services/Widgets/LoadingImage.h"
#include "Core/World/Area/IAreaSceneLoader.h"
#include "Core/World/Area/IWorldListService.h"

#include "engine/Async/Task.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/SceneObject.h"

#include <string>
#include <vector>

namespace hv {

class AreaMapPresenter : public engine::Behaviour, public engine::Injectable {
 public:
  AreaMapPresenter() = default;
  AreaMapPresenter(const AreaMapPresenter& other)
      : engine::Behaviour(other),
        cellTemplate_(other.cellTemplate_),
        cellParent_(other.cellParent_),
        loadingImage_(other.loadingImage_) {}
  HV_CLONEABLE(AreaMapPresenter)

  HV_INJECT(AppService<IWorldListService>, AppService<IAreaSceneLoader>)
  void Construct(IWorldListService* worlds, IAreaSceneLoader* areas) {
    worlds_ = worlds;
    areas_ = areas;
  }
  void SetCellTemplate(AreaMapCell* cellTemplate, engine::SceneObject* cellParent) {
    cellTemplate_ = cellTemplate;
    cellParent_ = cellParent;
  }
  void SetLoadingImage(LoadingImage* loadingImage) { loadingImage_ = loadingImage; }

  // Started without waiting; the loading image stays: the scene is replaced.
  void LoadArea(std::string areaId);
  const std::vector<engine::Ref<AreaMapCell>>& Cells() const { return cells_; }

 protected:
  void OnStart() override;

 private:
  engine::Task<void> BuildCellsAsync();
  engine::Task<void> LoadAreaAsync(std::string areaId);

  IWorldListService* worlds_ = nullptr;
  IAreaSceneLoader* areas_ = nullptr;

  engine::Ref<AreaMapCell> cellTemplate_;
  engine::Ref<engine::SceneObject> cellParent_;
  engine::Ref<LoadingImage> loadingImage_;
  std::vector<engine::Ref<AreaMapCell>> cells_;
};

}  // namespace hv
