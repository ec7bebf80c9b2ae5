/*
 * Builds the widgets of the item grid and fills them in two stages. UpdateScroller first puts
 * entries without pictures into data_ and reloads the list, which asks CellForIndex for its rows.
 * A row that becomes visible then starts OnCellViewVisibilityChanged, which loads pictures and
 * writes them to data_ and to the column's model. The models' streams drive the views, while a tap
 * goes from the column's presenter to the repository or the player's customizer. Construct has to
 * come before OnStart, in the controller as in the columns, because the work begun there uses the
 * pointers it stores.
 */
#include "Core/UI/Customize/ItemCellController.h"

#include "Core/Players/Avatar/AvatarRepository.h"
#include "Core/Players/Avatar/AvatarThumbnailService.h"
#include "Core/Players/Avatar/Customize/CustomizeIds.h"
#include "Core/Players/Avatar/Customize/LocalPlayerCustomize.h"
#include "Core/Services/Shared/AVPlayerService.h"
#include "Core/UI/Customize/ItemSlotHandler.h"
#include "Core/UI/Customize/ItemTabWidgets.h"
#include "View/UI/ButtonArt.h"

#include "engine/Async/Waits.h"
#include "engine/Core/Debug.h"
#include "engine/Core/Exception.h"

#include <fmt/format.h>

#include <algorithm>

