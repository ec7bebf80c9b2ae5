#pragma once
// The Asio names of the development server's tests that work on raw sockets. The
// clients themselves are in DevServerFixture.h, without Asio or Beast.

#include "devserver/testing/DevServerFixture.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>

#include <cstdint>

namespace hv::devserver::testing {

using tcp = boost::asio::ip::tcp;

inline tcp::endpoint Loopback(std::uint16_t port) {
  return {boost::asio::ip::make_address_v4("127.0.0.1"), port};
}

}  // namespace hv::devserver::testing
