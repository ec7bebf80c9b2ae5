/*
 * Builds a row of equipment slot cells in code, fills them from the avatar repository and turns
 * taps on them into slot choices and removal requests. Clicks go up from a cell as plain Unit
 * events, and the bar adds the slot number when it subscribes; item addresses come down from the
 * repository's current equip list, and the cell loads the picture itself. A removal here is just a
 * request to the local player: the cells are redrawn on the repository's events. Construct has to
 * come before OnStart, which passes the thumbnail loader on and subscribes once.
 */
#include "Core/UI/Customize/ItemSlotHandler.h"

#include "Core/UI/Customize/ItemTabWidgets.h"
#include "View/UI/ButtonArt.h"

#include "engine/UI/Label.h"

namespace hv {

namespace {

constexpr engine::Color kEmptySlotColor{0.86f, 0.89f, 0.93f, 1.f};
constexpr engine::Color kRemoveColor{0.86f, 0.27f, 0.27f, 1.f};

}  // namespace

/* CELL */

ItemSlotCell* ItemSlotCell::Create(engine::SceneObject* parent, std::string name, engine::Vector2 position) {
  auto* object = item_tab::Rect(std::move(name), parent, position, {120, 120});
  // The chosen slot is ringed in the chosen colour; an empty one is a pale plate.
  auto* frame = item_tab::Rect("ActiveFrame", object, {0, 0}, {132, 132});
  // The 132 frame around the 110 icon shows as a ring of 11 on each side. It takes no raycasts, so
  // it does not catch taps.
  auto* ring = frame->AddComponent<engine::Image>();
  ring->SetColor(button_art::kChosenColor);
  ring->SetRaycastTarget(false);
  auto* activeFader = item_tab::Fader(frame, false);
  auto* icon = item_tab::ImageButton("Icon", object, {0, 0}, {110, 110});
  icon->owner()->GetComponent<engine::Image>()->SetColor(kEmptySlotColor);
  auto* removeObject = item_tab::Rect("Remove", object, {45, 45}, {36, 36});
  auto* removeFader = item_tab::Fader(removeObject, false);
  removeObject->AddComponent<engine::Image>()->SetColor(kRemoveColor);
  auto* cross = item_tab::Rect("Text", removeObject, {0, 0}, {36, 36});
  auto* crossLabel = cross->AddComponent<engine::Label>();
  crossLabel->SetText("\u00d7");
  crossLabel->SetFontSize(30);
  crossLabel->SetColor(engine::Color::White());
  crossLabel->SetAlignment(engine::Alignment::MiddleCenter);
  crossLabel->SetRaycastTarget(false);
  auto* remove = removeObject->AddComponent<engine::Button>();
  // OnStart reads these refs to attach its click listeners, so they have to be filled before it
  // runs; an empty one gets no listener.
  auto* cell = object->AddComponent<ItemSlotCell>();
  cell->iconImage_ = icon->owner()->GetComponent<engine::Image>();
  cell->iconButton_ = icon;
  cell->removeButton_ = remove;
  cell->activeUIView_ = activeFader;
  cell->removeButtonUIView_ = removeFader;
  return cell;
}

void ItemSlotCell::OnStart() {
  if (auto* icon = iconButton_.Get()) {
    icon->onClick.AddListener([this] { onClickIcon_.OnNext(engine::Unit{}); }).AddTo(this);
  }
  if (auto* remove = removeButton_.Get()) {
    remove->onClick.AddListener([this] { onClickRemove_.OnNext(engine::Unit{}); }).AddTo(this);
  }
}

void ItemSlotCell::SetActive(bool isActive) {
  if (auto* frame = activeUIView_.Get()) frame->PlayFade(isActive, 0);
}

// The address is taken by value because the bar does not await this task, and the bar's own string
// may be gone before the load ends.
engine::Task<void> ItemSlotCell::SetItem(std::string itemAddress) {
  if (!thumbnails_) co_return;
  auto loading = thumbnails_->LoadThumbnailAsync(itemAddress, DestroyToken());
  std::shared_ptr<engine::Sprite> thumbnail = co_await loading;
  // Looked up after the await, since the icon may have been destroyed while the picture loaded.
  engine::Image* icon = iconImage_.Get();
  if (!icon) co_return;
  icon->SetSprite(thumbnail);
  icon->SetColor(thumbnail ? engine::Color::White() : kEmptySlotColor);
  // Shown even when the loader gave no sprite, so an item without a picture can still be removed.
  if (auto* remove = removeButtonUIView_.Get()) {
    auto fading = remove->PlayFadeAsync(true, 0);
    co_await fading;
  }
}

void ItemSlotCell::RemoveItem() {
  if (auto* icon = iconImage_.Get()) {
    icon->SetSprite(nullptr);
    icon->SetColor(kEmptySlotColor);
  }
  if (auto* remove = removeButtonUIView_.Get()) remove->PlayFade(false, 0);
}

/* SLOT BAR */

void ItemSlotHandler::Construct(LocalPlayerCustomize* localPlayerCustomize, AvatarRepository* avatarRepository,
                                AvatarThumbnailService* thumbnails) {
  localPlayerCustomize_ = localPlayerCustomize;
  avatarRepository_ = avatarRepository;
  thumbnails_ = thumbnails;
}

// The negative check comes before the cast, which would turn -1 into a huge index. With one item
// in the list, slot 0 gives its address and slot 2 fails the size check.
std::string ItemSlotHandler::AddressInSlot(int slot) const {
  if (!avatarRepository_) return {};
  const ItemSlotList& items = avatarRepository_->CurrentEquipItemList();
  if (slot < 0 || static_cast<size_t>(slot) >= items.size() || !items[static_cast<size_t>(slot)]) return {};
  return items[static_cast<size_t>(slot)]->address;
}

void ItemSlotHandler::OnStart() {
  for (int slot = 0; slot < AvatarRepository::MaxEquipableItemCount; ++slot) {
    // Slots 0, 1 and 2 land at x -140, 0 and 140, leaving 20 between cells 120 wide.
    ItemSlotCell* cell = ItemSlotCell::Create(owner(), "Slot" + std::to_string(slot),
                                              {static_cast<float>(slot - 1) * 140.f, 0});
    cell->SetThumbnails(thumbnails_);
    cell->OnClickIcon().Subscribe([this, slot](engine::Unit) { SelectSlot(slot); }).AddTo(this);
    cell->OnClickRemove().Subscribe([this, slot](engine::Unit) { RemoveItem(slot); }).AddTo(this);
    cells_.emplace_back(cell);
  }
  if (auto* repository = avatarRepository_) {
    repository->OnUpdateSkin().Subscribe([this](const std::string&) { UpdateItemSlot(); }).AddTo(this);
    repository->OnEquipItem()
        .Subscribe([this](const AvatarRepository::EquipEvent&) { UpdateItemSlot(); })
        .AddTo(this);
    repository->OnRemoveItem()
        .Subscribe([this](const std::shared_ptr<ItemEquipData>&) { UpdateItemSlot(); })
        .AddTo(this);
    repository->OnSwapItemSlot().Subscribe([this](std::pair<int, int>) { UpdateItemSlot(); }).AddTo(this);
  }
  UpdateItemSlot();
  // The chosen number is already 0; this call is what lights the first cell's ring.
  SelectSlot(0);
}

void ItemSlotHandler::UpdateItemSlot() {
  for (size_t i = 0; i < cells_.size(); ++i) {
    ItemSlotCell* cell = cells_[i].Get();
    if (!cell) continue;
    const std::string address = AddressInSlot(static_cast<int>(i));
    if (!address.empty()) {
      auto setting = cell->SetItem(address);
      setting.Forget();
    } else {
      cell->RemoveItem();
    }
  }
}

void ItemSlotHandler::SelectSlot(int slotNumber) {
  selectedSlotNumber_.SetValue(slotNumber);
  for (size_t i = 0; i < cells_.size(); ++i) {
    if (ItemSlotCell* cell = cells_[i].Get()) cell->SetActive(static_cast<int>(i) == slotNumber);
  }
}

// The request names the item by address, so the slot is resolved first; an empty slot sends
// nothing.
void ItemSlotHandler::RemoveItem(int slotNumber) {
  const std::string address = AddressInSlot(slotNumber);
  if (address.empty()) return;
  if (LocalPlayerCustomize* customize = localPlayerCustomize_.Get()) {
    auto removing = customize->RequestRemoveItem(address, false);
    removing.Forget();
  }
}

}  // namespace hv
