/*
 * Bounds-checked look-up of a numbered slot in the repository's current equipment, where a null
 * entry or one with an empty address counts as unfilled.
 */
#include "Core/UI/Customize/ItemCustomizeModel.h"

#include "Core/Players/Avatar/AvatarRepository.h"

namespace hv {

std::shared_ptr<ItemEquipData> ItemCustomizeModel::TryGetItemData(const AvatarRepository& avatars, int slot) {
  const ItemSlotList& items = avatars.CurrentEquipItemList();
  if (slot < 0 || static_cast<size_t>(slot) >= items.size()) return nullptr;
  const auto& item = items[static_cast<size_t>(slot)];
  return item && !item->address.empty() ? item : nullptr;
}

}  // namespace hv
