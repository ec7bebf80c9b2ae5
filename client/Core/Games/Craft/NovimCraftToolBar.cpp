/*
 * Requests the saved cubes, shows them in a row of cells and publishes the clicked one for
 * placing. SetParts has to come before OnStart, which subscribes to the cells held then and starts
 * the fill. Loops over the held cells skip references that yield null.
 */
#include "Core/Games/Craft/NovimCraftToolBar.h"

#include "Core/Records/AI/PlaceCubeMessage.h"
#include "Core/Services/Network/ProtoAPIService.h"
#include "Core/UI/Voxel/CubeListController.h"

#include "engine/Reactive/Broker.h"

#include "novim-cube.pb.h"

namespace hv {

void NovimCraftToolBar::SetParts(std::vector<CubeListCell*> cells, CubeThumbnailGenerator* generator) {
  cells_.clear();
  for (CubeListCell* cell : cells) cells_.emplace_back(cell);
  generator_ = generator;
}

void NovimCraftToolBar::OnStart() {
  for (auto& ref : cells_) {
    if (auto* cell = ref.Get()) {
      cell->OnClicked()
          .Subscribe([this](const CubeListCell::DataPtr& d) {
            engine::Broker::Publish(PlaceCubeMessage(d->id, d->voxels, d->thumbnail));
            SetCellSelected(d->id);
          })
          .AddTo(this);
    }
  }
  CreateDataList().Forget();
}

engine::Task<void> NovimCraftToolBar::CreateDataList() {
  const int fill = ++fill_;
  proto::NovimCubeGetListRequest request;
  auto asking = api_->RequestAsync<proto::NovimCubeGetListResponse>(request, DestroyToken());
  proto::NovimCubeGetListResponse response = co_await asking;
  // With two overlapping calls numbered 1 and 2, reply 1 stops here even if it arrives last.
  if (fill != fill_) co_return;  // a later fill stands
  // Points into response, which lives until the coroutine ends.
  std::vector<const proto::NovimCube*> kept;
  for (const auto& cube : response.novimcubes()) {
    if (cube.has_data() && cube.data().fields().contains("voxels")) kept.push_back(&cube);
  }
  // With 5 cells, 3 kept cubes fill cells 0 to 2 and hide the rest; of 7, the last two are
  // dropped.
  for (std::size_t i = 0; i < cells_.size(); ++i) {
    CubeListCell* cell = cells_[i].Get();
    if (!cell) continue;
    if (i >= kept.size()) {
      cell->SetInvisible();
      continue;
    }
    auto data = std::make_shared<CubeListCell::Data>();
    data->id = kept[i]->cubeid();
    data->voxels = CubeListControllerBase::VoxelsOf(kept[i]->data(), "voxels");
    data->thumbnailGenerator = generator_;
    cell->SetData(std::move(data));
  }
  filled_ = true;
}

// Matching by id clears the earlier mark in the same pass.
void NovimCraftToolBar::SetCellSelected(int64_t id) {
  for (auto& ref : cells_) {
    if (auto* cell = ref.Get()) cell->SetSelected(cell->Id() == id);
  }
}

void NovimCraftToolBar::SetUnselected() {
  for (auto& ref : cells_) {
    if (auto* cell = ref.Get()) cell->SetSelected(false);
  }
}

}  // namespace hv
