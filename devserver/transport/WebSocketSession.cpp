#include "devserver/transport/WebSocketSession.h"

#include "engine/Core/Debug.h"

#include <boost/asio/post.hpp>

#include <malloc.h>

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

// The accepted socket, moved onto the room thread's context.
boost::asio::ip::tcp::socket Rehome(boost::asio::ip::tcp::socket socket, boost::asio::io_context& io) {
  boost::system::error_code ec;
  const auto protocol = socket.local_endpoint(ec).protocol();
  boost::asio::ip::tcp::socket moved(io);
  if (!ec) {
    const auto native = socket.release(ec);
    if (!ec) moved.assign(protocol, native, ec);
  }
  // A socket that failed to move stays closed: the handshake then fails and ends it.
  return moved;
}

}  // namespace

WebSocketSession::WebSocketSession(boost::asio::ip::tcp::socket socket, ServerContext& context, std::int64_t userId,
                                   ConnectionLimits::Ticket ticket)
    : worker_(context.roomThreads.Next()),
      ws_(Rehome(std::move(socket), worker_.Io())),
      context_(context),
      ticket_(std::move(ticket)),
      userId_(userId),
      pause_(ws_.get_executor()),
      presenceDelay_(ws_.get_executor()) {
  std::lock_guard lock(context_.roomConnectionsMutex);
  ++context_.roomConnections[userId_];
}

WebSocketSession::~WebSocketSession() {
  // Still in the channel only when the server stops, its threads joined: the channel is
  // ours to call then, and it must not keep a session that is gone.
  if (inChannel_) context_.rooms.Disconnect(*this);
  ClearQueue();
  {
    std::lock_guard lock(context_.roomConnectionsMutex);
    if (auto it = context_.roomConnections.find(userId_); it != context_.roomConnections.end() && --it->second == 0) {
      context_.roomConnections.erase(it);
    }
  }
  // A large queue leaves freed pages with the allocator, which keeps them for later
  // unless told: given back, so that connections that went take their memory along.
  // Not under AddressSanitizer: its allocator stands in for glibc's, whose trim then
  // walks arenas that were never set up.
#if !defined(__SANITIZE_ADDRESS__)
  constexpr std::size_t kTrimAfterBytes = 1024 * 1024;
  if (peakQueuedBytes_ >= kTrimAfterBytes) malloc_trim(0);
#endif
}

void WebSocketSession::Enqueue(std::shared_ptr<const std::string> text, std::int64_t sender,
                               std::vector<std::pair<std::string, std::shared_ptr<const std::string>>> presence) {
  if (queue_.empty()) lastProgress_ = std::chrono::steady_clock::now();
  const std::size_t bytes = text->size();
  queuedBytes_ += bytes;
  context_.queuedRoomBytes += bytes;
  peakQueuedBytes_ = std::max(peakQueuedBytes_, queuedBytes_);
  if (sender != 0) {
    queuedBySender_[sender] += bytes;
  } else {
    ++ownFrames_;
    ownBytes_ += bytes;
  }
  if (sender == 0 && queue_.size() > 1) {
    // The connection's own answers (echo, time, status) go before relays waiting
    // behind the frame being written, in their own order: large relays of others do
    // not hold up what this member asked for.
    auto at = queue_.begin() + 1;
    while (at != queue_.end() && at->sender == 0) ++at;
    queue_.insert(at, {std::move(text), sender, bytes, {}, {}, {}});
    return;
  }
  const bool presenceFrame = !presence.empty();
  queue_.push_back({std::move(text), sender, bytes, std::move(presence), {}, std::chrono::steady_clock::now()});
  if (writing_) return;
  if (presenceFrame && queue_.size() == 1) {
    // A crowd's presence comes one member at a time: what arrives within the delay
    // merges into this frame, so that a member gets a few frames a second of it, not
    // one an arrival. Anything else queued behind it starts the write at once.
    WritePresenceLater();
    return;
  }
  Write();
}

void WebSocketSession::WritePresenceLater() {
  const auto waited = std::chrono::steady_clock::now() - queue_.front().queued;
  std::chrono::steady_clock::duration wait{};
  if (waited < kPresenceDelay) {
    wait = kPresenceDelay - waited;
  } else if (worker_.Behind() && waited < kPresenceMaxDelay) {
    wait = std::min<std::chrono::steady_clock::duration>(kPresenceDelay, kPresenceMaxDelay - waited);
  }
  if (wait <= std::chrono::steady_clock::duration::zero()) {
    Write();
    return;
  }
  presenceDelay_.expires_after(wait);
  presenceDelay_.async_wait([self = shared_from_this()](beast::error_code ec) {
    if (ec || self->writing_ || self->queue_.empty()) return;
    if (self->queue_.size() > 1 || self->queue_.front().presence.empty()) {
      self->Write();
    } else {
      self->WritePresenceLater();
    }
  });
}

