/*
 * Forms the main-thread side of a WebSocket whose connection object works on a thread of its own
 * and queues events. An Input-phase handler moves those events into a backlog, trims it to the
 * limits, and hands them in order to the listeners and to the tasks that Connect, Send and Close
 * returned. The connection also writes state_, through a pointer. The close is its last event and
 * leads to joining the thread and dropping the connection, after which Connect can start another.
 * A listener may destroy the socket, so a copy of alive_ is checked before members are used again.
 */
#include "engine/Net/WebSocket.h"

#include "engine/Core/Debug.h"
#include "engine/Core/Exception.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Net/WebSocketConnection.h"
#include "engine/Text/Uri.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace engine {

const char* WebSocketStateName(WebSocketState state) {
  switch (state) {
    case WebSocketState::Connecting: return "Connecting";
    case WebSocketState::Open: return "Open";
    case WebSocketState::Closing: return "Closing";
    case WebSocketState::Closed: return "Closed";
  }
  return "?";
}

namespace {

using net_internal::Endpoint;

bool SameFieldName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// An HTTP token (RFC 9110): letters, digits and a few marks.
bool IsFieldName(std::string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
  });
}

// The Host header repeats the port only when the address names one: host h with port 8080 gives
// "h:8080", while h alone connects to 80 or 443 and gives "h". An empty path becomes "/", as a
// request target must not be empty.
Endpoint ParseEndpoint(const std::string& url) {
  auto uri = Uri::TryParse(url);
  if (!uri || (uri->Scheme() != "ws" && uri->Scheme() != "wss") || uri->Host().empty()) {
    throw ArgumentException("Not a ws:// or wss:// address: \"" + url + "\"");
  }
  Endpoint e;
  e.tls = uri->Scheme() == "wss";
  int port = uri->HasExplicitPort() ? uri->Port() : (e.tls ? 443 : 80);
  e.host = uri->Host();
  // An IPv6 literal loses its brackets for connecting, "[::1]" to "::1", and keeps them in the
  // Host header.
  if (e.host.size() > 2 && e.host.front() == '[') e.host = e.host.substr(1, e.host.size() - 2);
  e.port = std::to_string(port);
  e.hostHeader = uri->Host() + (uri->HasExplicitPort() ? ":" + e.port : "");
  e.target = uri->Path().empty() ? "/" : uri->Path();
  if (!uri->Query().empty()) e.target += "?" + uri->Query();
  return e;
}
}  // namespace
WebSocket::WebSocket(std::string url) : url_(std::move(url)) {
  ParseEndpoint(url_);  // refuse a bad address at once
  loop_ = &FrameLoop::Current();
  // Added last: a constructor that throws runs no destructor, so a handler added before the
  // address check would stay in the loop with a dangling this.
  frameHandler_ = loop_->AddHandler(Phase::Input, [this] { DispatchMessageQueue(); });
}

// Clears the flag first, so that a dispatch or Connect further up the stack stops when control
// returns to it. The connection holds a pointer to state_, so its thread is joined before the
// members go.
WebSocket::~WebSocket() {
  *alive_ = false;
  loop_->RemoveHandler(frameHandler_);
  if (connection_) {
    connection_->Drop(true);
    connection_->Join();
    connection_.reset();
  }
  auto fail = std::make_exception_ptr(IOException("The WebSocket was destroyed"));
  if (connectTcs_) connectTcs_->TrySetException(fail);
  for (auto& [id, tcs] : sends_) tcs->TrySetException(fail);
  for (auto& tcs : closeWaiters_) tcs->TrySetException(fail);
}

WebSocketState WebSocket::State() const { return state_.load(); }

void WebSocket::SetHandshakeHeader(std::string name, std::string value) {
  if (!IsFieldName(name)) throw ArgumentException("Not an HTTP header name: \"" + name + "\"");
  for (std::string_view owned : {"host", "upgrade", "connection"}) {
    if (SameFieldName(name, owned)) throw ArgumentException("The WebSocket handshake writes " + name + " itself");
  }
  if (name.size() >= 14 && SameFieldName(std::string_view(name).substr(0, 14), "sec-websocket-")) {
    throw ArgumentException("The WebSocket handshake writes " + name + " itself");
  }
  // The length 3 is given because the literal contains a NUL, where a plain C string would end.
  if (value.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) {
    throw ArgumentException("A header value must not hold a line break or NUL (" + name + ")");
  }
  for (auto& [existing, old] : handshakeHeaders_) {
    if (SameFieldName(existing, name)) {
      old = std::move(value);
      return;
    }
  }
  handshakeHeaders_.emplace_back(std::move(name), std::move(value));
}

