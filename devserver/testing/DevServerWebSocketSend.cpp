/*
 * Writes one message and waits up to 5 seconds for the write to end, which says nothing of the
 * server's having read it. The channel probe builds on this with Read.
 */
#include "devserver/testing/DevServerWebSocketStream.h"

namespace hv::devserver::testing {

bool TestWebSocket::Send(std::string_view text, bool binary) {
  auto& ws = stream_->ws;
  ws.text(!binary);
  ws.async_write(boost::asio::buffer(text.data(), text.size()), [&](beast::error_code ec, std::size_t) {
    Note(error_, ec);
    stream_->Done();
  });
  stream_->Run(5s);
  return !error_;
}

bool TestWebSocket::InChannel() {
  constexpr std::string_view kProbe = R"({ "action": "echo", "room": "", "hn": "0", "data": "in-channel probe" })";
  if (!Send(kProbe)) return false;
  // Frames the server sent before the echo are read past.
  for (int frames = 0; frames < 16; ++frames) {
    // Each Read has its own timeout, so the 16 bounds the frames skipped, not the total wait.
    std::optional<std::string> text = Read();
    if (!text) return false;
    if (text->find("in-channel probe") != std::string::npos) return true;
  }
  return false;
}

}  // namespace hv::devserver::testing
