/*
 * Expands the shared close-member macro for the connection's TLS variant.
 */
#include "engine/Net/WebSocketConnectionImpl.h"

namespace engine::net_internal {

HV_WEBSOCKET_CLOSE_MEMBERS(template, true)

}  // namespace engine::net_internal
