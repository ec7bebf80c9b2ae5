#pragma once
// AvatarRepository: the local user's avatar equipment and what the user may wear: the
// worn skin, the items worn on it in numbered slots (remembered per skin), items put
// on by events in negative slots (never saved), the worn voxel character id, the
// usable and unusable skin and item addresses, and a wear history per skin from which
// an item's last placement can be taken back. Skin, items and cube id are saved under
// "User-Skin", "User-Item" and "User-Cube" whenever they change and read back by
// Init; every change is published on its stream, synchronously, before the save
// (ChangeItemData saves first).
//
//   auto* avatars = hv::ServiceLocator::Get<hv::AvatarRepository>();
//   avatars->Init();
//   avatars->OnUpdateSkin().Subscribe([](const std::string& skin) { ... }).AddTo(this);
//   avatars->SetItem(std::make_shared<hv::ItemEquipData>(hat), 0);
//
// Slot lists hold shared item records: the record a caller changes in place is the one
// saved and sent. A stored "User-Item" text that does not read counts as no saved
// equipment (logged). Collection and custom ids of master data that are not plain ids
// are left out of the usable lists. Main thread only.

#include "Core/Records/Action/SyncPlayerInfoData.h"
#include "Core/Records/Avatar/AvatarInfo.h"
#include "Core/Records/Avatar/AvatarMasterData.h"
#include "Core/Records/Avatar/IAvatarEquipment.h"
#include "Core/Records/Avatar/ItemEquipData.h"
#include "Core/Records/Avatar/PlayerAvatarAddress.h"
#include "Core/Records/Avatar/SkinItemDataPairList.h"
#include "Core/Players/Avatar/AvatarMasterDataService.h"
#include "Core/Players/Avatar/AvatarSkinService.h"
#include "Core/Players/Avatar/IAvatarRepository.h"
#include "Core/Services/SaveData/SaveDataService.h"

#include "engine/Reactive/Subject.h"

#include <cstdint>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace hv {

class AvatarRepository final : public IAvatarRepository, public IAvatarEquipment, public Service<AvatarRepository> {
 public:
  static constexpr int MaxEquipableItemCount = 3;

  using EquipEvent = std::pair<std::shared_ptr<ItemEquipData>, int>;
  using ChangeEvent = std::pair<std::shared_ptr<ItemEquipData>, ItemDataChangeInfoType>;

  using Dependencies =
      engine::Deps<AppService<SaveDataService>, AppService<AvatarMasterDataService>, AppService<AvatarSkinService>>;
  AvatarRepository(SaveDataService* saveData, AvatarMasterDataService* masterData, AvatarSkinService* skins);

  /* LIFECYCLE (IAvatarRepository) */
  // Starts afresh (new streams, empty lists) and reads the saved values.
  void Init() override;
  engine::Task<void> SubscribeMasterDataByCollectionInfo(std::string collectionId,
                                                         engine::CancellationToken ct) override;
  void ForceUpdateAvatarInformation() override;
  void InitializeMasterData() override;

  /* EQUIPMENT */
  const std::string& CurrentSkinAddress() const { return currentSkin_; }
  // Entries may be null or have an empty address: empty slots.
  const ItemSlotList& CurrentEquipItemList() const { return *currentEquipItem_; }
  const std::map<int, std::shared_ptr<ItemEquipData>>& EventEquipItemMap() const { return eventEquipItem_; }
  int64_t CurrentCube() const { return currentCube_; }

  // `save` false: worn for now only (a skin the room imposed), the saved one stays.
  void SetSkin(const std::string& skinAddress, bool save = true);
  void SetItem(std::shared_ptr<ItemEquipData> itemData, int slot);
  void RemoveItem(const std::string& itemAddress, bool isEvent);
  void RemoveAllItems();
  // engine::ArgumentOutOfRangeException, before any change, for a slot outside the list.
  void SwapItemSlot(int slotA, int slotB);
  // Grows the slot list with empty slots to at least slotCount (announces nothing), so
  // that an item can be moved into a slot past the highest one filled so far.
  void PadItemSlots(int slotCount);
  void ChangeItemData(std::shared_ptr<ItemEquipData> itemData, ItemDataChangeInfoType type);
  // The wear history's record of that address on the current skin, or null.
  std::shared_ptr<ItemEquipData> TryGetTempItemData(const std::string& itemAddress) const;
  void SetCube(int64_t characterId);
  void ResetOverrideCustomize() {}

