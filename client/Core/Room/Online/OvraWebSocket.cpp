#include "Core/Room/Online/OvraWebSocket.h"

#include "Core/Records/Server/ApiParameter.h"

#include "engine/Async/Waits.h"
#include "engine/Core/Exception.h"
#include "engine/Core/Debug.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Data/RecordJson.h"

#include "socket-message.pb.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>

namespace hv {

namespace {

engine::Task<void> CloseQuietly(engine::Task<void> closing) {
  try {
    co_await closing;
  } catch (const std::exception&) {
  }
}

std::string Lower(std::string text) {
  for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::optional<int64_t> ParseInt64(std::string_view text) {
  int64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

template <class Request>
std::string FourMemberFrame(const std::string& action, const std::string& room, const std::string& hn,
                            const std::string& data) {
  Request request;
  request.set_action(action);
  request.set_room(room);
  request.set_hn(hn);
  request.set_data(data);
  return RoomChannelFrames::Write(request);
}

double RealtimeNow() { return engine::FrameLoop::Current().Time().realtimeSinceStartup; }

// A coroutine that awaited the socket is resumed from inside the socket's own event
// delivery; were its reference the last one, the socket would be destroyed under it.
// The reference goes with the posted work instead, once that delivery has returned.
void ReleaseLater(std::shared_ptr<engine::WebSocket> socket) {
  if (socket) engine::FrameLoop::Current().Post([socket = std::move(socket)] {});
}

}  // namespace

OvraWebSocket::OvraWebSocket(OvraWebSocketOptions options, std::shared_ptr<ChannelLiveness> liveness)
    : options_(options), liveness_(std::move(liveness)) {
  if (!liveness_ || !liveness_->HasTime()) throw engine::ArgumentException("OvraWebSocket: a liveness with its time");
}

OvraWebSocket::~OvraWebSocket() { Dispose(); }

void OvraWebSocket::Initialize(std::string webSocketUri, OvraWebSocketDatabase* database) {
  database_ = database;
  SetWebSocketUri(std::move(webSocketUri));
  // The engine socket drains its queue in every frame's Input phase on its own.
  ConnectAsync().Forget();
}

void OvraWebSocket::SetWebSocketUri(std::string webSocketUri) {
  webSocketUri_ = std::move(webSocketUri);
  liveness_->SetLastEcho(NowMs());
}

engine::Task<void> OvraWebSocket::ConnectAsync() {
  if (webSocket_ || disposed_) co_return;
  std::shared_ptr<engine::WebSocket> socket;
  try {
    socket = std::make_shared<engine::WebSocket>(webSocketUri_);
    socket->SetDeliveryLimits({options_.framesPerDispatch, options_.backlogBytes});
    const std::string token = ApiParameter::GetValue(ApiParameter::AtokenKey);
    if (!token.empty()) socket->SetHandshakeHeader("Authorization", "Bearer " + token);
  } catch (const std::exception& e) {
    engine::Debug::LogWarning("room channel: cannot connect to '{}': {}", webSocketUri_, e.what());
    database_->OnClosedSubject().OnNext();
    co_return;
  }
  isConnecting_ = true;
  webSocket_ = socket;
  socketListeners_.Add(socket->AddOpenListener([this] { OnOpen(); }));
  socketListeners_.Add(socket->AddMessageListener([this](std::span<const uint8_t> bytes) { OnMessage(bytes); }));
  socketListeners_.Add(socket->AddErrorListener([this](const std::string& message) { OnError(message); }));
  socketListeners_.Add(socket->AddCloseListener([this](int code) { OnClose(code); }));
  engine::Debug::Log("room channel: connecting to {}", webSocketUri_);
  const engine::CancellationToken ct = cts_.Token();
  try {
    auto connecting = socket->Connect(options_.connectTimeout, ct);
    co_await connecting;
  } catch (const engine::OperationCanceledException&) {
    // Disposed: nothing of this object may be touched.
  } catch (const std::exception& e) {
    // The error and close events that follow end the attempt.
    engine::Debug::LogWarning("room channel: connection to {} failed: {}", socket->Url(), e.what());
  }
  ReleaseLater(std::move(socket));
}

void OvraWebSocket::OnOpen() {
  isConnecting_ = false;
  liveness_->SetLastEcho(NowMs());
  liveness_->SetOpen(true);
  firstEchoLogged_ = false;
  engine::Debug::Log("room channel: connected to {}", webSocketUri_);
  database_->OnOpenedSubject().OnNext();
}

void OvraWebSocket::OnClose(int closeCode) {
  engine::Debug::Log("room channel: connection closed ({})", closeCode);
  DropConnection();
  database_->OnClosedSubject().OnNext();
}

void OvraWebSocket::OnError(const std::string& errorMessage) {
  engine::Debug::LogWarning("room channel: {}", errorMessage);
  isConnecting_ = false;
  DisconnectAsync().Forget();
}

void OvraWebSocket::DropConnection() {
  liveness_->SetOpen(false);
  isConnecting_ = false;
  socketListeners_.Clear();
  webSocket_.reset();
}

engine::Task<void> OvraWebSocket::DisconnectAsync() {
  std::shared_ptr<engine::WebSocket> socket = webSocket_;
  if (!socket) co_return;
  liveness_->SetOpen(false);
  // Ends with the close event, or drops the connection after the time-out.
  auto closing = socket->Close(1000, options_.closeTimeout);
  try {
    co_await closing;
  } catch (const std::exception& e) {
    engine::Debug::LogDebug("room channel: close: {}", e.what());
  }
  ReleaseLater(std::move(socket));
}

engine::Task<void> OvraWebSocket::ReconnectAsync() {
  if (isConnecting_ || disposed_) co_return;
  database_->IncrementReconnectCount();
  engine::Debug::Log("room channel: reconnecting to {} (attempt {})", webSocketUri_,
                     database_->ReconnectCountProperty().Value());
  const std::shared_ptr<engine::WebSocket> old = webSocket_;
  const engine::CancellationToken ct = cts_.Token();  // outlives this object
  auto closing = DisconnectAsync();
  co_await closing;
  if (ct.IsCancellationRequested()) co_return;  // disposed while closing: this is gone
  if (old) {
    // The close report normally comes with the close; a socket that never reports it
    // is given up after the close time-out, so a reconnect is never held up for ever.
    const double deadline = RealtimeNow() + std::chrono::duration<double>(options_.closeTimeout).count() + 1.0;
    auto gone = engine::WaitUntil([this, old, deadline] { return webSocket_ != old || RealtimeNow() >= deadline; }, ct);
    co_await gone;
    if (webSocket_ == old) {
      engine::Debug::LogWarning("room channel: the old connection never reported its close; dropping it");
      OnClose(1006);
    }
  }
  // Another reconnect that waited for the same close may have connected already.
  if (webSocket_) co_return;
  auto connecting = ConnectAsync();
  co_await connecting;
}

engine::Task<bool> OvraWebSocket::SendMessage(std::string action, std::optional<std::string> room, std::string hn,
                                              std::string data) {
  if (room) room = Lower(std::move(*room));
  if (!webSocket_ || isConnecting_ || !IsAlive()) co_return false;
  std::string text;
  if (action == "echo") {
    socket::EchoRequest request;
    request.set_action(action);
    request.set_room(room.value_or(""));
    request.set_hn(hn);
    request.set_data(data);
    text = RequestToJson(request);
  } else if (action == "time") {
    socket::TimeRequest request;
    request.set_action(action);
    request.set_data(data);
    text = RequestToJson(request);
  } else if (action == "chat" || action == "msg" || action == "group-matching" || action == "room-matching") {
    text = FourMemberFrame<socket::MessageRequest>(action, room.value_or(""), hn, data);
  } else if (action == "dm") {
    text = FourMemberFrame<socket::DirectMessageRequest>(action, room.value_or(""), hn, data);
  } else if (action == "bmsg") {
    text = FourMemberFrame<socket::BatchMessageRequest>(action, room.value_or(""), hn, data);
  } else {
    engine::Debug::LogDebug("room channel: no frame for the action '{}'", action);
    co_return false;
  }
  std::shared_ptr<engine::WebSocket> socket = webSocket_;  // outlives the send
  bool sent = false;
  try {
    auto sending = socket->Send(std::move(text));
    co_await sending;
    sent = true;
  } catch (const std::exception& e) {
    engine::Debug::LogDebug("room channel: a {} frame did not go out: {}", action, e.what());
  }
  ReleaseLater(std::move(socket));
  co_return sent;
}

engine::Task<void> OvraWebSocket::SendStatusMessage(std::string action, std::string room, std::string hn,
                                                    int32_t userId, std::string userName, std::string /*areaId*/,
                                                    std::string areaName, std::string env) {
  if (!webSocket_ || isConnecting_ || !IsAlive()) co_return;
  socket::StatusRequest request;
  request.set_action(action);
  request.set_env(env);
  request.set_uid(hn);
  request.set_userid(userId);
  request.set_username(userName);
  request.set_worldid(Lower(std::move(room)));
  request.set_worldname(areaName);
  std::shared_ptr<engine::WebSocket> socket = webSocket_;
  try {
    auto sending = socket->Send(RequestToJson(request));
    co_await sending;
  } catch (const std::exception& e) {
    engine::Debug::LogDebug("room channel: a status frame did not go out: {}", e.what());
  }
  ReleaseLater(std::move(socket));
}

bool OvraWebSocket::IsAlive() const { return liveness_->IsAlive(ReconnectThresholdTimeMs); }

void OvraWebSocket::OnMessage(std::span<const uint8_t> bytes) {
  HandleFrameText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void OvraWebSocket::HandleFrameText(std::string_view text) {
  if (database_ == nullptr) return;
  database_->IncrementReceivedPacketCount();
  const std::optional<std::string_view> found = RoomChannelFrames::FindAction(text);
  if (!found) return;
  std::string action(*found);
  try {
    if (action == "notification" || action == "push") {
      // Shown to the user and acted on: the frame's own action decides, not a text
      // that merely appears first somewhere inside it.
      action = RoomChannelFrames::ReadTopLevelAction(text).value_or("");
    }
    const bool relayed = action == "bmsg" || action == "msg" || action == "chat" || action == "dm";
    if (relayed) {
      auto frame = RoomChannelFrames::ReadRelayed(text, action == "bmsg");
      if (!frame) {
        engine::Debug::LogDebug("room channel: dropped a malformed {} frame", action);
        return;
      }
      if (action != "dm") {
        // "chat" has no emptiness test: it is accepted while the area room is still empty.
        if (action != "chat" && frame->room.empty()) return;
        if (!database_->IsCurrentRoom(frame->room)) return;
      }
      const uint32_t senderUid = frame->senderUid.value_or(0);
      const int64_t senderUserId = frame->senderUserId.value_or(0);
      for (std::string& data : frame->data) {
        database_->OnMessageSubject().OnNext(RoomChannelText{std::move(data), senderUid, senderUserId,
                                                             frame->fromOperator, frame->fromAI, action == "dm"});
      }
    } else if (action == "time") {
      const auto reply = JsonToResponse<socket::TimeResponse>(text);
      database_->OnTimeMessageSubject().OnNext(reply.data());
    } else if (action == "echo") {
      OnEcho(text);
    } else if (action == "notification") {
      database_->OnNotificationSubject().OnNext(std::string(text));
    } else if (action == "push") {
      database_->OnPushSubject().OnNext(std::string(text));
    } else if (action == "group-matching" || action == "room-matching") {
      auto frame = RoomChannelFrames::ReadRelayed(text, false);
      if (!frame) return;
      // The lobby trusts the server's stamp of the sender, never the payload's word.
      const uint32_t senderUid = frame->senderUid.value_or(0);
      if (action == "group-matching") {
        auto data = engine::RecordJson::FromJson<GroupMatchingData::Data>(frame->data.front());
        data.sender_uid = senderUid;
        database_->OnGroupMessageSubject().OnNext(data);
      } else {
        auto data = engine::RecordJson::FromJson<RoomMatchingData::Data>(frame->data.front());
        data.sender_uid = senderUid;
        database_->OnRoomMessageSubject().OnNext(data);
      }
    }
  } catch (const std::exception& e) {
    // One frame's failure (its parse, or a subscriber's error) ends that frame only.
    engine::Debug::LogDebug("room channel: dropped a {} frame: {}", action, e.what());
  }
}

void OvraWebSocket::OnEcho(std::string_view frameText) {
  const auto reply = JsonToResponse<socket::EchoResponse>(frameText);
  const std::optional<int64_t> sentAt = ParseInt64(reply.data());
  if (!sentAt) return;
  const int64_t now = NowMs();
  // A send time still to come is none of ours: it would hold the channel alive.
  if (*sentAt > now) return;
  liveness_->SetLastEcho(*sentAt);
  // In 64 bits without overflow, then clamped to the int32 the value holds.
  int64_t roundTrip = 0;
  if (__builtin_sub_overflow(now, *sentAt, &roundTrip)) roundTrip = std::numeric_limits<int64_t>::max();
  database_->SetEchoResponseTime(static_cast<int32_t>(std::min<int64_t>(roundTrip, std::numeric_limits<int32_t>::max())));
  if (!firstEchoLogged_) {
    firstEchoLogged_ = true;
    engine::Debug::Log("room channel: echo answered, round trip {} ms", roundTrip);
  }
}

void OvraWebSocket::Dispose() {
  if (disposed_) return;
  disposed_ = true;
  socketListeners_.Clear();
  if (webSocket_) {
    // The close frame is a courtesy: dropping the socket at once ends the connection if
    // the close has not, and ends the close's task with "destroyed", no failure here.
    CloseQuietly(webSocket_->Close(1000, options_.closeTimeout)).Forget();
    webSocket_.reset();
  }
  liveness_->SetOpen(false);
  isConnecting_ = false;
  disposables_.Dispose();
  cts_.Cancel();
}

}  // namespace hv