Task<void> WebSocket::Connect(std::chrono::milliseconds timeout, CancellationToken ct) {
  // A connection that has ended but whose close is not yet delivered: deliver it first.
  if (connection_ && state_.load() == WebSocketState::Closed) {
    auto alive = alive_;
    DispatchMessageQueue();
    if (!*alive) return FromException(std::make_exception_ptr(IOException("The WebSocket was destroyed")));
  }
  if (connection_ || state_.load() != WebSocketState::Closed) {
    return FromException(std::make_exception_ptr(
        InvalidOperationException(std::string("WebSocket cannot connect while ") + WebSocketStateName(state_.load()))));
  }
  if (ct.IsCancellationRequested()) return FromCanceled();
  Endpoint endpoint = ParseEndpoint(url_);
  endpoint.headers = handshakeHeaders_;
  bool tls = endpoint.tls;
  if (tls) {
    connection_ = net_internal::MakeTlsConnection(std::move(endpoint), timeout, maxMessageSize_);
  } else {
    connection_ = net_internal::MakePlainConnection(std::move(endpoint), timeout, maxMessageSize_);
  }
  connection_->state = &state_;
  // Stored before Start(), since afterwards the connection's thread may already have written a
  // newer state.
  state_.store(WebSocketState::Connecting);
  connectTcs_ = std::make_shared<TaskCompletionSource<void>>();
  auto task = connectTcs_->GetTask();
  if (ct.CanBeCanceled()) {
    // The callback captures no this: the weak pointer and the shared source stay valid if the
    // socket is gone. Once the connect has completed, a cancel does nothing.
    std::weak_ptr<Connection> weak = connection_;
    auto tcs = connectTcs_;
    connectCancel_ = ct.Register([weak, tcs] {
      if (tcs->IsCompleted()) return;
      if (auto c = weak.lock()) c->Drop(true);
      tcs->TrySetCanceled();
    });
  }
  connection_->Start();
  return task;
}

Task<void> WebSocket::Send(std::string text) {
  if (state_.load() != WebSocketState::Open || !connection_) {
    return FromException(std::make_exception_ptr(
        InvalidOperationException(std::string("WebSocket cannot send while ") + WebSocketStateName(state_.load()))));
  }
  if (text.empty()) return CompletedTask();
  auto tcs = std::make_shared<TaskCompletionSource<void>>();
  // The id pairs a send with its SendDone or SendFailed event, which completes the task in a later
  // dispatch. A send with no such event fails when the close is delivered.
  uint64_t id = nextSend_++;
  sends_.emplace_back(id, tcs);
  connection_->Send(id, std::move(text));
  return tcs->GetTask();
}

// Acts only on an open socket; in other states the returned task is already complete. Storing
// Closing makes further sends fail, and the task completes once the close event is delivered.
Task<void> WebSocket::Close(int code, std::chrono::milliseconds timeout) {
  if (!connection_ || state_.load() != WebSocketState::Open) return CompletedTask();
  state_.store(WebSocketState::Closing);
  auto tcs = std::make_shared<TaskCompletionSource<void>>();
  closeWaiters_.push_back(tcs);
  connection_->Close(code, timeout);
  return tcs->GetTask();
}

