#pragma once
// IOnlineUsersManager: the table of remote players as the rest of the app reads it (the
// players' avatar positions, in the table's order, their pick-up effect, their user
// data, the count of users and the join and leave events). The online users table of
// the area scene implements it while the scene lives; outside a room nothing is bound
// and readers see no remote players.

#include "Base/ServiceLocator.h"

#include "engine/Math/Vector3.h"
#include "engine/Reactive/Observable.h"

#include <cstdint>
#include <string>
#include <vector>

namespace hv {

class IReaderUserData;

class IOnlinePlayer {
 public:
  virtual ~IOnlinePlayer() = default;
  virtual uint32_t UserId() const = 0;
  // The world position of the player's avatar.
  virtual engine::Vector3 AvatarPosition() const = 0;
  virtual void PlayGetItemEffect() = 0;
  // The player's user data (name, game values, voice state); none when not known.
  virtual const IReaderUserData* PlayerUserData() const { return nullptr; }
};

class IOnlineUsersManager : public virtual IServiceBase {
 public:
  // The players in the table's enumeration order; valid until the table changes.
  virtual std::vector<IOnlinePlayer*> OnlinePlayers() const = 0;

  // The player of a room-channel user id; none when absent.
  virtual IOnlinePlayer* FindOnlinePlayer(uint32_t userId) const {
    for (IOnlinePlayer* player : OnlinePlayers()) {
      if (player && player->UserId() == userId) return player;
    }
    return nullptr;
  }
  // The players that are users, not AI-driven characters.
  virtual int32_t CurrentOnlinePlayerCount() const { return static_cast<int32_t>(OnlinePlayers().size()); }
  // The count now, then every change.
  virtual engine::Observable<int32_t> OnUpdateOnlinePlayerCountAsObservable() const { return None<int32_t>(); }
  // A player after it was added to the table; a player before it leaves (its object still stands).
  virtual engine::Observable<IOnlinePlayer*> OnJoinSomeoneAsObservable() const { return None<IOnlinePlayer*>(); }
  virtual engine::Observable<IOnlinePlayer*> OnLeaveSomeoneAsObservable() const { return None<IOnlinePlayer*>(); }
  // Removes a player at once (after a block); an absent id is ignored.
  virtual void Leave(uint32_t /*userId*/) {}

 protected:
  template <class T>
  static engine::Observable<T> None() {
    return engine::Observable<T>::Create([](engine::Observer<T>) { return engine::Disposable(); });
  }
};

}  // namespace hv
