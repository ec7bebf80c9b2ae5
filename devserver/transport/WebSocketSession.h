#pragma once
// WebSocketSession: one room-channel connection, of the account whose access token the
// upgrade carried (HttpSession checked it). Reads text frames one at a time into the
// RoomChannel and writes its answers and relays in order from a queue. Frames over
// the size limit close it with 1009, binary frames with 1003, frames that are not a
// JSON object with an action (or nest deeper than kMaxJsonDepth) with 1007, frames that
// name a key twice or that come faster than the allowed rate (a flood) with 1008
// (policy); other connections are not affected. A member whose queue of the server's
// own frames outgrows maxQueuedBytes or maxQueuedFrames (it does not read) is dropped:
// it leaves the room and its socket is closed. Relays of what others sent are dropped
// instead, the member staying, when they would pass the queue's bounds, the sender's
// share of it (maxQueuedBytesPerSender) or the server's total (maxTotalQueuedBytes);
// only a queue that has not moved for roomWriteStall drops the member. Presence that
// is written no sooner than kPresenceDelay after it was queued, so that more merges
// with it, and while its thread is behind with a crowd's burst, up to kPresenceMaxDelay;
// anything else queued behind it starts the write at once. The server's
// own frames to the member go ahead of relays still waiting in its queue. The handshake (WebSocketSessionAccept.cpp) compiles apart
// from the other operations, as each half is heavy.
//
// Threads: the session lives on one of the server's room threads (RoomThreads), which
// alone touches its queue and its stream; the room channel runs on the network thread.
// Each frame read goes there and its verdict comes back before the next is read; the
// RoomPeer calls, made there, only post their frame to the session's thread. The channel
// holds the session until its Disconnect has run there (Leave posts it with the
// session), so that the channel never names a session that is gone; the relays staged
// for it name it by pointer, and Leave keeps it on its thread behind them. The frames waiting
// are written together (GatheringSocket).

#include "devserver/transport/GatheringSocket.h"
#include "devserver/rooms/RoomChannel.h"
#include "devserver/ServerContext.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include <chrono>
#include <cstdint>
#include <optional>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace hv::devserver {

class WebSocketSession : public RoomPeer, public Mailbox, public std::enable_shared_from_this<WebSocketSession> {
 public:
  WebSocketSession(boost::asio::ip::tcp::socket socket, ServerContext& context, std::int64_t userId,
                   ConnectionLimits::Ticket ticket = nullptr);
  ~WebSocketSession() override;

  void Run(boost::beast::http::request<boost::beast::http::string_body> upgrade);
  void SendText(std::string text) override;
  void SendRelayed(std::shared_ptr<const std::string> text, std::int64_t senderUserId) override;
  // Merged into the presence frame waiting last in the queue, if one is.
  void SendPresence(std::shared_ptr<const std::string> frame, std::shared_ptr<const std::string> member,
                    const std::string& hn, std::int64_t senderUserId) override;
  // On the session's thread: a relay or presence staged for it with others.
  void Receive(const SharedMail& mail) override;

 private:
  using Presences = std::vector<std::pair<std::string, std::shared_ptr<const std::string>>>;
  void Accept(boost::beast::http::request<boost::beast::http::string_body> upgrade);
  void Read();
  void OnRead(boost::beast::error_code ec);
  // Hands a frame read to the channel, and reads on while what waits there is small.
  void Submit(std::string text);
  // A frame of kReadAheadBytes or more: admitted on the network thread, parsed aside
  // (RoomThreads::Aside), then handled on the network thread again, which so relays a
  // large frame without holding everyone's frames for its parse. Nothing is read
  // meanwhile, so no other frame of the session comes between.
  void SubmitLarge(std::string text);
  // On the network thread: the channel's verdict on a frame of `bytes`, to the session.
  void Judged(FrameVerdict verdict, std::size_t bytes);
  // On the session's thread, after the channel's verdict on a frame of `bytes`.
  void OnVerdict(FrameVerdict verdict, std::chrono::milliseconds pause, std::size_t bytes);
  void ReadOn();
  // The RoomPeer calls, on the session's thread.
  void QueueText(std::string text);
  void QueueRelayed(std::shared_ptr<const std::string> text, std::int64_t senderUserId);
  void QueuePresence(std::shared_ptr<const std::string> frame, std::shared_ptr<const std::string> member,
                     const std::string& hn);
  // Runs `work` on the network thread, where the room channel is.
  void OnRooms(std::function<void()> work);
  void Write();
  // `presence`: the entries of a presence frame (Queued::presence), which later changes
  // may merge into while it waits.
  void Enqueue(std::shared_ptr<const std::string> text, std::int64_t sender, Presences presence = {});
  // Whether a relay of `bytes` more from `sender` would pass this queue's or the
  // server's bounds (it is then dropped for this member).
  bool RelayPastBounds(std::size_t bytes, std::int64_t sender, bool newFrame);
  void PopFront();
  void ClearQueue();
  bool Stalled() const;
  void Close(boost::beast::websocket::close_code code, std::string_view reason);
  // The close handshake itself, for Close and for a close that waited for the queue.
  void StartClose(const boost::beast::websocket::close_reason& reason);
  void Leave();
  void Drop();
  // One frame's share of the connection's allowance (options' rate and burst).
  bool TakeFrameAllowance();

