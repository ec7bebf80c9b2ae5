/*
 * Does the server's TLS handshake and instantiates the WebSocket commands for the TLS stream.
 */
#include "engine/Net/NetTestPeersTlsCommands.h"

namespace engine::nettest {

template void ServeWsCommands(TlsWsStream& ws, tcp::socket& socket);

bool AcceptTls(TlsWsStream& ws) {
  beast::error_code ec;
  ws.next_layer().handshake(asio::ssl::stream_base::server, ec);
  return !ec;
}

}  // namespace engine::nettest
