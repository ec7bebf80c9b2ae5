#include "engine/Net/NetTestPeers.h"

#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include <cstdlib>
#include <unistd.h>

namespace engine::nettest {

namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;

std::optional<std::string> FindProgram(const std::string& name) {
  for (const char* dir : {"/usr/sbin", "/usr/bin", "/usr/local/bin", "/sbin", "/bin"}) {
    fs::path p = fs::path(dir) / name;
    if (access(p.c_str(), X_OK) == 0) return p.string();
  }
  return std::nullopt;
}

TempDir::TempDir() {
  std::string pattern = (fs::temp_directory_path() / "hv-net-XXXXXX").string();
  path_ = mkdtemp(pattern.data()) ? pattern : "";
}

TempDir::~TempDir() {
  std::error_code ec;
  if (!path_.empty()) fs::remove_all(path_, ec);
}

void TempDir::Write(const std::string& name, const std::string& content) const {
  fs::create_directories(fs::path(path_ / fs::path(name)).parent_path());
  std::ofstream(fs::path(path_) / name, std::ios::binary) << content;
}

int FreeLoopbackPort() {
  asio::io_context io;
  tcp::acceptor a(io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
  return a.local_endpoint().port();
}

bool CanConnect(int port) {
  asio::io_context io;
  tcp::socket s(io);
  beast::error_code ec;
  s.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)), ec);
  return !ec;
}

bool WaitFor(const std::function<bool()>& pred, std::chrono::milliseconds limit) {
  auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (pred()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return pred();
}

bool NginxPeer::Start(const std::string& contentDir) {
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
  port_ = std::stoi(line->substr(10));
  return true;
}

LoopbackServer::LoopbackServer(Serve serve, int port) : serve_(std::move(serve)) {
  acceptor_.open(tcp::v4());
  acceptor_.set_option(asio::socket_base::reuse_address(true));
  acceptor_.bind(tcp::endpoint(asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)));
  acceptor_.listen();
  port_ = acceptor_.local_endpoint().port();
  thread_ = std::thread([this] { AcceptLoop(); });
}

LoopbackServer::~LoopbackServer() {
  Stop();
}

void LoopbackServer::Stop() {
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

void LoopbackServer::AcceptLoop() {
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

struct HttpConnection::State {
  tcp::socket& socket;
  beast::flat_buffer buffer;
  unsigned version = 11;
};

HttpConnection::HttpConnection(tcp::socket& socket) : state_(new State{socket, {}}) {}

HttpConnection::~HttpConnection() = default;

std::optional<HttpRequestSeen> HttpConnection::Read() {
  http::request<http::string_body> req;
  beast::error_code ec;
  http::read(state_->socket, state_->buffer, req, ec);
  if (ec) return std::nullopt;
  state_->version = req.version();
  return HttpRequestSeen{.method = std::string(req.method_string()),
                         .target = std::string(req.target()),
                         .contentType = std::string(req[http::field::content_type]),
                         .accept = std::string(req[http::field::accept]),
                         .body = std::move(req.body()),
                         .keepAlive = req.keep_alive()};
}

bool HttpConnection::Reply(unsigned status, const std::string& body, bool keepAlive) {
  http::response<http::string_body> res{http::status::ok, state_->version};
  res.result(status);
  res.body() = body;
  res.keep_alive(keepAlive);
  res.prepare_payload();
  beast::error_code ec;
  http::write(state_->socket, res, ec);
  return !ec;
}

bool HttpConnection::WriteRaw(const std::string& bytes) {
  beast::error_code ec;
  asio::write(state_->socket, asio::buffer(bytes), ec);
  return !ec;
}

struct WsServerSide::State {
  explicit State(tcp::socket& s) : ws(s) {}
  websocket::stream<tcp::socket&> ws;
  beast::flat_buffer buffer;
};

WsServerSide::WsServerSide(tcp::socket& socket) : state_(std::make_unique<State>(socket)) {}

WsServerSide::~WsServerSide() = default;

std::optional<std::string> WsServerSide::Accept() {
  http::request<http::string_body> upgrade;
  http::read(state_->ws.next_layer(), state_->buffer, upgrade);
  auto field = upgrade.find(http::field::authorization);
  std::optional<std::string> authorization;
  if (field != upgrade.end()) authorization = std::string(field->value());
  state_->ws.accept(upgrade);
  return authorization;
}

void WsServerSide::ReadUntilClosed() {
  beast::error_code ec;
  while (!ec) state_->ws.read(state_->buffer, ec);
}

void LoopbackHttpServer::Serve(tcp::socket& socket, const std::atomic<bool>& stopping) {
  HttpConnection connection(socket);
  while (auto req = connection.Read()) {
    if (req->target == "/slow") {
      while (!stopping) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      return;
    }
    if (req->target == "/cut") {
      connection.WriteRaw("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n0123456789");
      return;
    }
    if (req->target == "/stream") {
      connection.WriteRaw("HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\nConnection: close\r\n\r\n");
      for (auto& p : pieces_) {
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
        if (!connection.WriteRaw(p)) return;
      }
      return;
    }
    unsigned status = 200;
    std::string body;
    if (req->target == "/echo") {
      body = req->method + " " + req->contentType + "\n" + req->body;
    } else if (req->target == "/ok") {
      body = "ok";
    } else {
      status = 404;
    }
    if (!connection.Reply(status, body, req->keepAlive) || !req->keepAlive) return;
  }
}

void LoopbackWsServer::Serve(tcp::socket& socket) {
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

}  // namespace engine::nettest
