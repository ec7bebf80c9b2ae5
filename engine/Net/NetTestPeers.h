#pragma once
// Test peers for the network tests and benchmarks (library hv_net_test_peers, never
// linked into the engine): temp dirs, child processes, nginx and the node `ws` server
// from tests/peers, and small in-process Beast servers for what those cannot do (slow
// answers, answers cut off, streamed blocks, server close and dropped connections).
// The Beast code is compiled once, in NetTestPeers*.cpp (a file per peer): instantiated
// inline, it made every including test take most of a minute to compile.
//
//   engine::nettest::NginxPeer nginx;                 // GTEST_SKIP when nginx is absent
//   if (!nginx.Start(contentDir)) GTEST_SKIP() << nginx.Problem();
//   auto url = nginx.Url("/a.txt");
//   engine::nettest::LoopbackWsServer ws;             // echo; "close:4001", "drop", "burst:N", "big:N"
//   engine::nettest::TestCertificate certificate;     // "localhost", self-signed
//   engine::nettest::LoopbackWssServer wss(certificate);
//   engine::nettest::TrustedCertificate trust(certificate.File());  // then wss.Url() verifies
//
// Every peer binds loopback only and stops (and joins its threads) in its destructor.
// The header holds no Asio or Beast, for the many tests that include it.

#include "engine/Core/ChildProcess.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace engine::nettest {

namespace fs = std::filesystem;

// One connection accepted by a LoopbackServer, for HttpConnection and WsServerSide
// (NetTestPeersSocket.h defines it for the peers' own files).
class PeerSocket;

inline std::string RepoRoot() {
  return HV_SOURCE_ROOT;
}

std::optional<std::string> FindProgram(const std::string& name);

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& Path() const { return path_; }
  void Write(const std::string& name, const std::string& content) const;

 private:
  std::string path_;
};

int FreeLoopbackPort();
bool CanConnect(int port);

// Waits (bounded, on the wall clock) for a condition of a peer process.
bool WaitFor(const std::function<bool()>& pred, std::chrono::milliseconds limit = std::chrono::seconds(10));

using ChildProcess = engine::ChildProcess;

// Debian's nginx serving a content dir on a free loopback port, as the current user.
class NginxPeer {
 public:
  bool Start(const std::string& contentDir);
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
  bool Start(int port = 0);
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
  using Serve = std::function<void(PeerSocket&, const std::atomic<bool>& stopping)>;
  explicit LoopbackServer(Serve serve, int port = 0);
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;
  void Stop();
  int Port() const { return port_; }
  // Connections accepted so far.
  int Accepted() const { return accepted_; }

 private:
  struct Acceptor;
  void AcceptLoop();
  Serve serve_;
  std::unique_ptr<Acceptor> acceptor_;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<int> accepted_{0};
  std::thread thread_;
  std::mutex mutex_;
  std::vector<std::shared_ptr<PeerSocket>> sockets_;
  std::vector<std::thread> workers_;
};

// A request as an HttpConnection read it.
struct HttpRequestSeen {
  std::string method;
  std::string target;  // query included
  std::string contentType;
  std::string accept;
  std::string body;
  bool keepAlive = false;
};

