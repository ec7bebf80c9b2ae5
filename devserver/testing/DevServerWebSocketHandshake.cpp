/*
 * Upgrades the connected socket, keeping the server's response in `handshake` so that its status
 * can be read even after a refusal.
 */
#include "devserver/testing/DevServerWebSocketStream.h"

namespace hv::devserver::testing {

void TestWebSocket::Stream::Handshake(const std::string& target, ExchangeError& error) {
  ws.async_handshake(handshake, "127.0.0.1", target, [this, &error](beast::error_code ec) {
    Note(error, ec);
    Done();
  });
}

}  // namespace hv::devserver::testing
