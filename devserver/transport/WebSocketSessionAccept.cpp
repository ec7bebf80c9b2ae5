#include "devserver/transport/WebSocketSession.h"

#include "engine/Core/Debug.h"

#include <boost/asio/post.hpp>

namespace hv::devserver {

// WebSocketSession::Run, the server side of the WebSocket handshake: a file of its own,
// as Beast's accept is the heaviest of the session's operations.

namespace beast = boost::beast;
namespace websocket = beast::websocket;

void WebSocketSession::Run(beast::http::request<beast::http::string_body> upgrade) {
  // On the session's own thread from here on.
  boost::asio::post(ws_.get_executor(), [self = shared_from_this(), upgrade = std::move(upgrade)]() mutable {
    self->Accept(std::move(upgrade));
  });
}

void WebSocketSession::Accept(beast::http::request<beast::http::string_body> upgrade) {
  ws_.next_layer().SetOwner(weak_from_this());
  ws_.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
  ws_.read_message_max(context_.options.maxFrameBytes);
  if (context_.options.roomSendBufferBytes > 0) {
    boost::system::error_code ignored;
    beast::get_lowest_layer(ws_).set_option(boost::asio::socket_base::send_buffer_size(context_.options.roomSendBufferBytes), ignored);
  }
  ws_.async_accept(upgrade, [self = shared_from_this()](beast::error_code ec) {
    if (ec) {
      engine::Debug::LogDebug("devserver: websocket handshake failed: {}", ec.message());
      return;
    }
    self->OnRooms([self] {
      self->context_.rooms.Connect(*self, self->userId_);
      self->inChannel_ = true;
    });
    self->joined_ = true;
    self->Read();
  });
}

}  // namespace hv::devserver
