/*
 * Keeps the rows of the emote list: the emotes of the worn skin and items in front, the user's
 * usable emotes behind them. The base class decides when to load and calls the row methods of
 * EmoteCellController, which stores the rows in dataList_ and hands out cells. Usable emotes are
 * loaded once at start; a change of skin or items rebuilds only the front part, and a change of
 * language only renames rows. Each path ends in ForceReload, since the list does not watch
 * dataList_.
 */
#include "Core/UI/Emote/EmoteCellController.h"

#include "Base/ServiceLocator.h"
#include "Core/Records/Avatar/PlayerAvatarAddress.h"
#include "Core/UI/Emote/EmoteRowCellPresenter.h"
#include "Core/Players/Avatar/AvatarRepository.h"
#include "Core/Players/Avatar/AvatarMasterDataService.h"
#include "Core/Players/Emote/EmoteResourceService.h"
#include "Core/UI/Emote/EmoteCell.h"
#include "Localize/LocalizationService.h"

#include "engine/Async/Waits.h"
#include "engine/Core/Debug.h"
#include "engine/Core/Exception.h"
#include "engine/Scene/SceneObject.h"

#include <algorithm>
#include <map>
#include <utility>

namespace hv {

/* EmoteCellControllerBase */

void EmoteCellControllerBase::OnStart() {
  if (auto* list = scroller()) list->SetDataSource(this);
  InitializeAsync().Forget();
  auto* repository = avatars_;
  repository->OnUpdateSkin().Subscribe([this](const std::string&) { UpdateAvatarEmoteAsync().Forget(); }).AddTo(this);
  repository->OnEquipItem()
      .Subscribe([this](const AvatarRepository::EquipEvent&) { UpdateAvatarEmoteAsync().Forget(); })
      .AddTo(this);
  repository->OnRemoveItem()
      .Subscribe([this](const std::shared_ptr<ItemEquipData>&) { UpdateAvatarEmoteAsync().Forget(); })
      .AddTo(this);
  localization_->OnLanguageChanged()
      .Subscribe([this](LanguageType) { UpdateNamesAsync().Forget(); })
      .AddTo(this);
}

engine::Task<void> EmoteCellControllerBase::InitializeAsync() {
  usableEmoteProvider_ = std::make_unique<UsableEmoteProvider>(texts_);
  auto updating = usableEmoteProvider_->UpdateUsableEmoteDataAsync();
  co_await updating;
  for (const UsableEmoteData& emote : usableEmoteProvider_->GetUsableEmoteList()) {
    if (emote.Id.empty()) continue;
    PreLoadData(emote.Id);
    AddEmoteData(emote.Id, emote.Name);
  }
  ForceReload();
  // Avatar updates wait for this flag, so their rows go in front of a usable part that is already
  // filled.
  isInitialized_ = true;
}

engine::Task<void> EmoteCellControllerBase::UpdateAvatarEmoteAsync() {
  auto ready = engine::WaitUntil([this] { return isInitialized_; }, DestroyToken());
  co_await ready;
  // Cleared after the wait, so rows and collected ids from an earlier update are gone before new
  // ones are gathered.
  ClearAvatarEmote();
  auto* repository = avatars_;
  auto skin = AddEmotesOfAsync(repository->CurrentSkinAddress());
  // The skin is awaited before the items are started, which puts its emotes first. The items are
  // then awaited together, and nothing here fixes an order among them.
  co_await skin;
  std::vector<engine::Task<void>> items;
  for (const auto& item : repository->CurrentEquipItemList()) {
    if (item && !item->address.empty()) items.push_back(AddEmotesOfAsync(item->address));
  }
  auto all = engine::WhenAll(std::move(items));
  co_await all;
  AddAvatarEmoteToList();
  ForceReload();
}

// Collects the emotes that the master data lists for one avatar address. The address is taken by
// value, so the coroutine keeps its own copy while suspended. An address that cannot be parsed,
// lacks an id or has no master data adds nothing, and the other addresses still count.
engine::Task<void> EmoteCellControllerBase::AddEmotesOfAsync(std::string address) {
  PlayerAvatarAddress::AvatarAddressData data;
  try {
    data = PlayerAvatarAddress::GetAvatarAddressData(address);
  } catch (const engine::ArgumentException&) {
    co_return;
  }
  if (!data.CollectionId || !data.customId) co_return;
  auto loading = masterData_->LoadMasterDataByCollectionInfoAsync(*data.CollectionId, DestroyToken());
  std::shared_ptr<AvatarMasterData> master = co_await loading;
  if (!master) co_return;
  for (const auto& entry : master->avatars) {
    if (entry.id != *data.customId) continue;
    for (const std::string& id : entry.emote_ids) {
      if (id.empty()) continue;
      PreLoadData(id);
      AddAvatarEmoteData(id);
    }
    // Only the first entry with a matching id is used.
    break;
  }
}

engine::Task<void> EmoteCellControllerBase::UpdateNamesAsync() {
  // Before the first load has finished there is nothing to rename.
  if (!isInitialized_ || !usableEmoteProvider_) co_return;
  auto updating = usableEmoteProvider_->UpdateUsableEmoteDataAsync();
  co_await updating;
  UpdateEmoteDataNames();
  ForceReload();
}

void EmoteCellControllerBase::ForceReload() {
  if (auto* list = scroller()) list->ReloadData();
}

const std::vector<UsableEmoteData>* EmoteCellControllerBase::GetUsableEmoteDataList() const {
  // Null until InitializeAsync has made the provider. The pointer leads to the provider's own
  // list, not to a copy.
  return usableEmoteProvider_ ? &usableEmoteProvider_->GetUsableEmoteList() : nullptr;
}

namespace {

// Only a warm-up of the resource service's caches: a row that shows the emote asks again
// and handles the failure there.
engine::Task<void> PreLoadAsync(EmoteResourceService* resources, std::string emoteId) {
  try {
    auto thumbnail = resources->DownloadThumbnailAsync(emoteId, {});
    co_await thumbnail;
    // Asked for only once the thumbnail has come; a failed thumbnail skips the name as well.
    auto name = resources->DownloadDisplayNameAsync(emoteId);
    co_await name;
  } catch (const engine::OperationCanceledException&) {
    // Cancellation is passed on and not logged as a failed preload.
    throw;
  } catch (const std::exception& e) {
    engine::Debug::LogWarning("emote list: no preload of {}: {}", emoteId, e.what());
  }
}

}  // namespace

void EmoteCellControllerBase::PreLoadData(const std::string& emoteId) { PreLoadAsync(resources_, emoteId).Forget(); }

/* EmoteCellController */

void EmoteCellController::AddEmoteData(std::string emoteId, std::optional<std::string> emoteName) {
  dataList_.push_back({std::move(emoteId), emoteName.value_or(std::string()), 0});
}

void EmoteCellController::ClearAvatarEmote() {
  // avatarRowsInList_ counts the avatar rows at the front. With 2 of them in a list of 5, the
  // first 2 are erased and the 3 usable emotes stay. The min keeps the erase inside the list.
  const size_t n = std::min(avatarRowsInList_, dataList_.size());
  dataList_.erase(dataList_.begin(), dataList_.begin() + static_cast<std::ptrdiff_t>(n));
  avatarRowsInList_ = 0;
  avatarEmoteData_.clear();
}

void EmoteCellController::AddAvatarEmoteData(std::string emoteId) {
  // Collected apart from dataList_ and without a name; the row appears once AddAvatarEmoteToList
  // runs.
  avatarEmoteData_.push_back({std::move(emoteId), {}, 0});
}

void EmoteCellController::AddAvatarEmoteToList() {
  std::vector<EmoteData> front;
  for (const EmoteData& e : avatarEmoteData_) {
    if (!e.id.empty()) front.push_back(e);
  }
  // Inserting x, y before a, b, c gives x, y, a, b, c and raises the count by 2, which is what the
  // next ClearAvatarEmote takes off again. Any other insertion at the front would break that
  // count.
  dataList_.insert(dataList_.begin(), front.begin(), front.end());
  avatarRowsInList_ += front.size();
}

std::vector<std::string> EmoteCellController::GetUsableEmoteList() const {
  std::vector<std::string> ids;
  for (const EmoteData& e : dataList_) ids.push_back(e.id);
  return ids;
}

void EmoteCellController::UpdateEmoteDataNames() {
  const auto* owned = GetUsableEmoteDataList();
  if (!owned) return;
  std::map<std::string, std::string> names;
  // If an id occurs twice, the later name wins.
  for (const UsableEmoteData& e : *owned) names[e.Id] = e.Name;
  for (EmoteData& row : dataList_) {
    // Matches by id over the whole list, so an avatar row whose emote is also a usable one gets
    // that name. Rows with no match keep the name they had.
    if (auto it = names.find(row.id); it != names.end()) row.name = it->second;
  }
}

engine::RectTransform* EmoteCellController::GetCellView(engine::RecyclingListView& list, int dataIndex) {
  engine::RectTransform* cell = list.DequeueCell(CellTemplateName);
  auto* row = cell ? cell->owner()->GetComponent<EmoteCell>() : nullptr;
  // Null is returned when there is no cell, when the template lacks an EmoteCell, or when the
  // index is outside the rows; with 5 rows, 0 to 4 are valid.
  if (!row || dataIndex < 0 || dataIndex >= static_cast<int>(dataList_.size())) return nullptr;
  auto* presenter = cell->owner()->GetComponent<EmoteRowCellPresenter>();
  // Cells are recycled, so a presenter that already has its controller is not constructed again.
  if (presenter && !presenter->HasEmoteController()) {
    presenter->Construct(resources_, language_, localization_, emoteController_.Get(),
                         cell->owner()->GetComponent<EmoteRowCellView>(), cell->owner()->GetComponent<EmoteRowCellModel>());
  }
  row->SetData(dataList_[dataIndex]);
  return cell;
}

}  // namespace hv
