#include "engine/Net/WebSocketConnectionImpl.h"

#include <boost/beast/websocket.hpp>

namespace engine::net_internal {

void ConnectionImpl::StartClose(int code, std::chrono::milliseconds timeout) {
  if (ended_ || closing_) return;
  closing_ = true;
  state->store(WebSocketState::Closing);
  auto self = shared_from_this();
  // The close handshake's limit is closeTimer_ alone: the stream's own handshake timer
  // would otherwise keep the thread waiting for its whole timeout after a drop.
  websocket::stream_base::timeout none{};
  none.handshake_timeout = websocket::stream_base::none();
  none.idle_timeout = websocket::stream_base::none();
  ws_.set_option(none);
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

}  // namespace engine::net_internal
