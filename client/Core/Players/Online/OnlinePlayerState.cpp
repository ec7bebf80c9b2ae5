/*
 * Keeps a remote player's worn items, cached animator and visibility. Each visibility setter
 * stores one flag and then recomputes both published values, so observers see only the combined
 * result.
 */
#include "Core/Players/Online/OnlinePlayerState.h"

#include "engine/Scene/SceneObject.h"

#include <algorithm>

namespace hv {

// Removing first keeps addresses unique, which is why RemoveItem may stop at its first match. With
// A and B worn, setting A again gives B, A.
void OnlinePlayerItemState::SetItem(const ItemEquipData& itemData) {
  RemoveItem(itemData.address);
  currentEquipItem_.push_back(itemData);
}

void OnlinePlayerItemState::RemoveItem(const std::string& itemAddress) {
  auto it = std::find_if(currentEquipItem_.begin(), currentEquipItem_.end(),
                         [&](const ItemEquipData& item) { return item.address == itemAddress; });
  if (it != currentEquipItem_.end()) currentEquipItem_.erase(it);
}

engine::Animator* OnlinePlayerState::FindAnimator() const { return object().GetComponentInChildren<engine::Animator>(true); }

engine::Animator* OnlinePlayerState::Animator() const {
  // The replay asks several times a frame per player; walking the avatar each time was a
  // large share of a crowded frame.
  const uint64_t version = object().SubtreeVersion();
  // The separate found flag lets a null result be cached too, so an avatar without an animator is
  // not searched again until its subtree changes.
  if (!animatorFound_ || version != animatorVersion_) {
    animator_ = FindAnimator();
    animatorVersion_ = version;
    animatorFound_ = true;
  }
  return animator_.Get();
}

engine::Transform& OnlinePlayerState::Pivot() const {
  engine::Transform* pivot = transform().Find(kPivotName);
  return pivot ? *pivot : transform();
}

void OnlinePlayerState::SetVisibleStatusUI(bool visible) {
  isVisibleStatusByState_ = visible;
  UpdateVisibleState();
}
void OnlinePlayerState::SetVisibleAvatar(bool visible) {
  isAvatarVisibilityByState_ = visible;
  UpdateVisibleState();
}
void OnlinePlayerState::SetVisibleStatusUIByOptimize(bool visible) {
  isVisibleStatusByOptimize_ = visible;
  UpdateVisibleState();
}
void OnlinePlayerState::SetVisibleAvatarByOptimize(bool visible) {
  isAvatarVisibilityByOptimize_ = visible;
  UpdateVisibleState();
}

// All four flags start false, so nothing shows until both sides have agreed; either one alone can
// hide it again.
void OnlinePlayerState::UpdateVisibleState() {
  isVisibleStatusUI_.SetValue(isVisibleStatusByState_ && isVisibleStatusByOptimize_);
  isAvatarVisibility_.SetValue(isAvatarVisibilityByState_ && isAvatarVisibilityByOptimize_);
}

}  // namespace hv
