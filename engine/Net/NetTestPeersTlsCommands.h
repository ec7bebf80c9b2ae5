#pragma once
// LoopbackWssServer's stream, with its TLS handshake and its commands compiled in
// NetTestPeersTlsCommands.cpp, apart from the WebSocket accept; not for use elsewhere.

#include "engine/Net/NetTestPeersWsCommands.h"

#include <boost/asio/ssl.hpp>
#include <boost/beast/websocket/ssl.hpp>

namespace engine::nettest {

using TlsWsStream = websocket::stream<asio::ssl::stream<tcp::socket&>>;
extern template void ServeWsCommands(TlsWsStream& ws, tcp::socket& socket);
// The server side of the TLS handshake; false when it failed.
bool AcceptTls(TlsWsStream& ws);

}  // namespace engine::nettest