  /* WHAT THE USER MAY WEAR */
  const AvatarData& UnlockedDefaultSkins() const { return unlockedDefaultSkin_; }
  const AvatarData& UnusableDefaultSkins() const { return unusableDefaultSkin_; }
  const AvatarData& UnlockedDefaultItems() const { return unlockedDefaultItem_; }
  const AvatarData& UnusableDefaultItems() const { return unusableDefaultItem_; }
  const std::vector<std::shared_ptr<AvatarMasterData>>& SubscribedCollections() const { return subscribeAvatarList_; }
  void SetUsableAvatar(AvatarType avatarType, const std::string& address, const AvatarInfo& avatarInfo);
  void SetUnusableAvatar(AvatarType avatarType, const std::string& address, const AvatarInfo& avatarInfo);
  // The address of an avatar id listed in the subscribed collections; none otherwise.
  std::optional<std::string> TryGetOfficialAvatarAddress(const std::string& avatar) const;
  // Avatar ids the shop sells and the user has not bought: the master data's entries of
  // these ids are left out of the usable lists (re-read at once) until one is set usable
  // or unusable, which takes its id off the list.
  void SetLockedAvatars(std::vector<std::string> avatarIds);
  bool IsLockedAvatar(const std::string& avatarId) const { return lockedAvatars_.count(avatarId) > 0; }

  /* EVENTS */
  engine::Observable<std::string> OnUpdateSkin() const { return onUpdateSkin_.AsObservable(); }
  engine::Observable<EquipEvent> OnEquipItem() const { return onEquipItem_.AsObservable(); }
  engine::Observable<std::shared_ptr<ItemEquipData>> OnRemoveItem() const { return onRemoveItem_.AsObservable(); }
  engine::Observable<std::pair<int, int>> OnSwapItemSlot() const { return onSwapItemSlot_.AsObservable(); }
  engine::Observable<ChangeEvent> OnChangeItemData() const { return onChangeItemData_.AsObservable(); }
  engine::Observable<engine::Unit> OnUpdateAvatar() const { return onUpdateAvatar_.AsObservable(); }

  /* IAvatarEquipment */
  std::string CurrentSkin() const override { return currentSkin_; }
  std::shared_ptr<AvatarInfo> AvatarInfoFor(const std::string& skinAddress) const override;
  std::vector<ItemEquipData> CurrentEquipItems() const override;
  std::map<int, ItemEquipData> EventEquipItems() const override;

 private:
  SaveDataService* saveData_;
  AvatarMasterDataService* masterData_;
  AvatarSkinService* skins_;

  std::shared_ptr<ItemSlotList> ItemsOfCurrentSkin() const;
  void RemoveUnusableItems();
  void UnlockAddress(const std::string& address);
  void SaveItems();
  void AddToHistory(const std::shared_ptr<ItemEquipData>& itemData);
  std::optional<std::string> AddressOf(const AvatarMasterData& collection, const AllAvatarData& entry) const;

  std::string currentSkin_;
  std::shared_ptr<ItemSlotList> currentEquipItem_ = std::make_shared<ItemSlotList>();
  std::map<int, std::shared_ptr<ItemEquipData>> eventEquipItem_;
  int64_t currentCube_ = 0;
  std::optional<SkinItemDataPairList> skinItemSaveData_;
  SkinItemDataPairList skinItemTempData_;
  std::vector<std::shared_ptr<AvatarMasterData>> subscribeAvatarList_;
  AvatarData unlockedDefaultSkin_, unusableDefaultSkin_, unlockedDefaultItem_, unusableDefaultItem_;
  AvatarInfo noPersonalAvatarInfo_;
  std::set<std::string> lockedAvatars_;

  engine::Subject<std::string> onUpdateSkin_;
  engine::Subject<EquipEvent> onEquipItem_;
  engine::Subject<std::shared_ptr<ItemEquipData>> onRemoveItem_;
  engine::Subject<std::pair<int, int>> onSwapItemSlot_;
  engine::Subject<ChangeEvent> onChangeItemData_;
  engine::Subject<engine::Unit> onUpdateAvatar_;
};

}  // namespace hv
