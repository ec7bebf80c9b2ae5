#pragma once
// OvraWebSocketDatabase: the room channel's state and streams, shared by the connection
// (OvraWebSocket, which publishes) and WSClientService (which hands them out).
//
// Rooms are kept as given under their keys ("area" → the world's room) and compared
// without regard to case: outgoing frames carry them lower-cased and the server
// answers lower-cased.
//
// Main thread only.

#include "Base/ServiceLocator.h"
#include "Core/Records/Socket/RoomMatchingData.h"
#include "Core/Room/Socket/IRoomChannel.h"

#include "engine/Reactive/Disposable.h"
#include "engine/Reactive/ReactiveProperty.h"
#include "engine/Reactive/Subject.h"
#include "engine/Reactive/Unit.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace hv {

class OvraWebSocketDatabase final : public IDisposable {
 public:
  static constexpr const char* AreaRoomKey = "area";

  // Starts the one-second frame counter.
  OvraWebSocketDatabase();
  ~OvraWebSocketDatabase() override;

  const std::map<std::string, std::string>& CurrentRooms() const { return currentRooms_; }
  const std::string& HandleName() const { return handleName_; }
  void SetRoom(std::string key, std::string room);
  void SetHandleName(std::string hn) { handleName_ = std::move(hn); }
  // True when `room` is, without regard to case, the room of some key.
  bool IsCurrentRoom(std::string_view room) const;

  void IncrementReconnectCount() { reconnectCount_.SetValue(reconnectCount_.Value() + 1); }
  void IncrementReceivedPacketCount() { ++packetsPerSecond_; }
  void SetEchoResponseTime(int32_t ms) { echoResponseTime_.SetValue(ms); }

  engine::ReadOnlyReactiveProperty<int32_t> ReconnectCountProperty() const { return reconnectCount_.AsReadOnly(); }
  engine::ReadOnlyReactiveProperty<int32_t> EchoResponseTime() const { return echoResponseTime_.AsReadOnly(); }
  engine::ReadOnlyReactiveProperty<int32_t> Echo1ResponseTime() const { return echo1ResponseTime_.AsReadOnly(); }

  // Publishing side, for the connection.
  engine::Subject<engine::Unit>& OnOpenedSubject() { return onOpened_; }
  engine::Subject<engine::Unit>& OnClosedSubject() { return onClosed_; }
  engine::Subject<RoomChannelText>& OnMessageSubject() { return onMessage_; }
  engine::Subject<std::string>& OnTimeMessageSubject() { return onTimeMessage_; }
  engine::Subject<std::string>& OnNotificationSubject() { return onNotification_; }
  engine::Subject<std::string>& OnPushSubject() { return onPush_; }
  engine::Subject<int32_t>& OnReceivedPacketCountPerSecSubject() { return onPacketCount_; }
  engine::Subject<GroupMatchingData::Data>& OnGroupMessageSubject() { return onGroupMessage_; }
  engine::Subject<RoomMatchingData::Data>& OnRoomMessageSubject() { return onRoomMessage_; }

  // Stops the counter; the streams stay usable by their subscribers.
  void Dispose() override;

 private:
  std::map<std::string, std::string> currentRooms_{{AreaRoomKey, ""}};
  std::string handleName_;
  int32_t packetsPerSecond_ = 0;
  engine::ReactiveProperty<int32_t> reconnectCount_{0};
  engine::ReactiveProperty<int32_t> echoResponseTime_{0};
  engine::ReactiveProperty<int32_t> echo1ResponseTime_{0};
  engine::Subject<engine::Unit> onOpened_;
  engine::Subject<engine::Unit> onClosed_;
  engine::Subject<RoomChannelText> onMessage_;
  engine::Subject<std::string> onTimeMessage_;
  engine::Subject<std::string> onNotification_;
  engine::Subject<std::string> onPush_;
  engine::Subject<int32_t> onPacketCount_;
  engine::Subject<GroupMatchingData::Data> onGroupMessage_;
  engine::Subject<RoomMatchingData::Data> onRoomMessage_;
  engine::CompositeDisposable compositeDisposable_;
};

}  // namespace hv
