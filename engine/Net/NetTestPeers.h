#pragma once
// Test peers for the network tests and benchmarks (header only, never linked into the
// engine): temp dirs, child processes, nginx and the node `ws` server from tests/peers,
// and small in-process Beast servers for what those cannot do (slow answers, answers
// cut off, streamed blocks, server close and dropped connections).
//
//   engine::nettest::NginxPeer nginx;                 // GTEST_SKIP when nginx is absent
//   if (!nginx.Start(contentDir)) GTEST_SKIP() << nginx.Problem();
//   auto url = nginx.Url("/a.txt");
//   engine::nettest::LoopbackWsServer ws;             // echo; "close:4001", "drop", "burst:N", "big:N"
//
// Every peer binds loopback only and stops (and joins its threads) in its destructor.

#include "engine/Core/ChildProcess.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace engine::nettest {

namespace fs = std::filesystem;
namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

inline std::string RepoRoot() {
  return HV_SOURCE_ROOT;
}

inline std::optional<std::string> FindProgram(const std::string& name) {
  for (const char* dir : {"/usr/sbin", "/usr/bin", "/usr/local/bin", "/sbin", "/bin"}) {
    fs::path p = fs::path(dir) / name;
    if (access(p.c_str(), X_OK) == 0) return p.string();
  }
  return std::nullopt;
}

class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "hv-net-XXXXXX").string();
    path_ = mkdtemp(pattern.data()) ? pattern : "";
  }
  ~TempDir() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  const std::string& Path() const { return path_; }
  void Write(const std::string& name, const std::string& content) const {
    fs::create_directories(fs::path(path_ / fs::path(name)).parent_path());
    std::ofstream(fs::path(path_) / name, std::ios::binary) << content;
  }

 private:
  std::string path_;
};

inline int FreeLoopbackPort() {
  asio::io_context io;
  tcp::acceptor a(io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
  return a.local_endpoint().port();
}

inline bool CanConnect(int port) {
  asio::io_context io;
  tcp::socket s(io);
  beast::error_code ec;
  s.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)), ec);
  return !ec;
}

