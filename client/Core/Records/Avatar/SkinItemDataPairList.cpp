/*
 * Converts the equipment list between its live form, with shared item records and null for an
 * empty slot, and a plain saved form that RecordJson can write. Reading reverses the writing, so
 * slot positions survive a round trip. Also keeps the address list free of repeats.
 */
#include "Core/Records/Avatar/SkinItemDataPairList.h"

#include "engine/Data/RecordJson.h"

#include <algorithm>

namespace hv {

namespace {

// The saved shape: plain records, so that RecordJson writes the fields in order.
struct SavedPair {
  std::string skinId;
  std::vector<ItemEquipData> itemDataList;
};
struct SavedPairList {
  std::vector<SavedPair> list;
};
HV_RECORD(SavedPair, skinId, itemDataList)
HV_RECORD(SavedPairList, list)

}  // namespace

bool AvatarData::Contains(const std::string& address) const {
  return std::find(Avatars.begin(), Avatars.end(), address) != Avatars.end();
}

bool AvatarData::Add(const std::string& address) {
  if (Contains(address)) return false;
  Avatars.push_back(address);
  return true;
}

SkinItemDataPairList SkinItemDataPairList::CreateCopy() const {
  SkinItemDataPairList copy;
  for (const SkinItemDataPair& pair : list) {
    // Copies the slot pointers and not the items, so an item edited through the copy changes in
    // the original too. A null list becomes an empty one.
    copy.list.push_back({pair.skinId, std::make_shared<ItemSlotList>(pair.itemDataList ? *pair.itemDataList
                                                                                        : ItemSlotList{})});
  }
  return copy;
}

std::string SkinItemDataPairList::ToJson() const {
  SavedPairList saved;
  for (const SkinItemDataPair& pair : list) {
    SavedPair out{pair.skinId, {}};
    if (pair.itemDataList) {
      // A null slot still writes a default item; skipping it would move later items to other
      // slots.
      for (const auto& item : *pair.itemDataList) out.itemDataList.push_back(item ? *item : ItemEquipData{});
    }
    saved.list.push_back(std::move(out));
  }
  return engine::RecordJson::ToJson(saved);
}

SkinItemDataPairList SkinItemDataPairList::FromJson(const std::string& text) {
  const auto saved = engine::RecordJson::FromJson<SavedPairList>(text);
  SkinItemDataPairList pairs;
  for (const SavedPair& pair : saved.list) {
    auto items = std::make_shared<ItemSlotList>();
    for (const ItemEquipData& item : pair.itemDataList) {
      // An empty address marks an empty slot and becomes null again.
      items->push_back(item.address.empty() ? nullptr : std::make_shared<ItemEquipData>(item));
    }
    pairs.list.push_back({pair.skinId, std::move(items)});
  }
  return pairs;
}

}  // namespace hv
