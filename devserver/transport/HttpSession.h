#pragma once
// HttpSession: one HTTP connection of the development server. Reads requests one after
// another (keep-alive), records each, routes it (API, content, upload, event stream) or
// hands the connection to a WebSocketSession on an upgrade to "/ws". A request that does
// not parse answers 400 and ends this connection only; a body past its route's limit
// (DevServerOptions) answers 413 as soon as its length is known, and an API request not
// labelled application/json (as the client labels every one) 415. An upgrade to "/ws"
// that names an Origin other than a page of this machine answers 403, one without the
// access token of an account ("Authorization: Bearer <atoken>") 401, one of an account
// that holds maxRoomConnectionsPerAccount already 429.

#include "devserver/ServerContext.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hv::devserver {

class HttpSession : public std::enable_shared_from_this<HttpSession> {
 public:
  // `ticket`: the connection's place in ConnectionLimits, kept for its life (and handed
  // to the WebSocket session on an upgrade).
  HttpSession(boost::asio::ip::tcp::socket socket, ServerContext& context, ConnectionLimits::Ticket ticket = nullptr);

  void Run();

 private:
  using Request = boost::beast::http::request<boost::beast::http::string_body>;

  void ReadRequest();
  std::uint64_t BodyLimit(std::string_view path) const;
  void OnHeader(boost::beast::error_code ec);
  void OnRead(boost::beast::error_code ec);
  void Route(Request& request);
  void ServeApi(const Request& request);
  void ServeOperatorFrame(const Request& request);
  void ServeOperatorNotification(const Request& request);
  void ServeDefeatReport(const Request& request);
  // Whether the caller may use the operator endpoints; answers the refusal itself.
  bool AdmitOperator(const Request& request);
  void ServeContent(const Request& request, std::string_view relative);
  void ServeUpload(const Request& request, std::string_view path);
  void ServeUploaded(const Request& request, std::string_view path);
  void ServeEvents(Request& request, std::string_view name);
  void ServeTwitter(const Request& request);
  void ServeOutside(const Request& request, const OutsideAnswer& answer);
  void WriteNextEvent();
  // The AI creation stream (NovimCreations) for the account of the access token.
  void ServeVoxelStream(Request& request, std::optional<std::int32_t> userId);
  void WriteNextPiece();

  template <class Body>
  void Send(boost::beast::http::response<Body>&& response);
  void SendText(const Request& request, boost::beast::http::status status, std::string body,
                std::string_view type = "text/plain; charset=utf-8");
  void Finish(bool keepAlive, boost::beast::error_code ec);
  // After the last answer the client may still be sending, a body refused with 413 for
  // one: closing on unread bytes resets the connection, and the reset can take the
  // answer with it. So what still comes is read and dropped until the client closes, or
  // for a few seconds at most.
  void Drain();

  boost::beast::tcp_stream stream_;
  boost::beast::flat_buffer buffer_;
  std::optional<boost::beast::http::request_parser<boost::beast::http::string_body>> parser_;
  std::shared_ptr<void> response_;  // keeps the response being written alive
  ServerContext& context_;
  ConnectionLimits::Ticket ticket_;

  // Event stream in progress.
  std::vector<std::string> events_;
  std::size_t nextEvent_ = 0;
  std::size_t cutAfter_ = 0;  // a dropped stream: the pieces written before the cut
  std::string chunk_;
  boost::asio::steady_timer timer_;

  std::array<char, 4096> discard_{};
};

}  // namespace hv::devserver
