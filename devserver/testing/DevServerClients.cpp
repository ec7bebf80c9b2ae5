#include "devserver/testing/DevServerClients.h"

#include <array>
#include <functional>

namespace hv::devserver::testing {

// One request on a connection of its own.
HttpReply HttpRequest(std::uint16_t port, http::verb verb, std::string_view target, std::string body,
                      const HeaderList& headers, std::chrono::milliseconds timeout) {
  HttpReply reply;
  boost::asio::io_context io;
  beast::tcp_stream stream(io);
  stream.expires_after(timeout);
  stream.async_connect(Loopback(port), [&](beast::error_code ec) { reply.error = ec; });
  io.run();
  if (reply.error) return reply;

  http::request<http::string_body> request{verb, beast::string_view(target.data(), target.size()), 11};
  request.set(http::field::host, "127.0.0.1");
  for (const auto& [field, value] : headers) request.set(field, value);
  request.body() = std::move(body);
  request.prepare_payload();

  beast::flat_buffer buffer;
  http::response_parser<http::string_body> parser;
  parser.body_limit(boost::none);
  parser.skip(verb == http::verb::head);
  stream.expires_after(timeout);
  http::async_write(stream, request, [&](beast::error_code ec, std::size_t) {
    reply.error = ec;
    if (!ec) {
      http::async_read(stream, buffer, parser, [&](beast::error_code readEc, std::size_t) { reply.error = readEc; });
    }
  });
  io.restart();
  io.run();
  if (!reply.error) reply.response = parser.release();
  return reply;
}

// Writes raw bytes and returns whatever the server sends until it closes (or the time-out).
std::string RawExchange(std::uint16_t port, std::string_view bytes, std::chrono::milliseconds timeout) {
  boost::asio::io_context io;
  beast::tcp_stream stream(io);
  stream.expires_after(timeout);
  std::string received;
  std::array<char, 4096> chunk{};
  std::function<void()> readMore = [&] {
    stream.async_read_some(boost::asio::buffer(chunk), [&](beast::error_code ec, std::size_t n) {
      received.append(chunk.data(), n);
      if (!ec) readMore();
    });
  };
  stream.async_connect(Loopback(port), [&](beast::error_code ec) {
    if (ec) return;
    boost::asio::async_write(stream, boost::asio::buffer(bytes.data(), bytes.size()),
                             [&](beast::error_code writeEc, std::size_t) {
                               if (!writeEc) readMore();
                             });
  });
  io.run();
  return received;
}

}  // namespace hv::devserver::testing
