/*
 * Instantiates Send for responses without a body, for other files to link.
 */
#include "devserver/transport/HttpSessionSend.h"

namespace hv::devserver {

template void HttpSession::Send(boost::beast::http::response<boost::beast::http::empty_body>&&);

}  // namespace hv::devserver
