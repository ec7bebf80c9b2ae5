/*
 * Runs the server end of a WebSocket over a given TCP socket. Accept reads the upgrade request
 * itself, so it can return the Authorization header, and must come before ReadUntilClosed.
 */
#include "engine/Net/NetTestPeersSocket.h"

#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

namespace engine::nettest {

namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;

struct WsServerSide::State {
  explicit State(tcp::socket& s) : ws(s) {}
  websocket::stream<tcp::socket&> ws;
  beast::flat_buffer buffer;
};

// The stream holds only a reference, so the PeerSocket must outlive this object.
WsServerSide::WsServerSide(PeerSocket& socket) : state_(std::make_unique<State>(socket.socket)) {}

WsServerSide::~WsServerSide() = default;

std::optional<std::string> WsServerSide::Accept() {
  http::request<http::string_body> upgrade;
  http::read(state_->ws.next_layer(), state_->buffer, upgrade);
  auto field = upgrade.find(http::field::authorization);
  std::optional<std::string> authorization;
  if (field != upgrade.end()) authorization = std::string(field->value());
  state_->ws.accept(upgrade);
  return authorization;
}

void WsServerSide::ReadUntilClosed() {
  // A close frame also surfaces as an error, which ends the loop.
  beast::error_code ec;
  while (!ec) state_->ws.read(state_->buffer, ec);
}

}  // namespace engine::nettest
