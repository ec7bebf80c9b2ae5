#pragma once
// ItemRowCellModel: one grid position of the item list: the item shown there, its
// thumbnail, whether the user may wear it, and whether (and in which numbered slot)
// it is worn now, kept up to date from AvatarRepository's events.

#include "Core/Players/Avatar/AvatarRepository.h"
#include "Core/Records/Avatar/ItemEquipData.h"

#include "engine/Reactive/Disposable.h"
#include "engine/Reactive/ReactiveProperty.h"
#include "engine/UI/Sprite.h"

#include <memory>
#include <string>

namespace hv {

class ItemRowCellModel {
 public:
  // Follows the saved avatar's item events while it lives.
  explicit ItemRowCellModel(AvatarRepository& repository);
  ItemRowCellModel(const ItemRowCellModel&) = delete;
  ItemRowCellModel& operator=(const ItemRowCellModel&) = delete;

  engine::ReadOnlyReactiveProperty<std::string> OnUpdateAddress() const { return address_.AsReadOnly(); }
  engine::ReadOnlyReactiveProperty<std::shared_ptr<engine::Sprite>> OnUpdateIcon() const { return icon_.AsReadOnly(); }
  engine::ReadOnlyReactiveProperty<bool> OnSwitchEquipState() const { return isEquip_.AsReadOnly(); }
  engine::ReadOnlyReactiveProperty<bool> OnUpdateUsable() const { return isUsable_.AsReadOnly(); }
  const std::string& Address() const { return address_.Value(); }
  bool IsEquip() const { return isEquip_.Value(); }
  bool IsUsable() const { return isUsable_.Value(); }
  // The numbered slot that holds the item while IsEquip; negative for an event slot.
  int Slot = 0;

  void SetData(std::string address, bool isUsable, std::shared_ptr<engine::Sprite> icon);
  void ReloadEquipState();
  void OnEquipItem(const ItemEquipData& itemData, int slot);
  void OnRemoveItem(const ItemEquipData& itemData);
  void OnSwapSlot(int slotA, int slotB);

 private:
  engine::ReactiveProperty<std::string> address_;
  engine::ReactiveProperty<std::shared_ptr<engine::Sprite>> icon_;
  engine::ReactiveProperty<bool> isEquip_{false};
  engine::ReactiveProperty<bool> isUsable_{false};
  AvatarRepository* repository_;
  engine::CompositeDisposable subscriptions_;
};

}  // namespace hv
