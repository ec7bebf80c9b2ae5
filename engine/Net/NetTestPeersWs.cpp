#include "engine/Net/NetTestPeersWsCommands.h"

namespace engine::nettest {

// WsServerSide is in NetTestPeersWsServerSide.cpp, the commands in NetTestPeersWsCommands.cpp.

void LoopbackWsServer::Serve(PeerSocket& peer) {
  PlainWsStream ws(peer.socket);
  ws.accept();
  ServeWsCommands(ws, peer.socket);
}

}  // namespace engine::nettest
