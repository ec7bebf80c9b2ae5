/*
 * Instantiates Send for responses whose body is a file.
 */
#include "devserver/transport/HttpSessionSend.h"

namespace hv::devserver {

template void HttpSession::Send(boost::beast::http::response<boost::beast::http::file_body>&&);

}  // namespace hv::devserver
