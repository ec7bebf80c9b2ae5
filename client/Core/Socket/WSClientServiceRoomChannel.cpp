/*
 * Forwards the records' calls to the bound services and turns their messages into the shape the
 * receiver reads. The object holds no state: each call looks the service up anew, and the sends
 * start the service's task and wait for it. The sends that return bool add the liveness they saw
 * beforehand.
 */
#include "Core/Socket/WSClientServiceRoomChannel.h"

#include "Core/Service/Download/IUnixtimeService.h"
#include "Core/Service/Online/WSClientService.h"

#include "engine/Reactive/Operators.h"

namespace hv {

// A WSClientService has to be bound before any call here, because the lookup's result is
// dereferenced at once.
WSClientService& WSClientServiceRoomChannel::Service() { return *ServiceLocator::Get<WSClientService>(); }

bool WSClientServiceRoomChannel::IsAlive() const { return Service().IsAlive(); }

int64_t WSClientServiceRoomChannel::ServerTimeMs() const {
  return ServiceLocator::Get<IUnixtimeService>()->UnixtimeMsecOnServer();
}

engine::Task<bool> WSClientServiceRoomChannel::Send(std::string room, std::string hn, std::string data) {
  // Read before the send, because the connection can change while it is awaited. Alive at the call
  // and closed during the wait still answers true; closed at the call and reopened meanwhile
  // answers false.
  const bool alive = IsAlive();
  auto send = Service().Send(std::move(room), std::move(hn), std::move(data));
  co_await send;
  co_return alive;
}

engine::Task<bool> WSClientServiceRoomChannel::SendNoDelay(std::string room, std::string hn, std::string data) {
  const bool alive = IsAlive();
  auto send = Service().SendNoDelay(std::move(room), std::move(hn), std::move(data));
  co_await send;
  co_return alive;
}

engine::Task<bool> WSClientServiceRoomChannel::SendDirectMessage(uint32_t toUid, std::string hn, std::string data) {
  const bool alive = IsAlive();
  auto send = Service().SendDirectMessage(toUid, std::move(hn), std::move(data));
  co_await send;
  co_return alive;
}

engine::Task<bool> WSClientServiceRoomChannel::SendTextChat(std::string room, std::string hn, std::string data) {
  const bool alive = IsAlive();
  auto send = Service().SendTextChat(std::move(room), std::move(hn), std::move(data));
  co_await send;
  co_return alive;
}

engine::Task<void> WSClientServiceRoomChannel::SendStatus(std::string roomKey, std::string room, std::string hn,
                                                          int32_t userID, std::string userName, std::string areaID,
                                                          std::string areaName, AppEnvironment env) {
  // The parameters are taken by value, so the coroutine owns the strings and can move them on
  // after the caller's have gone.
  auto send = Service().SendStatus(std::move(roomKey), std::move(room), std::move(hn), userID, std::move(userName),
                                   std::move(areaID), std::move(areaName), env);
  co_await send;
}

engine::Task<void> WSClientServiceRoomChannel::SendGroupMatching(std::string room, std::string hn, std::string type,
                                                                 std::string groupId, std::string json) {
  auto send = Service().SendGroupMatching(std::move(room), std::move(hn), std::move(type), std::move(groupId),
                                          std::move(json));
  co_await send;
}

engine::Task<void> WSClientServiceRoomChannel::SendRoomMatching(std::string room, std::string hn, std::string type,
                                                                std::string json) {
  auto send = Service().SendRoomMatching(std::move(room), std::move(hn), std::move(type), std::move(json));
  co_await send;
}

engine::Task<void> WSClientServiceRoomChannel::ReconnectIfNeeded() {
  auto reconnect = Service().ReconnectIfNeeded();
  co_await reconnect;
}

engine::Observable<RoomChannelText> WSClientServiceRoomChannel::OnMessageObservable() const {
  return Service().OnChannelMessageObservable().Select([](const RoomChannelMessage& message) {
    // A message without a sender stamp goes on with 0 in place of the missing number: stamps 7 and
    // 70 stay 7 and 70, none at all gives 0 and 0. A subscriber therefore cannot tell a missing
    // stamp from a zero one.
    return RoomChannelText{message.data, message.senderUid.value_or(0), message.senderUserId.value_or(0), message.fromOperator};
  });
}

engine::Observable<engine::Unit> WSClientServiceRoomChannel::OnOpenedObservable() const {
  return Service().OnOpenedObservable();
}

engine::Observable<engine::Unit> WSClientServiceRoomChannel::OnClosedObservable() const {
  return Service().OnClosedObservable();
}

}  // namespace hv
