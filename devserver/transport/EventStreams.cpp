/*
 * Keeps named handlers in a map under a mutex and runs them on request; the constructor registers
 * the built-in one.
 */
#include "devserver/transport/EventStreams.h"

#include <utility>

namespace hv::devserver {

EventStreams::EventStreams() {
  RegisterEventStream("echo", [](const std::string& body) {
    std::vector<std::string> events;
    std::size_t start = 0;
    // "a\r\n\nb\n" gives "a", "" and "b": empty lines count, a final newline adds nothing.
    while (start < body.size()) {
      std::size_t end = body.find('\n', start);
      if (end == std::string::npos) end = body.size();
      std::string line = body.substr(start, end - start);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      events.push_back(std::move(line));
      start = end + 1;
    }
    return events;
  });
}

void EventStreams::RegisterEventStream(std::string name, EventStreamHandler handler) {
  std::lock_guard lock(mutex_);
  // Registering a name again replaces its handler.
  handlers_[std::move(name)] = std::move(handler);
}

std::optional<std::vector<std::string>> EventStreams::Events(std::string_view name, const std::string& body) const {
  EventStreamHandler handler;
  {
    std::lock_guard lock(mutex_);
    auto it = handlers_.find(name);
    if (it == handlers_.end()) return std::nullopt;
    // Copied so that the handler runs without the lock and may itself register streams without
    // deadlock.
    handler = it->second;
  }
  return handler(body);
}

}  // namespace hv::devserver
