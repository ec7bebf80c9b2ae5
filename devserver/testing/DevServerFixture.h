#pragma once
// DevServerFixture: a GoogleTest fixture that runs a DevServer in-process on a free
// loopback port with fresh content and data directories, plus small Beast clients
// (HTTP and WebSocket) whose every wait is bounded by a time-out.
//
//   class MyTest : public hv::devserver::testing::DevServerFixture {};
//   TEST_F(MyTest, ServesAFile) {
//     WriteContent("a.txt", "hi");
//     EXPECT_EQ(Http(http::verb::get, "/content/a.txt").Body(), "hi");
//   }
//
// Header-only, so that other test binaries can use it by linking hvdevserver.

#include "devserver/DevServer.h"
#include "engine/Core/Debug.h"

#include <gtest/gtest.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include <array>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <unistd.h>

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
inline HttpReply HttpRequest(std::uint16_t port, http::verb verb, std::string_view target, std::string body = {},
                             const HeaderList& headers = {}, std::chrono::milliseconds timeout = 5s) {
  HttpReply reply;
  boost::asio::io_context io;
  beast::tcp_stream stream(io);
  stream.expires_after(timeout);
  stream.async_connect(Loopback(port), [&](beast::error_code ec) { reply.error = ec; });
  io.run();
  if (reply.error) return reply;

  http::request<http::string_body> request{verb, beast::string_view(target.data(), target.size()), 11};
  request.set(http::field::host, "127.0.0.1");
  for (const auto& [field, value] : headers) request.set(field, value);
  request.body() = std::move(body);
  request.prepare_payload();

  beast::flat_buffer buffer;
  http::response_parser<http::string_body> parser;
  parser.body_limit(boost::none);
  parser.skip(verb == http::verb::head);
  stream.expires_after(timeout);
  http::async_write(stream, request, [&](beast::error_code ec, std::size_t) {
    reply.error = ec;
    if (!ec) {
      http::async_read(stream, buffer, parser, [&](beast::error_code readEc, std::size_t) { reply.error = readEc; });
    }
  });
  io.restart();
  io.run();
  if (!reply.error) reply.response = parser.release();
  return reply;
}

// Writes raw bytes and returns whatever the server sends until it closes (or the time-out).
inline std::string RawExchange(std::uint16_t port, std::string_view bytes, std::chrono::milliseconds timeout = 5s) {
  boost::asio::io_context io;
  beast::tcp_stream stream(io);
  stream.expires_after(timeout);
  std::string received;
  std::array<char, 4096> chunk{};
  std::function<void()> readMore = [&] {
    stream.async_read_some(boost::asio::buffer(chunk), [&](beast::error_code ec, std::size_t n) {
      received.append(chunk.data(), n);
      if (!ec) readMore();
    });
  };
  stream.async_connect(Loopback(port), [&](beast::error_code ec) {
    if (ec) return;
    boost::asio::async_write(stream, boost::asio::buffer(bytes.data(), bytes.size()),
                             [&](beast::error_code writeEc, std::size_t) {
                               if (!writeEc) readMore();
                             });
  });
  io.run();
  return received;
}

struct TestWebSocketOptions {
  std::string target = "/ws";
  std::string token;            // sent as "Authorization: Bearer <token>" when not empty (SignUpTestUser)
  std::string origin;           // sent when not empty; the native client sends none
  int receiveBufferBytes = 0;   // a small kernel buffer makes a client that does not read fill up fast
};

// A room-channel client. Reads wait at most the given time-out.
class TestWebSocket {
 public:
  explicit TestWebSocket(std::uint16_t port, TestWebSocketOptions options = {}) {
    auto& socket = beast::get_lowest_layer(ws_).socket();
    if (options.receiveBufferBytes > 0) {
      socket.open(tcp::v4());
      socket.set_option(boost::asio::socket_base::receive_buffer_size(options.receiveBufferBytes));
    }
    ws_.set_option(websocket::stream_base::decorator([origin = options.origin, token = options.token](
                                                         websocket::request_type& request) {
      if (!origin.empty()) request.set(http::field::origin, origin);
      if (!token.empty()) request.set(http::field::authorization, "Bearer " + token);
    }));
    beast::get_lowest_layer(ws_).expires_after(5s);
    beast::get_lowest_layer(ws_).async_connect(Loopback(port), [&, target = options.target](beast::error_code ec) {
      error_ = ec;
      if (ec) return;
      ws_.async_handshake(handshake_, "127.0.0.1", target,
                          [&](beast::error_code handshakeEc) { error_ = handshakeEc; });
    });
    io_.run();
  }

  bool Connected() const { return !error_; }
  beast::error_code Error() const { return error_; }

