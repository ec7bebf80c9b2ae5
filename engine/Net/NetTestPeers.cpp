/*
 * Supplies what the network tests stand on: temp directories, port helpers, two peers run as child
 * processes and an in-process TCP server. The process peers find a program, start it and wait
 * until it answers or reports its port; on failure they return false and keep a reason.
 * LoopbackServer has one accept thread and one worker per connection, which share sockets_ under
 * mutex_ and the stopping_ flag.
 */
#include "engine/Net/NetTestPeersSocket.h"

#include <boost/asio/write.hpp>
#include <boost/system/error_code.hpp>

#include <cstdlib>
#include <unistd.h>

namespace engine::nettest {

// The peers that speak HTTP or WebSocket are in NetTestPeersHttp.cpp,
// NetTestPeersWs.cpp and NetTestPeersTls.cpp: Beast's operations compile in a file per
// peer.

std::optional<std::string> FindProgram(const std::string& name) {
  for (const char* dir : {"/usr/sbin", "/usr/bin", "/usr/local/bin", "/sbin", "/bin"}) {
    fs::path p = fs::path(dir) / name;
    if (access(p.c_str(), X_OK) == 0) return p.string();
  }
  return std::nullopt;
}

TempDir::TempDir() {
  std::string pattern = (fs::temp_directory_path() / "hv-net-XXXXXX").string();
  // mkdtemp replaces the XXXXXX inside pattern, so pattern then holds the real name; a failure
  // leaves path_ empty, which the destructor checks before removing anything.
  path_ = mkdtemp(pattern.data()) ? pattern : "";
}

TempDir::~TempDir() {
  std::error_code ec;
  if (!path_.empty()) fs::remove_all(path_, ec);
}

void TempDir::Write(const std::string& name, const std::string& content) const {
  // name may hold subdirectories ("a/b.txt" creates a first) but must be relative, as an absolute
  // path would replace path_ when joined.
  fs::create_directories(fs::path(path_ / fs::path(name)).parent_path());
  std::ofstream(fs::path(path_) / name, std::ios::binary) << content;
}

// Port 0 makes the system pick a free port. It is released on return, so another process can take
// it before the caller binds it.
int FreeLoopbackPort() {
  asio::io_context io;
  tcp::acceptor a(io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
  return a.local_endpoint().port();
}

bool CanConnect(int port) {
  asio::io_context io;
  tcp::socket s(io);
  boost::system::error_code ec;
  s.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)), ec);
  return !ec;
}

bool WaitFor(const std::function<bool()>& pred, std::chrono::milliseconds limit) {
  auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (pred()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // A last check after the deadline, so pred runs at least once even with a limit of zero.
  return pred();
}

bool NginxPeer::Start(const std::string& contentDir) {
  auto nginx = FindProgram("nginx");
  if (!nginx) return Fail("nginx is not installed (scripts/setup installs it)");
  // Each attempt takes a new port, since the one chosen may be gone before nginx binds it.
  for (int attempt = 0; attempt < 3; ++attempt) {
    port_ = FreeLoopbackPort();
    std::string conf = dir_.Path() + "/nginx.conf";
    // With no daemon or master process, nginx stays the single child that Stop ends; its temp
    // paths lie in dir_, which the current user can write.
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
    if (!process_->Start({*nginx, "-p", dir_.Path(), "-e", dir_.Path() + "/error.log", "-c", conf},
                         {.errorsToOutput = false})) {
      return Fail("nginx did not start");
    }
    if (WaitFor([&] { return CanConnect(port_); }, std::chrono::seconds(5))) return true;
    process_->Stop();
  }
  return Fail("nginx did not listen; see its error.log");
}

bool NodeWsPeer::Start(int port) {
  const std::string repoRoot = RepoRoot();
  auto node = FindProgram("node");
  if (!node) node = FindProgram("nodejs");
  if (!node) return Fail("node is not installed (scripts/setup installs nodejs and node-ws)");
  process_ = std::make_unique<ChildProcess>();
  if (!process_->Start({*node, repoRoot + "/tests/peers/ws-peer.js", std::to_string(port)},
                       {.extraEnvironment = {"NODE_PATH=/usr/share/nodejs:" + repoRoot + "/tests/peers/node_modules"},
                        .errorsToOutput = false})) {
    return Fail("node did not start");
  }
  auto line = process_->ReadLine();
  if (!line || line->rfind("listening ", 0) != 0) {
    return Fail("the node ws peer did not start (is node-ws installed?)");
  }
  // "listening " is 10 characters, so "listening 40123" gives 40123; port_ comes from the peer,
  // not from the argument, which may be 0.
  port_ = std::stoi(line->substr(10));
  return true;
}

// io comes first because the acceptor is built on it and must be destroyed before it; it is never
// run, as the socket calls here are synchronous.
struct LoopbackServer::Acceptor {
  asio::io_context io;
  tcp::acceptor acceptor{io};
};

LoopbackServer::LoopbackServer(Serve serve, int port)
    : serve_(std::move(serve)), acceptor_(std::make_unique<Acceptor>()) {
  auto& acceptor = acceptor_->acceptor;
  acceptor.open(tcp::v4());
  acceptor.set_option(asio::socket_base::reuse_address(true));
  acceptor.bind(tcp::endpoint(asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)));
  acceptor.listen();
  port_ = acceptor.local_endpoint().port();
  // Started last, when port_ is known and a bind that throws can no longer leave a running thread
  // behind.
  thread_ = std::thread([this] { AcceptLoop(); });
}

LoopbackServer::~LoopbackServer() {
  Stop();
}

void LoopbackServer::Stop() {
  if (stopping_.exchange(true)) return;
  boost::system::error_code ec;
  acceptor_->acceptor.cancel(ec);
  acceptor_->acceptor.close(ec);
  {
    std::lock_guard lock(mutex_);
    for (auto& s : sockets_) {
      s->socket.shutdown(tcp::socket::shutdown_both, ec);
      s->socket.close(ec);
    }
  }
  // Unblock the accept with a connection of our own.
  CanConnect(port_);
  // The accept thread is joined first because it adds to workers_. mutex_ must be free during the
  // joins, since a worker locks it to close its socket.
  if (thread_.joinable()) thread_.join();
  for (auto& t : workers_) t.join();
}

void LoopbackServer::AcceptLoop() {
  while (!stopping_) {
    auto socket = std::make_shared<PeerSocket>(acceptor_->io);
    boost::system::error_code ec;
    acceptor_->acceptor.accept(socket->socket, ec);
    if (ec || stopping_) return;
    ++accepted_;
    std::lock_guard lock(mutex_);
    sockets_.push_back(socket);
    workers_.emplace_back([this, socket] {
      // An exception leaving a thread would end the whole process; caught here, it ends just this
      // connection.
      try {
        serve_(*socket, stopping_);
      } catch (...) {
      }
      boost::system::error_code ignored;
      std::lock_guard l(mutex_);
      socket->socket.close(ignored);
    });
  }
}

}  // namespace engine::nettest
