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
// Other test binaries use it by linking hvdevserver, which holds the clients' code
// (DevServerClients.h).

#include "devserver/DevServer.h"
#include "devserver/testing/DevServerClients.h"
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
