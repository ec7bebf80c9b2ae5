/*
 * Upgrades the connected stream to a WebSocket, then starts the read loop.
 */
#include "engine/Net/WebSocketConnectionImpl.h"

#include <boost/beast/websocket.hpp>

namespace engine::net_internal {

void ConnectionImpl::Handshake() {
  auto self = shared_from_this();
  websocket::stream_base::timeout opt{};
  opt.handshake_timeout = timeout_;
  // A connection that stays quiet must not be ended for it.
  opt.idle_timeout = websocket::stream_base::none();
  opt.keep_alive_pings = false;
  ws_.set_option(opt);
  ws_.read_message_max(maxMessage_);
  ws_.text(true);
  if (!endpoint_.headers.empty()) {
    ws_.set_option(websocket::stream_base::decorator([headers = endpoint_.headers](websocket::request_type& request) {
      // set() replaces a field of the same name instead of adding a second one.
      for (const auto& [name, value] : headers) request.set(name, value);
    }));
  }
  ws_.async_handshake(endpoint_.hostHeader, endpoint_.target, [self](beast::error_code ec) {
    if (ec) return self->FailConnect(ec, "WebSocket handshake");
    self->opened_ = true;
    self->timer_.cancel();
    // Stored before the event is queued, so whoever handles Open already reads the state as Open.
    self->state->store(WebSocketState::Open);
    self->Push(Event{Event::Open});
    self->ReadNext();
  });
}

}  // namespace engine::net_internal