void WebSocketSession::PopFront() {
  const Queued& front = queue_.front();
  queuedBytes_ -= front.bytes;
  context_.queuedRoomBytes -= front.bytes;
  if (front.sender != 0) {
    auto it = queuedBySender_.find(front.sender);
    if (it != queuedBySender_.end() && (it->second -= front.bytes) == 0) queuedBySender_.erase(it);
  } else {
    --ownFrames_;
    ownBytes_ -= front.bytes;
  }
  queue_.pop_front();
}

void WebSocketSession::ClearQueue() {
  context_.queuedRoomBytes -= queuedBytes_;
  queuedBytes_ = 0;
  queue_.clear();
  queuedBySender_.clear();
  ownFrames_ = 0;
  ownBytes_ = 0;
}

bool WebSocketSession::Stalled() const {
  return !queue_.empty() && std::chrono::steady_clock::now() - lastProgress_ > context_.options.roomWriteStall;
}

void WebSocketSession::OnRooms(std::function<void()> work) {
  boost::asio::post(context_.roomStrand, std::move(work));
}

void WebSocketSession::Leave() {
  if (!joined_) return;
  joined_ = false;
  OnRooms([self = shared_from_this()] {
    self->context_.rooms.Disconnect(*self);
    self->inChannel_ = false;
    // The relays staged for it name it by pointer: it stays until they have run.
    self->context_.roomThreads.Keep(self->worker_, self);
    self->context_.roomThreads.Flush();
  });
}

void WebSocketSession::Read() {
  reading_ = true;
  ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnRead(ec); });
}

void WebSocketSession::OnRead(beast::error_code ec) {
  reading_ = false;
  if (ec) {
    // Closed by the peer, lost, or failed by the stream itself (an oversized message is
    // answered with close code 1009 before this runs).
    if (ec != websocket::error::closed) {
      engine::Debug::LogDebug("devserver: room connection ended: {}", ec.message());
    }
    Leave();
    return;
  }
  if (closing_) return;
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
  if (paused_) {
    held_ = std::move(text);  // read while the verdict to pause was on its way
    return;
  }
  Submit(std::move(text));
}

void WebSocketSession::Submit(std::string text) {
  const std::size_t size = text.size();
  submittedBytes_ += size;
  if (size >= kReadAheadBytes) {
    SubmitLarge(std::move(text));
    return;
  }
  OnRooms([self = shared_from_this(), text = std::move(text)] {
    // Frames behind one that closes the connection go nowhere, as if never read.
    if (self->refused_) return;
    self->Judged(self->context_.rooms.HandleFrame(*self, text, NowMs()), text.size());
  });
  // Small frames are read on while the channel handles them, so that a burst of one
  // sender is taken in its order without a wait for each verdict; a large one waits.
  if (submittedBytes_ < kReadAheadBytes) Read();
}

void WebSocketSession::SubmitLarge(std::string text) {
  OnRooms([self = shared_from_this(), text = std::move(text)]() mutable {
    if (self->refused_) return;
    std::optional<std::uint32_t> uid;
    const FrameVerdict admitted = self->context_.rooms.Admit(*self, text.size(), uid);
    if (admitted != FrameVerdict::Handled) {
      self->Judged(admitted, text.size());
      return;
    }
    // Not on the session's own thread either, whose other connections would wait for it.
    boost::asio::post(self->context_.roomThreads.Aside(), [self, text = std::move(text), uid] {
      auto prepared = std::make_shared<PreparedFrame>(RoomChannel::PrepareFrame(text, uid));
      self->OnRooms([self, prepared, bytes = text.size()] {
        if (self->refused_) return;
        self->Judged(self->context_.rooms.HandlePrepared(*self, std::move(*prepared), NowMs()), bytes);
      });
    });
  });
}

