/*
 * Learns which account stands behind a uid and turns blocks on uids into blocks on accounts,
 * whichever of the two is seen first.
 */
#include "Core/Room/Socket/RoomSenderFilter.h"

namespace hv {

void RoomSenderFilter::NoteSender(uint32_t uid, int64_t userId) {
  if (uid == 0 || userId == 0) return;
  accounts_[uid] = userId;
  // Uid 7 blocked early and then stamped with account 70 blocks 70, so uid 9 of account 70 is
  // refused too.
  if (blockedUids_.count(uid)) blockedUsers_.insert(userId);
}

void RoomSenderFilter::BlockUid(uint32_t uid) {
  auto it = accounts_.find(uid);
  if (it != accounts_.end()) {
    blockedUsers_.insert(it->second);
  } else {
    blockedUids_.insert(uid);
  }
}

void RoomSenderFilter::BlockUser(int64_t userId) {
  if (userId != 0) blockedUsers_.insert(userId);
}

bool RoomSenderFilter::IsBlocked(uint32_t uid, int64_t userId) const {
  if (userId != 0 && blockedUsers_.count(userId)) return true;
  return blockedUids_.count(uid) != 0;
}

}  // namespace hv
