#pragma once
// ConnectionLimits: how many connections the server holds, in total and per source
// address, so that one source cannot take every descriptor or the memory behind them.
// Admit gives a ticket that a connection keeps for its life (the HTTP session, then its
// WebSocket session); the count goes down when the last copy goes. Loopback counts as
// one source, as the rate limits count it. Thread-safe.
//
//   auto ticket = limits.Admit(address);   // null: over a limit, close the socket
//   std::make_shared<HttpSession>(std::move(socket), context, std::move(ticket))->Run();

#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace hv::devserver {

// The source a client address counts as: itself, or "loopback" for all of 127.0.0.0/8
// and ::1 (IPv4-mapped addresses as IPv4), so that binding another of loopback's
// addresses gets no new allowance.
std::string SourceOfAddress(std::string_view address);

class ConnectionLimits {
 public:
  using Ticket = std::shared_ptr<const void>;

  ConnectionLimits(std::size_t total, std::size_t perSource) : total_(total), perSource_(perSource) {}

  // A ticket for a new connection from `address`; null when it would pass a limit.
  Ticket Admit(std::string_view address);
  std::size_t Count() const;

 private:
  void Release(const std::string& source);

  const std::size_t total_;
  const std::size_t perSource_;
  mutable std::mutex mutex_;
  std::size_t count_ = 0;
  std::map<std::string, std::size_t, std::less<>> bySource_;
  // Tickets may outlive this (a session finishing on the network thread after the
  // server's context); they hold the state, not the object.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace hv::devserver
