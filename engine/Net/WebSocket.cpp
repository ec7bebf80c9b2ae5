#include "engine/Net/WebSocket.h"

#include "engine/Core/Exception.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Text/Uri.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <algorithm>
#include <cctype>
#include <deque>
#include <string_view>
#include <mutex>
#include <thread>

namespace engine {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

const char* WebSocketStateName(WebSocketState state) {
  switch (state) {
    case WebSocketState::Connecting: return "Connecting";
    case WebSocketState::Open: return "Open";
    case WebSocketState::Closing: return "Closing";
    case WebSocketState::Closed: return "Closed";
  }
  return "?";
}

// Close code reported when the connection ended without a close frame.
constexpr int kAbnormalClosure = 1006;

struct WebSocket::Event {
  enum Kind { Open, Message, Error, Close, SendDone, SendFailed } kind;
  std::vector<uint8_t> data;
  std::string text;
  int code = 0;
  uint64_t sendId = 0;
  bool timedOut = false;
};

// Shared by the main thread (posting work, draining events) and the network thread.
struct WebSocket::Connection {
  virtual ~Connection() = default;
  virtual void Start() = 0;
  virtual void Send(uint64_t id, std::string text) = 0;
  virtual void Close(int code, std::chrono::milliseconds timeout) = 0;
  virtual void Drop(bool canceled) = 0;

  void Push(Event e) {
    std::lock_guard lock(mutex);
    queue.push_back(std::move(e));
  }
  std::deque<Event> TakeAll() {
    std::lock_guard lock(mutex);
    return std::exchange(queue, {});
  }
  void Join() {
    if (thread.joinable()) thread.join();
  }

  std::atomic<WebSocketState>* state = nullptr;
  asio::io_context ioc;
  std::thread thread;
  std::mutex mutex;
  std::deque<Event> queue;
};

namespace {

struct Endpoint {
  bool tls = false;
  std::string host;
  std::string port;
  std::string hostHeader;
  std::string target;
  std::vector<std::pair<std::string, std::string>> headers;  // extra handshake fields
};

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

Endpoint ParseEndpoint(const std::string& url) {
  auto uri = Uri::TryParse(url);
  if (!uri || (uri->Scheme() != "ws" && uri->Scheme() != "wss") || uri->Host().empty()) {
    throw ArgumentException("Not a ws:// or wss:// address: \"" + url + "\"");
  }
  Endpoint e;
  e.tls = uri->Scheme() == "wss";
  int port = uri->HasExplicitPort() ? uri->Port() : (e.tls ? 443 : 80);
  e.host = uri->Host();
  if (e.host.size() > 2 && e.host.front() == '[') e.host = e.host.substr(1, e.host.size() - 2);
  e.port = std::to_string(port);
  e.hostHeader = uri->Host() + (uri->HasExplicitPort() ? ":" + e.port : "");
  e.target = uri->Path().empty() ? "/" : uri->Path();
  if (!uri->Query().empty()) e.target += "?" + uri->Query();
  return e;
}

template <bool Tls>
class ConnectionImpl : public WebSocket::Connection, public std::enable_shared_from_this<ConnectionImpl<Tls>> {
  using Layer = std::conditional_t<Tls, beast::ssl_stream<beast::tcp_stream>, beast::tcp_stream>;
  using Event = WebSocket::Event;

 public:
  ConnectionImpl(Endpoint endpoint, std::chrono::milliseconds timeout, size_t maxMessage)
      : endpoint_(std::move(endpoint)),
        timeout_(timeout),
        maxMessage_(maxMessage),
        tlsContext_(MakeTlsContext()),
        ws_(MakeStream()),
        resolver_(ioc),
        timer_(ioc),
        closeTimer_(ioc) {}

  void Start() override {
    auto self = this->shared_from_this();
    asio::post(ioc, [self] { self->Begin(); });
    thread = std::thread([self] { self->ioc.run(); });
  }

  void Send(uint64_t id, std::string text) override {
    auto self = this->shared_from_this();
    asio::post(ioc, [self, id, text = std::move(text)]() mutable {
      if (self->ended_) {
        self->Push(Event{Event::SendFailed, {}, "The connection has ended", 0, id});
        return;
      }
      self->outbox_.emplace_back(id, std::move(text));
      if (self->outbox_.size() == 1) self->WriteNext();
    });
  }

