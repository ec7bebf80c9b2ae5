/*
 * Counts connections in total and per source under one mutex; a ticket's deleter takes its
 * connection off both counts.
 */
#include "devserver/transport/ConnectionLimits.h"

namespace hv::devserver {

std::string SourceOfAddress(std::string_view address) {
  if (address.starts_with("::ffff:")) address.remove_prefix(7);
  if (address.starts_with("127.") || address == "::1") return "loopback";
  return std::string(address);
}

ConnectionLimits::Ticket ConnectionLimits::Admit(std::string_view address) {
  std::string source = SourceOfAddress(address);
  {
    std::lock_guard lock(mutex_);
    std::size_t& here = bySource_[source];
    if (count_ >= total_ || here >= perSource_) {
      // The lookup above inserted a zero entry; erasing it keeps refused sources from growing the
      // map.
      if (here == 0) bySource_.erase(source);
      return nullptr;
    }
    ++here;
    ++count_;
  }
  std::weak_ptr<bool> alive = alive_;
  // The pointer serves only as a non-null mark; the deleter frees nothing and just gives the place
  // back.
  return Ticket(static_cast<const void*>(this), [this, alive, source = std::move(source)](const void*) {
    if (alive.lock()) Release(source);
  });
}

void ConnectionLimits::Release(const std::string& source) {
  std::lock_guard lock(mutex_);
  if (auto it = bySource_.find(source); it != bySource_.end() && --it->second == 0) bySource_.erase(it);
  --count_;
}

std::size_t ConnectionLimits::Count() const {
  std::lock_guard lock(mutex_);
  return count_;
}

}  // namespace hv::devserver
