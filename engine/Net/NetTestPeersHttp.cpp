/*
 * Reads HTTP requests from an accepted socket and answers them, either as Beast messages or as raw
 * bytes. HttpConnection keeps the state that spans requests, and LoopbackHttpServer::Serve loops
 * over Read, choosing an answer by the exact target, query included. Returning from Serve ends the
 * connection, because the LoopbackServer worker then closes the socket.
 */
#include "engine/Net/NetTestPeersSocket.h"

#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

namespace engine::nettest {

namespace beast = boost::beast;
namespace http = beast::http;

struct HttpConnection::State {
  tcp::socket& socket;
  // Kept between reads, since one read may also take in the first bytes of the next request.
  beast::flat_buffer buffer;
  unsigned version = 11;
};

HttpConnection::HttpConnection(PeerSocket& socket) : state_(new State{socket.socket, {}}) {}

// Defined here, where State is complete, because unique_ptr must be able to delete it.
HttpConnection::~HttpConnection() = default;

std::optional<HttpRequestSeen> HttpConnection::Read() {
  http::request<http::string_body> req;
  beast::error_code ec;
  http::read(state_->socket, state_->buffer, req, ec);
  if (ec) return std::nullopt;
  state_->version = req.version();
  return HttpRequestSeen{.method = std::string(req.method_string()),
                         .target = std::string(req.target()),
                         .contentType = std::string(req[http::field::content_type]),
                         .accept = std::string(req[http::field::accept]),
                         .body = std::move(req.body()),
                         .keepAlive = req.keep_alive()};
}

bool HttpConnection::Reply(unsigned status, const std::string& body, bool keepAlive) {
  http::response<http::string_body> res{http::status::ok, state_->version};
  res.result(status);
  res.body() = body;
  res.keep_alive(keepAlive);
  // Sets Content-Length from the body ("ok" gives 2), so the body must be in place first.
  res.prepare_payload();
  beast::error_code ec;
  http::write(state_->socket, res, ec);
  return !ec;
}

bool HttpConnection::WriteRaw(const std::string& bytes) {
  beast::error_code ec;
  asio::write(state_->socket, asio::buffer(bytes), ec);
  return !ec;
}

void LoopbackHttpServer::Serve(PeerSocket& socket, const std::atomic<bool>& stopping) {
  HttpConnection connection(socket);
  while (auto req = connection.Read()) {
    if (req->target == "/slow") {
      while (!stopping) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      return;
    }
    if (req->target == "/cut") {
      // Ten of the 1000 promised bytes; the return then closes the socket, leaving the client 990
      // short.
      connection.WriteRaw("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n0123456789");
      return;
    }
    if (req->target == "/stream") {
      // With no Content-Length, the body ends when the connection closes, hence the return after
      // the last piece.
      connection.WriteRaw("HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\nConnection: close\r\n\r\n");
      for (auto& p : pieces_) {
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
        if (!connection.WriteRaw(p)) return;
      }
      return;
    }
    unsigned status = 200;
    std::string body;
    // A POST of "hi" as text/plain is answered with "POST text/plain", a newline and "hi".
    if (req->target == "/echo") {
      body = req->method + " " + req->contentType + "\n" + req->body;
    } else if (req->target == "/ok") {
      body = "ok";
    } else {
      status = 404;
    }
    if (!connection.Reply(status, body, req->keepAlive) || !req->keepAlive) return;
  }
}

}  // namespace engine::nettest
