#pragma once
// ConnectionImpl<Tls>: one WebSocket connection on its own network thread.
//
// Beast's composed operations are the heaviest code of the build, and each one a
// member starts is compiled where that member is instantiated. So the members are
// defined out of the class, every instantiation is declared extern below, and the
// translation units WebSocketPlain*.cpp and WebSocketTls*.cpp each instantiate one
// group (connect, handshake, read, write, or close) of one kind: no file compiles
// them all.

#include "engine/Net/WebSocketConnection.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <type_traits>

namespace engine::net_internal {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

template <bool Tls>
class ConnectionImpl : public WebSocket::Connection, public std::enable_shared_from_this<ConnectionImpl<Tls>> {
  // Bare socket layers: the connect and handshake timeouts are our own timer and the
  // WebSocket options, so beast::tcp_stream's timeouts (and beast::ssl_stream's write
  // coalescing) went unused, yet their composed operations made up a third or more of
  // the code each operation's translation unit compiled.
  using Layer = std::conditional_t<Tls, asio::ssl::stream<tcp::socket>, tcp::socket>;
  using Event = WebSocket::Event;

 public:
  ConnectionImpl(Endpoint endpoint, std::chrono::milliseconds timeout, size_t maxMessage);

  void Start() override;
  void Send(uint64_t id, std::string text) override;
  void Close(int code, std::chrono::milliseconds timeout) override;
  void Drop(bool canceled) override;

 private:
  static asio::ssl::context MakeTlsContext();
  websocket::stream<Layer> MakeStream();

