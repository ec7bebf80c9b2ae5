#pragma once
// IOnlinePlayerAvatar: what a remote player's records ask of the component that dresses
// its avatar (skin, items, cubes, scale, visibility). The customisation feature's
// component implements it on the player's object; without one, the player's records
// still move and animate it, and only the dressing is skipped.
//
// Main thread only.

#include "Core/Records/Avatar/AvatarInfo.h"
#include "Core/Records/Avatar/ItemEquipData.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"

#include <google/protobuf/struct.pb.h>

#include <memory>
#include <string>

namespace hv {

class IOnlinePlayerAvatar {
 public:
  virtual ~IOnlinePlayerAvatar() = default;
  // Each completes with false when refused; transport or load failures throw.
  virtual engine::Task<bool> RequestEquipItem(ItemEquipData itemData, engine::CancellationToken ct) = 0;
  virtual engine::Task<bool> RequestRemoveItem(std::string address) = 0;
  virtual void RequestChangeTargetBone(const ItemEquipData& itemData, int index) = 0;
  virtual void RequestChangeTransform(const ItemEquipData& itemData, int index) = 0;
  virtual engine::Task<bool> RequestUpdateSkin(std::string address, std::shared_ptr<AvatarInfo> avatarInfo,
                                               bool isOverride) = 0;
  // The voxel cubes of a worn voxel character (its cube text, read).
  virtual void RequestUpdateCube(const google::protobuf::Struct& cubes) = 0;
  // Whether cubes built by the last RequestUpdateCube still stand (a new skin takes them).
  virtual bool WearsCubes() const { return false; }
  virtual void UpdateScale(float size) = 0;
  virtual void SetVisibility(bool visible) = 0;
};

}  // namespace hv
