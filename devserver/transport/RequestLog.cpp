/*
 * Keeps requests in the order they are added under one mutex, with bodyBytes_ equal to the sum of
 * the kept body sizes, and hands readers copies that later calls cannot change.
 */
#include "devserver/transport/RequestLog.h"

#include <utility>

namespace hv::devserver {

void RequestLog::Add(std::string method, std::string target, std::string_view body) {
  // Copied before the lock is taken, so other threads do not wait for it.
  RecordedRequest request{std::move(method), std::move(target), std::string(body.substr(0, kMaxKeptBodyBytes)),
                          body.size()};
  std::lock_guard lock(mutex_);
  bodyBytes_ += request.body.size();
  entries_.push_back(std::move(request));
  // The newest entry stays whatever its size; at 64 KiB a body, 128 fit and the 129th pushes one
  // out.
  while (entries_.size() > 1 && (entries_.size() > kMaxEntries || bodyBytes_ > kMaxTotalBodyBytes)) {
    bodyBytes_ -= entries_.front().body.size();
    entries_.pop_front();
  }
}

std::vector<RecordedRequest> RequestLog::Entries() const {
  std::lock_guard lock(mutex_);
  return {entries_.begin(), entries_.end()};
}

std::vector<std::string> RequestLog::BodiesFor(const std::string& target) const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> bodies;
  for (const auto& e : entries_) {
    if (e.target == target) bodies.push_back(e.body);
  }
  return bodies;
}

void RequestLog::Clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
  bodyBytes_ = 0;
}

}  // namespace hv::devserver
