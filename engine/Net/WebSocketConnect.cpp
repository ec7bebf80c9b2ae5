/*
 * Takes a connection from its construction to its last event. The calls made from the main thread
 * only post work to ioc, and the one thread that runs ioc executes every handler, so the flags and
 * outbox_ need no lock. Begin resolves the host, ConnectTcp connects and starts the transport's
 * session, and Handshake takes over from there. A step that fails goes to FailConnect, which
 * reports the error and calls End.
 */
#include "engine/Net/WebSocketConnectionImpl.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/post.hpp>

namespace engine::net_internal {

// endpoint_ is declared before ws_, so it is already filled when its tls flag picks the transport.
ConnectionImpl::ConnectionImpl(Endpoint endpoint, std::chrono::milliseconds timeout, size_t maxMessage)
    : endpoint_(std::move(endpoint)),
      timeout_(timeout),
      maxMessage_(maxMessage),
      ws_(ByteStream(endpoint_.tls ? MakeTlsTransport(ioc.get_executor()) : MakePlainTransport(ioc.get_executor()))),
      resolver_(ioc),
      timer_(ioc),
      closeTimer_(ioc) {}

void ConnectionImpl::Start() {
  auto self = shared_from_this();
  // Posted before the thread starts, because run() returns as soon as ioc has no work.
  asio::post(ioc, [self] { self->Begin(); });
  thread = std::thread([self] { self->ioc.run(); });
}

void ConnectionImpl::Send(uint64_t id, std::string text) {
  auto self = shared_from_this();
  asio::post(ioc, [self, id, text = std::move(text)]() mutable {
    if (self->ended_) {
      self->Push(Event{Event::SendFailed, {}, "The connection has ended", 0, id});
      return;
    }
    self->outbox_.emplace_back(id, std::move(text));
    // Size 1 means the queue was empty and no write is under way, so this text must start one.
    // Beast allows a single async_write at a time.
    if (self->outbox_.size() == 1) self->WriteNext();
  });
}

void ConnectionImpl::Close(int code, std::chrono::milliseconds timeout) {
  auto self = shared_from_this();
  asio::post(ioc, [self, code, timeout] { self->StartClose(code, timeout); });
}

void ConnectionImpl::Drop(bool canceled) {
  auto self = shared_from_this();
  asio::post(ioc, [self, canceled] {
    if (canceled) self->canceled_ = true;
    // Nothing may keep the thread waiting once the socket is gone.
    self->timer_.cancel();
    self->closeTimer_.cancel();
    self->CloseSocket();
  });
}

void ConnectionImpl::Begin() {
  auto self = shared_from_this();
  timer_.expires_after(timeout_);
  timer_.async_wait([self](beast::error_code ec) {
    // Cancelling the timer arrives here as an error; the flags cover an expiry already queued when
    // the connection opened or ended.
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

void ConnectionImpl::ConnectTcp(const tcp::resolver::results_type& results) {
  auto self = shared_from_this();
  // A drop or time-out during the resolve has closed a socket that was not open yet. async_connect
  // would open it again, so the flag has to stop it.
  if (socketClosed_) return FailConnect(asio::error::operation_aborted, "connect");
  asio::async_connect(ws_.next_layer().transport().Socket(), results,
                      [self](beast::error_code ec, const tcp::endpoint&) {
                        if (ec) return self->FailConnect(ec, "connect");
                        self->ws_.next_layer().transport().StartSession(
                            self->endpoint_.host, SessionHandler([self](beast::error_code sessionEc, const char* step) {
                              if (sessionEc) return self->FailConnect(sessionEc, step);
                              self->Handshake();
                            }));
                      });
}

void ConnectionImpl::FailConnect(beast::error_code ec, const char* step) {
  if (ended_) return;
  ended_ = true;
  timer_.cancel();
  CloseSocket();
  // A cancelled attempt queues no error event, but End still queues its close.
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

void ConnectionImpl::End(int code) {
  timer_.cancel();
  closeTimer_.cancel();
  // Texts still queued fail before the close event: with two left, the order is SendFailed,
  // SendFailed, Close.
  for (auto& [id, text] : outbox_) Push(Event{Event::SendFailed, {}, "The connection has ended", 0, id});
  outbox_.clear();
  state->store(WebSocketState::Closed);
  Push(Event{Event::Close, {}, {}, code});
}

void ConnectionImpl::CloseSocket() {
  socketClosed_ = true;
  beast::error_code ignored;
  resolver_.cancel();
  // Pending operations on the socket complete with an error, which lets run() finish. The overload
  // with an error code keeps a repeated close from throwing.
  ws_.next_layer().transport().Socket().close(ignored);
}

std::shared_ptr<WebSocket::Connection> MakePlainConnection(Endpoint endpoint, std::chrono::milliseconds timeout,
                                                           size_t maxMessage) {
  endpoint.tls = false;
  return std::make_shared<ConnectionImpl>(std::move(endpoint), timeout, maxMessage);
}

std::shared_ptr<WebSocket::Connection> MakeTlsConnection(Endpoint endpoint, std::chrono::milliseconds timeout,
                                                         size_t maxMessage) {
  endpoint.tls = true;
  return std::make_shared<ConnectionImpl>(std::move(endpoint), timeout, maxMessage);
}

}  // namespace engine::net_internal
