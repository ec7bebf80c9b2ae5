/*
 * Instantiates Send for responses whose body is a string.
 */
#include "devserver/transport/HttpSessionSend.h"

namespace hv::devserver {

template void HttpSession::Send(boost::beast::http::response<boost::beast::http::string_body>&&);

}  // namespace hv::devserver
