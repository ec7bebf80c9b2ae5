#include "Core/UI/Customize/SkinCustomizeController.h"

#include "Base/ServiceLocator.h"
#include "Core/Players/Avatar/AvatarRepository.h"
#include "Core/Players/Avatar/AvatarThumbnailService.h"
#include "Core/Players/Avatar/Customize/CustomizeIds.h"

#include "engine/Async/Waits.h"

#include <algorithm>
#include <utility>

namespace hv {

void SkinCustomizeController::SetScroller(engine::RecyclingListView* scroller, engine::SceneObject* rowTemplate,
                                          engine::RectTransform* scrollerRect) {
  scroller_ = scroller;
  scrollerRect_ = scrollerRect;
  if (scroller && rowTemplate) scroller->RegisterTemplate(CellTemplateName, rowTemplate);
}

void SkinCustomizeController::OnStart() {
  if (auto* scroller = scroller_.Get()) {
    scroller->SetDataSource(this);
    scroller->ReloadData();
  }
  SetScrollerSize();
  avatars_->OnUpdateSkin()
      .Subscribe([this](const std::string&) {
        if (hasSkinDataList_) UpdateScroller(skinDataList_).Forget();
      })
      .AddTo(this);
}

void SkinCustomizeController::OnDestroy() {
  if (auto* scroller = scroller_.Get()) scroller->SetDataSource(nullptr);
  engine::Behaviour::OnDestroy();
}

engine::Task<void> SkinCustomizeController::UpdateScroller(std::vector<SkinCellData> entries) {
  skinDataList_ = std::move(entries);
  hasSkinDataList_ = true;
  const std::string guid = CustomizeIds::NewRequestId();
  latestLoadRequestGuid_ = guid;
  try {
    auto waiting = engine::WaitWhile([this] { return isLoading_; }, DestroyToken());
    co_await waiting;
  } catch (const engine::OperationCanceledException&) {
    co_return;
  }
  if (latestLoadRequestGuid_ != guid) co_return;
  auto building = BuildSkinDataList(GetCurrentSkinData(skinDataList_));
  customizeDataList_ = co_await building;
  // Sized first: the reload makes the cells of the rows in view.
  SetScrollerSize();
  if (auto* scroller = scroller_.Get()) scroller->ReloadData();
}

std::optional<SkinCellData> SkinCustomizeController::GetCurrentSkinData(
    const std::vector<SkinCellData>& entries) const {
  const std::string& current = avatars_->CurrentSkinAddress();
  for (const SkinCellData& entry : entries) {
    if (std::find(entry.addresses.begin(), entry.addresses.end(), current) != entry.addresses.end()) return entry;
  }
  return std::nullopt;
}

engine::Task<std::vector<SkinCellData>> SkinCustomizeController::BuildSkinDataList(std::optional<SkinCellData> entry) {
  if (!entry || entry->addresses.size() < 2) co_return std::vector<SkinCellData>{};
  isLoading_ = true;
  std::vector<engine::Task<std::optional<SkinCellData>>> loads;
  for (const std::string& address : entry->addresses) loads.push_back(BuildDataAsync(address, entry->isUsable));
  std::vector<std::optional<SkinCellData>> built;
  try {
    auto all = engine::WhenAll(std::move(loads));
    built = co_await all;
  } catch (...) {
    isLoading_ = false;
    throw;
  }
  isLoading_ = false;
  std::vector<SkinCellData> rows;
  for (auto& b : built) {
    if (b) rows.push_back(std::move(*b));
  }
  co_return rows;
}

engine::Task<std::optional<SkinCellData>> SkinCustomizeController::BuildDataAsync(std::string address, bool isUsable) {
  try {
    auto loading = thumbnails_->LoadThumbnailAsync(address, DestroyToken());
    auto icon = co_await loading;
    co_return SkinCellData{{address}, isUsable, std::move(icon)};
  } catch (const engine::OperationCanceledException&) {
    co_return std::nullopt;
  } catch (const std::exception&) {
    co_return SkinCellData{{address}, isUsable, nullptr};
  }
}

engine::RectTransform* SkinCustomizeController::CellForIndex(engine::RecyclingListView& list, int dataIndex) {
  engine::RectTransform* cell = list.DequeueCell(CellTemplateName);
  auto* row = cell ? cell->owner()->GetComponent<SkinCell>() : nullptr;
  if (!row) return nullptr;
  row->SetCellIndex(dataIndex);
  row->SetData(customizeDataList_, dataIndex);
  return cell;
}

void SkinCustomizeController::SetScrollerSize() {
  auto* rect = scrollerRect_.Get();
  auto* scroller = scroller_.Get();
  if (!rect || !scroller) return;
  const float spacing = scroller->spacing();
  const float rows = static_cast<float>(customizeDataList_.size());
  const float height = std::max(0.f, (spacing + CellViewSize) * rows - spacing);
  engine::Vector2 size = rect->sizeDelta();
  size.y = std::min(maxHeight, height);
  rect->SetSizeDelta(size);
}

}  // namespace hv
