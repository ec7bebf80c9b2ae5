/*
 * Connects and joins the clients one at a time with blocking calls, then queues their reads before
 * the thread starts, as io_.run() returns at once without work.
 */
#include "RoomRelay/RoomRelayClients.h"

#include "RoomRelay/RelayConnect.h"

namespace hv::bench::room_relay {

Relay::Relay(uint16_t port) {
  for (int i = 0; i < kClients; ++i) {
    auto client = std::make_unique<Client>(io_);
    client->uid = static_cast<uint32_t>(2001 + i);
    ConnectAsAccount(client->ws, port, i);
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
