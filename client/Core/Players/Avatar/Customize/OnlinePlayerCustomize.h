#pragma once
// OnlinePlayerCustomize: the PlayerCustomize of every avatar that is not the user's
// own (remote players and previews). It applies what arrives from elsewhere, a remote
// player's Customize and Info records or a preview's choice, and records the skins
// and items it applied in the player's state (when the avatar has one). It saves and
// sends nothing.
//
//   customize->Constructor(&state);                       // by the template's scope
//   auto applying = customize->ApplyCustomizeAsync(record, ct);
//   co_await applying;
//
// A skin change clears the recorded items with the worn ones. Main thread only.

#include "Core/Records/Action/SyncPlayerInfoData.h"
#include "Core/Players/Avatar/Customize/IOnlinePlayerAvatarState.h"
#include "Core/Players/Avatar/Customize/PlayerCustomize.h"

#include "engine/Async/CancellationToken.h"

namespace hv {

class OnlinePlayerCustomize : public PlayerCustomize {
 public:
  explicit OnlinePlayerCustomize(Template settings) : PlayerCustomize(std::move(settings)) {}

  // The state lives in the same template scope as this component.
  void Constructor(IOnlinePlayerAvatarState* onlinePlayerState) { onlinePlayerState_ = onlinePlayerState; }

  // Each gives whether the change was made (false: refused or overtaken).
  engine::Task<bool> RequestUpdateSkin(std::string skinAddress, std::shared_ptr<const AvatarInfo> avatarInfo,
                                       bool isOverride);
  engine::Task<bool> RequestEquipItem(std::shared_ptr<ItemEquipData> itemData, engine::CancellationToken ct);
  // Equips an item known by its address alone, on the bones of its master data.
  // Errors: a collection or item id the master data lacks.
  engine::Task<bool> RequestEquipItem(std::string weaponAddress, engine::CancellationToken ct);
  engine::Task<bool> RequestRemoveItem(std::string removeItem);
  void RequestChangeTargetBone(std::shared_ptr<ItemEquipData> itemData, int index);
  void RequestChangeTransform(const ItemEquipData& itemData, int index);
  void RequestUpdateCube(const google::protobuf::Struct& data) { UpdateCube(data); }
  void RequestUpdateCube(std::vector<VoxelData> voxels);

  // One Customize record (or Info entry): an item equip, removal, bone or offset
  // change, or a skin, told apart by the address; anything else is ignored.
  engine::Task<void> ApplyCustomizeAsync(SyncPlayerCustomizeData record, engine::CancellationToken ct);
  // An Info record's entries, one after another, then its size.
  engine::Task<void> ApplyInfoAsync(SyncPlayerInfoData info, engine::CancellationToken ct);

  using PlayerCustomize::GetItemCustomizer;
  using PlayerCustomize::RequestChangeTargetBone;
  using PlayerCustomize::RequestChangeTransform;

 protected:
  void OnStart() override;
  void OnSkinReplaced() override;

 private:
  IOnlinePlayerAvatarState* onlinePlayerState_ = nullptr;
};

}  // namespace hv
