#pragma once
// EventStreams: server-sent-event streams under "/sse/<name>". A stream's handler gets
// the request body and returns the events; the server writes each as "data: <event>\n\n"
// in a chunk of its own, with a short delay between them, so clients see the answer
// arrive in pieces. Built in: "echo", one event per line of the request body. The
// server refuses (413) a stream of more events or bytes than its options allow.
// Thread-safe; handlers run on the network thread.

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hv::devserver {

using EventStreamHandler = std::function<std::vector<std::string>(const std::string& body)>;

class EventStreams {
 public:
  static constexpr std::string_view kPrefix = "/sse/";

  EventStreams();

  void RegisterEventStream(std::string name, EventStreamHandler handler);
  // The events for a request to `name`; nullopt when no stream has that name.
  std::optional<std::vector<std::string>> Events(std::string_view name, const std::string& body) const;

 private:
  mutable std::mutex mutex_;
  std::map<std::string, EventStreamHandler, std::less<>> handlers_;
};

}  // namespace hv::devserver
