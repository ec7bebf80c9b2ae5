#pragma once
// OnlinePlayerAvatar: joins a remote player's records to its dressing. It sits on the
// remote player template (cloneable, so on every copy) and, when a copy is created,
// adds the copy's own OnlinePlayerCustomize on the avatar under the child "Pivot" (the
// animator found there or above), wired to the player's state on the same object. The
// records then reach the customizer through IOnlinePlayerAvatar. Hiding the avatar hides
// the whole pivot (skin and items), as without a customizer.
//
// The customizer and its voxel builder are made per copy rather than carried on the
// template: their references to the pivot, the animator and the voxel template would
// otherwise point into the template. Main thread only.

#include "Core/Players/Avatar/Customize/OnlinePlayerCustomize.h"
#include "Core/Players/Online/IOnlinePlayerAvatar.h"

#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

namespace hv {

class OnlinePlayerAvatar : public engine::Behaviour, public IOnlinePlayerAvatar {
 public:
  static constexpr const char* kPivotName = "Pivot";

  OnlinePlayerAvatar() = default;
  OnlinePlayerAvatar(const OnlinePlayerAvatar& other) : engine::Behaviour(other) {}
  HV_CLONEABLE(OnlinePlayerAvatar)

  // None before the copy is created (and on the inactive template).
  OnlinePlayerCustomize* Customize() const { return customize_.Get(); }

  engine::Task<bool> RequestEquipItem(ItemEquipData itemData, engine::CancellationToken ct) override;
  engine::Task<bool> RequestRemoveItem(std::string address) override;
  void RequestChangeTargetBone(const ItemEquipData& itemData, int index) override;
  void RequestChangeTransform(const ItemEquipData& itemData, int index) override;
  engine::Task<bool> RequestUpdateSkin(std::string address, std::shared_ptr<AvatarInfo> avatarInfo,
                                       bool isOverride) override;
  void RequestUpdateCube(const google::protobuf::Struct& cubes) override;
  bool WearsCubes() const override;
  void UpdateScale(float size) override;
  void SetVisibility(bool visible) override;

 protected:
  void OnCreate() override;

 private:
  engine::Ref<OnlinePlayerCustomize> customize_;
};

}  // namespace hv
