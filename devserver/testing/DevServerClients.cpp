// The HTTP clients of DevServerFixture.h, in Beast.
#include "devserver/testing/DevServerClients.h"

#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <array>
#include <functional>

namespace hv::devserver::testing {

namespace beast = boost::beast;
namespace http = beast::http;

// The connect and the exchange are asynchronous operations that io.run() completes on the calling
// thread, because the time-out of a beast::tcp_stream works only on asynchronous ones.
HttpReply HttpRequest(std::uint16_t port, std::string_view method, std::string_view target, std::string body,
                      const HeaderList& headers, std::chrono::milliseconds timeout) {
  HttpReply reply;
  beast::error_code error;
  // After a failure the reply keeps status 0 and no headers or body; only its error text is set.
  auto finish = [&] {
    if (error) reply.error.text = error.message();
    return reply;
  };
  boost::asio::io_context io;
  beast::tcp_stream stream(io);
  stream.expires_after(timeout);
  stream.async_connect(Loopback(port), [&](beast::error_code ec) { error = ec; });
  io.run();
  if (error) return finish();

  http::request<http::string_body> request;
  request.method_string(beast::string_view(method.data(), method.size()));
  request.target(beast::string_view(target.data(), target.size()));
  request.version(11);
  request.set(http::field::host, "127.0.0.1");
  // set replaces, so a caller's Host wins over the one above, and of a name listed twice the last
  // value is sent.
  for (const auto& [field, value] : headers) request.set(field, value);
  request.body() = std::move(body);
  request.prepare_payload();

  beast::flat_buffer buffer;
  http::response_parser<http::string_body> parser;
  parser.body_limit(boost::none);
  // A HEAD reply may state a Content-Length but has no body; without skip the read would wait for
  // one.
  parser.skip(request.method() == http::verb::head);
  // A fresh deadline after the connect, shared by the write and the read.
  stream.expires_after(timeout);
  http::async_write(stream, request, [&](beast::error_code ec, std::size_t) {
    error = ec;
    if (!ec) {
      http::async_read(stream, buffer, parser, [&](beast::error_code readEc, std::size_t) { error = readEc; });
    }
  });
  // The first run() ended out of work and left the context stopped; without restart the second
  // would return at once.
  io.restart();
  io.run();
  if (!error) {
    http::response<http::string_body> response = parser.release();
    reply.status = response.result_int();
    for (const auto& field : response) reply.headers.emplace_back(field.name_string(), field.value());
    reply.body = std::move(response.body());
  }
  return finish();
}

std::string RawExchange(std::uint16_t port, std::string_view bytes, std::chrono::milliseconds timeout) {
  boost::asio::io_context io;
  beast::tcp_stream stream(io);
  stream.expires_after(timeout);
  std::string received;
  std::array<char, 4096> chunk{};
  // Starts itself again after each chunk; the end of the stream, an error or the time-out breaks
  // the chain, and io.run() returns.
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
