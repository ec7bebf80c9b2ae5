/*
 * Builds the skin grid's entries and feeds them to a recycling list. StartAsync waits for the
 * dialog, then starts a build through UpdateScroller, and again on each avatar update. The
 * scroller asks ItemCount and CellForIndex for rows, which first show entries as they stand in
 * skinDataList_. Thumbnails come later: a row that stays visible loads them slot by slot and
 * stores them in the same list. Since that list can be replaced during an await, indexes and rows
 * are checked again afterwards.
 */
#include "Core/UI/Customize/SkinCellController.h"

#include "Base/ServiceLocator.h"
#include "Core/Records/Avatar/PlayerAvatarAddress.h"
#include "Core/UI/Customize/SkinCustomizeController.h"
#include "Core/Players/Avatar/AvatarRepository.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/Players/Avatar/AvatarMasterDataService.h"
#include "Core/Players/Avatar/AvatarThumbnailService.h"
#include "Core/Players/Avatar/Customize/CustomizeIds.h"

#include "engine/Async/Waits.h"
#include "engine/Core/Exception.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

namespace hv {

namespace {

// An address that cannot be parsed and one without a custom id both give an empty string, so a bad
// address does not stop the grouping.
std::string CustomIdOf(const std::string& address) {
  try {
    return PlayerAvatarAddress::GetAvatarAddressData(address).customId.value_or(std::string());
  } catch (const engine::ArgumentException&) {
    return {};
  }
}

bool Holds(const SkinCellData& entry, const std::string& address) {
  return std::find(entry.addresses.begin(), entry.addresses.end(), address) != entry.addresses.end();
}

}  // namespace

void SkinCellController::SetScroller(engine::RecyclingListView* scroller, engine::SceneObject* rowTemplate) {
  scroller_ = scroller;
  // CellForIndex dequeues rows by this same template name.
  if (scroller && rowTemplate) scroller->RegisterTemplate(CellTemplateName, rowTemplate);
}

void SkinCellController::OnStart() { StartAsync().Forget(); }

void SkinCellController::OnDestroy() {
  // The scroller was given this object as its data source, so it is detached before the object
  // goes.
  if (auto* scroller = scroller_.Get()) scroller->SetDataSource(nullptr);
  engine::Behaviour::OnDestroy();
}

engine::Task<void> SkinCellController::StartAsync() {
  const auto address = users_->current->CurrentAddress();
  const auto& uploadAreas = SkinCell::VRMActiveAreaNames();
  // An unknown address or area name counts as no upload button.
  isActiveUploadButton_ = address && address->areaName &&
                          std::find(uploadAreas.begin(), uploadAreas.end(), *address->areaName) != uploadAreas.end();
  auto* scroller = scroller_.Get();
  if (!scroller) co_return;
  scroller->SetDataSource(this);
  skinDataList_.clear();

  // The dialog is captured when the wait begins, so one assigned later is not seen. Without a
  // dialog the condition stays false, and neither the listeners nor the first build are reached.
  auto showing = engine::WaitUntil(
      [dialog = customizeDialog_] { return dialog && dialog->IsShowing(); }, DestroyToken());
  co_await showing;

  scroller->onCellVisible
      .AddListener([this](int, engine::RectTransform* cell) {
        engine::Ref<SkinCell> row(cell ? cell->owner()->GetComponent<SkinCell>() : nullptr);
        OnCellViewVisibilityChanged(row).Forget();
      })
      .AddTo(this);
  scroller->onCellHidden
      .AddListener([](int, engine::RectTransform* cell) {
        // An index of -1 makes a thumbnail pass still running for this row stop at its next slot.
        if (auto* row = cell ? cell->owner()->GetComponent<SkinCell>() : nullptr) row->SetCellIndex(-1);
      })
      .AddTo(this);
  auto* repository = avatars_;
  UpdateScroller(repository->UnlockedDefaultSkins().Avatars, repository->UnusableDefaultSkins().Avatars).Forget();
  repository->OnUpdateAvatar()
      .Subscribe([this](engine::Unit) {
        auto* repo = avatars_;
        UpdateScroller(repo->UnlockedDefaultSkins().Avatars, repo->UnusableDefaultSkins().Avatars).Forget();
      })
      .AddTo(this);
}

// Builds run one at a time and the newest waiting request wins. If B and C arrive while A is
// loading, both wait; B then finds C's id in latestLoadRequestGuid_ and leaves, and C builds.
engine::Task<void> SkinCellController::UpdateScroller(std::vector<std::string> unlocked,
                                                      std::vector<std::string> unusable) {
  const std::string guid = CustomizeIds::NewRequestId();
  latestLoadRequestGuid_ = guid;
  auto waiting = engine::WaitWhile([this] { return isLoading_; }, DestroyToken());
  co_await waiting;
  if (latestLoadRequestGuid_ != guid) co_return;
  auto building = BuildSkinDataList(std::move(unlocked), std::move(unusable));
  // If the build throws, the assignment does not happen and the previous entries stay in place.
  skinDataList_ = co_await building;
  if (auto* scroller = scroller_.Get()) scroller->ReloadData(1.f);
  // Comes after the new list is in place, since it searches the entries and jumps to a row of the
  // reloaded list.
  ScrollEquipCell();
  if (auto* variants = skinCustomizeController_.Get()) variants->UpdateScroller(skinDataList_).Forget();
}

// Takes the first remaining address and pulls in the later ones of its skin group, keeping their
// order. With a1 and a2 in one group and b1 in none, {a1, b1, a2} becomes {a1, a2}, {b1}. The
// front address matters: it supplies the entry's thumbnail.
std::vector<std::vector<std::string>> SkinCellController::CreateAddressesList(
    const std::vector<std::string>& addresses, const SkinGroupData& skinGroups) {
  std::vector<std::string> remaining = addresses;
  std::vector<std::vector<std::string>> groups;
  while (!remaining.empty()) {
    std::vector<std::string> group{remaining.front()};
    remaining.erase(remaining.begin());
    if (const auto* skinGroup = skinGroups.GetSkinGroupByCustomId(CustomIdOf(group.front()))) {
      for (auto it = remaining.begin(); it != remaining.end();) {
        const std::string id = CustomIdOf(*it);
        if (std::find(skinGroup->skins.begin(), skinGroup->skins.end(), id) != skinGroup->skins.end()) {
          // The string is moved out before erase, which returns the next element, so the iterator
          // advances only in the other branch.
          group.push_back(std::move(*it));
          it = remaining.erase(it);
        } else {
          ++it;
        }
      }
    }
    groups.push_back(std::move(group));
  }
  return groups;
}

engine::Task<std::vector<SkinCellData>> SkinCellController::BuildSkinDataList(std::vector<std::string> unlocked,
                                                                          std::vector<std::string> unusable) {
  isLoading_ = true;
  std::vector<SkinCellData> entries;
  try {
    auto loading = masterData_->LoadSkinGroupDataAsync();
    std::shared_ptr<SkinGroupData> groups = co_await loading;
    // A failed download must not pass for "no groups": that would unfold every group.
    if (!groups) throw engine::InvalidOperationException("SkinCellController: the skin groups could not be loaded");
    // The two lists are grouped separately, so a skin group with both unlocked and unusable skins
    // gives two entries. Unlocked entries come first.
    for (auto& group : CreateAddressesList(unlocked, *groups)) entries.push_back({std::move(group), true, nullptr});
    for (auto& group : CreateAddressesList(unusable, *groups)) entries.push_back({std::move(group), false, nullptr});
  } catch (...) {
    // A later request waits while the flag is set.
    isLoading_ = false;
    throw;
  }
  isLoading_ = false;
  co_return entries;
}

// No result means that the thumbnail failed to load, while an entry with a null icon means that
// none was requested or there was no address. Cancellation is passed on so that the caller stops
// too.
engine::Task<std::optional<SkinCellData>> SkinCellController::BuildDataAsync(std::vector<std::string> addresses,
                                                                         bool isUsable, bool withThumbnail) {
  if (!withThumbnail || addresses.empty()) co_return SkinCellData{std::move(addresses), isUsable, nullptr};
  std::shared_ptr<engine::Sprite> icon;
  try {
    auto loading = thumbnails_->LoadThumbnailAsync(addresses.front(),
                                                                                     DestroyToken());
    icon = co_await loading;
  } catch (const engine::OperationCanceledException&) {
    throw;
  } catch (const std::exception& e) {
    engine::Debug::LogWarning("SkinCellController: no thumbnail for {}: {}", addresses.front(), e.what());
    co_return std::nullopt;
  }
  if (!icon) co_return std::nullopt;
  co_return SkinCellData{std::move(addresses), isUsable, std::move(icon)};
}

int SkinCellController::ItemCount() {
  const int n = static_cast<int>(skinDataList_.size());
  // Rounds up so that a partly filled last row counts: 11 entries at 5 per row give (11 + 4) / 5 =
  // 3 rows.
  return numberOfCellsPerRow > 0 ? (n + numberOfCellsPerRow - 1) / numberOfCellsPerRow : 0;
}

engine::RectTransform* SkinCellController::CellForIndex(engine::RecyclingListView& list, int dataIndex) {
  engine::RectTransform* cell = list.DequeueCell(CellTemplateName);
  auto* row = cell ? cell->owner()->GetComponent<SkinCell>() : nullptr;
  if (!row) return nullptr;
  const int first = dataIndex * numberOfCellsPerRow;
  // Row 2 at 5 per row becomes "Cell 10 to 14". The name is set before SetData, which reads it to
  // recognise the first row.
  cell->owner()->SetName(fmt::format("Cell {0} to {1}", first, first + numberOfCellsPerRow - 1));
  row->SetCellIndex(dataIndex);
  row->SetData(skinDataList_, first, isActiveUploadButton_);
  return cell;
}

// Without a match the list jumps to row 0; with several, the last one counts. Entry 13 at 5 per
// row is in row 2.
void SkinCellController::ScrollEquipCell() {
  const std::string& current = avatars_->CurrentSkinAddress();
  int index = 0;
  for (size_t i = 0; i < skinDataList_.size(); ++i) {
    if (Holds(skinDataList_[i], current)) index = static_cast<int>(i);
  }
  auto* scroller = scroller_.Get();
  if (scroller && numberOfCellsPerRow > 0 && ItemCount() > 0) scroller->JumpTo(index / numberOfCellsPerRow);
}

bool SkinCellController::IsUploadRow(const SkinCell& row) const {
  return isActiveUploadButton_ && SkinCell::IsFirstRowName(row.object().name());
}

// The row is held by reference and tested after each wait, since it can be destroyed or recycled
// meanwhile. Slots are awaited one after another, so a row's thumbnails load in order rather than
// together.
engine::Task<void> SkinCellController::OnCellViewVisibilityChanged(engine::Ref<SkinCell> row) {
  if (!row) co_return;
  try {
    // Rows passed while scrolling are gone again by then and cost nothing.
    auto delay = engine::Delay(100, DestroyToken());
    co_await delay;
    if (!row || !row->object().IsActiveInHierarchy()) co_return;
    for (int slot = 0; slot < numberOfCellsPerRow; ++slot) {
      if (!row) co_return;
      // Slot 2 of row 3 at 5 per row is entry 17. The row index is read anew for each slot; at -1
      // the result is negative for any slot, which ends the pass.
      const int entryIndex = slot + numberOfCellsPerRow * row->CellIndex();
      if (entryIndex < 0) co_return;
      if (entryIndex == 0 && IsUploadRow(*row)) continue;
      if (entryIndex >= static_cast<int>(skinDataList_.size())) co_return;
      auto updating = UpdateCellView(row->CellIndex(), slot, entryIndex, row);
      co_await updating;
    }
  } catch (const engine::OperationCanceledException&) {
  }
}

engine::Task<void> SkinCellController::UpdateCellView(int cellIndex, int slot, int entryIndex,
                                                      engine::Ref<SkinCell> row) {
  if (entryIndex >= static_cast<int>(skinDataList_.size())) co_return;
  // A copy, because a rebuild during the awaits below would leave a reference into the list
  // dangling.
  const SkinCellData entry = skinDataList_[entryIndex];
  if (entry.addresses.empty()) co_return;
  const std::string address = entry.addresses.front();
  const bool isUsable = entry.isUsable;
  if (!ongoingDownloads_.insert(address).second) co_return;
  auto building = BuildDataAsync(entry.addresses, isUsable, true);
  std::optional<SkinCellData> built = co_await building;
  auto delay = engine::Delay(100, DestroyToken());
  co_await delay;
  // The list may have been rebuilt meanwhile: only a slot still showing this address takes it.
  if (entryIndex >= static_cast<int>(skinDataList_.size())) co_return;
  // A reference is fine from here on because no await follows. Storing the icon in the list lets
  // CellForIndex show it when the entry scrolls back into view.
  SkinCellData& now = skinDataList_[entryIndex];
  if (!now.icon && built && now.addresses == built->addresses) now = *built;
  // Active and still on its row: a recycled row shows other entries now.
  if (!row || !row->object().IsActiveInHierarchy() || row->CellIndex() != cellIndex) co_return;
  const auto models = row->RowCellModels();
  // The models are looked up after the waits, and a row template with fewer slots than
  // numberOfCellsPerRow is tolerated.
  if (slot < static_cast<int>(models.size())) models[slot]->SetData(now.addresses, isUsable, now.icon);
}

}  // namespace hv
