#pragma once
// SkinItemDataPairList and AvatarData: the records of the avatar repository. The pair
// list is the saved equipment of every skin ("User-Item", compact RecordJson, fields
// in declaration order); AvatarData a list of addresses without repeats.
//
//   auto saved = hv::SkinItemDataPairList::FromJson(text);   // throws on another shape
//   std::string again = saved.ToJson();
//
// Slots hold shared item records, so that a record changed in place is the one saved.
// Plain values; main thread only, like the repository.

#include "Core/Records/Avatar/ItemEquipData.h"

#include <memory>
#include <string>
#include <vector>

namespace hv {

// Addresses in the order they were added, each at most once.
struct AvatarData {
  std::vector<std::string> Avatars;
  bool Contains(const std::string& address) const;
  // False when it was there already.
  bool Add(const std::string& address);
};

using ItemSlotList = std::vector<std::shared_ptr<ItemEquipData>>;

struct SkinItemDataPair {
  std::string skinId;
  std::shared_ptr<ItemSlotList> itemDataList = std::make_shared<ItemSlotList>();
};

struct SkinItemDataPairList {
  std::vector<SkinItemDataPair> list;
  // New pairs and new lists holding the same item records.
  SkinItemDataPairList CreateCopy() const;
  // The compact "User-Item" JSON; an empty slot is an item object with an empty address.
  std::string ToJson() const;
  // Throws on text that is not the saved shape; empty-address items read as empty slots.
  static SkinItemDataPairList FromJson(const std::string& text);
};

}  // namespace hv
