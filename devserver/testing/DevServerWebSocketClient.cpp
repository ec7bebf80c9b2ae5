/*
 * Connects and upgrades a websocket inside the constructor, which returns once both steps have
 * ended or 5 seconds have passed. A failure is not thrown from the handlers but kept in `error_`.
 */
#include "devserver/testing/DevServerWebSocketStream.h"

namespace hv::devserver::testing {

// TestWebSocket of DevServerFixture.h: its connect and accessors.
TestWebSocket::TestWebSocket(std::uint16_t port, TestWebSocketOptions options) : stream_(std::make_unique<Stream>()) {
  auto& ws = stream_->ws;
  auto& socket = ws.next_layer();
  // The socket is opened by hand because the option needs an open socket and has to be set before
  // the connect to shape the TCP window; otherwise async_connect opens it.
  if (options.receiveBufferBytes > 0) {
    socket.open(tcp::v4());
    socket.set_option(boost::asio::socket_base::receive_buffer_size(options.receiveBufferBytes));
  }
  ws.set_option(websocket::stream_base::decorator([origin = options.origin, token = options.token](
                                                      websocket::request_type& request) {
    if (!origin.empty()) request.set(http::field::origin, origin);
    if (!token.empty()) request.set(http::field::authorization, "Bearer " + token);
  }));
  socket.async_connect(Loopback(port), [&, target = options.target](beast::error_code ec) {
    Note(error_, ec);
    // No handshake follows a failed connect, so the timer is cancelled here and Run returns at
    // once.
    if (ec) return stream_->Done();
    stream_->Handshake(target, error_);
  });
  stream_->Run(5s);
}

TestWebSocket::~TestWebSocket() = default;

int TestWebSocket::CloseCode() const { return static_cast<int>(stream_->ws.reason().code); }

std::uint16_t TestWebSocket::LocalPort() const {
  return stream_->ws.next_layer().local_endpoint().port();
}

unsigned TestWebSocket::HandshakeStatus() const { return stream_->handshake.result_int(); }

}  // namespace hv::devserver::testing
