#pragma once
// DroppedCustomizeItem: marks a configured world object as a dropped avatar item,
// with the collection and item it stands for. Set once by the object's
// configuration; nothing in the client reads it yet.

#include "Core/Records/Avatar/PlayerAvatarAddress.h"

#include "engine/Scene/Component.h"

#include <string>

namespace hv {

class DroppedCustomizeItem : public engine::Behaviour {
 public:
  HV_CLONEABLE(DroppedCustomizeItem)

  DroppedCustomizeItem() = default;
  DroppedCustomizeItem(std::string collectionName, std::string collectionId, hv::AvatarType avatarType,
                       std::string customId)
      : collectionName_(std::move(collectionName)),
        collectionId_(std::move(collectionId)),
        avatarType_(avatarType),
        customId_(std::move(customId)) {}

  const std::string& CollectionName() const { return collectionName_; }
  const std::string& CollectionId() const { return collectionId_; }
  hv::AvatarType AvatarType() const { return avatarType_; }
  const std::string& CustomId() const { return customId_; }

 private:
  std::string collectionName_;
  std::string collectionId_;
  hv::AvatarType avatarType_ = hv::AvatarType::None;
  std::string customId_;
};

}  // namespace hv
