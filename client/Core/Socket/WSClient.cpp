/*
 * Announces the user's room on a repeating timer and again when the channel reopens. Leaving for
 * the next area first stops both and then sends an empty room as the last status.
 */
#include "Core/Socket/WSClient.h"

#include "Core/Socket/IRoomChannel.h"
#include "Core/Socket/WSClientSender.h"

#include "engine/Core/Debug.h"
#include "engine/Reactive/Operators.h"

namespace hv {

void WSClient::OnStart() {
  SendStatusInterval();
  opened_.Set(ServiceLocator::Get<IRoomChannel>()->OnOpenedObservable().Subscribe([this](const engine::Unit&) {
    if (leaving_) return;
    engine::Debug::Log("room channel: presence announced again on the new connection");
    SendCurrentStatus();
  }));
  ServiceLocator::Get<IRoomChannel>()->ReconnectIfNeeded().Forget();
}

void WSClient::OnDestroy() {
  timer_.Set({});
  opened_.Set({});
}

void WSClient::SendCurrentStatus() {
  const std::string room = wsClientData_ ? wsClientData_->RoomID() : std::string();
  if (room != announcedRoom_ && !room.empty()) {
    engine::Debug::Log("room channel: presence in room '{}' as uid {}", room, WSClientData::UIDValue());
  }
  // Remembered so the log above names a room when it changes, not on each timer tick.
  announcedRoom_ = room;
  WSClientSender::SendStatus("area", room).Forget();
}

void WSClient::SendStatusInterval() {
  SendCurrentStatus();
  if (leaving_) return;
  timer_.Set(engine::Observables::Interval(StatusIntervalSeconds).Subscribe([this](int64_t) { SendCurrentStatus(); }));
}

engine::Task<void> WSClient::PreLoadNextAreaProcess() {
  // Set before the send below is awaited, so that a connection opening meanwhile does not put the
  // user back in the room.
  leaving_ = true;
  announcedRoom_.clear();
  timer_.Set({});
  opened_.Set({});
  auto leave = WSClientSender::SendStatus("area", "");
  co_await leave;
}

}  // namespace hv
