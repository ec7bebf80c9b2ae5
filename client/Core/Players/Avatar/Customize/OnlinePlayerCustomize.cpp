/*
 * Applies records about a remote player to that player's avatar. ApplyInfoAsync feeds entries one
 * at a time to ApplyCustomizeAsync, which sorts them by address into skin or item requests. Skin,
 * equip and remove requests report to the player's state only after the avatar took the change;
 * bone, placement and cube changes are not reported to it.
 */
#include "Core/Players/Avatar/Customize/OnlinePlayerCustomize.h"

#include "Core/Records/Avatar/PlayerAvatarAddress.h"
#include "Core/Players/Avatar/Customize/AvatarLayers.h"
#include "Core/Players/Avatar/Customize/CustomizeIds.h"

#include "engine/Core/Debug.h"

#include <exception>

namespace hv {

void OnlinePlayerCustomize::OnStart() { SetObjectLayer(std::string(AvatarLayers::kOnlinePlayer)); }

// Has the player's state drop its items together with the old skin, so it does not go on listing
// things the new one does not wear.
void OnlinePlayerCustomize::OnSkinReplaced() {
  if (onlinePlayerState_) onlinePlayerState_->ClearItems();
}

engine::Task<bool> OnlinePlayerCustomize::RequestUpdateSkin(std::string skinAddress,
                                                            std::shared_ptr<const AvatarInfo> avatarInfo,
                                                            bool isOverride) {
  // The info is passed as a copy here because it is needed again for the state, where it is
  // finally moved.
  auto updating = TryUpdateSkin(skinAddress, AvatarQuality::High, avatarInfo);
  if (!co_await updating) co_return false;
  if (onlinePlayerState_) {
    onlinePlayerState_->SetSkin(skinAddress, isOverride);
    onlinePlayerState_->SetCurrentAvatarInfo(std::move(avatarInfo));
  }
  co_return true;
}

engine::Task<bool> OnlinePlayerCustomize::RequestEquipItem(std::shared_ptr<ItemEquipData> itemData,
                                                           engine::CancellationToken ct) {
  auto equipping = GetItemCustomizer().TryEquipItem(itemData, std::move(ct));
  if (!co_await equipping) co_return false;
  if (onlinePlayerState_) onlinePlayerState_->SetItem(*itemData);
  co_return true;
}

engine::Task<bool> OnlinePlayerCustomize::RequestEquipItem(std::string weaponAddress, engine::CancellationToken ct) {
  // Unlike the equip that follows, this step only makes data: no data for the address means false,
  // with the avatar untouched. Both steps share the token.
  auto building =
      ItemCustomizer::DefaultEquipDataAsync(CustomizeServices().items.masters, std::move(weaponAddress), ct);
  std::shared_ptr<ItemEquipData> itemData = co_await building;
  if (!itemData) co_return false;
  auto equipping = RequestEquipItem(itemData, ct);
  co_return co_await equipping;
}

engine::Task<bool> OnlinePlayerCustomize::RequestRemoveItem(std::string removeItem) {
  auto removing = GetItemCustomizer().TryRemoveItem(removeItem);
  if (!co_await removing) co_return false;
  if (onlinePlayerState_) onlinePlayerState_->RemoveItem(removeItem);
  co_return true;
}

void OnlinePlayerCustomize::RequestChangeTargetBone(std::shared_ptr<ItemEquipData> itemData, int index) {
  // The bone is read from the item's own settings, so the index is checked first. With two
  // settings, 0 and 1 pass while -1 and 2 are ignored.
  if (!itemData || index < 0 || static_cast<size_t>(index) >= itemData->equipSettings.size()) return;
  PlayerCustomize::RequestChangeTargetBone(itemData, itemData->equipSettings[static_cast<size_t>(index)].bone, index);
}

void OnlinePlayerCustomize::RequestChangeTransform(const ItemEquipData& itemData, int index) {
  GetItemCustomizer().ChangeTransform(itemData, index);
}

void OnlinePlayerCustomize::RequestUpdateCube(std::vector<VoxelData> voxels) {
  // Not awaited, so the caller does not learn whether the cubes were built.
  TryUpdateCube(std::move(voxels)).Forget();
}

engine::Task<void> OnlinePlayerCustomize::ApplyCustomizeAsync(SyncPlayerCustomizeData record,
                                                              engine::CancellationToken ct) {
  // The address decides before the change type does: a skin address leads to a skin request
  // whatever type the record carries. The token is used only for equipping.
  if (CustomizeIds::IsAvatarAddressOf(record.address, AvatarType::Skin)) {
    auto updating = RequestUpdateSkin(record.address, record.avatarInfo, false);
    co_await updating;
    co_return;
  }
  // Items travel with their data; an address that is no plain item address is dropped.
  if (!CustomizeIds::IsAvatarAddressOf(record.address, AvatarType::Item)) co_return;
  switch (record.itemDataChangeInfoType) {
    case ItemDataChangeInfoType::Equip: {
      // The data must name the same item as the record. A record for one address carrying data for
      // another is dropped before anything is equipped.
      if (!record.itemData || record.itemData->address != record.address) co_return;
      auto equipping = RequestEquipItem(record.itemData, ct);
      co_await equipping;
      break;
    }
    case ItemDataChangeInfoType::Unequip: {
      auto removing = RequestRemoveItem(record.address);
      co_await removing;
      break;
    }
    case ItemDataChangeInfoType::ChangeBone:
      if (!record.itemData) co_return;
      // The whole settings list is applied, not a single entry: two settings give calls with index
      // 0 and 1.
      for (size_t i = 0; i < record.itemData->equipSettings.size(); ++i) {
        RequestChangeTargetBone(record.itemData, static_cast<int>(i));
      }
      break;
    case ItemDataChangeInfoType::ChangeTransform:
      if (!record.itemData) co_return;
      for (size_t i = 0; i < record.itemData->equipSettings.size(); ++i) {
        RequestChangeTransform(*record.itemData, static_cast<int>(i));
      }
      break;
  }
}

// Each entry is awaited before the next begins, so the order in the record holds. That matters
// because a replaced skin clears the state's items, which would hit items equipped before it.
// `info` is this coroutine's own copy, so its entries can be moved out.
engine::Task<void> OnlinePlayerCustomize::ApplyInfoAsync(SyncPlayerInfoData info, engine::CancellationToken ct) {
  for (auto& entry : info.items) {
    auto applying = ApplyCustomizeAsync(std::move(entry), ct);
    co_await applying;
  }
  // The size comes last, when the skin and items of the record have been dealt with.
  UpdateScale(info.avatarSize);
}

}  // namespace hv