// Waits (bounded, on the wall clock) for a condition of a peer process.
inline bool WaitFor(const std::function<bool()>& pred, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (pred()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return pred();
}

using ChildProcess = engine::ChildProcess;

// Debian's nginx serving a content dir on a free loopback port, as the current user.
class NginxPeer {
 public:
  bool Start(const std::string& contentDir) {
    auto nginx = FindProgram("nginx");
    if (!nginx) return Fail("nginx is not installed (scripts/setup installs it)");
    for (int attempt = 0; attempt < 3; ++attempt) {
      port_ = FreeLoopbackPort();
      std::string conf = dir_.Path() + "/nginx.conf";
      std::ofstream(conf) << "daemon off;\nmaster_process off;\nworker_processes 1;\npid " << dir_.Path()
                          << "/nginx.pid;\nerror_log " << dir_.Path() << "/error.log;\n"
                          << "events { worker_connections 64; }\nhttp {\n  access_log off;\n"
                          << "  client_body_temp_path " << dir_.Path() << "/body;\n"
                          << "  proxy_temp_path " << dir_.Path() << "/proxy;\n"
                          << "  fastcgi_temp_path " << dir_.Path() << "/fastcgi;\n"
                          << "  uwsgi_temp_path " << dir_.Path() << "/uwsgi;\n"
                          << "  scgi_temp_path " << dir_.Path() << "/scgi;\n"
                          << "  types { text/plain txt; application/json json; }\n"
                          << "  server {\n    listen 127.0.0.1:" << port_ << ";\n    root " << contentDir
                          << ";\n  }\n}\n";
      process_ = std::make_unique<ChildProcess>();
      if (!process_->Start({*nginx, "-p", dir_.Path(), "-e", dir_.Path() + "/error.log", "-c", conf}, {.errorsToOutput = false})) {
        return Fail("nginx did not start");
      }
      if (WaitFor([&] { return CanConnect(port_); }, std::chrono::seconds(5))) return true;
      process_->Stop();
    }
    return Fail("nginx did not listen; see its error.log");
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  int Port() const { return port_; }
  const std::string& Problem() const { return problem_; }

 private:
  bool Fail(std::string why) {
    problem_ = std::move(why);
    return false;
  }
  TempDir dir_;
  std::unique_ptr<ChildProcess> process_;
  int port_ = 0;
  std::string problem_;
};

// The node `ws` peer of tests/peers/ws-peer.js; Restart keeps the port.
class NodeWsPeer {
 public:
  bool Start(int port = 0) {
    auto node = FindProgram("node");
    if (!node) node = FindProgram("nodejs");
    if (!node) return Fail("node is not installed (scripts/setup installs nodejs and node-ws)");
    process_ = std::make_unique<ChildProcess>();
    if (!process_->Start({*node, RepoRoot() + "/tests/peers/ws-peer.js", std::to_string(port)},
                         {.extraEnvironment = {"NODE_PATH=/usr/share/nodejs:" + RepoRoot() + "/tests/peers/node_modules"},
                          .errorsToOutput = false})) {
      return Fail("node did not start");
    }
    auto line = process_->ReadLine();
    if (!line || line->rfind("listening ", 0) != 0) {
      return Fail("the node ws peer did not start (is node-ws installed?)");
    }
    port_ = std::stoi(line->substr(10));
    return true;
  }
  void Stop() {
    if (process_) process_->Stop();
  }
  bool Restart() {
    Stop();
    return Start(port_);
  }
  std::string Url() const { return "ws://127.0.0.1:" + std::to_string(port_) + "/ws"; }
  int Port() const { return port_; }
  const std::string& Problem() const { return problem_; }

 private:
  bool Fail(std::string why) {
    problem_ = std::move(why);
    return false;
  }
  std::unique_ptr<ChildProcess> process_;
  int port_ = 0;
  std::string problem_;
};

// Accepts loopback connections on a thread; each connection runs `serve` on its own thread.
class LoopbackServer {
 public:
  using Serve = std::function<void(tcp::socket&, const std::atomic<bool>& stopping)>;
  explicit LoopbackServer(Serve serve, int port = 0) : serve_(std::move(serve)) {
    acceptor_.open(tcp::v4());
    acceptor_.set_option(asio::socket_base::reuse_address(true));
    acceptor_.bind(tcp::endpoint(asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)));
    acceptor_.listen();
    port_ = acceptor_.local_endpoint().port();
    thread_ = std::thread([this] { AcceptLoop(); });
  }
  ~LoopbackServer() { Stop(); }
  void Stop() {
    if (stopping_.exchange(true)) return;
    beast::error_code ec;
    acceptor_.cancel(ec);
    acceptor_.close(ec);
    {
      std::lock_guard lock(mutex_);
      for (auto& s : sockets_) {
        s->shutdown(tcp::socket::shutdown_both, ec);
        s->close(ec);
      }
    }
    // Unblock the accept with a connection of our own.
    CanConnect(port_);
    if (thread_.joinable()) thread_.join();
    for (auto& t : workers_) t.join();
  }
  int Port() const { return port_; }
  // Connections accepted so far.
  int Accepted() const { return accepted_; }

 private:
  void AcceptLoop() {
    while (!stopping_) {
      auto socket = std::make_shared<tcp::socket>(io_);
      beast::error_code ec;
      acceptor_.accept(*socket, ec);
      if (ec || stopping_) return;
      ++accepted_;
      std::lock_guard lock(mutex_);
      sockets_.push_back(socket);
      workers_.emplace_back([this, socket] {
        try {
          serve_(*socket, stopping_);
        } catch (...) {
        }
        beast::error_code ignored;
        std::lock_guard l(mutex_);
        socket->close(ignored);
      });
    }
  }
  Serve serve_;
  asio::io_context io_;
  tcp::acceptor acceptor_{io_};
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<int> accepted_{0};
  std::thread thread_;
  std::mutex mutex_;
  std::vector<std::shared_ptr<tcp::socket>> sockets_;
  std::vector<std::thread> workers_;
};

// HTTP peer. "/echo": answers "<METHOD> <content-type>\n<body>"; "/slow": never answers;
// "/cut": promises 1000 bytes, sends 10 and closes; "/stream": sends the pieces given
// to SetStreamPieces as separate writes a few milliseconds apart; "/ok": "ok".
class LoopbackHttpServer {
 public:
  LoopbackHttpServer() : server_([this](tcp::socket& s, const std::atomic<bool>& stop) { Serve(s, stop); }) {}
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(server_.Port()) + path;
  }
  void SetStreamPieces(std::vector<std::string> pieces) { pieces_ = std::move(pieces); }
  void Stop() { server_.Stop(); }
  int Connections() const { return server_.Accepted(); }

 private:
  void Serve(tcp::socket& socket, const std::atomic<bool>& stopping) {
    beast::flat_buffer buffer;
    for (;;) {
      http::request<http::string_body> req;
      beast::error_code ec;
      http::read(socket, buffer, req, ec);
      if (ec) return;
      std::string target(req.target());
      if (target == "/slow") {
        while (!stopping) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return;
      }
      if (target == "/cut") {
        asio::write(socket, asio::buffer(std::string("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n0123456789")), ec);
        return;
      }
      if (target == "/stream") {
        asio::write(socket, asio::buffer(std::string("HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\n"
                                                     "Connection: close\r\n\r\n")),
                    ec);
        for (auto& p : pieces_) {
          std::this_thread::sleep_for(std::chrono::milliseconds(15));
          asio::write(socket, asio::buffer(p), ec);
          if (ec) return;
        }
        return;
      }
      http::response<http::string_body> res{http::status::ok, req.version()};
      if (target == "/echo") {
        res.body() = std::string(req.method_string()) + " " + std::string(req[http::field::content_type]) + "\n" +
                     req.body();
      } else if (target == "/ok") {
        res.body() = "ok";
      } else {
        res.result(http::status::not_found);
      }
      res.keep_alive(req.keep_alive());
      res.prepare_payload();
      http::write(socket, res, ec);
      if (ec || !req.keep_alive()) return;
    }
  }
  std::vector<std::string> pieces_;
  LoopbackServer server_;
};

