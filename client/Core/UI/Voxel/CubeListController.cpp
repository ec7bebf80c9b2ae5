/*
 * Fills a recycling scroll list with saved creations and passes taps on its cells to the list's
 * owner. Each enable starts a fill: a derived class fetches the records, the base cuts them into
 * rows, and the scroller then asks for those rows one by one through CellForIndex. Cells share the
 * record objects held in rows_, so a thumbnail or selected flag stored in a record is seen by both
 * sides. Fetches are asynchronous, so a counter decides which fill may write the rows.
 */
#include "Core/UI/Voxel/CubeListController.h"

#include "Core/Players/Avatar/AvatarRepository.h"
#include "Core/Services/Network/ProtoAPIService.h"

#include "engine/Async/Waits.h"
#include "engine/Core/Exception.h"

#include "novim-character.pb.h"
#include "novim-cube.pb.h"

namespace hv {

/* LISTS */

void CubeListControllerBase::SetParts(engine::RecyclingListView* scroller, CubeListRowGroup* rowTemplate,
                                      CubeThumbnailGenerator* generator, float cellHeight) {
  scroller_ = scroller;
  rowTemplate_ = rowTemplate;
  generator_ = generator;
  cellHeight_ = cellHeight;
  AttachToScroller();
}

// A copy of a template list (a dialog's) takes its scroller again: the scroller's
// source and row template are not part of a copy.
void CubeListControllerBase::OnCreate() { AttachToScroller(); }

// Does nothing while no scroller is set, so OnCreate may run before SetParts, which attaches again
// itself.
void CubeListControllerBase::AttachToScroller() {
  engine::RecyclingListView* scroller = scroller_.Get();
  if (!scroller) return;
  scroller->SetDataSource(this);
  if (auto* row = rowTemplate_.Get()) scroller->RegisterTemplate(kRowTemplate, &row->object());
}

// Must stay above zero: CreateDataList steps through the records by this number, and a step of 0
// would never end.
int CubeListControllerBase::CellsPerRow() const {
  const CubeListRowGroup* row = rowTemplate_.Get();
  return row && row->CellCount() > 0 ? row->CellCount() : 3;
}

// A missing key gives an empty list, while a key that holds anything but a list throws.
std::vector<VoxelData> CubeListControllerBase::VoxelsOf(const google::protobuf::Struct& document,
                                                        const std::string& key) {
  const auto found = document.fields().find(key);
  if (found == document.fields().end()) return {};
  if (!found->second.has_list_value()) throw engine::ArgumentException("Value cannot be null or empty.");
  std::vector<VoxelData> voxels;
  for (const auto& value : found->second.list_value().values()) voxels.push_back(VoxelData::FromValue(value));
  return voxels;
}

void CubeListControllerBase::OnEnable() { CreateDataList().Forget(); }

void CubeListControllerBase::OnDisable() { DestroyThumbnails(); }

void CubeListControllerBase::OnDestroy() {
  if (auto* scroller = scroller_.Get()) scroller->SetDataSource(nullptr);
}

// The records stay in rows_; only their textures go. With the pointer reset, a cell given the
// record later asks the generator for a new picture.
void CubeListControllerBase::DestroyThumbnails() {
  for (auto& row : rows_) {
    for (auto& record : row) {
      if (record->thumbnail) record->thumbnail->Destroy();
      record->thumbnail.reset();
    }
  }
}

engine::Task<void> CubeListControllerBase::CreateDataList() {
  // Taken before the wait: if two fills overlap, the first holds 1 while fill_ is already 2, so it
  // leaves without touching rows_.
  const int fill = ++fill_;
  auto fetching = FetchRecords();
  std::vector<CubeListCell::DataPtr> records = co_await fetching;
  if (fill != fill_) co_return;  // a later fill superseded this one
  rows_.clear();
  const std::size_t perRow = static_cast<std::size_t>(CellsPerRow());
  // With 4 records and 3 cells per row this makes the ranges 0 to 3 and 3 to 4; the min keeps the
  // last range inside the records.
  for (std::size_t i = 0; i < records.size(); i += perRow) {
    rows_.emplace_back(records.begin() + static_cast<std::ptrdiff_t>(i),
                       records.begin() + static_cast<std::ptrdiff_t>(std::min(records.size(), i + perRow)));
  }
  // Set only once the rows stand, since GetSelectedData reads them as soon as this turns true.
  hasDataLoaded_ = true;
  if (auto* scroller = scroller_.Get()) scroller->ReloadData(1.f);
}

engine::Task<void> CubeListControllerBase::ReloadList() {
  DestroyThumbnails();
  if (auto* scroller = scroller_.Get()) {
    // Hidden rows are emptied too. A cell ignores a record whose id it already shows, so without
    // this a refill with the same ids would keep the old records and their destroyed pictures.
    for (auto* row : scroller->object().GetComponentsInChildren<CubeListRowGroup>(true)) row->SetInvisible();
  }
  rows_.clear();
  auto filling = CreateDataList();
  co_await filling;
}

// The flags in the records serve rows that scroll in later; the active rows already on screen are
// marked directly.
void CubeListControllerBase::SetSelected(int64_t id) {
  for (auto& row : rows_) {
    for (auto& record : row) record->isSelected = record->id == id;
  }
  if (auto* scroller = scroller_.Get()) {
    for (auto* row : scroller->object().GetComponentsInChildren<CubeListRowGroup>(false)) row->SetSelected(id);
  }
}

engine::Task<CubeListCell::DataPtr> CubeListControllerBase::GetSelectedData() {
  auto loaded = engine::WaitUntil([this] { return hasDataLoaded_; }, DestroyToken());
  co_await loaded;
  for (auto& row : rows_) {
    for (auto& record : row) {
      if (record->isSelected) co_return record;
    }
  }
  co_return nullptr;
}

engine::RectTransform* CubeListControllerBase::CellForIndex(engine::RecyclingListView& list, int index) {
  engine::RectTransform* cell = list.DequeueCell(kRowTemplate);
  auto* row = cell ? cell->object().GetComponent<CubeListRowGroup>() : nullptr;
  if (!row) return cell;
  // Rows are reused while scrolling, so each is subscribed only on its first appearance; a second
  // subscription would report one tap twice.
  if (wiredRows_.insert(row).second) {
    row->OnCellSelected().Subscribe([this](const CubeListCell::DataPtr& d) { onCellSelected_.OnNext(d); }).AddTo(this);
  }
  // An index outside the rows hands over no records, which empties every cell of a reused row.
  row->SetData(index >= 0 && index < ItemCount() ? rows_[static_cast<std::size_t>(index)]
                                                  : std::vector<CubeListCell::DataPtr>{});
  return cell;
}

engine::Task<std::vector<CubeListCell::DataPtr>> CharacterListController::FetchRecords() {
  proto::NovimCharacterGetListRequest request;
  auto asking = api_->RequestAsync<proto::NovimCharacterGetListResponse>(request, DestroyToken());
  proto::NovimCharacterGetListResponse response = co_await asking;
  const int64_t worn = avatars_->CurrentCube();
  std::vector<CubeListCell::DataPtr> records;
  for (const auto& character : response.novimcharacters()) {
    if (!character.has_data() || !character.data().fields().contains("data")) continue;
    auto record = std::make_shared<CubeListCell::Data>();
    record->id = character.characterid();
    record->isCharacter = true;
    record->voxels = VoxelsOf(character.data(), "data");
    record->thumbnailGenerator = generator_;
    // A worn id of 0 selects nothing, even if a record had the id 0.
    record->isSelected = worn != 0 && record->id == worn;
    records.push_back(std::move(record));
  }
  co_return records;
}

// Works as the character list does, but reads the key "voxels" and leaves each record unselected
// and not a character.
engine::Task<std::vector<CubeListCell::DataPtr>> CubeListController::FetchRecords() {
  proto::NovimCubeGetListRequest request;
  auto asking = api_->RequestAsync<proto::NovimCubeGetListResponse>(request, DestroyToken());
  proto::NovimCubeGetListResponse response = co_await asking;
  std::vector<CubeListCell::DataPtr> records;
  for (const auto& cube : response.novimcubes()) {
    if (!cube.has_data() || !cube.data().fields().contains("voxels")) continue;
    auto record = std::make_shared<CubeListCell::Data>();
    record->id = cube.cubeid();
    record->voxels = VoxelsOf(cube.data(), "voxels");
    record->thumbnailGenerator = generator_;
    records.push_back(std::move(record));
  }
  co_return records;
}

}  // namespace hv
