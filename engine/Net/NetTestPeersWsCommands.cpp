/*
 * Emits the plain-socket command loop that the header declares extern.
 */
#include "engine/Net/NetTestPeersWsCommands.h"

namespace engine::nettest {

template void ServeWsCommands(PlainWsStream& ws, tcp::socket& socket);

}  // namespace engine::nettest
