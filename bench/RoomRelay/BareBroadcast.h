#pragma once
// The anchor of the crowd benchmarks: a bare Boost.Beast broadcast server, as the
// library's own multi-threaded chat example builds one. Each connection on a strand
// of one I/O context run by `threads` threads, a queue of shared frames written one
// message at a time. A status joins the connection to the crowd and is answered
// {"action":"status","success":true}, an echo is sent back, and anything else is sent
// to every other connection of the crowd: the frames of the crowd's rounds, with none
// of the room server's checks.

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

namespace hv::bench {

class BareBroadcast {
 public:
  explicit BareBroadcast(int threads) : io_(threads), acceptor_(io_) {
    namespace net = boost::asio;
    const net::ip::tcp::endpoint endpoint(net::ip::make_address_v4("127.0.0.1"), 0);
    acceptor_.open(endpoint.protocol());
    acceptor_.set_option(net::socket_base::reuse_address(true));
    acceptor_.bind(endpoint);
    acceptor_.listen(net::socket_base::max_listen_connections);
    Accept();
    for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { io_.run(); });
  }
  ~BareBroadcast() {
    io_.stop();
    for (auto& thread : threads_) thread.join();
    std::lock_guard lock(mutex_);
    sessions_.clear();
  }
  std::uint16_t Port() const { return acceptor_.local_endpoint().port(); }

 private:
  class Session : public std::enable_shared_from_this<Session> {
   public:
    Session(boost::asio::ip::tcp::socket socket, BareBroadcast& server) : ws_(std::move(socket)), server_(server) {}
    void Run() {
      ws_.set_option(boost::beast::websocket::stream_base::timeout::suggested(boost::beast::role_type::server));
      ws_.async_accept([self = shared_from_this()](boost::beast::error_code ec) {
        if (ec) return;
        self->Read();
      });
    }
    // From any thread.
    void Send(std::shared_ptr<const std::string> frame) {
      boost::asio::post(ws_.get_executor(), [self = shared_from_this(), frame = std::move(frame)] {
        self->queue_.push_back(frame);
        if (self->queue_.size() == 1) self->Write();
      });
    }

   private:
    void Read() {
      ws_.async_read(buffer_, [self = shared_from_this()](boost::beast::error_code ec, std::size_t) {
        if (ec) {
          self->server_.Leave(self.get());
          return;
        }
        auto text = std::make_shared<const std::string>(boost::beast::buffers_to_string(self->buffer_.data()));
        self->buffer_.consume(self->buffer_.size());
        if (text->starts_with(R"({"action":"status")")) {
          self->server_.Join(self.get());
          self->Send(std::make_shared<const std::string>(R"({"action":"status","success":true})"));
        } else if (text->starts_with(R"({"action":"echo")")) {
          self->Send(text);
        } else {
          self->server_.Broadcast(text, self.get());
        }
        self->Read();
      });
    }
    void Write() {
      ws_.text(true);
      ws_.async_write(boost::asio::buffer(*queue_.front()), [self = shared_from_this()](boost::beast::error_code ec,
                                                                                         std::size_t) {
        if (ec) return;
        self->queue_.pop_front();
        if (!self->queue_.empty()) self->Write();
      });
    }

    boost::beast::websocket::stream<boost::beast::tcp_stream> ws_;
    boost::beast::flat_buffer buffer_;
    std::deque<std::shared_ptr<const std::string>> queue_;
    BareBroadcast& server_;
  };

  void Accept() {
    acceptor_.async_accept(boost::asio::make_strand(io_), [this](boost::beast::error_code ec,
                                                                 boost::asio::ip::tcp::socket socket) {
      if (!ec) {
        socket.set_option(boost::asio::ip::tcp::no_delay(true));
        std::make_shared<Session>(std::move(socket), *this)->Run();
      }
      Accept();
    });
  }
  void Join(Session* session) {
    std::lock_guard lock(mutex_);
    sessions_.insert(session->shared_from_this());
  }
  void Leave(Session* session) {
    std::lock_guard lock(mutex_);
    sessions_.erase(session->shared_from_this());
  }
  // The example's way: the receivers taken under the lock, sent to outside it.
  void Broadcast(const std::shared_ptr<const std::string>& frame, Session* from) {
    std::vector<std::weak_ptr<Session>> receivers;
    {
      std::lock_guard lock(mutex_);
      receivers.reserve(sessions_.size());
      for (const auto& session : sessions_) {
        if (session.get() != from) receivers.push_back(session);
      }
    }
    for (const auto& receiver : receivers) {
      if (auto session = receiver.lock()) session->Send(frame);
    }
  }

  boost::asio::io_context io_;
  boost::asio::ip::tcp::acceptor acceptor_;
  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::unordered_set<std::shared_ptr<Session>> sessions_;
};

}  // namespace hv::bench