  // The room thread the session lives on; first, as the stream is made on its context.
  RoomThreads::Worker& worker_;
  // On the bare socket (beneath the gathering of writes): the websocket stream keeps the
  // time-outs, and beast::tcp_stream's own would only double the operations each file
  // compiles.
  boost::beast::websocket::stream<GatheringSocket> ws_;
  boost::beast::flat_buffer buffer_;
  struct Queued {
    std::shared_ptr<const std::string> text;  // shared with the relay's other receivers
    std::int64_t sender = 0;  // the account whose frame it relays; 0: the server's own
    std::size_t bytes = 0;    // what it counts in the queue's bounds
    // A presence frame: its members' entries by uid, in order; with more than one, the
    // text is written from them when the frame's turn comes.
    Presences presence;
    std::unordered_map<std::string, std::size_t> presenceAt;  // index in presence by uid
    std::chrono::steady_clock::time_point queued;  // when it joined the queue
  };
  // The sender that merged presence frames count under.
  static constexpr std::int64_t kPresenceSender = -1;
  std::deque<Queued> queue_;  // the front is being written
  std::size_t queuedBytes_ = 0;
  std::size_t peakQueuedBytes_ = 0;
  std::unordered_map<std::int64_t, std::size_t> queuedBySender_;
  // The server's own frames in the queue: only these count against the member itself.
  std::size_t ownFrames_ = 0;
  std::size_t ownBytes_ = 0;
  std::chrono::steady_clock::time_point lastProgress_;  // the queue's last start or write
  std::size_t droppedRelays_ = 0;
  std::optional<boost::beast::websocket::close_reason> pendingClose_;
  ServerContext& context_;
  ConnectionLimits::Ticket ticket_;
  std::int64_t userId_;
  double allowance_ = 0;
  std::optional<std::chrono::steady_clock::time_point> refilled_;
  boost::asio::steady_timer pause_;  // a throttled sender's wait before it is read again
  // A presence frame that starts the queue waits this long for more to merge into it.
  static constexpr std::chrono::milliseconds kPresenceDelay{20};
  // A crowd coming in: each write of its presence costs every member a send, and the
  // fewer sends the sooner all of it is through.
  static constexpr std::chrono::milliseconds kPresenceMaxDelay{250};
  // Writes the presence frame alone in the queue once it has waited its delay.
  void WritePresenceLater();
  boost::asio::steady_timer presenceDelay_;
  bool writing_ = false;  // the queue's front is with the stream
  // Reading: frames handed to the channel and not yet judged, at most about
  // kReadAheadBytes of them; a throttled one pauses reading, and a frame read meanwhile
  // waits in held_.
  static constexpr std::size_t kReadAheadBytes = 64 * 1024;
  bool reading_ = false;
  bool paused_ = false;
  std::size_t submittedBytes_ = 0;
  std::optional<std::string> held_;
  bool refused_ = false;  // network thread only: a frame closed the connection
  bool joined_ = false;  // Connect posted to the channel, and Disconnect not yet
  // On the network thread: whether the channel holds the session (Connect ran and
  // Disconnect did not). A session that goes with it still set is one whose Disconnect
  // the server's stop dropped unrun.
  bool inChannel_ = false;
  bool closing_ = false;
};

}  // namespace hv::devserver
