#pragma once
// The byte stream under a WebSocket connection, plain TCP or TLS behind one type.
//
// Beast's WebSocket operations are templates over their stream, and over an Asio TLS
// stream each of them pulls in the TLS engine's own composed operations: compiling
// them for both kinds made the build's heaviest files. So the WebSocket runs on
// ByteStream, whose reads and writes go through a virtual Transport with erased
// handlers: the TLS stream's templates are compiled once, in WebSocketTlsTransport.cpp,
// and each WebSocket operation once, for both kinds. Not for use outside engine/Net.

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/buffer.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/error.hpp>
#include <boost/beast/core/role.hpp>

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace engine::net_internal {

// A move-only completion handler of signature void(Args...), called at most once.
template <class Signature>
class ErasedHandler;

template <class... Args>
class ErasedHandler<void(Args...)> {
 public:
  ErasedHandler() = default;
  template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, ErasedHandler>>>
  explicit ErasedHandler(F&& f) : impl_(std::make_unique<Impl<std::decay_t<F>>>(std::forward<F>(f))) {}

  // The handler is released before it returns, as Asio does with its handlers.
  void operator()(Args... args) {
    std::unique_ptr<Base> impl = std::move(impl_);
    impl->Call(std::forward<Args>(args)...);
  }

 private:
  struct Base {
    virtual ~Base() = default;
    virtual void Call(Args... args) = 0;
  };
  template <class F>
  struct Impl final : Base {
    template <class G>
    explicit Impl(G&& g) : f(std::forward<G>(g)) {}
    void Call(Args... args) override { std::move(f)(std::forward<Args>(args)...); }
    F f;
  };
  std::unique_ptr<Base> impl_;
};

using IoHandler = ErasedHandler<void(boost::beast::error_code, std::size_t)>;
using DoneHandler = ErasedHandler<void(boost::beast::error_code)>;
// The failed step ("TLS", "TLS handshake") goes with the error.
using SessionHandler = ErasedHandler<void(boost::beast::error_code, const char* step)>;

// The first buffers of a buffer sequence: reads and writes may do less than asked, so
// a longer sequence is served over several calls.
template <class Buffer>
struct BufferList {
  static constexpr std::size_t kMax = 16;
  std::array<Buffer, kMax> items{};
  std::size_t count = 0;

  const Buffer* begin() const { return items.data(); }
  const Buffer* end() const { return items.data() + count; }

  template <class Sequence>
  static BufferList From(const Sequence& sequence) {
    BufferList list;
    for (auto it = boost::asio::buffer_sequence_begin(sequence), end = boost::asio::buffer_sequence_end(sequence);
         it != end && list.count < kMax; ++it) {
      Buffer buffer(*it);
      if (buffer.size() != 0) list.items[list.count++] = buffer;
    }
    return list;
  }
};

using MutableBuffers = BufferList<boost::asio::mutable_buffer>;
using ConstBuffers = BufferList<boost::asio::const_buffer>;

class Transport {
 public:
  virtual ~Transport() = default;

  virtual boost::asio::ip::tcp::socket& Socket() = 0;
  // After the TCP connect: the TLS handshake, with the server verified against the
  // system's trust store and `host`; nothing for plain TCP.
  virtual void StartSession(const std::string& host, SessionHandler handler) = 0;
  virtual void ReadSome(const MutableBuffers& buffers, IoHandler handler) = 0;
  virtual void WriteSome(const ConstBuffers& buffers, IoHandler handler) = 0;
  // The WebSocket's end of the connection after the close frames (TLS close_notify,
  // TCP shutdown), as Beast's teardown of the underlying stream does it.
  virtual void AsyncTeardown(boost::beast::role_type role, DoneHandler handler) = 0;
  virtual void Teardown(boost::beast::role_type role, boost::beast::error_code& ec) = 0;
};

std::unique_ptr<Transport> MakePlainTransport(const boost::asio::any_io_executor& executor);
std::unique_ptr<Transport> MakeTlsTransport(const boost::asio::any_io_executor& executor);

// The next layer of websocket::stream<ByteStream>: an Asio AsyncStream over a Transport.
class ByteStream {
 public:
  using executor_type = boost::asio::any_io_executor;

  explicit ByteStream(std::unique_ptr<Transport> transport)
      : transport_(std::move(transport)), executor_(transport_->Socket().get_executor()) {}

  executor_type get_executor() const noexcept { return executor_; }
  Transport& transport() { return *transport_; }

  template <class MutableBufferSequence, class Handler>
  void async_read_some(const MutableBufferSequence& buffers, Handler&& handler) {
    transport_->ReadSome(MutableBuffers::From(buffers), IoHandler(std::forward<Handler>(handler)));
  }
  template <class ConstBufferSequence, class Handler>
  void async_write_some(const ConstBufferSequence& buffers, Handler&& handler) {
    transport_->WriteSome(ConstBuffers::From(buffers), IoHandler(std::forward<Handler>(handler)));
  }

 private:
  std::unique_ptr<Transport> transport_;
  executor_type executor_;
};

// Found by websocket::stream<ByteStream> through argument-dependent lookup.
template <class Handler>
void async_teardown(boost::beast::role_type role, ByteStream& stream, Handler&& handler) {
  stream.transport().AsyncTeardown(role, DoneHandler(std::forward<Handler>(handler)));
}
inline void teardown(boost::beast::role_type role, ByteStream& stream, boost::beast::error_code& ec) {
  stream.transport().Teardown(role, ec);
}
// What the WebSocket's own time-outs close.
inline void beast_close_socket(ByteStream& stream) {
  boost::beast::error_code ignored;
  stream.transport().Socket().close(ignored);
}

}  // namespace engine::net_internal
