#pragma once
// RequestLog: every HTTP request the server received, with its raw body, so that tests
// can check exactly what a client sent. Thread-safe; keeps the newest kMaxEntries, and
// drops the oldest while the kept bodies exceed kMaxBodyBytes (uploads can be large).

#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace hv::devserver {

struct RecordedRequest {
  std::string method;
  std::string target;
  std::string body;
};

class RequestLog {
 public:
  static constexpr std::size_t kMaxEntries = 10000;
  static constexpr std::size_t kMaxBodyBytes = 256 * 1024 * 1024;

  void Add(RecordedRequest request);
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
