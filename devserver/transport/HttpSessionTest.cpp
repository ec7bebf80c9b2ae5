#include "devserver/transport/HttpSession.h"

#include "devserver/testing/DevServerClients.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <filesystem>
#include <optional>
#include <string>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace hv::devserver {
namespace {

using testing::DevServerFixture;
using testing::tcp;

// Whether the server's end of the connection from `client` sends without Nagle's delay.
// The server runs in this process, so its end is the socket here whose peer is `client`.
std::optional<bool> ServerNoDelay(const tcp::endpoint& client) {
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    const int fd = std::stoi(entry.path().filename().string());
    sockaddr_in peer{};
    socklen_t length = sizeof peer;
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0 || peer.sin_family != AF_INET ||
        ntohs(peer.sin_port) != client.port()) {
      continue;
    }
    int on = 0;
    socklen_t size = sizeof on;
    if (getsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, &size) == 0) return on != 0;
  }
  return std::nullopt;
}

class HttpSessionTest : public DevServerFixture {};

// A 32 MB POST to the event echo used to hold a gigabyte until its client went away.
TEST_F(HttpSessionTest, BodiesPastTheirRoutesLimitAnswer413BeforeTheyAreRead) {
  const DevServerOptions defaults;
  const std::string upload = Server().CreateUploadAddress();
  struct Case {
    const char* name;
    std::string head;  // the request up to its body, which is never sent
  };
  auto withLength = [](std::string_view start, std::uint64_t length) {
    return fmt::format("{} HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\nContent-Length: {}\r\n\r\n", start,
                       length);
  };
  const Case cases[] = {
      {"api", withLength("POST /api", defaults.maxApiBodyBytes + 1)},
      {"upload", withLength("PUT " + upload, defaults.maxUploadBodyBytes + 1)},
      {"event echo", withLength("POST /sse/echo", 32 * 1024 * 1024)},
      {"content", withLength("GET /content/a.txt", defaults.maxOtherBodyBytes + 1)},
      // Twenty such bodies of 31 MiB took the server from 39 to 659 MB: without an open
      // address or a token of the Twitter peer, a body is read small.
      {"upload address never handed out", withLength("PUT /upload/0123456789abcdef0123456789abcdef",
                                                     defaults.maxOtherBodyBytes + 1)},
      {"twitter media without a token", withLength("POST /twitter/upload/1.1/media/upload.json",
                                                   defaults.maxOtherBodyBytes + 1)},
      {"twitter media with a made-up token",
       fmt::format("POST /twitter/upload/1.1/media/upload.json HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer made-up\r\n"
                   "Content-Length: {}\r\n\r\n",
                   defaults.maxOtherBodyBytes + 1)},
      {"twitter sign-in", withLength("POST /twitter/api/oauth/request_token", defaults.maxOtherBodyBytes + 1)},
      // A chunked body is counted as it comes: the first chunk already claims too much.
      {"chunked event echo",
       fmt::format("POST /sse/echo HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n{:x}\r\n",
                   defaults.maxEventBodyBytes + 1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string answer = testing::RawExchange(Port(), c.head);
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 413")) << answer.substr(0, 80);
  }
  EXPECT_EQ(Http("PUT", upload, testing::TestPng(2, 2)).Status(), 200u);  // the address was not used up

  // A client that sends the whole body before it reads still gets the answer: closing on
  // unread bytes would reset the connection and lose it.
  const std::string body(defaults.maxApiBodyBytes * 4, ' ');
  const std::string answer = testing::RawExchange(Port(), withLength("POST /api", body.size()) + body);
  EXPECT_TRUE(answer.starts_with("HTTP/1.1 413")) << answer.substr(0, 80);
}

TEST_F(HttpSessionTest, BodiesAtTheLimitAreServed) {
  const DevServerOptions defaults;
  std::string envelope = R"({"command": "NoSuchRequest", "data": {}})";
  envelope.resize(defaults.maxApiBodyBytes, ' ');
  auto api = Http("POST", "/api", envelope, {{"Content-Type", "application/json"}});
  EXPECT_EQ(api.Status(), 200u);
  EXPECT_NE(api.Body().find("unknown command"), std::string::npos);

  const std::string line(defaults.maxEventBodyBytes, 'e');
  auto echo = Http("POST", "/sse/echo", line);
  EXPECT_EQ(echo.Status(), 200u);
  EXPECT_TRUE(echo.Body() == "data: " + line + "\n\n") << echo.Body().size() << " bytes";
}

TEST_F(HttpSessionTest, DefeatReportsAreKeptAndMalformedOnesRefused) {
  const testing::HeaderList json{{"Content-Type", "application/json"}};
  const std::string report = R"x({"message":"Boss was defeated by Ann (12). Most damage: Ann (12)"})x";
  EXPECT_EQ(Http("POST", "/post_discord", report, json).Status(), 200u);
  struct Case {
    const char* method;
    std::string body;
    bool asJson;
    unsigned status;
  };
  const Case refused[] = {
      {"GET", "", true, 405u},
      {"POST", report, false, 415u},
      {"POST", "not json", true, 400u},
      {"POST", R"({"message": 3})", true, 400u},
      {"POST", R"({"message": "a", "extra": 1})", true, 400u},
      {"POST", R"({"message": ")" + std::string(2001, 'x') + R"("})", true, 400u},
  };
  for (const Case& c : refused) {
    EXPECT_EQ(Http(c.method, "/post_discord", c.body, c.asJson ? json : testing::HeaderList{}).Status(),
              c.status)
        << c.method << " " << c.body.substr(0, 30);
  }
  const auto bodies = Server().Requests().BodiesFor("/post_discord");
  ASSERT_FALSE(bodies.empty());
  EXPECT_EQ(bodies.front(), report);
}

// Answers and relays are small writes; with Nagle's algorithm on, one behind another
// waited for the peer's delayed acknowledgement.
TEST_F(HttpSessionTest, AcceptedSocketsSendWithoutNaglesDelay) {
  WriteContent("a.txt", "a");
  boost::asio::io_context io;
  tcp::socket http(io);
  http.connect(testing::Loopback(Port()));
  boost::asio::write(http, boost::asio::buffer(std::string_view("GET /content/a.txt HTTP/1.1\r\nHost: x\r\n\r\n")));
  std::array<char, 512> answer{};
  http.read_some(boost::asio::buffer(answer));  // the connection is kept alive after it
  EXPECT_EQ(ServerNoDelay(http.local_endpoint()), true);

  testing::TestWebSocket room(Port(), {.token = SignUpTestUser()});
  ASSERT_TRUE(room.Connected()) << room.Error().message();
  EXPECT_EQ(ServerNoDelay(testing::Loopback(room.LocalPort())), true);
}

class ConnectionLimitsTest : public DevServerFixture {
 protected:
  void ConfigureServer(DevServerOptions& options) override {
    options.maxConnections = 3;
    options.maxConnectionsPerSource = 2;
  }
  // True when the server answers a request on `socket` (false: it closed it unasked).
  static bool Answers(tcp::socket& socket) {
    boost::system::error_code ec;
    boost::asio::write(socket, boost::asio::buffer(std::string_view("GET /content/a.txt HTTP/1.1\r\nHost: x\r\n\r\n")), ec);
    std::array<char, 512> answer{};
    const std::size_t n = ec ? 0 : socket.read_some(boost::asio::buffer(answer), ec);
    return !ec && std::string_view(answer.data(), n).starts_with("HTTP/1.1 200");
  }
};

// Connections without an account had no cap, per source or in total.
TEST(ConnectionLimits, CountPerSourceAndInTotalUntilATicketGoes) {
  ConnectionLimits limits(3, 2);
  auto a1 = limits.Admit("10.0.0.1");
  auto a2 = limits.Admit("::ffff:10.0.0.1");
  EXPECT_TRUE(a1 && a2);
  EXPECT_FALSE(limits.Admit("10.0.0.1")) << "the source's share";
  auto b1 = limits.Admit("10.0.0.2");
  EXPECT_TRUE(b1);
  EXPECT_FALSE(limits.Admit("10.0.0.3")) << "the total";
  a1.reset();
  EXPECT_TRUE(limits.Admit("10.0.0.3"));
  EXPECT_EQ(limits.Count(), 2u) << "the ticket given and let go at once";
}

TEST_F(ConnectionLimitsTest, ALocalConnectionPastItsShareIsClosedAtOnce) {
  WriteContent("a.txt", "a");
  boost::asio::io_context io;
  auto from = [&](const char* address) {
    auto socket = std::make_unique<tcp::socket>(io);
    socket->open(tcp::v4());
    socket->bind(tcp::endpoint(boost::asio::ip::make_address(address), 0));
    socket->connect(testing::Loopback(Port()));
    return socket;
  };
  auto first = from("127.0.0.1");
  auto second = from("127.0.0.1");
  ASSERT_TRUE(Answers(*first));
  ASSERT_TRUE(Answers(*second));
  auto third = from("127.0.0.2");  // loopback is one source, whichever of its addresses
  EXPECT_FALSE(Answers(*third));

  // A connection that ends gives its place back.
  second->close();
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  std::unique_ptr<tcp::socket> again;
  do {
    again = from("127.0.0.1");
  } while (!Answers(*again) && std::chrono::steady_clock::now() < deadline);
  EXPECT_TRUE(Answers(*again));
}

class EventStreamLimitsTest : public DevServerFixture {
 protected:
  void ConfigureServer(DevServerOptions& options) override {
    options.maxEventCount = 8;
    options.maxEventStreamBytes = 1024;
  }
};

// Short lines made the echo's events many times the size of its body.
TEST_F(EventStreamLimitsTest, StreamsPastTheirLimitsAnswer413) {
  Server().Streams().RegisterEventStream("bulky", [](const std::string& body) {
    return std::vector<std::string>(2, std::string(std::stoul(body), 'b'));
  });
  struct Case {
    const char* target;
    std::string body;
    unsigned status;
  };
  const Case cases[] = {
      {"/sse/echo", "1\n2\n3\n4\n5\n6\n7\n8", 200},
      {"/sse/echo", "1\n2\n3\n4\n5\n6\n7\n8\n9", 413},
      {"/sse/bulky", "512", 200},
      {"/sse/bulky", "513", 413},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.target) + " " + c.body);
    EXPECT_EQ(Http("POST", c.target, c.body).Status(), c.status);
  }
}

}  // namespace
}  // namespace hv::devserver
