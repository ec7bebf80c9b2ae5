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
      : server_([this](engine::nettest::PeerSocket& s, const std::atomic<bool>& stop) { Serve(s, stop); }) {}

  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(server_.Port()) + path; }
  void SetStreamPieces(std::vector<std::string> pieces) {
    std::lock_guard lock(mutex_);
    pieces_ = std::move(pieces);
  }
  std::vector<PeerRequest> Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }

 private:
  void Serve(engine::nettest::PeerSocket& socket, const std::atomic<bool>& stopping) {
    engine::nettest::HttpConnection connection(socket);
    auto req = connection.Read();
    if (!req) return;
    std::vector<std::string> pieces;
    {
      std::lock_guard lock(mutex_);
      requests_.push_back({req->method, req->target, req->contentType, req->accept, req->body});
      pieces = pieces_;
    }
    if (req->target == "/slow") {
      while (!stopping) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      return;
    }
    if (req->target == "/stream") {
      connection.WriteRaw("HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\nConnection: close\r\n\r\n");
      for (auto& piece : pieces) {
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
        if (!connection.WriteRaw(piece)) return;
      }
      return;
    }
    unsigned status = 404;
    std::string body;
    if (req->target.rfind("/status/", 0) == 0) {
      status = static_cast<unsigned>(std::stoi(req->target.substr(8)));
    } else if (req->target == "/echo") {
      status = 200;
      body = req->body;
    }
    connection.Reply(status, body, false);
  }

  mutable std::mutex mutex_;
  std::vector<PeerRequest> requests_;
  std::vector<std::string> pieces_;
  engine::nettest::LoopbackServer server_;
};

}  // namespace hv::testing
