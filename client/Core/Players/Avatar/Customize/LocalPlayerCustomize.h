#pragma once
// LocalPlayerCustomize: the PlayerCustomize of the user's own avatar. Every change
// that succeeds is written to AvatarRepository after the avatar took it (whose events
// send the Customize records and save the equipment); a refused, superseded or failed
// request leaves the saved state alone. It puts on the saved skin, its saved items and
// the saved voxel character when it starts and whenever the repository announces new
// avatar information, and obeys the room's Change_Avatar records.
//
//   customize->Constructor(&receiver);                   // by the template's scope
//   auto changing = customize->RequestUpdateSkin("common::skin::Skin::avatar-a", nullptr);
//   co_await changing;                                   // success shows in the repository
//
// Main thread only.

#include "Core/Players/Avatar/AvatarRepository.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/Players/Avatar/Customize/ICustomizeStateController.h"
#include "Core/Players/Avatar/Customize/PlayerCustomize.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Reactive/Subject.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hv {

class WSClientReceiver;

// The character's state machine as the customizer needs it after a skin change.
class LocalPlayerCustomize : public PlayerCustomize {
 public:
  explicit LocalPlayerCustomize(Template settings, ICustomizeStateController* characterStateController = nullptr)
      : PlayerCustomize(std::move(settings)), characterStateController_(characterStateController) {}

  // The receiver lives in the area scene's scope, which outlives the avatar; null
  // outside a room (no Change_Avatar records then).
  void Constructor(WSClientReceiver* wsClientReceiver) { wsClientReceiver_ = wsClientReceiver; }
  // The avatar's own services, the saved avatar it follows and saves to, and the user
  // slot (none before the app has one) whose user keeps the worn character's text.
  HV_INJECT(DeferredAppService<AvatarSkinService>, DeferredAppService<ProtoAPIService>,
            DeferredAppService<AvatarItemService>, DeferredAppService<AvatarMasterDataService>,
            DeferredAppService<AvatarRepository>, OptionalAppService<UserRepositorySlot>)
  void Construct(DeferredAppService<AvatarSkinService> skins, DeferredAppService<ProtoAPIService> api,
                 DeferredAppService<AvatarItemService> items, DeferredAppService<AvatarMasterDataService> masters,
                 DeferredAppService<AvatarRepository> repository, UserRepositorySlot* users) {
    PlayerCustomize::Construct(skins, api, items, masters);
    repository_ = repository;
    users_ = users;
  }

  // `save` false: a skin the room's operator imposes is worn but never saved.
  engine::Task<void> RequestUpdateSkin(std::string skinAddress, std::shared_ptr<const AvatarInfo> avatarInfo,
                                       bool save = true);
  engine::Task<void> RequestEquipItem(std::shared_ptr<ItemEquipData> itemData, int slot);
  engine::Task<void> RequestEquipItem(std::string weaponAddress, int slot, engine::CancellationToken token);
  engine::Task<void> RequestRemoveItem(std::string removeItem, bool isEvent);
  engine::Task<void> RequestRemoveAllItems();
  void RequestChangeTargetBone(std::shared_ptr<ItemEquipData> itemData, engine::HumanoidBone bone,
                               int index) override;
  void RequestChangeTransform(std::shared_ptr<ItemEquipData> itemData, engine::Transform& transform,
                              int index) override;
  // 0: the user's first stored character.
  engine::Task<void> RequestUpdateCube(int64_t characterId);
  engine::Task<void> RequestUpdateCube(int64_t characterId, std::vector<VoxelData> voxels);
  // A character streamed onto this avatar is complete: it becomes the worn character
  // with `data` as the cube text, and the voxel base skin it stands on is recorded
  // too, since the room dresses this avatar in the skin its Info record names.
  void KeepStreamedCube(int64_t characterId, const google::protobuf::Struct& data);

  // Makes the head-less copies the first-person camera shows (once per skin).
  engine::Task<void> SetupHeadlessModelAsync();
  // Between the eyes, in world space; false without a humanoid head or while a new
  // skin is still parked away.
  bool TryGetEyePosition(engine::Vector3& position) const;

  engine::Observable<engine::Unit> OnRequestUpdateSkin() const { return onRequestUpdateSkin_.AsObservable(); }
  engine::Observable<engine::Unit> OnUpdateSkinAfterItemEquip() const {
    return onUpdateSkinAfterItemEquip_.AsObservable();
  }

  using PlayerCustomize::GetItemCustomizer;

 protected:
  void OnStart() override;

 private:
  engine::Task<void> StartAsync();
  engine::Task<void> UpdateAvatarByRepository();
  engine::Task<void> RestoreCubeAsync(int64_t characterId);
  void SaveCubeText(const google::protobuf::Struct& data);
  std::shared_ptr<UserRepository> CurrentUser() const;

  ICustomizeStateController* characterStateController_ = nullptr;
  WSClientReceiver* wsClientReceiver_ = nullptr;
  DeferredAppService<AvatarRepository> repository_;
  UserRepositorySlot* users_ = nullptr;
  engine::Subject<engine::Unit> onRequestUpdateSkin_;
  engine::Subject<engine::Unit> onUpdateSkinAfterItemEquip_;
};

}  // namespace hv