  /* CONNECT (WebSocketPlain.cpp, WebSocketTls.cpp) */
  void Begin();
  void ConnectTcp(const tcp::resolver::results_type& results);
  void FailConnect(beast::error_code ec, const char* step);
  // The last events of a connection: failed sends, then the close.
  void End(int code);
  void CloseSocket();
  /* HANDSHAKE (…Handshake.cpp) */
  void Handshake();
  /* READ (…Read.cpp) */
  void ReadNext();
  void ReadEnded(beast::error_code ec);
  /* WRITE (…Write.cpp) */
  void WriteNext();
  /* CLOSE (…Close.cpp) */
  void StartClose(int code, std::chrono::milliseconds timeout);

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

/* CONNECT */

template <bool Tls>
ConnectionImpl<Tls>::ConnectionImpl(Endpoint endpoint, std::chrono::milliseconds timeout, size_t maxMessage)
    : endpoint_(std::move(endpoint)),
      timeout_(timeout),
      maxMessage_(maxMessage),
      tlsContext_(MakeTlsContext()),
      ws_(MakeStream()),
      resolver_(ioc),
      timer_(ioc),
      closeTimer_(ioc) {}

template <bool Tls>
void ConnectionImpl<Tls>::Start() {
  auto self = this->shared_from_this();
  asio::post(ioc, [self] { self->Begin(); });
  thread = std::thread([self] { self->ioc.run(); });
}

template <bool Tls>
void ConnectionImpl<Tls>::Send(uint64_t id, std::string text) {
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

template <bool Tls>
void ConnectionImpl<Tls>::Close(int code, std::chrono::milliseconds timeout) {
  auto self = this->shared_from_this();
  asio::post(ioc, [self, code, timeout] { self->StartClose(code, timeout); });
}

template <bool Tls>
void ConnectionImpl<Tls>::Drop(bool canceled) {
  auto self = this->shared_from_this();
  asio::post(ioc, [self, canceled] {
    if (canceled) self->canceled_ = true;
    self->CloseSocket();
  });
}

template <bool Tls>
asio::ssl::context ConnectionImpl<Tls>::MakeTlsContext() {
  // Peers are always verified: system trust store, certificate chain and host name.
  asio::ssl::context context(asio::ssl::context::tls_client);
  if constexpr (Tls) {
    context.set_default_verify_paths();
    context.set_verify_mode(asio::ssl::verify_peer);
  }
  return context;
}

template <bool Tls>
auto ConnectionImpl<Tls>::MakeStream() -> websocket::stream<Layer> {
  if constexpr (Tls) {
    return websocket::stream<Layer>(ioc, tlsContext_);
  } else {
    return websocket::stream<Layer>(ioc);
  }
}

template <bool Tls>
void ConnectionImpl<Tls>::Begin() {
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

template <bool Tls>
void ConnectionImpl<Tls>::ConnectTcp(const tcp::resolver::results_type& results) {
  auto self = this->shared_from_this();
  if (socketClosed_) return FailConnect(asio::error::operation_aborted, "connect");
  asio::async_connect(beast::get_lowest_layer(ws_), results, [self](beast::error_code ec, const tcp::endpoint&) {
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

template <bool Tls>
void ConnectionImpl<Tls>::FailConnect(beast::error_code ec, const char* step) {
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

template <bool Tls>
void ConnectionImpl<Tls>::End(int code) {
  timer_.cancel();
  closeTimer_.cancel();
  for (auto& [id, text] : outbox_) Push(Event{Event::SendFailed, {}, "The connection has ended", 0, id});
  outbox_.clear();
  state->store(WebSocketState::Closed);
  Push(Event{Event::Close, {}, {}, code});
}

template <bool Tls>
void ConnectionImpl<Tls>::CloseSocket() {
  socketClosed_ = true;
  beast::error_code ignored;
  resolver_.cancel();
  beast::get_lowest_layer(ws_).close(ignored);
}

/* HANDSHAKE */

template <bool Tls>
void ConnectionImpl<Tls>::Handshake() {
  auto self = this->shared_from_this();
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

/* READ */

template <bool Tls>
void ConnectionImpl<Tls>::ReadNext() {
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

template <bool Tls>
void ConnectionImpl<Tls>::ReadEnded(beast::error_code ec) {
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

/* WRITE */

template <bool Tls>
void ConnectionImpl<Tls>::WriteNext() {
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

/* CLOSE */

template <bool Tls>
void ConnectionImpl<Tls>::StartClose(int code, std::chrono::milliseconds timeout) {
  if (ended_ || closing_) return;
  closing_ = true;
  state->store(WebSocketState::Closing);
  auto self = this->shared_from_this();
  closeTimer_.expires_after(timeout);
  closeTimer_.async_wait([self](beast::error_code ec) {
    if (!ec) self->CloseSocket();
  });
  ws_.async_close(websocket::close_reason(static_cast<uint16_t>(code)), [self, code](beast::error_code ec) {
    if (self->ended_) return;
    self->ended_ = true;
    self->CloseSocket();
    int reply = self->ws_.reason().code;
    self->End(ec ? kAbnormalClosure : (reply != websocket::close_code::none ? reply : code));
  });
}

// Each group is instantiated in its own translation unit (see the top of this file).
#define HV_WEBSOCKET_CONNECT_MEMBERS(PREFIX, TLS)                                                        \
  PREFIX ConnectionImpl<TLS>::ConnectionImpl(Endpoint, std::chrono::milliseconds, size_t);              \
  PREFIX void ConnectionImpl<TLS>::Start();                                                             \
  PREFIX void ConnectionImpl<TLS>::Send(uint64_t, std::string);                                         \
  PREFIX void ConnectionImpl<TLS>::Close(int, std::chrono::milliseconds);                               \
  PREFIX void ConnectionImpl<TLS>::Drop(bool);                                                          \
  PREFIX asio::ssl::context ConnectionImpl<TLS>::MakeTlsContext();                                      \
  PREFIX auto ConnectionImpl<TLS>::MakeStream() -> websocket::stream<Layer>;                            \
  PREFIX void ConnectionImpl<TLS>::Begin();                                                             \
  PREFIX void ConnectionImpl<TLS>::ConnectTcp(const tcp::resolver::results_type&);                      \
  PREFIX void ConnectionImpl<TLS>::FailConnect(beast::error_code, const char*);                         \
  PREFIX void ConnectionImpl<TLS>::End(int);                                                            \
  PREFIX void ConnectionImpl<TLS>::CloseSocket();
#define HV_WEBSOCKET_HANDSHAKE_MEMBERS(PREFIX, TLS) PREFIX void ConnectionImpl<TLS>::Handshake();
#define HV_WEBSOCKET_READ_MEMBERS(PREFIX, TLS)   \
  PREFIX void ConnectionImpl<TLS>::ReadNext(); \
  PREFIX void ConnectionImpl<TLS>::ReadEnded(beast::error_code);
#define HV_WEBSOCKET_WRITE_MEMBERS(PREFIX, TLS) PREFIX void ConnectionImpl<TLS>::WriteNext();
#define HV_WEBSOCKET_CLOSE_MEMBERS(PREFIX, TLS) \
  PREFIX void ConnectionImpl<TLS>::StartClose(int, std::chrono::milliseconds);

#define HV_WEBSOCKET_ALL_MEMBERS(PREFIX, TLS)   \
  HV_WEBSOCKET_CONNECT_MEMBERS(PREFIX, TLS)     \
  HV_WEBSOCKET_HANDSHAKE_MEMBERS(PREFIX, TLS)   \
  HV_WEBSOCKET_READ_MEMBERS(PREFIX, TLS)        \
  HV_WEBSOCKET_WRITE_MEMBERS(PREFIX, TLS)       \
  HV_WEBSOCKET_CLOSE_MEMBERS(PREFIX, TLS)

HV_WEBSOCKET_ALL_MEMBERS(extern template, false)
HV_WEBSOCKET_ALL_MEMBERS(extern template, true)

}  // namespace engine::net_internal
