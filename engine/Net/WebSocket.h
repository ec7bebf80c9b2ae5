#pragma once
// WebSocket: a client connection (ws:// or wss://) on Boost.Beast with OpenSSL.
// Received messages are queued by the connection's own network thread and handed to
// the message listeners on the main thread, in arrival order, in each frame's Input
// phase; open, error and close events come the same way. Each Add…Listener returns
// the subscription as a Disposable (see engine/Reactive/Callbacks.h): disposing it removes
// that listener, safely even after the socket is gone; dropping it keeps the listener
// as long as the socket lives.
//
//   engine::WebSocket ws("ws://127.0.0.1:9000/ws");
//   ws.AddMessageListener([this](std::span<const uint8_t> m) { Handle(m); }).AddTo(this);
//   ws.AddCloseListener([](int code) { ... }).AddTo(disposables_);
//   co_await ws.Connect(std::chrono::seconds(10), ct);  // throws on failure or time-out
//   co_await ws.Send("{\"action\":\"echo\"}");           // text frames, strictly in order
//   co_await ws.Close(1000);
//   ws.SetHandshakeHeader("Authorization", "Bearer " + token);  // from the next Connect
//
// A failed connect raises an error event and then a close event. A lost connection or
// a server close raises a close event with its code (1006 when no close frame came);
// a later Connect opens a new connection. An incoming message larger than
// MaxMessageSize (1 MiB by default) ends the connection with an error event.
//
// A peer that sends faster than the main thread takes is held to SetDeliveryLimits:
// each dispatch hands at most `messagesPerDispatch` messages to the listeners (the rest
// wait, in order, for the next frames), the oldest waiting ones go beyond
// `backlogBytes`, and once the connection has ended what is still waiting beyond this
// dispatch's share is dropped, so that the close is reported at once. No limits by
// default.
//
// Rules: main thread only, except State(), which any thread may read. Listeners may
// destroy the socket from inside a callback; nothing else of it runs afterwards. The
// socket must outlive its pending tasks' awaiters (destroying it ends the connection
// and fails them).

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/Reactive/Callbacks.h"
#include "engine/Reactive/Disposable.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class FrameLoop;

enum class WebSocketState { Connecting, Open, Closing, Closed };
const char* WebSocketStateName(WebSocketState state);

class WebSocket {
 public:
  explicit WebSocket(std::string url);
  ~WebSocket();
  WebSocket(const WebSocket&) = delete;
  WebSocket& operator=(const WebSocket&) = delete;

  const std::string& Url() const { return url_; }
  // Thread-safe.
  WebSocketState State() const;

  /* CONNECTION */
  // Opens the connection; ends once it is open. Throws TimeoutException after
  // `timeout`, IOException when the connection cannot be made, OperationCanceledException
  // when ct is cancelled (the attempt is then dropped), InvalidOperationException
  // unless the socket is closed.
  Task<void> Connect(std::chrono::milliseconds timeout = std::chrono::seconds(10), CancellationToken ct = {});
  // Sends one text message; messages go out one at a time in call order. Ends once it
  // has been written. An empty text sends nothing. Throws InvalidOperationException
  // unless open, IOException when the connection ends before it went out.
  Task<void> Send(std::string text);
  // Starts the closing handshake and ends with the close event; after `timeout` the
  // connection is dropped. Does nothing unless open.
  Task<void> Close(int code = 1000, std::chrono::milliseconds timeout = std::chrono::seconds(5));

  // A header field of the opening handshake (an Authorization, say), sent from the next
  // Connect on; a second call with the same name (in any case) replaces the value.
  // Throws ArgumentException for a name that is not an HTTP token or that the
  // handshake itself writes (Host, Upgrade, Connection, Sec-WebSocket-*), and for a
  // value holding a line break or NUL, which would split the request.
  void SetHandshakeHeader(std::string name, std::string value);

  struct DeliveryLimits {
    size_t messagesPerDispatch = 0;  // 0: all
    size_t backlogBytes = 0;         // 0: no bound
  };
  void SetDeliveryLimits(DeliveryLimits limits) { limits_ = limits; }
  // Messages dropped under the limits since the socket was made.
  uint64_t DroppedMessages() const { return droppedMessages_; }

  // Largest incoming message accepted, in bytes; applies from the next Connect.
  void SetMaxMessageSize(size_t bytes) { maxMessageSize_ = bytes; }
  size_t MaxMessageSize() const { return maxMessageSize_; }

  /* EVENTS: delivered on the main thread, to listeners in the order they were added */
  Disposable AddOpenListener(std::function<void()> fn) { return onOpen_.AddListener(std::move(fn)); }
  Disposable AddMessageListener(std::function<void(std::span<const uint8_t> message)> fn) {
    return onMessage_.AddListener(std::move(fn));
  }
  Disposable AddErrorListener(std::function<void(const std::string& message)> fn) {
    return onError_.AddListener(std::move(fn));
  }
  Disposable AddCloseListener(std::function<void(int code)> fn) { return onClose_.AddListener(std::move(fn)); }

  // Delivers every queued event now. The frame loop calls this in each Input phase.
  void DispatchMessageQueue();

  // Internal: one connection attempt with its network thread, and what it queues.
  struct Connection;
  struct Event;

 private:
  void Deliver(Event& event);
  void EndConnection();

  std::string url_;
  size_t maxMessageSize_ = 1 << 20;
  std::vector<std::pair<std::string, std::string>> handshakeHeaders_;
  std::shared_ptr<Connection> connection_;
  // Events taken from the connection and not yet delivered (main thread).
  std::deque<Event> backlog_;
  size_t backlogBytes_ = 0;
  DeliveryLimits limits_;
  uint64_t droppedMessages_ = 0;
  FrameLoop* loop_ = nullptr;
  uint64_t frameHandler_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

  // Destroyed with the socket, which ends a delivery in progress at once.
  Callbacks<> onOpen_;
  Callbacks<std::span<const uint8_t>> onMessage_;
  Callbacks<const std::string&> onError_;
  Callbacks<int> onClose_;

  std::atomic<WebSocketState> state_{WebSocketState::Closed};
  std::vector<std::pair<uint64_t, std::shared_ptr<TaskCompletionSource<void>>>> sends_;
  uint64_t nextSend_ = 1;
  std::shared_ptr<TaskCompletionSource<void>> connectTcs_;
  std::exception_ptr connectError_;
  CancellationRegistration connectCancel_;
  std::vector<std::shared_ptr<TaskCompletionSource<void>>> closeWaiters_;
};

}  // namespace engine
