#pragma once
// WSClientService: the room channel, app-wide, and the only door to it; it is what
// IRoomChannel is bound to. Once the server's domain list and the current world's
// socket address are known it creates the connection (OvraWebSocket), sends an echo
// every second while the channel is alive and checks every five seconds whether to
// reconnect (taking the address fresh from the world information each time).
//
//   auto* channel = hv::ServiceLocator::Get<hv::IRoomChannel>();
//   channel->OnMessageObservable().Subscribe([this](const hv::RoomChannelText& t) { ... }).AddTo(this);
//   auto send = channel->SendNoDelay(room, hn, recordText);
//   const bool sent = co_await send;     // handed over, or dropped while not alive
//
// Sends never queue: while the channel is not alive they are dropped (and say so).
// Callers that must not lose data wait for IsAlive() first. Rooms are kept as given
// (CurrentRooms) and compared without regard to case.
//
// Streams and values are published on the main thread; the relayed texts straight from
// the socket's delivery in the Input phase. Main thread only, except IsAlive(), which
// any thread may ask.

#include "Base/ServiceLocator.h"
#include "Core/Records/Server/Domain.h"
#include "Core/Records/Server/DomainService.h"
#include "Core/Records/Socket/RoomMatchingData.h"
#include "Core/Room/Online/OvraWebSocket.h"
#include "Core/Room/Online/OvraWebSocketDatabase.h"
#include "Core/Room/Socket/IRoomChannel.h"
#include "Core/Services/Notification/QKNotificationService.h"

#include "engine/Async/Task.h"
#include "engine/Reactive/Observable.h"
#include "engine/Reactive/ReactiveProperty.h"
#include "engine/Reactive/Unit.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace hv {

class WSClientService : public BehaviourService<WSClientService>, public IRoomChannel {
 public:
  // The server clock needs the channel to be made: it is made at the channel's first
  // read of the time, and then hands itself in.
  using Dependencies = engine::Deps<AppService<DomainService>, AppService<QKNotificationService>,
                                    DeferredAppService<IUnixtimeService>>;
  // Starts waiting for the domains and the socket address.
  void Construct(DomainService* domains, QKNotificationService* notifications,
                 DeferredAppService<IUnixtimeService> clock);
  void SetServerClock(IUnixtimeService* clock) { clock_ = clock; }

  static constexpr double EchoIntervalSeconds = 1.0;
  static constexpr double ReconnectCheckIntervalSeconds = 5.0;
  // After the server closed a connection that had been up for a check period, the
  // heartbeat's tick tries to reconnect too, for this long: a server restarted on its
  // port is rejoined within about a second, not at a check up to 5 s after it is back.
  // A connection that went down sooner gets the 5-second check alone, so a server that
  // closes every connection it takes is not asked more often than that.
  static constexpr double QuickReconnectSeconds = 10.0;
  static constexpr const char* DefaultBatchAction = "bmsg";

  /* SENDS: each completes once the frame is handed to the socket (true), or at once
     when nothing is sent (false). Every text must be a real text (empty where there is
     nothing). */
  // The batch of a send tick: the world's socket action type, "bmsg" when it names none.
  engine::Task<bool> Send(std::string room, std::string hn, std::string data) override;
  // One record at once ("msg").
  engine::Task<bool> SendNoDelay(std::string room, std::string hn, std::string data) override;
  // "dm" to one user: the room is the target uid in decimal.
  engine::Task<bool> SendDirectMessage(uint32_t toUid, std::string hn, std::string data) override;
  engine::Task<bool> SendTextChat(std::string room, std::string hn, std::string data) override;
  // "time" with this clock text; no room, no handle.
  engine::Task<void> SendTimeRequest(std::string data);
  // Stores room under roomKey and hn as the handle first, even when nothing can be sent;
  // then sends "status" with the room lower-cased. areaID goes into no field.
  engine::Task<void> SendStatus(std::string roomKey, std::string room, std::string hn, int32_t userID,
                                std::string userName, std::string areaID, std::string areaName,
                                AppEnvironment env) override;
  // The lobby's matching frames ("group-matching", "room-matching"); data is the
  // GroupMatchingData::Data of (type, groupId, json). Replies arrive on the two
  // matching observables.
  engine::Task<void> SendGroupMatching(std::string room, std::string hn, std::string type, std::string groupId,
                                       std::string json) override;
  engine::Task<void> SendRoomMatching(std::string room, std::string hn, std::string type, std::string json) override;