namespace hv {

namespace {

// A child's component by path, for views whose widgets are found after a copy.
template <class T>
T* Part(engine::SceneObject* root, std::string_view path) {
  // A path that leads nowhere and a child without the component both give null, so callers have
  // one pointer to test.
  engine::Transform* found = root->transform().Find(path);
  return found ? found->owner()->GetComponent<T>() : nullptr;
}

}  // namespace

/* COLUMN VIEW */

ItemRowCellView* ItemRowCellView::Create(engine::SceneObject* parent, std::string name, engine::Vector2 position) {
  auto* column = item_tab::Rect(std::move(name), parent, position, {120, 120});
  // Unseen: it only takes the taps; a column without an item shows nothing.
  column->AddComponent<engine::Image>()->SetColor({0, 0, 0, 0});
  column->AddComponent<engine::Button>();
  // The widgets sit in a container of their own so that hiding it leaves the column object active,
  // with its button and presenter.
  auto* container = item_tab::Rect("Container", column, {0, 0}, {120, 120});
  for (const char* part : {"Icon", "Equip", "Unusable"}) {
    // The pictures take no raycasts, so a tap on them is left to the column's button.
    item_tab::Rect(part, container, {0, 0}, {110, 110})->AddComponent<engine::Image>()->SetRaycastTarget(false);
  }
  // Worn: a bar in the chosen colour along the foot; not usable: the picture dimmed.
  auto* equip = container->transform().Find("Equip")->owner();
  engine::RectTransform::Of(equip)->SetAnchoredPosition({0, -52});
  engine::RectTransform::Of(equip)->SetSizeDelta({100, 10});
  equip->GetComponent<engine::Image>()->SetColor(button_art::kChosenColor);
  container->transform().Find("Unusable")->owner()->GetComponent<engine::Image>()->SetColor({0.1f, 0.1f, 0.12f, 0.55f});
  auto* view = column->AddComponent<ItemRowCellView>();
  column->AddComponent<ItemRowCellPresenter>();
  return view;
}

engine::SceneObject* ItemRowCellView::Container() const {
  engine::Transform* container = transform().Find("Container");
  return container ? container->owner() : nullptr;
}

engine::Image* ItemRowCellView::PartImage(const char* path) const { return Part<engine::Image>(owner(), path); }
engine::Button* ItemRowCellView::Button() const { return owner()->GetComponent<engine::Button>(); }
engine::Image* ItemRowCellView::IconImage() const { return PartImage("Container/Icon"); }

// Reads the image's enabled flag, the switch SetEquipState sets. The unusable overlay goes by its
// object's active flag instead, so each getter has to change along with its setter.
bool ItemRowCellView::ShowsEquipMark() const {
  engine::Image* equip = PartImage("Container/Equip");
  return equip && equip->enabled();
}
bool ItemRowCellView::ShowsUnusable() const {
  engine::Image* unusable = PartImage("Container/Unusable");
  return unusable && unusable->owner()->IsActiveSelf();
}
// Looks at the container's own flag, so the answer stays the same while the row around it is
// hidden.
bool ItemRowCellView::ShowsItem() const {
  engine::SceneObject* container = Container();
  return container && container->IsActiveSelf();
}

void ItemRowCellView::SetActive(bool isActive) {
  if (auto* container = Container()) container->SetActive(isActive);
}

void ItemRowCellView::SetIcon(std::shared_ptr<engine::Sprite> sprite) {
  if (auto* icon = IconImage()) icon->SetSprite(std::move(sprite));
}

void ItemRowCellView::SetEquipState(bool isEquip) {
  if (auto* equip = PartImage("Container/Equip")) equip->SetEnabled(isEquip);
}

void ItemRowCellView::SetUnusableImageActive(bool isActive) {
  if (auto* unusable = PartImage("Container/Unusable")) unusable->owner()->SetActive(isActive);
}

/* COLUMN PRESENTER */

void ItemRowCellPresenter::Construct(AvatarRepository* avatars, AVPlayerService* av,
                                     LocalPlayerCustomize* localPlayerCustomize, ItemSlotHandler* itemSlotHandler,
                                     ItemRowCellView* view) {
  // CellForIndex calls this each time it hands out a row, so a reused column comes here again. The
  // model is kept then, because the subscriptions made in OnStart belong to it.
  avatars_ = avatars;
  // Made at the first showing, on the repository the grid hands in.
  if (!itemRowCellModel_) itemRowCellModel_ = std::make_unique<ItemRowCellModel>(*avatars);
  av_ = av;
  localPlayerCustomize_ = localPlayerCustomize;
  itemSlotHandler_ = itemSlotHandler;
  itemRowCellView_ = view;
}

void ItemRowCellPresenter::OnStart() {
  ItemRowCellView* view = itemRowCellView_.Get();
  // A column that has not been through Construct has neither view nor model and binds nothing.
  if (!view) return;
  ItemRowCellModel& model = *itemRowCellModel_;
  model.OnUpdateAddress().Subscribe([view](const std::string& a) { view->SetActive(!a.empty()); }).AddTo(this);
  model.OnUpdateIcon().Subscribe([view](const std::shared_ptr<engine::Sprite>& s) { view->SetIcon(s); }).AddTo(this);
  model.OnSwitchEquipState().Subscribe([view](bool on) { view->SetEquipState(on); }).AddTo(this);
  // Inverted, as the overlay marks what cannot be used. ItemCell::SetData marks empty columns
  // unusable too, but their overlay lies in the hidden container.
  model.OnUpdateUsable().Subscribe([view](bool usable) { view->SetUnusableImageActive(!usable); }).AddTo(this);
  if (auto* button = view->Button()) {
    button->onClick.AddListener([this] { OnSwitchEquipState().Forget(); }).AddTo(this);
  }
}

// An item worn in another slot trades places with the chosen one, an item worn in the chosen slot
// is taken off, and an item not worn is put on. Tap() comes before the tests, so it also runs for
// an empty column.
engine::Task<void> ItemRowCellPresenter::OnSwitchEquipState() {
  av_->Tap();
  ItemSlotHandler* slots = itemSlotHandler_.Get();
  LocalPlayerCustomize* customize = localPlayerCustomize_.Get();
  ItemRowCellModel& model = *itemRowCellModel_;
  if (!slots || !customize || model.Address().empty()) co_return;
  const int slot = slots->SelectedSlotNumber();
  // Copied, so the request stays with the tapped item even if the column is given another one
  // during an await.
  const std::string address = model.Address();
  if (model.IsEquip() && model.Slot != slot) {
    if (model.Slot < 0) {
      // Worn by an event: the event owns that slot, the user cannot move it.
      engine::Debug::Log("item list: {} is worn by an event and stays there", address);
      co_return;
    }
    // A chosen slot past the highest one filled so far is padded to be swapped with.
    avatars_->PadItemSlots(std::max(slot, model.Slot) + 1);
    // With the item in slot 1 and slot 4 chosen, the padding asked for max(4, 1) + 1 = 5 slots, so
    // index 4 exists for the swap.
    avatars_->SwapItemSlot(slot, model.Slot);
    co_return;
  }
  // Only an item worn in the chosen slot gets this far, since the branch above returns for the
  // other slots.
  if (model.IsEquip()) {
    auto removing = customize->RequestRemoveItem(address, false);
    co_await removing;
    co_return;
  }
  // Tested after the worn cases, so an item that is worn but not usable can still be moved or
  // taken off.
  if (!model.IsUsable()) {
    engine::Debug::Log("item list: {} is not usable and is not put on", address);
    co_return;
  }
  // Item data the repository still holds is equipped as it is. Otherwise the request goes by
  // address, with a token tied to this component's life.
  if (auto kept = avatars_->TryGetTempItemData(address)) {
    auto equipping = customize->RequestEquipItem(kept, slot);
    co_await equipping;
    co_return;
  }
  auto equipping = customize->RequestEquipItem(address, slot, DestroyToken());
  co_await equipping;
}

/* ROW */

engine::SceneObject* ItemCell::CreateTemplate(engine::SceneObject* parent, int columns) {
  auto* row = item_tab::Rect(ItemCellController::RowTemplateName, parent, {0, 0}, {130.f * columns, 130});
  for (int i = 0; i < columns; ++i) {
    // Centres the columns on the row: five of them stand at x = -260, -130, 0, 130 and 260.
    // Dividing by 2.f keeps the half steps of an even count.
    ItemRowCellView::Create(row, "Column" + std::to_string(i), {(i - (columns - 1) / 2.f) * 130.f, 0});
  }
  row->AddComponent<ItemCell>();
  return row;
}

std::vector<ItemRowCellPresenter*> ItemCell::RowCells() const {
  std::vector<ItemRowCellPresenter*> cells;
  for (int i = 0; i < transform().childCount(); ++i) {
    // Child order is column order, and SetData relies on it to match columns with entries.
    if (auto* presenter = transform().GetChild(i)->owner()->GetComponent<ItemRowCellPresenter>()) {
      cells.push_back(presenter);
    }
  }
  return cells;
}

void ItemCell::SetData(const std::vector<Data>& data, int startingIndex) {
  const auto columns = RowCells();
  for (size_t i = 0; i < columns.size(); ++i) {
    ItemRowCellPresenter* column = columns[i];
    const size_t p = static_cast<size_t>(startingIndex) + i;
    // Columns past the end are emptied, or a reused row would keep its former items. With 12
    // entries and five columns, the row starting at 10 fills two columns and clears three. A
    // negative start clears the whole row.
    if (startingIndex >= 0 && p < data.size()) column->Model().SetData(data[p].address, data[p].isUsable, data[p].icon);
    else column->Model().SetData("", false, nullptr);
  }
}

/* CONTROLLER */

ItemCellController::ItemCellController(Parts parts)
    : scroller_(parts.scroller),
      numberOfCellsPerRow_(std::max(1, parts.numberOfCellsPerRow)),
      canvasGroup_(parts.canvasGroup) {}

void ItemCellController::Construct(AvatarRepository* avatars, AvatarThumbnailService* thumbnails, AVPlayerService* av,
                                   LocalPlayerCustomize* localPlayerCustomize, ItemSlotHandler* itemSlotHandler) {
  avatars_ = avatars;
  thumbnails_ = thumbnails;
  av_ = av;
  localPlayerCustomize_ = localPlayerCustomize;
  itemSlotHandler_ = itemSlotHandler;
}

void ItemCellController::OnStart() { StartAsync().Forget(); }

void ItemCellController::OnDestroy() {
  // Ends the visibility passes still waiting, then detaches the list so that it no longer asks
  // this object for rows.
  for (const auto& source : cancellationTokenSources_) source->Cancel();
  if (auto* scroller = scroller_.Get()) scroller->SetDataSource(nullptr);
}

engine::Task<void> ItemCellController::StartAsync() {
  engine::RecyclingListView* scroller = scroller_.Get();
  if (!scroller) co_return;
  rowTemplate_ = ItemCell::CreateTemplate(owner(), numberOfCellsPerRow_);
  scroller->RegisterTemplate(RowTemplateName, rowTemplate_.Get());
  scroller->SetDataSource(this);
  // With data_ empty ItemCount answers 0, so the list has no rows until the first update.
  data_.clear();
  // The list is made once the window shows (its group takes input).
  auto showing = engine::WaitUntil([this] { return !canvasGroup_ || canvasGroup_->interactable(); }, DestroyToken());
  co_await showing;
  // Listening begins before the first update, so the rows its reload brings up are noticed.
  scroller->onCellVisible
      .AddListener([this](int, engine::RectTransform* cell) {
        OnCellViewVisibilityChanged(cell ? cell->owner()->GetComponent<ItemCell>() : nullptr).Forget();
      })
      .AddTo(this);
  // The lists are passed by value, so a rebuild works on the state at the time of its request even
  // if the repository changes while it waits.
  const auto update = [this] {
    UpdateScroller(avatars_->UnlockedDefaultItems().Avatars, avatars_->UnusableDefaultItems().Avatars).Forget();
  };
  update();
  avatars_->OnUpdateAvatar().Subscribe([update](engine::Unit) { update(); }).AddTo(this);
}

// Rounds up to whole rows: 12 entries at five per row give (12 + 4) / 5 = 3, and no entries give
// 0. The constructor holds the divisor at 1 or more.
int ItemCellController::ItemCount() {
  return static_cast<int>((data_.size() + static_cast<size_t>(numberOfCellsPerRow_) - 1) /
                          static_cast<size_t>(numberOfCellsPerRow_));
}

engine::RectTransform* ItemCellController::CellForIndex(engine::RecyclingListView& list, int dataIndex) {
  engine::RectTransform* rect = list.DequeueCell(RowTemplateName);
  auto* cell = rect ? rect->owner()->GetComponent<ItemCell>() : nullptr;
  if (!cell) return rect;
  // Row 2 with five columns starts at entry 10 and is named "Cell 10 to 14".
  const int first = dataIndex * numberOfCellsPerRow_;
  rect->owner()->SetName(fmt::format("Cell {0} to {1}", first, first + numberOfCellsPerRow_ - 1));
  cell->CellIndex = dataIndex;
  for (const auto& column : cell->RowCells()) {
    if (column) {
      column->Construct(avatars_, av_, localPlayerCustomize_.Get(), itemSlotHandler_.Get(),
                        column->owner()->GetComponent<ItemRowCellView>());
    }
  }
  // Has to follow the Construct calls, which make the models that SetData writes to.
  cell->SetData(data_, first);
  return rect;
}

// Gives no value when the picture fails to load or comes back null. With isDefaultIcon it returns
// an entry without a picture and never touches the thumbnail service.
engine::Task<std::optional<ItemCellController::Data>> ItemCellController::BuildDataAsync(std::string address,
                                                                                        bool isUsable,
                                                                                        bool isDefaultIcon) {
  if (isDefaultIcon) co_return Data{address, isUsable, nullptr};
  std::shared_ptr<engine::Sprite> icon;
  try {
    auto loading = thumbnails_->LoadThumbnailAsync(address, DestroyToken());
    icon = co_await loading;
  } catch (const engine::OperationCanceledException&) {
    // Passed on so that the calling pass stops altogether instead of going on to its next column.
    throw;
  } catch (const std::exception& e) {
    engine::Debug::LogWarning("item list: no thumbnail for {}: {}", address, e.what());
    co_return std::nullopt;
  }
  if (!icon) co_return std::nullopt;
  co_return Data{address, isUsable, icon};
}

engine::Task<void> ItemCellController::UpdateScroller(std::vector<std::string> itemList,
                                                      std::vector<std::string> unusableItemList) {
  const std::string guid = CustomizeIds::NewRequestId();
  // Marks this request as the newest before waiting. If B and C arrive while A runs, C's id
  // replaces B's, so B returns after the wait and C alone goes on.
  latestLoadRequestGuid_ = guid;
  auto waiting = engine::WaitWhile([this] { return isLoading_; }, DestroyToken());
  co_await waiting;
  if (latestLoadRequestGuid_ != guid) co_return;
  isLoading_ = true;
  try {
    auto updating = UpdateItemList(std::move(itemList), std::move(unusableItemList));
    co_await updating;
  } catch (...) {
    // Without this reset a failed rebuild would leave later requests waiting on the flag.
    isLoading_ = false;
    throw;
  }
  isLoading_ = false;
}

engine::Task<void> ItemCellController::UpdateItemList(std::vector<std::string> itemList,
                                                      std::vector<std::string> unusableItemList) {
  data_.clear();
  std::vector<Data> built;
  // Usable entries go first, then unusable ones. OnCellViewVisibilityChanged works out positions
  // from the same order, so the two have to change together.
  for (const auto& [list, usable] : {std::pair{&itemList, true}, std::pair{&unusableItemList, false}}) {
    for (const std::string& address : *list) {
      // Asks for no picture, so a rebuild does not wait for downloads.
      auto building = BuildDataAsync(address, usable, true);
      if (auto entry = co_await building) built.push_back(std::move(*entry));
    }
  }
  data_ = std::move(built);
  if (auto* scroller = scroller_.Get()) scroller->ReloadData(1.f);
  ScrollEquipCell();
}

void ItemCellController::ScrollEquipCell() {
  const ItemSlotList& items = avatars_->CurrentEquipItemList();
  auto first = std::find_if(items.begin(), items.end(), [](const auto& item) { return item != nullptr; });
  // Goes by the first filled slot; with nothing worn the list is not moved here.
  if (first == items.end() || (*first)->address.empty()) return;
  const auto& usable = avatars_->UnlockedDefaultItems().Avatars;
  int position = 0;
  for (size_t i = 0; i < usable.size(); ++i) {
    // An item missing from the usable list leaves position at 0, which leads to the top row.
    // Position 12 with five columns leads to row 12 / 5 = 2.
    if (usable[i] == (*first)->address) position = static_cast<int>(i);
  }
  if (auto* scroller = scroller_.Get()) scroller->JumpTo(position / numberOfCellsPerRow_);
}

engine::Task<void> ItemCellController::OnCellViewVisibilityChanged(engine::Ref<ItemCell> cellView) {
  // Each pass has its own source, kept in the list so that OnDestroy can cancel it.
  auto source = std::make_shared<engine::CancellationTokenSource>();
  cancellationTokenSources_.push_back(source);
  const engine::CancellationToken ct = source->Token();
  try {
    auto interactable = engine::WaitUntil([this] { return !canvasGroup_ || canvasGroup_->interactable(); }, ct);
    co_await interactable;
    auto settling = engine::Delay(100, ct);
    co_await settling;
    ItemCell* cell = cellView.Get();
    // A row that was hidden again during the delay starts no downloads.
    if (!cell || !cell->owner()->IsActiveInHierarchy()) co_return;
    const int startIndex = cell->CellIndex;
    for (int i = 0; i < numberOfCellsPerRow_; ++i) {
      // Fetched anew after the awaits of the previous round, during which the row may have been
      // destroyed.
      cell = cellView.Get();
      if (!cell) co_return;
      // Uses the row's present index, which changes when the list reuses the row for other
      // entries.
      const int p = i + numberOfCellsPerRow_ * cell->CellIndex;
      const auto& usable = avatars_->UnlockedDefaultItems().Avatars;
      const auto& unusable = avatars_->UnusableDefaultItems().Avatars;
      if (p < 0 || static_cast<size_t>(p) >= usable.size() + unusable.size()) continue;
      const bool isUsable = static_cast<size_t>(p) < usable.size();
      // With 7 usable and 4 unusable items, position 8 is unusable[8 - 7], the second of them. The
      // address is copied because the repository's lists may change during the awaits below.
      const std::string address = isUsable ? usable[static_cast<size_t>(p)] : unusable[static_cast<size_t>(p) - usable.size()];
      if (ongoingDownloads_.count(address)) continue;
      // Marked before the await, so another pass that meets the same address meanwhile skips it.
      ongoingDownloads_[address] = true;
      auto building = BuildDataAsync(address, isUsable, false);
      std::optional<Data> entry = co_await building;
      auto after = engine::Delay(100, ct);
      co_await after;
      // The list may have been rebuilt shorter during the awaits, so the position is checked
      // against data_ again.
      if (!entry || static_cast<size_t>(p) >= data_.size()) continue;
      // Kept in data_ as well, so CellForIndex has the picture when it fills a row with this entry
      // later.
      data_[static_cast<size_t>(p)] = *entry;
      cell = cellView.Get();
      if (!cell) co_return;
      if (cell->owner()->IsActiveInHierarchy() || cell->CellIndex == startIndex) {
        const auto columns = cell->RowCells();
        if (static_cast<size_t>(i) < columns.size()) {
          columns[static_cast<size_t>(i)]->Model().SetData(entry->address, isUsable, entry->icon);
        }
      }
    }
  } catch (const engine::OperationCanceledException&) {
    // A pass that was called off ends quietly.
  }
}

}  // namespace hv