  bool Send(std::string_view text, bool binary = false) {
    ws_.text(!binary);
    beast::get_lowest_layer(ws_).expires_after(5s);
    ws_.async_write(boost::asio::buffer(text.data(), text.size()),
                    [&](beast::error_code ec, std::size_t) { error_ = ec; });
    io_.restart();
    io_.run();
    return !error_;
  }

  // The next text frame, or none when the connection closed or nothing came in time.
  std::optional<std::string> Read(std::chrono::milliseconds timeout = 3s) {
    beast::flat_buffer buffer;
    beast::get_lowest_layer(ws_).expires_after(timeout);
    ws_.async_read(buffer, [&](beast::error_code ec, std::size_t) { error_ = ec; });
    io_.restart();
    io_.run();
    if (error_) return std::nullopt;
    return beast::buffers_to_string(buffer.data());
  }

  // The close code the server sent, after Read returned none because it closed.
  int CloseCode() const { return static_cast<int>(ws_.reason().code); }
  tcp::endpoint LocalEndpoint() const { return beast::get_lowest_layer(ws_).socket().local_endpoint(); }
  // The status of the server's answer to the upgrade (101 when it was accepted).
  unsigned HandshakeStatus() const { return handshake_.result_int(); }

 private:
  boost::asio::io_context io_;
  websocket::stream<beast::tcp_stream> ws_{io_};
  websocket::response_type handshake_;
  beast::error_code error_;
};

// A loopback port that takes connections (the kernel completes them) and never
// answers: for clients that must give up on a server that does not reply.
class SilentListener {
 public:
  SilentListener() {
    acceptor_.open(tcp::v4());
    acceptor_.bind(Loopback(0));
    acceptor_.listen(16);
  }
  std::uint16_t Port() const { return acceptor_.local_endpoint().port(); }
  std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(Port()); }

 private:
  boost::asio::io_context io_;
  tcp::acceptor acceptor_{io_};
};

// The log lines that contain `needle`, written by any thread while this lives.
class CapturedLog {
 public:
  explicit CapturedLog(std::string needle)
      : sink_(engine::Debug::AddSink([this, needle = std::move(needle)](engine::LogLevel, const std::string& line) {
          if (line.find(needle) == std::string::npos) return;
          std::lock_guard lock(mutex_);
          lines_.push_back(line);
        })) {}
  ~CapturedLog() { engine::Debug::RemoveSink(sink_); }
  CapturedLog(const CapturedLog&) = delete;
  CapturedLog& operator=(const CapturedLog&) = delete;

  std::vector<std::string> Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
  int sink_;
};

class DevServerFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    static std::atomic<int> counter{0};
    std::random_device random;
    root_ = std::filesystem::temp_directory_path() /
            ("hv-devserver-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
             std::to_string(random()));
    std::filesystem::create_directories(root_ / "content");
    StartServer(0);
  }

  // Stops the server and starts a new one on the same port with the same directories
  // (its accounts and tokens stay valid): a server restarted under its clients.
  void RestartServer() {
    const std::uint16_t port = server_->Port();
    server_->Stop();
    server_.reset();
    StartServer(port);
  }
  // Stops it; RestartServer brings one back on the same port.
  void StopServer() { server_->Stop(); }

  void TearDown() override {
    server_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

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
  static void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  HttpReply Http(http::verb verb, std::string_view target, std::string body = {}, const HeaderList& headers = {}) {
    return HttpRequest(Port(), verb, target, std::move(body), headers);
  }
  // A POST to the game API with the content type the client sends.
  HttpReply PostApi(std::string body) {
    return Http(http::verb::post, "/api", std::move(body), {{http::field::content_type, "application/json"}});
  }
  // Signs up a new account through the API and returns its access token (what the
  // room channel takes), or empty when that failed.
  std::string SignUpTestUser(const std::string& name = "tester") {
    auto call = [this](const char* command, Json data, const std::string& token) {
      data["basic"] = {{"atoken", token}, {"platform", "android"}, {"version", "1.0.0"}};
      return Json::parse(PostApi(Json{{"command", command}, {"data", data}}.dump()).Body(), nullptr, false);
    };
    Json fetched = call("UserGetRequest", {{"uuid", "test-device"}}, "");
    if (!fetched.is_object() || !fetched.value("success", false)) return {};
    const std::string token = fetched["userDetail"]["userCredential"].value("atoken", "");
    Json signedUp = call("UserSignupRequest", {{"uuid", "test-device"}, {"userName", name}}, token);
    return signedUp.is_object() && signedUp.value("success", false) ? token : std::string();
  }

 private:
  void StartServer(std::uint16_t port) {
    DevServerOptions options{
        .port = port, .contentDirectory = root_ / "content", .dataDirectory = root_ / "data", .eventDelay = 5ms};
    ConfigureServer(options);
    server_ = std::make_unique<DevServer>(std::move(options));
    server_->Start();
  }

  std::filesystem::path root_;
  std::unique_ptr<DevServer> server_;
};

}  // namespace hv::devserver::testing
