#include "devserver/testing/DevServerClients.h"

#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

namespace hv::devserver::testing {

namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;

namespace {

void Note(ExchangeError& error, const beast::error_code& ec) { error.text = !ec ? std::string() : ec.message().empty() ? "error " + std::to_string(ec.value()) : ec.message(); }

}  // namespace

// TestWebSocket of DevServerFixture.h, apart from the HTTP clients: each Beast stream
// kind compiles in a file of its own.
struct TestWebSocket::Stream {
  boost::asio::io_context io;
  websocket::stream<beast::tcp_stream> ws{io};
  websocket::response_type handshake;
};

TestWebSocket::TestWebSocket(std::uint16_t port, TestWebSocketOptions options) : stream_(std::make_unique<Stream>()) {
  auto& ws = stream_->ws;
  auto& socket = beast::get_lowest_layer(ws).socket();
  if (options.receiveBufferBytes > 0) {
    socket.open(tcp::v4());
    socket.set_option(boost::asio::socket_base::receive_buffer_size(options.receiveBufferBytes));
  }
  ws.set_option(websocket::stream_base::decorator([origin = options.origin, token = options.token](
                                                      websocket::request_type& request) {
    if (!origin.empty()) request.set(http::field::origin, origin);
    if (!token.empty()) request.set(http::field::authorization, "Bearer " + token);
  }));
  beast::get_lowest_layer(ws).expires_after(5s);
  beast::get_lowest_layer(ws).async_connect(Loopback(port), [&, target = options.target](beast::error_code ec) {
    Note(error_, ec);
    if (ec) return;
    ws.async_handshake(stream_->handshake, "127.0.0.1", target,
                       [&](beast::error_code handshakeEc) { Note(error_, handshakeEc); });
  });
  stream_->io.run();
}

TestWebSocket::~TestWebSocket() = default;

bool TestWebSocket::Send(std::string_view text, bool binary) {
  auto& ws = stream_->ws;
  ws.text(!binary);
  beast::get_lowest_layer(ws).expires_after(5s);
  ws.async_write(boost::asio::buffer(text.data(), text.size()), [&](beast::error_code ec, std::size_t) { Note(error_, ec); });
  stream_->io.restart();
  stream_->io.run();
  return !error_;
}

std::optional<std::string> TestWebSocket::Read(std::chrono::milliseconds timeout) {
  auto& ws = stream_->ws;
  beast::flat_buffer buffer;
  beast::get_lowest_layer(ws).expires_after(timeout);
  ws.async_read(buffer, [&](beast::error_code ec, std::size_t) { Note(error_, ec); });
  stream_->io.restart();
  stream_->io.run();
  if (error_) return std::nullopt;
  return beast::buffers_to_string(buffer.data());
}

int TestWebSocket::CloseCode() const { return static_cast<int>(stream_->ws.reason().code); }

std::uint16_t TestWebSocket::LocalPort() const {
  return beast::get_lowest_layer(stream_->ws).socket().local_endpoint().port();
}

unsigned TestWebSocket::HandshakeStatus() const { return stream_->handshake.result_int(); }

}  // namespace hv::devserver::testing
