#include "engine/Net/WebSocketTransport.h"

#include <boost/beast/websocket/teardown.hpp>

namespace engine::net_internal {
namespace {

class PlainTransport final : public Transport {
 public:
  explicit PlainTransport(const boost::asio::any_io_executor& executor) : socket_(executor) {}

  boost::asio::ip::tcp::socket& Socket() override { return socket_; }
  // TCP has no session to set up, so the handler runs inside this call with an empty error code;
  // in ConnectTcp that goes directly on to Handshake.
  void StartSession(const std::string& /*host*/, SessionHandler handler) override { handler({}, ""); }
  void ReadSome(const MutableBuffers& buffers, IoHandler handler) override {
    socket_.async_read_some(buffers, std::move(handler));
  }
  void WriteSome(const ConstBuffers& buffers, IoHandler handler) override {
    socket_.async_write_some(buffers, std::move(handler));
  }
  void AsyncTeardown(boost::beast::role_type role, DoneHandler handler) override {
    // Beast's own overload for a TCP socket does the shutdown that follows the closing handshake.
    boost::beast::websocket::async_teardown(role, socket_, std::move(handler));
  }
  void Teardown(boost::beast::role_type role, boost::beast::error_code& ec) override {
    boost::beast::websocket::teardown(role, socket_, ec);
  }

 private:
  boost::asio::ip::tcp::socket socket_;
};

}  // namespace

std::unique_ptr<Transport> MakePlainTransport(const boost::asio::any_io_executor& executor) {
  return std::make_unique<PlainTransport>(executor);
}

}  // namespace engine::net_internal
