#pragma once
// OnlinePlayerState: the state of one remote player: its animator and transforms, its
// user data, the server second of its last Info record, the delay with which its jumps
// and animations are replayed, the skin it wears, whether its label and its avatar are
// shown, and the items it wears.
//
// Visibility is the logical and of two flags each: one set by the movement replay once
// the player has warped in, one by the distance culling of the scene. The root is the
// component's own object; the pivot is its child "Pivot" (the root when there is none).
//
// Main thread only.

#include "Core/Records/Avatar/ItemEquipData.h"
#include "Core/Players/Avatar/Customize/IOnlinePlayerAvatarState.h"
#include "Core/Records/User/UserData.h"

#include "engine/Animation/Animator.h"
#include "engine/Math/Vector3.h"
#include "engine/Reactive/ReactiveProperty.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/Transform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace hv {

// The items a remote player wears, at most one entry per item address.
class OnlinePlayerItemState {
 public:
  const std::vector<ItemEquipData>& CurrentEquipItem() const { return currentEquipItem_; }
  // Replaces the entry of the same address; the item goes to the end.
  void SetItem(const ItemEquipData& itemData);
  void RemoveItem(const std::string& itemAddress);
  void Clear() { currentEquipItem_.clear(); }

 private:
  std::vector<ItemEquipData> currentEquipItem_;
};

class OnlinePlayerState : public engine::Behaviour, public IEditorUserData, public IOnlinePlayerAvatarState {
 public:
  static constexpr const char* kPivotName = "Pivot";

  OnlinePlayerState() = default;
  // A copy (a template's instance) starts with fresh state.
  OnlinePlayerState(const OnlinePlayerState& other) : engine::Behaviour(other) {}
  HV_CLONEABLE(OnlinePlayerState)

  /* PARTS */
  // The avatar's animator: on the root or below it; none before a skin brings one.
  // Found again only when the subtree changed (a skin change replaces it).
  engine::Animator* Animator() const;
  engine::Transform& Root() const { return transform(); }
  engine::Transform& Pivot() const;
  const IReaderUserData& UserData() const { return *userData_; }
  // The same, shared: readers may hold it past the player.
  std::shared_ptr<const IReaderUserData> SharedUserData() const { return userData_; }
  std::shared_ptr<IReaderUserData> SharedReaderUserData() const { return userData_; }
  hv::UserData& MutableUserData() { return *userData_; }
  OnlinePlayerItemState& ItemState() { return itemState_; }
  const OnlinePlayerItemState& ItemState() const { return itemState_; }

  /* USER DATA */
  void SetUID(uint32_t value) override { userData_->SetUID(value); }
  void SetAuthID(std::string value) override { userData_->SetAuthID(std::move(value)); }
  void SetUsername(std::string value) override { userData_->SetUsername(std::move(value)); }
  void SetTwitterId(std::string value) override { userData_->SetTwitterId(std::move(value)); }
  void SetTwitterIconUrl(std::string value) override { userData_->SetTwitterIconUrl(std::move(value)); }
  void SetPlatform(engine::RuntimePlatform value) override { userData_->SetPlatform(value); }
  void SetVoiceState(int32_t value) override { userData_->SetVoiceState(value); }
  void SetVoiceRole(VoiceRoleType value) override { userData_->SetVoiceRole(value); }
  void SetAudio(AgoraAudioType value) override { userData_->SetAudio(value); }
  void SetCurrentAvatarInfo(std::shared_ptr<AvatarInfo> value) override {
    userData_->SetCurrentAvatarInfo(std::move(value));
  }
  void SetUserID(int32_t value) { userData_->SetUserID(value); }
  void SetDeviceUID(std::string value) { userData_->SetDeviceUID(std::move(value)); }
  void SetMicMode(int32_t value) { userData_->SetMicMode(value); }
  void SetMicVolume(int32_t value) { userData_->SetMicVolume(value); }
  void SetIsPerformer(bool value) { userData_->SetIsPerformer(value); }
  void SetCustomAudibleDistance(int32_t value) { userData_->SetCustomAudibleDistance(value); }
  void SetHP(int32_t value) { userData_->SetHP(value); }
  void SetMaxHP(int32_t value) { userData_->SetMaxHP(value); }
  void SetTeamId(std::optional<std::string> value) { userData_->SetTeamId(std::move(value)); }
  void SetIsBoss(bool value) { userData_->SetIsBoss(value); }
  void SetWeakPointDamageMultiplier(float value) { userData_->SetWeakPointDamageMultiplier(value); }
  void SetSize(float value) { userData_->SetSize(value); }
  void SetScore(int32_t value) { userData_->SetScore(value); }
  void SetCharacterCubeInfo(std::optional<std::string> value) { userData_->SetCharacterCubeInfo(std::move(value)); }
  void SetIsAI(bool value) { userData_->SetIsAI(value); }

