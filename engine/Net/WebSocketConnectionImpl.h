#pragma once
// ConnectionImpl: one WebSocket connection (ws or wss) on its own network thread.
//
// Beast's composed operations are the heaviest code of the build, and each one a
// member starts is compiled where that member is defined. So the members are split by
// operation over WebSocketConnect.cpp, WebSocketHandshake.cpp, WebSocketRead.cpp,
// WebSocketWrite.cpp and WebSocketClose.cpp, and all of them run on ByteStream
// (WebSocketTransport.h), which keeps the TLS stream's templates out of these files.

#include "engine/Net/WebSocketConnection.h"
#include "engine/Net/WebSocketTransport.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket/stream.hpp>

namespace engine::net_internal {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

class ConnectionImpl final : public WebSocket::Connection, public std::enable_shared_from_this<ConnectionImpl> {
  using Event = WebSocket::Event;

 public:
  ConnectionImpl(Endpoint endpoint, std::chrono::milliseconds timeout, size_t maxMessage);

  void Start() override;
  void Send(uint64_t id, std::string text) override;
  void Close(int code, std::chrono::milliseconds timeout) override;
  void Drop(bool canceled) override;

 private:
  /* CONNECT (WebSocketConnect.cpp) */
  void Begin();
  void ConnectTcp(const tcp::resolver::results_type& results);
  void FailConnect(beast::error_code ec, const char* step);
  // The last events of a connection: failed sends, then the close.
  void End(int code);
  void CloseSocket();
  /* HANDSHAKE (WebSocketHandshake.cpp) */
  void Handshake();
  /* READ (WebSocketRead.cpp) */
  void ReadNext();
  void ReadEnded(beast::error_code ec);
  /* WRITE (WebSocketWrite.cpp) */
  void WriteNext();
  /* CLOSE (WebSocketClose.cpp) */
  void StartClose(int code, std::chrono::milliseconds timeout);

  Endpoint endpoint_;
  std::chrono::milliseconds timeout_;
  size_t maxMessage_;
  // On a bare byte stream: the connect and handshake timeouts are our own timer and
  // the WebSocket options, so beast::tcp_stream's timeouts (and beast::ssl_stream's
  // write coalescing) would go unused, yet their composed operations be compiled.
  websocket::stream<ByteStream> ws_;
  tcp::resolver resolver_;
  asio::steady_timer timer_;
  asio::steady_timer closeTimer_;
  beast::flat_buffer buffer_;
  std::deque<std::pair<uint64_t, std::string>> outbox_;
  // Network thread only:
  bool opened_ = false, ended_ = false, closing_ = false, timedOut_ = false, canceled_ = false, socketClosed_ = false;
};

}  // namespace engine::net_internal
