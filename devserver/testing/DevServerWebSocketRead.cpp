/*
 * Reads one whole message by driving the I/O context until it arrives; a timeout closes the
 * socket, so later calls fail too.
 */
#include "devserver/testing/DevServerWebSocketStream.h"

namespace hv::devserver::testing {

std::optional<std::string> TestWebSocket::Read(std::chrono::milliseconds timeout) {
  auto& ws = stream_->ws;
  beast::flat_buffer buffer;
  ws.async_read(buffer, [&](beast::error_code ec, std::size_t) {
    Note(error_, ec);
    stream_->Done();
  });
  stream_->Run(timeout);
  if (error_) return std::nullopt;
  return beast::buffers_to_string(buffer.data());
}

}  // namespace hv::devserver::testing
