/*
 * Runs two tasks that are started without waiting: one fills the map with cells at start, the
 * other enters a world when a cell is tapped. Both need the services from Construct.
 */
#include "Core/UI/Hud/AreaMapPresenter.h"

#include "Core/World/Area/SceneLoader.h"
#include "Core/World/Area/IAreaSceneLoader.h"
#include "Core/World/Area/IWorldListService.h"

#include <memory>

namespace hv {

void AreaMapPresenter::OnStart() { BuildCellsAsync().Forget(); }

engine::Task<void> AreaMapPresenter::BuildCellsAsync() {
  if (loadingImage_) loadingImage_->SetActiveLoadingImage(true);
  // The destroy token ties the request to this component, which the code after the await still
  // uses.
  auto listing = worlds_->GetWorldsAsync(DestroyToken());
  std::vector<WorldListEntry> worlds = co_await listing;
  if (cellTemplate_) {
    for (const WorldListEntry& world : worlds) {
      AreaMapCell* cell = engine::Instantiate(cellTemplate_.Get(), cellParent_.Get());
      // A clone of an inactive template would stay hidden without this.
      cell->object().SetActive(true);
      cell->SetData(world.worldId, [this](std::string id) { LoadArea(std::move(id)); });
      cells_.emplace_back(cell);
    }
  }
  if (loadingImage_) loadingImage_->SetActiveLoadingImage(false);
}

void AreaMapPresenter::LoadArea(std::string areaId) { LoadAreaAsync(std::move(areaId)).Forget(); }

engine::Task<void> AreaMapPresenter::LoadAreaAsync(std::string areaId) {
  if (loadingImage_) loadingImage_->SetActiveLoadingImage(true);
  Address address(areaId, std::string());
  auto setting = SceneLoader::SetCurrentAddress(address, DestroyToken());
  co_await setting;
  // The current address is set before the area is replaced, and address is moved from only once
  // that first step has finished.
  auto replacing = areas_->ReplaceAreaAsync(
      std::make_shared<const Address>(std::move(address)), std::nullopt);
  co_await replacing;
}

}  // namespace hv
