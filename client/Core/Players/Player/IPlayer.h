#pragma once
// IPlayer: one player of the world, the local one or a remote one, as the things that
// label or score players find it in the player's scope.

#include "Core/Records/User/UserData.h"

#include <memory>

namespace hv {

class IPlayer {
 public:
  virtual ~IPlayer() = default;
  // The player's user data; none while the player has none yet.
  virtual std::shared_ptr<const IReaderUserData> UserData() const = 0;
};

}  // namespace hv
