#include "RoomRelay/RoomRelayClients.h"

namespace hv::bench::room_relay {

Relay::Relay(uint16_t port) {
  for (int i = 0; i < kClients; ++i) {
    auto client = std::make_unique<Client>(io_);
    client->uid = static_cast<uint32_t>(2001 + i);
    client->ws.next_layer().connect(tcp::endpoint(boost::asio::ip::make_address_v4("127.0.0.1"), port));
    client->ws.next_layer().set_option(tcp::no_delay(true));
    const std::string bearer = "Bearer " + TokenOf(i);
    client->ws.set_option(websocket::stream_base::decorator(
        [bearer](websocket::request_type& request) { request.set(beast::http::field::authorization, bearer); }));
    client->ws.handshake("127.0.0.1", "/ws");
    Join(*client);
    clients_.push_back(std::move(client));
  }
  for (auto& client : clients_) Read(*client);
  thread_ = std::thread([this] { io_.run(); });
}

Relay::~Relay() {
  io_.stop();
  thread_.join();
}

}  // namespace hv::bench::room_relay
