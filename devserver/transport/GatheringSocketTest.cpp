#include "devserver/transport/GatheringSocket.h"

#include <gtest/gtest.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hv::devserver {
namespace {

namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = boost::asio::ip::tcp;

// A server stream on the gathering socket and a plain client, connected on loopback,
// both run by one I/O context in the test's thread.
struct Pair {
  Pair() : server(tcp::socket(io)), client(io) {
    tcp::acceptor acceptor(io, tcp::endpoint(boost::asio::ip::make_address_v4("127.0.0.1"), 0));
    client.next_layer().connect(acceptor.local_endpoint());
    acceptor.accept(server.next_layer().next_layer());
    server.next_layer().SetOwner(owner);
    bool accepted = false, connected = false;
    server.async_accept([&](beast::error_code ec) { accepted = !ec; });
    client.async_handshake("127.0.0.1", "/ws", [&](beast::error_code ec) { connected = !ec; });
    RunUntil([&] { return accepted && connected; });
  }
  // Runs the context until `done` or a few seconds have passed; returns `done()`.
  bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < end) {
      io.restart();
      io.run_for(std::chrono::milliseconds(5));
    }
    return done();
  }
  // Writes `frames` one message after another, each as soon as the last is done, holding
  // while more follow, as the session's queue does; counts those done.
  void WriteAll(const std::vector<std::string>& frames, std::size_t at = 0) {
    if (at == frames.size()) return;
    server.next_layer().Hold(at + 1 < frames.size());
    server.async_write(boost::asio::buffer(frames[at]), [this, &frames, at](beast::error_code ec, std::size_t) {
      if (ec) return;
      ++written;
      WriteAll(frames, at + 1);
    });
  }
  void ReadAll(std::vector<std::string>& into, std::size_t count) {
    client.async_read(buffer, [this, &into, count](beast::error_code ec, std::size_t) {
      if (ec) return;
      into.push_back(beast::buffers_to_string(buffer.data()));
      buffer.consume(buffer.size());
      if (into.size() < count) ReadAll(into, count);
    });
  }

  boost::asio::io_context io;
  std::shared_ptr<int> owner = std::make_shared<int>(0);
  websocket::stream<GatheringSocket> server;
  websocket::stream<tcp::socket> client;
  beast::flat_buffer buffer;
  std::size_t written = 0;
};

// Frames written back to back arrive whole and in order, several to a send; a ping the
// client sends meanwhile is answered between them, and a close from the client waits for
// nothing and ends cleanly.
TEST(GatheringSocketTest, FramesWrittenTogetherStayWholeAndInOrderWithControlFramesBetween) {
  Pair pair;
  std::vector<std::string> frames;
  for (int i = 0; i < 300; ++i) frames.push_back("frame " + std::to_string(i) + std::string(static_cast<std::size_t>(i % 7) * 100, 'x'));
  // The server reads, as a session does, so that it answers the ping and the close.
  beast::flat_buffer serverBuffer;
  std::optional<beast::error_code> serverRead;
  pair.server.async_read(serverBuffer, [&](beast::error_code ec, std::size_t) { serverRead = ec; });
  bool ponged = false;
  pair.client.control_callback([&](websocket::frame_type kind, beast::string_view) {
    if (kind == websocket::frame_type::pong) ponged = true;
  });
  pair.WriteAll(frames);
  bool pinged = false;
  pair.client.async_ping({}, [&](beast::error_code ec) { pinged = !ec; });
  std::vector<std::string> got;
  pair.ReadAll(got, frames.size());
  ASSERT_TRUE(pair.RunUntil([&] { return got.size() == frames.size() && ponged; }))
      << got.size() << " frames, pong " << ponged;
  EXPECT_TRUE(pinged);
  EXPECT_EQ(got, frames);
  EXPECT_LT(pair.server.next_layer().Sends(), frames.size() / 4) << "a send a frame";

  std::optional<beast::error_code> closed;
  pair.client.async_close(websocket::close_code::normal, [&](beast::error_code ec) { closed = ec; });
  ASSERT_TRUE(pair.RunUntil([&] { return closed.has_value() && serverRead.has_value(); }));
  EXPECT_FALSE(*closed) << closed->message();
  EXPECT_EQ(*serverRead, websocket::error::closed);
}

// A client that does not read holds the writes back once the socket and the buffer are
// full; what was written then arrives whole when it reads, large frames included.
TEST(GatheringSocketTest, AClientThatDoesNotReadHoldsTheWritesBack) {
  Pair pair;
  pair.server.next_layer().next_layer().set_option(boost::asio::socket_base::send_buffer_size(64 * 1024));
  pair.client.next_layer().set_option(boost::asio::socket_base::receive_buffer_size(64 * 1024));
  std::vector<std::string> frames;
  for (int i = 0; i < 32; ++i) frames.push_back(std::string(1024 * 1024, static_cast<char>('a' + i % 26)));
  pair.WriteAll(frames);
  pair.RunUntil([] { return false; }, std::chrono::milliseconds(300));
  EXPECT_LT(pair.written, 8u) << "written past a client that does not read";
  EXPECT_GE(pair.server.next_layer().Backlog(), 1u);

  pair.client.read_message_max(2 * 1024 * 1024);
  std::vector<std::string> got;
  pair.ReadAll(got, frames.size());
  ASSERT_TRUE(pair.RunUntil([&] { return got.size() == frames.size(); }, std::chrono::seconds(20))) << got.size();
  EXPECT_EQ(got, frames);
  EXPECT_EQ(pair.written, frames.size());
}

// A close while frames are held, after the owner has gone, does not wait for a send that
// will never start: the server's read ends and nothing holds the stream for ever.
TEST(GatheringSocketTest, ACloseWhileHeldAfterTheOwnerHasGoneDoesNotWait) {
  Pair pair;
  beast::flat_buffer serverBuffer;
  std::optional<beast::error_code> serverRead;
  pair.server.async_read(serverBuffer, [&](beast::error_code ec, std::size_t) { serverRead = ec; });
  pair.server.next_layer().Hold(true);
  bool written = false;
  pair.server.async_write(boost::asio::buffer(std::string("held")), [&](beast::error_code, std::size_t) { written = true; });
  ASSERT_TRUE(pair.RunUntil([&] { return written; }));
  EXPECT_GE(pair.server.next_layer().Backlog(), 1u) << "held, not sent";
  pair.owner.reset();
  std::optional<beast::error_code> clientClosed;
  pair.client.async_close(websocket::close_code::normal, [&](beast::error_code ec) { clientClosed = ec; });
  ASSERT_TRUE(pair.RunUntil([&] { return clientClosed.has_value(); })) << "the close waited for a send that never starts";
  // The client gone, the server's own teardown ends too.
  pair.client.next_layer().close();
  EXPECT_TRUE(pair.RunUntil([&] { return serverRead.has_value(); }));
  EXPECT_EQ(pair.server.next_layer().Backlog(), 0u);
}

}  // namespace
}  // namespace hv::devserver
