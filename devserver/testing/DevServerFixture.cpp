/*
 * Runs a server for each test in a temporary directory of its own and supplies the helpers that
 * tests use around it. SetUp creates the directory and goes through StartServer, as RestartServer
 * does, so both apply the same options and the ConfigureServer hook. The API helpers send their
 * requests to whichever server is current.
 */
#include "devserver/testing/DevServerFixture.h"

#include "engine/Core/Debug.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <fstream>
#include <random>

#include <unistd.h>
#include <zlib.h>

namespace hv::devserver::testing {

std::string TestPng(int width, int height) {
  // Big-endian, as PNG wants its numbers: 500 (0x1F4) becomes 00 00 01 F4.
  auto word = [](std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
  };
  std::string png("\x89PNG\r\n\x1a\n", 8);
  // The length counts the data alone, while the CRC covers the type and the data, hence the joined
  // string.
  auto chunk = [&](const char* type, const std::string& data) {
    word(png, static_cast<std::uint32_t>(data.size()));
    const std::string typed = std::string(type, 4) + data;
    png += typed;
    word(png, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()))));
  };
  std::string header;
  word(header, static_cast<std::uint32_t>(width));
  word(header, static_cast<std::uint32_t>(height));
  header += std::string("\x08\x00\x00\x00\x00", 5);  // 8-bit grey, no interlace
  chunk("IHDR", header);
  std::string rows;
  // Each row starts with filter byte 0 (none), then one byte a pixel holding the row number, which
  // wraps after 255. A 4 x 2 picture gives 10 bytes: 0 0 0 0 0, then 0 1 1 1 1.
  for (int y = 0; y < height; ++y) rows += '\0' + std::string(static_cast<std::size_t>(width), static_cast<char>(y));
  // An upper bound to size the buffer; compress2 overwrites it with the length really written, to
  // which packed is then cut.
  uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
  std::string packed(packedSize, '\0');
  compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(rows.data()),
            static_cast<uLong>(rows.size()), Z_NO_COMPRESSION);
  packed.resize(packedSize);
  chunk("IDAT", packed);
  chunk("IEND", "");
  return png;
}

namespace {

bool SameFieldName(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    // The casts matter: tolower is undefined for a negative char other than EOF.
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

}  // namespace

std::string HttpReply::Header(std::string_view name) const {
  for (const auto& [field, value] : headers) {
    if (SameFieldName(field, name)) return value;
  }
  return {};
}

struct SilentListener::Socket {
  // Declared before the acceptor, which is built on it and must be destroyed first.
  boost::asio::io_context io;
  boost::asio::ip::tcp::acceptor acceptor{io};
};

SilentListener::SilentListener() : socket_(std::make_unique<Socket>()) {
  auto& acceptor = socket_->acceptor;
  acceptor.open(boost::asio::ip::tcp::v4());
  // Port 0 lets the kernel pick a free port, which Port() reads back from the socket.
  acceptor.bind({boost::asio::ip::make_address_v4("127.0.0.1"), 0});
  // Nothing calls accept, so finished connections just wait in this backlog.
  acceptor.listen(16);
}

// Defined here because the unique_ptr can delete a Socket only where its type is complete.
SilentListener::~SilentListener() = default;

std::uint16_t SilentListener::Port() const { return socket_->acceptor.local_endpoint().port(); }

// The sink may be called from another thread as soon as it is added. sink_ is the last member, so
// the mutex and the lines exist by then.
CapturedLog::CapturedLog(std::string needle)
    : sink_(engine::Debug::AddSink([this, needle = std::move(needle)](engine::LogLevel, const std::string& line) {
        if (line.find(needle) == std::string::npos) return;
        std::lock_guard lock(mutex_);
        lines_.push_back(line);
      })) {}

// The sink holds this, so it has to go before the members do.
CapturedLog::~CapturedLog() { engine::Debug::RemoveSink(sink_); }

std::vector<std::string> CapturedLog::Lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

DevServerFixture::DevServerFixture() = default;
DevServerFixture::~DevServerFixture() = default;

void DevServerFixture::SetUp() {
  // The counter separates the tests of one process, the pid those of parallel processes; the
  // random number avoids a directory left behind under a reused pid.
  static std::atomic<int> counter{0};
  std::random_device random;
  root_ = std::filesystem::temp_directory_path() /
          ("hv-devserver-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
           std::to_string(random()));
  std::filesystem::create_directories(root_ / "content");
  StartServer(0);
}

void DevServerFixture::TearDown() {
  // The server goes before the directories it works in.
  server_.reset();
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

void DevServerFixture::RestartServer() {
  // Read first, as the server that knows the port is destroyed before its successor starts.
  const std::uint16_t port = server_->Port();
  server_->Stop();
  server_.reset();
  StartServer(port);
}

// server_ stays set, since RestartServer still asks it for the port.
void DevServerFixture::StopServer() { server_->Stop(); }

void DevServerFixture::WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

HttpReply DevServerFixture::PostApi(std::string body) {
  return Http("POST", "/api", std::move(body), {{"Content-Type", "application/json"}});
}

// The first call, with an empty token, obtains one; the second signs up under it with the name,
// and that same token is returned.
std::string DevServerFixture::SignUpTestUser(const std::string& name) {
  auto call = [this](const char* command, Json data, const std::string& token) {
    data["basic"] = {{"atoken", token}, {"platform", "android"}, {"version", "1.0.0"}};
    // With exceptions off, a body that does not parse, such as the empty one of a failed request,
    // gives a discarded value that fails is_object() below.
    return Json::parse(PostApi(Json{{"command", command}, {"data", data}}.dump()).Body(), nullptr, false);
  };
  Json fetched = call("UserGetRequest", {{"uuid", "test-device"}}, "");
  if (!fetched.is_object() || !fetched.value("success", false)) return {};
  const std::string token = fetched["userDetail"]["userCredential"].value("atoken", "");
  Json signedUp = call("UserSignupRequest", {{"uuid", "test-device"}, {"userName", name}}, token);
  return signedUp.is_object() && signedUp.value("success", false) ? token : std::string();
}

void DevServerFixture::StartServer(std::uint16_t port) {
  DevServerOptions options{
      .port = port, .contentDirectory = root_ / "content", .dataDirectory = root_ / "data", .eventDelay = 5ms};
  // One room thread: a test that proves nothing is pending for one connection after
  // another's frame relies on frames of different connections being handled in the
  // order they came, which several threads do not keep. Fixtures may ask for more.
  options.roomThreads = 1;
  // Runs after the defaults are set, so a fixture's override wins, and before the options are
  // moved into the server.
  ConfigureServer(options);
  server_ = std::make_unique<DevServer>(std::move(options));
  server_->Start();
}

}  // namespace hv::devserver::testing
