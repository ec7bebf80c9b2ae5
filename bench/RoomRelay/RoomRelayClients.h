#pragma once
// The clients of RoomRelayBench: kClients WebSocket connections to one room of the
// development server, served by a network thread of their own. Their set-up on Beast's
// blocking operations, the connect and handshake (RoomRelayConnect.cpp) and the join
// (RoomRelayJoin.cpp), compiles apart from the rounds on its asynchronous ones
// (RoomRelayBench.cpp), as each of these is heavy.

#include "RoomRelay/RelayAccounts.h"
#include "RoomRelay/RelayWire.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <nlohmann/json.hpp>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace hv::bench::room_relay {

namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = boost::asio::ip::tcp;
using Json = nlohmann::json;

inline constexpr int kClients = 50;
inline constexpr const char* kRoom = "bench-room_1";


struct Client {
  explicit Client(boost::asio::io_context& io) : ws(io) {}
  // On the bare socket: nothing here uses beast::tcp_stream's time-outs, and they would
  // double the operations each file compiles.
  websocket::stream<tcp::socket> ws;
  beast::flat_buffer buffer;
  std::string outgoing;
  uint32_t uid = 0;
};

class Relay {
 public:
  // Connects every client and joins it to the room (RoomRelayConnect.cpp).
  explicit Relay(uint16_t port);
  ~Relay();

  // Every client sends one record; returns once all deliveries have arrived.
  bool Round();

  std::vector<int64_t> TakeLatencies() {
    std::lock_guard lock(mutex_);
    return std::move(latencies_);
  }

 private:
  // Sends the client's status frame into the room and reads its answer
  // (RoomRelayJoin.cpp).
  static void Join(Client& client);
  void Read(Client& client);

  boost::asio::io_context io_;
  std::vector<std::unique_ptr<Client>> clients_;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable done_;
  int delivered_ = 0;
  std::vector<int64_t> latencies_;
};

}  // namespace hv::bench::room_relay
