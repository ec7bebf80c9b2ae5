/*
 * Serves the WebSocket commands over TLS: each connection goes through the TLS handshake, the
 * WebSocket upgrade and then the commands, with one certificate context shared by them all.
 */
#include "engine/Net/NetTestPeersTlsCommands.h"

namespace engine::nettest {

struct LoopbackWssServer::Tls {
  explicit Tls(const TestCertificate& certificate) {
    context.use_certificate_chain(asio::buffer(certificate.CertificatePem()));
    context.use_private_key(asio::buffer(certificate.KeyPem()), asio::ssl::context::pem);
  }
  asio::ssl::context context{asio::ssl::context::tls_server};
};

// tls_ must be built before server_, whose accept thread may lead to Serve at once.
LoopbackWssServer::LoopbackWssServer(const TestCertificate& certificate, int port)
    : tls_(std::make_unique<Tls>(certificate)),
      server_([this](PeerSocket& s, const std::atomic<bool>&) { Serve(s); }, port) {}

LoopbackWssServer::~LoopbackWssServer() { server_.Stop(); }

void LoopbackWssServer::Serve(PeerSocket& peer) {
  TlsWsStream ws(peer.socket, tls_->context);
  if (!AcceptTls(ws)) return;  // a client that did not trust us
  ws.accept();
  ServeWsCommands(ws, peer.socket);
}

}  // namespace engine::nettest
