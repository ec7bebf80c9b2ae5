#pragma once
// A relay benchmark's member connecting to the development server's room channel as one
// of the benchmark's accounts (RelayAccounts.h), on Beast's blocking operations.

#include "RoomRelay/RelayAccounts.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <cstdint>
#include <string>

namespace hv::bench {

// Connects `ws` to the local server's room channel with account `account`'s token and
// opens it for text frames. Without `noDelay` small frames may wait for Nagle's timer.
inline void ConnectAsAccount(boost::beast::websocket::stream<boost::asio::ip::tcp::socket>& ws, std::uint16_t port,
                             int account, bool noDelay = true) {
  namespace websocket = boost::beast::websocket;
  using tcp = boost::asio::ip::tcp;
  ws.next_layer().connect(tcp::endpoint(boost::asio::ip::make_address_v4("127.0.0.1"), port));
  if (noDelay) ws.next_layer().set_option(tcp::no_delay(true));
  const std::string bearer = "Bearer " + TokenOf(account);
  ws.set_option(websocket::stream_base::decorator([bearer](websocket::request_type& request) {
    request.set(boost::beast::http::field::authorization, bearer);
  }));
  ws.handshake("127.0.0.1", "/ws");
  ws.text(true);
}

}  // namespace hv::bench
