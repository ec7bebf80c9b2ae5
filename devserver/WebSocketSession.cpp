#include "devserver/WebSocketSession.h"

#include "engine/Core/Debug.h"

#include <boost/asio/post.hpp>

#include <algorithm>
#include <chrono>
#include <utility>

namespace hv::devserver {

namespace beast = boost::beast;
namespace websocket = beast::websocket;

namespace {

std::int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

WebSocketSession::WebSocketSession(boost::asio::ip::tcp::socket socket, ServerContext& context, std::int64_t userId)
    : ws_(std::move(socket)), context_(context), userId_(userId) {}

WebSocketSession::~WebSocketSession() { Leave(); }

void WebSocketSession::Leave() {
  if (joined_) {
    context_.rooms.Disconnect(*this);
    joined_ = false;
  }
}

void WebSocketSession::Read() {
  ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnRead(ec); });
}

void WebSocketSession::OnRead(beast::error_code ec) {
  if (ec) {
    // Closed by the peer, lost, or failed by the stream itself (an oversized message is
    // answered with close code 1009 before this runs).
    if (ec != websocket::error::closed) {
      engine::Debug::LogDebug("devserver: room connection ended: {}", ec.message());
    }
    Leave();
    return;
  }
  if (!ws_.got_text()) {
    Close(websocket::close_code::unknown_data, "binary frames are not accepted");
    return;
  }
  if (!TakeFrameAllowance()) {
    engine::Debug::LogWarning("devserver: closing a room connection of user {} that floods the channel", userId_);
    Close(websocket::close_code::policy_error, "too many frames");
    return;
  }
  std::string text = beast::buffers_to_string(buffer_.data());
  buffer_.consume(buffer_.size());
  switch (context_.rooms.HandleFrame(*this, text, NowMs())) {
    case FrameVerdict::Handled:
      break;
    case FrameVerdict::Invalid:
      Close(websocket::close_code::bad_payload, "frame is not a JSON object with an action");
      return;
    case FrameVerdict::Refused:
      Close(websocket::close_code::policy_error, "frame names a key twice");
      return;
  }
  Read();
}

bool WebSocketSession::TakeFrameAllowance() {
  const auto now = std::chrono::steady_clock::now();
  const double rate = context_.options.maxRoomFramesPerSecond;
  const double burst = context_.options.roomFrameBurst;
  if (!refilled_) {
    allowance_ = burst;
  } else {
    allowance_ = std::min(burst, allowance_ + std::chrono::duration<double>(now - *refilled_).count() * rate);
  }
  refilled_ = now;
  if (allowance_ < 1.0) return false;
  allowance_ -= 1.0;
  return true;
}

void WebSocketSession::SendText(std::string text) {
  if (closing_) return;
  if (queue_.size() >= context_.options.maxQueuedFrames ||
      queuedBytes_ + text.size() > context_.options.maxQueuedBytes) {
    Drop();
    return;
  }
  queuedBytes_ += text.size();
  queue_.push_back(std::move(text));
  if (queue_.size() == 1) Write();
}

void WebSocketSession::Drop() {
  engine::Debug::LogWarning(
      "devserver: dropping a room member that does not read its send queue (frames: {}, bytes: {})", queue_.size(),
      queuedBytes_);
  closing_ = true;
  // The room may be iterating over its members right now (a relay, a notification), so
  // leaving it waits for the next handler. Closing the socket ends the write in flight,
  // which never finishes otherwise; its handler then frees the queue.
  boost::asio::post(ws_.get_executor(), [self = shared_from_this()] { self->Leave(); });
  beast::error_code ignored;
  ws_.next_layer().close(ignored);
}

void WebSocketSession::Write() {
  ws_.text(true);
  ws_.async_write(boost::asio::buffer(queue_.front()), [self = shared_from_this()](beast::error_code ec, std::size_t) {
    if (ec) {
      self->queue_.clear();
      self->queuedBytes_ = 0;
      self->Leave();
      return;
    }
    self->queuedBytes_ -= self->queue_.front().size();
    self->queue_.pop_front();
    if (!self->queue_.empty()) {
      self->Write();
    } else if (self->pendingClose_) {
      auto reason = *self->pendingClose_;
      self->pendingClose_.reset();
      self->StartClose(reason);
    }
  });
}

void WebSocketSession::Close(websocket::close_code code, std::string_view reason) {
  engine::Debug::LogDebug("devserver: closing room connection ({}): {}", static_cast<int>(code), reason);
  Leave();
  closing_ = true;
  websocket::close_reason why(code, beast::string_view(reason.data(), reason.size()));
  if (!queue_.empty()) {
    pendingClose_ = why;  // after the frames already queued
    return;
  }
  StartClose(why);
}

void WebSocketSession::StartClose(const websocket::close_reason& reason) {
  ws_.async_close(reason, [self = shared_from_this()](beast::error_code) {});
}

}  // namespace hv::devserver