  /* TIMES */
  int64_t UnixtimeReceivedInfoLast() const { return unixtimeReceivedInfoLast_; }
  // The server second (IUnixtimeService) an Info record arrived at.
  void UpdateUnixtimeReceivedInfoLast(int64_t receivedAtSec) { unixtimeReceivedInfoLast_ = receivedAtSec; }
  int32_t DelaySyncMilliSec() const { return delaySyncMilliSec_; }
  void SetDelaySyncMilliSec(int32_t ms) { delaySyncMilliSec_ = ms; }

  /* SKIN */
  engine::ReadOnlyReactiveProperty<std::string> CurrentSkin() const { return currentSkin_; }
  // A temporary override skin leaves the recorded one unchanged.
  void SetSkin(const std::string& skinAddress, bool isOverride) override {
    if (!isOverride) currentSkin_.SetValue(skinAddress);
  }

  /* WHAT THE CUSTOMIZER APPLIED */
  // The user data's copy is the player's own: the record's info stays unchanged.
  void SetCurrentAvatarInfo(std::shared_ptr<const AvatarInfo> avatarInfo) override {
    SetCurrentAvatarInfo(avatarInfo ? std::make_shared<AvatarInfo>(*avatarInfo) : std::shared_ptr<AvatarInfo>());
  }
  void SetItem(const ItemEquipData& itemData) override { itemState_.SetItem(itemData); }
  void RemoveItem(const std::string& itemAddress) override { itemState_.RemoveItem(itemAddress); }
  void ClearItems() override { itemState_.Clear(); }

  /* VISIBILITY */
  engine::ReadOnlyReactiveProperty<bool> IsVisibleStatusUI() const { return isVisibleStatusUI_; }
  engine::ReadOnlyReactiveProperty<bool> IsAvatarVisibility() const { return isAvatarVisibility_; }
  void SetVisibleStatusUI(bool visible);
  void SetVisibleAvatar(bool visible);
  void SetVisibleStatusUIByOptimize(bool visible);
  void SetVisibleAvatarByOptimize(bool visible);

  /* MOVEMENT */
  // Added to every received position.
  engine::Vector3 PositionOffset() const { return positionOffset_; }
  void SetPositionOffset(engine::Vector3 offset) { positionOffset_ = offset; }

 private:
  engine::Animator* FindAnimator() const;
  void UpdateVisibleState();

  std::shared_ptr<hv::UserData> userData_ = std::make_shared<hv::UserData>();
  int64_t unixtimeReceivedInfoLast_ = 0;
  int32_t delaySyncMilliSec_ = 0;
  engine::ReactiveProperty<std::string> currentSkin_{std::string()};
  engine::ReactiveProperty<bool> isVisibleStatusUI_{false};
  engine::ReactiveProperty<bool> isAvatarVisibility_{false};
  bool isVisibleStatusByState_ = false;
  bool isAvatarVisibilityByState_ = false;
  bool isVisibleStatusByOptimize_ = false;
  bool isAvatarVisibilityByOptimize_ = false;
  OnlinePlayerItemState itemState_;
  engine::Vector3 positionOffset_{0, 0, 0};
  mutable engine::Ref<engine::Animator> animator_;
  mutable uint64_t animatorVersion_ = 0;
  mutable bool animatorFound_ = false;
};

}  // namespace hv