  void Close(int code, std::chrono::milliseconds timeout) override {
    auto self = this->shared_from_this();
    asio::post(ioc, [self, code, timeout] {
      if (self->ended_ || self->closing_) return;
      self->closing_ = true;
      self->state->store(WebSocketState::Closing);
      self->closeTimer_.expires_after(timeout);
      self->closeTimer_.async_wait([self](beast::error_code ec) {
        if (!ec) self->CloseSocket();
      });
      self->ws_.async_close(websocket::close_reason(static_cast<uint16_t>(code)), [self, code](beast::error_code ec) {
        if (self->ended_) return;
        self->ended_ = true;
        self->CloseSocket();
        int reply = self->ws_.reason().code;
        self->End(ec ? kAbnormalClosure : (reply != websocket::close_code::none ? reply : code));
      });
    });
  }

  void Drop(bool canceled) override {
    auto self = this->shared_from_this();
    asio::post(ioc, [self, canceled] {
      if (canceled) self->canceled_ = true;
      self->CloseSocket();
    });
  }

 private:
  static asio::ssl::context MakeTlsContext() {
    // Peers are always verified: system trust store, certificate chain and host name.
    asio::ssl::context context(asio::ssl::context::tls_client);
    if constexpr (Tls) {
      context.set_default_verify_paths();
      context.set_verify_mode(asio::ssl::verify_peer);
    }
    return context;
  }
  websocket::stream<Layer> MakeStream() {
    if constexpr (Tls) {
      return websocket::stream<Layer>(ioc, tlsContext_);
    } else {
      return websocket::stream<Layer>(ioc);
    }
  }

  void Begin() {
    if constexpr (Tls) {
      ws_.next_layer().set_verify_mode(asio::ssl::verify_peer);
      ws_.next_layer().set_verify_callback(asio::ssl::host_name_verification(endpoint_.host));
    }
    auto self = this->shared_from_this();
    timer_.expires_after(timeout_);
    timer_.async_wait([self](beast::error_code ec) {
      if (ec || self->opened_ || self->ended_) return;
      self->timedOut_ = true;
      self->CloseSocket();
    });
    resolver_.async_resolve(endpoint_.host, endpoint_.port,
                            [self](beast::error_code ec, tcp::resolver::results_type results) {
                              if (ec) return self->FailConnect(ec, "resolve");
                              self->ConnectTcp(results);
                            });
  }

  void ConnectTcp(const tcp::resolver::results_type& results) {
    auto self = this->shared_from_this();
    if (socketClosed_) return FailConnect(asio::error::operation_aborted, "connect");
    beast::get_lowest_layer(ws_).async_connect(results, [self](beast::error_code ec, const tcp::endpoint&) {
      if (ec) return self->FailConnect(ec, "connect");
      if constexpr (Tls) {
        if (!SSL_set_tlsext_host_name(self->ws_.next_layer().native_handle(), self->endpoint_.host.c_str())) {
          return self->FailConnect(beast::error_code(static_cast<int>(::ERR_get_error()), asio::error::get_ssl_category()),
                                   "TLS");
        }
        self->ws_.next_layer().async_handshake(asio::ssl::stream_base::client, [self](beast::error_code ec2) {
          if (ec2) return self->FailConnect(ec2, "TLS handshake");
          self->Handshake();
        });
      } else {
        self->Handshake();
      }
    });
  }

  void Handshake() {
    auto self = this->shared_from_this();
    beast::get_lowest_layer(ws_).expires_never();
    websocket::stream_base::timeout opt{};
    opt.handshake_timeout = timeout_;
    opt.idle_timeout = websocket::stream_base::none();
    opt.keep_alive_pings = false;
    ws_.set_option(opt);
    ws_.read_message_max(maxMessage_);
    ws_.text(true);
    if (!endpoint_.headers.empty()) {
      ws_.set_option(websocket::stream_base::decorator([headers = endpoint_.headers](websocket::request_type& request) {
        for (const auto& [name, value] : headers) request.set(name, value);
      }));
    }
    ws_.async_handshake(endpoint_.hostHeader, endpoint_.target, [self](beast::error_code ec) {
      if (ec) return self->FailConnect(ec, "WebSocket handshake");
      self->opened_ = true;
      self->timer_.cancel();
      self->state->store(WebSocketState::Open);
      self->Push(Event{Event::Open});
      self->ReadNext();
    });
  }

  void FailConnect(beast::error_code ec, const char* step) {
    if (ended_) return;
    ended_ = true;
    timer_.cancel();
    CloseSocket();
    if (!canceled_) {
      Event error{Event::Error};
      error.timedOut = timedOut_;
      error.text = timedOut_ ? "WebSocket connection to " + endpoint_.hostHeader + " timed out"
                             : std::string("WebSocket ") + step + " failed for " + endpoint_.hostHeader + ": " +
                                   ec.message();
      Push(std::move(error));
    }
    End(kAbnormalClosure);
  }

