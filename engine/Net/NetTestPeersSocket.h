#pragma once
// PeerSocket of NetTestPeers.h, for the peers' own files (NetTestPeers*.cpp) only.

#include "engine/Net/NetTestPeers.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

namespace engine::nettest {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

class PeerSocket {
 public:
  explicit PeerSocket(asio::io_context& io) : socket(io) {}
  tcp::socket socket;
};

}  // namespace engine::nettest