  /* STATE */
  // False until the connection exists; then the connection's liveness. Any thread.
  bool IsAlive() const override;
  // The server clock (IUnixtimeService), Unix milliseconds.
  int64_t ServerTimeMs() const override;
  // IsAlive as a function that any thread may call and keep: it reads the channel's
  // shared liveness, so it stays safe to call after the service is gone.
  std::function<bool()> LivenessProbe() const;
  // Moves the channel to the current world's socket address unless it is there and alive.
  engine::Task<void> ReconnectIfNeeded() override;
  bool IsInitialized() const { return isInitialized_; }
  // The joined rooms by key ("area" → the world's room), as given. Empty of connection
  // state: it holds {"area": ""} until a status stores a room.
  const std::map<std::string, std::string>& CurrentRooms() const { return database_->CurrentRooms(); }
  const std::string& HandleName() const { return database_->HandleName(); }
  // The connection's address; empty before the connection exists.
  std::string WebSocketUri() const;

  /* STREAMS AND VALUES */
  engine::ReadOnlyReactiveProperty<int32_t> ReconnectCountProperty() const { return database_->ReconnectCountProperty(); }
  engine::ReadOnlyReactiveProperty<int32_t> EchoResponseTime() const { return database_->EchoResponseTime(); }
  engine::ReadOnlyReactiveProperty<int32_t> Echo1ResponseTime() const { return database_->Echo1ResponseTime(); }
  engine::Observable<engine::Unit> OnOpenedObservable() const override {
    return database_->OnOpenedSubject().AsObservable();
  }
  engine::Observable<engine::Unit> OnClosedObservable() const override {
    return database_->OnClosedSubject().AsObservable();
  }
  // Each record or batch text of the joined rooms' "bmsg", "msg" and "chat" frames and
  // of "dm" frames, with the server's sender stamp and operator mark.
  engine::Observable<RoomChannelText> OnMessageObservable() const override {
    return database_->OnMessageSubject().AsObservable();
  }
  engine::Observable<std::string> OnTimeMessageObservable() const { return database_->OnTimeMessageSubject().AsObservable(); }
  // The whole text of each "notification" frame (the server's own; relayed records
  // that merely contain the word are not one).
  engine::Observable<std::string> OnNotificationObservable() const {
    return database_->OnNotificationSubject().AsObservable();
  }
  // The whole text of each "push" frame: the development server's push messages.
  engine::Observable<std::string> OnPushObservable() const { return database_->OnPushSubject().AsObservable(); }
  engine::Observable<int32_t> OnReceivedPacketCountPerSecObservable() const {
    return database_->OnReceivedPacketCountPerSecSubject().AsObservable();
  }
  engine::Observable<GroupMatchingData::Data> OnGroupMessageObservable() const {
    return database_->OnGroupMessageSubject().AsObservable();
  }
  engine::Observable<RoomMatchingData::Data> OnRoomMessageObservable() const {
    return database_->OnRoomMessageSubject().AsObservable();
  }

  // The connection's time-outs, for tests; applies to a connection made afterwards.
  void SetConnectionOptions(OvraWebSocketOptions options) { options_ = options; }

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  engine::Task<void> InitializeAsync();
  engine::Task<bool> SendAction(std::string action, std::string room, std::string hn, std::string data);
  void OnEchoTick();
  engine::Task<void> OnReconnectTick();
  void OnChannelClosed();
  static std::string CurrentSocketAddress();
  IUnixtimeService& Clock() const;

  DomainService* domains_ = nullptr;
  QKNotificationService* notifications_ = nullptr;
  IUnixtimeService* clock_ = nullptr;
  DeferredAppService<IUnixtimeService> madeClock_;

  std::unique_ptr<OvraWebSocketDatabase> database_ = std::make_unique<OvraWebSocketDatabase>();
  std::unique_ptr<OvraWebSocket> ovraWebSocket_;
  OvraWebSocketOptions options_;
  bool isInitialized_ = false;
  // Frame-clock seconds: when the connection opened (negative while none is open), and
  // until when the heartbeat's tick reconnects.
  double openedAt_ = -1;
  double quickReconnectUntil_ = -1;
  // Made with the service, so that IsAlive needs no lock; false until a connection opens.
  std::shared_ptr<ChannelLiveness> liveness_;
};

}  // namespace hv

HV_DECLARE_TYPE_NAME(hv::WSClientService, "Halvern.OvraCore.WSClientService", "WSClientService")
