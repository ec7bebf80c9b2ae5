#include "RoomRelay/RoomRelayClients.h"

#include <string>

namespace hv::bench::room_relay {

void Relay::Join(Client& client) {
  client.ws.text(true);
  client.ws.write(
      boost::asio::buffer(Json{{"action", "status"}, {"uid", std::to_string(client.uid)}, {"worldId", kRoom}}.dump()));
  beast::flat_buffer answer;
  client.ws.read(answer);  // its own status answer comes before anything else
}

}  // namespace hv::bench::room_relay
