/*
 * Changes what the local user wears and keeps the saved data in step. currentEquipItem_ shares its
 * list with the saved entry of the worn skin once SaveItems has listed it, so a slot changed in
 * place goes out with the next save. Init loads the saved state and replaces the streams, so it
 * has to run before anyone subscribes. ForceUpdateAvatarInformation then turns the subscribed
 * collections, less the locked ids, into the usable lists, and these decide whether the worn skin
 * and items stay.
 */
#include "Core/Players/Avatar/AvatarRepository.h"

#include "Core/Services/SaveData/UserDataKey.h"
#include "Core/Players/Avatar/AvatarContentPath.h"
#include "Core/Players/Avatar/AvatarMasterDataService.h"
#include "Core/Players/Avatar/AvatarSkinService.h"
#include "Core/Services/SaveData/SaveDataService.h"

#include "engine/Core/Debug.h"
#include "engine/Core/Exception.h"
#include "engine/Data/RecordJson.h"

#include <algorithm>
#include <cctype>

namespace hv {

namespace {

// Both forms count as empty: the null that resizing and removal leave, and a record without an
// address.
bool IsEmptySlot(const std::shared_ptr<ItemEquipData>& item) { return !item || item->address.empty(); }

}  // namespace

/* LIFECYCLE */

AvatarRepository::AvatarRepository(SaveDataService* saveData, AvatarMasterDataService* masterData,
                                   AvatarSkinService* skins)
    : saveData_(saveData), masterData_(masterData), skins_(skins) {}

// The loaded values are not announced on the new streams; a subscriber reads the starting state
// from the getters. lockedAvatars_ is left as it was.
void AvatarRepository::Init() {
  currentSkin_.clear();
  currentEquipItem_ = std::make_shared<ItemSlotList>();
  eventEquipItem_.clear();
  currentCube_ = 0;
  skinItemSaveData_.reset();
  skinItemTempData_ = {};
  subscribeAvatarList_.clear();
  unlockedDefaultSkin_ = unusableDefaultSkin_ = unlockedDefaultItem_ = unusableDefaultItem_ = {};
  onUpdateSkin_ = {};
  onEquipItem_ = {};
  onRemoveItem_ = {};
  onSwapItemSlot_ = {};
  onChangeItemData_ = {};
  onUpdateAvatar_ = {};

  auto* saveData = saveData_;
  currentSkin_ = saveData->Load<std::string>(UserDataKey::GetSkinKey(), "");
  const std::string items = saveData->Load<std::string>(UserDataKey::GetItemKey(), "");
  if (!items.empty()) {
    try {
      skinItemSaveData_ = SkinItemDataPairList::FromJson(items);
    } catch (const std::exception& e) {
      // Starting with no saved equipment beats not starting; the next save rewrites it.
      engine::Debug::LogError("the saved avatar items do not read, starting without: {}", e.what());
    }
  }
  // The history starts from the saved items, but as a copy: AddToHistory appends to its lists, and
  // in the saved data an appended record would be a filled slot.
  skinItemTempData_ = skinItemSaveData_ ? skinItemSaveData_->CreateCopy() : SkinItemDataPairList{};
  // Needs both currentSkin_ and skinItemSaveData_, so it comes after the two loads.
  currentEquipItem_ = ItemsOfCurrentSkin();
  currentCube_ = saveData->LoadCubeId();
}

void AvatarRepository::InitializeMasterData() { masterData_->Initialize(); }

engine::Task<void> AvatarRepository::SubscribeMasterDataByCollectionInfo(std::string collectionId,
                                                                         engine::CancellationToken ct) {
  // Failure and cancellation both end here, so the caller's await completes normally and cannot
  // tell them from success. The usable lists do not change until ForceUpdateAvatarInformation
  // runs.
  try {
    auto loading = masterData_->LoadMasterDataByCollectionInfoAsync(collectionId, ct);
    std::shared_ptr<AvatarMasterData> master = co_await loading;
    // Compares pointers, not collection ids: a master object already listed is not added again.
    if (master && std::find(subscribeAvatarList_.begin(), subscribeAvatarList_.end(), master) ==
                      subscribeAvatarList_.end()) {
      subscribeAvatarList_.push_back(std::move(master));
    }
  } catch (const engine::OperationCanceledException&) {
    // The caller gave up; nothing to report.
  } catch (const std::exception& e) {
    engine::Debug::LogError("avatar collection '{}' not subscribed: {}", collectionId.substr(0, 200), e.what());
  }
}

/* EQUIPMENT */

std::shared_ptr<ItemSlotList> AvatarRepository::ItemsOfCurrentSkin() const {
  if (skinItemSaveData_) {
    for (const SkinItemDataPair& pair : skinItemSaveData_->list) {
      if (pair.skinId == currentSkin_ && pair.itemDataList) return pair.itemDataList;
    }
  }
  // This new list belongs to no saved entry yet; SaveItems attaches it when the skin has none.
  return std::make_shared<ItemSlotList>();
}

// The slot list is switched before unusable items are taken off, so those removals are announced
// ahead of the skin itself, with currentSkin_ already the new one. Event items are dropped without
// a removal event.
void AvatarRepository::SetSkin(const std::string& skinAddress, bool save) {
  currentSkin_ = skinAddress;
  currentEquipItem_ = ItemsOfCurrentSkin();
  eventEquipItem_.clear();
  RemoveUnusableItems();
  onUpdateSkin_.OnNext(skinAddress);
  if (save) saveData_->Save(UserDataKey::GetSkinKey(), skinAddress);
}

void AvatarRepository::RemoveUnusableItems() {
  // No usable item known (the item collection did not load): nothing is known to be
  // unusable, and the saved slots stay as they are.
  if (unlockedDefaultItem_.Avatars.empty()) return;
  // Each slot is emptied itself: taking the address off by RemoveItem would empty its
  // lowest slot, and an unusable item worn twice would stay in the later one.
  ItemSlotList& slots = *currentEquipItem_;
  // Slots are emptied, not erased, so the other items keep their slot numbers. With three slots
  // the loop visits 2, 1, 0; with none the unsigned index never wraps into the body.
  for (size_t i = slots.size(); i-- > 0;) {
    if (IsEmptySlot(slots[i]) || unlockedDefaultItem_.Contains(slots[i]->address)) continue;
    auto item = std::move(slots[i]);
    slots[i].reset();
    onRemoveItem_.OnNext(item);
    SaveItems();
  }
}

// A negative slot goes to the event map only, with no save and no history. An item already in the
// slot is replaced without a removal event.
void AvatarRepository::SetItem(std::shared_ptr<ItemEquipData> itemData, int slot) {
  if (slot < 0) {
    eventEquipItem_[slot] = itemData;
    onEquipItem_.OnNext({itemData, slot});
    return;
  }
  ItemSlotList& slots = *currentEquipItem_;
  // Slot 2 on an empty list grows it to three, leaving slots 0 and 1 null.
  if (slots.size() <= static_cast<size_t>(slot)) slots.resize(static_cast<size_t>(slot) + 1);
  slots[static_cast<size_t>(slot)] = itemData;
  onEquipItem_.OnNext({itemData, slot});
  SaveItems();
  AddToHistory(itemData);
}

// Takes off the first match only, from the lowest slot number: of event slots -2 and -1 holding
// the same address, -2 goes. Without a match nothing is announced or saved.
void AvatarRepository::RemoveItem(const std::string& itemAddress, bool isEvent) {
  if (isEvent) {
    for (auto it = eventEquipItem_.begin(); it != eventEquipItem_.end(); ++it) {
      if (it->second && it->second->address == itemAddress) {
        // A copy of the pointer, since erase destroys the map's own one before the record is
        // published.
        auto item = it->second;
        eventEquipItem_.erase(it);
        onRemoveItem_.OnNext(item);
        return;
      }
    }
    return;
  }
  ItemSlotList& slots = *currentEquipItem_;
  for (auto& slot : slots) {
    if (slot && slot->address == itemAddress) {
      auto item = std::move(slot);
      slot.reset();
      onRemoveItem_.OnNext(item);
      SaveItems();
      return;
    }
  }
}

void AvatarRepository::RemoveAllItems() {
  ItemSlotList& slots = *currentEquipItem_;
  for (size_t i = slots.size(); i-- > 0;) {
    if (IsEmptySlot(slots[i])) continue;
    auto item = std::move(slots[i]);
    slots[i].reset();
    onRemoveItem_.OnNext(item);
  }
  // One save after the loop covers all removals; it also runs when there was nothing to remove.
  SaveItems();
}

void AvatarRepository::SwapItemSlot(int slotA, int slotB) {
  ItemSlotList& slots = *currentEquipItem_;
  const auto inside = [&](int slot) { return slot >= 0 && static_cast<size_t>(slot) < slots.size(); };
  if (!inside(slotA) || !inside(slotB)) {
    // Names slotA if that one is outside, otherwise slotB: swapping 0 and 3 in a list of three
    // reports slot 3.
    throw engine::ArgumentOutOfRangeException("item slot " + std::to_string(inside(slotA) ? slotB : slotA) +
                                              " is outside the " + std::to_string(slots.size()) + " slots");
  }
  std::swap(slots[static_cast<size_t>(slotA)], slots[static_cast<size_t>(slotB)]);
  onSwapItemSlot_.OnNext({slotA, slotB});
  SaveItems();
}

void AvatarRepository::PadItemSlots(int slotCount) {
  ItemSlotList& slots = *currentEquipItem_;
  // The test for a positive count comes first because a negative one would become a huge size in
  // the cast. The list never shrinks here, and the added slots are not saved until the next
  // SaveItems.
  if (slotCount > 0 && slots.size() < static_cast<size_t>(slotCount)) slots.resize(static_cast<size_t>(slotCount));
}

// The caller has already changed the record in place. SaveItems does not look at itemData, so the
// change is saved only if the record sits in a saved slot list.
void AvatarRepository::ChangeItemData(std::shared_ptr<ItemEquipData> itemData, ItemDataChangeInfoType type) {
  SaveItems();
  onChangeItemData_.OnNext({std::move(itemData), type});
}

// Writes the items of all remembered skins as one text, not just those of the worn skin.
void AvatarRepository::SaveItems() {
  if (!skinItemSaveData_) skinItemSaveData_.emplace();
  auto& pairs = skinItemSaveData_->list;
  const bool listed = std::any_of(pairs.begin(), pairs.end(),
                                  [&](const SkinItemDataPair& pair) { return pair.skinId == currentSkin_; });
  // The list itself, so that later slot changes are part of the saved data.
  if (!listed) pairs.push_back({currentSkin_, currentEquipItem_});
  saveData_->Save(UserDataKey::GetItemKey(), skinItemSaveData_->ToJson());
}

void AvatarRepository::AddToHistory(const std::shared_ptr<ItemEquipData>& itemData) {
  for (SkinItemDataPair& pair : skinItemTempData_.list) {
    if (pair.skinId != currentSkin_) continue;
    // Compares records by pointer: wearing the same record again adds nothing, while another
    // record with the same address is added.
    if (std::find(pair.itemDataList->begin(), pair.itemDataList->end(), itemData) == pair.itemDataList->end()) {
      pair.itemDataList->push_back(itemData);
    }
    return;
  }
  skinItemTempData_.list.push_back({currentSkin_, std::make_shared<ItemSlotList>(ItemSlotList{itemData})});
}

std::shared_ptr<ItemEquipData> AvatarRepository::TryGetTempItemData(const std::string& itemAddress) const {
  for (const SkinItemDataPair& pair : skinItemTempData_.list) {
    if (pair.skinId != currentSkin_) continue;
    for (const auto& item : *pair.itemDataList) {
      if (item && item->address == itemAddress) return item;
    }
    // The worn skin's entry has been searched; histories of other skins do not count.
    return nullptr;
  }
  return nullptr;
}

void AvatarRepository::SetCube(int64_t characterId) {
  currentCube_ = characterId;
  saveData_->SaveCubeId(characterId);
}

/* WHAT THE USER MAY WEAR */

std::optional<std::string> AvatarRepository::AddressOf(const AvatarMasterData& collection,
                                                       const AllAvatarData& entry) const {
  // Master data is outside input: an id holding "::" or a path would make an address
  // that reads back as something else.
  if (!AvatarContentPath::IsSafeId(collection.collection_name) || !AvatarContentPath::IsSafeId(collection.collection_id) ||
      !AvatarContentPath::IsSafeId(entry.id)) {
    return std::nullopt;
  }
  // Any type other than 1 is an item. ForceUpdateAvatarInformation makes the same test, and the
  // two must agree, or an address would land in the list of the other type.
  const AvatarType type = entry.type == 1 ? AvatarType::Skin : AvatarType::Item;
  return PlayerAvatarAddress::GetAvatarModelAddress(collection.collection_name, collection.collection_id, type,
                                                    entry.id);
}

// Rebuilds all four lists from nothing, so addresses set through SetUsableAvatar or
// SetUnusableAvatar from elsewhere are gone unless a collection lists them too.
void AvatarRepository::ForceUpdateAvatarInformation() {
  unlockedDefaultSkin_ = unusableDefaultSkin_ = unlockedDefaultItem_ = unusableDefaultItem_ = {};
  for (const auto& collection : subscribeAvatarList_) {
    for (const AllAvatarData& entry : collection->avatars) {
      // Has to come before SetUsableAvatar, which takes the id off the locked set and would undo
      // the lock.
      if (lockedAvatars_.count(entry.id) > 0) continue;
      const auto address = AddressOf(*collection, entry);
      if (!address) {
        engine::Debug::LogWarning("avatar collection '{}': entry with an unusable id left out",
                                  collection->collection_id.substr(0, 200));
        continue;
      }
      SetUsableAvatar(entry.type == 1 ? AvatarType::Skin : AvatarType::Item, *address, noPersonalAvatarInfo_);
    }
  }
  // An empty skin counts as blank too, as all_of is true for an empty range.
  const bool blank = std::all_of(currentSkin_.begin(), currentSkin_.end(),
                                 [](unsigned char c) { return std::isspace(c) != 0; });
  // With no usable skin known, the worn skin and its items stay untouched.
  if (!unlockedDefaultSkin_.Avatars.empty()) {
    // SetSkin saves by default, so the replacement, the first usable skin, also becomes the saved
    // one.
    if (blank || !unlockedDefaultSkin_.Contains(currentSkin_)) SetSkin(unlockedDefaultSkin_.Avatars.front());
    currentEquipItem_ = ItemsOfCurrentSkin();
    // SetSkin has done this already if it ran; the call is for a skin that stays while the usable
    // items have changed.
    RemoveUnusableItems();
  }
  onUpdateAvatar_.OnNext();
}

void AvatarRepository::SetLockedAvatars(std::vector<std::string> avatarIds) {
  // As sets, order and repeats do not matter: b, a, a equals a, b, and an unchanged list causes no
  // rebuild.
  std::set<std::string> locked(avatarIds.begin(), avatarIds.end());
  if (locked == lockedAvatars_) return;
  lockedAvatars_ = std::move(locked);
  ForceUpdateAvatarInformation();
}

void AvatarRepository::UnlockAddress(const std::string& address) {
  if (lockedAvatars_.empty()) return;
  try {
    if (auto id = PlayerAvatarAddress::GetAvatarAddressData(address).customId) lockedAvatars_.erase(*id);
  } catch (const engine::ArgumentException&) {
    // Not an avatar address: nothing was locked under it.
  }
}

void AvatarRepository::SetUsableAvatar(AvatarType avatarType, const std::string& address,
                                       const AvatarInfo& avatarInfo) {
  UnlockAddress(address);
  if (avatarType == AvatarType::Item) {
    unlockedDefaultItem_.Add(address);
  } else if (avatarType == AvatarType::Skin) {
    // The info reaches the skin service only if Add returns true. For items avatarInfo is not
    // used.
    if (unlockedDefaultSkin_.Add(address)) skins_->SetAvatarInfo(address, avatarInfo);
  }
}

void AvatarRepository::SetUnusableAvatar(AvatarType avatarType, const std::string& address,
                                         const AvatarInfo& avatarInfo) {
  UnlockAddress(address);
  if (avatarType == AvatarType::Item) {
    unusableDefaultItem_.Add(address);
  } else if (avatarType == AvatarType::Skin) {
    if (unusableDefaultSkin_.Add(address)) skins_->SetAvatarInfo(address, avatarInfo);
  }
}

std::optional<std::string> AvatarRepository::TryGetOfficialAvatarAddress(const std::string& avatar) const {
  for (const auto& collection : subscribeAvatarList_) {
    for (const AllAvatarData& entry : collection->avatars) {
      // The first match in subscription order decides, even if its ids give no address. Locked ids
      // are found as well.
      if (entry.id == avatar) return AddressOf(*collection, entry);
    }
  }
  return std::nullopt;
}

/* IAvatarEquipment */

std::shared_ptr<AvatarInfo> AvatarRepository::AvatarInfoFor(const std::string& skinAddress) const {
  // The skin service keeps the table.
  const auto* skins = skins_;
  auto found = skins->AvatarInfoDic().find(skinAddress);
  // Hands out a copy, so changing it does not alter the skin service's table.
  return found == skins->AvatarInfoDic().end() ? nullptr : std::make_shared<AvatarInfo>(found->second);
}

std::vector<ItemEquipData> AvatarRepository::CurrentEquipItems() const {
  std::vector<ItemEquipData> items;
  // An empty slot becomes a default record instead of being skipped, so that the index stays the
  // slot number: hat, null, bag gives three entries.
  for (const auto& item : *currentEquipItem_) items.push_back(item ? *item : ItemEquipData{});
  return items;
}

std::map<int, ItemEquipData> AvatarRepository::EventEquipItems() const {
  std::map<int, ItemEquipData> items;
  for (const auto& [slot, item] : eventEquipItem_) {
    // Null entries can be left out here, since the key carries the slot number.
    if (item) items.emplace(slot, *item);
  }
  return items;
}

}  // namespace hv
