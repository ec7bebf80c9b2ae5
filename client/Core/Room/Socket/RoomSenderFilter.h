#pragma once
// RoomSenderFilter: whose records this client does not take, for the whole run: the
// users it blocked and the AI players it runs itself. Blocking is kept by account (the
// user id the server stamps on each relayed frame), so a blocked user stays blocked
// when it comes back with another per-launch uid.
//
//   auto* filter = hv::ServiceLocator::Get<hv::RoomSenderFilter>();
//   filter->NoteSender(uid, userId);      // the receiver, for every stamped frame
//   filter->BlockUid(uid);                 // the blocking dialog: blocks that uid's account
//
// Main thread only.

#include "Base/ServiceLocator.h"

#include <cstdint>
#include <set>
#include <unordered_map>

namespace hv {

class RoomSenderFilter final : public Service<RoomSenderFilter> {
 public:
  // Remembers the account the server stamped for a uid.
  void NoteSender(uint32_t uid, int64_t userId);
  // The account the server stamped for a uid; 0 while none has been seen.
  int64_t AccountOf(uint32_t uid) const {
    auto it = accounts_.find(uid);
    return it == accounts_.end() ? 0 : it->second;
  }
  // Blocks the account seen behind `uid`; the uid alone until that account is known.
  void BlockUid(uint32_t uid);
  void BlockUser(int64_t userId);
  bool IsBlocked(uint32_t uid, int64_t userId) const;

  void AddEnemyAIUid(uint32_t uid) { enemyAIUids_.insert(uid); }
  void RemoveEnemyAIUid(uint32_t uid) { enemyAIUids_.erase(uid); }
  void ClearEnemyAIUids() { enemyAIUids_.clear(); }
  bool IsEnemyAI(uint32_t uid) const { return enemyAIUids_.count(uid) != 0; }

 private:
  std::unordered_map<uint32_t, int64_t> accounts_;
  std::set<int64_t> blockedUsers_;
  std::set<uint32_t> blockedUids_;  // blocked before their account was seen
  std::set<uint32_t> enemyAIUids_;
};

}  // namespace hv