// The HTTP/1.1 side of one connection of a LoopbackServer: for test servers with
// answers of their own, without Beast in the test's own file.
class HttpConnection {
 public:
  explicit HttpConnection(PeerSocket& socket);
  ~HttpConnection();
  HttpConnection(const HttpConnection&) = delete;
  HttpConnection& operator=(const HttpConnection&) = delete;
  // The next request; none once the peer closed or sent what is not HTTP.
  std::optional<HttpRequestSeen> Read();
  // Answers the last request read with Content-Length set; false when the write failed.
  bool Reply(unsigned status, const std::string& body, bool keepAlive);
  // Bytes as they stand (a response head written by hand, pieces of a stream).
  bool WriteRaw(const std::string& bytes);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The server side of one WebSocket connection of a LoopbackServer, for tests whose
// peer must do something other than LoopbackWsServer's commands.
class WsServerSide {
 public:
  explicit WsServerSide(PeerSocket& socket);
  ~WsServerSide();
  WsServerSide(const WsServerSide&) = delete;
  WsServerSide& operator=(const WsServerSide&) = delete;
  // Takes the upgrade; returns its Authorization header, none when it had none.
  std::optional<std::string> Accept();
  // Reads and drops messages until the connection ends.
  void ReadUntilClosed();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// HTTP peer. "/echo": answers "<METHOD> <content-type>\n<body>"; "/slow": never answers;
// "/cut": promises 1000 bytes, sends 10 and closes; "/stream": sends the pieces given
// to SetStreamPieces as separate writes a few milliseconds apart; "/ok": "ok".
class LoopbackHttpServer {
 public:
  LoopbackHttpServer() : server_([this](PeerSocket& s, const std::atomic<bool>& stop) { Serve(s, stop); }) {}
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(server_.Port()) + path;
  }
  void SetStreamPieces(std::vector<std::string> pieces) { pieces_ = std::move(pieces); }
  void Stop() { server_.Stop(); }
  int Connections() const { return server_.Accepted(); }

 private:
  void Serve(PeerSocket& socket, const std::atomic<bool>& stopping);
  std::vector<std::string> pieces_;
  LoopbackServer server_;
};

// WebSocket peer speaking the same commands as tests/peers/ws-peer.js: echoes text;
// "close:CODE" closes with CODE, "drop" drops the TCP connection, "burst:N" sends
// "0".."N-1", "big:N" sends one message of N bytes.
class LoopbackWsServer {
 public:
  explicit LoopbackWsServer(int port = 0)
      : server_([](PeerSocket& s, const std::atomic<bool>&) { Serve(s); }, port) {}
  std::string Url() const { return "ws://127.0.0.1:" + std::to_string(server_.Port()) + "/ws"; }
  int Port() const { return server_.Port(); }
  void Stop() { server_.Stop(); }

 private:
  static void Serve(PeerSocket& socket);
  LoopbackServer server_;
};

// A self-signed certificate for "localhost" (and no other name) with its key, made
// when constructed; File() holds the certificate in PEM, for a client to trust.
class TestCertificate {
 public:
  TestCertificate();
  const std::string& File() const { return file_; }
  const std::string& CertificatePem() const { return certificatePem_; }
  const std::string& KeyPem() const { return keyPem_; }

 private:
  TempDir dir_;
  std::string file_;
  std::string certificatePem_;
  std::string keyPem_;
};

// Makes OpenSSL's default trust store (SSL_CERT_FILE, read at each verification set-up)
// the PEM file `file` while it lives, so that a client trusting only the system's store
// verifies a TestCertificate. Create it before the client connects.
class TrustedCertificate {
 public:
  explicit TrustedCertificate(const std::string& file);
  ~TrustedCertificate();
  TrustedCertificate(const TrustedCertificate&) = delete;
  TrustedCertificate& operator=(const TrustedCertificate&) = delete;

 private:
  std::optional<std::string> previous_;
};

// LoopbackWsServer's commands over TLS, presenting `certificate` (which must outlive it).
class LoopbackWssServer {
 public:
  explicit LoopbackWssServer(const TestCertificate& certificate, int port = 0);
  ~LoopbackWssServer();
  LoopbackWssServer(const LoopbackWssServer&) = delete;
  LoopbackWssServer& operator=(const LoopbackWssServer&) = delete;
  std::string Url(const std::string& host = "localhost") const {
    return "wss://" + host + ":" + std::to_string(server_.Port()) + "/ws";
  }
  int Port() const { return server_.Port(); }
  void Stop() { server_.Stop(); }

 private:
  struct Tls;
  void Serve(PeerSocket& socket);
  std::unique_ptr<Tls> tls_;
  LoopbackServer server_;
};

}  // namespace engine::nettest
