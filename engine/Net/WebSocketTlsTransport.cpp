// The one translation unit that compiles Asio's TLS stream (WebSocketTransport.h).
#include "engine/Net/WebSocketTransport.h"

#include <boost/asio/ssl.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <openssl/err.h>
#include <openssl/ssl.h>

namespace engine::net_internal {
namespace {

namespace asio = boost::asio;

asio::ssl::context MakeClientContext() {
  // Peers are always verified: system trust store, certificate chain and host name.
  asio::ssl::context context(asio::ssl::context::tls_client);
  context.set_default_verify_paths();
  context.set_verify_mode(asio::ssl::verify_peer);
  return context;
}

class TlsTransport final : public Transport {
 public:
  explicit TlsTransport(const asio::any_io_executor& executor) : context_(MakeClientContext()), stream_(executor, context_) {}

  asio::ip::tcp::socket& Socket() override { return stream_.next_layer(); }

  void StartSession(const std::string& host, SessionHandler handler) override {
    stream_.set_verify_mode(asio::ssl::verify_peer);
    stream_.set_verify_callback(asio::ssl::host_name_verification(host));
    if (!SSL_set_tlsext_host_name(stream_.native_handle(), host.c_str())) {
      return handler(boost::beast::error_code(static_cast<int>(::ERR_get_error()), asio::error::get_ssl_category()),
                     "TLS");
    }
    stream_.async_handshake(asio::ssl::stream_base::client,
                            [handler = std::move(handler)](boost::beast::error_code ec) mutable {
                              handler(ec, "TLS handshake");
                            });
  }
  void ReadSome(const MutableBuffers& buffers, IoHandler handler) override {
    stream_.async_read_some(buffers, std::move(handler));
  }
  void WriteSome(const ConstBuffers& buffers, IoHandler handler) override {
    stream_.async_write_some(buffers, std::move(handler));
  }
  void AsyncTeardown(boost::beast::role_type role, DoneHandler handler) override {
    // The TLS close comes after the WebSocket's, which decided the outcome: a peer's
    // frame that crosses our close_notify ("application data after close notify"), or
    // a peer that drops TCP without its own close_notify, still ends the connection as
    // closed. Only our own abort (the close time-out) is reported.
    boost::beast::async_teardown(role, stream_, [handler = std::move(handler)](boost::beast::error_code ec) mutable {
      handler(ec == asio::error::operation_aborted ? ec : boost::beast::error_code());
    });
  }
  void Teardown(boost::beast::role_type role, boost::beast::error_code& ec) override {
    boost::beast::teardown(role, stream_, ec);
  }

 private:
  asio::ssl::context context_;
  asio::ssl::stream<asio::ip::tcp::socket> stream_;
};

}  // namespace

std::unique_ptr<Transport> MakeTlsTransport(const asio::any_io_executor& executor) {
  return std::make_unique<TlsTransport>(executor);
}

}  // namespace engine::net_internal
