#pragma once
// The small Beast clients of the development server's tests (HTTP, raw bytes and
// WebSocket), every wait bounded by a time-out. DevServerFixture.h includes this; the
// operations are compiled once, in DevServerClients.cpp and DevServerWebSocketClient.cpp,
// rather than in every test file.

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hv::devserver::testing {

namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = boost::asio::ip::tcp;
using namespace std::chrono_literals;

inline tcp::endpoint Loopback(std::uint16_t port) {
  return {boost::asio::ip::make_address_v4("127.0.0.1"), port};
}

struct HttpReply {
  beast::error_code error;
  http::response<http::string_body> response;

  unsigned Status() const { return response.result_int(); }
  const std::string& Body() const { return response.body(); }
  std::string Header(http::field field) const {
    auto it = response.find(field);
    return it == response.end() ? std::string() : std::string(it->value());
  }
};

using HeaderList = std::vector<std::pair<http::field, std::string>>;

// One request on a connection of its own.
HttpReply HttpRequest(std::uint16_t port, http::verb verb, std::string_view target, std::string body = {},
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
  beast::error_code Error() const { return error_; }

  bool Send(std::string_view text, bool binary = false);

  // The next text frame, or none when the connection closed or nothing came in time.
  std::optional<std::string> Read(std::chrono::milliseconds timeout = 3s);

  // The close code the server sent, after Read returned none because it closed.
  int CloseCode() const;
  tcp::endpoint LocalEndpoint() const;
  // The status of the server's answer to the upgrade (101 when it was accepted).
  unsigned HandshakeStatus() const;

 private:
  struct Stream;
  std::unique_ptr<Stream> stream_;
  beast::error_code error_;
};

}  // namespace hv::devserver::testing
