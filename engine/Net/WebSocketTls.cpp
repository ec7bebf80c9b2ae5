#include "engine/Net/WebSocketConnectionImpl.h"

namespace engine::net_internal {

// The TLS connection's other members are in WebSocketTls{Handshake,Read,Write}.cpp.
HV_WEBSOCKET_CONNECT_MEMBERS(template, true)

std::shared_ptr<WebSocket::Connection> MakeTlsConnection(Endpoint endpoint, std::chrono::milliseconds timeout,
                                                         size_t maxMessage) {
  return std::make_shared<ConnectionImpl<true>>(std::move(endpoint), timeout, maxMessage);
}

}  // namespace engine::net_internal
