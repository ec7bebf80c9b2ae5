#pragma once
// RequestLog: every HTTP request the server received, with its raw body, so that tests
// can check exactly what a client sent. Thread-safe. A body is kept up to
// kMaxKeptBodyBytes (uploads can be large; API bodies are far smaller), and the oldest
// entries go while there are more than kMaxEntries or the kept bodies pass
// kMaxTotalBodyBytes.

#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace hv::devserver {

struct RecordedRequest {
  std::string method;
  std::string target;
  std::string body;           // the head of the body, up to kMaxKeptBodyBytes
  std::size_t bodySize = 0;   // of the whole body

  bool Truncated() const { return body.size() < bodySize; }
};

class RequestLog {
 public:
  static constexpr std::size_t kMaxEntries = 10000;
  static constexpr std::size_t kMaxKeptBodyBytes = 64 * 1024;
  static constexpr std::size_t kMaxTotalBodyBytes = 8 * 1024 * 1024;

  void Add(std::string method, std::string target, std::string_view body);
  std::vector<RecordedRequest> Entries() const;
  // Bodies of the requests whose target is exactly `target`, oldest first.
  std::vector<std::string> BodiesFor(const std::string& target) const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::deque<RecordedRequest> entries_;
  std::size_t bodyBytes_ = 0;
};

}  // namespace hv::devserver
