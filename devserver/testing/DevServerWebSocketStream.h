#pragma once
// TestWebSocket's stream, shared by the files that build its operations: the connect
// (DevServerWebSocketClient.cpp), the handshake (DevServerWebSocketHandshake.cpp), Send
// (DevServerWebSocketSend.cpp) and Read (DevServerWebSocketRead.cpp) each compile apart,
// as Beast's operations are heavy.

#include "devserver/testing/DevServerClients.h"

#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <string>

namespace hv::devserver::testing {

namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;

// On the bare socket with a timer of its own: beast::tcp_stream's time-outs would double
// the operations each file compiles.
struct TestWebSocket::Stream {
  boost::asio::io_context io;
  websocket::stream<tcp::socket> ws{io};
  boost::asio::steady_timer timer{io};
  websocket::response_type handshake;

  // Runs the operations started until they end; past `timeout`, closes the socket, which
  // ends them with an error. Their last handler calls Done().
  void Run(std::chrono::milliseconds timeout) {
    timer.expires_after(timeout);
    timer.async_wait([this](const beast::error_code& ec) {
      if (ec) return;
      beast::error_code ignored;
      ws.next_layer().close(ignored);
    });
    io.restart();
    io.run();
  }
  void Done() { timer.cancel(); }
  // Starts the upgrade of the connected socket to `target`; its handler notes the
  // outcome in `error` and calls Done().
  void Handshake(const std::string& target, ExchangeError& error);
};

inline void Note(ExchangeError& error, const beast::error_code& ec) {
  if (!ec) {
    error.text.clear();
  } else {
    error.text = ec.message().empty() ? "error " + std::to_string(ec.value()) : ec.message();
  }
}

}  // namespace hv::devserver::testing
