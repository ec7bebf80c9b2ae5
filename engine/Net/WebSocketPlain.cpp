#include "engine/Net/WebSocketConnectionImpl.h"

namespace engine::net_internal {

// The plain connection's other members are in WebSocketPlain{Handshake,Read,Write}.cpp.
HV_WEBSOCKET_CONNECT_MEMBERS(template, false)

std::shared_ptr<WebSocket::Connection> MakePlainConnection(Endpoint endpoint, std::chrono::milliseconds timeout,
                                                           size_t maxMessage) {
  return std::make_shared<ConnectionImpl<false>>(std::move(endpoint), timeout, maxMessage);
}

}  // namespace engine::net_internal
