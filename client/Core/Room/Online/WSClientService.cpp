/*
 * Brings up the room channel once a domain and a socket address are known, then keeps it up with
 * two timers. What the connection reports arrives through the subjects of database_, where opens
 * and closes steer how eagerly a lost channel is retried. Most sends choose an action text and
 * pass through SendAction; the echo and the status go to the socket directly. A null
 * ovraWebSocket_ means "not made yet" or "already destroyed", so code that may run at either time
 * tests it first.
 */
#include "Core/Room/Online/WSClientService.h"

#include "Core/Records/Server/DomainService.h"
#include "Core/Services/Notification/QKNotificationService.h"
#include "Core/Services/User/AreaInformationService.h"

#include "engine/Async/Waits.h"
#include "engine/Core/Debug.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Data/RecordJson.h"
#include "engine/Reactive/Operators.h"

namespace hv {

// Gives the same empty text for no world and for a world without a socket; callers read it as
// "nowhere to connect yet".
std::string WSClientService::CurrentSocketAddress() {
  auto info = AreaInformationService::CurrentWorldInfo();
  return info && info->has_socket() ? info->socket().ws() : std::string();
}

// InitializeAsync uses liveness_ without a check, so it has to exist before both waits there are
// over.
void WSClientService::OnCreate() {
  liveness_ = std::make_shared<ChannelLiveness>();
  // The room channel's road of notifications: each server frame, whole.
  database_->OnNotificationSubject()
      .Subscribe([this](const std::string& text) {
        notifications_->OnReceiveMessage(text, NotificationSource::WebSocket);
      })
      .AddTo(this);
  database_->OnOpenedSubject()
      .Subscribe([this](engine::Unit) {
        // A value of zero or more marks the connection as open for OnChannelClosed. Clearing the
        // quick window as well keeps a new connection that soon drops from using up what was left
        // of the old one.
        openedAt_ = engine::FrameLoop::Current().Time().realtimeSinceStartup;
        quickReconnectUntil_ = -1;
      })
      .AddTo(this);
  database_->OnClosedSubject().Subscribe([this](engine::Unit) { OnChannelClosed(); }).AddTo(this);
}

// The fields are set before InitializeAsync starts, because it reads domains_ and the clock.
void WSClientService::Construct(DomainService* domains, QKNotificationService* notifications,
                                DeferredAppService<IUnixtimeService> clock) {
  madeClock_ = clock;
  domains_ = domains;
  notifications_ = notifications;
  InitializeAsync().Forget();
}

IUnixtimeService& WSClientService::Clock() const {
  // Made first, the channel has no clock until one is made; the first read makes it,
  // as it always did, and the clock then hands itself in.
  return clock_ != nullptr ? *clock_ : *madeClock_.Get();
}

void WSClientService::OnChannelClosed() {
  // A failed attempt reports a close too; it had not opened.
  if (openedAt_ < 0) return;
  const double now = engine::FrameLoop::Current().Time().realtimeSinceStartup;
  // Opened at 100 s and closed at 106 s, the connection lasted 6 s, so quick retries run until 116
  // s. Closed at 103 s, it opens no window.
  if (now - openedAt_ >= ReconnectCheckIntervalSeconds) quickReconnectUntil_ = now + QuickReconnectSeconds;
  // With the mark cleared, the closes reported by failed retries return early above and cannot
  // push the window further out.
  openedAt_ = -1;
}

engine::Task<void> WSClientService::InitializeAsync() {
  // Ties both waits to the service's life, since their conditions read its state.
  const engine::CancellationToken ct = DestroyToken();
  auto domains = engine::WaitUntil([this] { return domains_->IsDomainAvailable(); }, ct);
  co_await domains;
  auto address = engine::WaitUntil([] { return !CurrentSocketAddress().empty(); }, ct);
  co_await address;

  // The liveness gets its time source before the socket that shares it is made. This read may be
  // the one that makes the clock.
  liveness_->SetTime(Clock().Reading());
  ovraWebSocket_ = std::make_unique<OvraWebSocket>(options_, liveness_);
  ovraWebSocket_->Initialize(CurrentSocketAddress(), database_.get());
  // Says that the connection object exists, not that it is open; IsAlive() tells that.
  isInitialized_ = true;
  // The timers start only now, so their ticks count from this moment and not from the open. A
  // close can therefore fall anywhere between two 5-second checks.
  engine::Observables::Interval(EchoIntervalSeconds).Subscribe([this](int64_t) { OnEchoTick(); }).AddTo(this);
  engine::Observables::Interval(ReconnectCheckIntervalSeconds)
      .Subscribe([this](int64_t) { OnReconnectTick().Forget(); })
      .AddTo(this);
}

void WSClientService::OnEchoTick() {
  // Outside a quick window quickReconnectUntil_ is -1 or already past, so the test below fails and
  // the retry is left to the 5-second check.
  if (!IsAlive()) {
    // The heartbeat pauses until a reconnect brings the channel back.
    if (engine::FrameLoop::Current().Time().realtimeSinceStartup < quickReconnectUntil_) OnReconnectTick().Forget();
    return;
  }
  const int64_t now = Clock().UnixtimeMsecOnServer();
  const auto& rooms = database_->CurrentRooms();
  // Until a status stores a room under this key, the echo goes out with an empty room.
  auto area = rooms.find(OvraWebSocketDatabase::AreaRoomKey);
  ovraWebSocket_->SendMessage("echo", area == rooms.end() ? std::string() : area->second, database_->HandleName(),
                              std::to_string(now))
      .Forget();
}

engine::Task<void> WSClientService::OnReconnectTick() {
  if (!ovraWebSocket_ || IsAlive()) co_return;
  const std::string address = CurrentSocketAddress();
  if (address.empty()) co_return;
  ovraWebSocket_->SetWebSocketUri(address);
  auto reconnecting = ovraWebSocket_->ReconnectAsync();
  co_await reconnecting;
}

// Unlike the periodic check, this also replaces a living connection when the world names another
// address.
engine::Task<void> WSClientService::ReconnectIfNeeded() {
  if (!ovraWebSocket_) co_return;
  const std::string address = CurrentSocketAddress();
  if (address.empty()) co_return;
  // Addresses compare as plain text, so another spelling of the same server counts as a move.
  if (address == ovraWebSocket_->WebSocketUri() && IsAlive()) co_return;
  // Lets an attempt under way finish first. The wait also ends when the connection is gone, hence
  // the second null check after it.
  auto idle = engine::WaitUntil([this] { return !ovraWebSocket_ || !ovraWebSocket_->IsConnecting(); }, DestroyToken());
  co_await idle;
  if (!ovraWebSocket_) co_return;
  ovraWebSocket_->SetWebSocketUri(address);
  auto reconnecting = ovraWebSocket_->ReconnectAsync();
  co_await reconnecting;
}

// Resetting the pointer is what makes later sends and reconnects return at once.
void WSClientService::OnDestroy() {
  if (ovraWebSocket_) {
    ovraWebSocket_->Dispose();
    ovraWebSocket_.reset();
  }
  // Subscribers keep their streams; only the counter stops.
  database_->Dispose();
  // Probes handed out earlier share this object and may outlive the service; closing it makes them
  // answer false.
  if (liveness_) liveness_->SetOpen(false);
}

bool WSClientService::IsAlive() const { return liveness_ && liveness_->IsAlive(OvraWebSocket::ReconnectThresholdTimeMs); }

// Captures the shared liveness and not the service. A probe taken before OnCreate holds null and
// stays false.
std::function<bool()> WSClientService::LivenessProbe() const {
  return [liveness = liveness_] { return liveness && liveness->IsAlive(OvraWebSocket::ReconnectThresholdTimeMs); };
}

std::string WSClientService::WebSocketUri() const { return ovraWebSocket_ ? ovraWebSocket_->WebSocketUri() : std::string(); }

int64_t WSClientService::ServerTimeMs() const { return Clock().UnixtimeMsecOnServer(); }

// The texts are taken by value so that the coroutine owns them while it is suspended.
engine::Task<bool> WSClientService::SendAction(std::string action, std::string room, std::string hn, std::string data) {
  if (!ovraWebSocket_) co_return false;
  auto sending = ovraWebSocket_->SendMessage(std::move(action), std::move(room), std::move(hn), std::move(data));
  co_return co_await sending;
}

// Needs a current world even though the room is given, because the world names the action: "msg"
// is sent as "msg", an empty one as "bmsg".
engine::Task<bool> WSClientService::Send(std::string room, std::string hn, std::string data) {
  auto info = AreaInformationService::CurrentWorldInfo();
  if (!info || !info->has_socket()) co_return false;  // no world, no room to send to
  std::string action = info->socket().actiontype();
  if (action.empty()) action = DefaultBatchAction;
  auto sending = SendAction(std::move(action), std::move(room), std::move(hn), std::move(data));
  co_return co_await sending;
}

engine::Task<bool> WSClientService::SendNoDelay(std::string room, std::string hn, std::string data) {
  return SendAction("msg", std::move(room), std::move(hn), std::move(data));
}

// Uid 2002 becomes the room "2002".
engine::Task<bool> WSClientService::SendDirectMessage(uint32_t toUid, std::string hn, std::string data) {
  return SendAction("dm", std::to_string(toUid), std::move(hn), std::move(data));
}

engine::Task<bool> WSClientService::SendTextChat(std::string room, std::string hn, std::string data) {
  return SendAction("chat", std::move(room), std::move(hn), std::move(data));
}

// The result is dropped, so a caller cannot tell whether the request went out.
engine::Task<void> WSClientService::SendTimeRequest(std::string data) {
  auto sending = SendAction("time", std::string(), std::string(), std::move(data));
  co_await sending;
}

engine::Task<void> WSClientService::SendStatus(std::string roomKey, std::string room, std::string hn, int32_t userID,
                                               std::string userName, std::string areaID, std::string areaName,
                                               AppEnvironment env) {
  // room and hn are copied here because the send below still moves from them. The echo later reads
  // both back from database_.
  database_->SetRoom(std::move(roomKey), room);
  database_->SetHandleName(hn);
  if (!ovraWebSocket_) co_return;
  auto sending = ovraWebSocket_->SendStatusMessage("status", std::move(room), std::move(hn), userID,
                                                   std::move(userName), std::move(areaID), std::move(areaName),
                                                   AppEnvironmentExtension::ToString(env));
  co_await sending;
}

engine::Task<void> WSClientService::SendGroupMatching(std::string room, std::string hn, std::string type,
                                                      std::string groupId, std::string json) {
  // Type, group id and json travel as one JSON text in the data field.
  std::string data = engine::RecordJson::ToJson(GroupMatchingData::Data(std::move(type), std::move(groupId), std::move(json)));
  auto sending = SendAction("group-matching", std::move(room), std::move(hn), std::move(data));
  co_await sending;
}

engine::Task<void> WSClientService::SendRoomMatching(std::string room, std::string hn, std::string type,
                                                     std::string json) {
  // Shares the group record, with the group id left empty.
  std::string data = engine::RecordJson::ToJson(GroupMatchingData::Data(std::move(type), std::string(), std::move(json)));
  auto sending = SendAction("room-matching", std::move(room), std::move(hn), std::move(data));
  co_await sending;
}

}  // namespace hv
