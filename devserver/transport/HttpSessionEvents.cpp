/*
 * Answers a request with a server-sent event stream whose events are all produced and checked
 * before anything is written. ServeEvents sends the header; WriteNextEvent then writes one event
 * per HTTP chunk and is called again through the write and timer handlers until events_ is used
 * up. Each handler holds a shared pointer to the session, which keeps it alive between steps.
 */
#include "devserver/transport/HttpSession.h"
#include "devserver/transport/HttpSessionParts.h"

#include <memory>
#include <utility>

namespace hv::devserver {

using namespace http_session;

void HttpSession::ServeEvents(Request& request, std::string_view name) {
  auto events = context_.streams.Events(name, request.body());
  if (!events) {
    SendText(request, http::status::not_found, "no such event stream\n");
    return;
  }
  std::size_t bytes = 0;
  for (const auto& event : *events) bytes += event.size();
  // Checked before the header goes out, while a 413 is still possible. Both limits are inclusive:
  // with maxEventCount at 8, eight events pass and nine are refused. The bytes are those of the
  // events alone, without the "data: " framing.
  if (events->size() > context_.options.maxEventCount || bytes > context_.options.maxEventStreamBytes) {
    SendText(request, http::status::payload_too_large, "event stream too large\n");
    return;
  }
  // The stream may take a while; only the events are kept for it.
  std::string().swap(request.body());
  events_ = std::move(*events);
  nextEvent_ = 0;

  auto response = std::make_shared<http::response<http::empty_body>>(http::status::ok, request.version());
  SetCommon(*response, request.version(), false);
  response->set(http::field::content_type, "text/event-stream");
  response->set(http::field::cache_control, "no-cache");
  response->chunked(true);
  auto serializer = std::make_shared<http::response_serializer<http::empty_body>>(*response);
  // The serializer refers to the response, and the pending write to the serializer, so response_
  // owns both until Finish resets it.
  response_ = std::make_shared<std::pair<decltype(response), decltype(serializer)>>(response, serializer);
  stream_.expires_after(kWriteTimeout);
  http::async_write_header(stream_, *serializer, [self = shared_from_this()](beast::error_code ec, std::size_t) {
    if (ec) return self->Finish(false, ec);
    self->WriteNextEvent();
  });
}

void HttpSession::WriteNextEvent() {
  stream_.expires_after(kWriteTimeout);
  if (nextEvent_ == events_.size()) {
    boost::asio::async_write(stream_, http::make_chunk_last(),
                             [self = shared_from_this()](beast::error_code ec, std::size_t) { self->Finish(false, ec); });
    return;
  }
  // A multi-line event goes out as several "data:" lines of one event.
  chunk_.clear();
  const std::string& event = events_[nextEvent_++];
  std::size_t start = 0;
  // "a\nb" becomes "data: a\ndata: b\n\n". An empty event still gives one "data: " line, as the
  // body runs at least once.
  do {
    std::size_t end = event.find('\n', start);
    chunk_ += "data: " + event.substr(start, end == std::string::npos ? std::string::npos : end - start) + "\n";
    start = end == std::string::npos ? std::string::npos : end + 1;
  } while (start != std::string::npos);
  chunk_ += "\n";
  // The chunk only refers to chunk_, which must stay unchanged until the handler runs.
  boost::asio::async_write(stream_, http::make_chunk(boost::asio::buffer(chunk_)),
                           [self = shared_from_this()](beast::error_code ec, std::size_t) {
                             if (ec) return self->Finish(false, ec);
                             self->timer_.expires_after(self->context_.options.eventDelay);
                             self->timer_.async_wait([self](beast::error_code waitEc) {
                               if (waitEc) return self->Finish(false, waitEc);
                               self->WriteNextEvent();
                             });
                           });
}

}  // namespace hv::devserver