void WebSocketSession::Judged(FrameVerdict verdict, std::size_t bytes) {
  if (verdict == FrameVerdict::Invalid || verdict == FrameVerdict::Refused) refused_ = true;
  const auto pause =
      verdict == FrameVerdict::Throttled ? context_.rooms.RelayPause(bytes) : std::chrono::milliseconds(0);
  // Through the inbox, behind the answers the frame queued, and all of it on its way now.
  context_.roomThreads.Stage(worker_, [self = shared_from_this(), verdict, pause, bytes] {
    self->OnVerdict(verdict, pause, bytes);
  });
  context_.roomThreads.Flush();
}

void WebSocketSession::OnVerdict(FrameVerdict verdict, std::chrono::milliseconds pause, std::size_t bytes) {
  submittedBytes_ -= bytes;
  if (closing_) return;
  switch (verdict) {
    case FrameVerdict::Handled:
      break;
    case FrameVerdict::Invalid:
      Close(websocket::close_code::bad_payload, "frame is not a JSON object with an action");
      return;
    case FrameVerdict::Refused:
      Close(websocket::close_code::policy_error, "frame names a key twice");
      return;
    case FrameVerdict::Throttled:
      if (paused_) return;
      // The sender's own socket holds the rest back meanwhile.
      paused_ = true;
      pause_.expires_after(pause);
      pause_.async_wait([self = shared_from_this()](beast::error_code ec) {
        if (ec || self->closing_) return;
        self->paused_ = false;
        if (self->held_) {
          std::string text = std::move(*self->held_);
          self->held_.reset();
          self->Submit(std::move(text));
        } else {
          self->ReadOn();
        }
      });
      return;
  }
  ReadOn();
}

