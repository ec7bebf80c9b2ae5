#pragma once
// ItemCustomizeModel: the item tab's state shared by its presenter: when the item
// transform handle may show (the item tab shown and the chosen slot filled), and the
// look-up of a numbered slot's item.

#include "Core/Records/Avatar/ItemEquipData.h"

#include "engine/DI/LifetimeScope.h"
#include "engine/Reactive/ReactiveProperty.h"

#include <cstdint>
#include <memory>

namespace hv {

class AvatarRepository;

enum class ItemTransformHandleActivateFlag : int32_t { None = 0, IsItemTab = 1, IsEquip = 2, Activate = 3 };

class ItemCustomizeModel {
 public:
  using Dependencies = engine::Deps<>;

  engine::ReadOnlyReactiveProperty<ItemTransformHandleActivateFlag> ItemTransformHandleActivateFlagObservable() const {
    return flag_.AsReadOnly();
  }
  ItemTransformHandleActivateFlag Flag() const { return flag_.Value(); }
  void AddFlag(ItemTransformHandleActivateFlag flag) {
    flag_.SetValue(static_cast<ItemTransformHandleActivateFlag>(static_cast<int32_t>(flag_.Value()) |
                                                                static_cast<int32_t>(flag)));
  }
  void RemoveFlag(ItemTransformHandleActivateFlag flag) {
    flag_.SetValue(static_cast<ItemTransformHandleActivateFlag>(static_cast<int32_t>(flag_.Value()) &
                                                                ~static_cast<int32_t>(flag)));
  }
  // The item of a numbered slot of the user's equipment with an address; none for an
  // empty slot, one past the list or a negative (event) slot.
  static std::shared_ptr<ItemEquipData> TryGetItemData(const AvatarRepository& avatars, int slot);

 private:
  engine::ReactiveProperty<ItemTransformHandleActivateFlag> flag_{ItemTransformHandleActivateFlag::None};
};

}  // namespace hv