  void ReadNext() {
    auto self = this->shared_from_this();
    ws_.async_read(buffer_, [self](beast::error_code ec, size_t) {
      if (ec) return self->ReadEnded(ec);
      auto data = self->buffer_.cdata();
      auto* p = static_cast<const uint8_t*>(data.data());
      self->Push(Event{Event::Message, std::vector<uint8_t>(p, p + data.size())});
      self->buffer_.consume(self->buffer_.size());
      self->ReadNext();
    });
  }

  void ReadEnded(beast::error_code ec) {
    if (ended_) return;
    if (closing_ && ec != websocket::error::message_too_big) return;  // our close handshake ends the connection
    ended_ = true;
    int code = kAbnormalClosure;
    if (ec == websocket::error::closed) {
      code = ws_.reason().code != websocket::close_code::none ? ws_.reason().code : 1005;
    } else if (ec == websocket::error::message_too_big) {
      Push(Event{Event::Error, {}, "WebSocket message larger than " + std::to_string(maxMessage_) + " bytes"});
      code = websocket::close_code::too_big;
    }
    CloseSocket();
    End(code);
  }

  void WriteNext() {
    auto self = this->shared_from_this();
    ws_.async_write(asio::buffer(outbox_.front().second), [self](beast::error_code ec, size_t) {
      if (self->outbox_.empty()) return;
      uint64_t id = self->outbox_.front().first;
      self->outbox_.pop_front();
      if (ec) {
        self->Push(Event{Event::SendFailed, {}, "WebSocket send failed: " + ec.message(), 0, id});
      } else {
        self->Push(Event{Event::SendDone, {}, {}, 0, id});
      }
      if (!self->outbox_.empty() && !self->ended_) self->WriteNext();
    });
  }

  // The last events of a connection: failed sends, then the close.
  void End(int code) {
    timer_.cancel();
    closeTimer_.cancel();
    for (auto& [id, text] : outbox_) Push(Event{Event::SendFailed, {}, "The connection has ended", 0, id});
    outbox_.clear();
    state->store(WebSocketState::Closed);
    Push(Event{Event::Close, {}, {}, code});
  }

  void CloseSocket() {
    socketClosed_ = true;
    beast::error_code ignored;
    resolver_.cancel();
    beast::get_lowest_layer(ws_).socket().close(ignored);
  }

  Endpoint endpoint_;
  std::chrono::milliseconds timeout_;
  size_t maxMessage_;
  asio::ssl::context tlsContext_;
  websocket::stream<Layer> ws_;
  tcp::resolver resolver_;
  asio::steady_timer timer_;
  asio::steady_timer closeTimer_;
  beast::flat_buffer buffer_;
  std::deque<std::pair<uint64_t, std::string>> outbox_;
  // Network thread only:
  bool opened_ = false, ended_ = false, closing_ = false, timedOut_ = false, canceled_ = false, socketClosed_ = false;
};

}  // namespace

WebSocket::WebSocket(std::string url) : url_(std::move(url)) {
  ParseEndpoint(url_);  // refuse a bad address at once
  loop_ = &FrameLoop::Current();
  frameHandler_ = loop_->AddHandler(Phase::Input, [this] { DispatchMessageQueue(); });
}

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
    connection_ = std::make_shared<ConnectionImpl<true>>(std::move(endpoint), timeout, maxMessageSize_);
  } else {
    connection_ = std::make_shared<ConnectionImpl<false>>(std::move(endpoint), timeout, maxMessageSize_);
  }
  connection_->state = &state_;
  state_.store(WebSocketState::Connecting);
  connectTcs_ = std::make_shared<TaskCompletionSource<void>>();
  auto task = connectTcs_->GetTask();
  if (ct.CanBeCanceled()) {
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
  uint64_t id = nextSend_++;
  sends_.emplace_back(id, tcs);
  connection_->Send(id, std::move(text));
  return tcs->GetTask();
}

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
  auto connection = connection_;
  auto events = connection->TakeAll();
  for (auto& e : events) {
    Deliver(e);
    if (!*alive || connection_ != connection) return;  // destroyed or ended inside a listener
  }
}

void WebSocket::Deliver(Event& e) {
  auto alive = alive_;
  switch (e.kind) {
    case Event::Open: {
      connectCancel_.Dispose();
      onOpen_.Invoke();
      if (!*alive) return;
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
  if (!connection_) return;
  connection_->Join();  // the close is the connection's last event: its thread is ending
  connection_.reset();
  state_.store(WebSocketState::Closed);
}

}  // namespace engine
