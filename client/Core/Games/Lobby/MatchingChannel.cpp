/*
 * Forwards the lobby's matching traffic to the scene's sender and the app's client service. Both
 * sends look up IRoomChannel first and finish without sending when it is gone, so sender_ is not
 * touched during shutdown. The reply streams and the uid pass through without that check.
 */
#include "Core/Games/Lobby/MatchingChannel.h"

#include "Base/ServiceLocator.h"
#include "Core/Room/Online/WSClientService.h"
#include "Core/Room/Socket/WSClientData.h"
#include "Core/Room/Socket/WSClientSender.h"

namespace hv {

engine::Task<void> RoomMatchingChannel::SendGroupMatching(WSMatchingType type, std::string groupId, std::string json) {
  // The app quitting: the channel went before the games (a view's end leaves its group).
  if (ServiceLocator::TryGet<IRoomChannel>() == nullptr) co_return;
  auto send = sender_->SendGroupMatching(type, std::move(groupId), std::move(json));
  co_await send;
}

engine::Task<void> RoomMatchingChannel::SendRoomMatching(WSMatchingType type, std::string json) {
  if (ServiceLocator::TryGet<IRoomChannel>() == nullptr) co_return;
  auto send = sender_->SendRoomMatching(type, std::move(json));
  co_await send;
}

engine::Observable<GroupMatchingData::Data> RoomMatchingChannel::OnGroupMessageObservable() const {
  return client_->OnGroupMessageObservable();
}

engine::Observable<RoomMatchingData::Data> RoomMatchingChannel::OnRoomMessageObservable() const {
  return client_->OnRoomMessageObservable();
}

// Read at each call and not kept, so a uid that changes after construction is picked up.
uint32_t RoomMatchingChannel::LocalUid() const { return WSClientData::UIDValue(); }

}  // namespace hv