void WebSocket::DispatchMessageQueue() {
  if (!connection_) return;
  auto alive = alive_;
  // This copy keeps the connection object alive through the loop and serves to notice when a
  // listener has ended or replaced it.
  auto connection = connection_;
  for (Event& e : connection->TakeAll()) {
    if (e.kind == Event::Message) backlogBytes_ += e.data.size();
    backlog_.push_back(std::move(e));
  }
  size_t dropped = 0;
  auto dropFront = [&] {
    backlogBytes_ -= backlog_.front().data.size();
    backlog_.pop_front();
    ++dropped;
  };
  // With a limit of 100 bytes and messages of 60, 50 and 30, the first goes and the remaining 80
  // stay. A limit of 0 switches this off.
  if (limits_.backlogBytes > 0) {
    // The oldest messages go first; other events are kept, in their place.
    for (auto it = backlog_.begin(); backlogBytes_ > limits_.backlogBytes && it != backlog_.end();) {
      if (it->kind != Event::Message) {
        ++it;
        continue;
      }
      backlogBytes_ -= it->data.size();
      it = backlog_.erase(it);
      ++dropped;
    }
  }
  // The close is a connection's last event.
  const bool ended = !backlog_.empty() && backlog_.back().kind == Event::Close;
  size_t delivered = 0;
  while (!backlog_.empty()) {
    // Past the per-dispatch limit, messages wait for a later dispatch, unless the connection has
    // ended; then they are dropped so that the close arrives now. With a limit of 2 and five
    // messages before the close, two are delivered and three dropped.
    if (backlog_.front().kind == Event::Message && limits_.messagesPerDispatch > 0 &&
        delivered >= limits_.messagesPerDispatch) {
      if (!ended) break;
      dropFront();
      continue;
    }
    Event e = std::move(backlog_.front());
    // The event leaves the backlog and the byte count before it is delivered, because a listener
    // may re-enter and the close clears both.
    backlog_.pop_front();
    if (e.kind == Event::Message) {
      backlogBytes_ -= e.data.size();
      ++delivered;
    }
    Deliver(e);
    if (!*alive) return;  // destroyed inside a listener
    if (connection_ != connection) break;  // ended inside a listener
  }
  droppedMessages_ += dropped;
  if (dropped > 0) {
    Debug::LogWarning("WebSocket {}: dropped {} received messages the main thread could not take", url_, dropped);
  }
}

void WebSocket::Deliver(Event& e) {
  auto alive = alive_;
  switch (e.kind) {
    case Event::Open: {
      connectCancel_.Dispose();
      onOpen_.Invoke();
      if (!*alive) return;
      // The field is emptied before the task completes, so code resumed by it finds no connect
      // pending.
      if (connectTcs_) std::exchange(connectTcs_, nullptr)->TrySetResult();
      break;
    }
    case Event::Message:
      onMessage_.Invoke(std::span<const uint8_t>(e.data));
      break;
    case Event::Error: {
      onError_.Invoke(e.text);
      if (!*alive) return;
      // A failed connect throws once its close has been reported too.
      if (connectTcs_) {
        connectError_ = e.timedOut ? std::make_exception_ptr(TimeoutException(e.text))
                                   : std::make_exception_ptr(IOException(e.text));
      }
      break;
    }
    case Event::SendDone:
    case Event::SendFailed: {
      auto it = std::find_if(sends_.begin(), sends_.end(), [&](auto& p) { return p.first == e.sendId; });
      if (it == sends_.end()) break;
      auto tcs = it->second;
      sends_.erase(it);
      if (e.kind == Event::SendDone) {
        tcs->TrySetResult();
      } else {
        tcs->TrySetException(std::make_exception_ptr(IOException(e.text)));
      }
      break;
    }
    case Event::Close: {
      EndConnection();
      onClose_.Invoke(e.code);
      if (!*alive) return;
      if (connectTcs_) {
        auto error = std::exchange(connectError_, nullptr);
        if (!error) {
          error = std::make_exception_ptr(
              IOException("WebSocket connection closed before it opened (code " + std::to_string(e.code) + ")"));
        }
        std::exchange(connectTcs_, nullptr)->TrySetException(error);
      }
      // Sends the ended connection never took.
      auto sends = std::exchange(sends_, {});
      // Walks a local list, as code resumed by a failed send may touch sends_ again.
      for (auto& [id, tcs] : sends) {
        tcs->TrySetException(std::make_exception_ptr(IOException("The connection has ended")));
      }
      auto waiters = std::exchange(closeWaiters_, {});
      for (auto& w : waiters) w->TrySetResult();
      break;
    }
  }
}

void WebSocket::EndConnection() {
  connectCancel_.Dispose();
  // What the ended connection sent and is still waiting is not delivered.
  backlog_.clear();
  backlogBytes_ = 0;
  if (!connection_) return;
  connection_->Join();  // the close is the connection's last event: its thread is ending
  connection_.reset();
  // Stored after the join, when the connection's thread can no longer overwrite it.
  state_.store(WebSocketState::Closed);
}

}  // namespace engine
