#pragma once
// The network-thread side of WebSocket, shared by WebSocket.cpp and the translation
// units that build the connections (WebSocketConnectionImpl.h says how they are
// split). Not for use outside engine/Net.

#include "engine/Net/WebSocket.h"

#include <boost/asio/io_context.hpp>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace engine {

struct WebSocket::Event {
  enum Kind { Open, Message, Error, Close, SendDone, SendFailed } kind;
  std::vector<uint8_t> data;
  std::string text;
  int code = 0;
  uint64_t sendId = 0;
  bool timedOut = false;
};

// Shared by the main thread (posting work, draining events) and the network thread.
struct WebSocket::Connection {
  virtual ~Connection() = default;
  virtual void Start() = 0;
  virtual void Send(uint64_t id, std::string text) = 0;
  virtual void Close(int code, std::chrono::milliseconds timeout) = 0;
  virtual void Drop(bool canceled) = 0;

  void Push(Event e) {
    std::lock_guard lock(mutex);
    queue.push_back(std::move(e));
  }
  std::deque<Event> TakeAll() {
    std::lock_guard lock(mutex);
    return std::exchange(queue, {});
  }
  void Join() {
    if (thread.joinable()) thread.join();
  }

  std::atomic<WebSocketState>* state = nullptr;
  boost::asio::io_context ioc;
  std::thread thread;
  std::mutex mutex;
  std::deque<Event> queue;
};

namespace net_internal {

// Close code reported when the connection ended without a close frame.
constexpr int kAbnormalClosure = 1006;

struct Endpoint {
  bool tls = false;
  std::string host;
  std::string port;
  std::string hostHeader;
  std::string target;
  std::vector<std::pair<std::string, std::string>> headers;  // extra handshake fields
};

std::shared_ptr<WebSocket::Connection> MakePlainConnection(Endpoint endpoint, std::chrono::milliseconds timeout,
                                                           size_t maxMessage);
std::shared_ptr<WebSocket::Connection> MakeTlsConnection(Endpoint endpoint, std::chrono::milliseconds timeout,
                                                         size_t maxMessage);

}  // namespace net_internal
}  // namespace engine