void WebSocketSession::ReadOn() {
  if (!reading_ && !paused_ && !closing_ && submittedBytes_ < kReadAheadBytes) Read();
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

// The channel's calls: the frame goes to the session's thread. A session already going
// (the server stopping) takes nothing more.
void WebSocketSession::SendText(std::string text) {
  if (worker_.Stopped()) return;
  if (auto self = weak_from_this().lock()) {
    context_.roomThreads.Stage(worker_, [self, text = std::move(text)]() mutable { self->QueueText(std::move(text)); });
  }
}

void WebSocketSession::SendRelayed(std::shared_ptr<const std::string> text, std::int64_t senderUserId) {
  if (worker_.Stopped()) return;
  context_.roomThreads.StageRelayed(worker_, *this, text, senderUserId);
}

void WebSocketSession::SendPresence(std::shared_ptr<const std::string> frame, std::shared_ptr<const std::string> member,
                                    const std::string& hn, std::int64_t /*senderUserId*/) {
  if (worker_.Stopped()) return;
  context_.roomThreads.StagePresence(worker_, *this, frame, member, hn);
}

void WebSocketSession::Receive(const SharedMail& mail) {
  if (mail.kind == SharedMail::Kind::Presence) {
    QueuePresence(mail.text, mail.member, mail.hn);
  } else {
    QueueRelayed(mail.text, mail.sender);
  }
}

void WebSocketSession::QueueText(std::string text) {
  if (closing_) return;
  // A queue full of others' relays is theirs to lose (RelayPastBounds): the member is
  // dropped for its own frames past the bounds, or for not reading at all.
  if (ownFrames_ >= context_.options.maxQueuedFrames || ownBytes_ + text.size() > context_.options.maxQueuedBytes ||
      Stalled()) {
    Drop();
    return;
  }
  Enqueue(std::make_shared<const std::string>(std::move(text)), 0);
}

void WebSocketSession::QueueRelayed(std::shared_ptr<const std::string> text, std::int64_t senderUserId) {
  if (closing_) return;
  if (Stalled()) {
    Drop();
    return;
  }
  if (RelayPastBounds(text->size(), senderUserId, true)) return;
  Enqueue(std::move(text), senderUserId);
}

bool WebSocketSession::RelayPastBounds(std::size_t size, std::int64_t sender, bool newFrame) {
  const DevServerOptions& options = context_.options;
  auto share = queuedBySender_.find(sender);
  const std::size_t held = share == queuedBySender_.end() ? 0 : share->second;
  // Past the server's total, a sender still has a small share of each queue, so that
  // small frames of everyone go on while large ones of a few fill the total.
  constexpr std::size_t kShareBeyondTotal = 64 * 1024;
  if ((newFrame && queue_.size() >= options.maxQueuedFrames) || queuedBytes_ + size > options.maxQueuedBytes ||
      held + size > options.maxQueuedBytesPerSender ||
      (context_.queuedRoomBytes + size > options.maxTotalQueuedBytes && held + size > kShareBeyondTotal)) {
    // What others send is theirs to lose: this member stays.
    if (droppedRelays_++ % 1000 == 0) {
      engine::Debug::LogWarning(
          "devserver: dropped a relay of user {} to user {}, whose queue holds {} bytes ({} of that sender); {} so far",
          sender, userId_, queuedBytes_, held, droppedRelays_);
    }
    return true;
  }
  return false;
}

void WebSocketSession::QueuePresence(std::shared_ptr<const std::string> frame, std::shared_ptr<const std::string> member,
                                     const std::string& hn) {
  // Presence is the server's news of its members, whoever's change it tells: all of it
  // counts as one sender, whose share of the queue dedupes to one entry a member.
  if (closing_) return;
  if (Stalled()) {
    Drop();
    return;
  }
  // The last frame waiting (not the one being written) is a presence frame: the change
  // goes into it, replacing what it held of that member.
  if (!queue_.empty() && !queue_.back().presence.empty() && !(writing_ && queue_.size() == 1)) {
    Queued& waiting = queue_.back();
    if (waiting.presenceAt.empty()) waiting.presenceAt.emplace(waiting.presence.front().first, 0);
    auto same = waiting.presenceAt.find(hn);
    const bool known = same != waiting.presenceAt.end();
    const std::size_t before = known ? waiting.presence[same->second].second->size() + 1 : 0;
    const std::size_t after = member->size() + 1;  // and its comma
    if (after > before && RelayPastBounds(after - before, kPresenceSender, false)) return;
    if (known) {
      waiting.presence[same->second].second = std::move(member);
    } else {
      waiting.presenceAt.emplace(hn, waiting.presence.size());
      waiting.presence.emplace_back(hn, std::move(member));
    }
    waiting.text.reset();
    // Bytes as counted when the frame was queued, then by the change.
    const std::size_t grown = after - std::min(after, before), shrunk = before - std::min(after, before);
    waiting.bytes = waiting.bytes + grown - shrunk;
    queuedBytes_ = queuedBytes_ + grown - shrunk;
    context_.queuedRoomBytes += grown;
    context_.queuedRoomBytes -= shrunk;
    queuedBySender_[kPresenceSender] = queuedBySender_[kPresenceSender] + grown - shrunk;
    return;
  }
  if (RelayPastBounds(frame->size(), kPresenceSender, true)) return;
  Enqueue(std::move(frame), kPresenceSender, {{hn, std::move(member)}});
}

void WebSocketSession::Drop() {
  engine::Debug::LogWarning(
      "devserver: dropping a room member that does not read its send queue (frames: {}, bytes: {})", queue_.size(),
      queuedBytes_);
  closing_ = true;
  Leave();
  // Closing the socket ends the write in flight, which never finishes otherwise; its
  // handler then frees the queue.
  beast::error_code ignored;
  beast::get_lowest_layer(ws_).close(ignored);
}

void WebSocketSession::Write() {
  writing_ = true;
  Queued& front = queue_.front();
  if (!front.text) {
    // Merged presence: written now, in the order its members came. One member left
    // (a change replaced by a later one) is written as one member's frame.
    std::string text;
    if (front.presence.size() == 1) {
      text = R"({"action":"status",)" + front.presence.front().second->substr(1);
    } else {
      text = R"({"action":"status","data":[)";
      for (std::size_t i = 0; i < front.presence.size(); ++i) {
        if (i) text += ',';
        text += *front.presence[i].second;
      }
      text += "]}";
    }
    front.text = std::make_shared<const std::string>(std::move(text));
  }
  ws_.text(true);
  // The frames behind this one go in the same send.
  ws_.next_layer().Hold(queue_.size() > 1);
  ws_.async_write(boost::asio::buffer(*front.text), [self = shared_from_this()](beast::error_code ec, std::size_t) {
    self->writing_ = false;
    if (ec) {
      // What the stream wrote meanwhile (its close) goes out, or fails, on its own.
      self->ws_.next_layer().Hold(false);
      self->ClearQueue();
      self->Leave();
      return;
    }
    self->PopFront();
    self->lastProgress_ = std::chrono::steady_clock::now();
    const bool presenceAlone = self->queue_.size() == 1 && !self->queue_.front().presence.empty();
    if (!self->queue_.empty() && !presenceAlone) {
      self->Write();
      return;
    }
    self->ws_.next_layer().Hold(false);
    if (presenceAlone) {
      // Merged into while the write went: it waits its delay as one queued alone does.
      self->WritePresenceLater();
      return;
    }
    if (self->pendingClose_) {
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
