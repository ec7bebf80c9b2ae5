/*
 * Keeps one read pending at a time, queues each message as an event, and turns the error that ends
 * the loop into a close code.
 */
#include "engine/Net/WebSocketConnectionImpl.h"

#include <boost/beast/websocket.hpp>

namespace engine::net_internal {

void ConnectionImpl::ReadNext() {
  auto self = shared_from_this();
  ws_.async_read(buffer_, [self](beast::error_code ec, size_t) {
    if (ec) return self->ReadEnded(ec);
    auto data = self->buffer_.cdata();
    auto* p = static_cast<const uint8_t*>(data.data());
    self->Push(Event{Event::Message, std::vector<uint8_t>(p, p + data.size())});
    // The bytes were copied into the event; left here, they would be put in front of the next
    // message.
    self->buffer_.consume(self->buffer_.size());
    self->ReadNext();
  });
}

void ConnectionImpl::ReadEnded(beast::error_code ec) {
  if (ended_) return;
  if (closing_ && ec != websocket::error::message_too_big) return;  // our close handshake ends the connection
  ended_ = true;
  int code = kAbnormalClosure;
  if (ec == websocket::error::closed) {
    // A close frame with 4001 reports 4001; one without a code reports 1005, and a connection lost
    // without a frame keeps 1006.
    code = ws_.reason().code != websocket::close_code::none ? ws_.reason().code : 1005;
  } else if (ec == websocket::error::message_too_big) {
    Push(Event{Event::Error, {}, "WebSocket message larger than " + std::to_string(maxMessage_) + " bytes"});
    code = websocket::close_code::too_big;
  }
  CloseSocket();
  End(code);
}

}  // namespace engine::net_internal
