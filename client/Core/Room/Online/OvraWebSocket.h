#pragma once
// OvraWebSocket: the client end of the room channel. Holds at most one engine::WebSocket
// to the current world's room server, turns sends into frames, routes the frames it
// receives by action to the database's streams and judges liveness from the echo
// replies. WSClientService owns it and drives the heartbeat and the reconnects.
//
//   OvraWebSocket socket;
//   socket.Initialize("ws://127.0.0.1:9000/ws", &database);   // starts connecting
//   auto send = socket.SendMessage("msg", "novim-skyland", "42", recordText);
//   const bool sent = co_await send;                           // dropped unless alive
//
// Liveness: open, and the last echo that came back was sent less than 10 s ago (the
// mark is also reset when the address is set and when a connection opens). A frame
// that cannot go out (no connection, connecting, not alive) is dropped, never queued.
// A connect that never answers ends after connectTimeout, a close after closeTimeout,
// so that a reconnect is never held up for ever.
//
// Main thread only, except IsAlive() and IsNeedReconnect(), which any thread may ask.
// The access token (ApiParameter "atoken") goes with each connection's handshake.

#include "Base/ServiceLocator.h"
#include "Core/Services/Download/IUnixtimeService.h"
#include "Core/Room/Online/OvraWebSocketDatabase.h"
#include "Core/Records/Socket/RoomChannelFrames.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/Net/WebSocket.h"
#include "engine/Reactive/Disposable.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace hv {

// What liveness is judged from, shared with whoever asks from another thread.
class ChannelLiveness {
 public:
  ChannelLiveness() = default;
  explicit ChannelLiveness(std::shared_ptr<const ServerTimeReading> time) : time_(std::move(time)) {}
  // The time is set once, on the main thread, before the first SetOpen(true); IsAlive
  // reads it only after seeing open, so no lock is needed.
  void SetTime(std::shared_ptr<const ServerTimeReading> time) {
    if (!time_) time_ = std::move(time);
  }
  bool HasTime() const { return time_ != nullptr; }
  bool IsAlive(int64_t thresholdMs) const {
    if (!open_.load()) return false;
    int64_t age = 0;  // a difference that does not fit is a mark too old to count
    return !__builtin_sub_overflow(time_->UnixtimeMsecOnServer(), lastEchoReceiveTimeMs_.load(), &age) && age < thresholdMs;
  }
  int64_t NowMs() const { return time_ ? time_->UnixtimeMsecOnServer() : 0; }
  void SetOpen(bool open) { open_.store(open); }
  void SetLastEcho(int64_t ms) { lastEchoReceiveTimeMs_.store(ms); }
  int64_t LastEcho() const { return lastEchoReceiveTimeMs_.load(); }

 private:
  std::shared_ptr<const ServerTimeReading> time_;
  std::atomic<bool> open_{false};
  std::atomic<int64_t> lastEchoReceiveTimeMs_{0};
};

struct OvraWebSocketOptions {
  std::chrono::milliseconds connectTimeout{10'000};
  std::chrono::milliseconds closeTimeout{5'000};
  // A flood waits for the next frames rather than stalling this one; a backlog beyond
  // the bound loses its oldest frames, and a closed connection's backlog is dropped so
  // that the close is seen, and the reconnect made, at once.
  size_t framesPerDispatch = 512;
  size_t backlogBytes = 16u << 20;
};

class OvraWebSocket final : public IDisposable {
 public:
  static constexpr int64_t ReconnectThresholdTimeMs = 10'000;

  // The liveness is the service's, with the server time it is judged by already set.
  OvraWebSocket(OvraWebSocketOptions options, std::shared_ptr<ChannelLiveness> liveness);
  ~OvraWebSocket() override;
  OvraWebSocket(const OvraWebSocket&) = delete;
  OvraWebSocket& operator=(const OvraWebSocket&) = delete;

  // Keeps the database (not owned), sets the address, starts the per-frame drain and a
  // connection attempt without waiting for it.
  void Initialize(std::string webSocketUri, OvraWebSocketDatabase* database);
  // The address of the next attempt; restarts the liveness window. The connection in
  // place is left alone.
  void SetWebSocketUri(std::string webSocketUri);
  const std::string& WebSocketUri() const { return webSocketUri_; }
  bool IsConnecting() const { return isConnecting_; }
  bool HasConnection() const { return webSocket_ != nullptr; }

  // Skipped while an attempt is under way; otherwise counts, closes, waits for the
  // close report (at most closeTimeout), and connects.
  engine::Task<void> ReconnectAsync();
  engine::Task<void> DisconnectAsync();

  // One frame of the action ("echo", "time", "msg", "chat", "dm", "bmsg", and the two
  // matching actions); the room is lower-cased. True once the socket took the frame;
  // false for other actions, for any send while not alive, and when the socket failed.
  engine::Task<bool> SendMessage(std::string action, std::optional<std::string> room, std::string hn,
                                 std::string data);
  // One "status" frame; areaId goes into no field.
  engine::Task<void> SendStatusMessage(std::string action, std::string room, std::string hn, int32_t userId,
                                       std::string userName, std::string areaId, std::string areaName,
                                       std::string env);

  // Any thread.
  bool IsAlive() const;
  bool IsNeedReconnect() const { return !IsAlive(); }

  // Routes one received frame as the drain does (frames of a connection go through
  // here in arrival order).
  void OnMessage(std::span<const uint8_t> bytes);
  void HandleFrameText(std::string_view text);

  // Starts the close without waiting, stops the drain and ends waiting reconnects.
  void Dispose() override;

  static std::string RequestToJson(const google::protobuf::Message& message) { return RoomChannelFrames::Write(message); }
  template <class T>
  static T JsonToResponse(std::string_view text) {
    return RoomChannelFrames::Read<T>(text);
  }

 private:
  engine::Task<void> ConnectAsync();
  void OnOpen();
  void OnClose(int closeCode);
  void OnError(const std::string& errorMessage);
  void OnEcho(std::string_view frameText);
  void DropConnection();
  int64_t NowMs() const { return liveness_->NowMs(); }

  OvraWebSocketOptions options_;
  OvraWebSocketDatabase* database_ = nullptr;
  std::shared_ptr<engine::WebSocket> webSocket_;
  engine::CompositeDisposable socketListeners_;
  std::string webSocketUri_;
  bool isConnecting_ = false;
  bool disposed_ = false;
  bool firstEchoLogged_ = false;  // one line per connection, not one a second
  std::shared_ptr<ChannelLiveness> liveness_;
  engine::CompositeDisposable disposables_;
  engine::CancellationTokenSource cts_;
};

}  // namespace hv
