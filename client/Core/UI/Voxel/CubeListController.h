#pragma once
// The scrolling lists of saved voxel creations: rows of CubeListCells in a recycling
// list. CharacterListController lists the user's voxel characters (the worn one
// selected), CubeListController the user's voxel cubes. A list fills itself each time
// it is enabled and drops its thumbnails when disabled; a click on any cell reaches the
// owner through OnCellSelected.
//
//   list->SetParts(scroller, rowTemplate, generator);
//   list->OnCellSelected().Subscribe([](const auto& d) { Wear(d->id); }).AddTo(owner);
//   auto selected = list->GetSelectedData();                 // waits for the first fill
//   CubeListCell::DataPtr first = co_await selected;          // null: none selected
//
// Fills that overlap: the later one's rows stand, the earlier one's are dropped. Waits
// end with the list (cancelled). Main thread only.

#include "Base/AppService.h"
#include "Core/Players/Avatar/AvatarRepository.h"
#include "Core/Services/Network/ProtoAPIService.h"
#include "Core/UI/Voxel/CubeListCell.h"
#include "Core/UI/Voxel/CubeListRowGroup.h"
#include "Core/UI/Voxel/VoxelUiParts.h"

#include "engine/Async/Task.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Reactive/Subject.h"
#include "engine/Scene/Component.h"
#include "engine/UI/RecyclingListView.h"

#include <google/protobuf/struct.pb.h>

#include <cstdint>
#include <set>
#include <vector>

namespace hv {

class CubeListControllerBase : public engine::Behaviour,
                               public engine::RecyclingListDataSource,
                               public engine::Injectable {
 public:
  static constexpr const char* kRowTemplate = "CubeListRowGroup";

  CubeListControllerBase() = default;
  CubeListControllerBase(const CubeListControllerBase& other)
      : engine::Behaviour(other),
        generator_(other.generator_),
        scroller_(other.scroller_),
        rowTemplate_(other.rowTemplate_),
        cellHeight_(other.cellHeight_) {}

  void SetParts(engine::RecyclingListView* scroller, CubeListRowGroup* rowTemplate, CubeThumbnailGenerator* generator,
                float cellHeight = 130.f);
  // The server's records, asked for at each fill (the scope of what holds the list hands it in).
  HV_INJECT(DeferredAppService<ProtoAPIService>)
  void Construct(DeferredAppService<ProtoAPIService> api) { api_ = api; }

  engine::Observable<CubeListCell::DataPtr> OnCellSelected() const { return onCellSelected_.AsObservable(); }
  engine::Task<void> ReloadList();
  void SetSelected(int64_t id);
  engine::Task<CubeListCell::DataPtr> GetSelectedData();
  bool HasDataLoaded() const { return hasDataLoaded_; }
  const std::vector<std::vector<CubeListCell::DataPtr>>& Rows() const { return rows_; }

  // The voxels of a stored document's list under `key`; throws for an entry FromValue refuses.
  static std::vector<VoxelData> VoxelsOf(const google::protobuf::Struct& document, const std::string& key);

  /* DATA SOURCE */
  int ItemCount() override { return static_cast<int>(rows_.size()); }
  float ItemSize(int) override { return cellHeight_; }
  engine::RectTransform* CellForIndex(engine::RecyclingListView& list, int index) override;

 protected:
  // The records from the server, in display order.
  virtual engine::Task<std::vector<CubeListCell::DataPtr>> FetchRecords() = 0;
  DeferredAppService<ProtoAPIService> api_;
  engine::Task<void> CreateDataList();
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  engine::Ref<CubeThumbnailGenerator> generator_;

 private:
  void DestroyThumbnails();
  int CellsPerRow() const;
  void AttachToScroller();

  engine::Ref<engine::RecyclingListView> scroller_;
  engine::Ref<CubeListRowGroup> rowTemplate_;
  float cellHeight_ = 130.f;
  std::vector<std::vector<CubeListCell::DataPtr>> rows_;
  bool hasDataLoaded_ = false;
  int fill_ = 0;  // the newest fill; an older one's answer is dropped
  std::set<const CubeListRowGroup*> wiredRows_;
  engine::Subject<CubeListCell::DataPtr> onCellSelected_;
};

class CharacterListController : public CubeListControllerBase {
 public:
  HV_CLONEABLE(CharacterListController)
  // The worn character is the saved avatar's.
  HV_INJECT(DeferredAppService<ProtoAPIService>, DeferredAppService<AvatarRepository>)
  void Construct(DeferredAppService<ProtoAPIService> api, DeferredAppService<AvatarRepository> avatars) {
    CubeListControllerBase::Construct(api);
    avatars_ = avatars;
  }

 protected:
  engine::Task<std::vector<CubeListCell::DataPtr>> FetchRecords() override;

 private:
  DeferredAppService<AvatarRepository> avatars_;
};

class CubeListController : public CubeListControllerBase {
 public:
  HV_CLONEABLE(CubeListController)

 protected:
  engine::Task<std::vector<CubeListCell::DataPtr>> FetchRecords() override;
};

namespace voxel_ui {

// The list's scroller and row template under `parent`, and the list itself on `parent`.
template <class List>
List* BuildList(engine::SceneObject* parent, CubeThumbnailGenerator* generator, int cellsPerRow, engine::Vector2 size) {
  CubeListRowGroup* row = nullptr;
  const float rowHeight = size.x / static_cast<float>(cellsPerRow);
  engine::RecyclingListView* scroller = BuildScroller(parent, size, row, cellsPerRow, rowHeight);
  auto* list = parent->AddComponent<List>();
  list->SetParts(scroller, row, generator, rowHeight);
  return list;
}

}  // namespace voxel_ui
}  // namespace hv
