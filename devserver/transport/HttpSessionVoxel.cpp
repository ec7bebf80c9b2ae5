/*
 * Streams a creation's text to an account in timed pieces. ServeVoxelStream settles the refusals
 * while a status can still be sent, then splits the text into events_ and sends the header.
 * WriteNextPiece writes one piece per call and is called again by its timer until the end or the
 * planned cut. The stream uses the same members as the event stream, so a session can run only one
 * of them at a time.
 */
#include "devserver/transport/HttpSession.h"
#include "devserver/transport/HttpSessionParts.h"

#include <memory>
#include <utility>

namespace hv::devserver {

using namespace http_session;

void HttpSession::ServeVoxelStream(Request& request, std::optional<std::int32_t> userId) {
  if (!userId) {
    SendText(request, http::status::unauthorized,
             "the stream takes the access token of an account: Authorization: Bearer <atoken>\n");
    return;
  }
  std::string error;
  std::optional<NovimCreations::Stream> stream = context_.novim.BeginStream(*userId, request.body(), error);
  if (!stream) {
    SendText(request, http::status::bad_request, error + "\n");
    return;
  }
  if (stream->failure == NovimCreations::Failure::Status) {
    SendText(request, http::status::service_unavailable, "the creation service is busy\n");
    return;
  }
  // BeginStream has used the body by now; the swap releases its memory for as long as the stream
  // lasts.
  std::string().swap(request.body());
  events_ = NovimCreations::Split(stream->text, stream->seed);
  nextEvent_ = 0;
  // A dropped stream stops at half its pieces, rounded down: of 5 pieces 2 are written, and of a
  // single piece none, so only the header arrives. Otherwise the cut equals the size and the cut
  // branch of WriteNextPiece is not taken.
  cutAfter_ = stream->failure == NovimCreations::Failure::Drop ? events_.size() / 2 : events_.size();

  auto response = std::make_shared<http::response<http::empty_body>>(http::status::ok, request.version());
  SetCommon(*response, request.version(), false);
  response->set(http::field::content_type, "text/event-stream");
  response->set(http::field::cache_control, "no-cache");
  response->chunked(true);
  auto serializer = std::make_shared<http::response_serializer<http::empty_body>>(*response);
  response_ = std::make_shared<std::pair<decltype(response), decltype(serializer)>>(response, serializer);
  stream_.expires_after(kWriteTimeout);
  http::async_write_header(stream_, *serializer, [self = shared_from_this()](beast::error_code ec, std::size_t) {
    if (ec) return self->Finish(false, ec);
    self->WriteNextPiece();
  });
}

// Each piece is one HTTP chunk, cut wherever the generator's split fell; a dropped
// stream closes the connection without the last chunk, as a failing peer would.
void HttpSession::WriteNextPiece() {
  stream_.expires_after(kWriteTimeout);
  // The second condition tells a cut from a normal end, where nextEvent_ reaches cutAfter_ and the
  // size together.
  if (nextEvent_ == cutAfter_ && cutAfter_ < events_.size()) {
    beast::error_code ignored;
    stream_.socket().shutdown(boost::asio::ip::tcp::socket::shutdown_both, ignored);
    stream_.socket().close(ignored);
    // Finish is not called on this path, so the response is released here.
    response_.reset();
    return;
  }
  if (nextEvent_ == events_.size()) {
    boost::asio::async_write(stream_, http::make_chunk_last(),
                             [self = shared_from_this()](beast::error_code ec, std::size_t) { self->Finish(false, ec); });
    return;
  }
  chunk_ = events_[nextEvent_++];
  boost::asio::async_write(stream_, http::make_chunk(boost::asio::buffer(chunk_)),
                           [self = shared_from_this()](beast::error_code ec, std::size_t) {
                             if (ec) return self->Finish(false, ec);
                             // Pieces follow each other at a quarter of the event delay; the last
                             // chunk waits for it too.
                             self->timer_.expires_after(self->context_.options.eventDelay / 4);
                             self->timer_.async_wait([self](beast::error_code waitEc) {
                               if (waitEc) return self->Finish(false, waitEc);
                               self->WriteNextPiece();
                             });
                           });
}

}  // namespace hv::devserver
