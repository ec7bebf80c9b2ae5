#pragma once
// RecordingContentServer: a loopback content server for the download, cache and language
// file tests and the cache benchmark: serves files set by the test and records every
// request target. Test support only (header only, not linked into the client).

#include "engine/Net/NetTestPeers.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace hv::testing {

class RecordingContentServer {
 public:
  RecordingContentServer()
      : server_([this](engine::nettest::tcp::socket& s, const std::atomic<bool>&) { Serve(s); }) {}
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(server_.Port()) + path;
  }
  void Set(const std::string& path, std::string body) {
    std::lock_guard lock(mutex_);
    files_[path] = std::move(body);
  }
  void Remove(const std::string& path) {
    std::lock_guard lock(mutex_);
    files_.erase(path);
  }
  // Request targets as received, query included.
  std::vector<std::string> Targets() const {
    std::lock_guard lock(mutex_);
    return targets_;
  }
  void ClearTargets() {
    std::lock_guard lock(mutex_);
    targets_.clear();
  }

 private:
  void Serve(engine::nettest::tcp::socket& socket) {
    namespace http = engine::nettest::http;
    engine::nettest::beast::flat_buffer buffer;
    for (;;) {
      http::request<http::string_body> req;
      engine::nettest::beast::error_code ec;
      http::read(socket, buffer, req, ec);
      if (ec) return;
      const std::string target(req.target());
      http::response<http::string_body> res{http::status::ok, req.version()};
      {
        std::lock_guard lock(mutex_);
        targets_.push_back(target);
        auto it = files_.find(target.substr(0, target.find('?')));
        if (it == files_.end()) {
          res.result(http::status::not_found);
        } else {
          res.body() = it->second;
        }
      }
      res.keep_alive(req.keep_alive());
      res.prepare_payload();
      http::write(socket, res, ec);
      if (ec || !req.keep_alive()) return;
    }
  }

  mutable std::mutex mutex_;
  std::map<std::string, std::string> files_;
  std::vector<std::string> targets_;
  engine::nettest::LoopbackServer server_;
};

}  // namespace hv::testing
