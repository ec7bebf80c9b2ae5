/*
 * Announces the room held by the shared WSClientData over the room channel and notes there when
 * the announcement has gone out. The timer and the channel's opened event both lead to
 * SendCurrentStatus, which reads the room anew each time, so a changed id goes out with the next
 * tick.
 */
#include "Core/Room/Socket/WSClient.h"

#include "Core/Room/Socket/IRoomChannel.h"
#include "Core/Room/Socket/WSClientSender.h"

#include "engine/Core/Debug.h"
#include "engine/Core/Exception.h"
#include "engine/Reactive/Operators.h"

namespace hv {

void WSClient::OnStart() {
  IRoomChannel* channel = channel_;
  if (channel == nullptr) throw engine::InvalidOperationException("WSClient: Construct must run before its start");
  SendStatusInterval();
  opened_.Set(channel->OnOpenedObservable().Subscribe([this](const engine::Unit&) {
    if (leaving_) return;
    engine::Debug::Log("room channel: presence announced again on the new connection");
    // The new connection has announced nothing yet, so IsPresentInRoom must be false until
    // Announce marks the room again.
    if (wsClientData_) wsClientData_->SetPresentRoom({});
    SendCurrentStatus();
  }));
  channel->ReconnectIfNeeded().Forget();
}

void WSClient::OnDestroy() {
  timer_.Set({});
  opened_.Set({});
}

void WSClient::SendCurrentStatus() {
  const std::string room = wsClientData_ ? wsClientData_->RoomID() : std::string();
  // Logged when the room changes, not at each tick.
  if (room != announcedRoom_ && !room.empty()) {
    engine::Debug::Log("room channel: presence in room '{}' as uid {}", room, WSClientData::UIDValue());
  }
  announcedRoom_ = room;
  Announce(channel_, wsClientData_, room).Forget();
}

// Static and with its own share of the data, so it uses nothing of the component after the wait.
engine::Task<void> WSClient::Announce(IRoomChannel* channel, std::shared_ptr<WSClientData> data, std::string room) {
  auto status = WSClientSender::SendStatus(channel, "area", room);
  co_await status;
  // Only a channel that is up has taken the frame; at quit it may have gone meanwhile.
  IRoomChannel* live = ServiceLocator::TryGet<IRoomChannel>();
  if (data && !room.empty() && live != nullptr && live->IsAlive()) {
    data->SetPresentRoom(std::move(room));
  }
}

void WSClient::SendStatusInterval() {
  SendCurrentStatus();
  if (leaving_) return;
  timer_.Set(engine::Observables::Interval(StatusIntervalSeconds).Subscribe([this](int64_t) { SendCurrentStatus(); }));
}

engine::Task<void> WSClient::PreLoadNextAreaProcess() {
  leaving_ = true;
  announcedRoom_.clear();
  if (wsClientData_) wsClientData_->SetPresentRoom({});
  // Both sources are stopped before the empty room is sent: a later tick or reconnect would
  // announce a room again.
  timer_.Set({});
  opened_.Set({});
  auto leave = WSClientSender::SendStatus(channel_, "area", "");
  co_await leave;
}

}  // namespace hv
