#pragma once
// The commands of LoopbackWsServer and LoopbackWssServer; not for use elsewhere. They are
// instantiated apart from the peers' handshakes, in NetTestPeersWsCommands.cpp (plain)
// and NetTestPeersTlsCommands.cpp (TLS), so that no file compiles all of a peer.

#include "engine/Net/NetTestPeersSocket.h"

#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <cstdint>
#include <string>

namespace engine::nettest {

namespace beast = boost::beast;
namespace websocket = beast::websocket;

// Echoes text; "close:CODE" closes with CODE, "drop" drops the TCP connection (`socket`,
// under any TLS), "burst:N" sends "0".."N-1", "big:N" one message of N bytes.
template <class Stream>
void ServeWsCommands(websocket::stream<Stream>& ws, tcp::socket& socket) {
  ws.read_message_max(64 << 20);
  beast::flat_buffer buffer;
  for (;;) {
    ws.read(buffer);
    std::string text = beast::buffers_to_string(buffer.data());
    buffer.consume(buffer.size());
    ws.text(true);
    if (text.rfind("close:", 0) == 0) {
      ws.close(websocket::close_reason(static_cast<uint16_t>(std::stoi(text.substr(6)))));
      // Let the client's close reply arrive.
      beast::error_code ec;
      while (!ec) ws.read(buffer, ec);
      return;
    }
    if (text == "drop") {
      beast::error_code ec;
      socket.shutdown(tcp::socket::shutdown_both, ec);
      socket.close(ec);
      return;
    }
    if (text.rfind("burst:", 0) == 0) {
      int n = std::stoi(text.substr(6));
      for (int i = 0; i < n; ++i) ws.write(asio::buffer(std::to_string(i)));
      continue;
    }
    if (text.rfind("big:", 0) == 0) {
      ws.write(asio::buffer(std::string(std::stoul(text.substr(4)), 'x')));
      continue;
    }
    ws.write(asio::buffer(text));
  }
}

using PlainWsStream = websocket::stream<tcp::socket&>;
extern template void ServeWsCommands(PlainWsStream& ws, tcp::socket& socket);

}  // namespace engine::nettest
