#pragma once
// IOnlineUsersManager: the table of remote players as the world objects read it (the
// players' avatar positions, in the table's order, and their pick-up effect). The
// remote-player feature implements it; until then nothing is bound and field items
// see no remote players.

#include "Base/ServiceLocator.h"

#include "engine/Math/Vector3.h"

#include <cstdint>
#include <string>
#include <vector>

namespace hv {

class IOnlinePlayer {
 public:
  virtual ~IOnlinePlayer() = default;
  virtual uint32_t UserId() const = 0;
  // The world position of the player's avatar.
  virtual engine::Vector3 AvatarPosition() const = 0;
  virtual void PlayGetItemEffect() = 0;
  // The room-channel uid the player's records come under; 0 until known.
  virtual uint32_t UID() const { return 0; }
  // The name the player's own Info record gave; empty until it came.
  virtual std::string Username() const { return {}; }
};

class IOnlineUsersManager : public virtual IServiceBase {
 public:
  // The players in the table's enumeration order; valid until the table changes.
  virtual std::vector<IOnlinePlayer*> OnlinePlayers() const = 0;
  // Takes the player of that room-channel uid out of the table (and the scene), as a
  // block does. The remote-player table overrides it; without one there is none.
  virtual void RemoveOnlineUser(uint32_t /*uid*/) {}
  // The player of that server user id, or null.
  virtual IOnlinePlayer* FindByUserId(int64_t userId) const {
    if (userId <= 0) return nullptr;
    for (IOnlinePlayer* player : OnlinePlayers()) {
      if (player && static_cast<int64_t>(player->UserId()) == userId) return player;
    }
    return nullptr;
  }
};

}  // namespace hv