// WebSocket peer speaking the same commands as tests/peers/ws-peer.js: echoes text;
// "close:CODE" closes with CODE, "drop" drops the TCP connection, "burst:N" sends
// "0".."N-1", "big:N" sends one message of N bytes.
class LoopbackWsServer {
 public:
  explicit LoopbackWsServer(int port = 0)
      : server_([](tcp::socket& s, const std::atomic<bool>&) { Serve(s); }, port) {}
  std::string Url() const { return "ws://127.0.0.1:" + std::to_string(server_.Port()) + "/ws"; }
  int Port() const { return server_.Port(); }
  void Stop() { server_.Stop(); }

 private:
  static void Serve(tcp::socket& socket) {
    websocket::stream<tcp::socket&> ws(socket);
    ws.read_message_max(64 << 20);
    ws.accept();
    beast::flat_buffer buffer;
    for (;;) {
      ws.read(buffer);
      std::string text = beast::buffers_to_string(buffer.data());
      buffer.consume(buffer.size());
      ws.text(true);
      if (text.rfind("close:", 0) == 0) {
        ws.close(websocket::close_reason(static_cast<uint16_t>(std::stoi(text.substr(6)))));
        // Let the client's close reply arrive.
        beast::error_code ec;
        while (!ec) ws.read(buffer, ec);
        return;
      }
      if (text == "drop") {
        beast::error_code ec;
        socket.shutdown(tcp::socket::shutdown_both, ec);
        socket.close(ec);
        return;
      }
      if (text.rfind("burst:", 0) == 0) {
        int n = std::stoi(text.substr(6));
        for (int i = 0; i < n; ++i) ws.write(asio::buffer(std::to_string(i)));
        continue;
      }
      if (text.rfind("big:", 0) == 0) {
        ws.write(asio::buffer(std::string(std::stoul(text.substr(4)), 'x')));
        continue;
      }
      ws.write(asio::buffer(text));
    }
  }
  LoopbackServer server_;
};

}  // namespace engine::nettest
