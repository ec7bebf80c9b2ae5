/*
 * Sends queued messages one at a time, each completion reporting its entry and starting the next
 * write.
 */
#include "engine/Net/WebSocketConnectionImpl.h"

#include <boost/beast/websocket.hpp>

namespace engine::net_internal {

void ConnectionImpl::WriteNext() {
  auto self = shared_from_this();
  // The front entry stays queued until completion, because the buffer refers to its bytes without
  // copying them.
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

}  // namespace engine::net_internal
