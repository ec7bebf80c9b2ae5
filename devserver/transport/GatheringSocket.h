#pragma once
// GatheringSocket: the room connection's socket beneath the websocket stream. What the
// stream writes is taken into a buffer at once; it goes out when the writer lets go of
// its hold (Hold: more frames follow), so that a member with several frames waiting
// gets them in one write. The stream's own control frames (pings, pongs, the close)
// pass through the same buffer in the stream's order, so nothing is interleaved. While
// a send is under way, or past kGatherBytes, a write waits: what a member has not taken
// yet stays in the session's queue, where its bounds and the merging of presence apply.
//
// One thread: the session's (its I/O context runs on one thread).

#include <boost/asio/associated_executor.hpp>
#include <boost/asio/async_result.hpp>
#include <boost/asio/buffer.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/bind_handler.hpp>
#include <boost/beast/core/error.hpp>
#include <boost/beast/core/role.hpp>
#include <boost/beast/websocket/teardown.hpp>

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace hv::devserver {

class GatheringSocket {
 public:
  using socket_type = boost::asio::ip::tcp::socket;
  using executor_type = socket_type::executor_type;
  static constexpr std::size_t kGatherBytes = 64 * 1024;

  explicit GatheringSocket(socket_type socket) : socket_(std::move(socket)) {}
  GatheringSocket(const GatheringSocket&) = delete;
  GatheringSocket& operator=(const GatheringSocket&) = delete;

  executor_type get_executor() noexcept { return socket_.get_executor(); }
  socket_type& next_layer() noexcept { return socket_; }
  // Kept alive by each send under way: a send ends after its owner would otherwise.
  void SetOwner(std::weak_ptr<void> owner) { owner_ = std::move(owner); }
  // While held, what is taken waits for the writer's next frames (up to kGatherBytes);
  // letting go sends it.
  void Hold(bool on) {
    holding_ = on;
    if (!on) Send();
  }
  // Bytes taken and not yet sent, the send under way included.
  std::size_t Backlog() const { return pending_.size() + sending_.size(); }
  // Writes that went to the socket since the start (each carrying one or more frames).
  std::size_t Sends() const { return sends_; }

  template <class MutableBufferSequence, class ReadToken>
  auto async_read_some(const MutableBufferSequence& buffers, ReadToken&& token) {
    return socket_.async_read_some(buffers, std::forward<ReadToken>(token));
  }

  template <class ConstBufferSequence, class WriteToken>
  auto async_write_some(const ConstBufferSequence& buffers, WriteToken&& token) {
    return boost::asio::async_initiate<WriteToken, void(boost::beast::error_code, std::size_t)>(
        [this](auto handler, const ConstBufferSequence& data) { StartWrite(std::move(handler), data); }, token, buffers);
  }

  // Runs `work` once everything taken has been sent (or the socket failed).
  // Only a send under way is waited for: what is held goes now, and when nothing can go
  // (the owner is going) it is dropped. A wait with no send under way would never end,
  // and what it holds (the stream, which holds this socket) would never be freed.
  template <class Work>
  void AfterSends(Work work) {
    if (!SendingAllOrDropped()) {
      work();
      return;
    }
    waiting_.push_back(std::make_unique<Waiting<Work>>(std::move(work), true));
  }

  // What every blocking write of the stream needs: the bytes taken go first.
  void FlushBlocking(boost::beast::error_code& ec) {
    if (!pending_.empty() && !error_) boost::asio::write(socket_, boost::asio::buffer(pending_), ec);
    pending_.clear();
  }

 private:
  struct Op {
    explicit Op(bool all) : allSent(all) {}
    virtual ~Op() = default;
    virtual void Run() = 0;
    bool allSent;  // waits for everything to be sent, not only for room in the buffer
  };
  template <class Work>
  struct Waiting final : Op {
    Waiting(Work w, bool all) : Op(all), work(std::move(w)) {}
    void Run() override { work(); }
    Work work;
  };

  bool AllSent() const { return !sendingNow_ && (pending_.empty() || error_); }
  // Starts sending whatever is taken, held or not; true while a send is under way, else
  // nothing taken is left.
  bool SendingAllOrDropped() {
    Send();
    if (!sendingNow_) pending_.clear();
    return sendingNow_;
  }

  template <class Handler, class Buffers>
  void StartWrite(Handler handler, const Buffers& buffers) {
    namespace net = boost::asio;
    if (error_ || net::buffer_size(buffers) == 0 || (!sendingNow_ && pending_.size() < kGatherBytes)) {
      const std::size_t taken = error_ ? 0 : Take(buffers);
      net::post(boost::beast::bind_front_handler(std::move(handler), error_, taken));
      return;
    }
    if (!sendingNow_) {
      // Full with no send under way: the owner is going and nothing will be sent again.
      net::post(boost::beast::bind_front_handler(std::move(handler), net::error::operation_aborted, std::size_t{0}));
      return;
    }
    // Taken once the send under way is done, the buffers staying the caller's.
    auto retry = [this, handler = std::move(handler), buffers]() mutable { StartWrite(std::move(handler), buffers); };
    waiting_.push_back(std::make_unique<Waiting<decltype(retry)>>(std::move(retry), false));
  }

  template <class Buffers>
  std::size_t Take(const Buffers& buffers) {
    namespace net = boost::asio;
    const std::size_t room = kGatherBytes > pending_.size() ? kGatherBytes - pending_.size() : 0;
    const std::size_t size = std::min(net::buffer_size(buffers), std::max<std::size_t>(room, 1));
    const std::size_t at = pending_.size();
    pending_.resize(at + size);
    net::buffer_copy(net::buffer(pending_.data() + at, size), buffers, size);
    if (!holding_ || pending_.size() >= kGatherBytes) Send();
    return size;
  }

  // Ends one send; a handler dropped unrun (its I/O context destroyed) lets go of what
  // waits on it, which may hold the owner.
  struct Sent {
    std::shared_ptr<void> owner;  // first: let go of last
    GatheringSocket* socket;
    Sent(std::shared_ptr<void> o, GatheringSocket* s) : owner(std::move(o)), socket(s) {}
    Sent(Sent&& other) noexcept : owner(std::move(other.owner)), socket(std::exchange(other.socket, nullptr)) {}
    Sent& operator=(Sent&&) = delete;
    ~Sent() {
      if (socket != nullptr) socket->waiting_.clear();
    }
    void operator()(boost::beast::error_code ec, std::size_t) {
      std::exchange(socket, nullptr)->OnSent(ec);
    }
  };

  void Send() {
    if (sendingNow_ || pending_.empty() || error_) return;
    std::shared_ptr<void> owner = owner_.lock();
    if (!owner) return;  // going: nothing is sent any more
    std::swap(pending_, sending_);
    sendingNow_ = true;
    ++sends_;
    boost::asio::async_write(socket_, boost::asio::buffer(sending_), Sent(std::move(owner), this));
  }

  void OnSent(boost::beast::error_code ec) {
    sendingNow_ = false;
    sending_.clear();
    // A burst's buffer goes back, so that a crowd of idle members holds little.
    if (sending_.capacity() > kGatherBytes) sending_.shrink_to_fit();
    if (ec) {
      error_ = ec;
      pending_.clear();
    }
    if (!holding_ || pending_.size() >= kGatherBytes) Send();
    if (sendingNow_) return;
    auto ready = std::move(waiting_);
    waiting_.clear();
    for (auto& op : ready) {
      if (op->allSent && !AllSent() && SendingAllOrDropped()) {
        waiting_.push_back(std::move(op));
      } else {
        op->Run();
      }
    }
  }

  socket_type socket_;
  std::weak_ptr<void> owner_;
  std::string pending_;  // taken, waiting for the send under way
  std::string sending_;  // the send under way
  bool sendingNow_ = false;
  bool holding_ = false;
  boost::beast::error_code error_;
  std::size_t sends_ = 0;
  std::vector<std::unique_ptr<Op>> waiting_;
};

// The websocket stream's close on this socket: once what it holds is sent, the socket's own.
template <class TeardownHandler>
void async_teardown(boost::beast::role_type role, GatheringSocket& socket, TeardownHandler&& handler) {
  socket.AfterSends([role, &socket, handler = std::forward<TeardownHandler>(handler)]() mutable {
    boost::beast::websocket::async_teardown(role, socket.next_layer(), std::move(handler));
  });
}

inline void teardown(boost::beast::role_type role, GatheringSocket& socket, boost::beast::error_code& ec) {
  socket.FlushBlocking(ec);
  if (ec) return;
  boost::beast::websocket::teardown(role, socket.next_layer(), ec);
}

}  // namespace hv::devserver
