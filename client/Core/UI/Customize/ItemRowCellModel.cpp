/*
 * Holds one cell's item and worn state in reactive properties. SetData changes the item and looks
 * its state up in the repository; from then on equip and remove events are matched by address and
 * swaps by slot number, while a skin update repeats the whole look-up.
 */
#include "Core/UI/Customize/ItemRowCellModel.h"

#include "Core/Players/Avatar/AvatarRepository.h"

namespace hv {

ItemRowCellModel::ItemRowCellModel(AvatarRepository& repository) : repository_(&repository) {
  repository.OnEquipItem()
      .Subscribe([this](const AvatarRepository::EquipEvent& e) {
        if (e.first) OnEquipItem(*e.first, e.second);
      })
      .AddTo(subscriptions_);
  repository.OnRemoveItem()
      .Subscribe([this](const std::shared_ptr<ItemEquipData>& item) {
        if (item) OnRemoveItem(*item);
      })
      .AddTo(subscriptions_);
  repository.OnUpdateSkin().Subscribe([this](const std::string&) { ReloadEquipState(); }).AddTo(subscriptions_);
  repository.OnSwapItemSlot().Subscribe([this](std::pair<int, int> s) { OnSwapSlot(s.first, s.second); })
      .AddTo(subscriptions_);
}

void ItemRowCellModel::SetData(std::string address, bool isUsable, std::shared_ptr<engine::Sprite> icon) {
  if (address == address_.Value() && icon == icon_.Value()) return;
  address_.SetValue(std::move(address));
  isUsable_.SetValue(isUsable);
  icon_.SetValue(std::move(icon));
  ReloadEquipState();
}

// Numbered slots are searched before event slots and the first match wins. On a miss Slot keeps
// its old value, so it means something only while IsEquip is true.
void ItemRowCellModel::ReloadEquipState() {
  AvatarRepository* repository = repository_;
  const ItemSlotList& items = repository->CurrentEquipItemList();
  if (!Address().empty()) {
    for (size_t i = 0; i < items.size(); ++i) {
      if (items[i] && items[i]->address == Address()) {
        // Slot is written before isEquip_, so whoever is told of the change already reads the new
        // slot.
        Slot = static_cast<int>(i);
        isEquip_.SetValue(true);
        return;
      }
    }
    // An item an event put on counts as worn, in its (negative) event slot.
    for (const auto& [slot, item] : repository->EventEquipItemMap()) {
      if (item && item->address == Address()) {
        Slot = slot;
        isEquip_.SetValue(true);
        return;
      }
    }
  }
  isEquip_.SetValue(false);
}

void ItemRowCellModel::OnEquipItem(const ItemEquipData& itemData, int slot) {
  if (itemData.address != Address() || Address().empty()) return;
  Slot = slot;
  isEquip_.SetValue(true);
}

void ItemRowCellModel::OnRemoveItem(const ItemEquipData& itemData) {
  if (itemData.address == Address()) isEquip_.SetValue(false);
}

void ItemRowCellModel::OnSwapSlot(int slotA, int slotB) {
  // For a swap of 1 and 3, a Slot of 1 becomes 3; the else keeps the second test from turning it
  // back into 1.
  if (Slot == slotA) Slot = slotB;
  else if (Slot == slotB) Slot = slotA;
}

}  // namespace hv
