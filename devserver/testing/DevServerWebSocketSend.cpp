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

}  // namespace hv::devserver::testing
