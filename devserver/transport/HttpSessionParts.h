#pragma once
// What the translation units of HttpSession share. The session is split by the Beast
// operations it instantiates (reading, writing each body type, routing) so that no one
// file compiles them all.

#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <chrono>
#include <string_view>

namespace hv::devserver::http_session {

namespace beast = boost::beast;
namespace http = beast::http;

inline constexpr std::string_view kServerName = "hv-devserver";
inline constexpr std::string_view kContentPrefix = "/content/";
inline constexpr std::chrono::seconds kWriteTimeout{60};
// How long a closing connection takes in what the client still sends (Drain).
inline constexpr std::chrono::seconds kDrainTimeout{5};

inline std::string_view ToView(beast::string_view s) { return {s.data(), s.size()}; }
inline beast::string_view ToBeast(std::string_view s) { return {s.data(), s.size()}; }

template <class Response>
void SetCommon(Response& response, unsigned version, bool keepAlive) {
  response.version(version);
  response.set(http::field::server, ToBeast(kServerName));
  response.keep_alive(keepAlive);
}

}  // namespace hv::devserver::http_session
