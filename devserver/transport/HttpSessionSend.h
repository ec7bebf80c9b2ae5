#pragma once
// HttpSession::Send, defined for the files that instantiate it: one body type each, so
// that no one file compiles every Beast write.

#include "devserver/transport/HttpSession.h"
#include "devserver/transport/HttpSessionParts.h"

#include <memory>
#include <utility>

namespace hv::devserver {

template <class Body>
void HttpSession::Send(boost::beast::http::response<Body>&& response) {
  auto message = std::make_shared<boost::beast::http::response<Body>>(std::move(response));
  response_ = message;
  stream_.expires_after(http_session::kWriteTimeout);
  boost::beast::http::async_write(stream_, *message,
                                  [self = shared_from_this(), keepAlive = message->keep_alive()](
                                      boost::beast::error_code ec, std::size_t) { self->Finish(keepAlive, ec); });
}

}  // namespace hv::devserver
