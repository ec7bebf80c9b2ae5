#include "devserver/transport/HttpSession.h"
#include "devserver/transport/HttpSessionParts.h"
#include "devserver/api/outside/TwitterPeer.h"

#include "engine/Core/Debug.h"

#include <limits>

namespace hv::devserver {

using namespace http_session;

HttpSession::HttpSession(boost::asio::ip::tcp::socket socket, ServerContext& context, ConnectionLimits::Ticket ticket)
    : stream_(std::move(socket)), context_(context), ticket_(std::move(ticket)), timer_(stream_.get_executor()) {}

void HttpSession::Run() { ReadRequest(); }

void HttpSession::ReadRequest() {
  parser_.emplace();
  // The limit depends on the route, known once the header is in (OnHeader). (No limit
  // at all would be boost::none, which this Beast compares as smaller than any length.)
  parser_->body_limit(std::numeric_limits<std::uint64_t>::max());
  stream_.expires_after(context_.options.requestTimeout);
  http::async_read_header(stream_, buffer_, *parser_,
                          [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnHeader(ec); });
}

std::uint64_t HttpSession::BodyLimit(std::string_view path) const {
  const DevServerOptions& options = context_.options;
  if (path == "/api") return options.maxApiBodyBytes;
  // Large bodies only where the header already names what may send one: an open upload
  // address, a media upload under a token the Twitter peer issued. The others are
  // read small, so that connections without an account cannot hold memory.
  if (path.starts_with(UploadStore::kPrefix)) {
    return context_.uploads.IsOpen(path) ? options.maxUploadBodyBytes : options.maxOtherBodyBytes;
  }
  if (path.starts_with(TwitterPeer::kUploadPrefix)) {
    const std::string_view authorization = ToView(parser_->get()[http::field::authorization]);
    return context_.twitter.MayUpload(authorization) ? options.maxUploadBodyBytes : options.maxOtherBodyBytes;
  }
  if (path.starts_with(EventStreams::kPrefix) || path == "/api/stream") return options.maxEventBodyBytes;
  return options.maxOtherBodyBytes;
}

void HttpSession::OnHeader(beast::error_code ec) {
  if (ec) return OnRead(ec);
  std::string_view target = ToView(parser_->get().target());
  const std::uint64_t limit = BodyLimit(target.substr(0, target.find('?')));
  // The parser checks a declared length against its limit only while it reads the
  // header, so a declared length is checked here; a chunked body is counted as it comes.
  if (auto length = parser_->content_length(); length && *length > limit) return OnRead(http::error::body_limit);
  parser_->body_limit(limit);
  if (parser_->is_done()) return OnRead({});
  http::async_read(stream_, buffer_, *parser_,
                   [self = shared_from_this()](beast::error_code readEc, std::size_t) { self->OnRead(readEc); });
}

void HttpSession::OnRead(beast::error_code ec) {
  if (ec == http::error::end_of_stream || ec == beast::error::timeout || ec == boost::asio::error::eof ||
      ec == boost::asio::error::connection_reset) {
    beast::error_code ignored;
    stream_.socket().shutdown(boost::asio::ip::tcp::socket::shutdown_both, ignored);
    return;
  }
  if (ec) {
    // Not HTTP, or a request we will not take: answer this connection and close it.
    engine::Debug::LogDebug("devserver: bad HTTP request: {}", ec.message());
    http::response<http::string_body> response;
    bool tooLarge = ec == http::error::body_limit || ec == http::error::header_limit;
    response.result(tooLarge ? http::status::payload_too_large : http::status::bad_request);
    SetCommon(response, 11, false);
    response.set(http::field::content_type, "text/plain; charset=utf-8");
    response.body() = tooLarge ? "request too large\n" : "bad request\n";
    response.prepare_payload();
    Send(std::move(response));
    return;
  }

  Request& request = parser_->get();
  context_.requests.Add(std::string(ToView(request.method_string())), std::string(ToView(request.target())),
                        request.body());
  Route(request);
}

void HttpSession::Finish(bool keepAlive, beast::error_code ec) {
  response_.reset();
  if (ec) {
    // The client went away mid-transfer: only this connection ends.
    engine::Debug::LogDebug("devserver: HTTP write ended: {}", ec.message());
    return;
  }
  if (keepAlive) {
    ReadRequest();
    return;
  }
  beast::error_code ignored;
  stream_.socket().shutdown(boost::asio::ip::tcp::socket::shutdown_send, ignored);
  stream_.expires_after(kDrainTimeout);
  Drain();
}

void HttpSession::Drain() {
  stream_.async_read_some(boost::asio::buffer(discard_), [self = shared_from_this()](beast::error_code ec, std::size_t) {
    if (!ec) self->Drain();
  });
}

}  // namespace hv::devserver
