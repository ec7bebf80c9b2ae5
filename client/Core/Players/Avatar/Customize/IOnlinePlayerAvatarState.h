#pragma once
// IOnlinePlayerAvatarState: what a remote player's state records of what the player
// wears, written by its OnlinePlayerCustomize after each skin or item change that
// succeeded: the skin address (unless a preview overrides it), the skin's catalog
// record, and the worn items. The remote player's state implements it and the avatar
// template's scope hands it to the customizer. Main thread only.

#include "Core/Records/Avatar/AvatarInfo.h"
#include "Core/Records/Avatar/ItemEquipData.h"

#include <memory>
#include <string>

namespace hv {

class IOnlinePlayerAvatarState {
 public:
  virtual ~IOnlinePlayerAvatarState() = default;

  // Stores the address as the player's current skin unless isOverride.
  virtual void SetSkin(const std::string& skinAddress, bool isOverride) = 0;
  virtual void SetCurrentAvatarInfo(std::shared_ptr<const AvatarInfo> avatarInfo) = 0;
  // Replaces the entry with the same address, else appends.
  virtual void SetItem(const ItemEquipData& itemData) = 0;
  // Removes the first entry with that address, if any.
  virtual void RemoveItem(const std::string& itemAddress) = 0;
  // Forgets every item: a new skin wears none of the old one's.
  virtual void ClearItems() = 0;
};

}  // namespace hv
