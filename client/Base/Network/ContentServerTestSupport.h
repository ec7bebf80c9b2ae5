#pragma once
// RecordingContentServer: a loopback content server for the download, cache and language
// file tests and the cache benchmark: serves files set by the test and records every
// request target. Test support only (header only, not linked into the client); the
// HTTP itself is engine::nettest::HttpConnection, compiled once.

#include "engine/Net/NetTestPeers.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace hv::testing {

class RecordingContentServer {
 public:
  RecordingContentServer()
      : server_([this](engine::nettest::PeerSocket& s, const std::atomic<bool>&) { Serve(s); }) {}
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
  void Serve(engine::nettest::PeerSocket& socket) {
    engine::nettest::HttpConnection connection(socket);
    while (auto req = connection.Read()) {
      unsigned status = 200;
      std::string body;
      {
        std::lock_guard lock(mutex_);
        targets_.push_back(req->target);
        auto it = files_.find(req->target.substr(0, req->target.find('?')));
        if (it == files_.end()) {
          status = 404;
        } else {
          body = it->second;
        }
      }
      if (!connection.Reply(status, body, req->keepAlive) || !req->keepAlive) return;
    }
  }

  mutable std::mutex mutex_;
  std::map<std::string, std::string> files_;
  std::vector<std::string> targets_;
  engine::nettest::LoopbackServer server_;
};

}  // namespace hv::testing
