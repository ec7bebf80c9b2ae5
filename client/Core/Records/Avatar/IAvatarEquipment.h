#pragma once
// IAvatarEquipment: what the local player wears, as its Info record tells the room:
// the current skin with its avatar information, the equipped items and the event-slot
// items. BindCoreServices binds it to AvatarRepository; NoAvatarEquipment is for tests
// that want a player who wears nothing.
// Main thread only.

#include "Base/ServiceLocator.h"
#include "Core/Records/Avatar/AvatarInfo.h"
#include "Core/Records/Avatar/ItemEquipData.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace hv {

class IAvatarEquipment : public virtual IServiceBase {
 public:
  virtual std::string CurrentSkin() const = 0;
  // The avatar information kept for a skin address; none when none is kept.
  virtual std::shared_ptr<AvatarInfo> AvatarInfoFor(const std::string& skinAddress) const = 0;
  virtual std::vector<ItemEquipData> CurrentEquipItems() const = 0;
  // Event slot number to its item, in slot order.
  virtual std::map<int, ItemEquipData> EventEquipItems() const = 0;
};

class NoAvatarEquipment : public IAvatarEquipment {
 public:
  std::string CurrentSkin() const override { return {}; }
  std::shared_ptr<AvatarInfo> AvatarInfoFor(const std::string&) const override { return nullptr; }
  std::vector<ItemEquipData> CurrentEquipItems() const override { return {}; }
  std::map<int, ItemEquipData> EventEquipItems() const override { return {}; }
};

}  // namespace hv
