#pragma once
// DevServerFixture: a GoogleTest fixture that runs a DevServer in-process on a free
// loopback port with fresh content and data directories, plus small HTTP and
// WebSocket clients whose every wait is bounded by a time-out.
//
//   class MyTest : public hv::devserver::testing::DevServerFixture {};
//   TEST_F(MyTest, ServesAFile) {
//     WriteContent("a.txt", "hi");
//     EXPECT_EQ(Http("GET", "/content/a.txt").Body(), "hi");
//   }
//
// Many client test files include this, so it stays free of Beast and Asio: the fixture,
// the listener and the clients are compiled once, in this folder's library
// (hvdevserver_testing). Tests that work on raw sockets include DevServerClients.h as
// well.

#include "devserver/DevServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hv::devserver::testing {

using namespace std::chrono_literals;

// Request header fields, in the order they are sent.
using HeaderList = std::vector<std::pair<std::string, std::string>>;

// Why an exchange did not complete; false when it did.
struct ExchangeError {
  std::string text;
  explicit operator bool() const { return !text.empty(); }
  const std::string& message() const { return text; }
};

struct HttpReply {
  ExchangeError error;
  unsigned status = 0;
  std::string body;
  HeaderList headers;  // as received

  unsigned Status() const { return status; }
  const std::string& Body() const { return body; }
  // The first value of the field `name` (in any case), empty when there is none.
  std::string Header(std::string_view name) const;
};

// One request (method as sent: "GET", "POST", …) on a connection of its own.
HttpReply HttpRequest(std::uint16_t port, std::string_view method, std::string_view target, std::string body = {},
                      const HeaderList& headers = {}, std::chrono::milliseconds timeout = 5s);

// Writes raw bytes and returns whatever the server sends until it closes (or the time-out).
std::string RawExchange(std::uint16_t port, std::string_view bytes, std::chrono::milliseconds timeout = 5s);

struct TestWebSocketOptions {
  std::string target = "/ws";
  std::string token;            // sent as "Authorization: Bearer <token>" when not empty (SignUpTestUser)
  std::string origin;           // sent when not empty; the native client sends none
  int receiveBufferBytes = 0;   // a small kernel buffer makes a client that does not read fill up fast
};

// A room-channel client. Reads wait at most the given time-out.
class TestWebSocket {
 public:
  explicit TestWebSocket(std::uint16_t port, TestWebSocketOptions options = {});
  ~TestWebSocket();
  TestWebSocket(const TestWebSocket&) = delete;
  TestWebSocket& operator=(const TestWebSocket&) = delete;

  bool Connected() const { return !error_; }
  const ExchangeError& Error() const { return error_; }

  bool Send(std::string_view text, bool binary = false);

  // The next text frame, or none when the connection closed or nothing came in time.
  std::optional<std::string> Read(std::chrono::milliseconds timeout = 3s);

  // True once the server has taken this connection into its room channel: the handshake's
  // answer comes before that, so what is sent to the account over HTTP right after
  // Connected may miss it. An echo is answered only from within the channel.
  bool InChannel();

  // The close code the server sent, after Read returned none because it closed.
  int CloseCode() const;
  // The client's own port on 127.0.0.1.
  std::uint16_t LocalPort() const;
  // The status of the server's answer to the upgrade (101 when it was accepted).
  unsigned HandshakeStatus() const;

 private:
  struct Stream;
  std::unique_ptr<Stream> stream_;
  ExchangeError error_;
};

// A loopback port that takes connections (the kernel completes them) and never
// answers: for clients that must give up on a server that does not reply.
class SilentListener {
 public:
  SilentListener();
  ~SilentListener();
  SilentListener(const SilentListener&) = delete;
  SilentListener& operator=(const SilentListener&) = delete;

  std::uint16_t Port() const;
  std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(Port()); }

 private:
  struct Socket;
  std::unique_ptr<Socket> socket_;
};

// The log lines that contain `needle`, written by any thread while this lives.
class CapturedLog {
 public:
  explicit CapturedLog(std::string needle);
  ~CapturedLog();
  CapturedLog(const CapturedLog&) = delete;
  CapturedLog& operator=(const CapturedLog&) = delete;

  std::vector<std::string> Lines() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
  int sink_;
};

// A real PNG of `width` x `height` grey pixels, stored without compression, so that its
// size grows with the picture: what the upload addresses take.
std::string TestPng(int width, int height);

class DevServerFixture : public ::testing::Test {
 protected:
  DevServerFixture();
  ~DevServerFixture() override;

  void SetUp() override;
  void TearDown() override;

  // Stops the server and starts a new one on the same port with the same directories
  // (its accounts and tokens stay valid): a server restarted under its clients.
  void RestartServer();
  // Stops it; RestartServer brings one back on the same port.
  void StopServer();

  // Fixtures that need other server options change them here.
  virtual void ConfigureServer(DevServerOptions& /*options*/) {}

  DevServer& Server() { return *server_; }
  std::uint16_t Port() const { return server_->Port(); }
  std::filesystem::path Root() const { return root_; }
  std::filesystem::path ContentDir() const { return root_ / "content"; }
  std::filesystem::path DataDir() const { return root_ / "data"; }

  void WriteContent(const std::filesystem::path& relative, std::string_view bytes) {
    WriteFile(ContentDir() / relative, bytes);
  }
  static void WriteFile(const std::filesystem::path& path, std::string_view bytes);

  HttpReply Http(std::string_view method, std::string_view target, std::string body = {},
                 const HeaderList& headers = {}) {
    return HttpRequest(Port(), method, target, std::move(body), headers);
  }
  // A POST to the game API with the content type the client sends.
  HttpReply PostApi(std::string body);
  // Signs up a new account through the API and returns its access token (what the
  // room channel takes), or empty when that failed.
  std::string SignUpTestUser(const std::string& name = "tester");

 private:
  void StartServer(std::uint16_t port);

  std::filesystem::path root_;
  std::unique_ptr<DevServer> server_;
};

}  // namespace hv::devserver::testing
