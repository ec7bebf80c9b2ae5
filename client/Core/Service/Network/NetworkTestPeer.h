/*
 * Runs a loopback server whose handler reads one request per connection, records it and then
 * answers by its target; a target it does not know gets 404. Tests set the stream pieces and read
 * the records while the handler may be running, so both lists are guarded by one mutex. Pieces
 * must be set before the request is sent, because the handler copies them when it arrives.
 */
#pragma once
// NetworkTestPeer: a loopback HTTP peer for the network service tests. It records each
// request and answers by target:
//   /status/N   status N, empty body        /echo    200 with the request body
//   /slow       never answers (until stop)  /stream  200, the stream pieces one by one, then close

#include "engine/Net/NetTestPeers.h"

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace hv::testing {

// A header that the request lacks is recorded as an empty string.
struct PeerRequest {
  std::string method;
  std::string target;
  std::string contentType;
  std::string accept;
  std::string body;
};

class NetworkTestPeer {
 public:
  NetworkTestPeer()
      : server_([this](engine::nettest::tcp::socket& s, const std::atomic<bool>& stop) { Serve(s, stop); }) {}

  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(server_.Port()) + path; }
  void SetStreamPieces(std::vector<std::string> pieces) {
    std::lock_guard lock(mutex_);
    pieces_ = std::move(pieces);
  }
  std::vector<PeerRequest> Requests() const {
    std::lock_guard lock(mutex_);
    // Returns a copy, so a test can inspect it without holding the lock.
    return requests_;
  }

 private:
  void Serve(engine::nettest::tcp::socket& socket, const std::atomic<bool>& stopping) {
    namespace http = engine::nettest::http;
    namespace asio = engine::nettest::asio;
    engine::nettest::beast::flat_buffer buffer;
    http::request<http::string_body> req;
    engine::nettest::beast::error_code ec;
    http::read(socket, buffer, req, ec);
    // An unreadable request is neither recorded nor answered.
    if (ec) return;
    std::string target(req.target());
    std::vector<std::string> pieces;
    {
      // Recorded before the answer goes out, so a test that has its response also finds the
      // request. The lock ends before the sleeps below, which would otherwise block Requests.
      std::lock_guard lock(mutex_);
      requests_.push_back({std::string(req.method_string()), target, std::string(req[http::field::content_type]),
                           std::string(req[http::field::accept]), req.body()});
      pieces = pieces_;
    }
    if (target == "/slow") {
      while (!stopping) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      return;
    }
    if (target == "/stream") {
      // Written by hand without a length header: closing the connection marks the end of the body.
      asio::write(socket, asio::buffer(std::string("HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\n"
                                                   "Connection: close\r\n\r\n")),
                  ec);
      for (auto& piece : pieces) {
        // The pause helps the pieces arrive as separate reads; three pieces take at least 45 ms.
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
        asio::write(socket, asio::buffer(piece), ec);
        if (ec) return;
      }
      return;
    }
    http::response<http::string_body> res{http::status::ok, req.version()};
    if (target.rfind("/status/", 0) == 0) {
      // The prefix has eight characters, so "/status/404" leaves "404". Text that is not a number
      // makes stoi throw.
      res.result(static_cast<unsigned>(std::stoi(target.substr(8))));
    } else if (target == "/echo") {
      res.body() = req.body();
    } else {
      res.result(http::status::not_found);
    }
    res.keep_alive(false);
    // Derives the length header from the body, so it must come after the body is set.
    res.prepare_payload();
    http::write(socket, res, ec);
  }

  mutable std::mutex mutex_;
  std::vector<PeerRequest> requests_;
  std::vector<std::string> pieces_;
  // Declared last, so it is built after the mutex and lists that Serve uses and destroyed before
  // them.
  engine::nettest::LoopbackServer server_;
};

}  // namespace hv::testing
